#pragma once
// The attention mark over the shop control: raised when the gems exceed the price of the next
// sponge, or when a reward sponge won on the wheel has not been looked at on the shop's reward
// page. Which won sponges were seen is kept in the preference store as "sponge_" + id.

#include <string>
#include <string_view>
#include <vector>

namespace Config {
struct SpongeData;
}

namespace Manager {

class ExclamationMarkHandler {
public:
    static constexpr std::string_view kKeyPrefix = "sponge_";
    static constexpr std::string_view kLocked = "locked";
    static constexpr std::string_view kUnlocked = "unlocked";

    /// Shows or hides the mark by the two rules (the reward rule only when the price rule fails).
    static void CheckForExclamationMark();
    /// The gems exceed the price of the next sponge.
    static bool CheckBuyableSponges();
    /// Some owned reward sponge is still marked "locked".
    static bool CheckRewardSponges();
    /// Marks every owned reward sponge "unlocked".
    static void UpdateSpongeLockStateBasedOnStats();
    /// Writes "locked" for every sponge of the list.
    static void PushRewardSpongesLockStateToPlayerPrefsAsLocked(const std::vector<Config::SpongeData>& rewardSponges);
    /// Writes "unlocked" for every id of the list not already "unlocked".
    static void PushUnlockedRewardSpongLockStateToPlayerPrefs(const std::vector<std::string>& unlockedRewardSpongesIDs);

    /// The preference key of a reward sponge.
    static std::string KeyOf(std::string_view spongeId);
};

}  // namespace Manager
