#pragma once
// How old the back buffer's contents are before a frame is drawn, so that the renderer redraws
// only what changed since: the driver says so where it offers GLX_EXT_buffer_age or
// EGL_EXT_buffer_age; elsewhere the first frames find out whether a swap keeps the back buffer
// (age 1 every frame) or not (unknown, age 0: everything is drawn). FACADIA_FULL_REDRAW=1 makes
// every frame a full redraw.
//
// The probe rides on the first two frames, which are drawn whole anyway: each marks one corner
// pixel with a colour of its own just before it is shown, and the next frame reads that pixel
// back before drawing. A buffer kept by the swap still holds the mark; a rotating pair of buffers
// shows the older frame's mark or none. The frame after a kept mark is drawn whole too, over it.

#include <SDL.h>

#include <string>

namespace facadia::sdl {

class BufferAge {
public:
    enum class Source { Unknown, Probing, Extension, Preserved, Forced };

    /// Works out the source for `window`'s context (current): reads FACADIA_FULL_REDRAW and looks
    /// for the extensions; without them the next frames probe.
    void Detect(SDL_Window* window);
    /// The age of the back buffer now, before drawing a frame: 0 unknown, 1 the previous frame, N
    /// the frame N frames ago (while probing, reads what the last frame left and says 0).
    int Next();
    /// The frame is drawn and about to be shown (its pixels read already, if anyone wanted them).
    void Presenting();
    Source Kind() const { return _source; }
    /// "GLX_EXT_buffer_age", "kept by swaps", ... for the log.
    std::string Describe() const;

private:
    int Age() const;

    Source _source = Source::Unknown;
    bool _egl = false;
    int _marks = 0;        // marks made while probing
    bool _marked = false;  // the frame shown last carries a mark
};

}  // namespace facadia::sdl
