/*
 * Keeps a per-thread pointer to the context of the tree being built, so a component's reader can
 * reach it without being handed it. Scope swaps the pointer in and puts the earlier one back, so a
 * build nested inside another leaves the outer context current; scopes must end in reverse order.
 * Links queued by AfterTree wait until RunLinks calls them.
 */
#include "engine/resources/PrefabContext.h"

#include "engine/scene/Transform.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

namespace {

thread_local PrefabContext* current = nullptr;

}  // namespace

PrefabContext* PrefabContext::Current() { return current; }

PrefabContext::Scope::Scope(PrefabContext& context) : _previous(current) { current = &context; }

PrefabContext::Scope::~Scope() { current = _previous; }

std::string PrefabContext::PathOf(const GameObject& object) {
    const Transform* root = &object.transform();
    while (root->Parent()) root = root->Parent();
    return root == &object.transform() ? std::string() : object.Path(&root->gameObject());
}

void PrefabContext::AfterTree(std::string where, std::function<void()> link) {
    _links.push_back({std::move(where), std::move(link)});
}

GameObject& PrefabContext::Resolve(GameObject& from, std::string_view path) {
    if (path.empty()) return from;
    Transform* found = from.transform().Find(path);
    if (!found) throw std::runtime_error(fmt::format("no object at '{}' below '{}'", path, from.name));
    return found->gameObject();
}

void PrefabContext::RunLinks() {
    for (const Link& link : _links) {
        try {
            link.run();
        } catch (const std::exception& e) {
            // The first link that throws ends the run, so later links are not called.
            throw std::runtime_error(link.where.empty() ? std::string(e.what()) : fmt::format("{}: {}", link.where, e.what()));
        }
    }
    _links.clear();
}

}  // namespace engine
