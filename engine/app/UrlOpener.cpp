/*
 * Starts one helper process per URL through _children; Open's result tells whether the helper
 * could be started, not whether the page was shown.
 */
#include "engine/app/UrlOpener.h"

#include "engine/log/Log.h"

namespace engine {

SystemUrlOpener::SystemUrlOpener(std::string program) : _program(std::move(program)) {}

SystemUrlOpener::~SystemUrlOpener() { _children.Reap(false); }

bool SystemUrlOpener::Open(const std::string& url) {
    std::string error;
    if (!_children.Spawn({_program, url}, true, error)) {
        Log::Error("Application: cannot run '{}' to open {}: {}", _program, url, error);
        return false;
    }
    return true;
}

void SystemUrlOpener::WaitForAll() { _children.Reap(true); }

}  // namespace engine
