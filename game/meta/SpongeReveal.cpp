/*
 * Plays a timed pop-up for one sponge. Create builds it hidden and hooks it to the back key; Show
 * swaps the picture, restarts the animations and starts a closing timer. The timer, a tap and the
 * back key all end in Hide, and the handle in _close keeps at most one timer pending.
 */
#include "game/meta/SpongeReveal.h"

#include "game/base/BackKeyPanel.h"
#include "game/meta/PanelDocument.h"
#include "game/meta/SpongeMenuItem.h"

#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/WidgetFinder.h"
#include "engine/ui/WidgetTable.h"

#include <glm/gtc/quaternion.hpp>

namespace Manager {

namespace {

const engine::WidgetTable<SpongeReveal> kWidgets{
    {"Sponge", &SpongeReveal::sponge},
    {"Halo", &SpongeReveal::halo},
    {"Sparkles", &SpongeReveal::sparkles},
};

// The sponge springs up from small, the halo a moment after it.
constexpr float kSpringSeconds = 0.45f;
constexpr float kHaloDelay = 0.08f;
constexpr int kSparkles = 40;
constexpr float kRaysDegreesPerSecond = 40.0f;

// Kills the tweens left on the transform before setting the small start scale, so a reveal shown
// again springs from 0.2 instead of fighting the earlier animation.
void SpringUp(engine::Transform& t, float delay, const SpongeReveal& owner) {
    engine::Tween::Kill(t);
    t.SetLocalScale(glm::vec3(0.2f, 0.2f, 1.0f));
    engine::Tween::Scale(t, glm::vec3(1.0f), kSpringSeconds).SetEase(engine::Ease::OutBack).SetDelay(delay).SetLink(owner);
}

}  // namespace

SpongeReveal& SpongeReveal::Create(engine::Transform& parent) {
    engine::GameObject& root = PanelDocument::Instantiate(kDocument, parent);
    auto& reveal = root.AddComponent<SpongeReveal>();
    kWidgets.Bind(reveal, engine::WidgetFinder(root, std::string(kDocument)));
    BackKeyPanel::Register(root, [](engine::GameObject& shown) {
        if (SpongeReveal* r = shown.GetComponent<SpongeReveal>()) r->Hide();
    });
    root.SetActive(false);
    return reveal;
}

void SpongeReveal::OnCloned(const engine::CloneMap& map) { kWidgets.Remap(*this, map); }

void SpongeReveal::Show(const std::string& spongeId) {
    if (engine::Image* picture = sponge.Get()) {
        const std::string path = SpongeMenuItem::PicturePath(spongeId);
        // Tested before loading so that a missing picture leaves the current sprite in place
        // instead of clearing it.
        if (engine::Resources::Exists<engine::Sprite>(path)) picture->sprite = engine::Resources::Load<engine::Sprite>(path);
        else engine::Log::Warning("SpongeReveal: no picture at '{}'; the reveal shows the last one", path);
    }
    gameObject().SetActive(true);
    if (engine::Image* picture = sponge.Get()) SpringUp(picture->transform(), 0.0f, *this);
    if (engine::Image* ring = halo.Get()) {
        // Must come before the rotation below, because SpringUp kills the tweens on this same
        // transform and would take the turning with them.
        SpringUp(ring->transform(), kHaloDelay, *this);
        // The rays turn slowly behind the sponge while it is shown.
        ring->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // One linear turn spans the whole showing: -40 degrees per second for 1.8 seconds is -72
        // degrees, counted from the identity rotation just set.
        engine::Tween::RotateBy(ring->transform(), {0.0f, 0.0f, -kRaysDegreesPerSecond * kShowSeconds}, kShowSeconds)
            .SetEase(engine::Ease::Linear)
            .SetLink(*this);
    }
    if (engine::ParticleSystem* burst = sparkles.Get()) burst->Emit(kSparkles);
    // A second Show while the reveal is up gets its full time; the earlier timer would otherwise
    // close it too soon.
    StopRoutine(_close);
    _close = StartRoutine(CloseLater());
}

engine::Routine SpongeReveal::CloseLater() {
    co_await engine::WaitForSeconds{kShowSeconds};
    // The handle is emptied first because Hide stops whatever _close holds, which here would be
    // the very routine that is calling it.
    _close = {};
    Hide();
}

void SpongeReveal::Hide() {
    StopRoutine(_close);
    _close = {};
    if (engine::ParticleSystem* burst = sparkles.Get()) burst->Clear();
    gameObject().SetActive(false);
}

bool SpongeReveal::Shown() const { return gameObject().ActiveInHierarchy(); }

void SpongeReveal::OnPointerClick(const engine::PointerEventData& /*eventData*/) { Hide(); }

}  // namespace Manager
