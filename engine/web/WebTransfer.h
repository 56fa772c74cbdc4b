#pragma once
// Private to the web module and its transports: the state of one transfer, shared by its
// WebRequest, the WebSystem that runs it and the transport that moves its data.

#include "engine/web/WebRequest.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebSystem;

struct WebRequest::Transfer {
    enum class Phase { Prepared, Running, Done };

    /// What a transport keeps of a running transfer (its handles); released with the transfer.
    struct TransportData {
        virtual ~TransportData() = default;
    };

    std::string url;
    WebSettings settings;
    std::vector<std::string> headerLines;  // "Name: value"
    WebSystem* system = nullptr;           // while running
    bool awaited = false;                  // the game waits for the answer (WebRequest::MarkAwaited)
    Phase phase = Phase::Prepared;
    std::unique_ptr<TransportData> transport;

    std::string body;

    bool networkError = false;
    std::string error;
    long responseCode = 0;

    /// Ends the transfer with the server's answer: `code` and the body collected.
    void Answered(long code);
    /// Ends the transfer as a network error with `why` (logged as a debug line).
    void Fail(std::string why);
};

}  // namespace engine
