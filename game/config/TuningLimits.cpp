/*
 * Checks the numbers of a newly read tuning document against fixed ranges and repairs the document
 * in place, so one bad value does not cost the rest of it. Enforce passes each section list to
 * CheckList, which pairs every entry with the one at the same index in the previous data and picks
 * the Check overload by entry type. Those overloads hold the ranges, while a single Checker,
 * shared by the whole pass, compares, logs and counts. Sections do not depend on one another, so
 * their order only decides the order of the log lines.
 */
#include "game/config/TuningLimits.h"

#include "game/config/Stats.h"

#include "engine/log/Log.h"
#include "sdk/notifications/NotificationFacility.h"

#include <cmath>
#include <string>
#include <vector>

namespace Config::TuningLimits {
namespace {

// 31,536,000 seconds; a double because Range takes its bounds as doubles.
constexpr double kYearSeconds = 365.0 * 24 * 60 * 60;
// The same limit that a saved record's level counters must meet, so a level threshold and a
// player's level share one scale.
constexpr double kMaxLevel = Stats::kMaxLevel;

class Checker {
public:
    explicit Checker(std::string_view source) : _source(source) {}

    // Refuses `value` outside lo..hi (or not finite), putting `previous` back.
    template <class T>
    void Range(const std::string& where, T& value, const T& previous, double lo, double hi) {
        // A double holds every int32 and float exactly, so one comparison serves all field types.
        // A duration written as 0.001 is stored as a float of about 0.00100000005 and still passes
        // the lower bound 0.001.
        const double v = static_cast<double>(value);
        if (std::isfinite(v) && v >= lo && v <= hi) return;
        // Logged before the assignment below, while `value` still holds the refused number.
        engine::Log::Error("{}: {} = {} is outside {}..{}; the previous value {} is kept", _source, where, value, lo,
                           hi, previous);
        // `previous` is not checked itself, so the result is in range only if the earlier data
        // was.
        value = previous;
        ++_count;
    }

    // Takes no previous value: palettes may differ in length and order, so an old colour at the
    // same index says nothing about this one.
    void Channel(const std::string& where, float& value) {
        if (value >= 0.0f && value <= 1.0f) return;
        // 1.7 becomes 1 and -0.2 becomes 0. NaN needs its own case, because fmax(0, NaN) gives 0
        // and would turn a bad alpha fully transparent.
        const float clamped = std::isnan(value) ? 1.0f : std::fmin(1.0f, std::fmax(0.0f, value));
        engine::Log::Error("{}: {} = {} is outside 0..1; {} is used", _source, where, value, clamped);
        value = clamped;
        ++_count;
    }

    int Count() const { return _count; }

private:
    // Only a view: the caller's text must outlive the Checker.
    std::string_view _source;
    int _count = 0;
};

// The entry of `previous` that `fresh`'s entry `i` replaces.
template <class E>
E Previous(const std::vector<E>& previous, std::size_t i) {
    // Returned by value, since the default entry is a temporary. With one previous entry and three
    // fresh ones, entries 1 and 2 fall back to the defaults.
    return i < previous.size() ? previous[i] : E{};
}

std::string Where(const char* list, std::size_t i, const char* field) { return fmt::format("{}[{}].{}", list, i, field); }

void Check(Checker& c, std::size_t i, GlobalConfigData::GamePlay& e, const GlobalConfigData::GamePlay& p) {
    c.Range(Where("gamePlay", i, "touchCatcherThreshold"), e.touchCatcherThreshold, p.touchCatcherThreshold, 1, 2000);
    c.Range(Where("gamePlay", i, "spongeMovingDuration"), e.spongeMovingDuration, p.spongeMovingDuration, 0.001, 1);
    c.Range(Where("gamePlay", i, "spongePriceBase"), e.spongePriceBase, p.spongePriceBase, 0, kMaxGems);
    c.Range(Where("gamePlay", i, "maximumRateUsReminderInOneSession"), e.maximumRateUsReminderInOneSession,
            p.maximumRateUsReminderInOneSession, 0, 1000);
    c.Range(Where("gamePlay", i, "joyLimit"), e.joyLimit, p.joyLimit, 0, kMaxGems);
    for (std::size_t k = 0; k < e.availableColors.size(); ++k) {
        Color& colour = e.availableColors[k];
        const std::string at = fmt::format("gamePlay[{}].availableColors[{}]", i, k);
        c.Channel(at + ".r", colour.r);
        c.Channel(at + ".g", colour.g);
        c.Channel(at + ".b", colour.b);
        c.Channel(at + ".a", colour.a);
    }
}

void Check(Checker& c, std::size_t i, GlobalConfigData::WheelOfFortune& e, const GlobalConfigData::WheelOfFortune& p) {
    c.Range(Where("WOF", i, "bias"), e.bias, p.bias, 0, 5);
    c.Range(Where("WOF", i, "multiplier"), e.multiplier, p.multiplier, 0, 5);
    c.Range(Where("WOF", i, "drift"), e.drift, p.drift, -100, 10);
    c.Range(Where("WOF", i, "totalSteps"), e.totalSteps, p.totalSteps, 1, 200);
    c.Range(Where("WOF", i, "rewardBase"), e.rewardBase, p.rewardBase, 0, kMaxGems);
}

void Check(Checker& c, std::size_t i, GlobalConfigData::Rewards& e, const GlobalConfigData::Rewards& p) {
    c.Range(Where("rewards", i, "minOfflineGiftLeaveTime"), e.minOfflineGiftLeaveTime, p.minOfflineGiftLeaveTime, 0,
            kYearSeconds);
    c.Range(Where("rewards", i, "maxPossibleOfflineGift"), e.maxPossibleOfflineGift, p.maxPossibleOfflineGift, 0,
            kMaxGems);
    c.Range(Where("rewards", i, "offlineGiftMultiplier"), e.offlineGiftMultiplier, p.offlineGiftMultiplier, 0, 1000);
    c.Range(Where("rewards", i, "paintedCellBias"), e.paintedCellBias, p.paintedCellBias, 0, 10'000);
    c.Range(Where("rewards", i, "paintedCellFactor"), e.paintedCellFactor, p.paintedCellFactor, 0, 100);
}

void Check(Checker& c, std::size_t i, GlobalConfigData::Advertisement& e, const GlobalConfigData::Advertisement& p) {
    using Ads = GlobalConfigData::Advertisement;
    c.Range(Where("advertises", i, "noThanksDelayTime"), e.noThanksDelayTime, p.noThanksDelayTime, 0, 60);
    c.Range(Where("advertises", i, "interstitialMinLevel"), e.interstitialMinLevel, p.interstitialMinLevel, 0,
            kMaxLevel);
    c.Range(Where("advertises", i, "crossVideoMinLevel"), e.crossVideoMinLevel, p.crossVideoMinLevel, 0, kMaxLevel);
    // The upper bound is 1,048,576 MiB, which is 1 TiB.
    c.Range(Where("advertises", i, "crossVideoReserveMegabytes"), e.crossVideoReserveMegabytes,
            p.crossVideoReserveMegabytes, 0, 1 << 20);
    // Multipliers of a reward, and the gems of the shop's video.
    const struct {
        const char* name;
        // A member pointer lets the loop below read the same placement from both `e` and `p`. Only
        // its reward is checked; the zones pass through untouched.
        Segment Ads::*segment;
        std::int32_t most;
    } segments[] = {
        {"offlineGiftRewarded", &Ads::offlineGiftRewarded, kMaxMultiplier},
        {"getGemRewarded", &Ads::getGemRewarded, kMaxGems},
        {"winMultiplyRewarded", &Ads::winMultiplyRewarded, kMaxMultiplier},
        {"mainBanner", &Ads::mainBanner, kMaxGems},
        {"spinAgainRewarded", &Ads::spinAgainRewarded, kMaxGems},
        {"wallFinishedInterstitial", &Ads::wallFinishedInterstitial, kMaxGems},
        {"levelFinishedInterstitial", &Ads::levelFinishedInterstitial, kMaxGems},
        {"sidePaint", &Ads::sidePaint, kMaxGems},
        {"alwaysAvalable", &Ads::alwaysAvalable, kMaxGems},
        {"extraMovemnts", &Ads::extraMovemnts, kMaxGems},
        {"challengingLevel", &Ads::challengingLevel, kMaxGems},
        {"hint", &Ads::hint, kMaxGems},
    };
    for (const auto& s : segments)
        c.Range(fmt::format("advertises[{}].{}.reward", i, s.name), (e.*s.segment).reward, (p.*s.segment).reward, 0,
                s.most);
}

void Check(Checker& c, std::size_t i, GlobalConfigData::Notifications& e, const GlobalConfigData::Notifications& p) {
    for (std::size_t k = 0; k < e.items.size(); ++k) {
        // Matched by position, not by text: if a document reorders its notifications, a refused
        // delay takes whatever stood at that index before, or 86400 where nothing did.
        const GlobalConfigData::Notif previous = Previous(p.items, k);
        c.Range(fmt::format("notification[{}].items[{}].delay", i, k), e.items[k].delay, previous.delay,
                notifications::NotificationFacility::kMinDelaySeconds,
                notifications::NotificationFacility::kMaxDelaySeconds);
    }
}

template <class E>
void CheckList(Checker& c, std::vector<E>& fresh, const std::vector<E>& previous) {
    // The temporary from Previous lives until Check returns, so Check may hold it by reference but
    // must not keep it. An empty fresh list is left empty.
    for (std::size_t i = 0; i < fresh.size(); ++i) Check(c, i, fresh[i], Previous(previous, i));
}

}  // namespace

int Enforce(GlobalConfigData& fresh, const GlobalConfigData& previous, std::string_view source) {
    Checker c(source);
    CheckList(c, fresh.gamePlay, previous.gamePlay);
    CheckList(c, fresh.WOF, previous.WOF);
    CheckList(c, fresh.rewards, previous.rewards);
    CheckList(c, fresh.advertises, previous.advertises);
    CheckList(c, fresh.notification, previous.notification);
    // Zero means `fresh` was left unchanged. Each channel counts separately, so one colour can add
    // up to four.
    return c.Count();
}

}  // namespace Config::TuningLimits
