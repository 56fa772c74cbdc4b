/*
 * Builds a GET request, checks its headers and limits, and hands it to the current world's
 * WebSystem. The state lives in a heap-allocated Transfer that the request owns and the system
 * points to, so moving a WebRequest leaves the system's pointer valid. Settings can change while
 * the phase is Prepared; Send starts the transfer, and the getters then report what it has come
 * to. A moved-from request has no transfer, which is why the methods test for null.
 */
#include "engine/web/WebRequest.h"

#include "engine/log/Log.h"
#include "engine/web/WebSystem.h"
#include "engine/web/WebTransfer.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// RFC 9110 token characters.
bool IsToken(std::string_view name) {
    // all_of is true for an empty range, so an empty name needs its own refusal.
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

bool IsHeaderValue(std::string_view value) {
    // The length 3 is given because the set holds a NUL, at which a plain C string would end. A
    // line break let through could begin another header.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// Error and Url return references, so the empty result has to outlive the call.
const std::string kNoError;

}  // namespace

void WebRequest::Transfer::Answered(long code) {
    phase = Phase::Done;
    responseCode = code;
}

// Drops whatever part of the body had arrived and zeroes the code, so nothing of an incomplete
// answer is left to read.
void WebRequest::Transfer::Fail(std::string why) {
    phase = Phase::Done;
    networkError = true;
    responseCode = 0;
    body.clear();
    body.shrink_to_fit();
    error = std::move(why);
    // Every caller says what a failure means to it; this line is for tracing transfers.
    Log::Debug("WebRequest: GET {} failed: {}", url, error);
}

WebRequest::WebRequest(std::unique_ptr<Transfer> transfer) : _transfer(std::move(transfer)) {}

WebRequest WebRequest::Get(std::string url) {
    auto transfer = std::make_unique<Transfer>();
    transfer->url = std::move(url);
    // A copy of the limits as they stand now; later changes to Settings() do not reach this
    // request.
    transfer->settings = Settings();
    return WebRequest(std::move(transfer));
}

WebSettings& WebRequest::Settings() {
    static WebSettings settings;
    return settings;
}

WebRequest::WebRequest(WebRequest&& other) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        // The transfer being replaced may still be running, and the system must let go of it
        // before it is freed.
        if (_transfer && _transfer->system) _transfer->system->Abandon(*_transfer);
        _transfer = std::move(other._transfer);
    }
    return *this;
}

WebRequest::~WebRequest() {
    // system is set only while the transfer runs, so unsent and finished requests are freed
    // without a call.
    if (_transfer && _transfer->system) _transfer->system->Abandon(*_transfer);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    if (!_transfer || _transfer->phase != Transfer::Phase::Prepared) {
        Log::Error("WebRequest: header '{}' set after the request was sent", name);
        return;
    }
    if (!IsToken(name) || !IsHeaderValue(value)) {
        Log::Error("WebRequest: refused header '{}' for {}: not a valid header", name, _transfer->url);
        return;
    }
    _transfer->headerLines.push_back(std::string(name) + ": " + std::string(value));
}

namespace {

// A request's own limit only ever tightens the engine's; 0 in the settings is "no limit".
bool Lower(double& limit, double seconds, std::string_view what, const std::string& url) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(seconds > 0)) {
        Log::Error("WebRequest: refused {} of {} s for {}: not a positive time", what, seconds, url);
        return false;
    }
    // From a limit of 120, a call with 5 gives 5 and a later one with 30 leaves it at 5. A limit
    // of 0 means none, so any positive time replaces it.
    if (limit <= 0 || seconds < limit) limit = seconds;
    return true;
}

}  // namespace

bool WebRequest::Prepared(std::string_view what) const {
    if (_transfer && _transfer->phase == Transfer::Phase::Prepared) return true;
    Log::Error("WebRequest: {} set after the request was sent", what);
    return false;
}

void WebRequest::SetTimeout(double seconds) {
    if (Prepared("timeout")) Lower(_transfer->settings.timeoutSeconds, seconds, "timeout", _transfer->url);
}

void WebRequest::MarkAwaited() {
    if (Prepared("awaited mark")) _transfer->awaited = true;
}

void WebRequest::SetConnectTimeout(double seconds) {
    if (Prepared("connect timeout"))
        Lower(_transfer->settings.connectTimeoutSeconds, seconds, "connect timeout", _transfer->url);
}

void WebRequest::SetMaxBodyBytes(std::size_t bytes) {
    if (Prepared("body cap")) _transfer->settings.maxBodyBytes = std::min(_transfer->settings.maxBodyBytes, bytes);
}

const WebSettings& WebRequest::Limits() const {
    static const WebSettings kNone;
    return _transfer ? _transfer->settings : kNone;
}

void WebRequest::Send() {
    if (!_transfer) return;
    if (_transfer->phase != Transfer::Phase::Prepared) {
        Log::Error("WebRequest: {} was already sent", _transfer->url);
        return;
    }
    World* world = World::Current();
    if (world == nullptr) {
        // Fail moves the phase to Done, so a caller polling IsDone does not wait forever.
        _transfer->Fail("no world runs web transfers");
        return;
    }
    WebSystem::Of(*world).Start(*_transfer);
}

bool WebRequest::IsDone() const { return _transfer && _transfer->phase == Transfer::Phase::Done; }

bool WebRequest::IsNetworkError() const { return _transfer && _transfer->networkError; }

const std::string& WebRequest::Error() const { return _transfer ? _transfer->error : kNoError; }

long WebRequest::ResponseCode() const { return _transfer ? _transfer->responseCode : 0; }

std::string_view WebRequest::Text() const {
    // Empty until the transfer is done, so a body still growing is not handed out. The view points
    // into the transfer and must not outlive it.
    if (!_transfer || _transfer->phase != Transfer::Phase::Done) return {};
    return _transfer->body;
}

std::span<const std::uint8_t> WebRequest::Data() const {
    const std::string_view text = Text();
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

const std::string& WebRequest::Url() const { return _transfer ? _transfer->url : kNoError; }

}  // namespace engine
