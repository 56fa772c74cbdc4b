#include "platform/web/WebServices.h"

#include "platform/web/FetchTransport.h"

#include "engine/app/Application.h"
#include "engine/app/DataDirLock.h"
#include "engine/app/UrlOpener.h"
#include "engine/log/Log.h"
#include "engine/prefs/SavedHook.h"
#include "engine/web/WebTransport.h"

#include <emscripten.h>

EM_JS(int, facadia_open_url, (const char* url), {
    // noopener: the new page gets no handle on the game's; the browser then answers null whether
    // it opened the page or blocked it, so handing the URL over is all that can be told.
    window.open(UTF8ToString(url), "_blank", "noopener");
    return 1;
});

EM_JS(int, facadia_online, (), { return navigator.onLine ? 1 : 0; });

// 1: this tab holds the lock; 0: another tab does; -1: the browser has no Web Locks.
EM_JS(int, facadia_lock_state, (), {
    const held = Module.facadiaLockHeld;
    return held === true ? 1 : held === false ? 0 : -1;
});

EM_JS(void, facadia_sync, (), { Module.facadiaSync(); });
EM_JS(void, facadia_sync_now, (), { Module.facadiaSyncNow(); });
EM_JS(int, facadia_saves_durable, (), {
    const s = Module.facadiaSaves;
    return s.durable === s.committed ? 1 : 0;
});
EM_JS(int, facadia_saves_failing, (), { return Module.facadiaSaves.failing ? 1 : 0; });
EM_JS(int, facadia_save_failures, (), { return Module.facadiaSaves.failures; });

namespace facadia::web {
namespace {

class WindowOpener final : public engine::UrlOpener {
public:
    bool Open(const std::string& url) override { return facadia_open_url(url.c_str()) != 0; }
};

class OnlineReachability final : public engine::ReachabilityProbe {
public:
    engine::NetworkReachability Probe() override {
        return facadia_online() ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                : engine::NetworkReachability::NotReachable;
    }
};

// The page's lock lasts as long as the tab: the game lets go of nothing when it ends.
struct PageLock final : engine::DataDirLock::Hold {};

engine::DataDirLock LockOfThePage(const std::filesystem::path& dir) {
    if (dir != kDataRoot)
        return engine::DataDirLock::Refused(engine::DataDirLock::Result::Unavailable,
                                            "cannot lock '" + dir.string() + "': the page holds only " + kDataRoot);
    switch (facadia_lock_state()) {
        case 1: return engine::DataDirLock::Granted(std::make_unique<PageLock>());
        case 0:
            return engine::DataDirLock::Refused(engine::DataDirLock::Result::HeldElsewhere,
                                                "the game is already running in another tab of this browser");
        default:
            return engine::DataDirLock::Refused(engine::DataDirLock::Result::Unavailable,
                                                "this browser cannot lock the game's data (no Web Locks)");
    }
}

class IdbfsSavedHook final : public engine::SavedHook {
public:
    void Committed(const std::filesystem::path&) override { facadia_sync(); }
    bool Durable() const override { return facadia_saves_durable() != 0; }
    bool Failing() const override { return facadia_saves_failing() != 0; }
    int Failures() const override { return facadia_save_failures(); }
};

}  // namespace

void InstallWebServices() {
    engine::Application::SetUrlOpener(std::make_unique<WindowOpener>());
    engine::Application::SetReachabilityProbe(std::make_unique<OnlineReachability>());
    engine::Application::SetCanQuit(false);
    engine::DataDirLock::SetLocker(LockOfThePage);
    engine::SavedHook::Install(std::make_unique<IdbfsSavedHook>());
    engine::WebTransport::SetFactory([] { return std::make_unique<FetchTransport>(); });
}

void SyncDataRoot() { facadia_sync_now(); }

bool SavesDurable() { return facadia_saves_durable() != 0; }

}  // namespace facadia::web
