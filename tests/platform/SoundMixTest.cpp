// The sound the player hears over a level won and claimed, recorded through SDL's disk audio
// driver (it writes the device's stream to a file): no sample of the mix reaches full scale, and
// the loudest stays at or under -1 dBFS, through the win fanfare and the gem count-in.

#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/Window.h"

#include "game/meta/RewardHandler.h"
#include "game/puzzle/PuzzleFixture.h"

#include "platform/SolvedSlides.h"
#include "support/TempDir.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using facadia::sdl::WindowOptions;
using facadia::sdl::WindowSession;

constexpr int kMinusOneDbfs = 29204;  // 32767 x 10^(-1/20)

TEST(MixLimiterTest, BurstsOfPeaksStayUnderTheCeilingAndQuietPassagesKeepTheirLevel) {
    facadia::sdl::MixLimiter limiter;
    const float headroom = facadia::sdl::MixLimiter::kHeadroom;
    // Eight effects at -1 dBFS in phase, as the mixer sums them at its master volume (clipped
    // where they pass full scale), then one quiet effect alone.
    std::vector<std::int16_t> burst, quiet;
    for (int i = 0; i < 4410; ++i) {
        const double wave = std::sin(i * 0.07);
        const double summed = 8.0 * kMinusOneDbfs * headroom * wave;
        const auto s = static_cast<std::int16_t>(std::clamp(summed, -32768.0, 32767.0));
        burst.insert(burst.end(), {s, s});
        const auto q = static_cast<std::int16_t>(std::lround(3000.0 * headroom * wave));
        quiet.insert(quiet.end(), {q, q});
    }
    limiter.Process(burst.data(), burst.size());
    int loudest = 0;
    for (std::int16_t s : burst) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_LE(loudest, kMinusOneDbfs);
    EXPECT_GT(loudest, kMinusOneDbfs * 9 / 10) << "the burst is held at the ceiling, not muted";
    // After half a second of quiet the gain is back: the quiet effect keeps its own level.
    std::vector<std::int16_t> silence(44100, 0);
    limiter.Process(silence.data(), silence.size());
    limiter.Process(quiet.data(), quiet.size());
    int quietPeak = 0;
    for (std::int16_t s : quiet) quietPeak = std::max(quietPeak, std::abs(static_cast<int>(s)));
    EXPECT_NEAR(quietPeak, 3000, 40);
}

class SoundMixTest : public facadia::test::PuzzleFixture {
protected:
    SoundMixTest() { step = engine::FixedStepClock::kPlayStep; }
    void SetUp() override {
        ASSERT_FALSE(facadia::test::WindowDriver::Name().empty())
            << "no video driver gives an OpenGL context: " << facadia::test::WindowDriver::Why();
        facadia::test::WindowDriver::Use();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", Recording().c_str(), 1);
        PuzzleFixture::SetUp();
    }
    void TearDown() override {
        PuzzleFixture::TearDown();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        facadia::test::WindowDriver::Release();
    }
    std::string Recording() const { return (recordings.Path() / "mix.raw").string(); }

    facadia::test::TempDir recordings;
};

TEST_F(SoundMixTest, ALevelWonAndClaimedNeverReachesFullScale) {
    std::string why;
    facadia::test::SolvedSlides player(facadia::test::SolvedSlides::Of("Levels_0/0001", why));
    ASSERT_TRUE(why.empty()) << why;
    enum class Stage { Menu, Walls, Won, Counting, Done } stage = Stage::Menu;
    std::int64_t since = 0;
    std::int32_t expected = 0;
    WindowOptions options;
    options.frameCap = 60;  // effects overlap as they do in play
    options.frames = 60 * 60;
    options.script = [&](WindowSession& s) {
        const std::int64_t waited = s.Frame() - since;
        switch (stage) {
            case Stage::Menu:
                if (waited < 30) return true;
                EXPECT_TRUE(engine::TestInput::Press(*world, "Canvas/Main/Play"));
                stage = Stage::Walls;
                return true;
            case Stage::Walls:
                if (!player.Frame(s, *gm)) return true;
                stage = Stage::Won;
                since = s.Frame();
                return true;
            case Stage::Won:
                // The fanfare has played and the panel is up with its claim control.
                if (waited < 150 || !view->winClaimButton || !view->winClaimButton->gameObject().ActiveInHierarchy())
                    return waited < 1200;
                expected = app->Gem() + std::stoi(view->levelReward->text);
                EXPECT_TRUE(engine::TestInput::Press(*world, "Canvas/Win/Reward/Claim"));
                stage = Stage::Counting;
                since = s.Frame();
                return true;
            case Stage::Counting:
                // Every gem counted in, and the last chime rung out.
                if (app->Gem() < expected) return waited < 1800;
                if (waited < 60) return true;
                stage = Stage::Done;
                since = s.Frame();
                return true;
            case Stage::Done: return s.Frame() - since < 30;
        }
        return false;
    };
    ASSERT_EQ(facadia::sdl::RunWindowed(*world, options), 0);
    ASSERT_EQ(stage, Stage::Done) << "stopped at stage " << static_cast<int>(stage);

    std::ifstream in(Recording(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 44100u * 4u) << "the disk driver recorded the mix";
    std::size_t full = 0;
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::int16_t s = 0;
        std::memcpy(&s, bytes.data() + i, 2);
        const int v = std::abs(static_cast<int>(s));
        loudest = std::max(loudest, v);
        if (v >= 32767) ++full;
    }
    EXPECT_EQ(full, 0u) << "samples at full scale";
    EXPECT_LE(loudest, kMinusOneDbfs) << "the loudest sample, against -1 dBFS";
    EXPECT_GT(loudest, 3000) << "the effects were heard";
}

}  // namespace
