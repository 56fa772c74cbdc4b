#pragma once
// The whole game built by its owner, with level files the test writes itself in a resource root
// searched before the shipped content, an in-memory preference store, a data root of its own, a
// seeded random generator, analytics recorded in memory and no advert fill.
//
// Walls are drawn as pictures, top row first: '.' plain cell, '#' obstacle (blockBrick), '*' gem,
// 'S' the start cell, '$' the start cell on a gem.

#include "game/app/ApplicationManager.h"
#include "game/base/AudioManager.h"
#include "game/app/Game.h"
#include "game/base/Utility.h"
#include "game/app/ViewManager.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalytics.h"

#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"

#include "engine/input/InputSystem.h"
#include "engine/drive/TestInput.h"
#include "engine/resources/Resources.h"
#include "support/GameDriver.h"
#include "support/FakeWebServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace facadia::test {

/// One wall's picture, top row first.
using Picture = std::vector<std::string>;

/// The level file of four walls drawn as pictures.
inline std::string LevelJson(const std::vector<Picture>& walls, int budget = 0, int type = 0,
                             const std::string& roof = "") {
    std::ostringstream out;
    out << "{\"width\":" << walls[0][0].size() << ",\"depth\":" << walls[1][0].size()
        << ",\"height\":" << walls[0].size() << ",\"sides\":[";
    for (std::size_t w = 0; w < walls.size(); ++w) {
        const Picture& p = walls[w];
        const int rows = static_cast<int>(p.size());
        const int cols = static_cast<int>(p[0].size());
        int sx = -1, sy = -1;
        out << (w ? "," : "") << "{\"data\":[";
        for (int x = 0; x < cols; ++x) {
            out << (x ? "," : "") << "{\"rows\":[";
            for (int y = 0; y < rows; ++y) {
                const char c = p[static_cast<std::size_t>(rows - 1 - y)][static_cast<std::size_t>(x)];
                if (c == 'S' || c == '$') sx = x, sy = y;
                const char* code = c == '#' ? "blockBrick" : (c == '*' || c == '$') ? "gem" : "wall";
                out << (y ? "," : "") << '"' << code << '"';
            }
            out << "]}";
        }
        out << "],\"spongePosition\":{\"x\":" << sx << ",\"y\":" << sy << "}}";
    }
    out << "],\"roof\":\"" << roof << "\",\"type\":" << type
        << ",\"isCreated\":true,\"itsChallenging\":" << (budget > 0 ? "true" : "false")
        << ",\"requireAd\":false,\"totalAllowedMovements\":" << budget << "}";
    return out.str();
}

/// A wall of `cols` x `rows` plain cells with the start at the bottom left.
inline Picture Plain(int cols, int rows) {
    Picture p(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '.'));
    p.back()[0] = 'S';
    return p;
}

/// An analytics service that keeps what the game sends, one line an event
/// ("Levels.Start 0 7", "Levels.Complete 0 7 0", "Ad.Interstitial.Show side_1").
class RecordingAnalytics final : public analytics::AnalyticsService {
public:
    explicit RecordingAnalytics(std::vector<std::string>& sent) : _sent(sent) {}
    void Initialize() override {}
    void SubscribeRemoteConfigUpdates(std::function<void()>) override {}
    void SetCustomDimension(int, const std::string&) override {}
    bool IsRemoteConfigReady() const override { return false; }
    std::string GetRemoteConfigValue(const std::string&, const std::string& defaultValue) const override {
        return defaultValue;
    }
    std::string GetRemoteConfigContent() const override { return ""; }
    void AddResourceEvent(analytics::ResourceFlow, const std::string&, float, const std::string&,
                          const std::string&) override {}
    void AddProgressionEvent(analytics::ProgressionStatus status, const std::string& p1, const std::string& p2,
                             const std::string& p3, int score) override {
        if (status == analytics::ProgressionStatus::Start)
            _sent.push_back(p1 + ".Start " + p2 + " " + p3);
        else
            _sent.push_back(p1 + ".Complete " + p2 + " " + p3 + " " + std::to_string(score));
    }
    void AddAdEvent(analytics::AdAction action, analytics::AdType type, const std::string&,
                    const std::string& placement) override {
        if (action == analytics::AdAction::Show && type == analytics::AdType::Interstitial)
            _sent.push_back("Ad.Interstitial.Show " + placement);
    }
    void AddDesignEvent(const std::string&, float) override {}

private:
    std::vector<std::string>& _sent;
};

class PuzzleFixture : public ::testing::Test, protected GameDriver {
protected:
    using GameDriver::Run;  // not the test's own Run
    /// 1 ms frames; a fixture may choose a coarser step in its constructor.
    PuzzleFixture() { step = engine::FixedStepClock::kTestStep; }

    void SetUp() override {
        sent.clear();
        // A block model in the form the prefab loader reads, ahead of the shipped content.
        const auto brick = levels.Path() / "Prefab/Blocks/blockBrick";
        std::filesystem::create_directories(brick);
        std::ofstream(brick / "blockBrick.prefab.json")
            << R"({"name":"blockBrick","components":[{"type":"MeshFilter","mesh":"Box"}]})";
        Launch(Options());
        if (HasFatalFailure()) return;
        // Start-up ends on the main view: the tuning request answers, the curtain covers the
        // splash, the main view prepares its preview level. Cases begin after that, as a player does.
        RunUntil([this] { return app->ConfigFetchEnded() && !view->CurrentTransition().IsActive(); });
    }
    void TearDown() override { Stop(); }

    /// How this fixture's games are built: the house-ad network fills nothing unless a test says
    /// so, and a card can be closed at once.
    Manager::GameOptions Options() {
        Manager::GameOptions options;
        options.dataDirectory = dataDir.Path();
        options.inMemoryStore = true;
        options.resourceRoots = {levels.Path()};
        for (const auto& r : engine::Resources::DefaultRoots()) options.resourceRoots.push_back(r);
        options.seed = 7;
        options.step = step;
        options.quitOnSignals = false;
        options.configBaseAddress = FakeWebNetwork::RefusedUrl("/");
        options.houseAdSettings.fillRate = 0.0;
        options.houseAdSettings.latencySeconds = 0.05f;
        options.houseAdSettings.earlyClose = true;
        options.analyticsService = [this] { return std::make_unique<RecordingAnalytics>(sent); };
        return options;
    }

    /// The analytics line was sent.
    bool Sent(const std::string& event) const { return std::find(sent.begin(), sent.end(), event) != sent.end(); }

    /// Writes a level file at folder + number, as the lookup names it.
    void WriteLevel(const std::string& folder, int number, const std::string& json) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d", number);
        const auto dir = levels.Path() / folder;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / (std::string(name) + ".json")) << json;
        engine::Resources::ClearCache();
    }
    /// Writes and loads a normal level, and starts it unless asked not to.
    void Play(const std::vector<Picture>& walls, int number = 1, bool start = true) {
        WriteLevel("Levels_0", number, LevelJson(walls));
        gm->Init(number, false);
        if (start) Begin();
    }
    /// Writes and loads a challenging level with a budget, and starts it.
    void PlayChallenging(const std::vector<Picture>& walls, int budget, int number = 1) {
        WriteLevel("ChallengingLevels_0", number, LevelJson(walls, budget));
        gm->Init(number, true);
        Begin();
    }
    void Begin() {
        gm->StartLevel();
        Frame();
    }
    /// Runs frames until the sponge has ended its slide (for at most `seconds`, the driver's one
    /// failure rule), and one more.
    void Settle(double seconds = 2.0) {
        RunUntil([this] { return !gm->SpongeMoving(); }, seconds);
        Frame();
    }
    /// Asks the controller for one slide: 'U', 'D', 'L' or 'R'.
    void Move(char dir) {
        switch (dir) {
            case 'U': gm->MoveSpongeUp(); break;
            case 'D': gm->MoveSpongeDown(); break;
            case 'L': gm->MoveSpongeLeft(); break;
            case 'R': gm->MoveSpongeRight(); break;
            default: ADD_FAILURE() << "no direction " << dir;
        }
    }
    Manager::BuildingSide& Side(int k) { return *gm->sides[static_cast<std::size_t>(k)]; }
    glm::ivec2 SpongeAt() const { return gm->sponge->currentPosition; }
    /// What the HUD's moves badge says ("3 moves"), or "" while it is not shown.
    std::string MovesBadge() const {
        const engine::GameObject* badge = view->movesBadge.Get();
        return badge && badge->ActiveInHierarchy() ? view->movesText->text : "";
    }

    FakeWebNetwork web;  // the tuning address is refused at once, in-process
    TempDir levels;
    TempDir dataDir;
    std::vector<std::string> sent;
};

}  // namespace facadia::test
