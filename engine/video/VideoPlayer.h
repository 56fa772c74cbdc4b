#pragma once
// A video player: opens the video at `url` through the world's video backend, tells its listeners
// when it is prepared and each time playback reaches the end, and writes the current picture into
// a texture (the target texture, or one it makes itself when prepared). Playback time is game
// time: a 3 s video started now ends 3 s of game time later.
//
// Listeners may restart the player from inside a notification (a new URL, Play again); the player
// then carries on with the new playback.

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiEvent.h"
#include "engine/video/VideoBackend.h"

#include <memory>
#include <string>

namespace engine {

class VideoPlayer final : public ComponentOf<VideoPlayer> {
public:
    enum class Source { VideoClip, Url };
    enum class RenderMode { RenderTexture, ApiOnly };

    VideoPlayer() = default;
    /// A copy with the same settings and listeners, and no open video.
    VideoPlayer(const VideoPlayer& other);

    Source source = Source::Url;
    RenderMode renderMode = RenderMode::RenderTexture;
    std::string url;
    bool isLooping = false;
    bool playOnAwake = false;
    /// Where pictures go; when empty the player makes a texture of the video's size on preparing.
    std::shared_ptr<Texture> targetTexture;

    UiEvent<VideoPlayer&> prepareCompleted;
    /// Playback reached the end of the video (before it loops or stops).
    UiEvent<VideoPlayer&> loopPointReached;
    UiEvent<VideoPlayer&, const std::string&> errorReceived;

    /// Opens the video and prepares it (asynchronously); nothing if it is prepared or preparing.
    void Prepare();
    /// Plays from the current time, preparing first when needed.
    void Play();
    /// Stops advancing, keeping the time.
    void Pause();
    /// Stops and lets the video go: the next Play prepares again and starts at 0.
    void Stop();

    /// The video is open and its first picture is in the texture.
    bool IsPrepared() const { return _prepared; }
    /// Time is advancing.
    bool IsPlaying() const { return _playing; }
    /// Seconds into the video.
    double Time() const { return _time; }
    /// The video's length in seconds (0 until prepared).
    double Length() const { return _stream && _prepared ? _stream->Length() : 0.0; }
    /// The texture the player writes into (empty until prepared when no target was given).
    std::shared_ptr<Texture> texture() const { return targetTexture; }

    void Start() override;
    void Update() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Fail(const std::string& why);
    void BecomePrepared();
    void Render();
    void StartClock();

    std::unique_ptr<VideoStream> _stream;
    std::string _openedUrl;
    bool _prepared = false;
    bool _playing = false;
    bool _playWhenPrepared = false;
    double _time = 0.0;
    double _timeAtPlay = 0.0;  // _time when playback (re)started ...
    Ticks _playedAt = 0;       // ... at this game time
    unsigned _generation = 0;  // grows on every Play / Stop, so a notification can tell it was restarted
};

}  // namespace engine
