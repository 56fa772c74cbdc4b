/*
 * Plays the configured cross videos in rotation on a panel and reports their impressions and
 * clicks. Start hooks up the player's events and calls PlayVideo, which takes the stored index,
 * moves it on, looks the file up in the cache and starts the player. OnPrepared then shows the
 * surface, and the end of a video leads back to PlayVideo. A player error, an uncached file or too
 * low a level goes through Retry, which waits and calls PlayVideo again. PlayVideo fills
 * currentCross and attributionData, which the later prepare and click handlers read.
 */
#include "game/services/UiVextVideo.h"

#include "game/base/MonoEx.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/services/VextAnalytics.h"
#include "game/services/VextVideoCache.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routines.h"
#include "engine/scene/World.h"
#include "engine/scene/Scene.h"
#include "engine/ui/WidgetFinder.h"


namespace {

const std::vector<Config::GlobalConfigData::CrossVideo>& CrossVideos() {
    return Config::GlobalConfig::Advertisement().crossVideos;
}

// An attribute value: every space removed, lower case.
std::string AttributeValue(const std::string& text) {
    std::string squeezed;
    // Only the space character is dropped, so "My Game 2" becomes "mygame2" while a tab would
    // stay.
    for (char c : text)
        if (c != ' ') squeezed.push_back(c);
    return MonoEx::ToLowerInvariant(squeezed);
}

}  // namespace

UiVextVideo& UiVextVideo::Create(engine::Transform& parent) {
    engine::Scene& scene = *parent.gameObject().GetScene();
    engine::GameObject* root = nullptr;
    if (auto prefab = engine::Resources::Load<engine::GameObject>(kDocument)) root = &scene.Instantiate(*prefab, &parent);
    if (!root) {
        engine::Log::Error("{}: the panel document cannot be loaded; the panel is empty", kDocument);
        root = &scene.CreateObject("UiVextVideo", &parent);
    }
    auto& player = root->AddComponent<engine::VideoPlayer>();
    auto& panel = root->AddComponent<UiVextVideo>();
    const engine::WidgetFinder find(*root, std::string(kDocument));
    panel.videoPlayer = &player;
    panel.targetObject = find.ObjectRef("Surface");
    panel.targetButton = find.Ref<engine::Button>("Surface");
    panel.targetImage = find.Ref<engine::Image>("Surface");
    panel.targetText = find.Ref<engine::Text>("Surface/Name");
    panel.targetMaterial = std::make_shared<engine::Material>("UiVextVideo");
    return panel;
}

// The stored number is the next video to play and may equal the list size: with 3 videos, playing
// number 2 stores 3, which reads back as 0. An empty list also gives 0, so callers must check for
// that before indexing.
std::int32_t UiVextVideo::Index() {
    const std::int32_t stored = engine::Prefs::GetInt(kIndexKey, 0);
    // A negative value (a damaged store) would index before the list: it restarts the rotation too.
    return stored < 0 || static_cast<std::size_t>(stored) >= CrossVideos().size() ? 0 : stored;
}

void UiVextVideo::SetIndex(std::int32_t value) { engine::Prefs::SetInt(kIndexKey, value); }

// The references still name the source panel's objects, so each is swapped for its counterpart in
// the clone; a new reference field needs a line here too.
void UiVextVideo::OnCloned(const engine::CloneMap& map) {
    videoPlayer = map.Remap(videoPlayer);
    targetObject = map.Remap(targetObject);
    targetButton = map.Remap(targetButton);
    targetText = map.Remap(targetText);
    targetImage = map.Remap(targetImage);
}

void UiVextVideo::Start() {
    if (auto* target = targetObject.Get()) target->SetActive(false);
    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) {
        engine::Log::Error("UiVextVideo on '{}': no video player set", gameObject().name);
        return;
    }
    player->isLooping = false;
    player->source = engine::VideoPlayer::Source::Url;
    player->renderMode = engine::VideoPlayer::RenderMode::RenderTexture;
    // The listeners are attached before the first PlayVideo, so that no event of the first video
    // is missed.
    player->loopPointReached.AddListener(*this, &UiVextVideo::OnVideoEnded);
    player->prepareCompleted.AddListener(*this, &UiVextVideo::OnPrepared);
    player->errorReceived.AddListener(*this, &UiVextVideo::OnVideoFailed);
    PlayVideo();
}

void UiVextVideo::OnVideoEnded(engine::VideoPlayer&) { PlayVideo(); }

void UiVextVideo::OnVideoFailed(engine::VideoPlayer&, const std::string&) {
    if (auto* target = targetObject.Get()) target->SetActive(false);
    Retry();
}

void UiVextVideo::PlayVideo() {
    // Cleared first, so that Update starts no second retry; the paths below that wait set it again
    // through Retry.
    _waiting = false;
    if (auto* target = targetObject.Get()) target->SetActive(false);
    const auto& videos = CrossVideos();
    // An empty list ends the cycle: no retry is started.
    if (videos.empty()) {
        engine::Log::Warning("{}", kNoVideoWarning);
        return;
    }
    // This comes before the index is touched, so waiting for the level uses up no video.
    if (Config::Stats::Instance().currentLevel < Config::GlobalConfig::Advertisement().crossVideoMinLevel)
        return Retry();

    const std::int32_t i = Index();
    SetIndex(i + 1);
    currentCross = videos[static_cast<std::size_t>(i)];
    const auto file = VextVideoCache::GetFileFromCache(currentCross.url);
    if (!file) return Retry();  // the index has moved on: the next try takes the next video

    engine::VideoPlayer* player = videoPlayer.Get();
    if (!player) return;
    if (auto* text = targetText.Get()) text->text = currentCross.name;
    // Stopped first, so that every video (the same one again included) is prepared afresh and
    // reports its own impression.
    player->Stop();
    player->url = *file;
    player->Play();
    engine::Log::Info("Loading cross video from {} via {}", currentCross.url, player->url);

    attributionData[kSourceAttribute] = AttributeValue(engine::Application::ProductName());
    attributionData[kTargetAttribute] = AttributeValue(currentCross.name);

    if (auto* button = targetButton.Get()) {
        // PlayVideo runs once per video on the same button; without the removal, one click would
        // be reported once for every video started so far.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(*this, &UiVextVideo::OnClicked);
    }
}

void UiVextVideo::Retry() {
    _waiting = true;
    _retry = StartRoutine(DoDelayCall(kRetrySeconds, [this] { PlayVideo(); }));
}

void UiVextVideo::Update() {
    // PlayVideo clears _waiting, so a routine that has ended with the flag still set never reached
    // its callback; the wait is started again.
    if (_waiting && !world().GetRoutines().IsRunning(_retry)) Retry();
}

// Impressions are reported here rather than in PlayVideo, so a file that fails before it is
// prepared counts for none.
void UiVextVideo::OnPrepared(engine::VideoPlayer& player) {
    engine::Log::Info("{}", kPreparedLine);
    if (auto* target = targetObject.Get()) target->SetActive(true);
    if (targetMaterial) targetMaterial->SetMainTexture(player.texture());
    if (auto* image = targetImage.Get(); image && player.texture())
        image->sprite = std::make_shared<engine::Sprite>(currentCross.name, player.texture());
    VextAnalytics::Ad::Cross::Show(currentCross.name);
    VextAnalytics::Attribution::NewEvent(attributionEvents.impressionFirst, attributionData);
    VextAnalytics::Attribution::NewEvent(attributionEvents.impressionSecond, attributionData);
}

void UiVextVideo::OnClicked() {
    VextAnalytics::Ad::Cross::Clicked(currentCross.name);
    VextAnalytics::Attribution::NewEvent(attributionEvents.clickFirst, attributionData);
    VextAnalytics::Attribution::NewEvent(attributionEvents.clickSecond, attributionData);
    // Only http and https links are handed to the system; anything else is logged and ignored.
    engine::Application::OpenURL(currentCross.link);
}

void UiVextVideo::DelayCall(float seconds, std::function<void()> callback) {
    // A delay of 0.001 s or less runs the callback before DelayCall returns.
    if (seconds > 0.001f)
        StartRoutine(DoDelayCall(seconds, std::move(callback)));
    else if (callback)
        callback();
}

// The callback is taken by value because the coroutine outlives the call that started it and needs
// its own copy after the wait.
engine::Routine UiVextVideo::DoDelayCall(float seconds, std::function<void()> callback) {
    co_await engine::WaitForSeconds{seconds};
    if (callback) callback();
}
