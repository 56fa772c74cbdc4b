/*
 * Reads the current world's clock on every call and converts ticks to float seconds; with no world
 * alive, a static zeroed GameTime is read instead.
 */
#include "engine/scene/Time.h"

#include "engine/scene/World.h"

namespace engine {
namespace {
const GameTime& Now() {
    static const GameTime none{};
    World* w = World::Current();
    return w ? w->Clock() : none;
}
}  // namespace

float Time::time() { return static_cast<float>(TicksToSeconds(Now().now)); }
float Time::deltaTime() { return static_cast<float>(TicksToSeconds(Now().delta)); }
std::int64_t Time::frameCount() { return Now().frame; }
Ticks Time::ticks() { return Now().now; }

}  // namespace engine
