// The first operations of the shop, the wheel, the challenging menu and the rate prompt that the
// application and the screens call.

#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/RateUs.h"
#include "game/meta/SpongeMenu.h"
#include "game/meta/WOFHandler.h"

#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/meta/FlowFixture.h"

namespace facadia::test {
namespace {

using Manager::ChallengingLevelsMenu;
using Manager::RateUs;
using Manager::SpongeMenu;

// Drives the shop, the reward wheel, the challenging-level grid and the rate prompt inside a full
// game, checking their widgets together with the record and application state they share. Setup
// waits for the tuning fetch and the splash transition, so the menus are built and registered
// before a test touches them. Several tests first change the record or the configuration and then
// call Init or a show method, since that is when the menu picks the change up.
class MenusTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        FinishFetch();
    }
};

TEST_F(MenusTest, TheShopFillsItsPagesAndSetsTheScreenStateWhenOpenedAndClosed) {
    SpongeMenu* shop = SpongeMenu::instance;
    ASSERT_NE(shop, nullptr) << "registered by its Init at start-up";
    ASSERT_EQ(shop->items.size(), 18u);
    const auto buyable = Config::GlobalConfig::Shop().GetBuyableSpongeList();
    const auto reward = Config::GlobalConfig::Shop().GetRewardSpongeList();
    // The list holds the nine buyable sponges first and the nine reward sponges after them: for i
    // = 0, items[0] is the first buyable one and items[9] the first reward.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(shop->items[static_cast<std::size_t>(i)]->Id(), buyable[static_cast<std::size_t>(i)].id);
        EXPECT_EQ(shop->items[static_cast<std::size_t>(9 + i)]->Id(), reward[static_cast<std::size_t>(i)].id);
        EXPECT_TRUE(shop->items[static_cast<std::size_t>(9 + i)]->IsReward());
    }
    ASSERT_TRUE(shop->selectedSponge);
    EXPECT_EQ(shop->selectedSponge->Id(), Config::Stats::Instance().selectedSpongeId);
    EXPECT_FALSE(shop->selectedSponge->IsLocked());
    EXPECT_TRUE(shop->items[1]->IsLocked()) << "not owned by the default record";
    // One buyable sponge owned gives 50; MetaEndToEndTest sees 100 once a second one is bought.
    EXPECT_EQ(shop->unlockPrice->text, "50");

    view->ShowSpongeMenu();
    EXPECT_EQ(app->state, Manager::State::Shop);
    EXPECT_TRUE(Shown(&shop->gameObject()));
    EXPECT_EQ(shop->CurrentPage(), 1);
    // The second page waits one reference width to the right, out of view while page 1 is current.
    EXPECT_EQ(shop->page2->transform().LocalPosition().x, shop->scaler->referenceResolution.x);
    ASSERT_TRUE(Press(shop->gameObject(), "Close"));
    EXPECT_EQ(app->state, Manager::State::Main);
    EXPECT_FALSE(Shown(&shop->gameObject()));
}

TEST_F(MenusTest, TheWheelResetsAndOffersALockedRewardSponge) {
    Manager::WOFHandler* wheel = view->wof.Get();
    ASSERT_NE(wheel, nullptr);
    // Every reward sponge but one is owned: that one is offered.
    const auto reward = Config::GlobalConfig::Shop().GetRewardSpongeList();
    // Writing i + 1 < size() leaves out the last sponge without the unsigned wrap that size() - 1
    // would have on an empty list.
    for (std::size_t i = 0; i + 1 < reward.size(); ++i) Config::Stats::Instance().unlockedSponges.push_back(reward[i].id);
    // Init has to run again after the record changes, because it chooses the offered sponge. With
    // a single one not owned, the result does not depend on chance.
    wheel->Init();
    EXPECT_EQ(Manager::WOFHandler::instance, wheel);
    EXPECT_EQ(wheel->RewardedSponge(), reward.back().id);
    EXPECT_EQ(wheel->spongeImage->sprite,
              engine::Resources::Load<engine::Sprite>(Manager::SpongeMenuItem::PicturePath(reward.back().id)));
    // The wheel sits on the win panel, which is closed here: each part's own visibility counts.
    EXPECT_TRUE(wheel->spinBtn->gameObject().ActiveSelf());
    EXPECT_TRUE(wheel->spinBtn->interactable);
    EXPECT_FALSE(wheel->spinAgainBtn->gameObject().ActiveSelf());
    EXPECT_FALSE(wheel->arrow->gameObject().ActiveSelf());
    for (std::size_t j = 0; j < 4; ++j) {
        EXPECT_FALSE(wheel->rewards[j]->IsSelected());
        if (j < 3) {
            EXPECT_TRUE(wheel->rewards[j]->amount->gameObject().ActiveSelf()) << "slot " << j;
        }
        EXPECT_FALSE(wheel->rewards[j]->check->ActiveSelf()) << "slot " << j;
    }
}

TEST_F(MenusTest, EnableButtonOpensTheNewLevelAndTicksTheOneJustDone) {
    ASSERT_TRUE(ChallengingLevelsMenu::gridView && ChallengingLevelsMenu::gridViewItemPrefab);
    // Ten level buttons as the grid holds them, progress at 4.
    auto& buttons = ChallengingLevelsMenu::allChallengingLevelButtons;
    // The list is static and may already hold buttons from start-up; clearing it makes index k the
    // k-th button created below.
    buttons.clear();
    for (int k = 0; k < 10; ++k) {
        engine::GameObject& b = world->GetScene().Instantiate(*ChallengingLevelsMenu::gridViewItemPrefab,
                                                              &ChallengingLevelsMenu::gridView->transform());
        buttons.emplace_back(*b.GetComponent<engine::Button>());
    }
    // Both helpers rely on the child order in the prefab: the tick is child 0 and the label child
    // 1.
    auto tick = [&](int k) { return buttons[static_cast<std::size_t>(k)]->transform().GetChild(0).gameObject().ActiveSelf(); };
    auto label = [&](int k) { return buttons[static_cast<std::size_t>(k)]->transform().GetChild(1).gameObject().ActiveSelf(); };
    // The argument is a level number counted from 1: 5 opens index 4 and ticks index 3, the level
    // before it, while index 5 stays closed.
    ChallengingLevelsMenu::EnableButton(5);
    EXPECT_TRUE(buttons[4]->interactable);
    EXPECT_TRUE(label(4));
    EXPECT_FALSE(tick(4));
    EXPECT_TRUE(tick(3));
    EXPECT_FALSE(buttons[5]->interactable);

    ChallengingLevelsMenu::EnableButton(11);  // the last level done: nothing to open
    EXPECT_TRUE(tick(9));

    // Shown, the grid scrolls so that the button above the progress sits at the panel's origin.
    Config::Stats::Instance().currentChallengingLevel = 4;
    view->ShowChallengingLevelsMenu();
    const auto* panel = ChallengingLevelsMenu::challengingMenuScrollPanel.Get();
    const glm::vec3 at = panel->transform().InverseTransformPoint(buttons[4]->transform().Position());
    EXPECT_NEAR(at.y, 0.0f, 0.5f);
    app->CloseChallengingLevelsMenu();
    EXPECT_FALSE(Shown(view->challenginLevelsMenu.Get()));
}

TEST_F(MenusTest, TheRatePromptShowsOneTimeMoreThanItsLimitPerRun) {
    RateUs* prompt = RateUs::Instance;
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(Shown(&prompt->gameObject())) << "hidden by Init at start-up";
    EXPECT_FALSE(prompt->rateBtn->interactable) << "no star chosen yet";
    Config::GlobalConfig::GamePlay().maximumRateUsReminderInOneSession = 0;
    prompt->Show();
    EXPECT_TRUE(Shown(&prompt->gameObject())) << "a limit of 0 still allows one";
    prompt->Hide();
    prompt->Show();
    EXPECT_FALSE(Shown(&prompt->gameObject()));
    // The refused Show is not counted. The first call passes with a count of 0 against the limit
    // of 0 and raises the count to 1; the second finds 1 above 0 and leaves the prompt hidden.
    EXPECT_EQ(prompt->ReminderCounter(), 1);

    // Init starts the count afresh; without it this Show would be refused like the one before.
    prompt->Init();
    prompt->Show();
    ASSERT_TRUE(Press(prompt->gameObject(), "Stars/Star3"));
    EXPECT_EQ(prompt->selectedRate, 3);
    EXPECT_TRUE(prompt->rateBtn->interactable);
    // Choosing a star also lights those before it, so Star3 gives three on and two off.
    std::vector<bool> on;
    for (const auto& star : prompt->stars) on.push_back(star->IsOn());
    EXPECT_EQ(on, (std::vector<bool>{true, true, true, false, false}));
    ASSERT_TRUE(Press(prompt->gameObject(), "Close"));
    EXPECT_FALSE(Shown(&prompt->gameObject()));
}

}  // namespace
}  // namespace facadia::test
