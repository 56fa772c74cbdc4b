/*
 * Drives playback as a small state machine: Update polls an open stream until it is prepared, then
 * turns game time into a playing time and has the stream write that picture. A Play that comes
 * before the stream is prepared is remembered in _playWhenPrepared and carried out by
 * BecomePrepared. Listeners run in the middle of these steps, so _generation is compared across a
 * notification to notice a restart.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/video/VideoSystem.h"
#include "engine/scene/World.h"

#include <cmath>

namespace engine {

// The copy shares the target texture, while stream, flags and clock start from their defaults.
VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : ComponentOf<VideoPlayer>(other),
      source(other.source),
      renderMode(other.renderMode),
      url(other.url),
      isLooping(other.isLooping),
      playOnAwake(other.playOnAwake),
      targetTexture(other.targetTexture),
      prepareCompleted(other.prepareCompleted),
      loopPointReached(other.loopPointReached),
      errorReceived(other.errorReceived) {}

void VideoPlayer::OnCloned(const CloneMap& map) {
    prepareCompleted.Remap(map);
    loopPointReached.Remap(map);
    errorReceived.Remap(map);
}

void VideoPlayer::Start() {
    if (playOnAwake) Play();
}

// State is cleared before listeners hear of it, so one may set a new url and call Play from inside
// errorReceived. Callers return straight afterwards.
void VideoPlayer::Fail(const std::string& why) {
    Log::Error("VideoPlayer on '{}': {} ({})", gameObject().name, why, url);
    _stream.reset();
    _openedUrl.clear();
    _prepared = _playing = _playWhenPrepared = false;
    errorReceived.Invoke(*this, why);
}

void VideoPlayer::Prepare() {
    if (_stream && _openedUrl == url) return;
    _stream.reset();
    _prepared = false;
    _time = 0.0;
    if (source != Source::Url) return Fail("only URL sources can be played");
    if (url.empty()) return Fail("no URL to play");
    auto* videos = world().GetSystem<VideoSystem>();
    if (!videos || !videos->Backend()) return Fail("no video backend");
    _stream = videos->Backend()->Open(url);
    _openedUrl = url;
}

void VideoPlayer::Play() {
    ++_generation;
    if (_stream && _openedUrl == url && _prepared) {
        // A repeated Play leaves a running clock alone.
        if (!_playing) StartClock();
        _playing = true;
        return;
    }
    // Set before Prepare, which can fail at once; Fail then clears the wish again.
    _playWhenPrepared = true;
    Prepare();
}

void VideoPlayer::Pause() { _playing = _playWhenPrepared = false; }

void VideoPlayer::Stop() {
    ++_generation;
    _stream.reset();
    _openedUrl.clear();
    _prepared = _playing = _playWhenPrepared = false;
    _time = 0.0;
}

void VideoPlayer::BecomePrepared() {
    _prepared = true;
    if (renderMode == RenderMode::RenderTexture && !targetTexture)
        targetTexture = std::make_shared<Texture>(url, _stream->Width(), _stream->Height());
    Render();
    const unsigned generation = _generation;
    prepareCompleted.Invoke(*this);
    // The stream is tested too, because Fail drops it without changing _generation.
    if (generation != _generation || !_stream) return;  // a listener restarted or stopped us
    if (_playWhenPrepared) {
        _playWhenPrepared = false;
        StartClock();
        _playing = true;
    }
}

void VideoPlayer::Render() {
    if (renderMode == RenderMode::RenderTexture && targetTexture && _stream) _stream->RenderFrame(_time, *targetTexture);
}

void VideoPlayer::StartClock() {
    _timeAtPlay = _time;
    _playedAt = world().Clock().now;
}

void VideoPlayer::Update() {
    if (_stream && !_prepared) {
        switch (_stream->Status()) {
            case VideoStreamStatus::Preparing: return;
            case VideoStreamStatus::Failed: return Fail("preparing failed: " + _stream->Error());
            case VideoStreamStatus::Prepared: BecomePrepared(); break;
        }
    }
    if (!_playing) return;
    // Time is read off the game clock, so a video of length L ends L seconds of game time after
    // the frame it started in, whichever side of this Update it was started on.
    _time = _timeAtPlay + TicksToSeconds(world().Clock().now - _playedAt);
    const double length = _stream ? _stream->Length() : 0.0;
    if (_time >= length) {
        const unsigned generation = _generation;
        loopPointReached.Invoke(*this);
        if (generation != _generation) return;  // a listener started something else
        if (isLooping && length > 0.0) {
            // Keeps the overshoot: with a length of 3 s, a time of 3.1 wraps to 0.1 and the clock
            // restarts from there, so loops do not drift.
            _time = std::fmod(_time, length);
            StartClock();
        } else {
            _time = length;
            _playing = false;
        }
    }
    Render();
}

}  // namespace engine
