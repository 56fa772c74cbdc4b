// Every test process starts in the environment the suites are meant to run in: preferences kept
// in memory, so that no test reads or writes the player's real store, and the source and build
// folders named. ctest cannot pass these (a list-valued property handed to gtest_discover_tests
// loses all but its first entry), so each test executable sets them itself before its first
// test; a value already in the environment wins.

#include <cstdlib>

namespace {

const bool kSuiteEnvironment = [] {
    setenv("FACADIA_PREFS", "memory", 0);
    setenv("FACADIA_SOURCE_DIR", FACADIA_TEST_SOURCE_DIR, 0);
    setenv("FACADIA_BUILD_DIR", FACADIA_TEST_BUILD_DIR, 0);
    return true;
}();

}  // namespace
