#pragma once
// Web servers inside the test process, behind the engine's web-transport seam: no socket, no
// thread. While a FakeWebNetwork (or a FakeWebServer, which holds one) is alive, every transfer a
// world starts goes to the fake servers; an address none of them has is refused. A server is
// handed each request when it is sent and scripts its answer: status, headers, body, and when it
// arrives in the world's game time (or never). Answers are delivered as the world steps, in the
// Input phase of the first frame at or past their time, so a test sees exactly the frames a real
// answer would take on the desktop or in the browser, and runs the same under node.

#include "engine/scene/World.h"
#include "engine/web/WebTransport.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace facadia::test {

/// What a fake server saw of one request.
struct FakeRequest {
    std::string path;                            ///< path and query, as sent
    std::map<std::string, std::string> headers;  ///< names lower-cased; "host" included
};

/// How a fake server answers one request.
struct FakeAnswer {
    long status = 200;
    std::string body;
    std::vector<std::string> headers;  ///< "Name: value"; a 3xx's Location is followed
    double delaySeconds = 0;           ///< game time between the request and its answer
    bool never = false;                ///< no answer at all: the transfer ends at its time limit
    bool unaccepted = false;           ///< the connection is never accepted: it ends at the connect limit
    bool cutOff = false;               ///< the connection closes inside the body: a network error
};

/// An answer of `status` with `body`, arriving in the next frame.
inline FakeAnswer Answer(long status, std::string body, std::vector<std::string> headers = {}) {
    FakeAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers = std::move(headers);
    return answer;
}
/// `answer`, arriving `seconds` of game time after the request.
inline FakeAnswer Delayed(double seconds, FakeAnswer answer) {
    answer.delaySeconds = seconds;
    return answer;
}
/// A server that takes the request and never says a word.
inline FakeAnswer NoAnswer() {
    FakeAnswer answer;
    answer.never = true;
    return answer;
}
/// A server whose queue is full: the connection is never accepted.
inline FakeAnswer NeverAccepted() {
    FakeAnswer answer = NoAnswer();
    answer.unaccepted = true;
    return answer;
}
/// `answer` whose connection closes before the body is whole.
inline FakeAnswer CutOff(FakeAnswer answer) {
    answer.cutOff = true;
    return answer;
}

class FakeWebServer;

namespace fake_web {

struct Registry {
    int holders = 0;
    int nextPort = 50000;
    std::map<std::string, FakeWebServer*> servers;  // by "host:port"
};
inline Registry& Servers() {
    static Registry registry;
    return registry;
}

inline std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

/// Scheme, authority and path of an http(s) address; nullopt for anything else.
struct Address {
    std::string scheme, authority, path;
};
inline std::optional<Address> Split(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) return std::nullopt;
    Address a;
    a.scheme = Lower(url.substr(0, colon));
    if (a.scheme != "http" && a.scheme != "https") return std::nullopt;
    const auto start = colon + 3;
    const auto end = url.find_first_of("/?#", start);
    a.authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    a.path = end == std::string::npos ? "/" : url.substr(end);
    if (a.path.front() == '?') a.path = "/" + a.path;  // concatenated: GCC 12 at -O3 sees a false overlap in insert
    if (const auto hash = a.path.find('#'); hash != std::string::npos) a.path.erase(hash);
    return a;
}

}  // namespace fake_web

/// While alive, the process's web transfers go to the fake servers (none: every address is
/// refused). Holders nest; the platform's own transport comes back with the last.
class FakeWebNetwork {
public:
    FakeWebNetwork();
    ~FakeWebNetwork();
    FakeWebNetwork(const FakeWebNetwork&) = delete;
    FakeWebNetwork& operator=(const FakeWebNetwork&) = delete;

    /// An address on the fake network where no server listens: a request to it is refused.
    static std::string RefusedUrl(const std::string& path) { return "http://127.0.0.1:1" + path; }
};

/// One fake server on its own loopback port, answering through `handler`.
class FakeWebServer {
public:
    using Handler = std::function<FakeAnswer(const FakeRequest&)>;

    explicit FakeWebServer(Handler handler) : _handler(std::move(handler)) {
        _port = fake_web::Servers().nextPort++;
        fake_web::Servers().servers[Authority()] = this;
    }
    ~FakeWebServer() { fake_web::Servers().servers.erase(Authority()); }
    FakeWebServer(const FakeWebServer&) = delete;
    FakeWebServer& operator=(const FakeWebServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path) const { return "http://" + Authority() + path; }
    /// Requests seen so far, in the order they were sent.
    const std::vector<FakeRequest>& Seen() const { return _seen; }

    /// Takes a request and says how it is answered (the transport calls it).
    FakeAnswer Take(FakeRequest request) {
        _seen.push_back(std::move(request));
        return _handler(_seen.back());
    }

private:
    std::string Authority() const { return "127.0.0.1:" + std::to_string(_port); }

    FakeWebNetwork _network;
    Handler _handler;
    int _port = 0;
    std::vector<FakeRequest> _seen;
};

namespace fake_web {

// The transport every world gets while the fake network is up. Each transfer is settled when it
// begins (the server's answer, redirects followed, the limits applied) and ends at its time.
class Transport final : public engine::WebTransport {
public:
    bool Begin(Transfer& t) override {
        const engine::World* world = engine::World::Current();
        if (world == nullptr) {
            t.Fail("no world to run the fake network's transfer");
            return false;
        }
        Running run{&t, &world->Clock(), world->Clock().now, 0, {}};
        Settle(run);
        _running.push_back(std::move(run));
        return true;
    }

    void Advance() override {
        std::vector<Transfer*> due;
        for (const Running& run : _running)
            if (!run.outcome.never && run.clock->now >= run.start + run.due) due.push_back(run.transfer);
        for (Transfer* t : due) {
            const auto it = std::find_if(_running.begin(), _running.end(), [&](const Running& r) { return r.transfer == t; });
            Outcome outcome = std::move(it->outcome);
            _running.erase(it);
            if (outcome.failure.empty()) {
                t->body = std::move(outcome.body);
                t->Answered(outcome.status);
            } else {
                t->Fail(std::move(outcome.failure));
            }
        }
    }

    void Release(Transfer& t) override {
        _running.erase(std::remove_if(_running.begin(), _running.end(), [&](const Running& r) { return r.transfer == &t; }),
                       _running.end());
    }

private:
    struct Outcome {
        long status = 0;
        std::string body;
        std::string failure;  // empty: an answer
        bool never = false;
    };
    struct Running {
        Transfer* transfer;
        const engine::GameTime* clock;
        engine::Ticks start;
        engine::Ticks due;  // after start
        Outcome outcome;
    };

    static void Settle(Running& run) {
        Transfer& t = *run.transfer;
        double seconds = 0;
        std::string url = t.url;
        for (int hop = 0;; ++hop) {
            const auto address = Split(url);
            if (!address) return End(run, seconds, "redirected to '" + url + "', which is not http or https");
            const auto server = Servers().servers.find(address->authority);
            if (server == Servers().servers.end()) return End(run, seconds, "connection to " + address->authority + " refused");
            FakeRequest request{address->path, {{"host", address->authority}}};
            for (const std::string& line : t.headerLines) {
                const auto colon = line.find(':');
                std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                request.headers[Lower(line.substr(0, colon))] = value;
            }
            const FakeAnswer answer = server->second->Take(std::move(request));
            const double connectLimit = t.settings.connectTimeoutSeconds;
            if (answer.unaccepted && connectLimit > 0 && (t.settings.timeoutSeconds <= 0 || connectLimit < t.settings.timeoutSeconds))
                return End(run, seconds + connectLimit, "connecting to " + address->authority + " timed out");
            const double limit = t.settings.timeoutSeconds;
            if (answer.never || (limit > 0 && seconds + answer.delaySeconds >= limit)) {
                if (limit <= 0) {
                    run.outcome.never = true;
                    return;
                }
                return End(run, limit, "timed out after " + std::to_string(limit) + " s with no answer");
            }
            seconds += answer.delaySeconds;
            const std::string location = Header(answer, "location");
            if (answer.status >= 300 && answer.status < 400 && !location.empty()) {
                if (hop == 10) return End(run, seconds, "more than 10 redirects");
                url = location.front() == '/' ? address->scheme + "://" + address->authority + location : location;
                continue;
            }
            if (answer.cutOff) return End(run, seconds, "the connection closed before the whole body came");
            if (answer.body.size() > t.settings.maxBodyBytes)
                return End(run, seconds, "the body is larger than " + std::to_string(t.settings.maxBodyBytes) + " bytes");
            run.due = engine::SecondsToTicks(seconds);
            run.outcome.status = answer.status;
            run.outcome.body = answer.body;
            return;
        }
    }

    static void End(Running& run, double seconds, std::string why) {
        run.due = engine::SecondsToTicks(seconds);
        run.outcome.failure = std::move(why);
    }

    static std::string Header(const FakeAnswer& answer, const std::string& lowerName) {
        for (const std::string& line : answer.headers) {
            const auto colon = line.find(':');
            if (colon != std::string::npos && Lower(line.substr(0, colon)) == lowerName) {
                std::string value = line.substr(colon + 1);
                value.erase(0, value.find_first_not_of(' '));
                return value;
            }
        }
        return {};
    }

    std::vector<Running> _running;
};

}  // namespace fake_web

inline FakeWebNetwork::FakeWebNetwork() {
    if (fake_web::Servers().holders++ == 0)
        engine::WebTransport::SetFactory([] { return std::make_unique<fake_web::Transport>(); });
}

inline FakeWebNetwork::~FakeWebNetwork() {
    if (--fake_web::Servers().holders == 0) engine::WebTransport::SetFactory(nullptr);
}

}  // namespace facadia::test
