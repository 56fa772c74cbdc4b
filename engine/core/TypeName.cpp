/*
 * Demangles a type's name on first request, cuts its qualifiers and caches the result, so later
 * calls for that type only look it up.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <typeindex>

namespace engine {

const std::string& TypeName(const std::type_info& type) {
    static std::map<std::type_index, std::string> names;
    auto [it, inserted] = names.try_emplace(type);
    if (inserted) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
        std::string full = status == 0 && demangled ? demangled.get() : type.name();
        // Keep the last name of a qualified one, but not inside template arguments.
        std::size_t depth = 0, cut = 0;
        // For "engine::Ref<engine::World>" the outer colons move cut to 8, while those inside the
        // brackets are skipped at depth 1, leaving "Ref<engine::World>".
        for (std::size_t i = 0; i < full.size(); ++i) {
            if (full[i] == '<') ++depth;
            else if (full[i] == '>' && depth > 0) --depth;
            else if (depth == 0 && full[i] == ':' ) cut = i + 1;
        }
        it->second = full.substr(cut);
    }
    return it->second;
}

}  // namespace engine
