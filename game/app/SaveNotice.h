#pragma once
// The small notice on the main screen about the player's saved progress. What opening the store
// found (read-only, could not be opened, damaged and restored, damaged beyond restoring) is said
// once per run, the first time the main screen is up with no splash or curtain over it; a save
// that fails later in the run (a full disk, say) is said as soon as the main screen is up again,
// once for each time saving starts to fail. It goes away after a few seconds.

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
    /// The text for a store that was damaged or gone astray and came back from its last good copy.
    static constexpr std::string_view kRestoredText = "Your saved progress was damaged and has been restored";
    /// The text for a store that was damaged with nothing to restore it from.
    static constexpr std::string_view kFreshText = "Your saved progress was damaged and could not be restored";
    /// The text for a level whose files could not be read; the game tries again by itself.
    static constexpr std::string_view kLevelUnreadText = "The level could not be loaded just now; the game tries again";
    /// The text for a save that failed during play; the game keeps the progress and tries again.
    static constexpr std::string_view kSaveFailedText = "Progress could not be saved just now; the game keeps it and tries again";

    /// The notice's panel (inactive while not shown).
    engine::Ref<engine::GameObject> panel;
    /// The notice's text.
    engine::Ref<engine::Text> message;

    /// A copy of the notice's document under `parent` (the main screen), with this component on its
    /// root, bound.
    static SaveNotice& Create(engine::Transform& parent);
    /// Shows what is to be said about the store, when the main screen is up.
    void Update() override;
    /// Points the references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;
    /// Whether the notice has been shown this run.
    bool WasShown() const { return _shown; }

private:
    void Show(std::string_view text);
    void Hide();
    bool _shown = false;
    bool _openingTold = false;
    int _failuresTold = 0;       // the store's save failures already said
    int _levelFailuresTold = 0;  // the play controller's unread levels already said
};

}  // namespace Manager
