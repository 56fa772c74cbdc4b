#pragma once
// The whole game over a fresh world for the application and reward flows: in-memory store, a
// calendar clock the test sets by hand, an analytics service whose remote values the test chooses
// and which keeps every event, the recording attribution bridge, the house-ad network (no fill
// unless a test says so), and a configuration server address that refuses at once unless a test
// serves one.

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/app/SceneBuilder.h"
#include "game/base/Utility.h"
#include "game/app/ViewManager.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/OfflineGift.h"
#include "game/meta/RateUs.h"
#include "game/meta/RewardHandler.h"
#include "game/meta/SpongeMenu.h"
#include "game/meta/WOFHandler.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalytics.h"

#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/attribution/JavaBridge.h"
#include "sdk/attribution/RecordingJavaBridge.h"

#include "engine/app/DataPaths.h"
#include "engine/input/InputSystem.h"
#include "engine/drive/TestInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/resources/Resources.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace facadia::test {

/// An analytics service with remote values set by the test; it keeps every resource and advert
/// event as a line ("source play Win 28", "Rewarded.Request MultiplyWinReward").
class ScriptedAnalytics final : public analytics::AnalyticsService {
public:
    std::map<std::string, std::string> remote;
    bool ready = false;
    std::vector<std::string> events;
    std::function<void()> onUpdate;

    void Initialize() override {}
    void SubscribeRemoteConfigUpdates(std::function<void()> handler) override { onUpdate = std::move(handler); }
    void SetCustomDimension(int, const std::string&) override {}
    bool IsRemoteConfigReady() const override { return ready; }
    std::string GetRemoteConfigValue(const std::string& key, const std::string& fallback) const override {
        auto it = remote.find(key);
        return it == remote.end() ? fallback : it->second;
    }
    std::string GetRemoteConfigContent() const override { return ""; }
    void AddResourceEvent(analytics::ResourceFlow flow, const std::string&, float amount, const std::string& itemType,
                          const std::string& itemId) override {
        events.push_back(std::string(flow == analytics::ResourceFlow::Source ? "source " : "sink ") + itemType + " " +
                         itemId + " " + std::to_string(static_cast<int>(amount)));
    }
    void AddProgressionEvent(analytics::ProgressionStatus, const std::string&, const std::string&, const std::string&,
                             int) override {}
    void AddAdEvent(analytics::AdAction action, analytics::AdType type, const std::string&,
                    const std::string& placement) override {
        static const char* const kActions[] = {"Request", "Show", "FailedShow", "RewardReceived"};
        events.push_back(std::string(type == analytics::AdType::RewardedVideo ? "Rewarded." : "Interstitial.") +
                         kActions[static_cast<int>(action)] + " " + placement);
    }
    void AddDesignEvent(const std::string&, float) override {}
};

class FlowFixture : public ::testing::Test {
protected:
    /// A calendar moment (file time) the tests start from: 2026-01-01 00:00 UTC.
    static constexpr std::int64_t kStart = 134'116'992'000'000'000;

    void SetUp() override {
        engine::SystemClock::Install(&clock);
        BeforeBuild();
        Manager::GameOptions options;
        options.dataDirectory = data.Path();
        options.inMemoryStore = true;
        options.seed = 7;
        options.step = step;
        options.configBaseAddress = configAddress;
        // A silent tuning server is given up on in a second or two, not in the game's eight.
        options.configConnectTimeoutSeconds = 1.0;
        options.configTimeoutSeconds = 2.0;
        options.clockOffsetSeconds = clockOffsetSeconds;
        options.resourceRoots = resourceRoots;
        for (const Manager::GameStep& extra : extraSteps) options.steps.push_back(extra);
        options.houseAds = "fill=0,latency=0.05";
        options.analyticsService = [this] {
            auto service = std::make_unique<ScriptedAnalytics>();
            analytics = service.get();
            analytics->remote = remote;
            analytics->ready = remoteReady;
            return service;
        };
        options.steps.push_back({"AttributionBridge", std::string(Manager::Game::kVextAnalytics),
                                 [this](Manager::Game&) {
                                     auto recording = std::make_unique<attribution::RecordingJavaBridge>();
                                     bridge = recording.get();
                                     attribution::JavaBridge::Install(std::move(recording));
                                     VextAnalytics::Attribution::bridgeClass.reset();
                                 },
                                 nullptr});
        game = std::make_unique<Manager::Game>(std::move(options));
        world = &game->World();
        network = game->HouseAds();
        app = Manager::ApplicationManager::instance;
        view = Manager::ViewManager::Instance;
        gm = Manager::GameManager::instance;
        rewards = Manager::RewardHandler::Instance;
        gift = Manager::OfflineGift::Instance;
        ASSERT_NE(app, nullptr);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(rewards, nullptr);
        ASSERT_NE(gift, nullptr);
        ASSERT_NE(analytics, nullptr);
        ASSERT_NE(bridge, nullptr);
    }
    void TearDown() override {
        game.reset();
        engine::SystemClock::Install(nullptr);
    }
    /// What a test sets before the game is built (the configuration server, remote values).
    virtual void BeforeBuild() {}

    /// Runs frames until the tuning fetch has ended (it waits on a real socket), then lets the
    /// splash transition finish.
    void FinishFetch() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!app->ConfigFetchEnded() && std::chrono::steady_clock::now() < giveUp) world->Step();
        ASSERT_TRUE(app->ConfigFetchEnded()) << "the tuning fetch never ended";
        Run(2.5);
    }
    void Run(double seconds) { world->RunFrames(FramesFor(seconds, step)); }
    template <class F>
    bool RunUntil(F done, double seconds = 30.0) {
        const std::int64_t limit = FramesFor(seconds, step);
        for (std::int64_t i = 0; i < limit && !done(); ++i) world->Step();
        return done();
    }
    /// Waits for the advert card, lets its countdown end and closes it: a video watched to its
    /// reward. False when no card came up.
    bool WatchVideo() {
        if (!RunUntil([] { return VextAd::ShowingAd(); }, 5.0)) return false;
        Run(network->settings.rewardedSeconds + 0.1);
        const bool closed = engine::TestInput::Press(*world, "HouseAds/Card/Close");
        world->Step();
        return closed;
    }
    /// Every text `label` showed at a frame's end during `seconds`, once per change; an advert
    /// card that comes up is watched to its reward and closed.
    std::vector<std::string> LabelsOver(const engine::Ref<engine::Text>& label, double seconds) {
        std::vector<std::string> seen;
        auto frame = [&] {
            world->Step();
            if (label && (seen.empty() || seen.back() != label->text)) seen.push_back(label->text);
        };
        const std::int64_t n = FramesFor(seconds, step);
        std::int64_t cardUpAt = -1;
        for (std::int64_t i = 0; i < n; ++i) {
            frame();
            if (VextAd::ShowingAd() && cardUpAt < 0) cardUpAt = i;
            if (cardUpAt >= 0 && i - cardUpAt > FramesFor(network->settings.rewardedSeconds + 0.1, step) &&
                engine::TestInput::Press(*world, "HouseAds/Card/Close", nullptr, frame)) {
                // Pressed frame by frame, so that no frame of the count goes unseen.
                cardUpAt = -2 - n;
            }
        }
        return seen;
    }
    /// "from", "from + by" ... up to `to`, then `last`.
    static std::vector<std::string> Counted(int from, int to, int by, int last) {
        std::vector<std::string> labels;
        for (int v = from; v <= to; v += by) labels.push_back(std::to_string(v));
        labels.push_back(std::to_string(last));
        return labels;
    }
    /// Presses the back key for one frame.
    void Back() {
        auto& input = engine::InputSystem::Ensure(*world);
        input.Queue(engine::InputEvent::Key(engine::KeyCode::Escape, true));
        world->Step();
        input.Queue(engine::InputEvent::Key(engine::KeyCode::Escape, false));
        world->Step();
    }
    /// The attribution identifiers sent since the `from`-th.
    std::vector<std::string> Attributed(std::size_t from = 0) const {
        std::vector<std::string> ids;
        for (std::size_t i = from; i < bridge->Events().size(); ++i) ids.push_back(bridge->Events()[i].id);
        return ids;
    }
    /// How many attribution events were sent so far.
    std::size_t AttributedCount() const { return bridge->Events().size(); }
    bool Sent(const std::string& event) const {
        return std::find(analytics->events.begin(), analytics->events.end(), event) != analytics->events.end();
    }
    /// Presses the widget at `path` below `root`, as a finger would; false when it was not the
    /// topmost widget there.
    bool Press(const engine::GameObject& root, const std::string& path) {
        const bool pressed = engine::TestInput::Press(*world, root.Path() + "/" + path);
        world->Step();
        return pressed;
    }
    /// Widget active in the scene.
    static bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

    /// 16,667 µs frames, as in play.
    engine::Ticks step = 16'667;
    std::int64_t clockOffsetSeconds = 0;
    /// Resource roots of the game; empty: the engine's defaults.
    std::vector<std::filesystem::path> resourceRoots;
    /// Start-up steps a test adds (a record prepared before the scene is built).
    std::vector<Manager::GameStep> extraSteps;
    /// The analytics service's remote values, and whether it has a remote configuration.
    std::map<std::string, std::string> remote;
    bool remoteReady = false;
    std::unique_ptr<Manager::Game> game;
    std::string configAddress = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/";
    TempDir data;
    engine::ManualSystemClock clock{kStart};
    ScriptedAnalytics* analytics = nullptr;
    attribution::RecordingJavaBridge* bridge = nullptr;
    ads::HouseAdNetwork* network = nullptr;
    engine::World* world = nullptr;
    Manager::ApplicationManager* app = nullptr;
    Manager::ViewManager* view = nullptr;
    Manager::GameManager* gm = nullptr;
    Manager::RewardHandler* rewards = nullptr;
    Manager::OfflineGift* gift = nullptr;
};

}  // namespace facadia::test
