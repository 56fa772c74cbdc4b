#include "UiFixture.h"

#include "engine/input/InputSystem.h"
#include "engine/drive/TestInput.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

namespace facadia::test {
namespace {

using Drive = engine::TestInput;

// Records every drag event it gets, with the pointer position and movement.
class DragProbe final : public engine::ComponentOf<DragProbe>,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    struct Event {
        std::string kind;
        glm::vec2 position, delta;
    };
    void OnBeginDrag(const engine::PointerEventData& e) override { events.push_back({"begin", e.position, e.delta}); }
    void OnDrag(const engine::PointerEventData& e) override { events.push_back({"drag", e.position, e.delta}); }
    void OnEndDrag(const engine::PointerEventData& e) override { events.push_back({"end", e.position, e.delta}); }
    std::vector<Event> events;
};

class Clicks : public UiFixture {
protected:
    engine::Button& MakeButton(const char* name, glm::vec2 position, engine::GameObject* parent = nullptr) {
        engine::Image& image = ImageWidget(name, {200, 100}, position, parent);
        auto& button = image.gameObject().AddComponent<engine::Button>();
        button.onClick.AddListener([this, name] { clicked.push_back(name); });
        return button;
    }
    std::vector<std::string> clicked;
};

TEST_F(Clicks, PressReachesTheTopmostButtonOnlyAndNotThroughBlockersOrWhenDisabled) {
    MakeButton("Under", {0, 0});
    MakeButton("Over", {50, 0});  // a later sibling overlapping Under's right half
    world->Step();

    EXPECT_TRUE(Drive::Press(*world, "Canvas/Over"));
    Drive::PressAt(*world, {540 + 60, 960});  // in both: the later sibling wins
    Drive::PressAt(*world, {540 - 90, 960});  // Under's uncovered part
    EXPECT_EQ(clicked, (std::vector<std::string>{"Over", "Over", "Under"}));

    // Under's centre lies below Over: no finger reaches "Under" there, so nothing is pressed.
    clicked.clear();
    std::string why;
    EXPECT_FALSE(Drive::Press(*world, "Canvas/Under", &why));
    EXPECT_EQ(why, "'Canvas/Under' is covered by 'Canvas/Over'");
    EXPECT_TRUE(clicked.empty());

    // A full-screen image with no handler blocks everything under it...
    clicked.clear();
    engine::Image& blocker = ImageWidget("Blocker", {1080, 1920});
    EXPECT_FALSE(Drive::Press(*world, "Canvas/Over"));
    // ...unless it does not take raycasts.
    blocker.raycastTarget = false;
    EXPECT_TRUE(Drive::Press(*world, "Canvas/Over"));
    EXPECT_EQ(clicked, std::vector<std::string>{"Over"});

    // A non-interactable button catches the press and ignores it; an inactive one is not there.
    clicked.clear();
    auto* over = world->GetScene().Find("Canvas/Over");
    over->GetComponent<engine::Button>()->interactable = false;
    EXPECT_TRUE(Drive::Press(*world, "Canvas/Over"));
    over->SetActive(false);
    Drive::PressAt(*world, {540 + 60, 960});
    EXPECT_EQ(clicked, std::vector<std::string>{"Under"});
}

TEST_F(Clicks, PressByPathTakesOnlyWhatAFingerReachesAndVisibleMeansDrawn) {
    MakeButton("Under", {0, 0});
    MakeButton("Over", {50, 0});
    MakeButton("Away", {1200, 0});  // beyond the right edge
    // A screen zoomed out of view, as the main screen is during play: scaled up seven times
    // about the middle, its bottom button lands far below the screen.
    engine::RectTransform& zoom = Widget("Zoomed", {1080, 1920});
    MakeButton("Bottom", {0, -600}, &zoom.gameObject());
    zoom.transform().SetLocalScale({7.0f, 7.0f, 0.0f});
    engine::RectTransform& faded = Widget("Faded", {1080, 1920});
    faded.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0.0f;
    engine::Button& ghost = MakeButton("Ghost", {0, 700}, &faded.gameObject());
    MakeButton("Hidden", {0, -700}).gameObject().SetActive(false);
    world->Step();

    struct Case {
        const char* path;
        const char* why;  // "": pressed
        bool drawn;
        const char* clicked;  // what the press reached, if anything
    };
    const Case cases[] = {
        {"Canvas/Over", "", true, "Over"},
        {"Canvas/Under", "'Canvas/Under' is covered by 'Canvas/Over'", true, nullptr},
        {"Canvas/Away", "'Canvas/Away' is off the screen (its centre is at 1740, 960)", false, nullptr},
        {"Canvas/Zoomed/Bottom", "'Canvas/Zoomed/Bottom' is off the screen (its centre is at 540, -3240)", false, nullptr},
        // Fully transparent, yet still there for a finger: pressed, never "visible".
        {"Canvas/Faded/Ghost", "", false, "Ghost"},
        {"Canvas/Hidden", "'Canvas/Hidden' is hidden", false, nullptr},
        {"Canvas/Nowhere", "no widget at 'Canvas/Nowhere'", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        clicked.clear();
        std::string why;
        EXPECT_EQ(Drive::Press(*world, c.path, &why), *c.why == '\0');
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(Drive::Drawn(*world, c.path), c.drawn);
        EXPECT_EQ(clicked, c.clicked ? std::vector<std::string>{c.clicked} : std::vector<std::string>{});
    }
    // Drawn from the moment it shows: faded in, or zoomed back into the screen.
    ghost.gameObject().transform().Parent()->gameObject().GetComponent<engine::CanvasGroup>()->alpha = 0.5f;
    zoom.transform().SetLocalScale(glm::vec3(1.0f));
    EXPECT_TRUE(Drive::Drawn(*world, "Canvas/Faded/Ghost"));
    EXPECT_TRUE(Drive::Drawn(*world, "Canvas/Zoomed"));
    EXPECT_TRUE(Drive::Press(*world, "Canvas/Zoomed/Bottom"));
}

TEST_F(Clicks, ChildOfAButtonPassesThePressToItAndAReleaseElsewhereIsNoClick) {
    engine::Button& button = MakeButton("Play", {0, 0});
    auto& label = ImageWidget("Label", {50, 50}, {0, 0}, &button.gameObject());
    world->Step();
    EXPECT_TRUE(Drive::Press(*world, "Canvas/Play/Label"));
    EXPECT_EQ(clicked.size(), 1u);
    (void)label;

    // Down on the button, up far away: no click (and no drag handler, so no drag either).
    auto& input = *world->GetSystem<engine::InputSystem>();
    input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerDown, {540, 960}));
    input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerMove, {540, 100}));
    input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerUp, {540, 100}));
    world->Step();
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(Clicks, ButtonListenersCanBeReplacedAndBoundOnesFollowACopy) {
    engine::Button& button = MakeButton("Play", {0, 0});
    button.onClick.RemoveAllListeners();
    int calls = 0;
    button.onClick.AddListener([&] { ++calls; });
    button.Press();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(clicked.empty());

    // A template whose button is bound to a toggle inside it: the copy's button flips the copy's toggle.
    auto prefab = engine::GameObject::CreateTemplate("Item");
    prefab->AddComponent<engine::RectTransform>();
    auto& toggle = prefab->AddComponent<engine::Toggle>();
    toggle.SetIsOnWithoutNotify(false);
    auto& templateButton = prefab->AddComponent<engine::Button>();
    templateButton.onClick.AddListener(toggle, &engine::Toggle::Press);
    engine::GameObject& copy = world->GetScene().Instantiate(*prefab, &canvasObject->transform());
    copy.GetComponent<engine::Button>()->Press();
    EXPECT_TRUE(copy.GetComponent<engine::Toggle>()->IsOn());
    EXPECT_FALSE(toggle.IsOn());
}

TEST_F(UiFixture, TogglesFlipOnClickAndCanBeSetWithoutTellingListeners) {
    engine::Image& box = ImageWidget("Star", {100, 100});
    engine::Image& check = ImageWidget("Check", {80, 80}, {0, 0}, &box.gameObject());
    check.raycastTarget = false;
    auto& toggle = box.gameObject().AddComponent<engine::Toggle>();
    toggle.graphic = &check;
    std::vector<bool> heard;
    toggle.onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
    world->Step();

    EXPECT_TRUE(Drive::Press(*world, "Canvas/Star"));
    EXPECT_FALSE(toggle.IsOn());
    EXPECT_FALSE(check.enabled);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_TRUE(check.enabled);
    toggle.SetIsOn(true);  // no change, nothing to tell
    toggle.SetIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));
}

TEST_F(UiFixture, DragsStartPastTheThresholdAndReportPositionAndMovement) {
    auto& surface = ImageWidget("Surface", {1080, 1920}).gameObject().AddComponent<DragProbe>();
    world->Step();
    auto& input = *world->GetSystem<engine::InputSystem>();
    auto send = [&](engine::InputEventKind kind, glm::vec2 at) {
        input.Queue(engine::InputEvent::Pointer(kind, at));
        world->Step();
    };
    send(engine::InputEventKind::PointerDown, {500, 500});
    send(engine::InputEventKind::PointerMove, {505, 500});  // within the 10 px threshold
    EXPECT_TRUE(surface.events.empty());
    send(engine::InputEventKind::PointerMove, {490, 500});  // 10 px from the press: a drag
    send(engine::InputEventKind::PointerMove, {460, 520});
    send(engine::InputEventKind::PointerUp, {460, 520});  // no movement: the last one is reported

    ASSERT_EQ(surface.events.size(), 4u);
    EXPECT_EQ(surface.events[0].kind, "begin");
    ExpectNear(surface.events[0].position, {490, 500});
    EXPECT_EQ(surface.events[1].kind, "drag");
    ExpectNear(surface.events[1].delta, {-15, 0});
    ExpectNear(surface.events[2].delta, {-30, 20});
    EXPECT_EQ(surface.events[3].kind, "end");
    ExpectNear(surface.events[3].delta, {-30, 20});
}

TEST_F(UiFixture, ApplicationPauseEndsADragInProgress) {
    auto& surface = ImageWidget("Surface", {1080, 1920}).gameObject().AddComponent<DragProbe>();
    world->Step();
    auto& input = *world->GetSystem<engine::InputSystem>();
    input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerDown, {500, 500}));
    input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerMove, {500, 600}));
    world->Step();
    world->Pause(true);
    ASSERT_FALSE(surface.events.empty());
    EXPECT_EQ(surface.events.back().kind, "end");
    EXPECT_FALSE(events->AnyPointerDown());
    // The release that arrives after the return belongs to nothing.
    input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerUp, {500, 600}));
    world->Pause(false);
    world->Step();
    EXPECT_EQ(surface.events.back().kind, "end");
    EXPECT_EQ(std::count_if(surface.events.begin(), surface.events.end(), [](auto& e) { return e.kind == "end"; }), 1);
}

// A 400x400 viewport with a mask, content 400x1000 anchored at its top: 600 units to scroll.
class Scrolling : public Clicks {
protected:
    Scrolling() {
        engine::Image& view = ImageWidget("View", {400, 400});
        view.gameObject().AddComponent<engine::RectMask2D>();
        scroll = &view.gameObject().AddComponent<engine::ScrollRect>();
        content = &Widget("Content", {400, 1000}, {0, 0}, &view.gameObject());
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
        MakeButton("Top", {0, 450}, &content->gameObject());     // visible at first
        MakeButton("Bottom", {0, -450}, &content->gameObject());  // below the viewport
        world->Step();
    }
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(Scrolling, DraggingOverAButtonScrollsWithoutClickingAndStopsAtTheEdges) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    // The bottom button is inside the content but masked out.
    EXPECT_FALSE(Drive::Press(*world, "Canvas/View/Content/Bottom"));

    Drive::Drag(*world, {540, 800}, {540, 1000});  // starts on Top, drags up by 200
    EXPECT_TRUE(clicked.empty());
    ExpectNear(content->AnchoredPosition(), {0, 200});

    Drive::Drag(*world, {540, 800}, {540, 1700});  // 900 more is past the end: clamped at 600
    ExpectNear(content->AnchoredPosition(), {0, 600});
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    EXPECT_TRUE(Drive::Press(*world, "Canvas/View/Content/Bottom"));
    EXPECT_EQ(clicked, std::vector<std::string>{"Bottom"});

    scroll->SetVerticalNormalizedPosition(0.5f);
    ExpectNear(content->AnchoredPosition(), {0, 300});
}

TEST_F(Scrolling, AContentMovedPastItsEdgesByCodeIsBackWithinThemWhenTheFrameIsDrawn) {
    // The viewport is 400 high and the content hangs from its top; y is the content's anchored y.
    const struct {
        const char* what;
        float height, pivotY, movedTo, shown;
    } cases[] = {
        {"a gap above the content", 1000, 1, -300, 0},
        {"a gap below it", 1000, 1, 900, 600},
        {"within its limits: left where it is", 1000, 1, 250, 250},
        {"smaller than the viewport, top pivot: against the top", 300, 1, -50, 0},
        {"smaller, bottom pivot: against the bottom", 300, 0, 120, -400},
    };
    for (const auto& c : cases) {
        content->SetPivot({0.5f, c.pivotY});
        content->SetSizeDelta({400, c.height});
        content->SetAnchoredPosition({0, c.movedTo});
        world->Step();
        ExpectNear(content->AnchoredPosition(), {0, c.shown});
        // A drag cannot take it out again, and a smaller content does not move at all.
        Drive::Drag(*world, {540, 900}, {540, 700});
        ExpectNear(content->AnchoredPosition(), {0, c.height < 400 ? c.shown : std::max(c.shown - 200, 0.0f)});
        if (::testing::Test::HasFailure()) FAIL() << c.what;
    }
}

TEST_F(UiFixture, PressingAMissingWidgetLogsAnErrorAndPressesNothing) {
    engine::LogCapture log;
    EXPECT_FALSE(Drive::Press(*world, "Canvas/Nowhere"));
    EXPECT_TRUE(log.Contains("Canvas/Nowhere", engine::LogLevel::Error));
}

TEST_F(UiFixture, HigherSortingOrderCanvasIsOnTop) {
    auto& overlayObject = world->GetScene().CreateObject("Popup");
    overlayObject.AddComponent<engine::Canvas>().sortingOrder = 5;
    auto& popup = world->GetScene().CreateObject("Shade", &overlayObject.transform());
    popup.AddComponent<engine::RectTransform>().SetSizeDelta({1080, 1920});
    popup.AddComponent<engine::Image>();
    ImageWidget("Behind", {100, 100});  // on the first canvas, created later
    world->Step();
    EXPECT_EQ(events->Raycast({540, 960}), &popup);
    overlayObject.GetComponent<engine::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(events->Raycast({540, 960}), world->GetScene().Find("Canvas/Behind"));
}

}  // namespace
}  // namespace facadia::test

namespace facadia::test {
namespace {

TEST_F(Clicks, CanvasGroupsLetThePointerThroughOrDisableTheirControls) {
    engine::Button& button = MakeButton("Play", {0, 0});
    engine::Image& curtain = ImageWidget("Curtain", {1080, 1920});
    auto& group = curtain.gameObject().AddComponent<engine::CanvasGroup>();
    group.alpha = 0.5f;
    curtain.color.a = 0.8f;
    EXPECT_NEAR(curtain.DrawnColor().a, 0.4f, 1e-6f);
    world->Step();

    EXPECT_FALSE(Drive::Press(*world, "Canvas/Play"));
    group.blocksRaycasts = false;
    EXPECT_TRUE(Drive::Press(*world, "Canvas/Play"));
    EXPECT_EQ(clicked.size(), 1u);

    auto& panelGroup = button.gameObject().AddComponent<engine::CanvasGroup>();
    panelGroup.interactable = false;
    EXPECT_TRUE(Drive::Press(*world, "Canvas/Play"));
    EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(Clicks, AFlatWidgetScaledToNothingInDepthStillTakesPressesWhereItIsDrawn) {
    // A panel zoomed in 2D keeps a zero depth scale (x 2, y 2, z 0): it is drawn twice as large.
    engine::Button& button = MakeButton("Zoomed", {0, 0});
    button.transform().SetLocalScale({2.0f, 2.0f, 0.0f});
    world->Step();
    EXPECT_TRUE(button.gameObject().GetComponent<engine::RectTransform>()->ContainsWorldPoint({540 + 190, 960}));
    Drive::PressAt(*world, {540 + 190, 960});
    EXPECT_EQ(clicked, std::vector<std::string>{"Zoomed"});
    Drive::PressAt(*world, {540 + 210, 960});
    EXPECT_EQ(clicked, std::vector<std::string>{"Zoomed"});
}

}  // namespace
}  // namespace facadia::test
