/*
 * Implements the map's insert as a linear search: strings match by text, other keys by pointer,
 * and replacing a value leaves the entry's position and first key object untouched.
 */
#include "JavaObject.h"

namespace attribution {

JavaRef JavaHashMap::Put(JavaRef key, JavaRef value) {
    const auto* k = dynamic_cast<const JavaString*>(key.get());
    for (auto& entry : _entries) {
        const auto* e = dynamic_cast<const JavaString*>(entry.first.get());
        if (entry.first == key || (k && e && k->value == e->value)) {
            JavaRef previous = std::move(entry.second);
            entry.second = std::move(value);
            return previous;
        }
    }
    _entries.emplace_back(std::move(key), std::move(value));
    return nullptr;
}

}  // namespace attribution
