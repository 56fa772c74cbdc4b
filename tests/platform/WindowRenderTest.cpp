// The real renderer in a real window: SDL's offscreen video driver (EGL on Mesa's llvmpipe, no X
// server) or, where that has no GL, an X server of the test's own (tests/support/WindowDriver.h);
// FACADIA_TEST_VIDEO names a driver outright (x11 under xvfb-run). The checks are properties
// of the picture with tolerances: the building is where the camera shows it, a painted wall shows
// the paint over its cells, a button's picture is where its widget is. Each picture is kept in
// build/<preset>/test-artifacts/.

#include "platform/sdl/Window.h"

#include "game/meta/Map.h"
#include "game/puzzle/BuildingSide.h"
#include "game/puzzle/Cell.h"
#include "game/puzzle/HintController.h"
#include "game/puzzle/PuzzleFixture.h"

#include "game/puzzle/LevelAsset.h"
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"

#include "engine/log/Log.h"
#include "engine/resources/TextAsset.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/draw/RenderList.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"

#include "platform/SolvedSlides.h"
#include "support/WindowDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using facadia::test::Plain;
using facadia::sdl::WindowOptions;
using facadia::sdl::WindowSession;

std::filesystem::path Artifact(const std::string& name) {
    return std::filesystem::path(FACADIA_TEST_ARTIFACTS) / (name + ".png");
}

/// A picture read back from the window, with the engine's coordinates (y up from the bottom).
struct Picture {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    glm::vec3 At(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(p.x), 0, size.x - 1);
        const int y = std::clamp(size.y - 1 - static_cast<int>(p.y), 0, size.y - 1);
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
        return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
    }
};

bool Near(glm::vec3 a, glm::vec3 b, float tolerance) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

class WindowRenderTest : public facadia::test::PuzzleFixture {
protected:
    WindowRenderTest() { step = engine::FixedStepClock::kPlayStep; }
    void SetUp() override {
        ASSERT_FALSE(facadia::test::WindowDriver::Name().empty())
            << "no video driver gives an OpenGL context: " << facadia::test::WindowDriver::Why();
        facadia::test::WindowDriver::Use();
        PuzzleFixture::SetUp();
    }
    void TearDown() override {
        PuzzleFixture::TearDown();
        facadia::test::WindowDriver::Release();
    }

    /// Runs the window until `script` returns false (at most `frames` frames).
    void RunWindow(const std::function<bool(WindowSession&)>& script, std::int64_t frames = 600) {
        WindowOptions options;
        options.frameCap = 0;
        options.frames = frames;
        options.script = script;
        ASSERT_EQ(facadia::sdl::RunWindowed(*world, options), 0);
    }
    static Picture Take(WindowSession& s, const std::string& name) {
        s.SaveScreenshot(Artifact(name));
        return {s.Pixels(), s.Size()};
    }
    /// The screen position of a cell of wall `k`.
    glm::vec2 OnScreen(const Manager::Cell& cell, glm::ivec2 screen) const {
        const auto* camera = engine::Camera::Main(world->GetScene());
        const glm::vec3 p = camera->WorldToScreenPoint(cell.wall->transform().Position(), glm::vec2(screen));
        return {p.x, p.y};
    }
    std::vector<const Manager::Cell*> Cells(int k) {
        std::vector<const Manager::Cell*> cells;
        for (const auto* c : Side(k).cellContainer->GetComponentsInChildren<Manager::Cell>()) cells.push_back(c);
        return cells;
    }
    /// A colour as the mesh pass lights a wall facing the camera.
    static glm::vec3 Lit(glm::vec4 colour) {
        const float d = std::max(glm::dot(glm::vec3(0, 0, -1), glm::normalize(glm::vec3(-0.35f, 0.6f, -0.7f))), 0.0f);
        return glm::min(glm::vec3(colour) * (0.62f + 0.42f * d), glm::vec3(1.0f));
    }
    /// The green of the lawn the building stands on.
    static bool Lawn(glm::vec3 c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }
    /// Some widget of a canvas is drawn over this screen point.
    bool UnderWidget(glm::vec2 p) {
        engine::RenderList list;
        list.Collect(world->GetScene(), {540, 960});
        for (const auto& canvas : list.canvases)
            for (const auto& w : canvas.widgets) {
                glm::vec2 lo = w.corners[0], hi = w.corners[0];
                for (const auto& c : w.corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
                if (p.x >= lo.x - 2 && p.y >= lo.y - 2 && p.x <= hi.x + 2 && p.y <= hi.y + 2) return true;
            }
        return false;
    }
    /// The transition curtain (or anything on it) is drawn this frame.
    bool CurtainDrawn() {
        engine::RenderList list;
        list.Collect(world->GetScene(), {540, 960});
        for (const auto& canvas : list.canvases)
            for (const auto& w : canvas.widgets)
                if (view->transition && w.object->transform().IsChildOf(view->transition->transform())) return true;
        return false;
    }
    static SDL_Event KeyEvent(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        return e;
    }
};

TEST_F(WindowRenderTest, TheBuildingIsVisibleOnTheMainScreen) {
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)}, 1, false);
    Picture shot;
    RunWindow([&](WindowSession& s) {
        if (s.Frame() < 3) return true;
        shot = Take(s, "main-screen");
        return false;
    });
    ASSERT_EQ(shot.size, glm::ivec2(540, 960));
    EXPECT_TRUE(Lawn(shot.At({4, 4}))) << "the building stands on the lawn";
    int unpainted = 0, cells = 0;
    for (const auto* cell : Cells(0)) {
        if (cell->x == SpongeAt().x && cell->y == SpongeAt().y) continue;  // the sponge covers it
        if (UnderWidget(OnScreen(*cell, shot.size))) continue;            // so does the interface
        ++cells;
        if (Near(shot.At(OnScreen(*cell, shot.size)), Lit(gm->unPaintedMaterial->Color()), 0.06f)) ++unpainted;
    }
    EXPECT_GE(cells, 6);
    EXPECT_EQ(unpainted, cells);
}

TEST_F(WindowRenderTest, APaintedWallShowsThePaintOverItsCells) {
    Play({Plain(3, 2), Plain(2, 2), Plain(3, 2), Plain(2, 2)});
    // The paint colour comes from the shared random numbers, which whatever ran before (the map's
    // decorations, one per level button) has drawn from: this case paints in one colour of its own.
    gm->SetColors(glm::vec4(0.47f, 0.82f, 0.63f, 1.0f));
    Picture half, whole;
    int phase = 0;
    std::int64_t settledAt = 0;
    RunWindow([&](WindowSession& s) {
        const bool still = !gm->SpongeMoving();
        if (still && settledAt == 0) settledAt = s.Frame();
        if (!still) settledAt = 0;
        // Each key is a drag of several frames; the slide follows.
        // Long enough for the trail behind the sponge to fade, short of the wall's turn (0.5 s).
        if (!still || s.Frame() - settledAt < 24) return true;
        switch (phase++) {
            case 0: s.Push(KeyEvent(SDLK_RIGHT, true)); s.Push(KeyEvent(SDLK_RIGHT, false)); break;
            case 1: half = Take(s, "wall-half-painted"); s.Push(KeyEvent(SDLK_UP, true)); break;
            case 2: s.Push(KeyEvent(SDLK_LEFT, true)); break;
            default: whole = Take(s, "wall-painted"); return false;
        }
        settledAt = 0;
        return true;
    });
    ASSERT_EQ(phase, 4) << "the sponge did not finish its three slides";
    const glm::vec3 paint = Lit(gm->coloredMaterial->Color());
    const glm::vec3 bare = Lit(gm->unPaintedMaterial->Color());
    ASSERT_FALSE(Near(paint, bare, 0.1f));
    for (const auto* cell : Cells(0)) {
        SCOPED_TRACE(::testing::Message() << "cell " << cell->x << "," << cell->y);
        // After the first slide the bottom row is painted (the sponge rests on its last cell).
        if (!(cell->x == 2 && cell->y == 0)) {
            EXPECT_TRUE(Near(half.At(OnScreen(*cell, half.size)), cell->y == 0 ? paint : bare, 0.06f));
        }
        // After the third, every cell but the one under the sponge.
        if (!(cell->x == 0 && cell->y == 1)) {
            EXPECT_TRUE(Near(whole.At(OnScreen(*cell, whole.size)), paint, 0.06f));
        }
    }
}

// Challenge 1's first wall, whose shortest line starts with a slide up: the hint's arrow is drawn
// with its head beyond the sponge along that slide, and where its picture is transparent the wall
// shows through (the same pixels as once the arrow has gone).
TEST_F(WindowRenderTest, TheHintsArrowPointsAlongTheSlideFromTheSpongeAndIsSeeThroughAroundItsShape) {
    const std::filesystem::path shipped =
        std::filesystem::path(std::getenv("FACADIA_SOURCE_DIR")) / "content/Resources/ChallengingLevels_0/0001.json";
    std::ifstream in(shipped);
    WriteLevel("ChallengingLevels_0", 1, std::string((std::istreambuf_iterator<char>(in)), {}));
    gm->Init(1, true);
    Begin();
    Manager::HintController* hint = Manager::HintController::Instance;
    ASSERT_NE(hint, nullptr);
    Picture with, without;
    const engine::Camera* camera = engine::Camera::Main(world->GetScene());
    // Points of the picture (256 px square) as the quad lays it, u across local -x, v up local y,
    // on the screen while the arrow is up.
    glm::mat4 arrowToWorld(0.0f);
    auto at = [&](float px, float py) {
        const glm::vec4 local(0.5f - px / 256.0f, py / 256.0f - 0.5f, 0.0f, 1.0f);
        return glm::vec2(camera->WorldToScreenPoint(glm::vec3(arrowToWorld * local), glm::vec2(with.size)));
    };
    bool shown = false;
    std::int64_t shownAt = 0, playingAt = 0;
    RunWindow([&](WindowSession& s) {
        // The camera frames the building as the level starts: the two pictures need it still.
        if (!playingAt && gm->state == Manager::GameState::Playing) playingAt = s.Frame();
        if (!shownAt && playingAt && s.Frame() == playingAt + 90) {
            hint->ShowHint();
            shownAt = s.Frame();
        }
        if (shownAt && s.Frame() == shownAt + 3) {
            const engine::GameObject* arrow = world->GetScene().Find("Building/Side0/Cells/HintArrow");
            if (!arrow) return false;
            shown = true;
            arrowToWorld = arrow->transform().LocalToWorldMatrix();
            with = Take(s, "hint-arrow");
        }
        if (shown && s.Frame() > shownAt + 3 && !hint->ShownSlide()) {
            without = Take(s, "hint-arrow-gone");
            return false;
        }
        return true;
    });
    ASSERT_TRUE(shown) << hint->MessageShown();
    ASSERT_EQ(with.size, glm::ivec2(540, 960));
    ASSERT_EQ(without.size, with.size);
    ASSERT_EQ(gm->state, Manager::GameState::Playing);
    const glm::vec2 sponge = OnScreen(Side(0).CellAt(SpongeAt().x, SpongeAt().y), with.size);
    const glm::vec2 head = at(175, 80);  // in the head, clear of the shaft
    EXPECT_GT(head.y - sponge.y, std::abs(head.x - sponge.x)) << "the head lies above the sponge: the slide is up";
    EXPECT_FALSE(Near(with.At(head), without.At(head), 0.1f)) << "the arrow's head is drawn there";
    for (const glm::vec2 clear : {at(175, 8), at(175, 248), at(60, 30)}) {
        SCOPED_TRACE(testing::Message() << "at " << clear.x << ", " << clear.y);
        EXPECT_TRUE(Near(with.At(clear), without.At(clear), 0.03f)) << "the wall shows through, not black";
    }
}

TEST_F(WindowRenderTest, AButtonsPictureAppearsWhereItsWidgetIs) {
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)}, 1, false);
    auto* image = view->playBtn->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    if (!image->sprite) image->sprite = engine::Resources::Load<engine::Sprite>("Images/Buttons/Play");
    const auto sprite = image->sprite;
    ASSERT_TRUE(sprite && sprite->texture);
    Picture shot;
    std::array<glm::vec3, 4> corners{};
    RunWindow([&](WindowSession& s) {
        if (s.Frame() < 2) return true;
        shot = Take(s, "button-picture");
        corners = image->rectTransform().WorldCorners();
        return false;
    });
    const engine::Texture& picture = *sprite->texture;
    int opaque = 0, matching = 0;
    for (int j = 1; j < 10; ++j) {
        for (int i = 1; i < 10; ++i) {
            const glm::vec2 f{i / 10.0f, j / 10.0f};
            const int px = static_cast<int>(f.x * static_cast<float>(picture.Width()));
            const int py = static_cast<int>((1.0f - f.y) * static_cast<float>(picture.Height()));
            const std::size_t k = (static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.Width()) + static_cast<std::size_t>(px)) * 4;
            if (picture.Pixels()[k + 3] < 255) continue;
            ++opaque;
            const glm::vec3 expected = glm::vec3(picture.Pixels()[k], picture.Pixels()[k + 1], picture.Pixels()[k + 2]) / 255.0f;
            const glm::vec2 at = glm::vec2(corners[0]) + (glm::vec2(corners[2]) - glm::vec2(corners[0])) * f;
            if (Near(shot.At(at), expected, 0.12f)) ++matching;
        }
    }
    ASSERT_GT(opaque, 20);
    EXPECT_GE(matching, opaque * 9 / 10);
}

TEST_F(WindowRenderTest, MinimisedPausesTheWorldAndClosingQuitsIt) {
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)}, 1, false);
    std::int64_t frameAtPause = -1, frameAtResume = -1;
    int drawn = 0;
    RunWindow([&](WindowSession& s) {
        ++drawn;
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        if (drawn == 2) {
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            s.Push(e);
        } else if (drawn == 4) {
            frameAtPause = world->Clock().frame;
        } else if (drawn == 10) {
            frameAtResume = world->Clock().frame;
            e.window.event = SDL_WINDOWEVENT_RESTORED;
            s.Push(e);
        } else if (drawn == 14) {
            e.type = SDL_QUIT;
            s.Push(e);
        }
        return drawn < 100;
    });
    EXPECT_EQ(frameAtPause, frameAtResume) << "no frame runs while minimised";
    EXPECT_LT(drawn, 100) << "closing the window ends the run";
    EXPECT_TRUE(world->QuitRequested());
    EXPECT_GT(world->Clock().frame, frameAtResume);
}

TEST_F(WindowRenderTest, WithoutASoundDeviceTheGameRunsSilentlyWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)}, 1, false);
    engine::LogCapture log;
    std::int64_t frames = 0;
    RunWindow([&](WindowSession& s) {
        frames = s.Frame();
        return s.Frame() < 5;
    });
    EXPECT_EQ(frames, 5);
    int soundLines = 0;
    for (const auto& line : log.Lines())
        if (line.level >= engine::LogLevel::Info && line.text.find("sound") != std::string::npos) ++soundLines;
    EXPECT_EQ(soundLines, 1);
}

// One run in a real X11 window (run by ctest under xvfb-run with FACADIA_TEST_VIDEO=x11).
TEST_F(WindowRenderTest, SmokeInARealWindow) {
    if (facadia::test::WindowDriver::Name() != "x11") GTEST_SKIP() << "runs with the x11 driver (ctest runs it under xvfb-run)";
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)}, 1, false);
    Picture shot;
    RunWindow([&](WindowSession& s) {
        if (s.Frame() < 3) return true;
        shot = Take(s, "x11-main-screen");
        return false;
    });
    EXPECT_TRUE(Lawn(shot.At({4, 4}))) << "the building stands on the lawn";
    int unpainted = 0, cells = 0;
    for (const auto* cell : Cells(0)) {
        if ((cell->x == SpongeAt().x && cell->y == SpongeAt().y) || UnderWidget(OnScreen(*cell, shot.size))) continue;
        ++cells;
        if (Near(shot.At(OnScreen(*cell, shot.size)), Lit(gm->unPaintedMaterial->Color()), 0.06f)) ++unpainted;
    }
    EXPECT_GE(cells, 6);
    EXPECT_EQ(unpainted, cells) << "the front wall's cells are on screen";
}

}  // namespace

namespace {

// The screens as the player sees them, each kept as a picture; the win panel shows its reward.
TEST_F(WindowRenderTest, TheScreensAsTheyShowWithTheWinPanelsReward) {
    Play({Plain(4, 3), Plain(3, 3), Plain(4, 3), Plain(3, 3)}, 1, false);
    int screen = 0;
    std::int64_t shownAt = 0;
    Picture win;
    RunWindow([&](WindowSession& s) {
        // Each screen gets 1.5 s to finish its entrance before its picture.
        if (s.Frame() - shownAt < 90) return true;
        shownAt = s.Frame();
        switch (screen++) {
            case 0: Take(s, "screen-main"); view->ShowWinObject(37, false); break;
            case 1: win = Take(s, "screen-win"); view->HideWinObject(); view->ShowWinObject(37, true); break;
            case 2: Take(s, "screen-wheel"); view->HideWinObject(); view->ShowSpongeMenu(); break;
            case 3: Take(s, "screen-shop"); view->HideSpongeMenu(); view->ShowChallengingLevelsMenu(); break;
            case 4: Take(s, "screen-challenging"); view->HideChallengingLevelsMenu(); Manager::Map::Show(); break;
            default: Take(s, "screen-map"); return false;
        }
        return true;
    }, 1200);
    ASSERT_EQ(screen, 6);
    // The reward's label is drawn: its rectangle holds the glyphs' pixels, unlike its surround.
    ASSERT_TRUE(view->levelReward);
    EXPECT_EQ(view->levelReward->text, "37");
    std::array<glm::vec3, 4> corners = view->levelReward->rectTransform().WorldCorners();
    glm::vec2 lo = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
    glm::vec2 hi = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
    // The label colour, against whatever lies under it.
    const glm::vec3 ink = glm::vec3(view->levelReward->color);
    int inked = 0;
    for (float y = lo.y; y < hi.y; y += 1.0f)
        for (float x = lo.x; x < hi.x; x += 1.0f)
            if (Near(win.At({x, y}), ink, 0.1f)) ++inked;
    EXPECT_GT(inked, 30) << "the reward's digits are drawn in the label's colour";
}

}  // namespace

namespace {

// Level 1 as a player plays it in the window: the play button pressed with the mouse, every wall
// painted with arrow keys (the solver's slides), the win panel's claim pressed; the gem label then
// shows the new balance, in its text and in its pixels. The pictures before and after the claim
// are kept.
TEST_F(WindowRenderTest, LevelOneIsPlayedWonAndClaimedWithSynthesisedInput) {
    std::string why;
    facadia::test::SolvedSlides player(facadia::test::SolvedSlides::Of("Levels_0/0001", why));
    ASSERT_TRUE(why.empty()) << why;
    const auto click = [](WindowSession& s, const engine::RectTransform& rect) {
        const glm::vec3 c = rect.WorldCenter();
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(c.x);
        e.button.y = s.Size().y - static_cast<int>(c.y);
        s.Push(e);
        e.type = SDL_MOUSEBUTTONUP;
        s.Push(e);
    };
    enum class Stage { Menu, Walls, Won, Claimed, Done } stage = Stage::Menu;
    std::int64_t since = 0;
    std::string gemsBefore, gemsAfter;
    Picture before, after;
    bool wallTaken = false;
    engine::UiRect label;
    RunWindow([&](WindowSession& s) {
        const std::int64_t waited = s.Frame() - since;
        switch (stage) {
            case Stage::Menu:
                if (waited < 120) return true;
                before = Take(s, "playthrough-main-before");
                gemsBefore = view->gemCount->text;
                click(s, *view->playBtn->GetComponent<engine::RectTransform>());
                stage = Stage::Walls;
                since = s.Frame();
                return true;
            case Stage::Walls:
                // A wall in the middle of play, as the player sees it.
                if (player.Wall() == 1 && player.Entered() == player.SlidesOf(1) / 2 && !wallTaken) {
                    Take(s, "playthrough-wall");
                    wallTaken = true;
                }
                if (!player.Frame(s, *gm)) return true;
                stage = Stage::Won;
                since = s.Frame();
                return true;
            case Stage::Won:
                if (gm->state != Manager::GameState::Win || waited < 240) return waited < 1200;
                Take(s, "playthrough-win");
                click(s, engine::RectTransform::Of(view->winClaimButton->gameObject()));
                stage = Stage::Claimed;
                since = s.Frame();
                return true;
            case Stage::Claimed:
                // Back on the main screen once the curtain has gone.
                if (waited < 240 || CurtainDrawn()) return waited < 1800;
                if (waited < 420) return true;
                after = Take(s, "playthrough-main-after");
                gemsAfter = view->gemCount->text;
                {
                    const auto corners = view->gemCount->rectTransform().WorldCorners();
                    label = {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
                }
                stage = Stage::Done;
                return false;
            case Stage::Done: return false;
        }
        return false;
    }, 6000);
    ASSERT_EQ(stage, Stage::Done) << "stopped at stage " << static_cast<int>(stage) << ", wall " << player.Wall() << ", slide " << player.Entered();
    EXPECT_NE(gemsAfter, gemsBefore);
    EXPECT_GT(std::stoi(gemsAfter), std::stoi(gemsBefore));
    int changed = 0;
    for (float y = label.y; y < label.y + label.height; y += 1.0f)
        for (float x = label.x; x < label.x + label.width; x += 1.0f)
            if (!Near(before.At({x, y}), after.At({x, y}), 0.1f)) ++changed;
    EXPECT_GT(changed, 20) << "the label's pixels change with its text";
}

}  // namespace
