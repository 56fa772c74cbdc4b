#pragma once
// The input system: once per frame, in the Input phase, it takes the events its source reported and
// those queued by code (tests, scripted demos), updates the key state that `Input` answers from, and
// keeps this frame's pointer events for the UI event system, which runs right after it.
//
// Add it before the event system so that both see the same frame's events.

#include "engine/input/InputEvent.h"
#include "engine/input/InputSource.h"
#include "engine/scene/FrameSystem.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class World;

class InputSystem final : public FrameSystem {
public:
    /// An input system reading from `source` (no device when null).
    explicit InputSystem(std::unique_ptr<InputSource> source = nullptr);

    /// The input system of the world, adding one on the Input phase if the world has none.
    static InputSystem& Ensure(World& world);

    /// Queues an event as if the device had reported it; it is seen on the next frame.
    void Queue(const InputEvent& event);

    void OnFrame() override;
    /// Keys held when the application goes to the background are released: the window that
    /// would report their release is gone.
    void OnApplicationPause(bool paused) override;

    /// The key went down during the current frame.
    bool KeyDown(KeyCode key) const { return Flag(_downThisFrame, key); }
    /// The key went up during the current frame.
    bool KeyUp(KeyCode key) const { return Flag(_upThisFrame, key); }
    /// The key is held (it went down this frame or earlier and has not gone up before this frame).
    bool KeyHeld(KeyCode key) const { return Flag(_held, key) || KeyDown(key); }

    /// The pointer events of the current frame, oldest first.
    const std::vector<InputEvent>& PointerEvents() const { return _pointerEvents; }

    /// Where the swipe threshold comes from (engine/input/Swipe.h), asked afresh at every use;
    /// null: `Swipe::kUnfedThreshold`. The game feeds its tuning's.
    void FeedSwipeThreshold(std::function<float()> threshold) { _swipeThreshold = std::move(threshold); }
    /// How far a pointer goes from its base to make a swipe, in screen pixels.
    float SwipeThreshold() const;
    /// `SwipeThreshold` of the world's input system, or the unfed one when it has none.
    static float SwipeThresholdOf(const World& world);

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    using KeySet = std::array<bool, kKeys>;
    static bool Flag(const KeySet& set, KeyCode key);
    static void Set(KeySet& set, KeyCode key, bool value);

    std::unique_ptr<InputSource> _source;
    std::function<float()> _swipeThreshold;
    std::vector<InputEvent> _queued;
    std::vector<InputEvent> _frameEvents;
    std::vector<InputEvent> _pointerEvents;
    KeySet _held{};
    KeySet _downThisFrame{};
    KeySet _upThisFrame{};
};

}  // namespace engine
