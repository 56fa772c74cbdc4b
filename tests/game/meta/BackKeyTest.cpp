// The back key on the main screen: each open panel closes in turn, topmost first, and only then
// the escape warning asks to quit.

#include "game/meta/MetaFixture.h"

#include "game/meta/Map.h"
#include "game/meta/RateUs.h"
#include "game/meta/SpongeMenu.h"

namespace facadia::test {
namespace {

using Manager::Map;

// Opens panels over the main screen, then checks after back presses which are still visible and
// what state the application is in. One test stacks three panels, the other puts a popup inside
// the shop.
class BackKeyTest : public MetaFixture {};

TEST_F(BackKeyTest, TheTopmostPanelClosesFirstThenTheEscapeWarningShows) {
    ASSERT_TRUE(Press("Canvas/Main/Challenging"));
    view->ShowChallengingLevelsMenu();
    Map::Show();
    // Opened in the reverse of the expected closing order, so the first back press must take this
    // one and leave the map.
    Manager::RateUs::Instance->Show();
    world->Step();
    ASSERT_EQ(app->state, Manager::State::Main);
    const engine::GameObject* warning = view->EscapeWarning.Get();

    Back();
    EXPECT_FALSE(Manager::RateUs::Instance->IsShown());
    EXPECT_TRUE(Map::IsShown());
    EXPECT_FALSE(Shown(warning));
    Back();
    EXPECT_FALSE(Map::IsShown());
    EXPECT_TRUE(Shown(view->challenginLevelsMenu.Get()));
    Back();
    EXPECT_FALSE(Shown(view->challenginLevelsMenu.Get()));
    // The press that closes the last panel must not raise the warning as well; that takes a press
    // of its own.
    EXPECT_FALSE(Shown(warning));
    Back();
    EXPECT_TRUE(Shown(warning)) << "nothing left open: the escape warning";
    EXPECT_EQ(app->state, Manager::State::EscapeWarning);
    // With the warning up, back dismisses it and returns to Main.
    Back();
    EXPECT_FALSE(Shown(warning));
    EXPECT_EQ(app->state, Manager::State::Main);
}

TEST_F(BackKeyTest, InTheShopTheBackKeyClosesItWithItsPopup) {
    ASSERT_TRUE(Press("Canvas/Main/Shop"));
    Manager::SpongeMenu* shop = Manager::SpongeMenu::instance;
    shop->ShowNoMoneyPopup();
    Back();
    EXPECT_FALSE(Shown(&shop->gameObject()));
    EXPECT_EQ(app->state, Manager::State::Main);
    EXPECT_FALSE(Shown(view->EscapeWarning.Get()));
}

}  // namespace
}  // namespace facadia::test
