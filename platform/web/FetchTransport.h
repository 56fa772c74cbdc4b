#pragma once
// The browser's web transport: each transfer is an emscripten_fetch (XMLHttpRequest) into memory.
// The page's event loop answers between frames; the answer is kept and handed to the transfer in
// the next Advance, so game code sees a request end at the start of a frame as on the desktop.
// The browser follows redirects itself (only to http and https) and needs the server's CORS
// headers for another origin.

#include "engine/web/WebTransport.h"

#include <vector>

namespace facadia::web {

class FetchTransport final : public engine::WebTransport {
public:
    FetchTransport() = default;
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    bool Begin(Transfer& transfer) override;
    void Advance() override;
    void Release(Transfer& transfer) override;

private:
    std::vector<Transfer*> _running;
};

}  // namespace facadia::web
