/*
 * Chooses the transport for a new world; the factory sits in a function-local static, so it exists
 * before its first use.
 */
#include "engine/web/WebTransport.h"

namespace engine {
namespace {

WebTransport::Factory& InstalledFactory() {
    static WebTransport::Factory factory;
    return factory;
}

}  // namespace

std::unique_ptr<WebTransport> WebTransport::Create() {
    if (const Factory& factory = InstalledFactory()) return factory();
    return PlatformWebTransport();
}

void WebTransport::SetFactory(Factory factory) { InstalledFactory() = std::move(factory); }

}  // namespace engine
