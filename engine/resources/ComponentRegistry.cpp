#include "engine/resources/ComponentRegistry.h"

#include "engine/resources/RenderComponents.h"
#include "engine/resources/UiComponents.h"

#include <map>

namespace engine {

namespace {

using Map = std::map<std::string, ComponentRegistry::Factory, std::less<>>;

Map& Raw() {
    static Map registry;
    return registry;
}

// The engine's own types come first, so that game code may replace them. The flag is set before
// registering because registering comes back through here.
Map& Registry() {
    static bool builtInsDone = false;
    if (!builtInsDone) {
        builtInsDone = true;
        RegisterRenderComponents();
        RegisterUiComponents();
    }
    return Raw();
}

}  // namespace

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    Registry()[std::move(typeName)] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view typeName) {
    auto& registry = Registry();
    auto it = registry.find(typeName);
    return it == registry.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Registry()) names.push_back(name);
    return names;
}

}  // namespace engine
