#pragma once
// The desktop window: an SDL2 window with an OpenGL context that runs a world frame by frame,
// draws it with the GL renderer, plays its sound through SDL_mixer and feeds it the window's
// input. Portrait 540 x 960 by default, resizable, high-density aware (the engine's screen is the
// drawable size in pixels), F11 or Alt+Enter for fullscreen, titled with the product name and
// showing the app icon. Closing the window quits the world (its store is flushed by the quit);
// minimising or hiding it pauses the world until it comes back, and the sound with it.
//
// Frames are capped at `frameCap` per second by waiting (no vsync: Xvfb has none). Where the back
// buffer keeps the last frame (see BufferAge), only what changed is drawn again; a resize, a
// fullscreen toggle or a return from the background draws everything.
// FACADIA_FULL_REDRAW=1 draws every frame in full.

#include "engine/scene/World.h"

#include "platform/gl/GlRenderer.h"

#include <SDL.h>

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace facadia::sdl {

class WindowSession;

struct WindowOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    /// Empty: the product name.
    std::string title;
    /// Frames per second at most; 0 runs as fast as it can.
    int frameCap = 60;
    /// Stop after this much game time (0: when the window is closed).
    double seconds = 0.0;
    /// Stop after this many frames (0: no limit).
    std::int64_t frames = 0;
    /// Write a PNG of the window here once `screenshotAfter` seconds of game time have passed (or
    /// when the script finishes first), then stop unless `keepRunning`.
    std::filesystem::path screenshot;
    double screenshotAfter = 2.0;
    bool keepRunning = false;
    /// With the screenshot, write how well each text on the screen reads to this file, one line a
    /// text (see platform/gl/TextContrast.h); empty: none.
    std::filesystem::path contrast;
    /// Runs after every frame is drawn, before it is shown; returns false when it is done (the
    /// window then takes its screenshot, if asked, and stops).
    std::function<bool(WindowSession&)> script;
    /// Play sound (off: the world gets no sound device).
    bool audio = true;
    /// Picture for the window's icon, a resource path (empty: none).
    std::string icon = "app_icon";
};

/// What a script sees of the running window.
class WindowSession {
public:
    virtual ~WindowSession() = default;
    virtual engine::World& World() = 0;
    /// Frames drawn so far.
    virtual std::int64_t Frame() const = 0;
    /// The drawable size in pixels.
    virtual glm::ivec2 Size() const = 0;
    /// The frame just drawn, RGBA, rows from the top.
    virtual std::vector<std::uint8_t> Pixels() const = 0;
    /// Writes the frame just drawn as a PNG; false (logged) when it cannot.
    virtual bool SaveScreenshot(const std::filesystem::path& file) const = 0;
    /// Queues an SDL event as if the window had received it (synthesised input for tests).
    virtual void Push(const SDL_Event& event) = 0;
    /// What the renderer did for the frame just drawn.
    virtual const gl::GlRenderer::FrameStats& LastFrame() const = 0;
    /// Wall time the previous frame took from its start until it was shown, the frame cap's wait
    /// left out (0 before the first frame was shown).
    virtual double LastFrameMs() const = 0;
    /// The age the back buffer had when the frame just drawn was drawn into it (0: unknown, so
    /// it was drawn in full; 1: it held the previous frame, and only what changed was redrawn).
    virtual int BufferAge() const = 0;
    /// Draws the frame just drawn again in full and returns its pixels, RGBA, rows from the top:
    /// what the window must show however little of it was redrawn (read `Pixels` first).
    virtual std::vector<std::uint8_t> FullRedrawPixels() = 0;
    /// Resizes the window.
    virtual void Resize(int width, int height) = 0;
};

/// Whether a window can be opened here; when not, `why` says why in one line.
bool HasDisplay(std::string* why = nullptr);

/// Opens the window and runs `world` in it until the window is closed, the world quits, or a limit
/// in `options` is reached. Returns 0, or 1 when the window or its GL context could not be made
/// (logged).
int RunWindowed(engine::World& world, const WindowOptions& options = {});

/// Writes RGBA pixels (rows from the top) as a PNG.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace facadia::sdl
