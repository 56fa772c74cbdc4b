#pragma once
// Runs the world's web transfers through the platform's transport (WebTransport), advanced
// without waiting once per frame in the Input phase, so that a request completes at the start of
// some frame and game code sees it in that frame's updates and routines.

#include "engine/web/WebRequest.h"
#include "engine/scene/FrameSystem.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class WebTransport;

class WebSystem final : public FrameSystem {
public:
    WebSystem();
    WebSystem(const WebSystem&) = delete;
    WebSystem& operator=(const WebSystem&) = delete;
    /// Ends every running transfer as a network error: the world that ran it is gone.
    ~WebSystem() override;

    /// The world's web system, added to its Input phase on first use.
    static WebSystem& Of(World& world);
    /// Maps the desktop's network library (loaded with the first request otherwise) and nothing
    /// else: a launcher may call it on a thread of its own while the game starts.
    static void PreloadLibrary();

    /// Advances every transfer and finishes those that ended.
    void OnFrame() override;
    /// How many transfers are running.
    std::size_t ActiveCount() const { return _active.size(); }
    /// How many running transfers the game waits for (WebRequest::MarkAwaited).
    std::size_t AwaitedCount() const;

    /// Starts a prepared transfer (WebRequest::Send).
    void Start(WebRequest::Transfer& transfer);
    /// Stops a running transfer and releases it (its request is being destroyed).
    void Abandon(WebRequest::Transfer& transfer);

private:
    void Forget(WebRequest::Transfer& transfer);

    std::unique_ptr<WebTransport> _transport;
    std::vector<WebRequest::Transfer*> _active;
};

}  // namespace engine
