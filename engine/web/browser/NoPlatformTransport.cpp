#include "engine/web/WebTransport.h"

// The browser build's engine has no network of its own: the page's start installs the fetch
// transport (platform/web). Until then, and in a world that runs without one, requests fail.
namespace engine {
namespace {

class NoTransport final : public WebTransport {
public:
    bool Begin(Transfer& transfer) override {
        transfer.Fail("no web transport is installed on this platform");
        return false;
    }
    void Advance() override {}
    void Release(Transfer&) override {}
};

}  // namespace

std::unique_ptr<WebTransport> PlatformWebTransport() { return std::make_unique<NoTransport>(); }

}  // namespace engine
