#pragma once
// Private to the web module: the state of one transfer, shared by its WebRequest and the
// WebSystem that runs it.

#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <string>
#include <vector>

namespace engine {

class WebSystem;

struct WebRequest::Transfer {
    enum class Phase { Prepared, Running, Done };

    ~Transfer();

    std::string url;
    WebSettings settings;
    std::vector<std::string> headerLines;  // "Name: value", handed to libcurl when sent
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;
    WebSystem* system = nullptr;  // while running
    bool awaited = false;         // the game waits for the answer (WebRequest::MarkAwaited)
    Phase phase = Phase::Prepared;

    std::string body;
    bool oversized = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    bool networkError = false;
    std::string error;
    long responseCode = 0;

    /// Ends the transfer as a network error with `why` (logged as a warning).
    void Fail(std::string why);
};

}  // namespace engine
