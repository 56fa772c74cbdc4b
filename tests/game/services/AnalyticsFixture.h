#pragma once
// The analytics facade over the real event log in a fresh data root, with a loopback server that
// serves the remote configuration the test sets, and the recording Java bridge for attribution.

#include "game/services/VextAnalytics.h"
#include "sdk/analytics/EventLogAnalytics.h"
#include "sdk/attribution/AttributionSettings.h"
#include "sdk/attribution/JavaBridge.h"
#include "sdk/attribution/RecordingJavaBridge.h"

#include "engine/app/DataPaths.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace facadia::test {

class AnalyticsFixture : public ::testing::Test {
protected:
    AnalyticsFixture() {
        engine::DataPaths::SetRoot(dir.Path());
        world = MakeWorld();
        auto owned = std::make_unique<attribution::RecordingJavaBridge>();
        bridge = owned.get();
        attribution::JavaBridge::Install(std::move(owned));
        VextAnalytics::Attribution::bridgeClass.reset();
        VextAnalytics::ABTest::OnRecieved = nullptr;
    }
    ~AnalyticsFixture() override {
        VextAnalytics::SetService(nullptr);
        attribution::JavaBridge::Install(nullptr);
        VextAnalytics::Attribution::bridgeClass.reset();
        VextAnalytics::ABTest::OnRecieved = nullptr;
        world.reset();
        engine::DataPaths::SetRoot({});
    }

    /// Starts the facade on a fresh event log; with `remote`, the remote configuration is that
    /// body, fetched before this returns.
    void Start(const std::string* remote = nullptr) {
        analytics::EventLogSettings settings;
        settings.logFile = dir / "events.jsonl";
        if (remote) {
            {
                std::lock_guard lock(_mutex);
                _body = *remote;
            }
            settings.remoteConfigUrl = server.Url("/remote");
        }
        std::filesystem::remove(settings.logFile);
        auto service = std::make_unique<analytics::EventLogAnalytics>(settings);
        analytics::EventLogAnalytics& log = *service;
        VextAnalytics::SetService(std::move(service));
        VextAnalytics::OnRuntimeInitialized();
        // Frames run faster than the loopback answers: wait for the fetch itself to end.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (log.FetchPending() && std::chrono::steady_clock::now() < giveUp) world->Step();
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
    std::unique_ptr<engine::World> world;
    attribution::RecordingJavaBridge* bridge = nullptr;
    LoopbackServer server{[this](const HttpRequestSeen&) {
        std::lock_guard lock(_mutex);
        return Answer(200, _body, "Content-Type: application/json\r\n");
    }};

private:
    std::mutex _mutex;
    std::string _body;
};

}  // namespace facadia::test
