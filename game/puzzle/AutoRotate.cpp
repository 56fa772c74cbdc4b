/*
 * Spins its object a little every frame, scaled so the speed does not depend on frame rate.
 */
#include "game/puzzle/AutoRotate.h"

#include "engine/scene/Time.h"

namespace Vext {

void AutoRotate::Update() { transform().Rotate(rotation * engine::Time::deltaTime(), space); }

}  // namespace Vext
