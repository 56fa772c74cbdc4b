#pragma once
// An authored animation curve as configuration assets write it:
//   {"keys":[{"time":0,"value":0,"inTangent":0,"outTangent":2}, ...]}
// The engine's curve keeps its keys immutable, so assets read them into this and build the curve.

#include "engine/json/JsonFields.h"
#include "engine/tween/AnimationCurve.h"

#include <vector>

namespace engine {
template <>
struct JsonDescription<Keyframe> {
    static constexpr auto Fields() {
        return JsonFieldList(JsonField("time", &Keyframe::time), JsonField("value", &Keyframe::value),
                             JsonField("inTangent", &Keyframe::inTangent), JsonField("outTangent", &Keyframe::outTangent));
    }
};
}  // namespace engine

namespace Config {

struct CurveKeys {
    std::vector<engine::Keyframe> keys;

    /// The engine curve through these keys.
    engine::AnimationCurve ToCurve() const { return engine::AnimationCurve(keys); }

    static constexpr auto JsonFields() { return engine::JsonFieldList(engine::JsonField("keys", &CurveKeys::keys)); }
};

}  // namespace Config
