/*
 * Runs the star prompt from choice to confirmation. Create copies the document and ties each star
 * to its number; Init, called separately, hides the prompt and locks the confirm control until
 * StarSelected has stored a choice. Rate acts on that choice and closes the prompt.
 */
#include "game/meta/RateUs.h"

#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/PanelDocument.h"

#include "engine/ui/WidgetFinder.h"

#include "sdk/store/StorePage.h"

#include "engine/log/Log.h"

#include <string>

namespace Manager {

void RateUs::Awake() { Instance = this; }

void RateUs::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void RateUs::OnCloned(const engine::CloneMap& map) {
    for (auto& star : stars) star = map.Remap(star);
    rateBtn = map.Remap(rateBtn);
}

RateUs& RateUs::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& prompt = root.AddComponent<RateUs>();
    prompt.Bind();
    return prompt;
}

void RateUs::Bind() {
    const engine::WidgetFinder find(gameObject(), std::string(kDocument));
    stars.clear();
    if (engine::GameObject* row = find.Object("Stars")) {
        for (int i = 0; i < row->transform().ChildCount(); ++i) {
            engine::Toggle* star = row->transform().GetChild(i).gameObject().GetComponent<engine::Toggle>();
            if (!star) continue;
            stars.emplace_back(*star);
            // Numbers count the toggles kept, not the child index: with a toggle, a label and
            // another toggle in the row, the toggles get 1 and 2.
            const int num = static_cast<int>(stars.size());
            star->onValueChanged.AddListener([self = engine::Ref<RateUs>(*this), num](bool) {
                if (RateUs* prompt = self.Get()) prompt->StarSelected(num);
            });
        }
    }
    rateBtn = find.Ref<engine::Button>("Rate");
    find.OnClick("Rate", *this, &RateUs::Rate);
    if (auto close = find.Ref<engine::Button>("Close")) close->onClick.AddListener(*this, &RateUs::Hide);
}

void RateUs::Init() {
    Hide();
    _reminderCounter = 0;
    selectedRate = 0;
    if (engine::Button* confirm = rateBtn.Get()) confirm->interactable = false;
}

void RateUs::Show() {
    // The test comes before the increment: with a limit of 2 the prompt opens at counts 0, 1 and
    // 2, and the fourth call is refused.
    if (_reminderCounter > Config::GlobalConfig::GamePlay().maximumRateUsReminderInOneSession) return;
    ++_reminderCounter;
    engine::Log::Info("Reminded to rate us for {} time(s)", _reminderCounter);
    gameObject().SetActive(true);
}

void RateUs::Hide() { gameObject().SetActive(false); }

void RateUs::StarSelected(int num) {
    if (engine::Button* confirm = rateBtn.Get()) confirm->interactable = true;
    selectedRate = num;
    // For num 3 of five stars, indexes 0 to 2 are on and the rest off. Setting them without
    // notifying keeps this loop from calling StarSelected again through the listeners.
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (engine::Toggle* star = stars[i].Get()) star->SetIsOnWithoutNotify(static_cast<int>(i) < num);
}

}  // namespace Manager

namespace Manager {

void RateUs::Rate() {
    Config::Stats::Instance().rated = true;
    // Saved before the store page opens, so the flag is kept even if the player does not come back
    // from there.
    Config::Stats::Save();
    engine::Log::Info("{}", selectedRate);
    if (selectedRate >= 3) store::StorePage::Open();
    Hide();
}

bool RateUs::IsShown() const { return gameObject().ActiveInHierarchy(); }

}  // namespace Manager
