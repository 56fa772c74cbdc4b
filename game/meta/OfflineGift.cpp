/*
 * Copies the gift panel from its document, wires its two claim controls to RewardHandler and
 * switches between them. Control runs in a circle: RewardHandler hands ShowOfflineGift the amount,
 * opening the panel asks RewardHandler for the multiplying video, and the answer returns through
 * ShowOfflineGiftClaimBtn to choose the control. Once a claim is paid there, HideOfflineGift
 * closes the panel.
 */
#include "game/meta/OfflineGift.h"

#include "game/config/GlobalConfig.h"
#include "game/meta/MetaShell.h"
#include "game/meta/PanelDocument.h"

#include "engine/ui/WidgetFinder.h"
#include "engine/ui/WidgetTable.h"
#include "game/meta/RewardHandler.h"

#include "engine/ui/Button.h"

#include <string>

namespace Manager {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void OfflineGift::Awake() { Instance = this; }

void OfflineGift::OnDestroy() {
    // A newer panel may have registered meanwhile; its pointer must survive the end of this one.
    if (Instance == this) Instance = nullptr;
}

namespace {

// The document's widgets.
const engine::WidgetTable<OfflineGift> kWidgets{
    {"Amount", &OfflineGift::offlineGiftAmount},
    {"ClaimAd/Caption", &OfflineGift::multiplierText},
    {"ClaimAd", &OfflineGift::offlineGiftClaimButtonAd},
    {"Claim", &OfflineGift::offlineGiftClaimButton},
};

}  // namespace

void OfflineGift::OnCloned(const engine::CloneMap& map) { kWidgets.Remap(*this, map); }

OfflineGift& OfflineGift::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& gift = root.AddComponent<OfflineGift>();
    gift.Bind();
    root.SetActive(false);
    return gift;
}

void OfflineGift::Bind() {
    const engine::WidgetFinder find(gameObject(), std::string(kDocument));
    kWidgets.Bind(*this, find);
    // The reward flow is reached when pressed, not now: it may be created after the panel.
    if (auto claimAd = find.Ref<engine::Button>("ClaimAd"))
        claimAd->onClick.AddListener([] {
            if (RewardHandler* rewards = RewardHandler::Instance) rewards->ShowMultiplyOfflineGiftAd();
        });
    if (auto claim = find.Ref<engine::Button>("Claim"))
        claim->onClick.AddListener([] {
            if (RewardHandler* rewards = RewardHandler::Instance) rewards->ClaimOfflineReward(false);
        });
}

void OfflineGift::SetOfflineGiftActive(bool active) {
    gameObject().SetActive(active);
    if (active)
        if (RewardHandler* rewards = RewardHandler::Instance) rewards->RequestMultiplyOfflineGift();
}

void OfflineGift::ShowOfflineGift(std::int32_t reward) {
    if (engine::Text* caption = multiplierText.Get())
        caption->text = "Claim X" + std::to_string(Config::GlobalConfig::Advertisement().offlineGiftRewarded.reward);
    // The plain claim comes first, so the gift can be taken while the video request is still
    // unanswered.
    SetShown(offlineGiftClaimButtonAd, false);
    SetShown(offlineGiftClaimButton, true);
    if (engine::Text* amount = offlineGiftAmount.Get()) amount->text = std::to_string(reward);
    // Without such a trip the panel is filled but not opened here. Opening goes through
    // SetOfflineGiftActive rather than SetActive, because that call also requests the video.
    if (MetaShell* app = MetaShell::Current(); app && app->Interrupted()) SetOfflineGiftActive(true);
}

void OfflineGift::ShowOfflineGiftClaimBtn(bool withAd) {
    SetShown(offlineGiftClaimButtonAd, withAd);
    SetShown(offlineGiftClaimButton, !withAd);
}

engine::Routine OfflineGift::HideOfflineGift(float interval) {
    // Both controls go before the wait, so the gift cannot be pressed again while its amount
    // counts up.
    SetShown(offlineGiftClaimButtonAd, false);
    SetShown(offlineGiftClaimButton, false);
    // The routine runs on the reward flow's component, so it holds the panel weakly.
    const engine::Ref<OfflineGift> self(*this);
    co_await engine::WaitForSeconds{interval};
    // The panel may have been destroyed during the wait; then there is nothing to close.
    if (OfflineGift* panel = self.Get()) panel->SetOfflineGiftActive(false);
}

}  // namespace Manager
