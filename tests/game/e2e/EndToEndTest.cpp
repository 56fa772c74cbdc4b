// The whole game end to end, headless, as a player meets it: a configuration server on loopback
// serving the sample tuning document, the splash, the main view's preview, the play control, the
// solver's slides fed as finger drags, the adverts on the house-ad card, the win panel's claims,
// and restarts on the same data directory.

#include "game/e2e/WholeGame.h"

#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/OfflineGift.h"
#include "game/meta/RateUs.h"
#include "game/meta/RewardHandler.h"

#include "support/FakeWebServer.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace facadia::test {
namespace {

using Manager::GameState;

std::string SampleDocument() {
    std::ifstream in(std::string(std::getenv("FACADIA_SOURCE_DIR")) + "/content/remote/1/config.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class EndToEndTest : public WholeGame {
protected:
    /// Starts a game on the test's data directory, `offset` seconds after the real clock, and runs
    /// it to the main view.
    void Start(std::int64_t offset = 0, const std::string& houseAds = "fill=0,latency=0.05") {
        Manager::GameOptions options;
        options.dataDirectory = data.Path();
        options.configBaseAddress = server.Url("/");
        if (!remoteGroups.empty()) options.analyticsRemoteConfigUrl = server.Url("/remote");
        options.houseAds = houseAds;
        options.seed = 7;
        options.clockOffsetSeconds = offset;
        Launch(std::move(options));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Shown(view->splashObject.Get())) << "the splash is up while the tuning is fetched";
        AwaitTuning();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunUntil([&] { return !view->CurrentTransition().IsActive(); }, 5.0));
        ASSERT_FALSE(Shown(view->splashObject.Get()));
        ASSERT_TRUE(Shown(&view->mainViewObject->gameObject()));
    }
    /// Presses play on the main view and wins the previewed level with the solver's slides.
    void PlayAndWin() {
        ASSERT_TRUE(Press("Canvas/Main/Play"));
        EXPECT_EQ(app->state, Manager::State::Playing);
        WinStartedLevel();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Shown(world->GetScene().Find("Canvas/Win")));
    }
    /// The reward of the last win by the rewards entry in force, worked out here.
    int ExpectedReward() const {
        const auto& r = Config::GlobalConfig::Rewards();
        const auto& won = app->Completions().back();
        return static_cast<int>(std::nearbyint(r.paintedCellFactor * static_cast<float>(won.paintedCells) +
                                               static_cast<float>(r.paintedCellBias))) +
               won.gems;
    }
    std::string RewardLabel() const { return view->levelReward ? view->levelReward->text : ""; }
    void PutAwayRatePrompt() {
        if (Manager::RateUs* prompt = Manager::RateUs::Instance) prompt->Hide();
    }

    TempDir data;
    /// The analytics service's remote configuration; empty: none.
    std::string remoteGroups;
    std::vector<std::string> paths;
    FakeWebServer server{[this](const FakeRequest& seen) {
        paths.push_back(seen.path);
        if (seen.path == "/remote") return Answer(200, remoteGroups);
        return Answer(200, SampleDocument());
    }};
};

TEST_F(EndToEndTest, TheFirstLevelIsPlayedClaimedAndKeptAcrossARestart) {
    remoteGroups = R"({"group":"1","level_group":"0"})";
    Start();
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(), [](const std::string& p) { return p.rfind("/1/config.txt?t=", 0) == 0; }), 1)
        << testing::PrintToString(paths);
    ASSERT_TRUE(RunUntil([] { return Config::GlobalConfig::Group() == 1; }, 10.0)) << "the A/B group refreshes";
    EXPECT_EQ(Config::GlobalConfig::GamePlay().joyLimit, 150) << "the sample's group-1 entry is in force";

    // The main view previews level 1.
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, 1);
    EXPECT_FALSE(Manager::GameManager::currentLevelIsChallenging);
    EXPECT_EQ(gm->state, GameState::NotPlaying);
    EXPECT_EQ(view->levelText->text, "Level 1");
    const int before = app->Gem();

    PlayAndWin();
    const int reward = ExpectedReward();
    EXPECT_TRUE(RunUntil([&] { return RewardLabel() == std::to_string(reward); }, 2.0)) << "the card counts up to it";
    EXPECT_TRUE(cards.empty()) << "level 1 is below the interstitials' minimum";

    // No video is ready: the plain claim.
    ASSERT_TRUE(RunUntil([&] { return Shown(&view->winClaimButton->gameObject()); }, 3.0));
    // The panel zooms in from three times its size: the claim comes on screen as it settles.
    ASSERT_TRUE(RunUntil([&] { return Reachable("Canvas/Win/Reward/Claim"); }, 2.0));
    ASSERT_TRUE(Press("Canvas/Win/Reward/Claim"));
    ASSERT_TRUE(RunUntil([&] { return app->Gem() == before + reward; }, 10.0)) << "the balance counts in";
    ASSERT_TRUE(RunUntil([&] { return Shown(&view->mainViewObject->gameObject()) && !view->CurrentTransition().IsActive(); }, 10.0));
    EXPECT_EQ(view->levelText->text, "Level 2");

    game.reset();
    remoteGroups.clear();
    Start();
    EXPECT_EQ(Config::Stats::Instance().gemCount, before + reward) << "saved";
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 2);
    EXPECT_EQ(app->Gem(), before + reward);
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, 2) << "the main view previews the next level";
}

TEST_F(EndToEndTest, AboveTheMinimumTheInterstitialsPlayAndTheMultiplierVideoPays) {
    Start(0, "fill=1,latency=0.05,rewarded-seconds=0.5,interstitial-seconds=0.3");
    // Level 7, above the default minimum of 4.
    Config::Stats::Instance().currentLevel = 7;
    Config::Stats::Save();
    view->ShowMainView();
    ASSERT_EQ(Manager::GameManager::_currentLevelNum, 7);
    const int before = app->Gem();
    const int multiplier = Config::GlobalConfig::Advertisement().winMultiplyRewarded.reward;
    ASSERT_GT(multiplier, 1);

    PlayAndWin();
    const int reward = ExpectedReward();
    // Three between-wall interstitials and the level-finished one were shown and closed.
    EXPECT_EQ(std::count(cards.begin(), cards.end(), cards.empty() ? "" : cards.front()), 4) << testing::PrintToString(cards);

    ASSERT_TRUE(RunUntil([&] { return Shown(&view->winAdButton->gameObject()); }, 3.0)) << "the video is ready";
    EXPECT_FALSE(Shown(&view->winClaimButton->gameObject()));
    const std::size_t shown = cards.size();
    ASSERT_TRUE(RunUntil([&] { return Reachable("Canvas/Win/Reward/ClaimAd"); }, 2.0));
    ASSERT_TRUE(Press("Canvas/Win/Reward/ClaimAd"));
    ASSERT_TRUE(RunUntil([&] { return cards.size() == shown + 1; }, 5.0)) << "the video plays to its reward";
    ASSERT_TRUE(RunUntil([&] { return app->Gem() == before + reward * multiplier; }, 15.0))
        << "multiplied and counted in: " << app->Gem() - before;
    PutAwayRatePrompt();
    QuitGame();
    Start();
    EXPECT_EQ(Config::Stats::Instance().gemCount, before + reward * multiplier);
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 8);
}

TEST_F(EndToEndTest, ARestartTenMinutesLaterIsOfferedTheGiftOfSixty) {
    Start();
    QuitGame();
    Start(600);
    Manager::OfflineGift* gift = Manager::OfflineGift::Instance;
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(Shown(&gift->gameObject())) << "shown with the main view";
    EXPECT_EQ(gift->offlineGiftAmount->text, "60");
    EXPECT_FALSE(Manager::RewardHandler::Instance->OfflineGiftCollected());
}

TEST_F(EndToEndTest, QuittingOnTheUnclaimedWinPanelRestartsOnTheNextLevelWithThePlainReward) {
    Start();
    const int before = app->Gem();
    PlayAndWin();
    const int reward = ExpectedReward();
    QuitGame();
    Start();
    EXPECT_EQ(Config::Stats::Instance().currentLevel, 2);
    EXPECT_EQ(Config::Stats::Instance().gemCount, before + reward);
    EXPECT_EQ(Manager::GameManager::_currentLevelNum, 2);
}

}  // namespace
}  // namespace facadia::test
