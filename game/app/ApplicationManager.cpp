#include "game/app/ApplicationManager.h"

#include "game/base/MonoEx.h"
#include "game/app/TimeManager.h"
#include "game/app/ViewManager.h"
#include "game/base/BackKeyPanel.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/ChallengingLevelsMenu.h"
#include "game/meta/ExclamationMarkHandler.h"
#include "game/meta/Map.h"
#include "game/meta/OfflineGift.h"
#include "game/meta/RateUs.h"
#include "game/meta/RewardHandler.h"
#include "game/puzzle/GameManager.h"
#include "game/services/VextAd.h"
#include "game/services/VextAnalytics.h"

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/time/SystemClock.h"
#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <optional>

namespace Manager {

namespace {

ViewManager* View() { return ViewManager::Instance; }

void Send(const std::string& a, const std::string& b) {
    VextAnalytics::Attribution::NewEvent(a);
    VextAnalytics::Attribution::NewEvent(b);
}

}  // namespace

std::vector<std::string> ApplicationManager::Settings::AttributionIds() const {
    return {adLoadedA, adLoadedB, adClosedA,  adClosedB,  adOpenedA,  adOpenedB,  bannerOpenedA, bannerOpenedB, adErrorA,
            adErrorB,  level6A,   level6B,    level11A,   level11B,   level21A,   level21B,      level51A,      level51B};
}

// --- creation and frame ---

void ApplicationManager::Awake() {
    // Tested before anything is set up: a second controller must not run Init, which would reset
    // the screen state and start another fetch.
    if (instance && instance != this) {
        engine::Log::Warning("ApplicationManager: a controller is registered already; this one destroys itself");
        gameObject().GetScene()->Destroy(*this);
        return;
    }
    instance = this;
    Init();
}

void ApplicationManager::OnDestroy() {
    // A duplicate that destroyed itself in Awake also ends here, and must leave the registered
    // controller and its hooks alone.
    if (instance != this) return;
    instance = nullptr;
    VextAnalytics::ABTest::OnRecieved = nullptr;
    VextAd::OnLoaded = nullptr;
    VextAd::OnClose = nullptr;
    VextAd::OnOpen = nullptr;
    VextAd::OnError = nullptr;
}

void ApplicationManager::Init() {
    state = State::Main;
    ViewManager* view = View();
    if (view) view->HideTransition();
    SetGem(Config::Stats::Instance().gemCount);
    SetCurrentLevel(Config::Stats::Instance().currentLevel);
    if (view) view->InitSpongeMenu();
    if (view) view->ShowSplash();
    if (GameManager* game = GameManager::instance) game->state = GameState::NotPlaying;
    if (RateUs* prompt = RateUs::Instance) prompt->Init();
    joy = 0;
    StartRoutine(UpdateConfigData());
}

void ApplicationManager::Start() {
    ExclamationMarkHandler::CheckForExclamationMark();
    InstallAdHooks();
}

void ApplicationManager::InstallAdHooks() {
    // The handlers keep their own copies of the identifiers: the hooks are the facade's.
    const Settings ids = settings;
    VextAd::OnLoaded = [ids](VextAd::Segment&) { Send(ids.adLoadedA, ids.adLoadedB); };
    VextAd::OnClose = [ids](VextAd::Segment&) { Send(ids.adClosedA, ids.adClosedB); };
    VextAd::OnOpen = [ids](VextAd::Segment& segment) {
        // The banner is recognised by its address, looked up at each event and not when the hook
        // is installed, so the comparison follows the configuration in force at that moment.
        const VextAd::Segment* banner = &Config::GlobalConfig::Advertisement().mainBanner;
        if (&segment == banner)
            Send(ids.bannerOpenedA, ids.bannerOpenedB);
        else
            Send(ids.adOpenedA, ids.adOpenedB);
    };
    VextAd::OnError = [ids](VextAd::Segment&) { Send(ids.adErrorA, ids.adErrorB); };
}

void ApplicationManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

void ApplicationManager::OnBackKey() {
    ViewManager* view = View();
    if (!view) return;
    switch (state) {
        // The main screen's panels (map, challenging menu, shop popups, rate prompt) have no state
        // of their own: the back key closes the topmost first, and only then asks to quit.
        case State::Main:
            if (!BackKeyPanel::CloseTopmost(*gameObject().GetScene())) view->ShowEscapeWarning();
            break;
        case State::Shop: view->HideSpongeMenu(); break;
        case State::EscapeWarning: view->HideEscapeWarning(); break;
        case State::Setting: view->HideSetting(); break;
        case State::Playing: break;
    }
}

// --- mirrors of the record ---

void ApplicationManager::SetGem(std::int32_t value) {
    _gem = value;
    Config::Stats::Instance().gemCount = value + _countingIn;
    if (ViewManager* view = View()) view->UpdateGemText();
}

void ApplicationManager::CreditUnshown(std::int32_t amount) {
    Config::Stats::Instance().gemCount += amount;
    _countingIn += amount;
}

void ApplicationManager::ShowCredited(std::int32_t amount) {
    const std::int32_t shown = std::clamp(amount, 0, std::max(_countingIn, 0));
    _countingIn -= shown;
    _gem += shown;
    if (ViewManager* view = View()) view->UpdateGemText();
}

void ApplicationManager::SetCurrentLevel(std::int32_t value) {
    _currentLevel = value;
    const bool challenging = GameManager::currentLevelIsChallenging;
    if (!challenging)
        if (ViewManager* view = View()) view->UpdateLevelText();
    Config::Stats& stats = Config::Stats::Instance();
    (challenging ? stats.currentChallengingLevel : stats.currentLevel) = value;
}

// --- remote tuning ---

std::string ApplicationManager::ConfigAddress() const {
    return settings.configAddress.empty() ? Config::GlobalConfig::Instance().address : settings.configAddress;
}

engine::Routine ApplicationManager::UpdateConfigData() {
    const std::string url = ConfigAddress() + std::to_string(Config::GlobalConfig::Instance().version) +
                            "/config.txt?t=" + std::to_string(engine::SystemClock::Current().LocalTicks());
    _lastConfigAddress = url;
    engine::Log::Info("{}", url);
    // A local of the routine: abandoning the routine releases the request and stops its transfer.
    std::optional<engine::WebRequest> request = engine::WebRequest::Get(url);
    request->SetConnectTimeout(settings.configConnectTimeoutSeconds);
    request->SetTimeout(settings.configTimeoutSeconds);
    request->SetMaxBodyBytes(settings.configMaxBodyBytes);
    request->MarkAwaited();  // the splash stays up until it answers
    request->Send();
    while (!request->IsDone()) co_await engine::NextFrame{};

    if (request->IsNetworkError()) {
        // Offline is a normal start: one line, for those who ask for the informational log.
        engine::Log::Info("ApplicationManager: offline, the tuning request failed ({}); the tuning in force stays",
                          request->Error());
        SplashEnded();
        request.reset();
        _configFetchEnded = true;
        co_return;
    }
    const std::string text(request->Text());
    // Only a document the server answers as found is tuning: an error page that carries one is not.
    const long code = request->ResponseCode();
    if (code < 200 || code > 299)
        engine::Log::Warning("ApplicationManager: the tuning server answered HTTP {}; the tuning in force stays", code);
    else if (!text.empty()) {
        engine::Log::Info("Config file downloaded: {}", text);
        Config::GlobalConfig::SetData(MonoEx::GetWithoutBOM(text));
    }
    SplashEnded();
    request.reset();
    OnRemoteConfig();
    const engine::Ref<ApplicationManager> self(*this);
    VextAnalytics::ABTest::OnRecieved = [self] {
        if (ApplicationManager* app = self.Get()) app->OnRemoteConfig();
    };
    _configFetchEnded = true;
}

void ApplicationManager::OnRemoteConfig() {
    Config::GlobalConfig::SetGroup(VextAnalytics::ABTest::GetGroup(Config::GlobalConfig::Group()));
    Config::GlobalConfig::SetLevelGroup(VextAnalytics::ABTest::GetLevelGroup(Config::GlobalConfig::LevelGroup()));
}

void ApplicationManager::SplashEnded() {
    ViewManager* view = View();
    if (!view) return;
    // The callback can run after this call has returned, so it captures nothing and looks the view
    // up again.
    view->ShowTransition(
        [] {
            if (ViewManager* v = View()) {
                v->HideSplash();
                v->ShowMainView();
            }
        },
        0.0f);
}

// --- levels ---

void ApplicationManager::StartLevelRequest() {
    state = State::Playing;
    if (ViewManager* view = View()) {
        view->HideMainObject();
        view->ShowSkipSideButton();
    }
    if (GameManager* game = GameManager::instance) game->StartLevel();
    if (RewardHandler* rewards = RewardHandler::Instance) rewards->PrepareWinAd();
}

std::int32_t ApplicationManager::LevelReward(int paintedCells, int inLevelGainedGems) {
    const Config::GlobalConfig::Data::Rewards& rewards = Config::GlobalConfig::Rewards();
    const float raw = rewards.paintedCellFactor * static_cast<float>(paintedCells) + static_cast<float>(rewards.paintedCellBias);
    // The default rounding mode sends halves to the even neighbour: 27.5 -> 28, 28.5 -> 28. A float
    // beyond a gem count has no conversion: the tuning's limits keep it far inside, and so does this.
    const float rounded = std::nearbyint(raw);
    const float kept = std::isfinite(rounded) ? std::clamp(rounded, 0.0f, kMaxLevelReward) : 0.0f;
    return static_cast<std::int32_t>(kept) + std::clamp(inLevelGainedGems, 0, static_cast<int>(kMaxLevelReward));
}

void ApplicationManager::LevelCompleted(int paintedCells, bool isEpic, int inLevelGainedGems) {
    _completions.push_back({paintedCells, isEpic, inLevelGainedGems});
    Config::Stats& stats = Config::Stats::Instance();
    const int n = GameManager::_currentLevelNum;
    if (GameManager::currentLevelIsChallenging) {
        if (n == stats.currentChallengingLevel) {
            ++stats.currentChallengingLevel;
            ChallengingLevelsMenu::EnableButton(stats.currentChallengingLevel);
        }
    } else if (n == stats.currentLevel) {
        ++stats.currentLevel;
        // The map shows the new level open at once, as the main screen does.
        Map::EnableButton(stats.currentLevel);
    }

    const std::int32_t reward = LevelReward(paintedCells, inLevelGainedGems);
    if (ViewManager* view = View()) view->ShowWinObject(reward, isEpic);
    if (RewardHandler* rewards = RewardHandler::Instance) rewards->PrepareWinReward(reward);

    joy += reward;
    engine::Log::Info("player enjoyed game for {} much", joy);
    if (!Config::Stats::Instance().rated && joy > Config::GlobalConfig::GamePlay().joyLimit) {
        if (RateUs* prompt = RateUs::Instance) prompt->Show();
        joy = 0;
    }

    switch (Config::Stats::Instance().currentLevel) {
        case 6: SendAttribution(settings.level6A, settings.level6B); break;
        case 11: SendAttribution(settings.level11A, settings.level11B); break;
        case 21: SendAttribution(settings.level21A, settings.level21B); break;
        case 51: SendAttribution(settings.level51A, settings.level51B); break;
        default: break;
    }
}

void ApplicationManager::SendAttribution(const std::string& a, const std::string& b) { Send(a, b); }

void ApplicationManager::Exit() { engine::Application::Quit(); }

void ApplicationManager::CloseChallengingLevelsMenu() {
    if (ViewManager* view = View()) view->HideChallengingLevelsMenu();
}

// --- pause, resume, quit ---

std::int32_t ApplicationManager::OfflineGiftFor(std::int32_t secondsAway) {
    const Config::GlobalConfig::Data::Rewards& rewards = Config::GlobalConfig::Rewards();
    if (secondsAway < rewards.minOfflineGiftLeaveTime) return 0;
    // With a minimum of 60 s, a multiplier of 0.25 and a cap of 100: 59 s gives 0, 90 s gives 22.5
    // and so 22, 1000 s gives 250, cut to 100. The cap comes before the cast, which keeps a huge
    // product out of the integer conversion.
    const float gift = std::min(rewards.offlineGiftMultiplier * static_cast<float>(secondsAway),
                                static_cast<float>(rewards.maxPossibleOfflineGift));
    return static_cast<std::int32_t>(gift);
}

void ApplicationManager::OnApplicationPause(bool paused) {
    if (paused) BankUnclaimedWin();
    OnPauseOrQuit(paused);
}

void ApplicationManager::OnApplicationQuit() {
    BankUnclaimedWin();
    OnPauseOrQuit(true);
}

void ApplicationManager::BankUnclaimedWin() {
    // Progress is otherwise saved only by the next main view, which a closed game never reaches,
    // and a phone may end a paused one: the counter advanced by the win and the reward offered
    // are kept. A claim made after coming back pays only what it adds.
    GameManager* game = GameManager::instance;
    RewardHandler* rewards = RewardHandler::Instance;
    if (!game || game->state != GameState::Win || _completions.empty() || !rewards) return;
    engine::Log::Info("ApplicationManager: leaving on a won level; its progress and reward are saved");
    rewards->BankPendingReward();
    Config::Stats::Save();
}

void ApplicationManager::OnPauseOrQuit(bool paused) {
    engine::Log::Info("on application pause");
    GameManager* game = GameManager::instance;
    if (VextAd::ShowingAd() || (game && game->state == GameState::Win)) return;
    engine::Log::Info("onapplicationpause");
    if (paused) {
        intrupted = true;
        App::TimeManager::SetTimeStone(kLeaveStone);
        // A phone may end a paused game without a word: the stone is written down now.
        engine::Prefs::Save();
        return;
    }
    Config::Stats::Load();
    RewardHandler* rewards = RewardHandler::Instance;
    if (rewards) rewards->SetOfflineGiftCollected(true);
    // A gift that was offered and not claimed is dropped with the return: its panel goes too,
    // or its claim would pay a gift that is no longer there.
    if (OfflineGift* gift = OfflineGift::Instance) gift->SetOfflineGiftActive(false);
    if (!App::TimeManager::HasTimeStone(kLeaveStone)) return;
    const std::int32_t away = App::TimeManager::TimePassed(kLeaveStone);
    // A stone measures one absence: the next return is measured from a stone of its own, never
    // from this one again.
    App::TimeManager::RemoveTimeStone(kLeaveStone);
    engine::Prefs::Save();
    if (away >= Config::GlobalConfig::Rewards().minOfflineGiftLeaveTime && rewards)
        rewards->PrepareOfflineGift(OfflineGiftFor(away));
}

}  // namespace Manager
