#pragma once
// What every fuzz target does when a promise breaks: say which, and stop the run so that libFuzzer
// keeps the input.

#include <cstdio>
#include <cstdlib>

namespace facadia::fuzz {

[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

}  // namespace facadia::fuzz
