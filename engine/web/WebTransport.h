#pragma once
// How a world's web transfers reach the network, one implementation per platform: libcurl on the
// desktop (desktop/CurlTransport), the browser's fetch in the browser build (platform/web), an
// in-process fake where tests need one. The WebSystem checks every request before a transport
// sees it (only http and https) and keeps the list of running transfers; a transport moves data.
//
// A transfer ends inside Advance, never in a callback of the network's own: it then has its
// outcome (Transfer::Answered or Transfer::Fail) and the transport holds nothing of it any more.

#include "engine/web/WebTransfer.h"

#include <functional>
#include <memory>

namespace engine {

class WebTransport {
public:
    using Transfer = WebRequest::Transfer;
    using Factory = std::function<std::unique_ptr<WebTransport>()>;

    virtual ~WebTransport() = default;

    /// Starts a checked, prepared transfer; false when it could not start (the transfer then
    /// carries the failure).
    virtual bool Begin(Transfer& transfer) = 0;
    /// Moves every running transfer on without waiting and ends those that finished.
    virtual void Advance() = 0;
    /// Stops a running transfer and lets go of it; its outcome is the caller's to set.
    virtual void Release(Transfer& transfer) = 0;

    /// The transport new worlds get: the installed factory's, else the platform's own.
    static std::unique_ptr<WebTransport> Create();
    /// Makes new worlds use `factory`'s transports (a platform's start, a test); null restores the
    /// platform's own.
    static void SetFactory(Factory factory);
};

/// The platform's own transport (defined once per platform build: desktop/ or browser/).
std::unique_ptr<WebTransport> PlatformWebTransport();

}  // namespace engine
