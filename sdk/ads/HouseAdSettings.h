#pragma once
// How the house-ad network behaves: how often it fills, how long it takes to answer, whether it
// fails, and whether the player may close a card before its countdown ends. Tests set the fields
// directly; the command line passes "name=value" pairs through `Apply`.
//
// Names for `Set` and `Apply`:
//   fill=<0..1>            chance that a request (or a banner) is filled; 0 never fills
//   latency=<seconds>      delay of every request and banner answer
//   request-error=<bool>   every request and banner fails with a network error
//   show-error=<bool>      every show fails instead of putting up the card
//   early-close=<bool>     the card's close control is there from the start
//   rewarded-seconds=<s>   countdown of a rewarded video before its reward
//   interstitial-seconds=<s> countdown of an interstitial before it can be closed
//   seed=<integer>         seed of the fill draws
// Booleans are 1/0, true/false, yes/no, on/off; durations are seconds from 0 to 3600.

#include <cstdint>
#include <string_view>

namespace ads {

struct HouseAdSettings {
    double fillRate = 1.0;
    float latencySeconds = 0.5f;
    bool requestError = false;
    bool showError = false;
    bool earlyClose = false;
    float rewardedSeconds = 5.0f;
    float interstitialSeconds = 3.0f;
    std::uint32_t seed = 1;

    /// Sets the named setting from text; false (logged, setting unchanged) for an unknown name or
    /// a value out of range.
    bool Set(std::string_view name, std::string_view value);
    /// Applies a comma-separated list of name=value pairs; false (logged) when any pair is bad,
    /// the good ones being applied.
    bool Apply(std::string_view list);
};

}  // namespace ads
