/*
 * Switches a wheel slot between its open look, set by Init, and its won look, set by Check; each
 * widget is tested for null first, so a slot lacking one still changes the others.
 */
#include "game/meta/WOFItem.h"

namespace Manager {

namespace {

template <class T>
void SetShown(const engine::Ref<T>& widget, bool shown) {
    if (T* w = widget.Get()) w->gameObject().SetActive(shown);
}

}  // namespace

void WOFItem::OnCloned(const engine::CloneMap& map) {
    image = map.Remap(image);
    amount = map.Remap(amount);
    check = map.Remap(check);
}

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
    transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

}  // namespace Manager
