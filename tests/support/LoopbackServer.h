#pragma once
// A small HTTP server on 127.0.0.1 for web tests, on plain sockets in a thread of its own. Each
// connection's request is answered by the handler with raw bytes, after which the connection is
// closed, or held open without a word when the answer says so (a server that never answers).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace facadia::test {

struct HttpRequestSeen {
    std::string path;
    std::map<std::string, std::string> headers;  // names lower-cased
};

struct HttpAnswer {
    std::string raw;    ///< status line, headers and body exactly as sent
    bool hold = false;  ///< keep the connection open afterwards, sending nothing more
};

/// A complete answer with a Content-Length.
inline HttpAnswer Answer(int status, const std::string& body, const std::string& extraHeaders = "") {
    return {"HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body,
            false};
}

class LoopbackServer {
public:
    using Handler = std::function<HttpAnswer(const HttpRequestSeen&)>;

    explicit LoopbackServer(Handler handler) : _handler(std::move(handler)) {
        _listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (_listen < 0 || bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(_listen, 16) != 0 || getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
            pipe(_wake) != 0)
            std::abort();
        _port = ntohs(addr.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        _stop = true;
        const char c = 0;
        (void)!write(_wake[1], &c, 1);
        _thread.join();
        for (int fd : _held) close(fd);
        close(_listen);
        close(_wake[0]);
        close(_wake[1]);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }
    /// Requests seen so far.
    std::vector<HttpRequestSeen> Seen() const {
        std::lock_guard lock(_mutex);
        return _seen;
    }

    /// A loopback port where nothing listens: connecting is refused.
    static int ClosedPort() {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void Serve() {
        while (!_stop) {
            pollfd fds[2] = {{_listen, POLLIN, 0}, {_wake[0], POLLIN, 0}};
            if (poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN)) continue;
            const int fd = accept(_listen, nullptr, nullptr);
            if (fd < 0) continue;
            HttpRequestSeen seen;
            if (!ReadRequest(fd, seen)) {
                close(fd);
                continue;
            }
            {
                std::lock_guard lock(_mutex);
                _seen.push_back(seen);
            }
            const HttpAnswer answer = _handler(seen);
            for (std::size_t done = 0; done < answer.raw.size();) {
                const ssize_t n = send(fd, answer.raw.data() + done, answer.raw.size() - done, MSG_NOSIGNAL);
                if (n <= 0) break;
                done += static_cast<std::size_t>(n);
            }
            if (answer.hold)
                _held.push_back(fd);
            else
                close(fd);
        }
    }

    static bool ReadRequest(int fd, HttpRequestSeen& seen) {
        std::string text;
        char buf[4096];
        while (text.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) return false;
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            text.append(buf, static_cast<std::size_t>(n));
        }
        const auto lineEnd = text.find("\r\n");
        const std::string first = text.substr(0, lineEnd);
        const auto a = first.find(' ');
        const auto b = first.find(' ', a + 1);
        seen.path = first.substr(a + 1, b - a - 1);
        for (std::size_t pos = lineEnd + 2; pos < text.size();) {
            const auto end = text.find("\r\n", pos);
            if (end == pos || end == std::string::npos) break;
            const std::string line = text.substr(pos, end - pos);
            const auto colon = line.find(':');
            std::string name = line.substr(0, colon);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            seen.headers[name] = value;
            pos = end + 2;
        }
        return true;
    }

    Handler _handler;
    int _listen = -1;
    int _wake[2] = {-1, -1};
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::vector<int> _held;
    mutable std::mutex _mutex;
    std::vector<HttpRequestSeen> _seen;
    std::thread _thread;
};

/// A loopback port whose accept queue is full and never drained: the kernel drops further
/// connection attempts, so a client's connect hangs until its own limit ends it.
class FullBacklog {
public:
    FullBacklog() {
        _listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (_listen < 0 || bind(_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            listen(_listen, 0) != 0 || getsockname(_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            std::abort();
        _port = ntohs(addr.sin_port);
        // A backlog of 0 still queues one connection; a few more make sure the queue is full.
        for (int i = 0; i < 3; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            (void)connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            _fillers.push_back(fd);
        }
    }
    ~FullBacklog() {
        for (int fd : _fillers) close(fd);
        close(_listen);
    }
    FullBacklog(const FullBacklog&) = delete;
    FullBacklog& operator=(const FullBacklog&) = delete;

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    int _listen = -1;
    int _port = 0;
    std::vector<int> _fillers;
};

}  // namespace facadia::test
