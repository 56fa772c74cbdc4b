#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace assets {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double Note(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }
// Named pitches used below (A4 = 0).
const double G4 = Note(-2), C5 = Note(3), D5 = Note(5), E5 = Note(7), G5 = Note(10), A5 = Note(12), C6 = Note(15),
             E6 = Note(19), G6 = Note(22), B6 = Note(26);

double Triangle(double phase) {
    const double t = phase / kTwoPi - std::floor(phase / kTwoPi);
    return 4.0 * std::abs(t - 0.5) - 1.0;
}

// A fixed-seed generator, so noise is the same on every run.
struct Noise {
    std::uint32_t state = 0x9E3779B9u;
    double Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

class Track {
public:
    explicit Track(double seconds) : _buffer(static_cast<std::size_t>(seconds * kSampleRate), 0.0) {}

    /// A tone from `start` lasting `length`: attack then exponential decay, gliding from `f0` to
    /// `f1`, with a triangle share `edge` (0 pure sine) and an octave partial `bright`.
    void Tone(double start, double length, double f0, double f1, double level, double decay, double edge = 0,
              double bright = 0) {
        double phase = 0;
        const std::size_t from = static_cast<std::size_t>(start * kSampleRate);
        const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
        for (std::size_t i = 0; i < count && from + i < _buffer.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double f = f0 + (f1 - f0) * std::min(1.0, t / length);
            phase += kTwoPi * f / kSampleRate;
            const double attack = std::min(1.0, t / 0.004);
            const double env = attack * std::exp(-t * decay);
            const double wave = (1 - edge) * std::sin(phase) + edge * Triangle(phase) + bright * std::sin(2 * phase);
            _buffer[from + i] += level * env * wave;
        }
    }

    /// Noise through a one-pole low-pass whose cut-off moves from `c0` to `c1` (0..1), under a
    /// rise-and-fall envelope.
    void Breath(double start, double length, double c0, double c1, double level) {
        Noise noise;
        double low = 0;
        const std::size_t from = static_cast<std::size_t>(start * kSampleRate);
        const std::size_t count = static_cast<std::size_t>(length * kSampleRate);
        for (std::size_t i = 0; i < count && from + i < _buffer.size(); ++i) {
            const double t = static_cast<double>(i) / static_cast<double>(count);
            const double cut = c0 + (c1 - c0) * t;
            low += cut * (noise.Next() - low);
            _buffer[from + i] += level * std::sin(std::numbers::pi * t) * low;
        }
    }

    /// Fades the ends, normalises the peak and converts to 16 bits.
    std::vector<std::int16_t> Finish(double fadeIn = 0.002, double fadeOut = 0.012) {
        const std::size_t n = _buffer.size();
        const std::size_t in = static_cast<std::size_t>(fadeIn * kSampleRate);
        const std::size_t out = static_cast<std::size_t>(fadeOut * kSampleRate);
        for (std::size_t i = 0; i < n; ++i) {
            double g = 1;
            if (i < in) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(in));
            if (i + out >= n) g *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(n - 1 - i) / static_cast<double>(out));
            _buffer[i] *= g;
        }
        double peak = 0;
        for (double v : _buffer) peak = std::max(peak, std::abs(v));
        const double target = std::pow(10.0, kPeakDbfs / 20.0) * 32767.0;
        const double gain = peak > 0 ? target / peak : 0;
        std::vector<std::int16_t> pcm(n);
        for (std::size_t i = 0; i < n; ++i) pcm[i] = static_cast<std::int16_t>(std::lround(_buffer[i] * gain));
        return pcm;
    }

private:
    std::vector<double> _buffer;
};

Sound Make(std::string name, double seconds, const std::function<void(Track&)>& compose) {
    Track t(seconds);
    compose(t);
    return {std::move(name), t.Finish()};
}

void PutLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::string SoundPath(const std::string& name) { return "Sounds/" + name; }

std::vector<Sound> MakeSounds() {
    std::vector<Sound> s;
    // A wall is done: a bright rising arpeggio.
    s.push_back(Make("sideComplete", 0.5, [](Track& t) {
        const double notes[] = {C5, E5, G5, C6};
        for (int i = 0; i < 4; ++i) t.Tone(0.07 * i, 0.5 - 0.07 * i, notes[i], notes[i], 0.5, 7, 0.3, 0.15);
    }));
    // A soft pop.
    s.push_back(Make("button", 0.09, [](Track& t) { t.Tone(0, 0.09, 900, 520, 0.8, 40, 0.1); }));
    // The wheel's peg: a tiny woody tick, short enough to repeat many times a second.
    s.push_back(Make("wofArrow", 0.045, [](Track& t) {
        t.Tone(0, 0.045, 2100, 1500, 0.6, 90, 0.4);
        t.Tone(0, 0.045, 700, 600, 0.3, 70);
    }));
    // The wheel slides in: a rising glide with a shimmer on top.
    s.push_back(Make("wofAppear", 0.55, [](Track& t) {
        t.Tone(0, 0.55, 330, 990, 0.45, 3, 0.4);
        t.Tone(0.2, 0.35, G6, G6, 0.12, 8);
        t.Breath(0, 0.45, 0.02, 0.2, 0.6);
    }));
    // The wheel stops on a prize: a two-note bell.
    s.push_back(Make("wofSelected", 0.7, [](Track& t) {
        t.Tone(0, 0.7, G5, G5, 0.45, 5, 0.1, 0.25);
        t.Tone(0.12, 0.58, C6, C6, 0.5, 5, 0.1, 0.25);
        t.Tone(0.12, 0.58, C6 * 2.76, C6 * 2.76, 0.06, 12);
    }));
    // The level is won: a short fanfare ending on a held chord.
    s.push_back(Make("win", 1.3, [](Track& t) {
        const double run[] = {C5, E5, G5};
        for (int i = 0; i < 3; ++i) t.Tone(0.1 * i, 0.18, run[i], run[i], 0.4, 9, 0.5);
        const double chord[] = {C5, E5, G5, C6};
        for (double f : chord) t.Tone(0.32, 0.98, f, f, 0.28, 3.2, 0.35, 0.1);
    }));
    // The curtain slides: a breathy swoosh.
    s.push_back(Make("transition", 0.45, [](Track& t) {
        t.Breath(0, 0.45, 0.03, 0.25, 1.0);
        t.Tone(0, 0.45, 220, 440, 0.12, 4);
    }));
    // A gem lands in the balance: a glassy ding.
    s.push_back(Make("gemCollected", 0.2, [](Track& t) {
        t.Tone(0, 0.2, E6, E6, 0.5, 18, 0, 0.2);
        t.Tone(0.02, 0.18, B6, B6, 0.3, 24);
    }));
    // The sponge slides: a squishy low bloop, over before the next slide can start.
    s.push_back(Make("spongeMove", 0.075, [](Track& t) {
        t.Tone(0, 0.075, 260, 150, 0.8, 30, 0.15);
        t.Breath(0, 0.05, 0.05, 0.02, 0.25);
    }));
    // A level begins: "ta-da" upwards.
    s.push_back(Make("levelStart", 0.55, [](Track& t) {
        t.Tone(0, 0.16, G4, G4, 0.45, 10, 0.4);
        t.Tone(0.13, 0.42, D5, D5, 0.5, 5, 0.4, 0.1);
        t.Tone(0.13, 0.42, A5, A5, 0.15, 6);
    }));
    return s;
}

std::string EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate) {
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    PutLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLe(out, static_cast<std::uint32_t>(sampleRate) * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out += "data";
    PutLe(out, dataBytes, 4);
    for (std::int16_t v : samples) PutLe(out, static_cast<std::uint16_t>(v), 2);
    return out;
}

}  // namespace assets
