/*
 * Gives freshly painted faces a sheen that fades in steps until they wear the dry material again.
 * Init builds one shared material per step from the dry one, Wet puts a face on the first step and
 * notes the time, and Update moves the listed faces along by their age and drops those that are
 * done.
 */
#include "game/puzzle/WetPaint.h"

#include "engine/scene/World.h"

#include <algorithm>
#include <string>

namespace Manager {

namespace {

// The sheen of each step: bright at first, easing off.
constexpr std::array<float, WetPaint::kSteps> kSheen{1.0f, 0.6f, 0.32f, 0.12f};

}  // namespace

void WetPaint::Init(std::shared_ptr<engine::Material> dry) {
    _dry = std::move(dry);
    _wet.clear();
    for (int i = 0; i < kSteps; ++i) {
        auto& step = _steps[static_cast<std::size_t>(i)];
        step = std::make_shared<engine::Material>((_dry ? _dry->name : std::string("Paint")) + "Wet" + std::to_string(i));
        step->SetSheen(kSheen[static_cast<std::size_t>(i)]);
        if (_dry) step->SetMainTexture(_dry->MainTexture());
    }
    MatchColour();
}

void WetPaint::MatchColour() {
    if (!_dry) return;
    // The steps are shared by the wet faces, so one recolour reaches them all.
    for (const auto& step : _steps)
        if (step && step->Color() != _dry->Color()) step->SetColor(_dry->Color());
}

void WetPaint::Wet(engine::MeshRenderer& face) {
    if (!_steps[0]) {
        face.sharedMaterial = _dry;
        return;
    }
    MatchColour();
    face.sharedMaterial = _steps[0];
    const engine::Ticks now = world().Clock().now;
    // A face painted again restarts its drying instead of getting a second entry, whose older time
    // would compete with the new one.
    for (Face& f : _wet)
        if (f.face.Get() == &face) {
            f.paintedAt = now;
            return;
        }
    _wet.push_back({engine::Ref<engine::MeshRenderer>(face), now});
}

void WetPaint::Update() {
    if (_wet.empty()) return;
    // The level's colour may have changed since the faces were painted.
    MatchColour();
    const engine::Ticks now = world().Clock().now;
    const engine::Ticks stepTicks = engine::SecondsToTicks(kSettleSeconds / static_cast<float>(kSteps));
    std::erase_if(_wet, [&](const Face& f) {
        engine::MeshRenderer* face = f.face.Get();
        // A face gone, or repainted meanwhile (its paint taken off), is no longer ours to dry.
        if (!face || std::find(_steps.begin(), _steps.end(), face->sharedMaterial) == _steps.end()) return true;
        // Age in whole steps: 2.5 steps give index 2, sheen 0.32, and from 4 on the face is dry.
        const engine::Ticks step = (now - f.paintedAt) / stepTicks;
        if (step >= kSteps) {
            face->sharedMaterial = _dry;
            return true;
        }
        face->sharedMaterial = _steps[static_cast<std::size_t>(step)];
        return false;
    });
}

}  // namespace Manager
