/*
 * Turns SIGTERM and SIGINT into a flag that the frame loop polls. Install routes both signals to
 * one handler, and QuitOnSignalSystem reads the flag in OnFrame and asks the current world to
 * quit. Nothing is logged or torn down inside the handler itself.
 */
#include "engine/app/QuitSignals.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"

#include <signal.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// The type a handler may write without tearing; volatile makes each poll read it afresh.
volatile sig_atomic_t g_requested = 0;

extern "C" void OnQuitSignal(int) { g_requested = 1; }

}  // namespace

bool QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a blocking call in progress goes on; the loop notices after it
    bool ok = true;
    for (int sig : {SIGTERM, SIGINT}) {
        if (sigaction(sig, &action, nullptr) != 0) {
            Log::Error("QuitSignals: cannot handle signal {}: {}", sig, std::strerror(errno));
            ok = false;
        }
    }
    return ok;
}

void QuitSignals::Uninstall() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int sig : {SIGTERM, SIGINT}) sigaction(sig, &action, nullptr);
    g_requested = 0;
}

bool QuitSignals::Requested() { return g_requested != 0; }

void QuitSignals::Reset() { g_requested = 0; }

void QuitOnSignalSystem::OnFrame() {
    if (!QuitSignals::Requested()) return;
    // The flag stays set after the quit, so QuitRequested keeps later frames from quitting again.
    if (World* world = World::Current(); world != nullptr && !world->QuitRequested()) {
        Log::Info("Quit signal received: quitting");
        world->Quit();
    }
}

}  // namespace engine
