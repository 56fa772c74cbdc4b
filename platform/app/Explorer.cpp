/*
 * Plays the game headless with random actions drawn from a seed and tests after them that its
 * rules still hold. Run starts a game, then repeats Act, which writes the action down as a script
 * line, carries it out and calls Check; every few hundred actions GoHome has to find its way back
 * to the main view. The gem ledger, the highest saved progress, the clock offset and the advert
 * settings outlive a restart of the game, so the checks span quits as well. The first violation
 * ends the exploration, and RunAndPrint then prints the recorded scripts, one for each run of the
 * game.
 */
#include "Explorer.h"

#include "GameHost.h"
#include "GameLoop.h"
#include "ShellView.h"

#include "game/app/ApplicationManager.h"
#include "game/app/Game.h"
#include "game/app/ViewManager.h"
#include "game/config/Stats.h"
#include "game/meta/OfflineGift.h"
#include "game/meta/RateUs.h"
#include "game/meta/RewardHandler.h"
#include "game/meta/SpongeMenu.h"
#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/analytics/AnalyticsService.h"

#include "engine/app/Application.h"
#include "engine/drive/TestInput.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/SystemClock.h"
#include "engine/ui/Selectable.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <random>
#include <system_error>

namespace facadia::app {

namespace {

// Gem sources minus gem sinks, as the game reports them; nothing else is kept.
class LedgerAnalytics final : public analytics::AnalyticsService {
public:
    // The sum lives outside this object because every start of the game makes a new service, while
    // the ledger has to go on across restarts.
    explicit LedgerAnalytics(std::int64_t& ledger) : _ledger(ledger) {}
    void Initialize() override {}
    void SubscribeRemoteConfigUpdates(std::function<void()>) override {}
    void SetCustomDimension(int, const std::string&) override {}
    // Remote configuration is reported as not ready, and lookups hand back the caller's fallback,
    // so no outside tuning enters a run.
    bool IsRemoteConfigReady() const override { return false; }
    std::string GetRemoteConfigValue(const std::string&, const std::string& fallback) const override { return fallback; }
    std::string GetRemoteConfigContent() const override { return ""; }
    void AddResourceEvent(analytics::ResourceFlow flow, const std::string& currency, float amount, const std::string&,
                          const std::string&) override {
        if (currency != "gem") return;
        const auto gems = static_cast<std::int64_t>(amount);
        // A source of 10 gems followed by a sink of 4 leaves the ledger 6 higher. Other currencies
        // were turned away above.
        _ledger += flow == analytics::ResourceFlow::Source ? gems : -gems;
    }
    void AddProgressionEvent(analytics::ProgressionStatus, const std::string&, const std::string&, const std::string&,
                             int) override {}
    void AddAdEvent(analytics::AdAction, analytics::AdType, const std::string&, const std::string&) override {}
    void AddDesignEvent(const std::string&, float) override {}

private:
    std::int64_t& _ledger;
};

// A number stored in the saved record's text ("gemCount":12); -1 when absent.
long long SavedNumber(const std::string& record, std::string_view key) {
    // The quotes and the colon are part of the search, so a key that is only the tail or the start
    // of a longer one does not match. In "gemCount":12, the number is read from just after the
    // colon and ends at the comma.
    const std::string quoted = fmt::format("\"{}\":", key);
    const std::size_t at = record.find(quoted);
    if (at == std::string::npos) return -1;
    return std::strtoll(record.c_str() + at + quoted.size(), nullptr, 10);
}

// A null object counts as not shown, so callers may pass panels that do not exist at the moment.
bool Shown(const engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

// The house-ad network's behaviours the explorer switches between.
constexpr std::array<const char*, 14> kAdSettings = {
    "fill=1",           "fill=0",          "fill=0.5",          "latency=0.05",       "latency=2",
    "latency=7",        "early-close=on",  "early-close=off",   "show-error=on",      "show-error=off",
    "show-error=off",   "request-error=off", "rewarded-seconds=0.5", "rewarded-seconds=5"};

// Controls that lead back towards the main view, best first; anything else is a detour.
constexpr std::array<const char*, 9> kWayOn = {"Close", "Cancel", "Claim", "NoThanks", "Leave", "Spin", "Video", "Retry", "ClaimAd"};

// Counted in actions from the start of the previous walk home, whose own steps count too. If the
// walk at action 300 takes 120 steps, the next one is due at 600, after 180 further actions.
constexpr long kHomeEvery = 300;
// The most steps one walk home may take before it is reported as a dead end.
constexpr int kHomeBound = 400;

}  // namespace

// Holds one game and its loop at a time, plus everything that must survive from one run of the
// game to the next. Start has to succeed before any action is taken, because the actions use the
// loop and write to the script that Start opened.
class Explorer::Impl {
public:
    Impl(AppOptions options, std::uint32_t seed) : _options(std::move(options)), _seed(seed), _random(seed) {
        _options.headless = true;
        if (_options.dataDir.empty()) {
            // Without a given directory the runs share a fresh one of their own. The random suffix
            // keeps two explorations with the same seed from meeting in one directory and
            // inheriting each other's progress.
            _options.dataDir = std::filesystem::temp_directory_path() /
                               fmt::format("facadia-explore-{}-{}", seed, std::random_device{}());
            _madeDataDir = true;
        }
        // Both values change during play, so the current ones are kept apart from the options and
        // handed to each new run.
        _clockOffset = _options.clockOffsetSeconds;
        _adSettings = _options.adSettings;
    }
    ~Impl() {
        // The game has to be gone before its directory is removed. Only a directory made here is
        // deleted, and only when no violation was found; the error code keeps a failed removal
        // from throwing out of the destructor.
        Stop();
        if (_madeDataDir && _report.violation.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(_options.dataDir, ignored);
        }
    }

    // The limit is tested between actions and steps of a walk home count as actions, so the total
    // can end above `actions`. The closing GoHome means that even a short run passes only if the
    // main view can be reached from where it stopped.
    Report Run(long actions) {
        if (!Start()) return _report;
        while (_report.actions < actions && _report.violation.empty()) {
            Act();
            if (!_report.violation.empty()) break;
            if (_report.actions - _lastHome >= kHomeEvery) GoHome();
        }
        if (_report.violation.empty()) GoHome();
        Stop();
        return _report;
    }

    std::uint32_t Seed() const { return _seed; }

private:
    // --- runs ---

    bool Start() {
        AppOptions run = _options;
        // Each run gets its own seed, derived so that it can be repeated: with seed 7, the third
        // run has two restarts behind it and uses 9.
        run.seed = _seed + static_cast<std::uint32_t>(_report.restarts);
        run.clockOffsetSeconds = _clockOffset;
        run.adSettings = _adSettings;
        Manager::GameOptions options = GameHost::GameOptionsFor(run, false);
        options.quitOnSignals = false;
        options.analyticsService = [this] { return std::make_unique<LedgerAnalytics>(_ledger); };
        // The store page and the cross-promotion's links are pressed too: nothing opens a browser.
        options.steps.push_back({"UrlOpener", std::string(Manager::Game::kWorld),
                                 [](Manager::Game&) { engine::Application::SetUrlOpener(std::make_unique<engine::RecordingUrlOpener>()); },
                                 [](Manager::Game&) { engine::Application::SetUrlOpener(nullptr); }});
        try {
            _game = std::make_unique<Manager::Game>(std::move(options));
        } catch (const std::exception& e) {
            // No loop exists and no script was opened at this point, so callers must stop on the
            // violation or test `_game` before going on.
            return Violate(fmt::format("the game did not start: {}", e.what()));
        }
        _loop = std::make_unique<GameLoop>(_game->World(), run.stepMicros, false, 0.0);
        // This opens the script that Record appends to. The header carries the seed, clock offset
        // and advert settings as they stand at this start, since earlier runs may have changed
        // them.
        _report.runs.push_back(fmt::format("# run {}: facadia --headless --data-dir '{}' --seed {} --clock-offset {} --ads '{}' --script -\n",
                                           _report.restarts + 1, _options.dataDir.string(), *run.seed, _clockOffset,
                                           _adSettings));
        if (!_started) {
            // Taken at the first start only. The ledger is not reset on a restart either, so both
            // sides of the balance check keep the same starting point.
            _startGems = Config::Stats::Instance().gemCount;
            _started = true;
        }
        _loop->RunUntil([] { return Manager::ApplicationManager::instance && Manager::ApplicationManager::instance->ConfigFetchEnded(); },
                        60.0);
        return Check("the start");
    }

    void Stop() {
        if (!_game) return;
        // A quit the player already confirmed is not asked for twice. The loop was built on the
        // game's world, so it is released before the game.
        if (!_game->QuitRequested()) _game->Quit();
        _loop.reset();
        _game.reset();
    }

    void Restart() {
        // The line belongs to the run that is ending, so it is written before Start opens the next
        // script. The restart counter must also move before Start, which takes the seed and run
        // number from it.
        Record("quit");
        Stop();
        ++_report.restarts;
        Start();
    }

    // --- actions ---

    void Record(const std::string& line) { _report.runs.back() += line + "\n"; }

    // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's algorithm
    // open, so a seed repeats its choices only with the same standard library.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }
    double Between(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(_random); }

    void Act() {
        // The draw from 0 to 99 sets the weights: 45 in 100 are presses, 18 swipes, 10 waits, 5
        // the back key, 5 pauses, 3 clock jumps, 9 advert settings, 1 a restart and 4 short waits.
        // Each branch records its line before acting, so the script also holds the action that
        // broke something.
        const int r = Pick(100);
        std::string what;
        if (r < 45) {
            what = Tap();
        } else if (r < 63) {
            Swipe(Building::kDirLetters[Pick(4)]);
            what = "a swipe";
        } else if (r < 73) {
            // One wait in five lasts 5 to 12 seconds and can outlast even the slowest advert
            // latency in the list, 7 seconds; the others end within 3.
            const double seconds = Pick(5) == 0 ? Between(5.0, 12.0) : Between(0.1, 3.0);
            Wait(seconds);
            what = "a wait";
        } else if (r < 78) {
            Record("back");
            _loop->Back();
            what = "the back key";
        } else if (r < 83) {
            // A third of the absences stay under 30 seconds, the rest reach up to 3999. The clock
            // moves between the pause and the resume, each followed by a step, so the game wakes
            // up to a later time.
            const int away = Pick(3) == 0 ? Pick(30) : Pick(4000);
            Record("pause");
            _game->World().Pause(true);
            _loop->Step();
            MoveClock(away);
            Record("resume");
            _game->World().Pause(false);
            _loop->Step();
            what = "a pause and a resume";
        } else if (r < 86) {
            MoveClock(Pick(5000));
            _loop->Step();
            what = "a clock jump";
        } else if (r < 95) {
            const char* setting = kAdSettings[static_cast<std::size_t>(Pick(static_cast<int>(kAdSettings.size())))];
            Record(fmt::format("ads {}", setting));
            if (ads::HouseAdNetwork* house = _game->HouseAds()) house->settings.Apply(setting);
            // The settings are joined in the order they were applied, for example
            // "fill=0,latency=2", so the next Start can hand over the whole list.
            _adSettings += (_adSettings.empty() ? "" : ",") + std::string(setting);
            _loop->Step();
            what = "new advert settings";
        } else if (r < 96) {
            Restart();
            what = "a quit and a restart";
        } else {
            Wait(0.2);
            what = "a short wait";
        }
        ++_report.actions;
        // The quit warning confirmed: the player starts the game again.
        if (_game && _game->QuitRequested()) {
            // No quit line is recorded, because the action already on record is what ended that
            // run. Start makes its own check, so the one below is skipped.
            Stop();
            ++_report.restarts;
            Start();
            return;
        }
        // The game is missing here when a restart failed; Start has then already stored the
        // violation.
        if (_game) Check(what);
    }

    void Wait(double seconds) {
        seconds = std::round(seconds * 100.0) / 100.0;  // as the script line says it
        Record(fmt::format("wait {:.2f}", seconds));
        _loop->Run(seconds);
    }

    void MoveClock(int seconds) {
        Record(fmt::format("clock {}", seconds));
        // The offset is kept twice: the system clock's serves the running game, this one the next
        // Start. If they parted, a restart would begin at a different time from the one the player
        // left.
        _clockOffset += seconds;
        engine::SystemClock::SetOffsetSeconds(engine::SystemClock::OffsetSeconds() + seconds);
    }

    // Every control a finger could press now: drawn, usable and on top at its centre.
    std::vector<std::string> Pressable(std::size_t enough) {
        std::vector<const engine::Selectable*> controls;
        engine::Scene& scene = _game->World().GetScene();
        for (int i = 0; i < scene.RootCount(); ++i)
            for (const engine::Selectable* c : scene.GetRoot(i).GetComponentsInChildren<engine::Selectable>(false))
                if (c->IsInteractable()) controls.push_back(c);
        // Shuffling before the reach test lets Pressable(1) stop at the first hit and still return
        // a random control instead of the first in scene order. The order comes from the shared
        // generator, so it repeats with the seed.
        std::shuffle(controls.begin(), controls.end(), _random);
        std::vector<std::string> reachable;
        for (const engine::Selectable* c : controls) {
            const std::string path = c->gameObject().Path();
            if (engine::TestInput::Reach(_game->World(), path)) reachable.push_back(path);
            if (reachable.size() >= enough) break;
        }
        return reachable;
    }

    std::string Tap() {
        const std::vector<std::string> reachable = Pressable(1);
        if (reachable.empty()) {
            // Nothing may be reachable for a while, so time is let pass instead, and the wait is
            // recorded like any other.
            Wait(0.5);
            return "a wait (nothing to press)";
        }
        Press(reachable.front());
        return "a press of " + reachable.front();
    }

    // A finger swipe in the direction of a letter of "UDLR".
    void Swipe(char letter) {
        static const std::array<const char*, 4> kWords = {"up", "down", "left", "right"};
        static const std::array<glm::vec2, 4> kBy = {glm::vec2{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        // Both tables follow the order of kDirLetters: 'L' is at index 2, which gives "left" and
        // (-1, 0). The letter must be one of the four, as the index is used directly.
        const std::size_t d = std::string_view(Building::kDirLetters).find(letter);
        Record(fmt::format("swipe {}", kWords[d]));
        _loop->Swipe(kBy[d]);
    }

    void Press(const std::string& path) {
        Record(fmt::format("press \"{}\"", path));
        std::string why;
        // The outcome of the press is not looked at here; whatever it did to the game is judged by
        // the Check that follows the action.
        _loop->Press(path, why);
    }

    // --- the way home ---

    void GoHome() {
        _lastHome = _report.actions;
        ++_report.homes;
        Record("# the way home");
        for (int step = 0; step < kHomeBound && _report.violation.empty(); ++step) {
            // Tested before each step, so a player already on the main view takes no step at all.
            if (ShellView::MainViewShown(_game->World())) return;
            HomeStep();
            ++_report.actions;
            Check("a step on the way home");
        }
        // The loop also ends when a Check failed; only a walk that used up its steps is reported
        // as a dead end.
        if (_report.violation.empty())
            Violate(fmt::format("a dead end: the main view's Play was not reached within {} actions ({})", kHomeBound,
                                Describe()));
    }

    // What the player is looking at, for a report.
    std::string Describe() {
        std::string what;
        auto add = [&what](const std::string& part) { what += (what.empty() ? "" : ", ") + part; };
        const Manager::GameManager* gm = Manager::GameManager::instance;
        const Manager::ViewManager* view = Manager::ViewManager::Instance;
        const Manager::ApplicationManager* app = Manager::ApplicationManager::instance;
        if (gm) add(fmt::format("puzzle state {}, level {}", static_cast<int>(gm->state), Manager::GameManager::_currentLevelNum));
        if (app) add(fmt::format("screen state {}", static_cast<int>(app->state)));
        if (VextAd::ShowingAd()) add("an advert showing");
        if (gm && gm->CurrentSide() && gm->sponge) {
            const Manager::BuildingSide& wall = *gm->CurrentSide();
            // Solving from the sponge's present cell with the cells painted so far shows whether
            // the wall can still be finished, which tells a stranded puzzle from a blocked screen.
            const Building::Solution line = Building::Solver(wall.Rules()).SolveFrom(
                gm->sponge->currentPosition, Building::Solver::PaintedMask(wall.Rules()));
            add(fmt::format("challenging {} running {} turn pending {} done {}", Manager::GameManager::currentLevelIsChallenging,
                            Manager::GameManager::challenginglevelIsRuning, gm->SideChangePending(), gm->CurrentSide()->Rules().Done()));
            add(fmt::format("wall {} with the sponge at {},{}, {} moving: the solver says '{}' ({})", gm->CurrentSideIndex(),
                            gm->sponge->currentPosition.x, gm->sponge->currentPosition.y, gm->SpongeMoving() ? "" : "not",
                            line.moves, fmt::format("verdict {} {}", static_cast<int>(line.verdict), line.why)));
        }
        if (view && view->CurrentTransition().IsActive()) add("a transition running");
        engine::Scene& scene = _game->World().GetScene();
        std::vector<std::string> drawn;
        for (int i = 0; i < scene.RootCount(); ++i)
            for (const engine::Selectable* c : scene.GetRoot(i).GetComponentsInChildren<engine::Selectable>(false)) {
                std::string why;
                // Only drawn controls are listed. One that cannot be pressed is followed by the
                // cause in brackets: "not usable" when it is disabled, otherwise the reason Reach
                // wrote into `why`.
                if (engine::TestInput::Drawn(_game->World(), c->gameObject()))
                    drawn.push_back(fmt::format("{}{}", c->gameObject().Path(),
                                                !c->IsInteractable() ? " (not usable)"
                                                : engine::TestInput::Reach(_game->World(), c->gameObject().Path(), &why) ? ""
                                                : " (" + why + ")"));
            }
        add("controls drawn: " + fmt::format("{}", fmt::join(drawn, "; ")));
        return what;
    }

    void HomeStep() {
        // What covers the level goes first (a card, a panel, the map opened over it).
        const std::vector<std::string> reachable = Pressable(1000);
        // The names form the outer loop, so their order decides and not the shuffled order of the
        // controls: with Spin and Close both reachable, Close is pressed. Only the last part of
        // the path is compared, and it must match exactly.
        for (const char* name : kWayOn)
            for (const std::string& path : reachable)
                if (path.substr(path.rfind('/') + 1) == name) return Press(path);
        Manager::GameManager* gm = Manager::GameManager::instance;
        if (gm && gm->state == Manager::GameState::Playing && !VextAd::ShowingAd()) {
            // A slide under way ends first (one that cut off and never will is swiped through).
            if (gm->SpongeMoving() && gm->sponge && gm->sponge->CurrentSequence().IsActive()) return Wait(0.1);
            if (const std::optional<char> slide = NextSlide(*gm)) return Swipe(*slide);
        }
        // Reached when there is neither a way on to press nor a slide to make, for instance while
        // an advert is showing.
        Wait(0.5);
    }

    // The first slide of a shortest line that paints the wall in play from where the sponge is;
    // where the solver cannot say, a slide that moves the sponge at all.
    std::optional<char> NextSlide(const Manager::GameManager& gm) {
        const Manager::BuildingSide* wall = gm.CurrentSide();
        if (!wall || !gm.sponge) return std::nullopt;
        const glm::ivec2 at = gm.sponge->currentPosition;
        // The line is solved afresh for every slide, because random play may have left the wall
        // half painted and the sponge anywhere. Only the first move is used: "RDL" gives 'R'.
        const Building::Solution line = Building::Solver(wall->Rules()).SolveFrom(at, Building::Solver::PaintedMask(wall->Rules()));
        if (line.Solved() && !line.moves.empty()) return line.moves.front();
        std::vector<char> moving;
        for (const Building::Dir d : {Building::Dir::Up, Building::Dir::Down, Building::Dir::Left, Building::Dir::Right})
            if (wall->Rules().SlideLength(at, d) > 0) moving.push_back(Building::kDirLetters[static_cast<int>(d)]);
        // No direction moves the sponge; the empty result makes HomeStep wait.
        if (moving.empty()) return std::nullopt;
        return moving[static_cast<std::size_t>(Pick(static_cast<int>(moving.size())))];
    }

    // --- the checks ---

    bool Violate(std::string what) {
        // The first violation is kept, and later ones, which may only follow from it, are dropped.
        // Returning false lets callers report and leave in one statement.
        if (_report.violation.empty()) _report.violation = std::move(what);
        return false;
    }

    bool Check(const std::string& after) {
        if (!_game) return true;
        for (const engine::LogCapture::Line& line : _log.Lines())
            if (line.level == engine::LogLevel::Error)
                return Violate(fmt::format("after {}: an error was logged: {}", after, line.text));
        // Cleared after each look, so an error is blamed on the action that came just before it.
        _log.Clear();

        const int modal = ModalPanelsTakingPresses();
        if (modal > 1) return Violate(fmt::format("after {}: {} modal panels take presses at once", after, modal));

        const Manager::ApplicationManager* app = Manager::ApplicationManager::instance;
        const std::int64_t balance = Config::Stats::Instance().gemCount;
        // With 120 gems at the start, 10 earned and 50 spent, the balance is 80, so it has moved
        // by -40 and the ledger must say -40 too.
        if (balance - _startGems != _ledger)
            return Violate(fmt::format("after {}: the balance moved by {} but the gem events add up to {}", after,
                                       balance - _startGems, _ledger));
        const std::string saved = engine::Prefs::GetString(Config::Stats::kPrefsKey);
        // The shown and saved amounts are compared only when no gems are still counting in. A
        // record without the number reads as -1 and so fails against any real balance.
        if (app && app->CountingIn() == 0 && SavedNumber(saved, "gemCount") != app->Gem())
            return Violate(fmt::format("after {}: {} gems are shown but {} are saved", after, app->Gem(),
                                       SavedNumber(saved, "gemCount")));
        const long long level = SavedNumber(saved, "currentLevel");
        const long long challenge = SavedNumber(saved, "currentChallengingLevel");
        // The marks start at 0 and a missing number reads as -1, so a lost record is caught as
        // well as a lower level. They are kept across restarts, so progress that fails to survive
        // a quit shows up here.
        if (level < _savedLevel || challenge < _savedChallenge)
            return Violate(fmt::format("after {}: saved progress went back from level {} and challenge {} to {} and {}",
                                       after, _savedLevel, _savedChallenge, level, challenge));
        _savedLevel = level;
        _savedChallenge = challenge;
        return true;
    }

    // Panels that cover the screen and wait for an answer; counted when one of their controls is
    // the topmost target at its point.
    int ModalPanelsTakingPresses() {
        const Manager::ViewManager* view = Manager::ViewManager::Instance;
        if (!view) return 0;
        // Several of these may be null, which Shown filters out below.
        std::vector<const engine::GameObject*> panels = {view->rewardedVideoLoadingPanel.Get(), view->EscapeWarning.Get(),
                                                         view->setting.Get(), view->youLosePanel.Get(),
                                                         view->extraMovementsPanel.Get(),
                                                         _game->World().GetScene().Find("HouseAds/Card")};
        if (const Manager::OfflineGift* gift = Manager::OfflineGift::Instance) panels.push_back(&gift->gameObject());
        if (const Manager::RateUs* prompt = Manager::RateUs::Instance) panels.push_back(&prompt->gameObject());
        if (const Manager::SpongeMenu* shop = view->spongeMenu.Get()) panels.push_back(shop->watchAdPopup.Get());
        int taking = 0;
        for (const engine::GameObject* panel : panels) {
            if (!Shown(panel)) continue;
            for (const engine::Selectable* c : panel->GetComponentsInChildren<engine::Selectable>(false))
                if (c->IsInteractable() && engine::TestInput::Reach(_game->World(), c->gameObject().Path())) {
                    // One reachable control is enough, and the break keeps a panel with several
                    // buttons from being counted more than once.
                    ++taking;
                    break;
                }
        }
        return taking;
    }

    AppOptions _options;
    std::uint32_t _seed;
    // The explorer's random choices all draw from this one generator, so adding or removing a draw
    // changes everything that follows for a given seed.
    std::mt19937 _random;
    bool _madeDataDir = false;
    std::unique_ptr<Manager::Game> _game;
    std::unique_ptr<GameLoop> _loop;
    // One capture spans all runs, so an error logged while a game shuts down for a restart is
    // found by the check at the next start.
    engine::LogCapture _log;
    Report _report;
    bool _started = false;
    std::int64_t _ledger = 0;
    std::int64_t _startGems = 0;
    long long _savedLevel = 0;
    long long _savedChallenge = 0;
    long _lastHome = 0;
    std::int64_t _clockOffset = 0;
    std::string _adSettings;
};

Explorer::Explorer(AppOptions options, std::uint32_t seed) : _impl(std::make_unique<Impl>(std::move(options), seed)) {}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Explorer::~Explorer() = default;

Explorer::Report Explorer::Run(long actions) { return _impl->Run(actions); }

ExitCode Explorer::RunAndPrint(long actions, std::FILE* out) {
    const Report report = Run(actions);
    if (report.violation.empty()) {
        fmt::print(out, "explored {} actions from seed {} ({} restarts, {} ways home): every check held\n", report.actions,
                   _impl->Seed(), report.restarts, report.homes);
        return ExitCode::Ok;
    }
    fmt::print(out, "explorer, seed {}: after {} actions, {}\n", _impl->Seed(), report.actions,
               report.violation);
    fmt::print(out, "The actions that led there, run by run (each a --script on the same, fresh data directory):\n");
    // The order matters for a replay: each run continues from the progress the one before it saved
    // in the same directory.
    for (const std::string& run : report.runs) fmt::print(out, "{}", run);
    return ExitCode::ScriptFailed;
}

}  // namespace facadia::app
