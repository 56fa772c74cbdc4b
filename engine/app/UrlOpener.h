#pragma once
// Hands a URL to the system's handler (the browser, the store). Application::OpenURL checks the
// URL first; an opener only carries it out.

#include "engine/app/ChildProcesses.h"

#include <string>
#include <vector>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// Opens `url` with the system; false (logged) when it could not be handed over.
    virtual bool Open(const std::string& url) = 0;
};

/// The desktop's opener: runs `xdg-open <url>` directly (never through a shell), the URL as one
/// argument, and reaps the finished helpers.
class SystemUrlOpener final : public UrlOpener {
public:
    /// An opener that runs `program` (looked up on PATH) with the URL as its only argument.
    explicit SystemUrlOpener(std::string program = "xdg-open");
    ~SystemUrlOpener() override;
    bool Open(const std::string& url) override;
    /// Waits for every helper started so far (tests, shutdown).
    void WaitForAll();

private:
    std::string _program;
    ChildProcesses _children;
};

/// Records URLs instead of opening them (tests).
class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

}  // namespace engine
