/*
 * Keeps one process-wide set of services behind static calls: setters swap entries in it, and the
 * other calls read it or forward to the opener or probe it holds. Quitting is the exception, going
 * to whichever world is current. Setters may run at any point, since defaults are in place from
 * the first use.
 */
#include "engine/app/Application.h"

#include "engine/log/Log.h"
#include "engine/web/UrlScheme.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    std::string identifier = Application::kDefaultIdentifier;
    std::string productName = Application::kDefaultProductName;
    std::unique_ptr<UrlOpener> opener = std::make_unique<SystemUrlOpener>();
    std::unique_ptr<ReachabilityProbe> probe = std::make_unique<InterfaceReachability>();
    bool canQuit = true;
};

// Built on the first call, so code running during static initialisation can use it too.
State& Services() {
    static State state;
    return state;
}

// The cast matters where char is signed: UTF-8 bytes such as 0xC3 would be negative, compare below
// 0x20 and be taken for control characters.
bool HasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

}  // namespace

void Application::Quit() {
    World* world = World::Current();
    if (world == nullptr) {
        Log::Warning("Application: quit asked with no world running");
        return;
    }
    world->Quit();
}

bool Application::CanQuit() { return Services().canQuit; }

void Application::SetCanQuit(bool canQuit) { Services().canQuit = canQuit; }

bool Application::OpenURL(std::string_view url) {
    std::string why;
    const std::string scheme = UrlScheme(url, &why);
    if (scheme.empty() || (scheme != "http" && scheme != "https") || HasControlCharacters(url)) {
        // A reason given by UrlScheme is kept; otherwise an empty scheme and, say, "ftp" get
        // different texts.
        if (why.empty()) why = scheme.empty() ? "not a URL" : "only http and https are opened";
        Log::Error("Application: refused to open '{}': {}", url, why);
        return false;
    }
    return Services().opener->Open(std::string(url));
}

NetworkReachability Application::InternetReachability() { return Services().probe->Probe(); }

// The reference is into the shared state, so a later SetIdentity changes what its holder reads.
const std::string& Application::Identifier() { return Services().identifier; }

const std::string& Application::ProductName() { return Services().productName; }

void Application::SetIdentity(std::string identifier, std::string productName) {
    Services().identifier = std::move(identifier);
    Services().productName = std::move(productName);
}

// The stored pointer is never left null, which lets OpenURL call through it unchecked.
void Application::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
    Services().opener = opener ? std::move(opener) : std::make_unique<SystemUrlOpener>();
}

void Application::SetReachabilityProbe(std::unique_ptr<ReachabilityProbe> probe) {
    Services().probe = probe ? std::move(probe) : std::make_unique<InterfaceReachability>();
}

}  // namespace engine
