#pragma once
// Which SDL video driver the window tests draw with. SDL's offscreen driver (EGL on Mesa's
// llvmpipe, no X server) where it gives a GL context; where it does not, an Xvfb server of the
// test process's own with the x11 driver. FACADIA_TEST_VIDEO names a driver outright (ctest's
// xvfb-run case sets x11); FACADIA_TEST_OFFSCREEN=off makes the offscreen driver count as
// unavailable, so that the fallback itself is tested.

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace facadia::test {

/// A hidden 16 x 16 window with an OpenGL 3.3 core context, or OpenGL ES 3.0 where there is none,
/// current while it lives (SDL's video must be initialised); `Open()` says whether one was made.
class HiddenGlWindow {
public:
    HiddenGlWindow() {
        const int profiles[][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
        for (const auto& p : profiles) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
            _window = SDL_CreateWindow("gl", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!_window) continue;
            _context = SDL_GL_CreateContext(_window);
            if (_context) return;
            SDL_DestroyWindow(_window);
            _window = nullptr;
        }
    }
    ~HiddenGlWindow() {
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
    }
    HiddenGlWindow(const HiddenGlWindow&) = delete;
    HiddenGlWindow& operator=(const HiddenGlWindow&) = delete;

    bool Open() const { return _context != nullptr; }

private:
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
};

class WindowDriver {
public:
    /// The driver chosen for this process ("offscreen" or "x11"), an X server started if needed;
    /// empty with the reason in `Why()` when neither works.
    static const std::string& Name() { return Instance()._name; }
    static const std::string& Why() { return Instance()._why; }
    /// Sets SDL's video and audio drivers for a window test (the dummy audio driver: the default
    /// one fails without a sound card).
    static void Use() {
        setenv("SDL_VIDEODRIVER", Name().empty() ? "offscreen" : Name().c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    static void Release() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_VIDEODRIVER");
    }

    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

private:
    WindowDriver() {
        if (const char* named = std::getenv("FACADIA_TEST_VIDEO"); named && *named) {
            _name = named;
            return;
        }
        const char* offscreen = std::getenv("FACADIA_TEST_OFFSCREEN");
        if (!(offscreen && std::string(offscreen) == "off") && HasGl("offscreen")) {
            _name = "offscreen";
            return;
        }
        if (StartXvfb() && HasGl("x11")) _name = "x11";
    }
    ~WindowDriver() {
        if (_xvfb > 0) {
            kill(_xvfb, SIGTERM);
            waitpid(_xvfb, nullptr, 0);
        }
    }
    static WindowDriver& Instance() {
        static WindowDriver driver;
        return driver;
    }

    /// A hidden window with an OpenGL 3.3 core or OpenGL ES 3.0 context can be made with `driver`.
    bool HasGl(const char* driver) {
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps what it allocates while it loads, as it does in the window itself.
        __lsan::ScopedDisabler driverAllocations;
#endif
        setenv("SDL_VIDEODRIVER", driver, 1);
        bool ok = false;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            ok = HiddenGlWindow().Open();
            if (!ok) _why += std::string(driver) + ": " + SDL_GetError() + "; ";
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else {
            _why += std::string(driver) + ": " + SDL_GetError() + "; ";
        }
        SDL_GL_ResetAttributes();
        unsetenv("SDL_VIDEODRIVER");
        return ok;
    }

    /// An Xvfb of our own on a free display (it writes the number it took to a pipe); DISPLAY
    /// then names it.
    bool StartXvfb() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end is passed on as descriptor 3; the server's chatter goes nowhere.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string displayFd = "3";
        char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), displayFd.data(),
                        const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), const_cast<char*>("-screen"),
                        const_cast<char*>("0"), const_cast<char*>("1280x1024x24"), nullptr};
        const int spawned = posix_spawnp(&_xvfb, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            _xvfb = 0;
            close(fds[0]);
            _why += "Xvfb could not be started; ";
            return false;
        }
        std::string display;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') display += c;
        close(fds[0]);
        if (display.empty()) {
            _why += "Xvfb gave no display; ";
            return false;
        }
        setenv("DISPLAY", (":" + display).c_str(), 1);
        return true;
    }

    std::string _name, _why;
    pid_t _xvfb = 0;
};

}  // namespace facadia::test
