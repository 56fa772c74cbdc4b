#include "platform/web/FetchTransport.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace facadia::web {
namespace {

using Transfer = engine::WebRequest::Transfer;

// The fetch of one transfer, and what its answer said once it came.
struct FetchData final : Transfer::TransportData {
    ~FetchData() override {
        if (fetch != nullptr) emscripten_fetch_close(fetch);  // aborts it when still running
    }
    emscripten_fetch_t* fetch = nullptr;
    std::vector<std::string> headerStorage;  // "Name", "value" pairs the fetch reads
    std::vector<const char*> headers;
    bool ended = false;
    bool answered = false;  // a status from the server, whatever it was
    long status = 0;
    std::string body;
    std::string error;
};

void Ended(emscripten_fetch_t* fetch, bool success) {
    auto* data = static_cast<FetchData*>(fetch->userData);
    data->ended = true;
    data->status = fetch->status;
    // emscripten reports a status outside 200-299 as an error; a status at all is an answer.
    data->answered = success || fetch->status != 0;
    if (data->answered) {
        data->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
    } else {
        data->error = fetch->statusText[0] != '\0' ? std::string("network error: ") + fetch->statusText
                                                   : std::string("network error (no answer, or refused by CORS)");
    }
    data->fetch = nullptr;
    emscripten_fetch_close(fetch);
}

void OnSuccess(emscripten_fetch_t* fetch) { Ended(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Ended(fetch, false); }

}  // namespace

FetchTransport::~FetchTransport() {
    for (Transfer* t : _running) t->transport.reset();
}

bool FetchTransport::Begin(Transfer& t) {
    auto data = std::make_unique<FetchData>();
    for (const std::string& line : t.headerLines) {
        const auto colon = line.find(':');
        data->headerStorage.push_back(line.substr(0, colon));
        data->headerStorage.push_back(colon == std::string::npos ? std::string() : line.substr(colon + 2));
    }
    for (const std::string& part : data->headerStorage) data->headers.push_back(part.c_str());
    data->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = data->headers.data();
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.userData = data.get();
    // The browser knows no limit for connecting alone: only the whole transfer's applies.
    const double seconds = t.settings.timeoutSeconds;
    attr.timeoutMSecs = seconds > 0 ? static_cast<unsigned long>(std::min(std::ceil(seconds * 1000.0), 4e9)) : 0;
    data->fetch = emscripten_fetch(&attr, t.url.c_str());
    if (data->fetch == nullptr) {
        t.Fail("the browser refused to start the request");
        return false;
    }
    t.transport = std::move(data);
    _running.push_back(&t);
    return true;
}

void FetchTransport::Advance() {
    // Copied first: ending a transfer releases it, which changes the list.
    const std::vector<Transfer*> running = _running;
    for (Transfer* t : running) {
        auto& data = static_cast<FetchData&>(*t->transport);
        if (!data.ended) continue;
        const bool answered = data.answered;
        const long status = data.status;
        std::string body = std::move(data.body);
        std::string error = std::move(data.error);
        Release(*t);
        if (!answered) {
            t->Fail(std::move(error));
        } else if (body.size() > t->settings.maxBodyBytes) {
            t->Fail("the body is larger than " + std::to_string(t->settings.maxBodyBytes) + " bytes");
        } else {
            t->body = std::move(body);
            t->Answered(status);
        }
    }
}

void FetchTransport::Release(Transfer& t) {
    t.transport.reset();
    _running.erase(std::remove(_running.begin(), _running.end(), &t), _running.end());
}

}  // namespace facadia::web
