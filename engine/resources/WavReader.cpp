/*
 * Decodes 16-bit PCM sound from a RIFF/WAVE byte string into an AudioClip. Parse walks the chunks
 * and has ReadFormat vet the format before any sample is touched, so the frame count and sample
 * copy can rely on its limits. ReadWav then either copies the samples at once or hands the clip a
 * loader that reads and parses the file again, and accepts it only if rate, channels and length
 * still match.
 */
#include "engine/resources/WavReader.h"

#include "engine/log/Log.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>

namespace engine {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 768000;

// Little-endian, whatever the host's byte order: 44 AC 00 00 gives 44100. The casts through
// unsigned char stop bytes of 0x80 and above from being sign-extended. The caller must make sure
// that four bytes exist from `at`.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

struct Format {
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint16_t blockAlign = 0;
};

std::optional<Format> ReadFormat(std::string_view chunk, std::string& error) {
    if (chunk.size() < 16) {
        error = "format chunk too short";
        return std::nullopt;
    }
    std::uint16_t tag = U16(chunk, 0);
    if (tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID at offset 24.
        if (chunk.size() < 40) {
            error = "extensible format chunk too short";
            return std::nullopt;
        }
        tag = U16(chunk, 24);
    }
    if (tag != kFormatPcm) {
        error = fmt::format("format {} is not PCM", tag);
        return std::nullopt;
    }
    Format f{U16(chunk, 2), U32(chunk, 4), U16(chunk, 12)};
    const std::uint16_t bits = U16(chunk, 14);
    if (bits != 16) {
        error = fmt::format("{} bits per sample (only 16 are supported)", bits);
        return std::nullopt;
    }
    if (f.channels < 1 || f.channels > kMaxChannels) {
        error = fmt::format("{} channels", f.channels);
        return std::nullopt;
    }
    if (f.sampleRate < 1 || f.sampleRate > kMaxSampleRate) {
        error = fmt::format("sample rate {}", f.sampleRate);
        return std::nullopt;
    }
    // A frame is one 16-bit sample per channel, so stereo needs exactly 4. As channels is at least
    // 1 here, this also guarantees a non-zero block align, by which FramesOf divides.
    if (f.blockAlign != f.channels * 2) {
        error = fmt::format("block align {} does not match {} channels of 16 bits", f.blockAlign, f.channels);
        return std::nullopt;
    }
    return f;
}

// `data` is a view into the bytes given to Parse, so those bytes must outlive this value.
struct Parsed {
    Format format;
    std::string_view data;
};

std::optional<Parsed> Parse(std::string_view bytes, std::string& error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    std::optional<Format> format;
    std::optional<std::string_view> data;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = U32(bytes, at + 4);
        at += 8;
        // The loop condition keeps `at` within the file after the 8-byte header, so the
        // subtraction cannot wrap, as it could if `size` were added to `at` instead.
        if (size > bytes.size() - at) {
            error = fmt::format("chunk '{}' of {} bytes runs past the end of the file", id, size);
            return std::nullopt;
        }
        const std::string_view chunk = bytes.substr(at, size);
        if (id == "fmt ") {
            if (format) {
                error = "two format chunks";
                return std::nullopt;
            }
            format = ReadFormat(chunk, error);
            if (!format) return std::nullopt;
        } else if (id == "data" && !data) {
            // Only the first data chunk counts; later ones are skipped. It may come before the
            // format chunk, since the two are matched up after the loop.
            data = chunk;
        }
        // A chunk of 5 bytes advances by 6. If a last odd chunk lacks its padding byte, `at` ends
        // one past the file and the loop stops.
        at += size + (size & 1u);  // chunks are padded to an even length
    }
    if (!format) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (!data) {
        error = "no data chunk";
        return std::nullopt;
    }
    return Parsed{*format, *data};
}

// A trailing partial frame carries no whole sample for every channel; it is dropped.
std::size_t FramesOf(const Parsed& p) { return p.data.size() / p.format.blockAlign; }

// Sized from whole frames: 10 bytes of stereo make 2 frames and 4 samples, and the last 2 bytes
// are left out.
std::vector<std::int16_t> SamplesOf(const Parsed& p) {
    std::vector<std::int16_t> samples(FramesOf(p) * p.format.channels);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(U16(p.data, i * 2));
    return samples;
}

}  // namespace

std::shared_ptr<AudioClip> ReadWav(std::string_view bytes, std::string name, std::string& error, WavReread reread) {
    const std::optional<Parsed> parsed = Parse(bytes, error);
    if (!parsed) return nullptr;
    const int rate = static_cast<int>(parsed->format.sampleRate);
    const int channels = parsed->format.channels;
    if (!reread) return std::make_shared<AudioClip>(std::move(name), rate, channels, SamplesOf(*parsed));
    const std::size_t frames = FramesOf(*parsed);
    // The loader may run long after `bytes` has gone, so it captures plain values and never the
    // parsed view. The name is copied here because both the clip and the loader need it.
    return std::make_shared<AudioClip>(name, rate, channels, frames, [reread = std::move(reread), name, rate,
                                                                     channels, frames] {
        std::string again;
        std::string why;
        if (!reread(again)) {
            Log::Error("sound '{}' could not be read again for its samples; it plays silent", name);
            return std::vector<std::int16_t>();
        }
        const std::optional<Parsed> now = Parse(again, why);
        if (!now || static_cast<int>(now->format.sampleRate) != rate || now->format.channels != channels ||
            FramesOf(*now) != frames) {
            // The file changed since it was loaded: silence at its length rather than a sound the
            // game did not time.
            Log::Error("sound '{}' could not be decoded ({}); it plays silent", name, now ? "it changed" : why);
            return std::vector<std::int16_t>();
        }
        return SamplesOf(*now);
    });
}

}  // namespace engine
