#pragma once
// What the game asks of an advertising network: full-screen adverts requested by zone and shown
// with callbacks, and one banner. Zone ids are opaque strings chosen by the network's dashboard.
//
// Every callback is called later, on the main thread, never inside the call that passed it.

#include <functional>
#include <string>

namespace ads {

/// Why a request or a show failed.
struct AdError {
    std::string zoneId;
    std::string message;
};

using ZoneCallback = std::function<void(const std::string& zoneId)>;
using ErrorCallback = std::function<void(const AdError& error)>;

/// What a show reports: opened once the advert is visible, then closed and/or rewarded, or error.
struct ShowCallbacks {
    ZoneCallback opened;
    ZoneCallback closed;
    ZoneCallback rewarded;
    ErrorCallback error;
};

class AdNetwork {
public:
    /// Banner type code of a standard strip.
    static constexpr int kBannerTypeStandard = 1;
    /// Horizontal gravity code: centred.
    static constexpr int kGravityCenterHorizontal = 2;
    /// Vertical gravity code: at the bottom of the screen.
    static constexpr int kGravityBottom = 5;

    virtual ~AdNetwork() = default;

    /// The network's name, as log lines and analytics name it.
    virtual std::string Name() const = 0;

    /// Loads a rewarded video for `zoneId`; exactly one of the two callbacks answers.
    virtual void RequestRewardedVideo(const std::string& zoneId, ZoneCallback onResponse, ErrorCallback onError) = 0;
    /// Loads an interstitial for `zoneId`; exactly one of the two callbacks answers.
    virtual void RequestInterstitial(const std::string& zoneId, ZoneCallback onResponse, ErrorCallback onError) = 0;
    /// Shows the advert loaded for `zoneId`.
    virtual void Show(const std::string& zoneId, ShowCallbacks callbacks) = 0;

    /// Loads a banner for `zoneId` with the network's type and gravity codes; one callback answers.
    virtual void ShowBanner(const std::string& zoneId, int bannerType, int horizontalGravity, int verticalGravity,
                            ZoneCallback onResponse, ErrorCallback onError) = 0;
    /// Makes the banner received last visible.
    virtual void DisplayBanner() = 0;
    /// Removes the banner from the screen.
    virtual void HideBanner() = 0;
};

}  // namespace ads
