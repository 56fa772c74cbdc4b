#pragma once
// Every shipped level loaded into the scene one after the other: each level group's levels and
// the challenging ones, numbered from 1 until the first number without an asset.

#include "game/config/GlobalConfig.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/LevelLookup.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/World.h"

#include <functional>
#include <string>

namespace facadia::test {

/// Calls `visit(path)` with each shipped level loaded (and a frame run, so the last level's
/// pieces are gone); the number of levels visited.
inline int ForEveryShippedBuilding(engine::World& world, Manager::GameManager& gm,
                                   const std::function<void(const std::string&)>& visit) {
    using FacadiaEditor::Scripts::LevelLookup;
    struct Set {
        bool challenging;
        int group;
    };
    int visited = 0;
    for (const Set set : {Set{false, 0}, Set{false, 1}, Set{true, 0}}) {
        Config::GlobalConfig::SetLevelGroup(set.group);
        for (int n = 1;; ++n) {
            const std::string path = LevelLookup::AssetPath(n, set.challenging, set.group);
            if (!engine::Resources::Exists<engine::TextAsset>(path)) break;
            gm.Init(n, set.challenging);
            world.Step();
            visit(path);
            ++visited;
        }
    }
    Config::GlobalConfig::SetLevelGroup(0);
    return visited;
}

}  // namespace facadia::test
