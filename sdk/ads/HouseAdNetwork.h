#pragma once
// The house-ad network: a real, local advertising network that shows the game's own full-screen
// ad cards and banner strip. Requests are filled (or not, by the fill rate) after the configured
// latency; a show puts the card over everything, and for a rewarded video the reward comes when
// the countdown ends, so a card closed before that gives none. See `HouseAdSettings`.
//
// It lives in the current world: its screen object is made there on first use and made again in
// a later world once the first one is gone. Answers pending when the network or its world goes
// away are dropped.

#include "AdNetwork.h"
#include "HouseAdSettings.h"

#include "engine/core/Ref.h"

#include <map>
#include <memory>
#include <random>
#include <string>

namespace ads {

class HouseAdScreen;

class HouseAdNetwork final : public AdNetwork {
public:
    static constexpr const char* kName = "HouseAds";

    explicit HouseAdNetwork(HouseAdSettings settings = {});
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    /// Read at every operation, so a change takes effect with the next one. The seed is read once,
    /// by the constructor and `Reseed`.
    HouseAdSettings settings;
    /// Restarts the fill draws from `settings.seed`.
    void Reseed();

    std::string Name() const override { return kName; }
    void RequestRewardedVideo(const std::string& zoneId, ZoneCallback onResponse, ErrorCallback onError) override;
    void RequestInterstitial(const std::string& zoneId, ZoneCallback onResponse, ErrorCallback onError) override;
    void Show(const std::string& zoneId, ShowCallbacks callbacks) override;
    void ShowBanner(const std::string& zoneId, int bannerType, int horizontalGravity, int verticalGravity,
                    ZoneCallback onResponse, ErrorCallback onError) override;
    void DisplayBanner() override;
    void HideBanner() override;

    /// Whether an advert is loaded for `zoneId` and not shown yet.
    bool IsLoaded(const std::string& zoneId) const { return _loaded.count(zoneId) != 0; }
    /// How many requests (full-screen and banner) reached the network.
    int RequestCount() const { return _requests; }
    /// The screen object in the current world, made if missing; null without a world.
    HouseAdScreen* Screen();

private:
    enum class Kind { Rewarded, Interstitial };
    void Request(Kind kind, const std::string& zoneId, ZoneCallback onResponse, ErrorCallback onError);
    bool DrawFill();
    // Runs `call` after `seconds` of game time unless the network is gone by then.
    bool Later(float seconds, std::function<void()> call);

    std::map<std::string, Kind> _loaded;
    std::string _bannerZone;   // the banner received last; empty when none
    std::mt19937 _random;
    int _requests = 0;
    engine::Ref<HouseAdScreen> _screen;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);
};

}  // namespace ads
