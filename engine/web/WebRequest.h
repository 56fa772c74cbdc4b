#pragma once
// HTTP GET without blocking the frame: a request is sent, the world's WebSystem advances every
// transfer once per frame in the Input phase, and the caller polls IsDone (a routine waits with
// WaitUntil).
//
// Outcomes: an answer from the server, whatever its status (a 404 is an answer), or a network
// error — no connection, name resolution, a timeout, a connection lost before the whole body came,
// a body beyond the size cap, too many redirects, or a scheme other than http and https (checked
// before anything is sent, and for every redirect). A network error carries no body and response
// code 0, so a partial body can never pass for a whole one.
//
// Destroying a request that is still running abandons it: its transfer is stopped and released.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class World;

/// Process-wide limits for new requests. A request may lower its own copy (a short fetch that must
/// not hold the game up), never raise it: these are the engine's ceilings. 0 s means no limit.
struct WebSettings {
    double connectTimeoutSeconds = 15.0;
    double timeoutSeconds = 120.0;           ///< the whole transfer, redirects included
    std::size_t maxBodyBytes = 64u << 20;    ///< a longer body ends the transfer as a network error
    long maxRedirects = 5;
};

class WebRequest {
public:
    /// A GET request for `url`, not sent yet.
    static WebRequest Get(std::string url);
    /// The limits that requests created from now on take.
    static WebSettings& Settings();

    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    /// Adds a request header; a name that is not an HTTP token or a value holding a line break is
    /// refused (logged). Only before Send.
    void SetRequestHeader(std::string_view name, std::string_view value);
    /// Lowers this request's limit for the whole transfer, in seconds; never above the setting.
    void SetTimeout(double seconds);
    /// Lowers this request's limit for connecting, in seconds; never above the setting.
    void SetConnectTimeout(double seconds);
    /// Lowers this request's body cap, in bytes; never above the setting.
    void SetMaxBodyBytes(std::size_t bytes);
    /// The game waits for this answer before it goes on (the splash stays up until it comes): a
    /// loop on a simulated clock keeps game time to real time while such a request is out.
    /// Background downloads leave it unset. Only before Send.
    void MarkAwaited();
    /// The limits this request runs under.
    const WebSettings& Limits() const;
    /// Starts the transfer in the current world. Once only.
    void Send();

    /// Whether the request has ended, with an answer or a network error.
    bool IsDone() const;
    /// Whether it ended without a complete answer from the server.
    bool IsNetworkError() const;
    /// What went wrong (empty when an answer came).
    const std::string& Error() const;
    /// The HTTP status of the answer (after redirects), or 0 without one.
    long ResponseCode() const;
    /// The body as text.
    std::string_view Text() const;
    /// The body as bytes.
    std::span<const std::uint8_t> Data() const;
    const std::string& Url() const;

    struct Transfer;  // the transfer's state, shared with the WebSystem that runs it

private:
    explicit WebRequest(std::unique_ptr<Transfer> transfer);
    bool Prepared(std::string_view what) const;  // logs when a limit comes too late
    std::unique_ptr<Transfer> _transfer;
};

}  // namespace engine
