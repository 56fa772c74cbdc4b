// Every dialog sits on a card: for each one, as the player opens it, the card is drawn and each of
// the dialog's controls is drawn over it, inside it.

#include "game/meta/MetaFixture.h"

#include "game/meta/SpongeMenu.h"

#include "engine/draw/RenderList.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <functional>

namespace facadia::test {
namespace {

// Opens four dialogs in turn and compares where the card and its controls land in the frame's draw
// list. Each case supplies a way to open its dialog, the card's path and the control paths; Find
// turns a path into a canvas, a draw order and the drawn corners, and Inside and Centre do the
// geometry on those corners. The draw list is collected anew for each dialog, after its frames
// have run.
constexpr std::string_view kCardPicture = "Images/Panels/Panel";

class DialogCardsTest : public MetaFixture {
protected:
    // The defaults mean not drawn: a null widget is what the test checks. The pointer refers into
    // the list member, so a Drawn is good only until the canvases are collected again.
    struct Drawn {
        int canvas = -1;
        std::size_t order = 0;
        const engine::UiDraw* widget = nullptr;
    };
    /// Where `path` is drawn this frame: its canvas, its place in the canvas's order, its draw.
    Drawn Find(const std::string& path) {
        // An object can exist in the scene and still have no draw this frame; both cases return
        // the empty Drawn.
        const engine::GameObject* object = world->GetScene().Find(path);
        if (!object) return {};
        for (std::size_t c = 0; c < list.canvases.size(); ++c) {
            const auto& widgets = list.canvases[c].widgets;
            for (std::size_t i = 0; i < widgets.size(); ++i)
                if (widgets[i].object == object) return {static_cast<int>(c), i, &widgets[i]};
        }
        return {};
    }
    // Tests against the upright box around the card's four corners, edges included, so the order
    // of the corners does not matter.
    static bool Inside(glm::vec2 point, const engine::UiDraw& card) {
        glm::vec2 lo = card.corners[0], hi = card.corners[0];
        for (glm::vec2 c : card.corners) {
            lo = glm::min(lo, c);
            hi = glm::max(hi, c);
        }
        return point.x >= lo.x && point.y >= lo.y && point.x <= hi.x && point.y <= hi.y;
    }
    // Corners 0 and 2 are taken as opposite ones: (100, 200) and (300, 600) give (200, 400).
    static glm::vec2 Centre(const engine::UiDraw& w) { return (w.corners[0] + w.corners[2]) * 0.5f; }

    engine::RenderList list;
};

TEST_F(DialogCardsTest, EachDialogsControlsAreDrawnOverItsCard) {
    struct Case {
        const char* dialog;
        std::function<void()> open;
        std::string card;
        std::vector<std::string> controls;
    };
    const std::string wheel = "Canvas/Win/WheelHolder/WheelOfFortune/";
    const std::string popup = "Canvas/SpongeMenu/WatchAdPopup/";
    // The shop case has to stay last: the loop never closes the shop, and the checks after it read
    // the popup.
    const std::vector<Case> cases{
        {"the extra-moves offer", [&] { view->ShowExtraMovementsPanel(); }, "Canvas/ExtraMovements/Card",
         {"Canvas/ExtraMovements/Card/Header/Title", "Canvas/ExtraMovements/Fill", "Canvas/ExtraMovements/Video"}},
        {"the lose panel", [&] { view->ShowYouLosePanel(); }, "Canvas/YouLose/Card",
         {"Canvas/YouLose/Card/Header/Title", "Canvas/YouLose/Retry", "Canvas/YouLose/Leave"}},
        {"the wheel", [&] { OpenWheel(); }, wheel + "Card",
         {wheel + "Slots/Wheel", wheel + "Spin", wheel + "NoThanks"}},
        {"the not-enough-gems popup",
         [&] {
             // With no gems the Buy press cannot be paid for, which is what brings the popup up.
             app->SetGem(0);
             ASSERT_TRUE(Press("Canvas/Main/Shop"));
             ASSERT_TRUE(Press("Canvas/SpongeMenu/Page1/Buy"));
         },
         popup + "Window", {popup + "Window/Header/Title", popup + "Window/Gem", popup + "Amount", popup + "Watch"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        c.open();
        Run(1.2);
        // Brings the canvases up to date before their draws are collected, so the corners compared
        // belong to the current layout.
        engine::Canvas::ForceUpdateCanvases();
        list.CollectCanvases(world->GetScene(), {1080, 1920});
        const Drawn card = Find(c.card);
        ASSERT_NE(card.widget, nullptr) << "no card drawn";
        EXPECT_EQ(card.widget->sprite, engine::Resources::Load<engine::Sprite>(kCardPicture));
        for (const std::string& control : c.controls) {
            const Drawn drawn = Find(control);
            ASSERT_NE(drawn.widget, nullptr) << control << " is not drawn";
            // Draw order counts from zero within each canvas, so the comparison below means
            // something only when both share one.
            EXPECT_EQ(drawn.canvas, card.canvas) << control;
            EXPECT_GT(drawn.order, card.order) << control << " is drawn under the card";
            EXPECT_TRUE(Inside(Centre(*drawn.widget), *card.widget)) << control << " lies off the card";
        }
        // All three are hidden whichever case ran, so the next dialog does not open with one of
        // them still up.
        view->HideExtraMovementsPanel();
        view->HideYouLosePanel();
        view->HideWinObject();
        Run(0.1);
    }
    const engine::GameObject* title = world->GetScene().Find(popup + "Window/Header/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Not enough gems") << "the popup says why in its header";
    EXPECT_EQ(world->GetScene().Find(popup + "Window/Gem")->GetComponent<engine::Image>()->sprite,
              engine::Resources::Load<engine::Sprite>("Images/Icons/Gem"));
}

}  // namespace
}  // namespace facadia::test
