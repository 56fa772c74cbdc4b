#pragma once
// Prefab descriptions: a JSON tree of objects that becomes a template GameObject for
// `Scene::Instantiate`.
//
//   {
//     "name": "blockBrick",                       (default: the file's name)
//     "active": true,
//     "transform": {"position": [0, 0, 0], "euler": [0, 90, 0], "scale": [1, 1, 1]},
//     "components": [{"type": "MeshRenderer", "mesh": "Box", "material": "Brick"}],
//     "children": [ { ...the same, recursively... } ]
//   }
//
// An object may be a copy of another document's root: {"name": "Slot3", "include": "UI/SpongeSlot"}
// takes that document's components, children, transform and active flag, then lays its own
// "transform", "active" and "children" (added after the included ones) over them; it takes no
// "components" of its own. A document that includes itself, directly or not, fails.
//
// Components are made through the ComponentRegistry by their "type"; every component also takes
// "enabled". A component may refer to an object of the same tree by its path below the
// component's object (PrefabContext); those links are made once the whole tree is built. Any error (unknown type, bad field, wrong shape) fails the whole prefab, with the
// place in the tree in the message; unknown keys of objects are reported and skipped.

#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// The template described by `text`, or null and `error`. `document` names it in messages
/// (default: `defaultName`).
std::unique_ptr<GameObject> ReadPrefab(std::string_view text, const std::string& defaultName, std::string& error,
                                       std::string_view document = {});

/// The template described by an already parsed tree, or null and `error`.
std::unique_ptr<GameObject> BuildPrefab(const Json& tree, const std::string& defaultName, std::string& error,
                                        std::string_view document = {});

}  // namespace engine
