/*
 * Decides whether the shop's attention mark is up and remembers which won reward sponges have been
 * seen. CheckForExclamationMark combines a price rule, read from the stats, with a reward rule
 * that compares owned sponges with their stored lock state. UpdateSpongeLockStateBasedOnStats
 * writes the owned ones as seen, but does not redraw the mark; that takes another check.
 */
#include "game/meta/ExclamationMarkHandler.h"

#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/SpongeMenu.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>

namespace Manager {

namespace {

bool Owned(const std::string& id) {
    const auto& owned = Config::Stats::Instance().unlockedSponges;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

}  // namespace

std::string ExclamationMarkHandler::KeyOf(std::string_view spongeId) {
    return std::string(kKeyPrefix) + std::string(spongeId);
}

void ExclamationMarkHandler::CheckForExclamationMark() {
    // The || stops at the first true, so while a purchase is affordable the reward rule is not
    // run, and neither is its first writing of the keys.
    const bool raised = CheckBuyableSponges() || CheckRewardSponges();
    MetaScreens* view = MetaScreens::Current();
    if (raised) {
        if (view) view->ShowExclamationMark();
        engine::Log::Info("CheckBuyableSponges() || CheckRewardSponges() ==========================================   true");
    } else {
        if (view) view->HideExclamationMark();
        engine::Log::Info("CheckBuyableSponges() || CheckRewardSponges() ===================================== false");
    }
}

bool ExclamationMarkHandler::CheckBuyableSponges() {
    // The mark promises a purchase that the buy control makes: gems at the price do buy, and
    // with every buyable sponge owned there is nothing left to buy. The record's balance is what
    // pays, also while the counter is still counting a claim in.
    if (SpongeMenu::LockedBuyableSponges().empty()) return false;
    // Equality counts: with a price of 100, exactly 100 gems raise the mark.
    return SpongeMenu::CalculateUnlockPrice() <= Config::Stats::Instance().gemCount;
}

bool ExclamationMarkHandler::CheckRewardSponges() {
    const std::vector<Config::SpongeData> rewards = Config::GlobalConfig::Shop().GetRewardSpongeList();
    if (rewards.empty()) {
        engine::Log::Error("ExclamationMarkHandler: the catalogue has no reward sponge; the reward rule cannot hold");
        return false;
    }
    // The first sponge's key stands for the whole list: if it is missing, each reward sponge is
    // written as locked. One that is already owned then counts as unseen and raises the mark.
    if (!engine::Prefs::HasKey(KeyOf(rewards.front().id))) PushRewardSpongesLockStateToPlayerPrefsAsLocked(rewards);
    for (const Config::SpongeData& sponge : rewards)
        if (Owned(sponge.id) && engine::Prefs::GetString(KeyOf(sponge.id)) == kLocked) return true;
    return false;
}

// Only owned sponges are passed on. One not yet won keeps its "locked", so that winning it later
// can still raise the mark.
void ExclamationMarkHandler::UpdateSpongeLockStateBasedOnStats() {
    std::vector<std::string> owned;
    for (const Config::SpongeData& sponge : Config::GlobalConfig::Shop().GetRewardSpongeList())
        if (Owned(sponge.id)) owned.push_back(sponge.id);
    PushUnlockedRewardSpongLockStateToPlayerPrefs(owned);
}

void ExclamationMarkHandler::PushRewardSpongesLockStateToPlayerPrefsAsLocked(
    const std::vector<Config::SpongeData>& rewardSponges) {
    for (const Config::SpongeData& sponge : rewardSponges) engine::Prefs::SetString(KeyOf(sponge.id), kLocked);
}

void ExclamationMarkHandler::PushUnlockedRewardSpongLockStateToPlayerPrefs(
    const std::vector<std::string>& unlockedRewardSpongesIDs) {
    for (const std::string& id : unlockedRewardSpongesIDs)
        if (engine::Prefs::GetString(KeyOf(id)) != kUnlocked) engine::Prefs::SetString(KeyOf(id), kUnlocked);
}

}  // namespace Manager
