#include "game/services/VextAd.h"

#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/world/World.h"

#include <string>

namespace {

// Delivers deferred answers on the main loop; lives on a persistent object of the current world.
class AdRelay final : public engine::ComponentOf<AdRelay> {};

AdRelay* Relay() {
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Scene& scene = world->GetScene();
    if (engine::GameObject* existing = scene.Find("VextAd"))
        if (auto* relay = existing->GetComponent<AdRelay>()) return relay;
    engine::GameObject& object = scene.CreateObject("VextAd");
    scene.DontDestroyOnLoad(object);
    return &object.AddComponent<AdRelay>();
}

}  // namespace

void VextAd::Defer(Callback callback, bool result) {
    if (!callback) return;
    AdRelay* relay = Relay();
    if (!relay) {
        engine::Log::Error("VextAd: no running world to answer on; the result {} is lost", result);
        return;
    }
    relay->ScheduleCall([callback = std::move(callback), result] { callback(result); }, 0.1f);
}

void VextAd::RequestAd(Segment& segment, Callback callback) {
    const std::string zone = segment.ZoneId();
    engine::Log::Info("VextAd.Interstitial.Request: {}", zone);
    if (fill) segment.ResponseZone = zone.empty() ? std::string("house") : zone;
    Defer(std::move(callback), segment.IsReady());
}

void VextAd::ShowAd(Segment& segment, Callback callback) {
    if (!segment.IsReady()) {
        Defer(std::move(callback), false);
        return;
    }
    _showingAd = true;
    segment.ResponseZone.reset();
    Defer(
        [callback = std::move(callback)](bool result) {
            _showingAd = false;
            if (callback) callback(result);
        },
        true);
}

void VextAd::Interstitial::Request(Segment& segment, Callback callback) { RequestAd(segment, std::move(callback)); }
void VextAd::Interstitial::Show(Segment& segment, Callback callback) { ShowAd(segment, std::move(callback)); }
void VextAd::SidePainterAd::Request(Segment& segment, Callback callback) { RequestAd(segment, std::move(callback)); }
void VextAd::SidePainterAd::Show(Segment& segment, Callback callback) { ShowAd(segment, std::move(callback)); }
void VextAd::ExtraMovementsAd::Request(Segment& segment, Callback callback) { RequestAd(segment, std::move(callback)); }
void VextAd::ExtraMovementsAd::Show(Segment& segment, Callback callback) { ShowAd(segment, std::move(callback)); }
