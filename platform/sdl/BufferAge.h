#pragma once
// How old the back buffer's contents are before a frame is drawn, so that the renderer redraws
// only what changed since: the driver says so where it offers GLX_EXT_buffer_age or
// EGL_EXT_buffer_age; elsewhere a probe at start-up finds whether a swap keeps the back buffer
// (age 1 every frame) or not (unknown, age 0: everything is drawn). FACADIA_FULL_REDRAW=1 makes
// every frame a full redraw.

#include <SDL.h>

#include <string>

namespace facadia::sdl {

class BufferAge {
public:
    enum class Source { Unknown, Extension, Preserved, Forced };

    /// Works out the source for `window`'s context (current): reads FACADIA_FULL_REDRAW, looks
    /// for the extensions and otherwise probes with two swaps of a one-pixel clear.
    void Detect(SDL_Window* window);
    /// The age of the back buffer now, before drawing: 0 unknown, 1 the previous frame, N the
    /// frame N frames ago.
    int Query() const;
    Source Kind() const { return _source; }
    /// "GLX_EXT_buffer_age", "preserved by swaps", ... for the log.
    std::string Describe() const;

private:
    Source _source = Source::Unknown;
    bool _egl = false;
};

}  // namespace facadia::sdl
