#pragma once
// The game's only road to the advertising network. Callers speak in placements (`Segment`): ask
// for a rewarded video or an interstitial, show it, show or hide the banner. Each full-screen
// outcome reaches the caller once, as a bool; every immediate answer arrives 0.1 s later through
// the `AdMono` relay, so a callback never runs inside the call that passed it.
//
// Four hooks watch every placement (loads, opens, closes, errors), and `OnPreRequest` may veto
// interstitial-kind requests and banner shows.

#include "game/config/VextAdSegment.h"
#include "sdk/ads/AdNetwork.h"

#include "engine/core/Ref.h"

#include <functional>
#include <memory>

class VextAd {
public:
    using Segment = VextAdSegment;
    /// A result: true on success. A missing callback is skipped.
    using ResultCallback = std::function<void(bool)>;
    /// Returns false to cancel the operation for this placement without any report.
    using OnPreRequestCallback = std::function<bool(Segment&)>;
    using SegmentCallback = std::function<void(Segment&)>;

    class AdMono;

    class Banner {
    public:
        /// Requests and displays a banner for the placement; a placement without a zone hides it.
        static void Show(Segment& segment);
        /// Removes the banner.
        static void Hide();
    };
    class Rewarded {
    public:
        /// Makes sure a rewarded video is loaded for the placement; true when one is.
        static void Request(Segment& segment, ResultCallback callback = nullptr);
        /// Shows it; true when the reward was earned. Does nothing while the cancel flag is set.
        static void Show(Segment& segment, ResultCallback callback = nullptr);
    };
    class Interstitial {
    public:
        /// Makes sure an interstitial is loaded for the placement; true when one is.
        static void Request(Segment& segment, ResultCallback callback = nullptr);
        /// Shows it; true when it was closed.
        static void Show(Segment& segment, ResultCallback callback = nullptr);
    };
    class SidePainterAd {
    public:
        /// Loads the advert that paints the current wall; true when one is loaded.
        static void Request(Segment& segment, ResultCallback callback = nullptr);
        /// Shows it; true when it was closed. Does nothing while the cancel flag is set.
        static void Show(Segment& segment, ResultCallback callback = nullptr);
    };
    class ExtraMovementsAd {
    public:
        /// Loads the advert that buys extra moves; true when one is loaded.
        static void Request(Segment& segment, ResultCallback callback = nullptr);
        /// Shows it; true when it was closed. Does nothing while the cancel flag is set.
        static void Show(Segment& segment, ResultCallback callback = nullptr);
    };

    /// The persistent relay component made at start-up.
    static engine::Ref<AdMono> admono;
    /// True while a full-screen advert is being shown: some show has not been answered yet.
    static bool ShowingAd() { return _showsOnScreen > 0; }
    /// Set when the player gave up waiting for a rewarded video: the pending video shows do
    /// nothing until the next rewarded request clears it (`RewardHandler` names it for the flows).
    inline static bool rewardedVideoRequestCancelled = false;
    /// Runs just before a rewarded video that is ready goes on screen (the screens hide their
    /// loading panel); the app connects it.
    static std::function<void()> OnRewardedShowStarts;
    static OnPreRequestCallback OnPreRequest;
    static SegmentCallback OnError;
    static SegmentCallback OnLoaded;
    static SegmentCallback OnOpen;
    static SegmentCallback OnClose;

    /// Start-up: makes the relay object "VextAd" in the current world and resets the members.
    static void OnRuntimeInitialized();

    /// The runtime ends: the relay object goes, the hooks and the flag are reset and the network is
    /// released, so that nothing of this run reaches the next.
    static void OnRuntimeShutdown();
    /// Uses `network` from now on (null: a house-ad network with default settings).
    static void SetNetwork(std::unique_ptr<ads::AdNetwork> network);
    /// The network in force.
    static ads::AdNetwork& Network();

private:
    /// No show in progress and every hook back to its default.
    static void ResetHooks();
    enum class Kind { Rewarded, Interstitial, SidePainter, ExtraMovements };
    static void Request(Kind kind, Segment& segment, ResultCallback callback);
    static void ShowAd(bool interestitial, Segment& segment, ResultCallback callback);
    static void Defer(ResultCallback callback, bool arg);

    static int _showsOnScreen;  // shows asked of the network and not answered yet
    static std::unique_ptr<ads::AdNetwork> _network;
};
