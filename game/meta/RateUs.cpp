/*
 * Copies the rate prompt from its document, lets the player choose stars and acts on the confirmed
 * choice. A change on a star passes its number to StarSelected, which redraws the row and enables
 * the confirm control; Rate then records and saves that the player has rated, and may open the
 * store page. Init returns the prompt to its state before any choice.
 */
#include "game/meta/RateUs.h"

#include "game/base/BackKeyPanel.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/PanelDocument.h"

#include "engine/ui/WidgetFinder.h"
#include "engine/ui/WidgetTable.h"

#include "sdk/store/StorePage.h"

#include "engine/log/Log.h"

#include <string>

namespace Manager {

void RateUs::Awake() { Instance = this; }

void RateUs::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

namespace {

// The document's widgets.
const engine::WidgetTable<RateUs> kWidgets{
    {"Stars", &RateUs::stars},
    {"Rate", &RateUs::rateBtn},
};

}  // namespace

void RateUs::OnCloned(const engine::CloneMap& map) { kWidgets.Remap(*this, map); }

RateUs& RateUs::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& prompt = root.AddComponent<RateUs>();
    prompt.Bind();
    return prompt;
}

void RateUs::Bind() {
    const engine::WidgetFinder find(gameObject(), std::string(kDocument));
    kWidgets.Bind(*this, find);
    // The listener ignores the toggle's new state and sends the star's number, so pressing a lit
    // star chooses it too: the star at index 2 sends 3.
    for (std::size_t i = 0; i < stars.size(); ++i)
        stars[i]->onValueChanged.AddListener([self = engine::Ref<RateUs>(*this), num = static_cast<int>(i + 1)](bool) {
            if (RateUs* prompt = self.Get()) prompt->StarSelected(num);
        });
    find.OnClick("Rate", *this, &RateUs::Rate);
    if (auto close = find.Ref<engine::Button>("Close")) close->onClick.AddListener(*this, &RateUs::Hide);
    // The back key closes the prompt while the main screen is up.
    BackKeyPanel::Register(gameObject(), [](engine::GameObject& prompt) {
        if (RateUs* rate = prompt.GetComponent<RateUs>()) rate->Hide();
    });
}

void RateUs::Init() {
    Hide();
    _reminderCounter = 0;
    selectedRate = 0;
    // With no stars chosen there is nothing to confirm; StarSelected enables the control again.
    if (engine::Button* confirm = rateBtn.Get()) confirm->interactable = false;
}

void RateUs::Show() {
    if (_reminderCounter > Config::GlobalConfig::GamePlay().maximumRateUsReminderInOneSession) return;
    ++_reminderCounter;
    engine::Log::Info("Reminded to rate us for {} time(s)", _reminderCounter);
    gameObject().SetActive(true);
}

void RateUs::Hide() { gameObject().SetActive(false); }

void RateUs::StarSelected(int num) {
    if (engine::Button* confirm = rateBtn.Get()) confirm->interactable = true;
    selectedRate = num;
    // With num 3, indexes 0 to 2 light up and the rest go dark. Setting them without notice keeps
    // the listeners from calling back into this method.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (engine::Toggle* star = stars[i].Get()) star->SetIsOnWithoutNotify(static_cast<int>(i) < num);
}

}  // namespace Manager

namespace Manager {

void RateUs::Rate() {
    Config::Stats::Instance().rated = true;
    // Saved before the store page opens, so the record does not depend on the player coming back.
    Config::Stats::Save();
    engine::Log::Info("{}", selectedRate);
    if (selectedRate >= 3) store::StorePage::Open();
    Hide();
}

bool RateUs::IsShown() const { return gameObject().ActiveInHierarchy(); }

}  // namespace Manager
