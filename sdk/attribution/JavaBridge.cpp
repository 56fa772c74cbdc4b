/*
 * Holds the one process-wide bridge, made on first use; Install() destroys the bridge it replaces,
 * so a reference from Current() must not be kept across it.
 */
#include "JavaBridge.h"

#include "RecordingJavaBridge.h"

namespace attribution {

namespace {
std::unique_ptr<JavaBridge>& Installed() {
    static std::unique_ptr<JavaBridge> bridge;
    return bridge;
}
}  // namespace

JavaBridge& JavaBridge::Current() {
    auto& bridge = Installed();
    if (!bridge) bridge = std::make_unique<RecordingJavaBridge>();
    return *bridge;
}

void JavaBridge::Install(std::unique_ptr<JavaBridge> bridge) { Installed() = std::move(bridge); }

}  // namespace attribution
