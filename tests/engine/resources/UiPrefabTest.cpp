/*
 * Checks that interface documents written as JSON turn into working widgets, and that faults in
 * them are reported in a usable way. Each test writes documents below a temporary root, loads them
 * as template objects through the resource loader and, where behaviour matters, copies the
 * template into a test world. Widgets in a copy are then reached by path through a finder that
 * logs what it can't find. Log captures are opened around single steps, because the number and
 * wording of the error lines are part of what is tested. A missing picture leaves the document
 * usable, whereas a bad field or include rejects it as a whole.
 */
#include "ResourceRoots.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/drive/TestInput.h"
#include "engine/log/Log.h"
#include "engine/resources/PrefabReader.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/WidgetFinder.h"
#include "support/TestWorld.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

namespace {

using facadia::test::ResourceRoots;

// Callback for the PNG writer, which may deliver the file in pieces; context is the string that
// collects them. The writer's functions are compiled as static, so this file can carry its own
// copy of them beside other test files that do the same.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// A 2 x 2 picture with two opaque corners and two transparent ones; the last argument of the
// writer is the row length, 2 pixels of 4 bytes. Its content is never compared here, it only has
// to be a picture that loads.
std::string TinyPng() {
    const std::uint8_t rgba[] = {255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 255};
    std::string out;
    stbi_write_png_to_func(AppendBytes, &out, 2, 2, 4, rgba, 8);
    return out;
}

// A settings-like panel over the whole reference screen: a dimmed backdrop, a ring, a sound toggle,
// a scrolling list and a close button, with every interface component the reader knows.
constexpr const char* kPanel = R"({
  "name": "Settings",
  "components": [{"type": "Canvas", "sortingOrder": 3},
                 {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
                 {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": true}],
  "children": [
    {"name": "Backdrop",
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Image", "color": [0, 0, 0, 0.6]}]},
    {"name": "Ring",
     "components": [{"type": "RectTransform", "sizeDelta": [300, 300], "anchoredPosition": [0, 200]},
                    {"type": "Image", "sprite": "Images/Ring", "imageType": "Filled", "fillMethod": "Radial360",
                     "fillOrigin": "Top", "fillClockwise": false, "fillAmount": 0.25, "raycastTarget": false}]},
    {"name": "Sound",
     "components": [{"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [-300, 300]},
                    {"type": "Image", "sprite": "Images/Ring"},
                    {"type": "Toggle", "isOn": false, "graphic": "On"}],
     "children": [{"name": "On", "components": [{"type": "Image", "sprite": "Images/Ring"}]}]},
    {"name": "List",
     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "pivot": [0.5, 0],
                     "sizeDelta": [-40, -40]},
                    {"type": "ScrollRect", "content": "Viewport/Content", "viewport": "Viewport", "horizontal": false},
                    {"type": "Image", "color": [1, 1, 1, 0.1]}],
     "children": [{"name": "Viewport",
                   "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                  {"type": "RectMask2D"}],
                   "children": [{"name": "Content",
                                 "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                                 "pivot": [0.5, 1]},
                                                {"type": "VerticalLayoutGroup", "spacing": 12, "childAlignment": "UpperCenter",
                                                 "padding": {"top": 8}, "childControlWidth": true},
                                                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}],
                                 "children": [{"name": "Row", "components": [{"type": "LayoutElement", "preferredHeight": 90}]},
                                              {"name": "Note", "components": [{"type": "LayoutElement", "ignoreLayout": true}]}]}]}]},
    {"name": "Grid",
     "components": [{"type": "GridLayoutGroup", "cellSize": [150, 150], "spacing": [10, 20], "startCorner": "LowerRight",
                     "constraint": "FixedColumnCount", "constraintCount": 3}]},
    {"name": "Close",
     "components": [{"type": "RectTransform", "sizeDelta": [160, 160], "anchoredPosition": [400, 800]},
                    {"type": "Image", "sprite": "Images/Ring"}, {"type": "Button"}],
     "children": [{"name": "Caption",
                   "components": [{"type": "Text", "text": "Close", "fontSize": 48, "alignment": "LowerRight",
                                   "color": [1, 0, 0], "raycastTarget": false}]}]},
    {"name": "Burst",
     "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 0.5,
                     "rateOverTime": 0, "startLifetime": 1.5, "startColor": [0, 1, 1, 1], "maxParticles": 80,
                     "bursts": [{"time": 0, "count": 50}]}]}
  ]
})";

// Adds one picture that exists to the temporary roots, so a document naming Images/Ring loads
// without an error and each error line in a test comes from the fault under test.
class UiPrefabs : public ResourceRoots {
protected:
    void SetUp() override {
        // The base must run first: it creates the folders, sets the path in second that the next
        // line writes to, and points the loader at both roots.
        ResourceRoots::SetUp();
        Write(second, "Images/Ring.png", TinyPng());
    }
};

TEST_F(UiPrefabs, InterfaceDocumentBecomesWorkingWidgets) {
    Write(first, "UI/Settings.prefab.json", kPanel);
    // Opened before the load so that a complaint about any component of the panel is counted. A
    // field the reader does not know is an error, so a count of zero means that the whole document
    // was understood.
    engine::LogCapture log;
    const auto prefab = engine::Resources::Load<engine::GameObject>("UI/Settings");
    ASSERT_TRUE(prefab);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    auto world = facadia::test::MakeWorld();
    engine::EventSystem& events = engine::EventSystem::Install(*world);
    engine::GameObject& panel = world->GetScene().Instantiate(*prefab);
    // Paths are relative to the panel, and the empty path is the panel itself. The second argument
    // is only the name to use in log lines.
    engine::WidgetFinder find(panel, "UI/Settings");

    EXPECT_EQ(find.Get<engine::Canvas>("")->sortingOrder, 3);
    EXPECT_EQ(find.Get<engine::CanvasScaler>("")->matchWidthOrHeight, 0.5f);
    EXPECT_EQ(find.Get<engine::CanvasGroup>("")->alpha, 0.5f);

    const engine::Image* ring = find.Get<engine::Image>("Ring");
    ASSERT_TRUE(ring);
    ASSERT_TRUE(ring->sprite);
    // Loading the same path again gives the same sprite object, so the reader must have gone
    // through the resource cache and not built a sprite of its own.
    EXPECT_EQ(ring->sprite, engine::Resources::Load<engine::Sprite>("Images/Ring"));
    EXPECT_EQ(ring->type, engine::Image::Type::Filled);
    // The names allowed for fillOrigin depend on fillMethod: "Top" is read here as the radial
    // origin because the document asks for Radial360. With a horizontal fill the same word is
    // refused, as a later test shows.
    EXPECT_EQ(ring->fillOrigin, engine::Image::RadialTop);
    EXPECT_FALSE(ring->fillClockwise);
    EXPECT_EQ(ring->FillAmount(), 0.25f);
    EXPECT_FALSE(ring->raycastTarget);
    const engine::RectTransform* ringRect = find.Get<engine::RectTransform>("Ring");
    EXPECT_EQ(ringRect->SizeDelta(), glm::vec2(300, 300));
    EXPECT_EQ(ringRect->AnchoredPosition(), glm::vec2(0, 200));
    EXPECT_EQ(find.Get<engine::Image>("Backdrop")->color, glm::vec4(0, 0, 0, 0.6f));

    // Links by path point into the copy, not into the template.
    engine::Toggle* sound = find.Get<engine::Toggle>("Sound");
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->IsOn());
    // The document says just "On", which is looked up below the object that holds the toggle,
    // hence Sound/On from the panel. The field accepts any graphic, and here it finds the image.
    EXPECT_EQ(sound->graphic.Get(), find.Get<engine::Graphic>("Sound/On"));
    // An unset toggle hides its mark by disabling the image component. The object itself stays
    // active, so the finder still reaches it.
    EXPECT_FALSE(find.Get<engine::Image>("Sound/On")->enabled);
    const engine::ScrollRect* list = find.Get<engine::ScrollRect>("List");
    // "Viewport/Content" in the document starts at List, the object with the scroll component, not
    // at the root of the document.
    EXPECT_EQ(list->content.Get(), find.Get<engine::RectTransform>("List/Viewport/Content"));
    EXPECT_EQ(list->viewport.Get(), find.Get<engine::RectTransform>("List/Viewport"));
    EXPECT_FALSE(list->horizontal);
    EXPECT_TRUE(find.Get<engine::RectMask2D>("List/Viewport"));
    const auto* column = find.Get<engine::VerticalLayoutGroup>("List/Viewport/Content");
    EXPECT_EQ(column->spacing, 12.0f);
    EXPECT_EQ(column->padding.top, 8.0f);
    EXPECT_EQ(column->childAlignment, engine::TextAnchor::UpperCenter);
    EXPECT_TRUE(column->childControlWidth);
    EXPECT_EQ(find.Get<engine::ContentSizeFitter>("List/Viewport/Content")->verticalFit,
              engine::ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_EQ(find.Get<engine::LayoutElement>("List/Viewport/Content/Row")->preferredHeight, 90.0f);
    EXPECT_TRUE(find.Get<engine::LayoutElement>("List/Viewport/Content/Note")->ignoreLayout);
    const auto* grid = find.Get<engine::GridLayoutGroup>("Grid");
    EXPECT_EQ(grid->cellSize, glm::vec2(150, 150));
    EXPECT_EQ(grid->spacing, glm::vec2(10, 20));
    EXPECT_EQ(grid->startCorner, engine::GridLayoutGroup::Corner::LowerRight);
    EXPECT_EQ(grid->constraint, engine::GridLayoutGroup::Constraint::FixedColumnCount);
    EXPECT_EQ(grid->constraintCount, 3);
    const engine::Text* caption = find.Get<engine::Text>("Close/Caption");
    EXPECT_EQ(caption->text, "Close");
    EXPECT_EQ(caption->fontSize, 48);
    EXPECT_EQ(caption->alignment, engine::TextAnchor::LowerRight);
    // The document gives three numbers for this colour; the missing alpha is filled in as 1, so
    // the caption is opaque. The backdrop above gives four and keeps its 0.6.
    EXPECT_EQ(caption->color, glm::vec4(1, 0, 0, 1));
    const auto* burst = find.Get<engine::ParticleSystem>("Burst");
    EXPECT_FALSE(burst->playOnAwake);
    EXPECT_EQ(burst->maxParticles, 80);
    ASSERT_EQ(burst->bursts.size(), 1u);
    EXPECT_EQ(burst->bursts[0].count, 50);

    // The document lays out and takes presses like hand-built widgets; the world hears each press
    // before the control's own listener.
    std::vector<std::string> heard;
    // Both listeners write into the same list, so the order in which they are called can be
    // compared and not just the fact that they were.
    events.onControlPressed.AddListener([&](engine::Selectable& c) { heard.push_back("pressed " + c.gameObject().name); });
    ASSERT_TRUE(find.OnClick("Close", [&] { heard.push_back("close"); }));
    // Press takes a path that begins with the name of the root object, "Settings", unlike the
    // finder, whose paths start below the panel.
    EXPECT_TRUE(engine::TestInput::Press(*world, "Settings/Close"));
    EXPECT_TRUE(engine::TestInput::Press(*world, "Settings/Sound"));
    // Sound has no listener of its own in this test, so its press leaves only the line written by
    // the event system. Close leaves two, the general one first.
    EXPECT_EQ(heard, (std::vector<std::string>{"pressed Close", "close", "pressed Sound"}));
    // The toggle was loaded as off, so one press turns it on, and its mark, disabled until now,
    // must appear with it.
    EXPECT_TRUE(sound->IsOn());
    EXPECT_TRUE(find.Get<engine::Image>("Sound/On")->enabled);
}

// A picture may be missing while the interface is still being drawn up, so this is handled more
// gently than a bad field: the load succeeds, and the image is simply left without a sprite.
TEST_F(UiPrefabs, MissingPictureIsOneLineNamingDocumentAndPathAndTheRestLoads) {
    Write(first, "UI/Main.prefab.json", R"({"children": [
        {"name": "Play", "components": [{"type": "Image", "sprite": "Images/UI/Nope"}, {"type": "Button"}]},
        {"name": "Shop", "components": [{"type": "Image", "sprite": "Images/Ring"}]}]})");
    engine::LogCapture log;
    const auto prefab = engine::Resources::Load<engine::GameObject>("UI/Main");
    ASSERT_TRUE(prefab);
    // Exactly one line is allowed. The sprite lookup underneath must not add a second, less
    // helpful message that lacks the document and the widget.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Lines().back().text, "UI/Main: no picture at 'Images/UI/Nope' (image on 'Play')");
    // Only the sprite is null. The image component and the button beside it must still be there,
    // or code that binds to Play would break over a missing picture.
    EXPECT_FALSE(prefab->transform().Find("Play")->gameObject().GetComponent<engine::Image>()->sprite);
    EXPECT_TRUE(prefab->transform().Find("Play")->gameObject().GetComponent<engine::Button>());
    EXPECT_TRUE(prefab->transform().Find("Shop")->gameObject().GetComponent<engine::Image>()->sprite);
}

// Each kind of failed lookup must give null or false and log a single line, so code that binds
// widgets can carry on and the log still says which path in which document is wrong.
TEST_F(UiPrefabs, WidgetFinderNamesDocumentAndPathOnceForWhatIsMissing) {
    Write(first, "UI/Lose.prefab.json", R"({"children": [{"name": "Retry", "components": [{"type": "Image"}]}]})");
    const auto prefab = engine::Resources::Load<engine::GameObject>("UI/Lose");
    ASSERT_TRUE(prefab);
    auto world = facadia::test::MakeWorld();
    engine::GameObject& root = world->GetScene().Instantiate(*prefab);
    engine::WidgetFinder find(root, "UI/Lose");
    struct Case {
        const char* label;
        // The lookups are wrapped in functions so that they run inside the loop, after that case's
        // log capture has been opened. Called while the table is being built, they would log too
        // early to be counted.
        std::function<bool()> lookUp;
        const char* line;
    };
    // Retry exists but has only an image, which separates "no widget" from "no Button on the
    // widget". In the last case the object itself is missing, so the message is about the widget
    // and the button is not mentioned.
    const Case cases[] = {
        {"no object", [&] { return find.Ref<engine::Button>("Leave").Get() != nullptr; }, "UI/Lose: no widget at 'Leave'"},
        {"no component", [&] { return find.Get<engine::Button>("Retry") != nullptr; },
         "UI/Lose: no Button on the widget at 'Retry'"},
        {"no button to bind", [&] { return find.OnClick("Retry/Inner", [] {}); }, "UI/Lose: no widget at 'Retry/Inner'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::LogCapture log;
        EXPECT_FALSE(c.lookUp());
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(log.Lines().back().text, c.line);
    }
    // Successful lookups must be silent. The test for no lines at all is stricter than counting
    // errors, since a warning would fail it too.
    engine::LogCapture log;
    EXPECT_EQ(find.Object(""), &root);
    EXPECT_TRUE(find.Get<engine::Image>("Retry"));
    EXPECT_TRUE(log.Lines().empty());
}

// A shop slot written once and included by a page of them.
constexpr const char* kSlot = R"({"name": "Slot",
  "components": [{"type": "RectTransform", "sizeDelta": [280, 280]}, {"type": "Image"}, {"type": "Button"}],
  "children": [{"name": "Picture", "components": [{"type": "RectTransform", "sizeDelta": [220, 220]}, {"type": "Image"}]}]})";

// A mistake in a field or an include rejects the whole document with one error line that names the
// document and the position of the fault. The position is built up while descending, as in
// children[0].components[0], so the author can find the spot.
TEST_F(UiPrefabs, BadInterfaceFieldsFailTheDocumentAndSayWhere) {
    // Three helpers for the include cases: Slot is sound, so a refusal there is about the
    // includer; Broken holds an unknown component, so the fault lies one level down; Loop includes
    // UI/Bad, the document rewritten for each case, and closes a circle when Bad includes it.
    Write(first, "UI/Slot.prefab.json", kSlot);
    Write(first, "UI/Broken.prefab.json", R"({"children": [{"components": [{"type": "Rigidbody"}]}]})");
    Write(first, "UI/Loop.prefab.json", R"({"children": [{"include": "UI/Bad"}]})");
    struct Case {
        const char* label;
        const char* text;
        const char* fragment;
    };
    // The text is written as UI/Bad and the fragment must appear in the error. Paths nest for
    // includes: in "itself through another", Bad includes Loop at children[0] and Loop includes
    // Bad at its own children[0], so the message gives the outer place, the document entered, then
    // the inner place. The case with components of its own uses the sound Slot, so only the extra
    // Image can be to blame.
    const Case cases[] = {
        {"misspelt field", R"({"components": [{"type": "Image", "colour": [1, 1, 1]}]})",
         "components[0]: Image: unknown field 'colour'"},
        {"unknown enum name", R"({"components": [{"type": "Text", "alignment": "Centre"}]})",
         "Text: alignment: expected one of UpperLeft"},
        {"fill origin of another method", R"({"components": [{"type": "Image", "fillMethod": "Horizontal", "fillOrigin": "Top"}]})",
         "fillOrigin: expected one of Left, Right"},
        {"bad vector", R"({"components": [{"type": "RectTransform", "sizeDelta": [1, 2, 3]}]})",
         "RectTransform: sizeDelta: expected 2 numbers"},
        {"empty sprite", R"({"components": [{"type": "Image", "sprite": ""}]})", "sprite: expected a picture's resource path"},
        {"scroll content missing", R"({"children": [{"name": "List", "components": [{"type": "ScrollRect", "content": "View/Items"}]}]})",
         "'List': content: no object at 'View/Items' below 'List'"},
        {"toggle graphic without a graphic", R"({"components": [{"type": "Toggle", "graphic": "Mark"}], "children": [{"name": "Mark"}]})",
         "'Mark' has no image or text to show"},
        {"grid with no columns", R"({"components": [{"type": "GridLayoutGroup", "constraintCount": 0}]})",
         "constraintCount: expected 1 or more"},
        {"negative burst", R"({"components": [{"type": "ParticleSystem", "bursts": [{"time": 0, "count": -5}]}]})",
         "bursts[0]: negative time or count"},
        {"zero font", R"({"components": [{"type": "Text", "fontSize": 0}]})", "fontSize: expected a positive size"},
        // Documents that include documents.
        {"no such document", R"({"children": [{"include": "UI/Nothing"}]})", "children[0].include: no document 'UI/Nothing'"},
        {"itself", R"({"include": "UI/Bad"})", "include: 'UI/Bad' includes itself"},
        {"itself through another", R"({"children": [{"include": "UI/Loop"}]})",
         "children[0].include: 'UI/Loop': children[0].include: 'UI/Bad' includes itself"},
        {"outside the roots", R"({"include": "../Slot"})", "include: refused document '../Slot'"},
        {"not a path", R"({"include": 3})", "include: expected a string"},
        {"components of its own", R"({"include": "UI/Slot", "components": [{"type": "Image"}]})",
         "an object that includes a document takes no components of its own but a RectTransform that places it"},
        {"a fault inside it", R"({"children": [{"include": "UI/Broken"}]})",
         "children[0].include: 'UI/Broken': children[0].components[0]: unknown component type 'Rigidbody'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case reuses one path, because the cases about self-inclusion and Loop depend on
        // the name UI/Bad.
        Write(first, "UI/Bad.prefab.json", c.text);
        // Without this the loader could answer from what it kept of an earlier case instead of
        // reading the text just written.
        engine::Resources::ClearCache();
        engine::LogCapture log;
        EXPECT_FALSE(engine::Resources::Load<engine::GameObject>("UI/Bad"));
        // One line even when the fault lies in an included document: the inner failure is folded
        // into the outer message and not logged again at each level.
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_NE(log.Lines().back().text.find("UI/Bad"), std::string::npos) << log.Lines().back().text;
        EXPECT_NE(log.Lines().back().text.find(c.fragment), std::string::npos) << log.Lines().back().text;
    }
}

TEST_F(UiPrefabs, ACopiedDocumentIsLaidOutAgainstTheRectangleItIsCopiedInto) {
    // A template has no parent rectangle: its widgets' anchors only mean something once copied.
    Write(first, "UI/Corners.prefab.json", R"({"name": "Corners",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
      "children": [
        {"name": "TopRight", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                             "sizeDelta": [160, 160], "anchoredPosition": [-130, -330]}]},
        {"name": "BottomLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                                               "sizeDelta": [200, 200], "anchoredPosition": [160, 220]}],
         "children": [{"name": "Mark", "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1],
                                                      "sizeDelta": [40, 40], "anchoredPosition": [0, 0]}]}]},
        {"name": "Centre", "components": [{"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [0, -560]}]}]})");
    // Loaded and checked before any canvas exists, so the template can't have been laid out
    // against a screen.
    const auto prefab = engine::Resources::Load<engine::GameObject>("UI/Corners");
    ASSERT_TRUE(prefab);
    auto world = facadia::test::MakeWorld();
    engine::GameObject& canvasObject = world->GetScene().CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::CanvasScaler>();
    // Gives the canvas its own size before the copy arrives. The second call, after Instantiate,
    // lays out the copied widgets against that size.
    engine::Canvas::ForceUpdateCanvases();
    engine::GameObject& copy = world->GetScene().Instantiate(*prefab, &canvasObject.transform());
    engine::Canvas::ForceUpdateCanvases();
    engine::WidgetFinder find(copy, "UI/Corners");
    struct Case {
        const char* path;
        glm::vec2 centre, anchored;
    };
    // The expected centres belong to a canvas of 1080 x 1920 measured from its bottom left corner.
    // TopRight is (1080 - 130, 1920 - 330) = (950, 1590) and Centre is (540, 960 - 560) = (540,
    // 400). Mark hangs on the top right corner of BottomLeft, which is 200 wide and high around
    // (160, 220), so it lands at (160 + 100, 220 + 100) = (260, 320).
    const Case cases[] = {{"TopRight", {950, 1590}, {-130, -330}},
                          {"BottomLeft", {160, 220}, {160, 220}},
                          {"BottomLeft/Mark", {260, 320}, {0, 0}},
                          {"Centre", {540, 400}, {0, -560}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto* rect = find.Get<engine::RectTransform>(c.path);
        ASSERT_TRUE(rect);
        EXPECT_NEAR(rect->WorldCenter().x, c.centre.x, 0.01f);
        EXPECT_NEAR(rect->WorldCenter().y, c.centre.y, 0.01f);
        // The offset must come through exactly as written. A copy that tried to keep the
        // template's world position would rewrite it when given a parent, and the widget would sit
        // in the wrong place on the canvas.
        EXPECT_EQ(rect->AnchoredPosition(), c.anchored);
    }
}

TEST_F(UiPrefabs, AnIncludedDocumentStandsWhereItIsNamedWithTheIncludersPlaceAndChildren) {
    // The same slot is included three times with different additions, so the checks below also
    // show that what one includer changes does not reach the others.
    Write(first, "UI/Slot.prefab.json", kSlot);
    Write(first, "UI/Page.prefab.json", R"({"name": "Page", "children": [
      {"name": "Slot0", "include": "UI/Slot"},
      {"include": "UI/Slot", "transform": {"position": [5, 0, 0]}, "active": false,
       "children": [{"name": "Badge", "components": [{"type": "Image"}]}]},
      {"name": "Corner", "include": "UI/Slot",
       "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [200, -170]}]}]})");
    engine::LogCapture log;
    const auto page = engine::Resources::Load<engine::GameObject>("UI/Page");
    ASSERT_TRUE(page);
    EXPECT_TRUE(log.Lines().empty());
    // An include stands in for the object that names it; it does not add a level. Three entries
    // therefore give three children, and the slot's button and picture sit directly on and below
    // them.
    ASSERT_EQ(page->transform().ChildCount(), 3);

    const engine::GameObject& named = page->transform().GetChild(0).gameObject();
    EXPECT_EQ(named.name, "Slot0");
    EXPECT_TRUE(named.GetComponent<engine::Button>());
    // This entry gives nothing but a name, so everything else, here the 280 x 280 size, has to
    // come from the slot document.
    EXPECT_EQ(named.GetComponent<engine::RectTransform>()->SizeDelta(), glm::vec2(280, 280));
    ASSERT_EQ(named.transform().ChildCount(), 1);
    EXPECT_TRUE(named.transform().Find("Picture")->gameObject().GetComponent<engine::Image>());

    // Unnamed, it takes the document's name; its own place, flag and children go over the copy.
    const engine::GameObject& placed = page->transform().GetChild(1).gameObject();
    EXPECT_EQ(placed.name, "Slot");
    EXPECT_EQ(placed.transform().LocalPosition(), glm::vec3(5, 0, 0));
    EXPECT_FALSE(placed.ActiveSelf());
    // One child comes from the slot and one from the page. The document's own child is first and
    // the includer's is appended, so the index of Picture stays the same with or without
    // additions.
    ASSERT_EQ(placed.transform().ChildCount(), 2);
    EXPECT_EQ(placed.transform().GetChild(0).gameObject().name, "Picture");
    EXPECT_EQ(placed.transform().GetChild(1).gameObject().name, "Badge");

    // A widget is placed by RectTransform fields laid over the document's own rectangle.
    const engine::GameObject& corner = page->transform().GetChild(2).gameObject();
    // Only the anchors and the position are given by the page. A reader that replaced the
    // rectangle instead of laying fields over it would lose the slot's size.
    const auto* rect = corner.GetComponent<engine::RectTransform>();
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0, 1));
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(200, -170));
    EXPECT_EQ(rect->SizeDelta(), glm::vec2(280, 280)) << "what the includer leaves out stays the document's";
    // The lookup above returns one component and would not reveal a second. Counting by
    // dynamic_cast shows that the page's fields went into the slot's existing RectTransform and no
    // other was added beside it.
    EXPECT_EQ(std::count_if(corner.Components().begin(), corner.Components().end(),
                            [](const auto& c) { return dynamic_cast<const engine::RectTransform*>(c.get()); }),
              1);
    EXPECT_TRUE(corner.GetComponent<engine::Button>());
}

}  // namespace
