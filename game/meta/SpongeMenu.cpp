#include "game/meta/SpongeMenu.h"

#include "game/app/ApplicationManager.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/meta/PanelDocument.h"

#include "engine/ui/WidgetFinder.h"
#include "game/meta/RewardHandler.h"

#include "engine/ui/Button.h"

#include <algorithm>
#include <string>

namespace Manager {

namespace {

bool Owned(const std::string& id) {
    const auto& owned = Config::Stats::Instance().unlockedSponges;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

}  // namespace

void SpongeMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SpongeMenu::OnCloned(const engine::CloneMap& map) {
    page1 = map.Remap(page1);
    page2 = map.Remap(page2);
    for (auto& knob : pageKnob) knob = map.Remap(knob);
    selectedSponge = map.Remap(selectedSponge);
    for (auto& item : items) item = map.Remap(item);
    watchAdPopup = map.Remap(watchAdPopup);
    adReward = map.Remap(adReward);
    unlockPrice = map.Remap(unlockPrice);
    scaler = map.Remap(scaler);
}

SpongeMenu& SpongeMenu::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& menu = root.AddComponent<SpongeMenu>();
    menu.Bind();
    root.SetActive(false);
    return menu;
}

void SpongeMenu::Bind() {
    const engine::WidgetFinder find(gameObject(), std::string(kDocument));
    page1 = find.Ref<engine::RectTransform>("Page1");
    page2 = find.Ref<engine::RectTransform>("Page2");
    pageKnob[0] = find.Ref<engine::Image>("Knobs/Knob0");
    pageKnob[1] = find.Ref<engine::Image>("Knobs/Knob1");
    items.clear();
    for (int page = 1; page <= 2; ++page) {
        for (int k = 0; k < kSlotsPerPage; ++k) {
            const std::string path = "Page" + std::to_string(page) + "/Slot" + std::to_string(k);
            engine::GameObject* slot = find.Object(path);
            if (!slot) {
                items.emplace_back();
                continue;
            }
            SpongeMenuItem* item = slot->GetComponent<SpongeMenuItem>();
            if (!item) item = &slot->AddComponent<SpongeMenuItem>();
            item->backGround = find.Ref<engine::Image>(path);
            item->spongeImage = find.Ref<engine::Image>(path + "/Picture");
            items.emplace_back(*item);
        }
    }
    watchAdPopup = find.ObjectRef("WatchAdPopup");
    adReward = find.Ref<engine::Text>("WatchAdPopup/Watch/Amount");
    unlockPrice = find.Ref<engine::Text>("Buy/Price");
    if (engine::CanvasScaler* s = gameObject().GetComponentInParent<engine::CanvasScaler>()) scaler = engine::Ref(*s);
    if (auto close = find.Ref<engine::Button>("Close")) close->onClick.AddListener(*this, &SpongeMenu::Hide);
    if (auto watch = find.Ref<engine::Button>("WatchAdPopup/Watch"))
        watch->onClick.AddListener([] {
            if (RewardHandler* rewards = RewardHandler::Instance) rewards->RewardedAdRequested();
        });
    if (auto close = find.Ref<engine::Button>("WatchAdPopup/Close"))
        close->onClick.AddListener([popup = watchAdPopup] {
            if (engine::GameObject* p = popup.Get()) p->SetActive(false);
        });
}

void SpongeMenu::Init() {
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
        if (selected == id) {
            item->Select();
            selectedSponge = engine::Ref<SpongeMenuItem>(*item);
        }
    }
}

void SpongeMenu::Show() {
    if (ApplicationManager* app = ApplicationManager::instance) app->state = State::Shop;
    gameObject().SetActive(true);
    if (engine::GameObject* popup = watchAdPopup.Get()) popup->SetActive(false);
    const float w = scaler ? scaler->referenceResolution.x : 1080.0f;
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
    if (ApplicationManager* app = ApplicationManager::instance) app->state = State::Main;
    gameObject().SetActive(false);
}

void SpongeMenu::SelectSponge(SpongeMenuItem& item, bool unlock) {
    if (SpongeMenuItem* previous = selectedSponge.Get()) previous->Deselect();
    selectedSponge = engine::Ref<SpongeMenuItem>(item);
    if (unlock) item.Unlock();
    item.Select();
}

void SpongeMenu::SelectSponge(const std::string& itemId, bool unlock) {
    for (const auto& slot : items)
        if (SpongeMenuItem* item = slot.Get(); item && item->Id() == itemId) return SelectSponge(*item, unlock);
}

void SpongeMenu::UpdateUnlockPrice() {
    if (engine::Text* label = adReward.Get())
        label->text = std::to_string(Config::GlobalConfig::Advertisement().getGemRewarded.reward);
    if (engine::Text* label = unlockPrice.Get()) label->text = std::to_string(CalculateUnlockPrice());
}

std::int32_t SpongeMenu::CalculateUnlockPrice() {
    std::int32_t owned = 0;
    for (const Config::SpongeData& sponge : Config::GlobalConfig::Shop().spongeData)
        if (!sponge.isReward && Owned(sponge.id)) ++owned;
    return owned * Config::GlobalConfig::GamePlay().spongePriceBase;
}

}  // namespace Manager
