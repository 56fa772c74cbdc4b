/*
 * Keeps a clip's position on the game clock and mirrors it to a backend voice when there is a
 * device. The position is stored as an anchor, a clock time and the position held then, from which
 * PositionAt extrapolates. IsPlaying and Time work from that on request, so a clip that runs out
 * leaves _playing set until Stop.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

Ticks AudioSource::Now() const { return world().Clock().now; }

AudioBackend* AudioSource::Backend() const {
    auto* audio = world().GetSystem<AudioSystem>();
    return audio && audio->Backend().HasDevice() ? &audio->Backend() : nullptr;
}

double AudioSource::PositionAt(Ticks now) const {
    // The pitch counts by magnitude: 3 seconds after an anchor at 1.0, pitch -2 gives 1 + 3 * 2 =
    // 7.
    return _positionAtAnchor + TicksToSeconds(now - _anchor) * std::fabs(static_cast<double>(_pitch));
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch)) {
        Log::Error("AudioSource on '{}': pitch NaN refused", gameObject().name);
        return;
    }
    if (_playing) {
        // The position is banked before the pitch changes. Otherwise 4 seconds played at pitch 1
        // would jump to 8 on a change to 2.
        const Ticks now = Now();
        _positionAtAnchor = PositionAt(now);
        _anchor = now;
    }
    _pitch = pitch;
    if (_voice)
        if (AudioBackend* b = Backend()) b->SetPitch(_voice, pitch);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (_voice)
        if (AudioBackend* b = Backend()) b->SetVolume(_voice, _volume);
}

void AudioSource::Play() {
    if (!clip) {
        Log::Warning("AudioSource on '{}': Play without a clip", gameObject().name);
        return;
    }
    if (!enabled || !gameObject().ActiveInHierarchy()) {
        Log::Warning("AudioSource on '{}': cannot play while disabled or inactive", gameObject().name);
        return;
    }
    Stop();
    _playing = true;
    _anchor = Now();
    _positionAtAnchor = 0.0;
    _length = clip->Length();
    // A muted source gets no voice, yet its time runs on.
    if (AudioBackend* b = Backend(); b && !mute) _voice = b->Play(*clip, _pitch, _volume, loop);
}

void AudioSource::Stop() {
    if (_voice)
        if (AudioBackend* b = Backend()) b->Stop(_voice);
    _voice = 0;
    _playing = false;
}

bool AudioSource::IsPlaying() const {
    if (!_playing || !enabled || !gameObject().ActiveInHierarchy()) return false;
    if (loop || _pitch == 0.0f) return true;
    return PositionAt(Now()) < _length;
}

double AudioSource::Time() const {
    if (!_playing) return 0.0;
    const double p = PositionAt(Now());
    // Position 7 in a looping 3-second clip reads as 1.
    if (loop && _length > 0.0) return std::fmod(p, _length);
    return std::min(p, _length);
}

void AudioSource::Start() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
