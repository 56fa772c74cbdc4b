/*
 * Turns a frame's raw events into key sets and a list of pointer events. OnFrame empties the
 * per-frame state, gathers polled and queued events, then replays them in order against the held
 * set, which carries over from frame to frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Swipe.h"
#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace engine {

InputSystem::InputSystem(std::unique_ptr<InputSource> source)
    : _source(source ? std::move(source) : std::make_unique<NullInputSource>()) {}

InputSystem& InputSystem::Ensure(World& world) {
    if (auto* existing = world.GetSystem<InputSystem>()) return *existing;
    return world.AddSystem<InputSystem>(FramePhase::Input);
}

float InputSystem::SwipeThreshold() const { return _swipeThreshold ? _swipeThreshold() : Swipe::kUnfedThreshold; }

float InputSystem::SwipeThresholdOf(const World& world) {
    const auto* input = world.GetSystem<InputSystem>();
    return input ? input->SwipeThreshold() : Swipe::kUnfedThreshold;
}

void InputSystem::Queue(const InputEvent& event) { _queued.push_back(event); }

bool InputSystem::Flag(const KeySet& set, KeyCode key) {
    // Count itself, or a negative value that wraps to a huge index, fails the range test and reads
    // as up. Key-up events rely on this, as OnFrame checks only key-down events for a real key.
    const auto i = static_cast<std::size_t>(key);
    return i < kKeys && set[i];
}

void InputSystem::Set(KeySet& set, KeyCode key, bool value) {
    const auto i = static_cast<std::size_t>(key);
    if (i < kKeys) set[i] = value;
}

void InputSystem::OnFrame() {
    _downThisFrame.fill(false);
    _upThisFrame.fill(false);
    _pointerEvents.clear();

    _frameEvents.clear();
    _source->Poll(_frameEvents);
    // Queued events follow the polled ones, so when both touch a key in one frame, the queued
    // event decides whether it stays held.
    _frameEvents.insert(_frameEvents.end(), _queued.begin(), _queued.end());
    _queued.clear();

    for (const InputEvent& e : _frameEvents) {
        switch (e.kind) {
            case InputEventKind::KeyDown:
                if (e.key == KeyCode::None || e.key == KeyCode::Count) {
                    Log::Warning("Input: key event without a key ignored");
                    break;
                }
                // Auto-repeat reports a held key as going down again; it was pressed only once.
                if (!Flag(_held, e.key)) Set(_downThisFrame, e.key, true);
                Set(_held, e.key, true);
                break;
            case InputEventKind::KeyUp:
                // A press and release in one frame sets both per-frame flags and leaves the key
                // not held; KeyHeld also asks KeyDown, so such a tap still reads as held for that
                // frame.
                if (Flag(_held, e.key)) Set(_upThisFrame, e.key, true);
                Set(_held, e.key, false);
                break;
            case InputEventKind::PointerDown:
            case InputEventKind::PointerMove:
            case InputEventKind::PointerUp:
                _pointerEvents.push_back(e);
                break;
        }
    }
}

void InputSystem::OnApplicationPause(bool paused) {
    // Only the held set is cleared, so KeyUp doesn't report these keys, and a release arriving
    // later is ignored because the key is no longer held.
    if (paused) _held.fill(false);
}

}  // namespace engine
