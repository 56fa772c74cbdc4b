#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace facadia::test {
namespace {

using engine::RectTransform;

glm::vec2 XY(glm::vec3 v) { return {v.x, v.y}; }

class HalfSizeScreen : public UiFixture {
protected:
    HalfSizeScreen() : UiFixture(540, 960) {}
};

// Screen 540x960 against the 1080x1920 reference: the canvas is 1080x1920 units at scale 0.5,
// centred on the screen, so canvas point (x, y) is screen (270 + x/2, 480 + y/2).
TEST_F(HalfSizeScreen, AnchoredStretchedAndScaledRectsLandWhereComputedByHand) {
    RectTransform& panel = Widget("Panel", {200, 100});
    panel.SetAnchors({1, 1}, {1, 1});
    panel.SetPivot({1, 1});
    panel.SetAnchoredPosition({-20, -20});
    // Pivot at canvas (520, 940); the centre is half the size down and to the left.
    ExpectNear(XY(panel.transform().Position()), {530, 950});
    ExpectNear(XY(panel.WorldCenter()), {480, 925});

    RectTransform& inset = Widget("Inset", {-40, -40}, {0, 0}, &panel.gameObject());
    inset.SetAnchors({0, 0}, {1, 1});
    ExpectNear(inset.Rect().Size(), {160, 60});
    ExpectNear(XY(inset.WorldCenter()), {480, 925});

    RectTransform& badge = Widget("Badge", {10, 10}, {0, 0}, &panel.gameObject());
    badge.SetAnchors({0, 0}, {0, 0});
    badge.SetPivot({0, 0});
    badge.SetAnchoredPosition({0, 0});
    badge.transform().SetLocalScale({2, 2, 1});
    const auto corners = badge.WorldCorners();
    ExpectNear(XY(corners[0]), {430, 900});  // the panel's lower left corner
    ExpectNear(XY(corners[2]), {440, 910});  // 10 units at scale 2 on a half-size canvas

    EXPECT_TRUE(badge.ContainsWorldPoint({435, 905}));
    EXPECT_FALSE(badge.ContainsWorldPoint({441, 905}));
}

TEST_F(UiFixture, ChildrenAnchoredToAnEdgeFollowItWhenTheParentResizes) {
    RectTransform& panel = Widget("Panel", {400, 200});
    RectTransform& title = Widget("Title", {100, 20}, {0, 0}, &panel.gameObject());
    title.SetAnchors({0.5f, 1}, {0.5f, 1});
    title.SetPivot({0.5f, 1});
    title.SetAnchoredPosition({0, -10});
    RectTransform& fill = Widget("Fill", {0, 0}, {0, 0}, &panel.gameObject());
    fill.SetAnchors({0, 0}, {1, 1});

    panel.SetSizeDelta({400, 600});
    ExpectNear(title.AnchoredPosition(), {0, -10});
    ExpectNear(XY(title.transform().LocalPosition()), {0, 290});
    ExpectNear(fill.Rect().Size(), {400, 600});

    // Moving the transform directly (as a tween does) is what the anchored position reads back.
    title.transform().SetLocalPosition({30, 250, 0});
    ExpectNear(title.AnchoredPosition(), {30, -50});
}

struct ScalerCase {
    int screenW, screenH;
    float match;
    float scale;
    glm::vec2 canvasSize;
};

TEST(CanvasScaler, MatchesWidthHeightOrABlendOfTheTwo) {
    const ScalerCase cases[] = {
        {1080, 1920, 0.0f, 1.0f, {1080, 1920}},
        {540, 960, 1.0f, 0.5f, {1080, 1920}},
        {1080, 2340, 0.0f, 1.0f, {1080, 2340}},              // taller phone, width matched
        {1080, 2340, 1.0f, 1.21875f, {886.154f, 1920}},      // height matched
        {2160, 1920, 0.5f, 1.41421f, {1527.35f, 1357.65f}},  // twice as wide, half way: sqrt 2
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH << " match " << c.match);
        engine::Screen::SetSize(c.screenW, c.screenH);
        auto world = MakeWorld();
        auto& o = world->GetScene().CreateObject("Canvas");
        auto& canvas = o.AddComponent<engine::Canvas>();
        o.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = c.match;
        engine::Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        const glm::vec2 size = o.GetComponent<RectTransform>()->Rect().Size();
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.01f);
        // The canvas covers the screen exactly.
        const auto corners = o.GetComponent<RectTransform>()->WorldCorners();
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.screenW), 0.01f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.screenH), 0.01f);
    }
    engine::Screen::SetSize(1080, 1920);
}

// The group is 300x400 around the canvas centre: its top left corner is (-150, 200) in its space.
class LayoutGroups : public UiFixture {
protected:
    RectTransform& Group() {
        if (!_group) _group = &Widget("Group", {300, 400});
        return *_group;
    }
    RectTransform& Child(const char* name, glm::vec2 size) { return Widget(name, size, {0, 0}, &Group().gameObject()); }
    static glm::vec2 Center(const RectTransform& r) { return XY(r.transform().LocalPosition()); }

private:
    RectTransform* _group = nullptr;
};

TEST_F(LayoutGroups, VerticalGroupStacksActiveChildrenWithPaddingAndSpacing) {
    auto& group = Group().gameObject().AddComponent<engine::VerticalLayoutGroup>();
    group.padding = {5, 0, 10, 0};
    group.spacing = 4;
    RectTransform& a = Child("A", {100, 50});
    RectTransform& hidden = Child("Hidden", {100, 500});
    hidden.gameObject().SetActive(false);
    RectTransform& b = Child("B", {100, 30});
    RectTransform& ignored = Child("Ignored", {100, 500});
    ignored.gameObject().AddComponent<engine::LayoutElement>().ignoreLayout = true;
    RectTransform& c = Child("C", {100, 20});
    engine::Canvas::ForceUpdateCanvases();

    // Tops at 10, 64 and 98 below the group's top; left edges at 5.
    ExpectNear(Center(a), {-95, 165});
    ExpectNear(Center(b), {-95, 121});
    ExpectNear(Center(c), {-95, 92});

    group.childControlWidth = true;
    group.childForceExpandWidth = true;
    group.childAlignment = engine::TextAnchor::LowerLeft;
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(a.Rect().width, 295, 0.01f);
    // 108 units of children at the bottom: C's bottom edge on the group's bottom (-200).
    ExpectNear(Center(c), {2.5f, -190});

    // A fitter makes the group as tall as its content.
    Group().gameObject().AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(Group().Rect().height, 10 + 50 + 4 + 30 + 4 + 20, 0.01f);
}

TEST_F(LayoutGroups, GridFillsRowsFromTheTopLeftByConstraintOrWidth) {
    auto& grid = Group().gameObject().AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 10};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (const char* name : {"0", "1", "2", "3", "4"}) cells.push_back(&Child(name, {7, 7}));
    engine::Canvas::ForceUpdateCanvases();

    ExpectNear(cells[0]->Rect().Size(), {100, 50});
    ExpectNear(Center(*cells[0]), {-100, 175});
    ExpectNear(Center(*cells[1]), {10, 175});
    ExpectNear(Center(*cells[4]), {-100, 55});  // third row: 120 below the top
    EXPECT_NEAR(grid.PreferredSize().y, 170, 0.01f);

    // Flexible: 300 units hold two columns of 110 with a third needing 320.
    grid.constraint = engine::GridLayoutGroup::Constraint::Flexible;
    EXPECT_EQ(grid.GridSize(5), glm::ivec2(2, 3));
    Group().SetSizeDelta({330, 400});
    EXPECT_EQ(grid.GridSize(5), glm::ivec2(3, 2));
}

// Lists inside a list, each sized to its entries: the inner ones are fitted before the outer one
// measures them, whatever order they were made in; a list shown later takes part from then on,
// and one destroyed takes no further part.
TEST_F(UiFixture, NestedFittedListsSizeInnermostFirstAndListsShownOrDestroyedLaterFollow) {
    const auto fitted = [](RectTransform& list, float spacing) {
        list.gameObject().AddComponent<engine::VerticalLayoutGroup>().spacing = spacing;
        list.gameObject().AddComponent<engine::ContentSizeFitter>().verticalFit =
            engine::ContentSizeFitter::FitMode::PreferredSize;
    };
    RectTransform& outer = Widget("Outer", {400, 0});
    fitted(outer, 10);
    RectTransform& first = Widget("First", {400, 0}, {0, 0}, &outer.gameObject());
    RectTransform& second = Widget("Second", {400, 0}, {0, 0}, &outer.gameObject());
    RectTransform& later = Widget("Later", {400, 0}, {0, 0}, &outer.gameObject());
    later.gameObject().SetActive(false);
    // The inner lists get their groups after the outer one, the second before the first.
    fitted(second, 0);
    fitted(first, 5);
    fitted(later, 0);
    for (int i = 0; i < 3; ++i) Widget("Entry", {400, 40}, {0, 0}, &first.gameObject());
    Widget("Entry", {400, 70}, {0, 0}, &second.gameObject());
    Widget("Entry", {400, 25}, {0, 0}, &later.gameObject());

    engine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(first.Rect().height, 3 * 40 + 2 * 5, 0.01f);
    EXPECT_NEAR(second.Rect().height, 70, 0.01f);
    EXPECT_NEAR(outer.Rect().height, 130 + 10 + 70, 0.01f);
    // The second list starts 140 below the outer list's top.
    EXPECT_NEAR(outer.Rect().height * 0.5f - second.transform().LocalPosition().y, 140 + 35, 0.01f);

    later.gameObject().SetActive(true);
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(later.Rect().height, 25, 0.01f);
    EXPECT_NEAR(outer.Rect().height, 130 + 10 + 70 + 10 + 25, 0.01f);

    world->GetScene().Destroy(first.gameObject());
    world->Step();  // the destruction completes at the end of the frame
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(outer.Rect().height, 70 + 10 + 25, 0.01f);
}

TEST_F(UiFixture, ForcedUpdatePlacesWidgetsCreatedThisFrameBeforeAnyFrameRuns) {
    RectTransform& list = Widget("List", {200, 600});
    list.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    RectTransform& first = Widget("First", {200, 100}, {0, 0}, &list.gameObject());
    RectTransform& second = Widget("Second", {200, 100}, {0, 0}, &list.gameObject());
    ExpectNear(XY(second.transform().Position()), {540, 960});  // not laid out yet
    engine::Canvas::ForceUpdateCanvases();
    ExpectNear(XY(first.transform().Position()), {540, 1210});
    ExpectNear(XY(second.transform().Position()), {540, 1110});
}

}  // namespace
}  // namespace facadia::test

namespace facadia::test {
namespace {

// Bringing an entry of a freshly built list to the middle of its view: lay out at once, read the
// entry's position in the view's space, and move the content by as much.
TEST_F(UiFixture, ScrollingAGrownListBringsAChosenEntryToTheViewsOrigin) {
    RectTransform& view = Widget("View", {600, 800});
    RectTransform& content = Widget("Content", {600, 0}, {0, 0}, &view.gameObject());
    content.SetAnchors({0.5f, 1}, {0.5f, 1});
    content.SetPivot({0.5f, 1});
    content.SetAnchoredPosition({0, 0});
    auto& group = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    group.spacing = 20;
    content.gameObject().AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> entries;
    for (int i = 0; i < 12; ++i) entries.push_back(&Widget("Entry", {600, 100}, {0, 0}, &content.gameObject()));

    engine::Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(content.Rect().height, 12 * 100 + 11 * 20, 0.01f);
    const RectTransform& target = *entries[9];
    const float t = view.transform().InverseTransformPoint(target.transform().Position()).y;
    // Entry 9's centre is 9 * 120 + 50 below the content's top, which sits at the view's top (400).
    EXPECT_NEAR(t, 400 - (9 * 120 + 50), 0.01f);
    content.SetAnchoredPosition(content.AnchoredPosition() - glm::vec2(0, t));
    EXPECT_NEAR(view.transform().InverseTransformPoint(target.transform().Position()).y, 0.0f, 0.01f);
    // The next layout pass leaves the scroll alone.
    world->Step();
    EXPECT_NEAR(view.transform().InverseTransformPoint(target.transform().Position()).y, 0.0f, 0.01f);
}

}  // namespace
}  // namespace facadia::test
