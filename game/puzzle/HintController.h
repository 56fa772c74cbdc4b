#pragma once
// The hint of a challenging level: after a rewarded video, the next slide of a shortest line that
// paints the current wall from where the sponge stands, shown as an arrow on the wall for a
// moment; or, when the moves left cannot finish the building even by shortest lines, a few words
// saying so. Giving up the wait for the video loses nothing.

#include "game/puzzle/Wall.h"

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

#include <optional>
#include <string>

namespace Manager {

class HintController final : public engine::ComponentOf<HintController> {
public:
    /// The analytics placement of the hint's video.
    static constexpr const char* kPlacement = "Hint";
    /// Picture of the arrow (points right as drawn).
    static constexpr const char* kArrowPicture = "Images/Hint/Arrow";
    /// How long the arrow stays on the wall.
    static constexpr float kArrowSeconds = 2.0f;
    /// How long the words stay up.
    static constexpr float kMessageSeconds = 3.0f;
    static constexpr const char* kTooFewMovesText = "Not enough moves left to finish the building";
    static constexpr const char* kNoLineText = "This wall cannot be finished from here";
    static constexpr const char* kUnknownText = "No hint can be worked out for this wall";

    static inline HintController* Instance = nullptr;

    /// The play screen's hint control.
    engine::Ref<engine::Button> button;
    /// Where the words are written.
    engine::Ref<engine::Text> message;

    void Awake() override;
    void OnDestroy() override;
    /// Points the widget references at the copied tree.
    void OnCloned(const engine::CloneMap& map) override;
    /// Offers the control only while a challenging level is in play; takes the arrow away once
    /// the sponge has left its cell or the wall or the play it was for is over.
    void Update() override;

    /// The control: the video, then the hint.
    void ShowHintAd();
    /// Answers the hint for the wall in play now (what the video pays for).
    void ShowHint();
    /// A hint video is being waited for.
    bool WaitingForVideo() const { return _waiting; }
    /// The player gave up the wait: the video's later answer shows nothing, the level goes on.
    void CancelWait();

    /// The slide the arrow shows; none when no arrow is up.
    std::optional<Building::Dir> ShownSlide() const;
    /// The words up now; empty when none.
    std::string MessageShown() const;

private:
    bool Offered() const;
    void ShowArrow(Building::Dir d);
    void HideArrow();
    void Say(const char* words);
    void HideMessage();

    bool _waiting = false;
    int _waitSerial = 0;
    std::optional<Building::Dir> _shown;
    int _shownPlay = -1;
    int _shownWall = -1;
    glm::ivec2 _shownAt{-1, -1};
    engine::Ref<engine::GameObject> _arrow;
    engine::DelayedCallHandle _arrowTimer;
    engine::DelayedCallHandle _messageTimer;
};

}  // namespace Manager
