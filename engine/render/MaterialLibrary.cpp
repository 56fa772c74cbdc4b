/*
 * Keeps one process-wide table of materials that all three static calls work on through Library(),
 * which builds it on first use.
 */
#include "engine/render/MaterialLibrary.h"

#include <map>
#include <string>

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<Material>, std::less<>>& Library() {
    // The transparent std::less<> lets find take a string_view without building a string.
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> library;
    return library;
}

}  // namespace

std::shared_ptr<Material> MaterialLibrary::Get(std::string_view name, bool* created) {
    auto& library = Library();
    auto it = library.find(name);
    // Set ahead of the early return, so the caller gets an answer on both paths.
    if (created) *created = it == library.end();
    if (it != library.end()) return it->second;
    auto material = std::make_shared<Material>(std::string(name));
    library.emplace(std::string(name), material);
    return material;
}

std::shared_ptr<Material> MaterialLibrary::Find(std::string_view name) {
    auto& library = Library();
    auto it = library.find(name);
    return it == library.end() ? nullptr : it->second;
}

void MaterialLibrary::Clear() {
    Library().clear();
}

}  // namespace engine
