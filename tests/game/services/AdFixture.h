#pragma once
// A game built up to the ad facade's start, over a house-ad network whose settings the test
// controls, one placement with two zones, and a journal of results and hooks.

#include "game/app/Game.h"
#include "game/config/Segment.h"
#include "game/meta/RewardHandler.h"
#include "game/services/AdMono.h"
#include "game/services/VextAd.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/ads/HouseAdScreen.h"

#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace facadia::test {

class AdFixture : public ::testing::Test {
protected:
    AdFixture() {
        Build();
        placement.zones = {"zoneA", "zoneB"};
    }

    ~AdFixture() override { game.reset(); }

    /// Builds a game and hooks the journal to the facade.
    void Build() {
        Manager::GameOptions options;
        options.dataDirectory = dataDir.Path();
        options.inMemoryStore = true;
        options.quitOnSignals = false;
        options.step = engine::FixedStepClock::kTestStep;
        options.houseAdSettings.latencySeconds = 0.2f;
        options.houseAdSettings.rewardedSeconds = 0.5f;
        options.houseAdSettings.interstitialSeconds = 0.3f;
        options.lastStep = Manager::Game::kVextAd;
        game.reset();
        game = std::make_unique<Manager::Game>(std::move(options));
        world = &game->World();
        network = game->HouseAds();
        VextAd::OnLoaded = [this](VextAd::Segment&) { journal.push_back("OnLoaded"); };
        VextAd::OnOpen = [this](VextAd::Segment&) { journal.push_back("OnOpen"); };
        VextAd::OnClose = [this](VextAd::Segment&) { journal.push_back("OnClose"); };
        VextAd::OnError = [this](VextAd::Segment&) { journal.push_back("OnError"); };
    }

    /// A result callback that writes "true" or "false" into the journal.
    VextAd::ResultCallback Result() {
        return [this](bool r) { journal.push_back(r ? "true" : "false"); };
    }
    /// Runs frames until `done` holds (at most `limit`); the number of frames run.
    int FramesUntil(const std::function<bool()>& done, int limit = 5000) {
        int frames = 0;
        while (!done() && frames < limit) {
            world->Step();
            ++frames;
        }
        return frames;
    }
    /// Loads an advert for the placement through the given request.
    void Load(void (*request)(VextAd::Segment&, VextAd::ResultCallback)) {
        request(placement, nullptr);
        world->RunFor(network->settings.latencySeconds + 0.01);
        ASSERT_TRUE(placement.IsReady());
        journal.clear();
    }
    ads::HouseAdScreen* Screen() { return network->Screen(); }

    TempDir dataDir;
    std::unique_ptr<Manager::Game> game;
    engine::World* world = nullptr;
    ads::HouseAdNetwork* network = nullptr;
    Config::Segment placement;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

}  // namespace facadia::test
