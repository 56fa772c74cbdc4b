/*
 * Runs the sponge shop panel: two swipeable pages of slots, buyable sponges on the first and
 * reward sponges on the second, with a purchase that unlocks a random locked buyable one. Create
 * builds the panel, binds its widgets and leaves it hidden; Init must come after that, because it
 * fills the slots Bind collected. Ownership, the selected id and the gem count live in
 * Config::Stats, while the slots only mirror them, so a purchase or a click updates both sides.
 * Drag events move the pages directly, and the end of a drag hands over to tweens that settle on
 * one page.
 */
#include "game/meta/SpongeMenu.h"

#include "game/base/BackKeyPanel.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/MetaShell.h"
#include "game/meta/PanelDocument.h"

#include "engine/ui/WidgetFinder.h"
#include "engine/ui/WidgetTable.h"
#include "game/meta/RewardHandler.h"

#include "game/meta/ExclamationMarkHandler.h"
#include "game/services/VextAnalytics.h"
#include "game/base/Utility.h"

#include "engine/log/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

#include <algorithm>
#include <string>

namespace Manager {

namespace {

// Searches the saved list on each call, so an unlock is seen at once by the price, the slot locks
// and the random draw without any cache to refresh.
bool Owned(const std::string& id) {
    const auto& owned = Config::Stats::Instance().unlockedSponges;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// Lets a tween read and write an image's colour through the generic tracked base. The casts are
// unchecked, so it may only be used on an engine::Image, as MoveToPage does with the page knobs.
constexpr engine::Property<glm::vec4> kImageColor{
    [](engine::Tracked& o) { return static_cast<engine::Image&>(o).color; },
    [](engine::Tracked& o, glm::vec4 c) { static_cast<engine::Image&>(o).color = c; }};

// The default reference width, when the shop sits under no canvas scaler.
constexpr float kDefaultPageWidth = 1080.0f;

}  // namespace

// A duplicate that Init rejected also ends here; the comparison keeps it from clearing the
// registration of the shop that stays.
void SpongeMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {

// The document's widgets; its slots are the slot document's (SpongeMenuItem).
const engine::WidgetTable<SpongeMenu> kWidgets{
    {"Page1", &SpongeMenu::page1},
    {"Page2", &SpongeMenu::page2},
    {"Knobs/Knob{}", &SpongeMenu::pageKnob},
    {"WatchAdPopup", &SpongeMenu::watchAdPopup},
    {"WatchAdPopup/Watch/Amount", &SpongeMenu::adReward},
    {"Buy/Price", &SpongeMenu::unlockPrice},
};

}  // namespace

void SpongeMenu::OnCloned(const engine::CloneMap& map) {
    kWidgets.Remap(*this, map);
    // Made when the document was bound, not found in it.
    selectedSponge = map.Remap(selectedSponge);
    // Empty references stand for slots the document lacks; they are remapped in place so the
    // indices keep their meaning.
    for (auto& item : items) item = map.Remap(item);
    scaler = map.Remap(scaler);
    reveal = map.Remap(reveal);
}

// The result is inactive and has empty slots until Init fills them and Show brings the panel up.
SpongeMenu& SpongeMenu::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& menu = root.AddComponent<SpongeMenu>();
    menu.Bind();
    root.SetActive(false);
    return menu;
}

void SpongeMenu::Bind() {
    const engine::WidgetFinder find(gameObject(), std::string(kDocument));
    kWidgets.Bind(*this, find);
    items.clear();
    for (int page = 1; page <= 2; ++page) {
        // Slots go into one flat list, page after page: slot k of page 2 lands at kSlotsPerPage +
        // k, which is the index FillPage computes.
        for (int k = 0; k < kSlotsPerPage; ++k) {
            const std::string path = "Page" + std::to_string(page) + "/Slot" + std::to_string(k);
            engine::GameObject* slot = find.Object(path);
            if (!slot) {
                // A missing slot still takes its place in the list; skipping it would shift all
                // later slots and put reward sponges on the wpage before.
                items.emplace_back();
                continue;
            }
            SpongeMenuItem* item = slot->GetComponent<SpongeMenuItem>();
            if (!item) item = &slot->AddComponent<SpongeMenuItem>();
            item->Bind(engine::WidgetFinder(*slot, std::string(kDocument) + "/" + path));
            items.emplace_back(*item);
            if (engine::Button* button = slot->GetComponent<engine::Button>())
                button->onClick.AddListener([self = engine::Ref<SpongeMenu>(*this), slotRef = engine::Ref<SpongeMenuItem>(*item)] {
                    // The listener holds references instead of raw pointers and checks both, so a
                    // click does nothing once the menu or the slot is gone.
                    SpongeMenu* menu = self.Get();
                    SpongeMenuItem* clicked = slotRef.Get();
                    if (menu && clicked) menu->ItemClicked(*clicked);
                });
        }
    }
    if (engine::CanvasScaler* s = gameObject().GetComponentInParent<engine::CanvasScaler>()) scaler = engine::Ref(*s);
    if (auto close = find.Ref<engine::Button>("Close")) close->onClick.AddListener(*this, &SpongeMenu::Hide);
    find.OnClick("Buy", *this, &SpongeMenu::BuySponge);
    if (auto watch = find.Ref<engine::Button>("WatchAdPopup/Watch"))
        watch->onClick.AddListener([] {
            if (RewardHandler* rewards = RewardHandler::Instance) rewards->RewardedAdRequested();
        });
    find.OnClick("WatchAdPopup/Close", *this, &SpongeMenu::HideNoMoneyPopup);
    // The back key closes the popup first, then the shop.
    BackKeyPanel::Register(gameObject(), [](engine::GameObject& shop) {
        if (SpongeMenu* menu = shop.GetComponent<SpongeMenu>()) menu->Hide();
    });
    if (engine::GameObject* popup = watchAdPopup.Get())
        BackKeyPanel::Register(*popup, [](engine::GameObject& shown) {
            if (SpongeMenu* menu = shown.GetComponentInParent<SpongeMenu>()) menu->HideNoMoneyPopup();
        });
}

void SpongeMenu::Init() {
    // The shop registered first wins. The newcomer leaves before filling its slots or touching the
    // shared instance.
    if (instance && instance != this) {
        engine::Log::Warning("SpongeMenu: a shop is registered already; this one destroys itself");
        gameObject().GetScene()->Destroy(*this);
        return;
    }
    instance = this;
    FillPage(0, false);
    FillPage(kSlotsPerPage, true);
    UpdateUnlockPrice();
}

// Fills one page from the catalogue, in catalogue order; `first` is the index of the page's first
// slot in the flat list. With `first` = kSlotsPerPage and i = 2, the page's third slot gets the
// third sponge of the list. Surplus sponges are ignored, while a list that is too short logs an
// error and leaves the rest of the slots unfilled.
void SpongeMenu::FillPage(int first, bool reward) {
    const Config::ShopData& shop = Config::GlobalConfig::Shop();
    const std::vector<Config::SpongeData> sponges = reward ? shop.GetRewardSpongeList() : shop.GetBuyableSpongeList();
    const std::string& selected = Config::Stats::Instance().selectedSpongeId;
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const auto slot = static_cast<std::size_t>(first + i);
        if (static_cast<std::size_t>(i) >= sponges.size()) {
            engine::Log::Error("SpongeMenu: the catalogue has {} {} sponges for {} slots", sponges.size(),
                               reward ? "reward" : "buyable", kSlotsPerPage);
            return;
        }
        SpongeMenuItem* item = slot < items.size() ? items[slot].Get() : nullptr;
        if (!item) continue;
        const std::string& id = sponges[static_cast<std::size_t>(i)].id;
        item->Init(id, !Owned(id), reward);
        // Only a slot whose id matches the saved selection becomes selectedSponge, which
        // SelectSponge later needs in order to deselect it.
        if (selected == id) {
            item->Select();
            selectedSponge = engine::Ref<SpongeMenuItem>(*item);
        }
    }
}

// Resets the view on each opening: page 1 in place, page 2 one page width to its right, the knobs
// to match and the popup closed, whatever state the shop was left in.
void SpongeMenu::Show() {
    if (MetaShell* app = MetaShell::Current()) app->ShopShown(true);
    gameObject().SetActive(true);
    if (engine::GameObject* popup = watchAdPopup.Get()) popup->SetActive(false);
    const float w = PageWidth();
    if (engine::RectTransform* p = page1.Get()) p->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    if (engine::RectTransform* p = page2.Get()) p->transform().SetLocalPosition({w, 0.0f, 0.0f});
    if (engine::Image* knob = pageKnob[0].Get()) {
        knob->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        knob->color = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    if (engine::Image* knob = pageKnob[1].Get()) {
        knob->transform().SetLocalScale({0.5f, 0.5f, 1.0f});
        knob->color = {1.0f, 1.0f, 1.0f, 0.5f};
    }
    _currentPage = 1;
}

void SpongeMenu::Hide() {
    if (MetaShell* app = MetaShell::Current()) app->ShopShown(false);
    // A reveal still up goes with the shop.
    if (SpongeReveal* shown = reveal.Get(); shown && shown->Shown()) shown->Hide();
    gameObject().SetActive(false);
}

// Measured in the canvas scaler's reference units, not in screen pixels. Show and MoveToPage both
// use it, so the resting positions and the slide targets agree.
float SpongeMenu::PageWidth() const { return scaler ? scaler->referenceResolution.x : kDefaultPageWidth; }

void SpongeMenu::ItemClicked(SpongeMenuItem& item) {
    // A locked slot ignores the click; buyable sponges are unlocked through BuySponge, not by
    // picking a slot.
    if (item.IsLocked()) return;
    SelectSponge(item, false);
    if (SpongeMenuItem* selected = selectedSponge.Get()) Config::Stats::ChangeSelectedSponge(selected->Id());
}

void SpongeMenu::BuySponge() {
    // Taken once, before the unlock: owning one more sponge raises the price, so computing it
    // again further down would charge and report the next sponge's price.
    const std::int32_t price = CalculateUnlockPrice();
    // Having exactly the price is enough.
    if (Config::Stats::Instance().gemCount < price) return ShowNoMoneyPopup();
    const std::string id = GetRandomLockedSpongeId();
    // Nothing is left to buy, so the purchase ends before any gems are taken.
    if (id == kNone) return;
    SpongeMenuItem* slot = nullptr;
    for (const auto& ref : items)
        if (SpongeMenuItem* item = ref.Get(); item && item->Id() == id) {
            slot = item;
            break;
        }
    // The slot only shows the purchase; when no slot carries the drawn id, the sponge is still
    // paid for and unlocked in the record.
    if (slot) SelectSponge(*slot, true);
    if (MetaShell* app = MetaShell::Current())
        app->SetGem(app->Gem() - price);
    else
        Config::Stats::Instance().gemCount -= price;
    Config::Stats::UnlockSponge(id);
    Config::Stats::ChangeSelectedSponge(id);
    // Saved after the charge, the unlock and the selection, so that the written record holds all
    // three together.
    Config::Stats::Save();
    VextAnalytics::SinkGem(RewardHandler::kPlaySource, price, id);
    // Must follow UnlockSponge, since the price is derived from the number of sponges owned.
    UpdateUnlockPrice();
    // What is left may no longer buy the next sponge: the mark says so now.
    ExclamationMarkHandler::CheckForExclamationMark();
    Reveal(id);
}

void SpongeMenu::Reveal(const std::string& id) {
    if (SpongeReveal* shown = reveal.Get()) shown->Show(id);
}

// Works from the catalogue and the record rather than from the slots, so the result doesn't depend
// on what the pages show.
std::vector<std::string> SpongeMenu::LockedBuyableSponges() {
    std::vector<std::string> locked;
    for (const Config::SpongeData& sponge : Config::GlobalConfig::Shop().GetBuyableSpongeList())
        if (!Owned(sponge.id)) locked.push_back(sponge.id);
    return locked;
}

std::string SpongeMenu::GetRandomLockedSpongeId() {
    const std::vector<std::string> locked = LockedBuyableSponges();
    if (locked.empty()) return std::string(kNone);
    // The draw is used as an index without a check, so it has to lie between 0 and size - 1; the
    // empty list is ruled out above.
    return locked[static_cast<std::size_t>(Utility::Random(static_cast<int>(locked.size())))];
}

void SpongeMenu::ShowNoMoneyPopup() {
    if (engine::GameObject* popup = watchAdPopup.Get()) popup->SetActive(true);
}

void SpongeMenu::HideNoMoneyPopup() {
    if (engine::GameObject* popup = watchAdPopup.Get()) popup->SetActive(false);
}

// Looks at the whole hierarchy, so a popup left open inside a hidden shop counts as not shown.
bool SpongeMenu::NoMoneyPopupShown() const {
    const engine::GameObject* popup = watchAdPopup.Get();
    return popup && popup->ActiveInHierarchy();
}

void SpongeMenu::OnDrag(const engine::PointerEventData& eventData) {
    engine::RectTransform* p1 = page1.Get();
    engine::RectTransform* p2 = page2.Get();
    if (!p1 || !p2) return;
    const float dx = eventData.delta.x;
    // Past either end the pages resist: they follow a tenth of the finger.
    const bool pastAnEnd = p1->AnchoredPosition().x > 0.0f || p2->AnchoredPosition().x < 0.0f;
    const float move = pastAnEnd ? dx / 10.0f : dx;
    for (engine::RectTransform* page : {p1, p2}) {
        const glm::vec2 at = page->AnchoredPosition();
        page->SetAnchoredPosition({at.x + move, at.y});
    }
}

// Settles the drag on a page, either by distance or by a flick, meaning a last movement beyond
// kFlickThreshold. The distance test compares how far each page is from the centre. With a width
// of 1080, dragging page 1 left by 600 puts the pages at -600 and 480; 480 is below 600, so page 2
// wins. The turning point is half a page, 540.
void SpongeMenu::OnEndDrag(const engine::PointerEventData& eventData) {
    engine::RectTransform* p1 = page1.Get();
    engine::RectTransform* p2 = page2.Get();
    if (!p1 || !p2) return;
    const float dx = eventData.delta.x;
    const float x1 = p1->AnchoredPosition().x;
    const float x2 = p2->AnchoredPosition().x;
    if (_currentPage == 2) {
        if (x2 > -x1 || dx > kFlickThreshold)
            MoveToPage1();
        else
            MoveToPage2();
    } else {
        if (x2 < -x1 || dx < -kFlickThreshold)
            MoveToPage2();
        else
            MoveToPage1();
    }
}

void SpongeMenu::MoveToPage(int page) {
    const float w = PageWidth();
    const bool first = page == 1;
    if (engine::RectTransform* p = page1.Get()) {
        // The earlier slide is stopped first, otherwise two tweens would pull the page towards
        // different targets.
        engine::Tween::Kill(p->transform());
        engine::Tween::MoveLocalX(p->transform(), first ? 0.0f : -w, kPageMoveSeconds).SetLink(*this);
    }
    if (engine::RectTransform* p = page2.Get()) {
        engine::Tween::Kill(p->transform());
        engine::Tween::MoveLocalX(p->transform(), first ? w : 0.0f, kPageMoveSeconds).SetLink(*this);
    }
    for (int k = 0; k < 2; ++k) {
        engine::Image* knob = pageKnob[static_cast<std::size_t>(k)].Get();
        if (!knob) continue;
        // Knob 0 belongs to page 1 and knob 1 to page 2; the current one is full size and opaque,
        // the other half of both.
        const bool on = (k == 0) == first;
        engine::Tween::Kill(knob->transform());
        engine::Tween::Kill(*knob);
        engine::Tween::Scale(knob->transform(), on ? glm::vec3(1.0f) : glm::vec3(0.5f, 0.5f, 1.0f), kPageMoveSeconds).SetLink(*this);
        engine::Tween::Fade(*knob, kImageColor, on ? 1.0f : 0.5f, kPageMoveSeconds).SetLink(*this);
    }
    // Changes at once, not when the slide ends, so a drag that interrupts the slide is judged from
    // the target page.
    _currentPage = page;
}

void SpongeMenu::MoveToPage1() { MoveToPage(1); }

// Also runs when a short drag falls back to page 2, so the mark is refreshed then too. The lock
// state is updated before the check.
void SpongeMenu::MoveToPage2() {
    MoveToPage(2);
    ExclamationMarkHandler::UpdateSpongeLockStateBasedOnStats();
    ExclamationMarkHandler::CheckForExclamationMark();
}

// The old slot is deselected before the new one is selected; in the other order, picking the
// current slot again would leave it deselected. The record isn't touched here, so callers store
// the id themselves.
void SpongeMenu::SelectSponge(SpongeMenuItem& item, bool unlock) {
    if (SpongeMenuItem* previous = selectedSponge.Get()) previous->Deselect();
    selectedSponge = engine::Ref<SpongeMenuItem>(item);
    if (unlock) item.Unlock();
    item.Select();
}

// An id that no slot carries leaves the current selection as it is.
void SpongeMenu::SelectSponge(const std::string& itemId, bool unlock) {
    for (const auto& slot : items)
        if (SpongeMenuItem* item = slot.Get(); item && item->Id() == itemId) return SelectSponge(*item, unlock);
}

void SpongeMenu::UpdateUnlockPrice() {
    if (engine::Text* label = adReward.Get())
        label->text = std::to_string(Config::GlobalConfig::Advertisement().getGemRewarded.reward);
    if (engine::Text* label = unlockPrice.Get()) label->text = std::to_string(CalculateUnlockPrice());
}

// The price grows linearly with the buyable sponges owned; reward sponges don't count. With a base
// of 100 and three owned, the next costs 300.
std::int32_t SpongeMenu::CalculateUnlockPrice() {
    std::int32_t owned = 0;
    for (const Config::SpongeData& sponge : Config::GlobalConfig::Shop().spongeData)
        if (!sponge.isReward && Owned(sponge.id)) ++owned;
    return owned * Config::GlobalConfig::GamePlay().spongePriceBase;
}

}  // namespace Manager
