/*
 * Runs a world in an SDL window, from opening the window and its GL context to the last frame
 * shown. `RunWindowed` makes a `Session`, whose `Open` must succeed before `Run` enters the loop.
 * Each pass handles events, steps the world unless paused, collects the scene into a render list,
 * draws it, lets the script and screenshot read the result, then swaps buffers and waits for the
 * frame cap. Size changes and resuming set a shared flag that makes the next draw a full one.
 * `HasDisplay` and `WritePng` also work without a session.
 */
#include "platform/sdl/Window.h"

#include "platform/sdl/BufferAge.h"
#include "platform/sdl/SdlAudioBackend.h"
#include "platform/sdl/SdlInput.h"

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/draw/RenderList.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Screen.h"

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <chrono>
#include <cstdlib>
#include <deque>
#include <thread>

namespace facadia::sdl {

// The buffer must hold at least four bytes a pixel, 2,073,600 for 540 x 960, since the encoder
// reads that many without knowing the vector's size. The product is computed in `size_t` so that
// large sizes do not overflow an int.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) return false;
    // A failure to make the folder is not reported by itself: the write below then fails and
    // returns false.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

// The environment is checked first, so a machine without a display is answered without starting
// SDL. The offscreen driver needs neither variable and goes straight to the trial start of the
// video subsystem.
bool HasDisplay(std::string* why) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::string(driver) == "offscreen";
    if (!offscreen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        if (why) *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    // SDL counts the starts of a subsystem, so this undoes only the start above and leaves a
    // window that is already open alone.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

namespace {

using Clock = std::chrono::steady_clock;

// Keeps references to the world and the options, so both must outlive the session.
class Session final : public WindowSession {
public:
    Session(engine::World& world, const WindowOptions& options) : _world(world), _options(options) {}
    ~Session() override {
#if defined(__SANITIZE_ADDRESS__)
        __lsan::ScopedDisabler driverAllocations;
#endif
        // The order matters: the renderer goes while its GL context still exists, then the
        // context, then the window it was made for.
        _renderer.reset();
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Open();
    int Run();

    engine::World& World() override { return _world; }
    std::int64_t Frame() const override { return _frame; }
    glm::ivec2 Size() const override { return _pixels; }
    std::vector<std::uint8_t> Pixels() const override { return gl::GlRenderer::ReadPixels(_pixels); }
    bool SaveScreenshot(const std::filesystem::path& file) const override {
        if (WritePng(file, _pixels.x, _pixels.y, Pixels())) {
            engine::Log::Info("Window: screenshot written to '{}'", file.string());
            return true;
        }
        engine::Log::Error("Window: could not write the screenshot '{}'", file.string());
        return false;
    }
    // Scripts run after the frame's events were handled, so an event pushed by one takes effect in
    // the next frame.
    void Push(const SDL_Event& event) override { _pushed.push_back(event); }
    const gl::GlRenderer::FrameStats& LastFrame() const override { return _renderer->LastFrame(); }
    double LastFrameMs() const override { return _lastFrameMs; }
    int BufferAge() const override { return _age; }
    std::vector<std::uint8_t> FullRedrawPixels() override;
    // Reads the size back at once instead of waiting for SDL's resize event, so `Size` is up to
    // date on return.
    void Resize(int width, int height) override {
        SDL_SetWindowSize(_window, width, height);
        UpdateSize();
    }

private:
    void UpdateSize() {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(_window, &w, &h);
        SDL_GL_GetDrawableSize(_window, &pw, &ph);
        // Without a usable size the last good one stays in force for the renderer, the input and
        // the screen.
        if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return;
        _pixels = {pw, ph};
        _redrawAll = true;  // a new size leaves the buffers' contents undefined
        _input.SetWindowSize({w, h}, _pixels);
        engine::Screen::SetSize(pw, ph);
    }
    void SetIcon();
    void InstallAudio();
    bool HandleEvents();  // false: quit

    engine::World& _world;
    const WindowOptions& _options;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::unique_ptr<gl::GlRenderer> _renderer;
    SdlInput _input;
    glm::ivec2 _pixels{0};
    std::int64_t _frame = 0;
    std::deque<SDL_Event> _pushed;
    std::vector<engine::InputEvent> _events;
    engine::RenderList _list;
    bool _fullscreen = false;
    sdl::BufferAge _bufferAge;
    int _age = 0;
    // Starts true because the first frame has no earlier one to build on. Set by size changes and
    // by resuming, cleared by `Run` when it draws.
    bool _redrawAll = true;
    double _lastFrameMs = 0.0;
};

// Draws from `_list` as `Run` last collected it, so it shows the same frame as long as it is
// called from the script, before the next collect.
std::vector<std::uint8_t> Session::FullRedrawPixels() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    // Into the window's own buffers, whose depth precision decides where two surfaces meet;
    // the buffer then holds what it held, if the partial redraws were right.
    _renderer->Redraw(_list, _pixels);
    return gl::GlRenderer::ReadPixels(_pixels);
}

// Stops at the first step that fails and returns false; the destructor then releases whatever was
// made up to there.
bool Session::Open() {
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps allocations of its own for the life of the process (and unloads the
    // code that made them), which the leak checker would report as ours.
    __lsan::ScopedDisabler driverAllocations;
#endif
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Keeps SDL from sending each touch a second time as a mouse event.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Error("Window: no video ({})", SDL_GetError());
        return false;
    }
    // The subset GL 3.3 core shares with GLES 3.0 / WebGL 2; GLES where the desktop profile is
    // not to be had.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // SDL reads the GL attributes when it creates the window, so they have to be set before that.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const std::string title = _options.title.empty() ? engine::Application::ProductName() : _options.title;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (_options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _fullscreen = _options.fullscreen;
    const struct {
        int profile, major, minor;
    } attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    // Each attempt makes its own window, because the attributes it was created with cannot be
    // changed afterwards. A window that gets no context is destroyed before the next attempt, so
    // the loop ends with both handles set or with no window.
    for (const auto& a : attempts) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, _options.width), std::max(1, _options.height), flags);
        if (!_window) continue;
        _context = SDL_GL_CreateContext(_window);
        if (_context) break;
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_window || !_context) {
        engine::Log::Error("Window: no OpenGL 3.3 or OpenGL ES 3.0 window ({})", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // The frame cap paces the loop: a display without vsync (Xvfb) would otherwise spin.
    SDL_GL_SetSwapInterval(0);
    _renderer = std::make_unique<gl::GlRenderer>();
    std::string error;
    // The renderer needs the context that was made current above.
    if (!_renderer->Init(error)) {
        engine::Log::Error("Window: the renderer could not start: {}", error);
        return false;
    }
    SetIcon();
    // Gives `_pixels`, which starts at zero, its first real value and passes the size to the input
    // and the engine's screen before any frame runs.
    UpdateSize();
    _bufferAge.Detect(_window);
    engine::Log::Info("Window: back buffer age: {}", _bufferAge.Describe());
    return true;
}

// The icon is optional: an empty path, a missing resource or an empty picture leaves the window
// without one and logs nothing here.
void Session::SetIcon() {
    if (_options.icon.empty() || !engine::Resources::Exists<engine::Texture>(_options.icon)) return;
    const auto icon = engine::Resources::Load<engine::Texture>(_options.icon);
    if (!icon || icon->Width() <= 0) return;
    // The surface borrows the texture's pixels instead of copying them, so `icon` must stay alive
    // until the surface is freed. The cast is there because SDL takes a non-const pointer. Rows
    // are packed, four bytes a pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon->Pixels().data()), icon->Width(),
                                                              icon->Height(), 32, icon->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
}

// With audio switched off, the world's sound is left as it is. Otherwise a world without an audio
// system gets one, with a null backend if the device did not open. An existing system takes the
// new backend; if there is none, it loses its backend only when that one claims a device.
void Session::InstallAudio() {
    if (!_options.audio) return;
    auto backend = std::make_shared<SdlAudioBackend>();
    std::string error;
    if (!backend->Open(error)) {
        engine::Log::Debug("Window: sound device unavailable ({})", error);
        backend.reset();
    }
    auto* audio = _world.GetSystem<engine::AudioSystem>();
    if (!audio) {
        engine::AudioSystem::Install(_world, backend);
    } else if (backend) {
        audio->SetBackend(backend);
    } else if (audio->Backend().HasDevice()) {
        audio->SetBackend(nullptr);
    }
}

// Drains SDL's queue first, then the pushed events, through the same handler. A quit does not cut
// this short: the remaining events are still handled, and false is returned at the end.
bool Session::HandleEvents() {
    SDL_Event e;
    bool quit = false;
    const auto handle = [&](const SDL_Event& event) {
        switch (_input.Handle(event, _events)) {
            case SdlInput::Action::Quit: quit = true; break;
            case SdlInput::Action::ToggleFullscreen:
                _fullscreen = !_fullscreen;
                SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                UpdateSize();
                break;
            case SdlInput::Action::Resized: UpdateSize(); break;
            case SdlInput::Action::Pause: _world.Pause(true); break;
            case SdlInput::Action::Resume:
                _world.Pause(false);
                // The buffers may have lost their contents while the window was hidden.
                _redrawAll = true;
                break;
            case SdlInput::Action::None: break;
        }
    };
    while (SDL_PollEvent(&e)) handle(e);
    // Each event is copied and taken off the queue before it is handled.
    while (!_pushed.empty()) {
        const SDL_Event event = _pushed.front();
        _pushed.pop_front();
        handle(event);
    }
    return !quit;
}

int Session::Run() {
    InstallAudio();
    auto& input = engine::InputSystem::Ensure(_world);
    const engine::Ticks start = _world.Clock().now;
    // Limits count game time from the start of this run: a world whose clock already stands at 10
    // s, run with `seconds` = 5, stops at 15 s. Zero in `endAt` means no limit.
    const engine::Ticks shotAt = start + engine::SecondsToTicks(_options.screenshotAfter);
    const engine::Ticks endAt = _options.seconds > 0.0 ? start + engine::SecondsToTicks(_options.seconds) : 0;
    bool shotTaken = false;
    // Whole nanoseconds: a cap of 60 gives 16,666,666. A zero period turns the waiting off.
    const auto period = _options.frameCap > 0 ? std::chrono::nanoseconds(1'000'000'000LL / _options.frameCap)
                                              : std::chrono::nanoseconds(0);
    auto next = Clock::now();
    while (!_world.QuitRequested()) {
        const auto frameStart = Clock::now();
        _events.clear();
        if (!HandleEvents()) {
            _world.Quit();
            break;
        }
        // While paused the world is not stepped, the frame count stands still and input is thrown
        // away, so nothing piles up for the return. Drawing and pacing go on below.
        if (!_input.Paused()) {
            // Comes before the queueing, so that the drags' steps reach the world in this frame's
            // step along with the other events.
            _input.Tick(_events, input.SwipeThreshold());
            for (const engine::InputEvent& event : _events) input.Queue(event);
            _world.Step();
            ++_frame;
        } else {
            _events.clear();
        }
        _list.Collect(_world.GetScene(), glm::vec2(_pixels));
        {
#if defined(__SANITIZE_ADDRESS__)
            // The driver compiles its pipelines while drawing, into memory it never frees.
            __lsan::ScopedDisabler driverAllocations;
#endif
            // Read before `Next`, which may settle the probing; the comparison then logs the
            // outcome in the frame where it was decided.
            const bool probing = _bufferAge.Kind() == sdl::BufferAge::Source::Probing;
            const int age = _bufferAge.Next();
            if (probing && _bufferAge.Kind() != sdl::BufferAge::Source::Probing)
                engine::Log::Info("Window: back buffer age: {}", _bufferAge.Describe());
            // Age 0 asks for a full draw. `Next` is called even when its answer is overridden, so
            // it sees each frame. The flag is cleared before the script runs, so a resize made
            // there counts for the next frame.
            _age = _redrawAll ? 0 : age;
            _redrawAll = false;
            _renderer->Draw(_list, _pixels, _age);
        }

        bool done = false;
        if (_options.script && !_options.script(*this)) done = true;
        // A script that ends early brings the screenshot forward: with `screenshotAfter` at 2.0
        // and a script done after 0.5 s, it is taken at 0.5 s.
        const bool timeForShot = !_options.screenshot.empty() && !shotTaken && (done || _world.Clock().now >= shotAt);
        if (timeForShot) {
            // Has to come before the swap, after which the back buffer's contents are no longer
            // certain.
            SaveScreenshot(_options.screenshot);
            shotTaken = true;
            if (!_options.keepRunning) done = true;
        }
        if (endAt && _world.Clock().now >= endAt) done = true;
        if (_options.frames > 0 && _frame >= _options.frames) done = true;
        _bufferAge.Presenting();
        SDL_GL_SwapWindow(_window);
        // Measured before the wait below, so it shows the work of a frame and not the cap.
        _lastFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        // Checked after the swap, so the last frame is still shown.
        if (done) {
            _world.Quit();
            break;
        }
        if (period.count() > 0) {
            // The deadline moves on by a fixed period, not from the current time, so a frame that
            // is 5 ms late shortens the next wait and the average rate holds. At a cap of 60,
            // falling more than four periods (about 67 ms) behind starts the schedule afresh.
            next += period;
            const auto now = Clock::now();
            if (next > now) std::this_thread::sleep_until(next);
            else if (now - next > period * 4) next = now;  // a long stall: do not race to catch up
        }
    }
    return 0;
}

}  // namespace

// The session lives on the stack, so the window and context are released on either return.
int RunWindowed(engine::World& world, const WindowOptions& options) {
    Session session(world, options);
    if (!session.Open()) return 1;
    return session.Run();
}

}  // namespace facadia::sdl
