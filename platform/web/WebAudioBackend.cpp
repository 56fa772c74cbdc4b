/*
 * Plays the engine's clips through the browser's Web Audio. The C++ side hands out voice ids and
 * remembers which page buffer belongs to which clip, while the JavaScript functions hold the audio
 * context, the buffers and the playing voices in one object on Module. The constructor opens that
 * object and the destructor closes it, so one backend at a time can own it. When the page offers
 * no audio context, `_open` stays false, no call reaches the page and Play returns 0.
 */
#include "platform/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// The page's side keeps the context, the buffers by number, the playing voices by id and how many
// voices were started in Module.facadiaAudio.
EM_JS(int, facadia_audio_open, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    const audio = { context: new Context(), buffers: [], voices: new Map(), started: 0 };
    Module.facadiaAudio = audio;
    // Browsers let a page sound only after a gesture: the first touch, click or key resumes it.
    const resume = () => { if (audio.context.state === "suspended") audio.context.resume(); };
    for (const type of ["pointerdown", "touchend", "keydown"])
        window.addEventListener(type, resume, { capture: true, passive: true });
    return 1;
});

// Copies the samples into the page during the call, so the caller's memory isn't needed
// afterwards. The result is an index into `buffers`; entries are only ever appended, so an index
// stays valid until the audio is closed. A length of at least 1 is asked for because Web Audio
// refuses an empty buffer.
EM_JS(int, facadia_audio_buffer, (const short* samples, int frames, int channels, int rate), {
    const audio = Module.facadiaAudio;
    const buffer = audio.context.createBuffer(channels, Math.max(frames, 1), rate);
    for (let c = 0; c < channels; ++c) {
        const out = buffer.getChannelData(c);
        // The address counts bytes and HEAP16 counts 16-bit values, hence the shift. Samples are
        // interleaved: in stereo, frame 3 of channel 1 is at offset 3 * 2 + 1 = 7. Dividing by
        // 32768 maps -32768 to -1 and 16384 to 0.5.
        for (let i = 0; i < frames; ++i) out[i] = HEAP16[(samples >> 1) + i * channels + c] / 32768;
    }
    audio.buffers.push(buffer);
    return audio.buffers.length - 1;
});

// A buffer source can be started only once, so each voice gets a new one. The id comes as a double
// because that is JavaScript's number type, exact up to 2^53. The map entry goes when the sound
// ends by itself; a looping voice stays until it is stopped.
EM_JS(void, facadia_audio_play, (double voice, int buffer, float pitch, float volume, int loop), {
    const audio = Module.facadiaAudio;
    const source = audio.context.createBufferSource();
    source.buffer = audio.buffers[buffer];
    source.loop = !!loop;
    source.playbackRate.value = pitch;
    const gain = audio.context.createGain();
    gain.gain.value = volume;
    source.connect(gain).connect(audio.context.destination);
    source.onended = () => audio.voices.delete(voice);
    audio.voices.set(voice, { source, gain });
    source.start();
    audio.started++;
});

// A voice that has already ended is no longer in the map, so stopping it does nothing. The later
// onended deletes the id once more, which is harmless because ids aren't reused.
EM_JS(void, facadia_audio_stop, (double voice), {
    const v = Module.facadiaAudio.voices.get(voice);
    if (!v) return;
    Module.facadiaAudio.voices.delete(voice);
    try { v.source.stop(); } catch (e) {}
});

// `pitch` only selects the target: non-zero sets the playback rate, zero the gain. Voices that
// have ended are ignored.
EM_JS(void, facadia_audio_set, (double voice, int pitch, float value), {
    const v = Module.facadiaAudio.voices.get(voice);
    if (!v) return;
    if (pitch) v.source.playbackRate.value = value; else v.gain.gain.value = value;
});

// Suspending the context stops its clock, so every voice holds its position and goes on from there
// when resumed.
EM_JS(void, facadia_audio_pause, (int paused), {
    const context = Module.facadiaAudio.context;
    if (paused) context.suspend(); else context.resume();
});

EM_JS(void, facadia_audio_close, (), {
    const audio = Module.facadiaAudio;
    if (audio) audio.context.close();
    Module.facadiaAudio = undefined;
});

namespace facadia::web {

WebAudioBackend::WebAudioBackend() : _open(facadia_audio_open() != 0) {}

WebAudioBackend::~WebAudioBackend() {
    if (_open) facadia_audio_close();
}

int WebAudioBackend::BufferOf(const engine::AudioClip& clip) {
    // A clip freed and another made at its address is told apart by its name and length.
    auto it = _buffers.find(&clip);
    // All three must match to reuse the buffer; otherwise the samples are uploaded again and the
    // entry for this address is replaced.
    if (it != _buffers.end() && it->second.name == clip.name && it->second.frames == clip.Frames())
        return it->second.buffer;
    const auto& samples = clip.Samples();
    const int buffer = facadia_audio_buffer(samples.data(), static_cast<int>(clip.Frames()), clip.Channels(),
                                            clip.SampleRate());
    _buffers[&clip] = {clip.name, clip.Frames(), buffer};
    return buffer;
}

engine::VoiceId WebAudioBackend::Play(const engine::AudioClip& clip, float pitch, float volume, bool loop) {
    // Clips without channels, rate or frames are turned away here, before BufferOf would ask the
    // page for a buffer it can't make. Real ids start at 1, so 0 can stand for "no voice".
    if (!_open || clip.Channels() <= 0 || clip.SampleRate() <= 0 || clip.Frames() == 0) return 0;
    const engine::VoiceId id = ++_next;
    // Web Audio plays no negative rate: a reversed voice plays forwards, as the mixer's did.
    facadia_audio_play(static_cast<double>(id), BufferOf(clip), std::max(0.01f, std::abs(pitch)), volume, loop);
    return id;
}

void WebAudioBackend::Stop(engine::VoiceId voice) {
    if (_open) facadia_audio_stop(static_cast<double>(voice));
}

void WebAudioBackend::SetPitch(engine::VoiceId voice, float pitch) {
    // Limited just as in Play, so that a voice behaves the same whether its pitch is given at the
    // start or later: -1.5 plays at 1.5 and 0 at 0.01.
    if (_open) facadia_audio_set(static_cast<double>(voice), 1, std::max(0.01f, std::abs(pitch)));
}

void WebAudioBackend::SetVolume(engine::VoiceId voice, float volume) {
    if (_open) facadia_audio_set(static_cast<double>(voice), 0, volume);
}

void WebAudioBackend::PauseAll(bool paused) {
    if (_open) facadia_audio_pause(paused ? 1 : 0);
}

}  // namespace facadia::web
