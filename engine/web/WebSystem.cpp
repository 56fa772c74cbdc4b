/*
 * Tracks running transfers by raw pointer, while their WebRequests own them, and moves them along
 * through one transport. Start enrols a transfer once its scheme is accepted, OnFrame drops those
 * that have ended, and Abandon removes one early.
 */
#include "engine/web/WebSystem.h"

#include "engine/scene/World.h"
#include "engine/web/UrlScheme.h"
#include "engine/web/WebTransport.h"

#include <algorithm>

namespace engine {

using Transfer = WebRequest::Transfer;

WebSystem::WebSystem() : _transport(WebTransport::Create()) {}

WebSystem::~WebSystem() {
    // Forget shrinks the list, which ends the loop. It also clears the system pointer, so a
    // request that outlives this system does not call into it when destroyed.
    while (!_active.empty()) {
        Transfer& t = *_active.back();
        _transport->Release(t);
        Forget(t);
        t.Fail("the world running the transfer ended");
    }
}

WebSystem& WebSystem::Of(World& world) {
    if (auto* system = world.GetSystem<WebSystem>()) return *system;
    return world.AddSystem<WebSystem>(FramePhase::Input);
}

std::size_t WebSystem::AwaitedCount() const {
    return static_cast<std::size_t>(std::count_if(_active.begin(), _active.end(), [](const Transfer* t) { return t->awaited; }));
}

void WebSystem::Start(Transfer& t) {
    std::string why;
    const std::string scheme = UrlScheme(t.url, &why);
    if (scheme.empty()) return t.Fail(why);
    if (scheme != "http" && scheme != "https") return t.Fail("scheme '" + scheme + "' is not allowed");
    if (!_transport->Begin(t)) return;
    t.system = this;
    t.phase = Transfer::Phase::Running;
    _active.push_back(&t);
}

void WebSystem::OnFrame() {
    if (_active.empty()) return;
    _transport->Advance();
    // Running transfers move to the front and ended ones behind them, to be detached and erased
    // together; order is not kept.
    const auto ended = std::partition(_active.begin(), _active.end(),
                                      [](const Transfer* t) { return t->phase != Transfer::Phase::Done; });
    for (auto it = ended; it != _active.end(); ++it) (*it)->system = nullptr;
    _active.erase(ended, _active.end());
}

void WebSystem::Abandon(Transfer& t) {
    _transport->Release(t);
    Forget(t);
    t.phase = Transfer::Phase::Done;
}

void WebSystem::Forget(Transfer& t) {
    t.system = nullptr;
    _active.erase(std::remove(_active.begin(), _active.end(), &t), _active.end());
}

}  // namespace engine
