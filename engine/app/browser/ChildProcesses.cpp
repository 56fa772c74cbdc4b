#include "engine/app/ChildProcesses.h"

// A page starts no programs: every spawn is refused, and there is never a helper to reap.
namespace engine {

bool ChildProcesses::Spawn(const std::vector<std::string>& argv, bool, std::string& error) {
    error = argv.empty() ? "no program given" : "the browser runs no programs ('" + argv.front() + "' was asked for)";
    return false;
}

void ChildProcesses::Reap(bool) {}

}  // namespace engine
