#pragma once
// The application controller: brings the game up in order, keeps the screen state that decides
// what the back key does, mirrors the gem balance and the level counter of the player record for
// display, starts levels, records a won level (progress, reward, rate prompt, milestones), keeps
// the "leave" time stone across pauses for the offline gift, fetches the remote tuning, and quits
// on request.
//
// Creation is the start-up step: the component registers, or destroys itself when a controller is
// registered already, and then runs `Init`. Every manager it uses must be registered before, so
// the owner adds it after the rest of the scene; set `settings` on an inactive object (or in a
// template) before it wakes.

#include "game/app/State.h"
#include "game/meta/MetaShell.h"
#include "game/puzzle/PlayShell.h"

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Manager {

class ApplicationManager final : public engine::ComponentOf<ApplicationManager>, public PlayShell, public MetaShell {
public:
    /// What the owner may choose for one game: the attribution identifiers (five lowercase
    /// letters each, all different), the configuration server and the limits of its one request.
    struct Settings {
        // Advert hooks, two events each; the open hook has a second pair for the main banner.
        std::string adLoadedA = "ldqmf", adLoadedB = "ldrwz";
        std::string adClosedA = "clspk", adClosedB = "clsvy";
        std::string adOpenedA = "opnhd", adOpenedB = "opnjx";
        std::string bannerOpenedA = "bnrtc", bannerOpenedB = "bnrgu";
        std::string adErrorA = "errbn", adErrorB = "errkw";
        // Milestones: the level counter reaching 6, 11, 21 and 51.
        std::string level6A = "lvsix", level6B = "lvsxq";
        std::string level11A = "lvelv", level11B = "lvelz";
        std::string level21A = "lvtwo", level21B = "lvtwy";
        std::string level51A = "lvfif", level51B = "lvffm";

        /// Base address of the configuration server, ending with "/"; empty: the asset's `address`.
        std::string configAddress;
        /// Limits of the tuning request; reaching any of them counts as a network failure. A
        /// player without a network sees the main screen at most five seconds after start: about
        /// 0.2 s to the splash, 2.5 s for the request whatever the server does, and 1.7 s of the
        /// curtain until Play is uncovered.
        double configConnectTimeoutSeconds = 2.5;
        double configTimeoutSeconds = 2.5;
        std::size_t configMaxBodyBytes = std::size_t{1} << 20;

        /// The eighteen identifiers, in the order above.
        std::vector<std::string> AttributionIds() const;
    };

    /// Levels whose reaching sends a milestone pair.
    static constexpr int kMilestoneLevels[] = {6, 11, 21, 51};
    /// The time stone written when the application leaves the foreground.
    static constexpr const char* kLeaveStone = "leave";

    /// What one win handed over.
    struct Completion {
        int paintedCells = 0;
        bool isEpic = false;
        int gems = 0;
    };

    static inline ApplicationManager* instance = nullptr;

    Settings settings;
    /// Current screen state.
    State state = State::Main;
    /// False at start; true from the first pause of this run on.
    bool intrupted = false;
    bool Interrupted() const override { return intrupted; }
    /// State := Shop while the shop is `shown`, Main once it closes.
    void ShopShown(bool shown) override { state = shown ? State::Shop : State::Main; }
    /// Level rewards since start or since the last rate prompt.
    std::int32_t joy = 0;

    /// Registers and initialises, or destroys itself when a controller is registered already.
    void Awake() override;
    /// The attention mark and the advert hooks.
    void Start() override;
    /// The back key, by state.
    void Update() override;
    /// Writes the "leave" stone on a pause and prepares the offline gift on a resume.
    void OnApplicationPause(bool paused) override;
    /// As a pause.
    void OnApplicationQuit() override;
    void OnDestroy() override;

    /// Gem balance on display.
    std::int32_t Gem() const override { return _gem; }
    /// Sets the balance on display and refreshes the gem counter; the record holds it plus what
    /// is still counting in (does not save).
    void SetGem(std::int32_t value) override;
    /// Gems the record holds that the counter does not show yet: claimed, still counting in.
    std::int32_t CountingIn() const { return _countingIn; }
    /// Puts `amount` into the record at once and leaves it to the count-in to show (does not save).
    void CreditUnshown(std::int32_t amount) override;
    /// Brings up to `amount` of what is counting in onto the counter.
    void ShowCredited(std::int32_t amount) override;
    /// The counter shows the record's balance.
    void ShowAllCredited() override { ShowCredited(_countingIn); }
    /// Level counter on display.
    std::int32_t CurrentLevel() const { return _currentLevel; }
    /// Sets the counter, refreshes the caption of a normal level and stores it in the record's
    /// counter of the kind of level in hand.
    void SetCurrentLevel(std::int32_t value);

    /// The creation steps: state, record mirrored, shop, splash, puzzle idle, rate prompt, fetch.
    void Init();
    /// Fetches and applies the remote tuning, ends the splash, refreshes the A/B groups.
    engine::Routine UpdateConfigData();
    /// Re-reads the two A/B values and stores them.
    void OnRemoteConfig();
    /// Runs the transition from the splash to the main screen.
    void SplashEnded();
    /// Starts the level the puzzle controller has prepared.
    void StartLevelRequest() override;
    /// A level was won: progress, reward, win panel, rate prompt, milestones.
    void LevelCompleted(int paintedCells, bool isEpic, int inLevelGainedGems) override;
    /// Asks the engine to end the application.
    void Exit();
    /// Hides the challenging-levels menu.
    void CloseChallengingLevelsMenu() override;

    /// The reward of a won level: factor x cells + bias in 32-bit float, rounded half to even, plus gems.
    static std::int32_t LevelReward(int paintedCells, int inLevelGainedGems);
    /// The most either part of a level's reward (painted cells, gems collected) may come to.
    static constexpr float kMaxLevelReward = 100'000'000.0f;
    /// The offline gift for `secondsAway`: multiplier x seconds in 32-bit float, capped, truncated;
    /// 0 when the absence is shorter than the minimum.
    static std::int32_t OfflineGiftFor(std::int32_t secondsAway);

    /// Every win handed over in this run, oldest first.
    const std::vector<Completion>& Completions() const { return _completions; }
    /// The address of the last tuning request.
    const std::string& LastConfigAddress() const { return _lastConfigAddress; }
    /// The configuration routine has ended.
    bool ConfigFetchEnded() const { return _configFetchEnded; }

private:
    void OnBackKey();
    void SendAttribution(const std::string& a, const std::string& b);
    void InstallAdHooks();
    void OnPauseOrQuit(bool paused);
    void BankUnclaimedWin();
    std::string ConfigAddress() const;

    std::int32_t _gem = 0;
    std::int32_t _countingIn = 0;
    std::int32_t _currentLevel = 0;
    bool _configFetchEnded = false;
    std::string _lastConfigAddress;
    std::vector<Completion> _completions;
};

}  // namespace Manager
