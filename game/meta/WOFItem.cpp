/*
 * Switches a wheel slot between two looks, open and crossed out. The wheel calls Init on each
 * reset and Check on the slot won before a second spin, then reads the flag through IsSelected to
 * hop past it.
 */
#include "game/meta/WOFItem.h"

#include "engine/ui/WidgetTable.h"

namespace Manager {

namespace {

template <class T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
    if (T* w = widget.Get()) w->gameObject().SetActive(shown);
}

// A slot's widgets, below the slot.
const engine::WidgetTable<WOFItem> kWidgets{
    {"Picture", &WOFItem::image},
    {"Amount", &WOFItem::amount},
    {"Check", &WOFItem::check},
};

}  // namespace

void WOFItem::OnCloned(const engine::CloneMap& map) { kWidgets.Remap(*this, map); }

void WOFItem::Bind(const engine::WidgetFinder& find) { kWidgets.Bind(*this, find); }

void WOFItem::Init(bool isSponge) {
    _isSelected = false;
    SetShown(image, true);
    SetShown(amount, !isSponge);
    if (engine::GameObject* mark = check.Get()) mark->SetActive(false);
}

void WOFItem::Check() {
    _isSelected = true;
    SetShown(image, false);
    SetShown(amount, false);
    if (engine::GameObject* mark = check.Get()) mark->SetActive(true);
    // Undoes the enlargement the slot was given when it won, so it matches its neighbours in the
    // next spin.
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace Manager
