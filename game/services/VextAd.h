#pragma once
// The game's road to the advertising network, reduced to what the puzzle calls until the full
// facade over the house-ad network replaces it: interstitials and the two in-level aid adverts,
// each answering one boolean result, never at once but 0.1 s later as the network would.
//
// Without a network every request answers false and every show of a placement with nothing
// loaded answers false. `fill` makes requests load an advert, whose show then answers true.

#include "game/services/VextAdSegment.h"

#include <functional>

class VextAd {
public:
    using Segment = VextAdSegment;
    using Callback = std::function<void(bool)>;

    /// Whether a request finds an advert (the network's fill). Off by default.
    static inline bool fill = false;
    /// True from a show until its answer.
    static bool ShowingAd() { return _showingAd; }

    class Interstitial {
    public:
        /// Makes sure an advert is loaded for the placement; `callback` may be empty.
        static void Request(Segment& segment, Callback callback = nullptr);
        /// Shows the loaded advert; false when none is loaded.
        static void Show(Segment& segment, Callback callback);
    };
    class SidePainterAd {
    public:
        /// As Interstitial::Request, for the skip-wall offer.
        static void Request(Segment& segment, Callback callback);
        /// As Interstitial::Show, for the skip-wall offer.
        static void Show(Segment& segment, Callback callback);
    };
    class ExtraMovementsAd {
    public:
        /// As Interstitial::Request, for the extra-moves offer.
        static void Request(Segment& segment, Callback callback);
        /// As Interstitial::Show, for the extra-moves offer.
        static void Show(Segment& segment, Callback callback);
    };

    /// Runs `callback(result)` 0.1 s of game time from now (dropped when no world runs).
    static void Defer(Callback callback, bool result);

private:
    static void RequestAd(Segment& segment, Callback callback);
    static void ShowAd(Segment& segment, Callback callback);
    static inline bool _showingAd = false;
};
