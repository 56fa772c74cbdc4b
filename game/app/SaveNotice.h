#pragma once
// The small notice on the main screen that progress cannot be saved this run (the store is
// read-only or could not be opened and lives in memory). It shows once per run, the first time the
// main screen is up with no splash or curtain over it, and goes away after a few seconds.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace Manager {

class SaveNotice final : public engine::ComponentOf<SaveNotice> {
public:
    /// The notice's document.
    static constexpr std::string_view kDocument = "UI/SaveNotice";
    /// How long the notice stays, in seconds of game time.
    static constexpr float kShowSeconds = 6.0f;
    /// The text for a store that can be read but not written.
    static constexpr std::string_view kReadOnlyText = "Progress cannot be saved: the game's data folder is read-only";
    /// The text for a store that could not be opened at all.
    static constexpr std::string_view kMemoryOnlyText = "Progress cannot be saved this time: the game's data could not be opened";

    /// The notice's panel (inactive while not shown).
    engine::Ref<engine::GameObject> panel;
    /// The notice's text.
    engine::Ref<engine::Text> message;

    /// A copy of the notice's document under `parent` (the main screen), with this component on its
    /// root, bound.
    static SaveNotice& Create(engine::Transform& parent);
    /// Shows the notice once, when the main screen is up and the store cannot save.
    void Update() override;
    /// Points the references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;
    /// Whether the notice has been shown this run.
    bool WasShown() const { return _shown; }

private:
    void Hide();
    bool _shown = false;
};

}  // namespace Manager
