#pragma once
// The cross-promotion panel: plays the cached cross-promotion videos one after another on a
// surface of the interface, and turns a tap into a visit to the promoted product's link.
//
// Waiting (level below the configured minimum, or the chosen video not cached yet: a new try
// every second) → loading (panel hidden, the player preparing) → showing (prepared: panel shown,
// one impression reported) → at the end of the video the next one. The rotation index
// "UiVextVideo.Index" survives restarts, so each run goes on where the last one stopped.
//
// A cached file that cannot be played (the player logs why) is passed over like one not cached
// yet: the next video a second later.
//
// Every impression and click goes to the analytics facade and, as two attribution events each,
// to the attribution service, with "source" (the product) and "target" (the video) attributes.

#include "game/config/GlobalConfigData.h"

#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

/// The attribution service's identifiers of a cross-promotion impression and click (its project's
/// settings: five lower-case letters each), two events each, sent in this order.
struct CrossAttributionEvents {
    std::string impressionFirst = "crimp";
    std::string impressionSecond = "crsee";
    std::string clickFirst = "crclk";
    std::string clickSecond = "crtap";
};

class UiVextVideo final : public engine::ComponentOf<UiVextVideo> {
public:
    static constexpr std::string_view kIndexKey = "UiVextVideo.Index";
    /// The panel's document; its "Surface" is the visible part, the tap target and the picture,
    /// "Surface/Name" the video's name.
    static constexpr std::string_view kDocument = "UI/UiVextVideo";
    inline static const char* const kNoVideoWarning = "No cross video available to play!";
    inline static const char* const kPreparedLine = "Cross Video Prepare Completed!";
    inline static const char* const kSourceAttribute = "source";
    inline static const char* const kTargetAttribute = "target";
    static constexpr float kRetrySeconds = 1.0f;

    /// The four attribution identifiers in force (settings of the attribution service's project).
    inline static CrossAttributionEvents attributionEvents;

    engine::Ref<engine::VideoPlayer> videoPlayer;
    /// The visible part of the panel: hidden while a video loads, shown once it is ready.
    engine::Ref<engine::GameObject> targetObject;
    /// Its main texture receives the player's texture.
    std::shared_ptr<engine::Material> targetMaterial;
    engine::Ref<engine::Button> targetButton;
    engine::Ref<engine::Text> targetText;
    /// The interface surface that draws the video picture (optional): it shows the material's
    /// texture as its sprite.
    engine::Ref<engine::Image> targetImage;

    Config::GlobalConfigData::CrossVideo currentCross;
    /// Attributes of every attribution event of the panel: "source" and "target".
    std::map<std::string, std::string> attributionData;

    /// Makes the panel from its document under `parent`, with its video player, and binds it.
    static UiVextVideo& Create(engine::Transform& parent);

    /// Calls `callback` after `seconds` of game time (at once for 0.001 s or less).
    void DelayCall(float seconds, std::function<void()> callback);

    void Start() override;
    void Update() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void PlayVideo();
    void OnVideoEnded(engine::VideoPlayer& player);
    void OnVideoFailed(engine::VideoPlayer& player, const std::string& why);
    void OnPrepared(engine::VideoPlayer& player);
    void OnClicked();
    engine::Routine DoDelayCall(float seconds, std::function<void()> callback);
    void Retry();

    // The retry's routine ends with the panel's object (the main screen hidden during play);
    // a panel still waiting arms it again when it is back.
    bool _waiting = false;
    engine::RoutineHandle _retry;

    /// The rotation index, 0 when the stored one is outside the configured list.
    static std::int32_t Index();
    static void SetIndex(std::int32_t value);
};
