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
#include "support/GameDriver.h"
#include "support/FakeWebServer.h"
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

class FlowFixture : public ::testing::Test, protected GameDriver {
protected:
    using GameDriver::Run;  // not the test's own Run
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
        Launch(std::move(options));
        if (HasFatalFailure()) return;
        rewards = Manager::RewardHandler::Instance;
        gift = Manager::OfflineGift::Instance;
        ASSERT_NE(rewards, nullptr);
        ASSERT_NE(gift, nullptr);
        ASSERT_NE(analytics, nullptr);
        ASSERT_NE(bridge, nullptr);
    }
    void TearDown() override {
        Stop();
        engine::SystemClock::Install(nullptr);
    }
    /// What a test sets before the game is built (the configuration server, remote values).
    virtual void BeforeBuild() {}

    /// Runs frames until the tuning fetch has ended, then lets the splash transition finish.
    void FinishFetch() {
        ASSERT_TRUE(AwaitTuning());
        Run(2.5);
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
                engine::TestInput::Press(*world, kCardClose, nullptr, frame)) {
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
    using GameDriver::Press;
    /// Presses the widget at `path` below `root`, as a finger would.
    ::testing::AssertionResult Press(const engine::GameObject& root, const std::string& path) {
        return Press(root.Path() + "/" + path);
    }

    std::int64_t clockOffsetSeconds = 0;
    /// Resource roots of the game; empty: the engine's defaults.
    std::vector<std::filesystem::path> resourceRoots;
    /// Start-up steps a test adds (a record prepared before the scene is built).
    std::vector<Manager::GameStep> extraSteps;
    /// The analytics service's remote values, and whether it has a remote configuration.
    std::map<std::string, std::string> remote;
    bool remoteReady = false;
    FakeWebNetwork web;  // the tests' servers are in-process; the tuning address is refused by default
    std::string configAddress = FakeWebNetwork::RefusedUrl("/");
    TempDir data;
    engine::ManualSystemClock clock{kStart};
    ScriptedAnalytics* analytics = nullptr;
    attribution::RecordingJavaBridge* bridge = nullptr;
    Manager::RewardHandler* rewards = nullptr;
    Manager::OfflineGift* gift = nullptr;
};

}  // namespace facadia::test
