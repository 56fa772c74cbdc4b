/*
 * Checks how key events turn into the state Input reports for a frame: just pressed, or held.
 * Events come from a scripted source with one list per frame, or through Queue, and take effect
 * when the world steps, before components read the keys in Update.
 */
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace facadia::test {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;

// What a component sees of the back key, frame by frame.
class BackKeyWatcher final : public engine::ComponentOf<BackKeyWatcher> {
public:
    // One entry is added per frame, so index 0 is frame 1 in the expected lists.
    void Update() override {
        down.push_back(Input::GetKeyDown(KeyCode::Escape));
        held.push_back(Input::GetKey(KeyCode::Escape));
    }
    std::vector<bool> down, held;
};

TEST(Input, KeyDownLastsOneFrameWhileHeldLastsUntilRelease) {
    auto world = MakeWorld();
    // Frame 1 nothing; 2 down; 3 auto-repeat; 4 up; 5 down and up within the frame.
    auto source = std::make_unique<engine::ScriptedInputSource>(std::vector<std::vector<InputEvent>>{
        {},
        {InputEvent::Key(KeyCode::Escape, true)},
        {InputEvent::Key(KeyCode::Escape, true)},
        {InputEvent::Key(KeyCode::Escape, false)},
        {InputEvent::Key(KeyCode::Escape, true), InputEvent::Key(KeyCode::Escape, false)},
    });
    world->AddSystem<engine::InputSystem>(engine::FramePhase::Input, std::move(source));
    auto& watcher = world->GetScene().CreateObject("Watcher").AddComponent<BackKeyWatcher>();
    // The script has five lists; the sixth frame brings no events and shows the key staying up.
    world->RunFrames(6);
    // The repeated press in frame 3 is not a new key down, because the key is already held. In
    // frame 5 a tap that begins and ends within the frame still reads as down and held once, so
    // quick taps are not lost.
    EXPECT_EQ(watcher.down, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(watcher.held, (std::vector<bool>{false, true, true, false, true, false}));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
}

TEST(Input, QueuedEventsArriveNextFrameAndPauseReleasesHeldKeys) {
    auto world = MakeWorld();
    auto& input = engine::InputSystem::Ensure(*world);
    input.Queue(InputEvent::Key(KeyCode::Q, true));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    world->Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    world->Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Q));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
    // No release event is sent: pausing itself lets go of Q, which would otherwise stay held if
    // the player released it during the pause.
    world->Pause(true);
    world->Pause(false);
    world->Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
}

// With nothing to ask, Input answers false, so components may read keys in a world that has no
// input.
TEST(Input, WithoutAnInputSystemEveryKeyIsUp) {
    auto world = MakeWorld();
    world->Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
}  // namespace facadia::test
