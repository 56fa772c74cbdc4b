// The window's input as the game receives it: pointer events in screen pixels from the bottom
// left, the back key, key drags that reach the swipe catcher like a finger, and which window
// events pause the application.

#include "platform/sdl/SdlInput.h"

#include "game/config/GlobalConfig.h"
#include "game/puzzle/PuzzleFixture.h"

#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

namespace {

using engine::InputEvent;
using engine::InputEventKind;
using facadia::sdl::SdlInput;
using facadia::test::Plain;

// SDL_Event is a union, so only the member that the type selects is filled: motion for a move,
// button for a press or release. The which argument names the source device, and its default of 0
// stands for an ordinary mouse.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}

// Only the key symbol and the modifiers are filled, so these tests cover keys by symbol; the
// scancode stays zero.
SDL_Event Key(SDL_Keycode key, bool down, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

TEST(SdlInput, MouseAndFingersArePointersInScreenPixelsFromTheBottomLeft) {
    SdlInput input;
    // A high-density window: 540 x 960 points drawn on 1080 x 1920 pixels.
    input.SetWindowSize({540, 960}, {1080, 1920});
    std::vector<InputEvent> out;
    input.Handle(Mouse(SDL_MOUSEMOTION, 10, 10), out);  // not pressed: no pointer
    // Points are flipped from the top left and scaled by 1080 / 540 = 2: x = 100 * 2 = 200, y =
    // (960 - 900) * 2 = 120.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900), out);
    input.Handle(Mouse(SDL_MOUSEMOTION, 110, 880), out);
    input.Handle(Mouse(SDL_MOUSEBUTTONUP, 120, 860), out);
    // SDL can send a touch a second time as a mouse event marked with SDL_TOUCH_MOUSEID. It must
    // give no pointer, or one touch would count twice; the finger event below is the one that
    // counts.
    input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), out);  // a finger seen as a mouse
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window from its top left: 0.25 * 1080 = 270
    // across and (1 - 0.75) * 1920 = 480 up.
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.75f;
    finger.tfinger.fingerId = 3;
    input.Handle(finger, out);

    // Six events went in and four come out: the move before the press and the finger's mouse copy
    // add nothing.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, InputEventKind::PointerDown);
    EXPECT_EQ(out[0].position, glm::vec2(200, 120));
    EXPECT_EQ(out[0].pointerId, 0);
    EXPECT_EQ(out[1].kind, InputEventKind::PointerMove);
    EXPECT_EQ(out[1].position, glm::vec2(220, 160));
    EXPECT_EQ(out[2].kind, InputEventKind::PointerUp);
    EXPECT_EQ(out[3].kind, InputEventKind::PointerDown);
    EXPECT_EQ(out[3].position, glm::vec2(270, 480));
    // The finger's id has to differ from the mouse's 0, so that the two are told apart as
    // pointers.
    EXPECT_NE(out[3].pointerId, 0);
}

TEST(SdlInput, KeysTheGameKnowsAndTheWindowsOwn) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        engine::KeyCode code;
        SdlInput::Action action;
    };
    // Return appears twice because its modifier decides: with left Alt held it belongs to the
    // window, alone it goes to the game.
    const Case cases[] = {
        {SDLK_ESCAPE, 0, engine::KeyCode::Escape, SdlInput::Action::None},
        {SDLK_AC_BACK, 0, engine::KeyCode::Escape, SdlInput::Action::None},
        {SDLK_q, 0, engine::KeyCode::Q, SdlInput::Action::None},
        {SDLK_F11, 0, engine::KeyCode::None, SdlInput::Action::ToggleFullscreen},
        {SDLK_RETURN, KMOD_LALT, engine::KeyCode::None, SdlInput::Action::ToggleFullscreen},
        {SDLK_RETURN, 0, engine::KeyCode::Return, SdlInput::Action::None},
    };
    for (const Case& c : cases) {
        // A fresh input for each case keeps a key held down in one from affecting the next.
        SdlInput input;
        std::vector<InputEvent> out;
        EXPECT_EQ(input.Handle(Key(c.key, true, c.mod), out), c.action) << c.key;
        // A code of None marks a key the window keeps for itself, so the game must see no event at
        // all.
        if (c.code == engine::KeyCode::None) {
            EXPECT_TRUE(out.empty()) << c.key;
        } else {
            ASSERT_EQ(out.size(), 1u) << c.key;
            EXPECT_EQ(out[0].kind, InputEventKind::KeyDown);
            EXPECT_EQ(out[0].key, c.code);
        }
    }
}

TEST(SdlInput, MinimisedOrHiddenPausesAndComingBackResumesButFocusIsNeither) {
    SdlInput input;
    std::vector<InputEvent> out;
    // One input takes all the steps in turn, so their order matters. Minimised followed by hidden
    // pauses once, and restored followed by shown resumes once; hidden alone then pauses again,
    // which shows that the state was cleared.
    const struct {
        Uint8 event;
        SdlInput::Action expected;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, SdlInput::Action::None},  {SDL_WINDOWEVENT_FOCUS_GAINED, SdlInput::Action::None},
        {SDL_WINDOWEVENT_MINIMIZED, SdlInput::Action::Pause},  {SDL_WINDOWEVENT_HIDDEN, SdlInput::Action::None},
        {SDL_WINDOWEVENT_RESTORED, SdlInput::Action::Resume},  {SDL_WINDOWEVENT_SHOWN, SdlInput::Action::None},
        {SDL_WINDOWEVENT_HIDDEN, SdlInput::Action::Pause},     {SDL_WINDOWEVENT_SHOWN, SdlInput::Action::Resume},
        {SDL_WINDOWEVENT_SIZE_CHANGED, SdlInput::Action::Resized}, {SDL_WINDOWEVENT_CLOSE, SdlInput::Action::Quit},
    };
    for (const auto& s : steps) EXPECT_EQ(input.Handle(Window(s.event), out), s.expected) << int(s.event);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(input.Handle(quit, out), SdlInput::Action::Quit);
    // The list was shared by all the steps above, so this covers each of them: window events and
    // quitting leave no input for the game.
    EXPECT_TRUE(out.empty());
}

class KeyDragTest : public facadia::test::PuzzleFixture {
protected:
    // Runs frames, feeding the window input's events to the world as the window does.
    void Frames(int n) {
        auto& system = engine::InputSystem::Ensure(*world);
        for (int i = 0; i < n; ++i) {
            std::vector<InputEvent> events;
            // Tick turns held key drags into pointer events, sized by the threshold in force on
            // this frame. They are queued before the step, so that the step can take them.
            input.Tick(events, system.SwipeThreshold());
            for (const auto& e : events) system.Queue(e);
            world->Step();
        }
    }
    // Both the press and the release are handled before any Tick, as with a quick tap, so the drag
    // has to play out after the key is already up.
    void Press(SDL_Keycode key) {
        std::vector<InputEvent> events;
        input.Handle(Key(key, true), events);
        input.Handle(Key(key, false), events);
        for (const auto& e : events) engine::InputSystem::Ensure(*world).Queue(e);
    }
    SdlInput input;
};

TEST_F(KeyDragTest, ArrowKeysAndWasdSlideTheSpongeOneStepThroughTheSwipeCatcher) {
    input.SetWindowSize({1080, 1920}, {1080, 1920});
    // The shipped threshold, and one a fetched tuning might set far past it.
    for (const float threshold : {30.0f, 120.0f}) {
        SCOPED_TRACE(::testing::Message() << "threshold " << threshold);
        Config::GlobalConfig::GamePlay().touchCatcherThreshold = threshold;
        // The wall is set up anew for each threshold. The four keys then lead the sponge round the
        // corners and back to (0, 0), each step starting where the last one ended.
        Play({Plain(4, 4), Plain(2, 4), Plain(4, 4), Plain(2, 4)});
        const struct {
            SDL_Keycode key;
            glm::ivec2 end;
        } steps[] = {{SDLK_RIGHT, {3, 0}}, {SDLK_w, {3, 3}}, {SDLK_a, {0, 3}}, {SDLK_DOWN, {0, 0}}};
        for (const auto& s : steps) {
            Press(s.key);
            // Frames has to come before Settle, since only Frames ticks the input: the drag's
            // events reach the world in these eight frames.
            Frames(8);
            Settle();
            EXPECT_EQ(SpongeAt(), s.end) << s.key;
        }
    }
}

}  // namespace
