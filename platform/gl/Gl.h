#pragma once
// The GL API the renderer draws with: libepoxy's loader on the desktop (OpenGL 3.3 core or
// OpenGL ES 3.0, whichever the window got), the browser's WebGL 2 (OpenGL ES 3.0) in the
// browser build, where no loader is needed.

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace facadia::gl {

/// Whether the current context is desktop OpenGL (else OpenGL ES or WebGL).
inline bool IsDesktopGl() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace facadia::gl
