/*
 * Runs the prize wheel from reset to exit. Init picks slot 3's offer and arms the buttons, Spin
 * hops from slot to slot with changing rests, and RewardChosen pays for the slot it ends on. A gem
 * prize can lead to one more spin through SetSpinAgainActive and SpinAgain, while a sponge ends
 * the wheel at once. Once _left is set, the later steps return early until Init clears it, so late
 * buttons, routines and video answers change nothing.
 */
#include "game/meta/WOFHandler.h"

#include "game/base/AudioManager.h"
#include "game/base/Utility.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/ExclamationMarkHandler.h"
#include "game/meta/MetaScreens.h"
#include "game/meta/PanelDocument.h"

#include "engine/ui/WidgetFinder.h"
#include "engine/ui/WidgetTable.h"
#include "game/meta/RewardHandler.h"
#include "game/meta/SpongeMenu.h"
#include "game/meta/SpongeMenuItem.h"
#include "game/services/VextAnalytics.h"

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Manager {

namespace {

// What the decline control passes: the curtain starts at once.
constexpr float kNoThanksInterval = 0.0f;

// Takes the function that yields the clip, not the clip, so it is called only when there is an
// AudioManager to play it.
void Play(AudioManager::Clip (*clip)()) {
    if (AudioManager* audio = AudioManager::Instance) audio->PlayNewSfx(clip(), 1.0f, 1.0f);
}

void SetShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (engine::Button* b = button.Get()) b->interactable = interactable;
}

bool Owned(const std::string& id) {
    const auto& owned = Config::Stats::Instance().unlockedSponges;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

}  // namespace

// Another wheel may have registered itself in Init since, and its registration must survive this
// one's destruction.
void WOFHandler::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {

// The document's widgets; each slot's are its WOFItem's.
const engine::WidgetTable<WOFHandler> kWidgets{
    {"Spin", &WOFHandler::spinBtn},
    {"SpinAgain", &WOFHandler::spinAgainBtn},
    {"NoThanks", &WOFHandler::noThanks},
    {"Slots/Arrow", &WOFHandler::arrow},
    {"Slots/Slot3/Picture", &WOFHandler::spongeImage},
};

}  // namespace

void WOFHandler::OnCloned(const engine::CloneMap& map) {
    kWidgets.Remap(*this, map);
    // Made when the document was bound, not found in it.
    for (auto& slot : rewards) slot = map.Remap(slot);
}

// Leaves the wheel bound but hidden and unregistered; Init has to run before each use to choose
// the offer and set instance.
WOFHandler& WOFHandler::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& wheel = root.AddComponent<WOFHandler>();
    wheel.Bind();
    root.SetActive(false);
    return wheel;
}

void WOFHandler::Bind() {
    const engine::WidgetFinder find(gameObject(), std::string(kDocument));
    kWidgets.Bind(*this, find);
    for (std::size_t j = 0; j < rewards.size(); ++j) {
        const std::string path = "Slots/Slot" + std::to_string(j);
        engine::GameObject* slot = find.Object(path);
        // A slot absent from the document leaves its reference empty, which is why the users of
        // rewards test Get() first.
        if (!slot) continue;
        WOFItem* item = slot->GetComponent<WOFItem>();
        if (!item) item = &slot->AddComponent<WOFItem>();
        item->Bind(engine::WidgetFinder(*slot, std::string(kDocument) + "/" + path));
        rewards[j] = engine::Ref<WOFItem>(*item);
    }
    if (engine::Button* b = spinBtn.Get()) b->onClick.AddListener(*this, &WOFHandler::StartSpin);
    if (engine::Button* b = spinAgainBtn.Get()) b->onClick.AddListener(*this, &WOFHandler::RequestSpinAgain);
    if (engine::Button* b = noThanks.Get())
        b->onClick.AddListener([self = engine::Ref<WOFHandler>(*this)] {
            // NoThanks needs an argument, so a lambda stands in for the method; it holds a Ref and
            // checks it, in case the wheel is gone when the click arrives.
            if (WOFHandler* wheel = self.Get()) wheel->NoThanks(kNoThanksInterval);
        });
}

void WOFHandler::Init() {
    instance = this;
    if (engine::RectTransform* a = arrow.Get()) a->gameObject().SetActive(false);
    SetInteractable(spinBtn, true);
    SetShown(spinBtn, true);
    SetInteractable(spinAgainBtn, true);
    SetShown(spinAgainBtn, false);
    // Shown again: a wheel left from its spin-again offer hid it.
    SetInteractable(noThanks, true);
    SetShown(noThanks, true);
    // A spin or delayed button left from the previous use would otherwise act on the freshly reset
    // wheel.
    StopRoutine(_spin);
    StopRoutine(_showDecline);
    _spin = {};
    _showDecline = {};
    _left = false;

    std::vector<std::string> candidates;
    for (const Config::SpongeData& sponge : Config::GlobalConfig::Shop().GetRewardSpongeList())
        if (!Owned(sponge.id)) candidates.push_back(sponge.id);
    std::string path;
    if (candidates.empty()) {
        // Every reward sponge is owned: slot 3 becomes the largest gem prize instead.
        _rewardedSponge.clear();
        path = std::string(kGemSlotPicture);
    } else {
        // The random number is used directly as an index, so it must stay below the list's size: 0
        // to 2 for three candidates. The empty list was dealt with above.
        _rewardedSponge = candidates[static_cast<std::size_t>(Utility::Random(static_cast<int>(candidates.size())))];
        path = SpongeMenuItem::PicturePath(_rewardedSponge);
    }
    if (engine::Image* picture = spongeImage.Get()) {
        picture->sprite = engine::Resources::Load<engine::Sprite>(path);
        if (!picture->sprite) engine::Log::Error("WOFHandler: no picture at '{}'", path);
    }
    for (std::size_t j = 0; j < rewards.size(); ++j) {
        WOFItem* slot = rewards[j].Get();
        if (!slot) continue;
        // The last win may have left a slot at 1.4 or still growing, so its tweens are killed
        // before the scale goes back to 1.
        engine::Tween::Kill(slot->transform(), true);
        slot->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        // Relies on _rewardedSponge being settled above: slot 3 hides its gem label only when it
        // really offers a sponge.
        slot->Init(j == 3 && OffersSponge());
    }
    _spinAgainActive = true;
    Play(&AudioManager::WofAppear);
}

void WOFHandler::StartSpin() {
    if (_left) return;
    SetInteractable(spinBtn, false);
    // Nothing is usable while the arrow hops and the prize is decided.
    SetInteractable(noThanks, false);
    if (engine::RectTransform* a = arrow.Get()) a->gameObject().SetActive(true);
    _spin = StartRoutine(Spin());
}

// Makes totalSteps hops from a random start, and the slot of the last hop wins at once, without a
// further rest. With no slot crossed out, a start at 1 and 10 steps end on (1 + 10) % 4 = 3. Prize
// and picture follow _selectedReward, so nothing else may change it meanwhile.
engine::Routine WOFHandler::Spin() {
    const Config::GlobalConfig::Data::WheelOfFortune& wof = Config::GlobalConfig::WOF();
    const double bias = wof.bias;
    const float multiplier = wof.multiplier;
    const float drift = wof.drift;
    const int totalSteps = wof.totalSteps;
    float counter = 0.0f;
    double nextItemDelay = 0.0;
    int step = 0;
    _selectedReward = Utility::Random(0, 4);
    const auto crossedOut = [this](int k) {
        const WOFItem* slot = rewards[static_cast<std::size_t>(k)].Get();
        return slot && slot->IsSelected();
    };
    while (step < totalSteps) {
        co_await engine::NextFrame{};
        counter += engine::Time::deltaTime();
        // The first delay is zero, so the first hop comes on the first frame. The counter restarts
        // from zero at each hop, dropping any surplus, so a long frame causes one hop and not
        // several.
        if (static_cast<double>(counter) >= nextItemDelay) {
            counter = 0.0f;
            ++step;
            // The rest grows exponentially with the step when the multiplier is positive. With a
            // bias of 0, an exponent of 0 gives 1 second, and an exponent of 2 gives about 7.39,
            // cut to 5.
            const float exponent = multiplier * static_cast<float>(step) + drift;
            // Capped, so that no tuning within its limits can make the wheel turn for ever.
            nextItemDelay = std::min(std::exp(static_cast<double>(exponent)) + bias, kLongestHopSeconds);
            // At most one slot is ever crossed out, so this ends within two hops.
            for (int tries = 0; tries < 4; ++tries) {
                // Steps past a crossed-out slot: from 1 with slot 2 crossed out, the first try
                // gives 2 and the second settles on 3.
                _selectedReward = (_selectedReward + 1) % 4;
                if (!crossedOut(_selectedReward)) break;
            }
            SelectRewardVisually(_selectedReward, nextItemDelay);
            Play(&AudioManager::WofArrow);
        }
    }
    Play(&AudioManager::WofSelected);
    ChooseRewardVisually(_selectedReward);
    engine::Log::Info("{} selected", _selectedReward);
    RewardChosen();
}

void WOFHandler::SelectRewardVisually(int index, double duration) {
    WOFItem* slot = rewards[static_cast<std::size_t>(index)].Get();
    if (!slot) return;
    // The punch fits within the rest and lasts at most 0.2 seconds: a rest of 0.05 gives 0.05, a
    // rest of 3 gives 0.2.
    engine::Tween::PunchScale(slot->transform(), {0.1f, 0.1f, 0.0f}, static_cast<float>(std::min(duration, 0.2)), 0, 0.0f);
    if (engine::RectTransform* a = arrow.Get())
        engine::Tween::MoveLocalX(a->transform(), slot->transform().LocalPosition().x, 0.1f);
}

void WOFHandler::ChooseRewardVisually(int index) {
    WOFItem* slot = rewards[static_cast<std::size_t>(index)].Get();
    if (!slot) return;
    // The last hop's punch is still running on this slot and would pull against the enlargement.
    engine::Tween::Kill(slot->transform(), true);
    engine::Tween::Scale(slot->transform(), glm::vec3{1.4f, 1.4f, 1.0f}, 0.3f);
    if (MetaScreens* view = MetaScreens::Current()) view->ShowPraiseParticle(slot->transform().Position());
}

void WOFHandler::RewardChosen() {
    RewardHandler* handler = RewardHandler::Instance;
    if (!handler || _left) return;
    // This runs inside Spin, so the handle is dropped before the claim; a NoThanks reached from
    // there would otherwise stop the routine it is called from.
    _spin = {};
    if (_selectedReward == 3 && OffersSponge()) {
        // The sponge ends the wheel: its own transition leaves it.
        _left = true;
        engine::Log::Info("{}", _rewardedSponge);
        // Ownership is recorded before the shop is touched, so the sponge is granted even when no
        // shop is registered.
        Config::Stats::UnlockSponge(_rewardedSponge);
        if (SpongeMenu* shop = SpongeMenu::instance) {
            shop->SelectSponge(_rewardedSponge, true);
            shop->Reveal(_rewardedSponge);
        }
        handler->ClaimSpinReward(true, 0, nullptr);
        return;
    }
    WOFItem* slot = rewards[static_cast<std::size_t>(_selectedReward)].Get();
    // Here _left stays false, which keeps the wheel open for the offer of a second spin.
    handler->ClaimSpinReward(false, Prize(_selectedReward), slot ? slot->gameObject().GetComponent<engine::RectTransform>() : nullptr);
    ExclamationMarkHandler::CheckForExclamationMark();
}

// Slots count from 0, hence the + 1: a base of 50 gives 50, 100, 150 and 200.
std::int32_t WOFHandler::Prize(int slot) {
    return Config::GlobalConfig::WOF().rewardBase * (slot + 1);
}

// Without a video, or with the second spin used, the wheel closes after one second so the prize
// can be seen. Otherwise spin-again appears at once and the decline button only after the
// configured delay.
void WOFHandler::SetSpinAgainActive(bool withAd) {
    if (_left) return;
    if (!_spinAgainActive || !withAd) return NoThanks(1.0f);
    SetInteractable(spinAgainBtn, true);
    SetShown(noThanks, false);
    // The delayed call captures this copy of the reference and not the wheel itself.
    const engine::Ref<engine::Button> decline = noThanks;
    StopRoutine(_showDecline);
    _showDecline = StartRoutine(Utility::Delayed([decline] { SetShown(decline, true); },
                                                 static_cast<float>(Config::GlobalConfig::Advertisement().noThanksDelayTime)));
    // Set while the button is still hidden, so that it works as soon as the delay shows it.
    SetInteractable(noThanks, true);
    SetShown(spinAgainBtn, true);
    SetShown(spinBtn, false);
}

void WOFHandler::RequestSpinAgain() {
    if (_left) return;
    if (RewardHandler* handler = RewardHandler::Instance) handler->ShowSpinAgainAd();
}

// A failed video leaves the wheel at once. A successful one uses up the second spin, so the next
// SetSpinAgainActive goes to NoThanks.
void WOFHandler::SpinAgain(bool succeeded) {
    if (_left) return;
    if (!succeeded) return NoThanks(0.0f);
    VextAnalytics::Ad::Rewarded::Succeeded(RewardHandler::kSpinAgainPlacement);
    _spinAgainActive = false;
    // Has to precede Spin, which overwrites _selectedReward and skips crossed-out slots: the slot
    // just won cannot win twice.
    if (WOFItem* slot = rewards[static_cast<std::size_t>(_selectedReward)].Get()) slot->Check();
    SetInteractable(spinAgainBtn, false);
    SetInteractable(noThanks, false);
    // Otherwise the decline button could still pop up in the middle of the second spin.
    StopRoutine(_showDecline);
    _showDecline = {};
    _spin = StartRoutine(Spin());
}

void WOFHandler::NoThanks(float interval) {
    // Left once: a second decline, or a decision that comes after the decline, starts no second
    // curtain over the level the player has gone on to.
    if (_left) return;
    _left = true;
    StopRoutine(_spin);
    StopRoutine(_showDecline);
    _spin = {};
    _showDecline = {};
    SetInteractable(spinBtn, false);
    SetInteractable(spinAgainBtn, false);
    SetInteractable(noThanks, false);
    if (MetaScreens* view = MetaScreens::Current())
        view->ShowTransition(
            [] {
                // Looked up afresh when the transition calls back, since the current view may have
                // changed by then.
                if (MetaScreens* v = MetaScreens::Current()) v->ShowMainView();
            },
            interval);
}

}  // namespace Manager
