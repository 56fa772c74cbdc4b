/*
 * Runs HTTP transfers through libcurl without blocking the caller. Begin builds an easy handle for
 * a transfer, adds it to the shared multi handle and lists it in _running. Advance lets libcurl
 * move data, during which WriteBody fills the body, and passes finished transfers to Finish, which
 * reads the result, calls Release and only then sets the outcome. The CurlData hung on a transfer
 * owns its handles, and the transfer must stay at one address until Release, since libcurl holds a
 * pointer to it.
 */
#include "engine/web/WebTransport.h"

#include "engine/log/Log.h"
#include "engine/web/desktop/CurlLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The desktop's transport: one libcurl multi handle, advanced without waiting once per frame.
namespace engine {
namespace {

using Transfer = WebRequest::Transfer;

constexpr const char* kProtocols = "http,https";
// Loopback is the local machine: a proxy from the environment must never see it.
constexpr const char* kNoProxy = "localhost,127.0.0.1,::1";
constexpr const char* kUserAgent = "Facadia";

// Rounds up so that a tiny limit stays a limit: 0.0004 s becomes 1 ms, not 0. The negated test
// sends NaN to 0 as well, and the cap of 1e9 fits a 32-bit long.
long Millis(double seconds) {
    if (!(seconds > 0)) return 0;  // 0: no limit
    return static_cast<long>(std::min(std::ceil(seconds * 1000.0), 1e9));
}

// libcurl's handles for one transfer.
struct CurlData final : Transfer::TransportData {
    explicit CurlData(const CurlLibrary& library) : curl(library) {}
    // The header list goes after the easy handle, which points to it without a copy; freeing a
    // null list does nothing.
    ~CurlData() override {
        if (easy != nullptr) curl.easy_cleanup(easy);
        curl.slist_free_all(headers);
    }
    const CurlLibrary& curl;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    bool oversized = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

extern "C" size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Compares with the room left: with a limit of 100 and 90 bytes held, 10 more fit and 11 are
    // refused. The inner min keeps the unsigned subtraction from wrapping.
    if (n > t.settings.maxBodyBytes - std::min(t.body.size(), t.settings.maxBodyBytes)) {
        static_cast<CurlData&>(*t.transport).oversized = true;
        return 0;  // anything but n aborts the transfer
    }
    t.body.append(data, n);
    return n;
}

class CurlTransport final : public WebTransport {
public:
    CurlTransport() : _curl(CurlLibrary::Get()) {
        if (_curl == nullptr) return;  // said once, by the library's loader
        _multi = _curl->multi_init();
        if (_multi == nullptr) Log::Error("WebSystem: cannot create a transfer handle; requests will fail");
    }
    ~CurlTransport() override {
        if (_multi != nullptr) _curl->multi_cleanup(_multi);
    }

    bool Begin(Transfer& t) override {
        if (_curl == nullptr) {
            std::string unavailable;
            CurlLibrary::Get(&unavailable);
            t.Fail(unavailable);
            return false;
        }
        if (_multi == nullptr) return Refuse(t, "no transfer handle");
        // `data` owns the handles until libcurl has accepted the transfer, so each early return
        // below frees them.
        auto data = std::make_unique<CurlData>(*_curl);
        for (const std::string& line : t.headerLines) {
            curl_slist* grown = _curl->slist_append(data->headers, line.c_str());
            if (grown == nullptr) return Refuse(t, "out of memory adding a header");
            data->headers = grown;
        }
        data->easy = _curl->easy_init();
        if (data->easy == nullptr) return Refuse(t, "out of memory");
        CURL* e = data->easy;
        const auto setopt = _curl->easy_setopt;
        setopt(e, CURLOPT_URL, t.url.c_str());
        setopt(e, CURLOPT_HTTPGET, 1L);
        setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
        // A redirect's target comes from the server, after the WebSystem's check of the request,
        // so the protocols are limited here too.
        setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
        setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        setopt(e, CURLOPT_MAXREDIRS, t.settings.maxRedirects);
        setopt(e, CURLOPT_NOSIGNAL, 1L);
        setopt(e, CURLOPT_NOPROXY, kNoProxy);
        setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(t.settings.connectTimeoutSeconds));
        setopt(e, CURLOPT_TIMEOUT_MS, Millis(t.settings.timeoutSeconds));
        // Stops early when the server states a larger size; WriteBody counts the bytes for answers
        // that state none.
        setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.settings.maxBodyBytes));
        setopt(e, CURLOPT_USERAGENT, kUserAgent);
        setopt(e, CURLOPT_HTTPHEADER, data->headers);
        setopt(e, CURLOPT_WRITEFUNCTION, WriteBody);
        setopt(e, CURLOPT_WRITEDATA, &t);
        setopt(e, CURLOPT_ERRORBUFFER, data->errorBuffer);
        setopt(e, CURLOPT_PRIVATE, &t);

        const CURLMcode rc = _curl->multi_add_handle(_multi, e);
        if (rc != CURLM_OK) return Refuse(t, std::string("cannot start: ") + _curl->multi_strerror(rc));
        // The move leaves the CurlData at its address, so libcurl's pointer to errorBuffer stays
        // good.
        t.transport = std::move(data);
        _running.push_back(&t);
        return true;
    }

    void Advance() override {
        if (_running.empty()) return;
        int running = 0;
        const CURLMcode rc = _curl->multi_perform(_multi, &running);
        if (rc != CURLM_OK) Log::Error("WebSystem: advancing transfers failed: {}", _curl->multi_strerror(rc));
        int left = 0;
        while (CURLMsg* msg = _curl->multi_info_read(_multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            _curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            const CURLcode result = msg->data.result;  // msg dies with the handle
            if (t != nullptr) Finish(*t, result);
        }
    }

    void Release(Transfer& t) override {
        if (auto* data = static_cast<CurlData*>(t.transport.get())) {
            // The easy handle must leave the multi handle before the reset below destroys the
            // CurlData and cleans the handle up.
            if (data->easy != nullptr) _curl->multi_remove_handle(_multi, data->easy);
        }
        t.transport.reset();
        _running.erase(std::remove(_running.begin(), _running.end(), &t), _running.end());
    }

private:
    bool Refuse(Transfer& t, std::string why) {
        t.Fail(std::move(why));
        return false;
    }

    // What is needed from the CurlData is read before Release destroys it, the error text
    // included. An HTTP error status still comes with CURLE_OK, so a 404 ends as Answered(404),
    // while a body over the limit is reported as such instead of as libcurl's write error.
    void Finish(Transfer& t, CURLcode result) {
        auto& data = static_cast<CurlData&>(*t.transport);
        long code = 0;
        _curl->easy_getinfo(data.easy, CURLINFO_RESPONSE_CODE, &code);
        const bool oversized = data.oversized || result == CURLE_FILESIZE_EXCEEDED;
        std::string why;
        if (result != CURLE_OK && !oversized) {
            why = _curl->easy_strerror(result);
            if (data.errorBuffer[0] != '\0') why += std::string(": ") + data.errorBuffer;
        }
        Release(t);
        if (result == CURLE_OK) return t.Answered(code);
        if (oversized) return t.Fail("the body is larger than " + std::to_string(t.settings.maxBodyBytes) + " bytes");
        t.Fail(std::move(why));
    }

    const CurlLibrary* _curl = nullptr;  // null when the library cannot be loaded
    CURLM* _multi = nullptr;
    std::vector<Transfer*> _running;
};

}  // namespace

std::unique_ptr<WebTransport> PlatformWebTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace engine
