#include "engine/web/WebSystem.h"

#include "engine/log/Log.h"
#include "engine/web/CurlLibrary.h"
#include "engine/web/UrlScheme.h"
#include "engine/web/WebTransfer.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

using Transfer = WebRequest::Transfer;

constexpr const char* kProtocols = "http,https";
// Loopback is the local machine: a proxy from the environment must never see it.
constexpr const char* kNoProxy = "localhost,127.0.0.1,::1";
constexpr const char* kUserAgent = "Facadia";

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

long Millis(double seconds) {
    if (!(seconds > 0)) return 0;  // 0: no limit
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 1e9));
}

extern "C" size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (n > t.settings.maxBodyBytes - std::min(t.body.size(), t.settings.maxBodyBytes)) {
        t.oversized = true;
        return 0;  // anything but n aborts the transfer
    }
    t.body.append(data, n);
    return n;
}

}  // namespace

WebSystem::WebSystem() : _curl(CurlLibrary::Get()) {
    if (_curl == nullptr) return;  // said once, by the library's loader
    _multi = _curl->multi_init();
    if (_multi == nullptr) Log::Error("WebSystem: cannot create a transfer handle; requests will fail");
}

WebSystem::~WebSystem() {
    while (!_active.empty()) {
        Transfer& t = *_active.back();
        Release(t);
        t.Fail("the world running the transfer ended");
    }
    if (_multi != nullptr) _curl->multi_cleanup(Multi(_multi));
}

void WebSystem::PreloadLibrary() { CurlLibrary::Preload(); }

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
    std::string unavailable;
    if (_curl == nullptr) {
        CurlLibrary::Get(&unavailable);
        return t.Fail(unavailable);
    }
    if (_multi == nullptr) return t.Fail("no transfer handle");

    for (const std::string& line : t.headerLines) {
        curl_slist* grown = _curl->slist_append(t.headers, line.c_str());
        if (grown == nullptr) return t.Fail("out of memory adding a header");
        t.headers = grown;
    }
    t.easy = _curl->easy_init();
    if (t.easy == nullptr) return t.Fail("out of memory");
    CURL* e = t.easy;
    const auto setopt = _curl->easy_setopt;
    setopt(e, CURLOPT_URL, t.url.c_str());
    setopt(e, CURLOPT_HTTPGET, 1L);
    setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
    setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    setopt(e, CURLOPT_MAXREDIRS, t.settings.maxRedirects);
    setopt(e, CURLOPT_NOSIGNAL, 1L);
    setopt(e, CURLOPT_NOPROXY, kNoProxy);
    setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(t.settings.connectTimeoutSeconds));
    setopt(e, CURLOPT_TIMEOUT_MS, Millis(t.settings.timeoutSeconds));
    setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.settings.maxBodyBytes));
    setopt(e, CURLOPT_USERAGENT, kUserAgent);
    setopt(e, CURLOPT_HTTPHEADER, t.headers);
    setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
    setopt(e, CURLOPT_WRITEDATA, &t);
    setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    setopt(e, CURLOPT_PRIVATE, &t);

    const CURLMcode rc = _curl->multi_add_handle(Multi(_multi), e);
    if (rc != CURLM_OK) {
        _curl->easy_cleanup(e);
        t.easy = nullptr;
        return t.Fail(std::string("cannot start: ") + _curl->multi_strerror(rc));
    }
    t.system = this;
    t.phase = Transfer::Phase::Running;
    _active.push_back(&t);
}

void WebSystem::OnFrame() {
    if (_active.empty()) return;
    int running = 0;
    const CURLMcode rc = _curl->multi_perform(Multi(_multi), &running);
    if (rc != CURLM_OK) Log::Error("WebSystem: advancing transfers failed: {}", _curl->multi_strerror(rc));
    int left = 0;
    while (CURLMsg* msg = _curl->multi_info_read(Multi(_multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        _curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        const CURLcode result = msg->data.result;  // msg dies with the handle
        if (t != nullptr) Finish(*t, result);
    }
}

void WebSystem::Finish(Transfer& t, int resultCode) {
    const auto result = static_cast<CURLcode>(resultCode);
    long code = 0;
    _curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    Release(t);
    if (result == CURLE_OK) {
        t.phase = Transfer::Phase::Done;
        t.responseCode = code;
        return;
    }
    if (t.oversized || result == CURLE_FILESIZE_EXCEEDED)
        return t.Fail("the body is larger than " + std::to_string(t.settings.maxBodyBytes) + " bytes");
    std::string why = _curl->easy_strerror(result);
    if (t.errorBuffer[0] != '\0') why += std::string(": ") + t.errorBuffer;
    t.Fail(std::move(why));
}

void WebSystem::Abandon(Transfer& t) {
    Release(t);
    t.phase = Transfer::Phase::Done;
}

void WebSystem::Release(Transfer& t) {
    if (t.easy != nullptr) {
        _curl->multi_remove_handle(Multi(_multi), t.easy);
        _curl->easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    t.system = nullptr;
    _active.erase(std::remove(_active.begin(), _active.end(), &t), _active.end());
}

}  // namespace engine
