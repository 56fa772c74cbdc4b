#pragma once
// A world with its UI systems, the ad facade started over a house-ad network whose settings the
// test controls, one placement with two zones, and a journal of results and hooks.

#include "game/config/Segment.h"
#include "game/meta/RewardHandler.h"
#include "game/services/AdMono.h"
#include "game/services/VextAd.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/ads/HouseAdScreen.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace facadia::test {

class AdFixture : public ::testing::Test {
protected:
    AdFixture() {
        engine::Screen::SetSize(1080, 1920);
        world = MakeWorld();
        engine::EventSystem::Install(*world);
        auto owned = std::make_unique<ads::HouseAdNetwork>();
        network = owned.get();
        network->settings.latencySeconds = 0.2f;
        network->settings.rewardedSeconds = 0.5f;
        network->settings.interstitialSeconds = 0.3f;
        VextAd::SetNetwork(std::move(owned));
        VextAd::OnRuntimeInitialized();
        Manager::RewardHandler::rewardedVideoRequestCancelled = false;
        VextAd::OnLoaded = [this](VextAd::Segment&) { journal.push_back("OnLoaded"); };
        VextAd::OnOpen = [this](VextAd::Segment&) { journal.push_back("OnOpen"); };
        VextAd::OnClose = [this](VextAd::Segment&) { journal.push_back("OnClose"); };
        VextAd::OnError = [this](VextAd::Segment&) { journal.push_back("OnError"); };
        placement.zones = {"zoneA", "zoneB"};
    }
    ~AdFixture() override {
        VextAd::SetNetwork(nullptr);
        VextAd::OnRuntimeInitialized();  // drops the hooks that point at this fixture
        world.reset();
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

    std::unique_ptr<engine::World> world;
    ads::HouseAdNetwork* network = nullptr;
    Config::Segment placement;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

}  // namespace facadia::test
