#pragma once
// The sponge shop: two pages of nine slots, buyable sponges on page 1 and the wheel's reward
// sponges on page 2. Opening it sets the application's state to Shop, closing it to Main.

#include "game/meta/SpongeMenuItem.h"
#include "game/meta/SpongeReveal.h"

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Manager {

class SpongeMenu final : public engine::ComponentOf<SpongeMenu>, public engine::IDragHandler, public engine::IEndDragHandler {
public:
    /// The shop's document.
    static constexpr std::string_view kDocument = "UI/SpongeMenu";
    /// Slots per page.
    static constexpr int kSlotsPerPage = 9;
    /// What `GetRandomLockedSpongeId` gives when every buyable sponge is owned.
    static constexpr std::string_view kNone = "none";
    /// A release moving faster than this (units per event) turns the page.
    static constexpr float kFlickThreshold = 5.0f;
    /// Seconds of a page move.
    static constexpr float kPageMoveSeconds = 0.3f;

    /// Set by `Init`.
    static inline SpongeMenu* instance = nullptr;

    engine::Ref<engine::RectTransform> page1;
    engine::Ref<engine::RectTransform> page2;
    /// Page indicators: 0 for page 1, 1 for page 2.
    std::array<engine::Ref<engine::Image>, 2> pageKnob;
    /// The slot of the sponge selected for play.
    engine::Ref<SpongeMenuItem> selectedSponge;
    /// Slots 0 to 8 on page 1 (buyable), 9 to 17 on page 2 (reward).
    std::vector<engine::Ref<SpongeMenuItem>> items;
    /// The not-enough-gems popup.
    engine::Ref<engine::GameObject> watchAdPopup;
    /// How many gems a video gives.
    engine::Ref<engine::Text> adReward;
    /// The current price.
    engine::Ref<engine::Text> unlockPrice;
    /// Its reference width is the page width.
    engine::Ref<engine::CanvasScaler> scaler;
    /// Shows a sponge just bought or won (scene).
    engine::Ref<SpongeReveal> reveal;

    void OnDestroy() override;
    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;

    /// A copy of the panel's document under `parent`, with this component on its root, bound.
    static SpongeMenu& Create(engine::Transform& parent);
    /// Finds the pages, knobs, slots and labels under the shop by path.
    void Bind();

    /// Registers (or destroys itself when a shop is registered) and fills both pages and the prices.
    void Init();
    /// Opens the shop on page 1.
    void Show();
    /// Closes the shop, and the reveal of a sponge with it.
    void Hide();
    /// Moves the highlight to `item`, unlocking it first when `unlock`.
    void SelectSponge(SpongeMenuItem& item, bool unlock);
    /// The same for the first slot of sponge `itemId`; nothing when no slot has it.
    void SelectSponge(const std::string& itemId, bool unlock);
    /// The page the shop shows, 1 or 2.
    int CurrentPage() const { return _currentPage; }
    /// A slot's control: selects an owned sponge for play; a locked slot ignores it.
    void ItemClicked(SpongeMenuItem& item);
    /// The buy control: unlocks a random locked buyable sponge for the current price, or shows
    /// the not-enough-gems popup.
    void BuySponge();
    /// Reveals sponge `id`, just bought or won (nothing without a reveal in the scene).
    void Reveal(const std::string& id);
    /// Shows the not-enough-gems popup.
    void ShowNoMoneyPopup();
    /// Hides the not-enough-gems popup.
    void HideNoMoneyPopup();
    /// The not-enough-gems popup is open.
    bool NoMoneyPopupShown() const;
    /// Moves both pages with the finger, a tenth as far past either end.
    void OnDrag(const engine::PointerEventData& eventData) override;
    /// Goes to the page the drag or the flick points at, or settles back.
    void OnEndDrag(const engine::PointerEventData& eventData) override;
    /// Animates to page 1.
    void MoveToPage1();
    /// Animates to page 2; the reward page then counts as seen.
    void MoveToPage2();
    /// A random locked buyable sponge id, or "none".
    static std::string GetRandomLockedSpongeId();
    /// The buyable sponges not owned yet, in the catalogue's order.
    static std::vector<std::string> LockedBuyableSponges();

    /// Refreshes the video-gems and price labels.
    void UpdateUnlockPrice();
    /// Owned buyable sponges times the price base.
    static std::int32_t CalculateUnlockPrice();

private:
    void FillPage(int first, bool reward);
    float PageWidth() const;
    void MoveToPage(int page);
    int _currentPage = 1;
};

}  // namespace Manager
