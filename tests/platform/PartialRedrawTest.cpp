// Partial redraws: where the back buffer still holds an earlier frame, the renderer draws again
// only the rectangle around what changed since. The window must still show, frame after frame,
// exactly what a full redraw of the same frame shows; a frame where nothing changed draws nothing.
// The window runs as WindowRenderTest's does (tests/support/WindowDriver.h).

#include "platform/gl/DamageTracker.h"

#include "platform/SolvedSlides.h"
#include "platform/sdl/Window.h"

#include "game/puzzle/LevelAsset.h"
#include "game/puzzle/PuzzleFixture.h"
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"

#include "engine/resources/TextAsset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using facadia::gl::DamageTracker;
using facadia::gl::PixelRect;
using facadia::sdl::WindowOptions;
using facadia::sdl::WindowSession;
using facadia::test::Plain;

class PartialRedrawTest : public facadia::test::PuzzleFixture {
protected:
    PartialRedrawTest() { step = engine::FixedStepClock::kPlayStep; }
    void SetUp() override {
        ASSERT_FALSE(facadia::test::WindowDriver::Name().empty())
            << "no video driver gives an OpenGL context: " << facadia::test::WindowDriver::Why();
        facadia::test::WindowDriver::Use();
        unsetenv("FACADIA_FULL_REDRAW");
        PuzzleFixture::SetUp();
    }
    void TearDown() override {
        PuzzleFixture::TearDown();
        facadia::test::WindowDriver::Release();
    }
    void RunWindow(const std::function<bool(WindowSession&)>& script, std::int64_t frames) {
        WindowOptions options;
        options.frameCap = 0;
        options.frames = frames;
        options.script = script;
        ASSERT_EQ(facadia::sdl::RunWindowed(*world, options), 0);
    }
    /// How two pictures of one size differ: the largest difference of a colour channel, and the
    /// pixels (rows from the top) that differ by more than one step.
    struct Difference {
        int worst = 0;
        int pixels = 0;
        glm::ivec2 lo{1 << 30}, hi{-1};
    };
    static Difference Compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width) {
        Difference d;
        if (a.size() != b.size() || a.empty()) {
            d.worst = 256;
            return d;
        }
        for (std::size_t i = 0; i < a.size(); i += 4) {
            int worst = 0;
            for (std::size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int{a[i + c]} - int{b[i + c]}));
            d.worst = std::max(d.worst, worst);
            if (worst > 1) {
                ++d.pixels;
                const glm::ivec2 p(static_cast<int>(i / 4) % width, static_cast<int>(i / 4) / width);
                d.lo = glm::min(d.lo, p);
                d.hi = glm::max(d.hi, p);
            }
        }
        return d;
    }
    static SDL_Event Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        return e;
    }
    static std::filesystem::path Artifact(const std::string& name) {
        return std::filesystem::path(FACADIA_TEST_ARTIFACTS) / (name + ".png");
    }
};

// Level 1 as a player plays it: the main screen, every wall painted with arrow keys (slides,
// their trails and particles, the building turning from wall to wall), the win panel arriving over
// the spinning building, the shop opening over it, and a resize. Every few frames the window's
// picture is set beside a full redraw of the same frame.
TEST_F(PartialRedrawTest, TheWindowShowsWhatAFullRedrawShowsThroughALevel) {
    std::string why;
    facadia::test::SolvedSlides player(facadia::test::SolvedSlides::Of("Levels_0/0001", why));
    ASSERT_TRUE(why.empty()) << why;
    enum class Stage { Menu, Walls, Won, Shop, Resized, Done } stage = Stage::Menu;
    std::int64_t since = 0, resizedAt = -1;
    int compared = 0, partial = 0, kept = 0;
    Difference worst;
    std::int64_t worstFrame = -1;
    bool fullAfterResize = false;
    RunWindow([&](WindowSession& s) {
        const auto& stats = s.LastFrame();
        const std::int64_t whole = std::int64_t{s.Size().x} * s.Size().y;
        if (s.BufferAge() > 0 && stats.damagedArea > 0 && stats.damagedArea < whole) ++partial;
        if (s.BufferAge() > 0 && stats.damagedArea == 0) ++kept;
        if (s.Frame() == resizedAt + 1) fullAfterResize = s.BufferAge() == 0 && stats.damagedArea == whole;
        if (s.Frame() % 4 == 0 || s.Frame() == resizedAt + 1) {
            const auto shown = s.Pixels();
            const auto full = s.FullRedrawPixels();
            const Difference d = Compare(shown, full, s.Size().x);
            ++compared;
            if (d.worst > worst.worst) {
                worst = d;
                worstFrame = s.Frame();
                facadia::sdl::WritePng(Artifact("partial-redraw-shown"), s.Size().x, s.Size().y, shown);
                facadia::sdl::WritePng(Artifact("partial-redraw-full"), s.Size().x, s.Size().y, full);
            }
        }
        const std::int64_t waited = s.Frame() - since;
        switch (stage) {
            case Stage::Menu:
                if (waited < 60) return true;
                if (app) app->StartLevelRequest();
                stage = Stage::Walls;
                since = s.Frame();
                return true;
            case Stage::Walls:
                // Nine hundred frames without a slide end the run.
                if (!player.Frame(s, *gm)) return s.Frame() - std::max(since, player.LastKeyAt()) < 900;
                stage = Stage::Won;
                since = s.Frame();
                return true;
            case Stage::Won:
                if (gm->state != Manager::GameState::Win || waited < 150) return waited < 1200;
                view->ShowSpongeMenu();
                stage = Stage::Shop;
                since = s.Frame();
                return true;
            case Stage::Shop:
                if (waited < 60) return true;
                s.Resize(480, 854);
                resizedAt = s.Frame();
                stage = Stage::Resized;
                since = s.Frame();
                return true;
            case Stage::Resized:
                if (waited < 20) return true;
                stage = Stage::Done;
                return false;
            case Stage::Done: return false;
        }
        return false;
    }, 4000);
    if (partial == 0 && kept == 0) GTEST_SKIP() << "this driver does not keep the back buffer: every frame is drawn whole";
    ASSERT_EQ(stage, Stage::Done) << "the level was not played through (wall " << player.Wall() << ", slide " << player.Entered() << ")";
    EXPECT_GT(compared, 100);
    EXPECT_GT(partial, 200) << "most frames redraw only a part";
    EXPECT_LE(worst.worst, 1) << "frame " << worstFrame << " differs from its full redraw in " << worst.pixels
                              << " pixels within (" << worst.lo.x << "," << worst.lo.y << ")-(" << worst.hi.x << ","
                              << worst.hi.y << ") from the top left (pictures partial-redraw-*.png)";
    EXPECT_TRUE(fullAfterResize) << "the frame after a resize is drawn whole";
}

// The font's texture is emptied when it is full. A frame that fills it while its labels are laid
// out still shows every glyph it placed: the window equals a full redraw of that frame, which
// lays the labels out again from the emptied texture.
TEST_F(PartialRedrawTest, AFontTextureFilledInTheMiddleOfAFrameSpoilsNoGlyph) {
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)}, 1, false);
    engine::Text* caption = view->levelText.Get();
    ASSERT_NE(caption, nullptr);
    caption->text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Each frame the caption asks for its glyphs at a new size, until the texture has been
    // emptied twice; every frame drawn whole meanwhile is such a frame.
    int size = 40, refills = 0;
    Difference worst;
    RunWindow([&](WindowSession& s) {
        const std::int64_t whole = std::int64_t{s.Size().x} * s.Size().y;
        if (s.Frame() > 2 && s.LastFrame().damagedArea == whole) {
            ++refills;
            const auto shown = s.Pixels();
            const auto full = s.FullRedrawPixels();
            const Difference d = Compare(shown, full, s.Size().x);
            if (d.worst > worst.worst) {
                worst = d;
                facadia::sdl::WritePng(Artifact("font-refill-shown"), s.Size().x, s.Size().y, shown);
                facadia::sdl::WritePng(Artifact("font-refill-full"), s.Size().x, s.Size().y, full);
            }
        }
        caption->fontSize = size++;
        return refills < 2 && size < 400;
    }, 1000);
    EXPECT_EQ(refills, 2) << "the texture never filled";
    EXPECT_LE(worst.worst, 1) << worst.pixels << " pixels differ (pictures font-refill-*.png)";
}

// A wall in play always has something moving (the sponge drips), so rest is the window in the
// background: the world stands still, and the frames drawn meanwhile damage nothing and draw
// nothing. Back in front the window is drawn whole once; a slide then redraws only a part.
TEST_F(PartialRedrawTest, FramesWhereNothingChangesDrawNothing) {
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)});
    enum class Stage { Playing, Hidden, Shown, Sliding, Done } stage = Stage::Playing;
    std::int64_t since = 0;
    int restFrames = 0, drawnAtRest = 0, slideFrames = 0, slideWhole = 0;
    bool wholeWhenShown = false;
    RunWindow([&](WindowSession& s) {
        const auto& stats = s.LastFrame();
        const std::int64_t whole = std::int64_t{s.Size().x} * s.Size().y;
        const std::int64_t waited = s.Frame() - since;
        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        const auto next = [&](Stage n) {
            stage = n;
            since = s.Frame();
        };
        switch (stage) {
            case Stage::Playing:
                if (waited < 60) return true;
                window.window.event = SDL_WINDOWEVENT_MINIMIZED;
                s.Push(window);
                next(Stage::Hidden);
                return true;
            case Stage::Hidden:
                // The frame counter stands still while the world does: count the draws here.
                if (++restFrames > 1 && (stats.damagedArea != 0 || stats.drawCalls != 0)) ++drawnAtRest;
                if (restFrames < 31) return true;
                window.window.event = SDL_WINDOWEVENT_RESTORED;
                s.Push(window);
                next(Stage::Shown);
                return true;
            case Stage::Shown:
                wholeWhenShown = stats.damagedArea == whole;
                s.Push(Key(SDLK_RIGHT));
                next(Stage::Sliding);
                return true;
            case Stage::Sliding:
                if (stats.damagedArea > 0) ++slideFrames;
                if (stats.damagedArea >= whole) ++slideWhole;
                if (waited < 60) return true;
                next(Stage::Done);
                return false;
            case Stage::Done: return false;
        }
        return false;
    }, 1000);
    EXPECT_EQ(stage, Stage::Done);
    EXPECT_EQ(drawnAtRest, 0) << "frames at rest damage nothing and draw nothing";
    EXPECT_TRUE(wholeWhenShown) << "back from the background the window is drawn whole";
    EXPECT_GT(slideFrames, 5) << "the slide is drawn";
    EXPECT_EQ(slideWhole, 0) << "a slide redraws only part of the window";
}

// The damage bookkeeping itself, on frames of made-up items.
struct Item {
    std::uint64_t key;
    PixelRect rect;
    int layer = 0;
    bool ordered = false;
};

PixelRect Frame(DamageTracker& t, const std::vector<Item>& items, int age, std::uint64_t global = 1) {
    t.Begin({100, 100});
    for (const Item& i : items) t.Add(i.key, i.rect, i.layer, i.ordered);
    return t.End(global, age);
}

TEST(DamageTracker, WhatChangedIsTheRectanglesOfItemsThatCameWentOrChanged) {
    const PixelRect a{10, 10, 20, 20}, b{50, 50, 60, 70}, c{70, 0, 80, 5};
    struct Case {
        const char* what;
        std::vector<Item> next;
        PixelRect damage;
    };
    const std::vector<Case> cases = {
        {"nothing changed", {{1, a}, {2, b}}, {}},
        {"one item changed (its key)", {{1, a}, {3, b}}, b},
        {"one item moved (its key changes with it)", {{1, a}, {6, c}}, b.United(c)},
        {"one item went", {{1, a}}, b},
        {"one came", {{1, a}, {2, b}, {4, c}}, c},
        {"opaque items swapped places", {{2, b}, {1, a}}, {}},
        {"an item off screen", {{1, a}, {2, b}, {5, {200, 200, 300, 300}}}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        DamageTracker t;
        EXPECT_EQ(Frame(t, {{1, a}, {2, b}}, 1), (PixelRect{0, 0, 100, 100})) << "the first frame is drawn whole";
        EXPECT_EQ(Frame(t, k.next, 1), k.damage);
    }
}

TEST(DamageTracker, BlendedItemsThatSwapPlacesChangeWhereTheyOverlap) {
    const PixelRect a{0, 0, 30, 30}, b{20, 20, 50, 50}, far{80, 80, 90, 90};
    DamageTracker t;
    Frame(t, {{1, a, 2, true}, {2, b, 2, true}, {3, far, 2, true}}, 1);
    EXPECT_EQ(Frame(t, {{2, b, 2, true}, {1, a, 2, true}, {3, far, 2, true}}, 1), (PixelRect{20, 20, 30, 30}));
    // Two copies of one item keep their places by count.
    Frame(t, {{7, a, 2, true}, {7, a, 2, true}}, 1);
    EXPECT_EQ(Frame(t, {{7, a, 2, true}, {7, a, 2, true}}, 1), PixelRect{});
}

TEST(DamageTracker, AnOlderBackBufferNeedsTheChangesOfTheFramesBetween) {
    const PixelRect a{0, 0, 10, 10}, b{40, 40, 50, 50}, c{90, 90, 100, 100};
    DamageTracker t;
    Frame(t, {{1, a}, {2, b}, {3, c}}, 0);
    Frame(t, {{11, a}, {2, b}, {3, c}}, 1);   // a changed
    Frame(t, {{11, a}, {12, b}, {3, c}}, 1);  // then b
    EXPECT_EQ(Frame(t, {{11, a}, {12, b}, {3, c}}, 1), PixelRect{});
    EXPECT_EQ(Frame(t, {{11, a}, {12, b}, {13, c}}, 3), b.United(c)) << "the frame three ago lacks b's and c's changes";
    const PixelRect whole{0, 0, 100, 100};
    EXPECT_EQ(Frame(t, {{11, a}, {12, b}, {13, c}}, 0), whole) << "unknown contents";
    EXPECT_EQ(Frame(t, {{11, a}, {12, b}, {13, c}}, DamageTracker::kHistory + 1), whole) << "older than what is kept";
    EXPECT_EQ(Frame(t, {{11, a}, {12, b}, {13, c}}, 1, 2), whole) << "the global key changed";
    EXPECT_EQ(Frame(t, {{11, a}, {12, b}, {13, c}}, 2, 2), whole) << "and the frame before it was whole";
    EXPECT_EQ(Frame(t, {{11, a}, {12, b}, {13, c}}, 1, 2), PixelRect{});
}

}  // namespace
