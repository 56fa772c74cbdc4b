#pragma once
// Component types that prefab descriptions can name, each with the function that applies its
// JSON fields. The engine registers its own (MeshFilter, MeshRenderer); game code registers its
// components the same way before loading prefabs that use them:
//
//     engine::RegisterComponent<AutoRotate>("AutoRotate");            // described fields
//     engine::RegisterComponent<Cell>("Cell", [](Cell& c, const engine::Json& j) { ... });

#include "engine/json/JsonUtility.h"
#include "engine/scene/GameObject.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ComponentRegistry {
public:
    /// Adds a component of the type to an object and applies the fields; an error fails the prefab.
    using Factory = std::function<JsonResult(GameObject&, const Json&)>;

    /// Registers (or replaces) the type name's factory.
    static void Register(std::string typeName, Factory factory);
    /// The factory for a type name, or null.
    static const Factory* Find(std::string_view typeName);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
};

/// Registers T under `typeName` with a function that applies a description's fields onto it.
template <class T>
void RegisterComponent(std::string typeName, std::function<JsonResult(T&, const Json&)> apply) {
    ComponentRegistry::Register(std::move(typeName), [apply = std::move(apply)](GameObject& object, const Json& fields) {
        return apply(object.AddComponent<T>(), fields);
    });
}

/// Registers a component whose fields are described for the JSON utility (see JsonFields.h).
template <JsonDescribed T>
void RegisterComponent(std::string typeName) {
    RegisterComponent<T>(std::move(typeName), [](T& component, const Json& fields) {
        return ReadJsonValue(fields, component);
    });
}

}  // namespace engine
