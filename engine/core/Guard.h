#pragma once
// Runs a callback of game code so that an exception escaping it is logged and the frame goes on.

#include "engine/log/Log.h"

#include <exception>
#include <string_view>

namespace engine {

/// Calls `f`; an exception is logged as "Exception in <where>: <what>" and swallowed.
template <class F, class Where>
void Guarded(Where&& where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("Exception in {}: {}", where(), e.what());
    } catch (...) {
        Log::Error("Exception in {}: unknown exception", where());
    }
}

}  // namespace engine
