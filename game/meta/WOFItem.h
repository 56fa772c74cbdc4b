#pragma once
// One slot of the wheel of fortune: its picture, its gem label and the mark that crosses it out.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetFinder.h"

namespace Manager {

class WOFItem final : public engine::ComponentOf<WOFItem> {
public:
    engine::Ref<engine::Image> image;
    /// The gem label; its text is content and never written by code.
    engine::Ref<engine::Text> amount;
    /// The crossed-out mark.
    engine::Ref<engine::GameObject> check;

    /// True once the slot has been won and crossed out.
    bool IsSelected() const { return _isSelected; }

    /// Points the scene references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;
    /// Finds the picture, the label and the mark in the slot's part of the wheel's document.
    void Bind(const engine::WidgetFinder& find);

    /// Resets the slot: picture shown, gem label unless `isSponge`, mark hidden.
    void Init(bool isSponge);
    /// Crosses the won slot out.
    void Check();

private:
    bool _isSelected = false;
};

}  // namespace Manager
