#pragma once
// A game built up to the ad facade's start in a fresh data root; the test starts the analytics
// facade itself over the real event log, with a loopback server that serves the remote
// configuration the test sets, and the recording Java bridge for attribution.

#include "game/app/Game.h"
#include "game/services/VextAnalytics.h"
#include "sdk/analytics/EventLogAnalytics.h"
#include "sdk/attribution/AttributionSettings.h"
#include "sdk/attribution/JavaBridge.h"
#include "sdk/attribution/RecordingJavaBridge.h"

#include "support/FakeWebServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace facadia::test {

class AnalyticsFixture : public ::testing::Test {
protected:
    AnalyticsFixture() {
        Manager::GameOptions options;
        options.dataDirectory = dir.Path();
        options.inMemoryStore = true;
        options.quitOnSignals = false;
        options.step = engine::FixedStepClock::kTestStep;
        options.lastStep = Manager::Game::kVextAd;
        game = std::make_unique<Manager::Game>(std::move(options));
        world = &game->World();
        auto owned = std::make_unique<attribution::RecordingJavaBridge>();
        bridge = owned.get();
        attribution::JavaBridge::Install(std::move(owned));
    }
    ~AnalyticsFixture() override { game.reset(); }

    /// Starts the facade on a fresh event log; with `remote`, the remote configuration is that
    /// body, fetched before this returns.
    void Start(const std::string* remote = nullptr) {
        analytics::EventLogSettings settings;
        settings.logFile = dir / "events.jsonl";
        if (remote) {
            _body = *remote;
            settings.remoteConfigUrl = server.Url("/remote");
        }
        std::filesystem::remove(settings.logFile);
        auto service = std::make_unique<analytics::EventLogAnalytics>(settings);
        analytics::EventLogAnalytics& log = *service;
        VextAnalytics::SetService(std::move(service));
        VextAnalytics::OnRuntimeInitialized();
        // The fetch ends in a later frame: wait for it, at most a minute of game time.
        for (std::int64_t i = 0, n = FramesFor(60); i < n && log.FetchPending(); ++i) world->Step();
    }
    void StartWithRemote(const std::string& body) { Start(&body); }

    /// The event log's lines, parsed.
    std::vector<nlohmann::ordered_json> Events() {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(dir / "events.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }

    TempDir dir;
    std::unique_ptr<Manager::Game> game;
    engine::World* world = nullptr;
    attribution::RecordingJavaBridge* bridge = nullptr;
    FakeWebServer server{[this](const FakeRequest&) { return Answer(200, _body, {"Content-Type: application/json"}); }};

private:
    std::string _body;
};

}  // namespace facadia::test
