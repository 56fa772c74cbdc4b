// The application controller through the built scene: the reward of a won level, progress, the
// rate prompt's joy rule, milestones, the back key by state, pause and resume with the offline
// gift, and a quit on the win panel.

#include "game/app/TimeManager.h"
#include "game/meta/ChallengingLevelsMenu.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/meta/FlowFixture.h"

#include <cctype>
#include <set>

namespace facadia::test {
namespace {

using Manager::ApplicationManager;
using Manager::State;

// Drives the application controller inside the scene the flow fixture builds. No level is played:
// a test writes the static level fields, the Stats record or a state by hand, calls
// LevelCompleted, Back, Pause or Quit, and reads back rewards, counters, attribution events, leave
// stones and panels. Stats and GlobalConfig are reached through static accessors, so a value set
// early in a test still holds for its later wins. Tests that need the main screen call FinishFetch
// first.
class ApplicationManagerTest : public FlowFixture {
protected:
    /// A normal level `n` won with `cells` painted and `gems` collected.
    void Win(int n, int cells, int gems = 0) {
        // LevelCompleted is told only the cells, a flag and the gems, so which level was won, and
        // of which kind, travels through these two statics. Both are set before every call, so an
        // earlier challenging win cannot carry over into a normal one.
        Manager::GameManager::currentLevelIsChallenging = false;
        Manager::GameManager::_currentLevelNum = n;
        app->LevelCompleted(cells, false, gems);
    }
    // A missing label comes back as text, so the comparison fails with a readable message instead
    // of crashing on a null pointer.
    std::string RewardLabel() const { return view->levelReward ? view->levelReward->text : "(no label)"; }
    bool RatePromptShown() const { return Shown(&Manager::RateUs::Instance->gameObject()); }
};

TEST_F(ApplicationManagerTest, TheRewardIsFactorTimesCellsPlusBiasRoundedHalfToEvenPlusTheGems) {
    struct Case {
        int cells, gems, reward;
    };
    FinishFetch();  // the main view is up: its transition would take the win panel down
    // Defaults 0.5 and 15: 27.5 -> 28 and 28.5 -> 28, halves to the even neighbour.
    for (const Case c : {Case{25, 3, 31}, Case{27, 0, 28}, Case{26, 0, 28}, Case{1, 0, 16}, Case{3, 0, 16}, Case{0, 0, 15}}) {
        SCOPED_TRACE(testing::Message() << c.cells << " cells, " << c.gems << " gems");
        Win(1, c.cells, c.gems);
        // The gems are added after the rounding: 25 cells give 27.5, rounded to 28, and 3 gems
        // make 31. Rounding 30.5 at the end would give 30. The reward is final as soon as
        // LevelCompleted returns; only the label lags behind, which is why it is polled below.
        EXPECT_EQ(rewards->_reward, c.reward);
        // The card counts up to it.
        EXPECT_TRUE(RunUntil([&] { return RewardLabel() == std::to_string(c.reward); }, 2.0)) << RewardLabel();
    }
}

TEST_F(ApplicationManagerTest, ProgressRisesOnlyWhenTheLevelPlayedIsTheCurrentOne) {
    Config::Stats& stats = Config::Stats::Instance();
    stats.currentLevel = 4;
    // Level 2 is behind the counter's 4, so this is a replay: 27 cells still pay 28.5 rounded to
    // 28, but the counter stays.
    Win(2, 27);
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 4) << "a replay changes no counter";
    EXPECT_EQ(rewards->_reward, 28) << "and still pays the full reward";
    Win(4, 27);
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 5);

    Config::Stats::Instance().currentChallengingLevel = 3;
    // Win() would mark the level as normal, so a challenging win has to be set up by hand.
    Manager::GameManager::currentLevelIsChallenging = true;
    Manager::GameManager::_currentLevelNum = 3;
    app->LevelCompleted(10, false, 0);
    EXPECT_EQ(Config::Stats::Instance().currentChallengingLevel, 4);
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 5) << "a challenging win leaves the main counter";
}

TEST_F(ApplicationManagerTest, TheRatePromptNeedsMoreJoyThanTheLimitAndAPlayerWhoHasNotRated) {
    // 50 cells give 40 gems, 70 cells give 50; the default limit is 100.
    Win(1, 50);
    // Joy adds up the rewards of successive wins: 40, then 80, then 120. Only the third total
    // passes 100, and showing the prompt sets the sum back to 0.
    Win(1, 50);
    EXPECT_FALSE(RatePromptShown());
    EXPECT_EQ(app->joy, 80);
    Win(1, 50);
    EXPECT_TRUE(RatePromptShown()) << "120 > 100";
    EXPECT_EQ(app->joy, 0);

    // The prompt is taken down first; left up, it would make the next check see the old one.
    Manager::RateUs::Instance->Hide();
    Win(1, 70);
    Win(1, 70);
    EXPECT_FALSE(RatePromptShown()) << "exactly the limit is not enough";
    EXPECT_EQ(app->joy, 100);

    // With no prompt there is no reset either, so joy runs on from 100 to 150.
    Config::Stats::Instance().rated = true;
    Win(1, 70);
    EXPECT_FALSE(RatePromptShown()) << "a player who has rated is never asked";
    EXPECT_EQ(app->joy, 150);
}

TEST_F(ApplicationManagerTest, MilestonePairsGoOutWhileTheCounterStandsOnTheirLevels) {
    const ApplicationManager::Settings& ids = app->settings;
    struct Case {
        int counter;  // before the win of the current level
        std::vector<std::string> sent;
    };
    // The pair is chosen by the counter after the win: a counter of 5 rises to 6 and sends the
    // level-6 pair, while 6 rises to 7 and 51 to 52, which send nothing.
    for (const Case& c : {Case{5, {ids.level6A, ids.level6B}}, Case{10, {ids.level11A, ids.level11B}},
                          Case{20, {ids.level21A, ids.level21B}}, Case{50, {ids.level51A, ids.level51B}},
                          Case{6, {}}, Case{51, {}}}) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter);
        // Attributed events pile up over the whole test, so each case compares only those sent
        // after its own mark.
        const std::size_t mark = AttributedCount();
        Config::Stats::Instance().currentLevel = c.counter;
        Win(c.counter, 10);
        EXPECT_EQ(Attributed(mark), c.sent);
    }
    // The counter is still 6 after a replay or a challenging win: the level-6 pair goes out again.
    Config::Stats::Instance().currentLevel = 6;
    const std::size_t mark = AttributedCount();
    Win(2, 10);
    Manager::GameManager::currentLevelIsChallenging = true;
    Manager::GameManager::_currentLevelNum = 9;
    app->LevelCompleted(10, false, 0);
    EXPECT_EQ(Attributed(mark), (std::vector<std::string>{ids.level6A, ids.level6B, ids.level6A, ids.level6B}));
}

TEST_F(ApplicationManagerTest, TheEighteenAttributionIdentifiersAreFiveLowercaseLettersAllDifferent) {
    const std::vector<std::string> all = app->settings.AttributionIds();
    // The eighteen are nine pairs: four for the milestone levels and five for the advert hooks.
    ASSERT_EQ(all.size(), 18u);
    // A set drops duplicates, so one identifier used twice would leave fewer than eighteen.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 18u);
    for (const std::string& id : all) {
        EXPECT_EQ(id.size(), 5u) << id;
        EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; })) << id;
    }
}

TEST_F(ApplicationManagerTest, TheOpenHookTellsTheMainBannerApartByIdentity) {
    const ApplicationManager::Settings& ids = app->settings;
    Config::GlobalConfig::Data::Advertisement& ads = Config::GlobalConfig::Advertisement();
    // The copy has the same contents as the main banner but another address. It must go out as an
    // ordinary advert, which a comparison by contents would get wrong.
    Config::Segment copyOfBanner = ads.mainBanner;
    const std::size_t mark = AttributedCount();
    VextAd::OnOpen(ads.mainBanner);
    VextAd::OnOpen(copyOfBanner);
    VextAd::OnLoaded(ads.getGemRewarded);
    VextAd::OnClose(ads.getGemRewarded);
    VextAd::OnError(ads.getGemRewarded);
    EXPECT_EQ(Attributed(mark), (std::vector<std::string>{ids.bannerOpenedA, ids.bannerOpenedB, ids.adOpenedA, ids.adOpenedB,
                                                      ids.adLoadedA, ids.adLoadedB, ids.adClosedA, ids.adClosedB,
                                                      ids.adErrorA, ids.adErrorB}));
}

TEST_F(ApplicationManagerTest, TheBackKeyActsByState) {
    FinishFetch();
    ASSERT_EQ(app->state, State::Main);
    Back();
    EXPECT_EQ(app->state, State::EscapeWarning);
    EXPECT_TRUE(Shown(view->EscapeWarning.Get()));
    Back();
    EXPECT_EQ(app->state, State::Main);
    EXPECT_FALSE(Shown(view->EscapeWarning.Get()));

    view->ShowSetting();
    Back();
    EXPECT_EQ(app->state, State::Main);
    EXPECT_FALSE(Shown(view->setting.Get()));

    view->ShowSpongeMenu();
    ASSERT_EQ(app->state, State::Shop);
    Back();
    EXPECT_EQ(app->state, State::Main);

    // The state is set directly, without starting a level, so only the controller's choice by
    // state is under test.
    app->state = State::Playing;
    Back();
    EXPECT_EQ(app->state, State::Playing) << "the back key does nothing in play";
    EXPECT_FALSE(Shown(view->EscapeWarning.Get()));
}

TEST_F(ApplicationManagerTest, TheEscapeWarningsConfirmQuitsTheGame) {
    FinishFetch();
    Back();
    ASSERT_TRUE(Shown(view->EscapeWarning.Get()));
    EXPECT_FALSE(world->QuitRequested());
    ASSERT_TRUE(Press(*view->EscapeWarning, "Window/Confirm"));
    EXPECT_TRUE(world->QuitRequested());
    EXPECT_TRUE(App::TimeManager::HasTimeStone(ApplicationManager::kLeaveStone)) << "a quit writes the stone";
}

TEST_F(ApplicationManagerTest, ASecondControllerDestroysItselfAndChangesNothing) {
    engine::GameObject& other = world->GetScene().CreateObject("SecondController");
    other.AddComponent<ApplicationManager>();
    // The second controller is looked at only after a frame has run. Its object stays in the
    // scene; just the component is gone.
    world->Step();
    EXPECT_EQ(ApplicationManager::instance, app);
    EXPECT_EQ(other.GetComponent<ApplicationManager>(), nullptr);
}

// --- pause, resume, quit ---

class PauseTest : public ApplicationManagerTest {
protected:
    /// Leaves for `seconds` and comes back.
    void Away(std::int64_t seconds) {
        // Going to the background sets the leave stone, and coming back measures the absence
        // against it. The time passes on the test's clock between the two calls, so long absences
        // cost no real waiting.
        world->Pause(true);
        clock.AdvanceSeconds(seconds);
        world->Pause(false);
        world->Step();
    }
    std::string GiftAmount() const { return gift->offlineGiftAmount ? gift->offlineGiftAmount->text : "(no label)"; }
};

TEST_F(PauseTest, AnAbsenceEarnsTenthOfAGemASecondFromAMinuteOnCappedAt200) {
    FinishFetch();
    struct Case {
        std::int64_t seconds;
        int gift;  // -1: none
    };
    // The cases sit on the edges: 59 s earn nothing and 60 s earn 6; 65 s are worth 6.5 and pay 6;
    // 2000 s reach the cap of 200 exactly, and 5000 s, worth 500, are held to it.
    for (const Case c : {Case{30, -1}, Case{59, -1}, Case{60, 6}, Case{65, 6}, Case{1000, 100}, Case{2000, 200},
                         Case{5000, 200}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s away");
        Away(c.seconds);
        if (c.gift < 0) {
            EXPECT_TRUE(rewards->OfflineGiftCollected()) << "no gift: counts as collected";
            continue;
        }
        EXPECT_FALSE(rewards->OfflineGiftCollected());
        EXPECT_EQ(rewards->_offlineReward, c.gift);
        EXPECT_EQ(GiftAmount(), std::to_string(c.gift));
        EXPECT_TRUE(Shown(&gift->gameObject())) << "after a trip to the background the panel shows at once";
    }
}

TEST_F(PauseTest, TwoTripsWithoutClaimingOfferOnlyTheSecondGift) {
    FinishFetch();
    Away(1000);
    ASSERT_EQ(rewards->_offlineReward, 100);
    // The new gift replaces the old one: 70 s give 7, not 107.
    Away(70);
    EXPECT_EQ(rewards->_offlineReward, 7);
    EXPECT_EQ(GiftAmount(), "7");
    EXPECT_FALSE(rewards->OfflineGiftCollected());
}

TEST_F(PauseTest, NeitherAnAdvertOnScreenNorTheWinPresentationSetsTheStone) {
    FinishFetch();
    // An interstitial on screen.
    network->settings.fillRate = 1.0;
    Config::GlobalConfig::Data::Advertisement& ads = Config::GlobalConfig::Advertisement();
    ads.wallFinishedInterstitial.zones = {"test_zone"};
    bool loaded = false;
    VextAd::Interstitial::Request(ads.wallFinishedInterstitial, [&](bool ok) { loaded = ok; });
    // Loading and showing are both waited for, because the pause below tests the advert rule only
    // while ShowingAd() holds.
    ASSERT_TRUE(RunUntil([&] { return loaded; }, 2.0));
    VextAd::Interstitial::Show(ads.wallFinishedInterstitial);
    ASSERT_TRUE(RunUntil([] { return VextAd::ShowingAd(); }, 2.0));

    Config::Stats::Instance().gemCount = 4321;  // unsaved: a resume that reloads would drop it
    world->Pause(true);
    EXPECT_FALSE(App::TimeManager::HasTimeStone(ApplicationManager::kLeaveStone));
    clock.AdvanceSeconds(1000);
    world->Pause(false);
    EXPECT_EQ(Config::Stats::Instance().gemCount, 4321) << "the resume did not reload the record";
    EXPECT_TRUE(rewards->OfflineGiftCollected());
    EXPECT_FALSE(app->intrupted);
    // The advert is closed before the second half; otherwise it, and not the win, could be what
    // keeps the stone from being set.
    engine::TestInput::Press(*world, "HouseAds/Card/Close");
    world->Step();

    // The win presentation.
    gm->state = Manager::GameState::Win;
    world->Pause(true);
    EXPECT_FALSE(App::TimeManager::HasTimeStone(ApplicationManager::kLeaveStone));
    world->Pause(false);
    EXPECT_TRUE(rewards->OfflineGiftCollected());
}

TEST_F(PauseTest, AResumeDropsUnsavedChangesAndAnUnclaimedGift) {
    FinishFetch();
    Away(1000);
    ASSERT_FALSE(rewards->OfflineGiftCollected());
    Config::Stats::Instance().gemCount = 999;
    // The clock does not move between pause and resume, so the absence is 0 s, below the minute a
    // gift needs.
    world->Pause(true);
    world->Pause(false);
    EXPECT_NE(Config::Stats::Instance().gemCount, 999) << "the record is reloaded from storage";
    EXPECT_TRUE(rewards->OfflineGiftCollected()) << "nothing earned in no time: the old gift is gone";
}

TEST_F(PauseTest, QuittingOnTheUnclaimedWinPanelKeepsTheLevelAndThePlainReward) {
    FinishFetch();
    Config::Stats::Instance().currentLevel = 3;
    Config::Stats::Instance().gemCount = 100;
    // Storage starts from level 3 and 100 gems, so whatever differs after the reload was written
    // by the win or the quit.
    Config::Stats::Save();
    app->SetGem(100);
    // The win state is also set by hand, since LevelCompleted is called directly here; it is what
    // keeps the quit from writing a stone.
    gm->state = Manager::GameState::Win;
    Win(3, 27);  // reward 28, panel up, nothing claimed
    world->Quit();
    // Reading the record back from storage checks what the next run would find, not what is left
    // in memory: level 3 becomes 4, and 100 gems plus the plain reward of 28 make 128.
    Config::Stats::Load();
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 4);
    EXPECT_EQ(Config::Stats::Instance().gemCount, 128);
    EXPECT_FALSE(App::TimeManager::HasTimeStone(ApplicationManager::kLeaveStone)) << "still no stone in the win";
}

TEST_F(PauseTest, QuittingWritesTheLeaveStoneLikeAPause) {
    FinishFetch();
    // Unlike the quit above, this one comes outside the win state, so the stone is written and the
    // controller counts as interrupted.
    world->Quit();
    EXPECT_TRUE(App::TimeManager::HasTimeStone(ApplicationManager::kLeaveStone));
    EXPECT_TRUE(app->intrupted);
}

}  // namespace
}  // namespace facadia::test
