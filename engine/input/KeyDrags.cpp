#include "engine/input/KeyDrags.h"

namespace engine {

glm::vec2 KeyDrags::DirectionOf(KeyCode key) {
    switch (key) {
        case KeyCode::Left:
        case KeyCode::A: return {-1, 0};
        case KeyCode::Right:
        case KeyCode::D: return {1, 0};
        case KeyCode::Up:
        case KeyCode::W: return {0, 1};
        case KeyCode::Down:
        case KeyCode::S: return {0, -1};
        default: return {0, 0};
    }
}

void KeyDrags::Start(glm::vec2 direction, glm::vec2 pixels) {
    const glm::vec2 from = pixels * 0.5f;
    const glm::vec2 to = from + direction * kLength;
    constexpr int kSteps = 4;
    _script.push_back({InputEvent::Pointer(InputEventKind::PointerDown, from, kPointer)});
    for (int i = 1; i <= kSteps; ++i) {
        const float f = static_cast<float>(i) / kSteps;
        _script.push_back({InputEvent::Pointer(InputEventKind::PointerMove, from + (to - from) * f, kPointer)});
    }
    _script.push_back({InputEvent::Pointer(InputEventKind::PointerUp, to, kPointer)});
}

void KeyDrags::Tick(std::vector<InputEvent>& out) {
    if (_script.empty()) return;
    out.insert(out.end(), _script.front().begin(), _script.front().end());
    _script.pop_front();
}

}  // namespace engine
