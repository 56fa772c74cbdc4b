/*
 * Checks how sound and picture files are read, both straight from bytes and through the resource
 * loader. Small helpers assemble WAV and PNG files in memory, so each test can spoil exactly one
 * thing in an otherwise good file. The reader tests pass these bytes in directly, while the
 * fixture tests write them below a temporary root and load them by path without extension. Loading
 * yields sizes and lengths first and decodes the content later, so the later tests damage or
 * replace data between those two steps and watch the log.
 */
#include "ResourceRoots.h"

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/WavReader.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using facadia::test::ResourceRoots;

// Appends the lowest byte first, as RIFF files store numbers: Le(300, 2) gives 0x2C, 0x01. Bytes
// above the requested count are dropped.
std::string Le(std::uint32_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The default claimedSize means "use the real size"; another value lets a test lie about the
// length without changing the body. An odd body gets a padding byte that the size does not count,
// so "abc" is stored as four bytes with size 3.
std::string Chunk(const std::string& id, const std::string& body, std::uint32_t claimedSize = UINT32_MAX) {
    std::string c = id + Le(claimedSize == UINT32_MAX ? static_cast<std::uint32_t>(body.size()) : claimedSize, 4) + body;
    if (body.size() % 2) c += '\0';
    return c;
}

std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    // One frame holds a sample for each channel: 2 channels of 16 bits make 4 bytes, and at 8000
    // Hz the byte rate written below is 32000.
    const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
    return Chunk("fmt ", Le(tag, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * align, 4) + Le(align, 2) + Le(bits, 2));
}

std::string Samples(std::initializer_list<std::int16_t> values) {
    std::string s;
    for (std::int16_t v : values) s += Le(static_cast<std::uint16_t>(v), 2);
    return s;
}

// The RIFF size counts the four letters of WAVE and the chunks, but not the eight bytes before
// them.
std::string Riff(const std::string& chunks) { return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks; }

TEST(WavReader, ReadsPcm16WhateverTheChunkOrder) {
    const std::string data = Samples({1, -2, 300, -32768});
    // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask and 16 for the
    // subformat, whose first two bytes carry the real tag, 1 for PCM. The filler after them shows
    // that the reader goes by those two bytes.
    const std::string extensible =
        Chunk("fmt ", Le(0xFFFE, 2) + Le(2, 2) + Le(8000, 4) + Le(32000, 4) + Le(4, 2) + Le(16, 2) + Le(22, 2) +
                          Le(16, 2) + Le(3, 4) + Le(1, 2) + std::string(14, '\x01'));
    struct Case {
        const char* label;
        std::string bytes;
        int channels, rate;
    };
    // The odd LIST chunk checks that the padding byte is skipped; otherwise the format chunk after
    // it would be read one byte off. The last case has 9 bytes of data in 2-byte frames, so the
    // ninth byte is left out.
    const Case cases[] = {
        {"plain", Riff(Fmt(1, 1, 22050, 16) + Chunk("data", data)), 1, 22050},
        {"data first, odd chunk between", Riff(Chunk("data", data) + Chunk("LIST", "abc") + Fmt(1, 2, 44100, 16)), 2, 44100},
        {"extensible", Riff(extensible + Chunk("data", data)), 2, 8000},
        {"partial frame dropped", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", data + "x")), 1, 8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        const auto clip = engine::ReadWav(c.bytes, "clip", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), c.rate);
        // Samples are kept interleaved, so the same four values come back whether they make four
        // mono frames or two stereo ones.
        EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, -2, 300, -32768}));
    }
}

TEST(WavReader, RefusesBrokenOrUnsupportedFiles) {
    const std::string data = Chunk("data", Samples({1, 2, 3, 4}));
    const std::string fmt = Fmt(1, 1, 8000, 16);
    struct Case {
        const char* label;
        std::string bytes;
        const char* fragment;
    };
    // Apart from the first two, each case is a proper RIFF file with a single fault. The huge size
    // is close to the 32-bit limit, so a reader that added it to an offset in 32 bits would wrap
    // round and miss the overrun.
    const Case cases[] = {
        {"empty", "", "not a RIFF"},
        {"not wave", "RIFF\x04\0\0\0AVI ", "not a RIFF"},
        {"no format", Riff(data), "no format chunk"},
        {"no data", Riff(fmt), "no data chunk"},
        {"data runs past the end", Riff(fmt + Chunk("data", "abcd", 1'000'000)), "runs past the end"},
        {"huge chunk size", Riff(Chunk("fmt ", "x", 0xFFFFFFF0u)), "runs past the end"},
        {"short format", Riff(Chunk("fmt ", "12345678") + data), "format chunk too short"},
        {"8-bit", Riff(Fmt(1, 1, 8000, 8) + data), "8 bits"},
        {"float", Riff(Fmt(3, 1, 8000, 32) + data), "not PCM"},
        {"no channels", Riff(Fmt(1, 0, 8000, 16) + data), "0 channels"},
        {"zero rate", Riff(Fmt(1, 1, 0, 16) + data), "sample rate 0"},
        {"two formats", Riff(fmt + fmt + data), "two format chunks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string error;
        EXPECT_FALSE(engine::ReadWav(c.bytes, "clip", error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

// The PNG writer may hand over its output in several pieces, so this appends to the string behind
// context and never replaces it.
void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The vector must hold w * h * 4 bytes, since the writer gets only a pointer and a row length of w
// * 4.
std::string Png(int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::string out;
    stbi_write_png_to_func(AppendBytes, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

class Media : public ResourceRoots {};

TEST_F(Media, PicturesLoadAsTexturesAndSpritesShareThem) {
    // Six RGBA pixels with differing alpha, one of them blue with alpha 0, so a loader that
    // multiplied colour by alpha would fail the comparison.
    const std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 8, 7, 6, 1, 2, 3, 4, 5, 6, 7, 8};
    Write(second, "Images/SpongeImage/sponge1.png", Png(3, 2, pixels));
    const auto sprite = engine::Resources::Load<engine::Sprite>("Images/SpongeImage/sponge1");
    ASSERT_TRUE(sprite);
    ASSERT_TRUE(sprite->texture);
    EXPECT_EQ(sprite->name, "sponge1");
    EXPECT_EQ(sprite->rect.width, 3);
    EXPECT_EQ(sprite->rect.height, 2);
    EXPECT_EQ(sprite->texture->Pixels(), pixels);
    // Equal pointers: the sprite refers to the cached texture instead of holding a second copy of
    // the picture.
    EXPECT_EQ(engine::Resources::Load<engine::Texture>("Images/SpongeImage/sponge1"), sprite->texture);
}

TEST_F(Media, BrokenPicturesAndSoundsAreLoggedNulls) {
    const std::string png = Png(2, 2, std::vector<std::uint8_t>(16, 7));
    Write(second, "Images/Truncated.png", png.substr(0, png.size() / 2));
    Write(second, "Images/Text.png", "hello");
    std::string huge = png;  // the header claims 100000 x 1 pixels
    // A PNG's width is stored high byte first at offset 16, after the 8-byte signature and the
    // header chunk's length and type. 0x000186A0 is 100000.
    huge[16] = 0, huge[17] = 1, huge[18] = static_cast<char>(0x86), huge[19] = static_cast<char>(0xA0);
    Write(second, "Images/Huge.png", huge);
    Write(second, "Sounds/Short.wav", "RIFF");
    for (const char* path : {"Images/Truncated", "Images/Text", "Images/Huge"}) {
        // A fresh capture for each path keeps an error about one picture from satisfying the check
        // for the next.
        engine::LogCapture log;
        EXPECT_FALSE(engine::Resources::Load<engine::Texture>(path)) << path;
        EXPECT_FALSE(engine::Resources::Load<engine::Sprite>(path)) << path;
        EXPECT_TRUE(log.Contains(path, engine::LogLevel::Error)) << path;
    }
    engine::LogCapture log;
    EXPECT_FALSE(engine::Resources::Load<engine::AudioClip>("Sounds/Short"));
    EXPECT_TRUE(log.Contains("not a RIFF/WAVE file", engine::LogLevel::Error));
}

TEST_F(Media, PicturesDecodeTheirPixelsOnFirstUseAndABadBodyDrawsTransparent) {
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 200);
    Write(second, "Images/Good.png", Png(4, 4, pixels));
    // Whole chunks, but the compressed image data overwritten: only decoding can tell.
    std::string bad = Png(4, 4, pixels);
    const std::size_t idat = bad.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The first four bytes at idat are the chunk's type, which must stay readable; the eight bytes
    // after it are the start of the compressed stream.
    for (std::size_t i = idat + 4; i < idat + 12; ++i) bad[i] = static_cast<char>(0xFF);
    Write(second, "Images/BadBody.png", bad);

    const auto good = engine::Resources::Load<engine::Texture>("Images/Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Width(), 4);
    EXPECT_EQ(good->Height(), 4);
    // The size came from the header alone, so asking for it must not trigger decoding.
    EXPECT_FALSE(good->PixelsDecoded());
    EXPECT_EQ(good->Pixels(), pixels);
    EXPECT_TRUE(good->PixelsDecoded());
    // Let go once a renderer holds them, they come back as they were, the picture unchanged.
    const std::uint64_t revision = good->Revision();
    good->ReleasePixels();
    EXPECT_FALSE(good->PixelsDecoded());
    EXPECT_EQ(good->Pixels(), pixels);
    EXPECT_EQ(good->Revision(), revision);
    // Pixels set by hand (a video frame) have nowhere to come back from: they stay.
    engine::Texture frame("frame", 0, 0);
    frame.SetPixels(4, 4, pixels);
    frame.ReleasePixels();
    EXPECT_TRUE(frame.PixelsDecoded());
    EXPECT_EQ(frame.Pixels(), pixels);

    const auto broken = engine::Resources::Load<engine::Texture>("Images/BadBody");
    ASSERT_TRUE(broken);
    // The capture starts after the load, so the error found below can only come from decoding in
    // Pixels().
    engine::LogCapture log;
    EXPECT_EQ(broken->Pixels(), std::vector<std::uint8_t>(4 * 4 * 4, 0));
    EXPECT_TRUE(log.Contains("BadBody", engine::LogLevel::Error));
}

// A sound knows its length at load and reads its samples when first asked for them; a file that
// changed in between plays silent at the length the game timed, with an error.
TEST_F(Media, SoundsLoadWithTheirLengthAndDecodeTheirSamplesOnFirstUse) {
    std::string data;
    std::vector<std::int16_t> samples;
    for (int i = 0; i < 8000; ++i) {
        data += Le(static_cast<std::uint16_t>(i), 2);
        samples.push_back(static_cast<std::int16_t>(i));
    }
    // 8000 interleaved samples in 2 channels are 4000 frames, which last 0.5 s at 8000 Hz.
    Write(second, "Sounds/Pop.wav", Riff(Fmt(1, 2, 8000, 16) + Chunk("data", data)));
    Write(second, "Sounds/Changed.wav", Riff(Fmt(1, 2, 8000, 16) + Chunk("data", data)));
    const auto clip = engine::Resources::Load<engine::AudioClip>("Sounds/Pop");
    const auto changed = engine::Resources::Load<engine::AudioClip>("Sounds/Changed");
    ASSERT_TRUE(clip && changed);
    EXPECT_EQ(clip->name, "Pop");
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);
    EXPECT_FALSE(clip->SamplesDecoded());
    EXPECT_EQ(clip->Samples(), samples);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.5);

    // The same data as mono would last 1 s. The clip was already timed at 0.5 s, so it must answer
    // with 8000 zeros, its original sample count, and not with the new file's sound.
    Write(second, "Sounds/Changed.wav", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", data)));
    engine::LogCapture log;
    EXPECT_EQ(changed->Samples(), std::vector<std::int16_t>(8000, 0));
    EXPECT_TRUE(log.Contains("Changed", engine::LogLevel::Error));
}

}  // namespace
