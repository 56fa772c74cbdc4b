#pragma once
// An audio source: plays one clip at a pitch and volume. Whether it is playing follows the game
// clock: a clip of length L at pitch p plays for L / |p| seconds of game time from the frame it
// was started in (for ever when looping, or at pitch 0). The backend, if any, is only told to
// start and stop the sound.

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"
#include "engine/time/Clock.h"

#include <memory>

namespace engine {

class AudioSource final : public ComponentOf<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    /// Plays without sound (read when playback starts).
    bool mute = false;

    /// Playback speed: 1 normal, 2 twice as fast (and an octave up).
    float Pitch() const { return _pitch; }
    /// Changes the pitch; a clip already playing goes on from where it is at the new speed.
    void SetPitch(float pitch);
    /// Loudness, 0..1.
    float Volume() const { return _volume; }
    /// Sets the volume, clamped to 0..1.
    void SetVolume(float volume);

    /// Plays the clip from its start (restarting it if it was playing). Logs a warning and plays
    /// nothing without a clip, or on an inactive object or a disabled source.
    void Play();
    /// Stops playing.
    void Stop();
    /// Playing now (false on an inactive object or a disabled source).
    bool IsPlaying() const;
    /// Seconds into the clip (wrapped round when looping).
    double Time() const;

    void Start() override;
    void OnDestroy() override;

private:
    Ticks Now() const;
    double PositionAt(Ticks now) const;  // seconds into the clip, not wrapped
    AudioBackend* Backend() const;

    float _pitch = 1.0f;
    float _volume = 1.0f;
    bool _playing = false;
    Ticks _anchor = 0;            // game time at which _positionAtAnchor held
    double _positionAtAnchor = 0.0;
    double _length = 0.0;         // the clip's length when it was started
    VoiceId _voice = 0;
};

}  // namespace engine
