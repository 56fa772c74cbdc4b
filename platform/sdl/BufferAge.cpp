#include "platform/sdl/BufferAge.h"

#include <SDL_syswm.h>

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <cstdlib>
#include <cstring>

namespace facadia::sdl {
namespace {

// The pixel at the bottom left after a swap; false when it cannot be read.
bool CornerAfterSwap(SDL_Window* window, const GLubyte (&colour)[3], GLubyte (&seen)[4]) {
    glClearColor(static_cast<float>(colour[0]) / 255.0f, static_cast<float>(colour[1]) / 255.0f,
                 static_cast<float>(colour[2]) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, seen);
    return glGetError() == GL_NO_ERROR;
}

bool Same(const GLubyte (&a)[3], const GLubyte (&b)[4]) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int{a[i]} - int{b[i]}) > 8) return false;  // 8 bits a channel or a little less
    return true;
}

}  // namespace

void BufferAge::Detect(SDL_Window* window) {
    _source = Source::Unknown;
    _egl = false;
    const char* full = std::getenv("FACADIA_FULL_REDRAW");
    if (full && std::strcmp(full, "1") == 0) {
        _source = Source::Forced;
        return;
    }
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) {
        if (epoxy_has_egl_extension(eglGetCurrentDisplay(), "EGL_EXT_buffer_age")) {
            _source = Source::Extension;
            _egl = true;
            return;
        }
    } else {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display &&
            epoxy_has_glx(info.info.x11.display) && glXGetCurrentContext() &&
            epoxy_has_glx_extension(info.info.x11.display, DefaultScreen(info.info.x11.display), "GLX_EXT_buffer_age")) {
            _source = Source::Extension;
            return;
        }
    }
    // No word from the driver: see whether a swap keeps what the back buffer held. A rotating
    // pair of buffers shows the first colour after the second swap; a buffer handed back empty
    // shows neither. Only one pixel is cleared, so the probe costs next to nothing.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    const GLubyte a[3] = {250, 20, 140}, b[3] = {20, 200, 90};
    GLubyte seen[4] = {};
    const bool keeps = CornerAfterSwap(window, a, seen) && Same(a, seen) && CornerAfterSwap(window, b, seen) && Same(b, seen);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    if (keeps) _source = Source::Preserved;
}

int BufferAge::Query() const {
    switch (_source) {
        case Source::Preserved: return 1;
        case Source::Extension: {
            if (_egl) {
                EGLint age = 0;
                if (!eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_BUFFER_AGE_EXT, &age))
                    return 0;
                return age;
            }
            unsigned int age = 0;
            Display* display = glXGetCurrentDisplay();
            const GLXDrawable drawable = glXGetCurrentDrawable();
            if (!display || !drawable) return 0;
            glXQueryDrawable(display, drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
            return static_cast<int>(age);
        }
        case Source::Unknown:
        case Source::Forced: return 0;
    }
    return 0;
}

std::string BufferAge::Describe() const {
    switch (_source) {
        case Source::Extension: return _egl ? "EGL_EXT_buffer_age" : "GLX_EXT_buffer_age";
        case Source::Preserved: return "kept by swaps";
        case Source::Forced: return "full redraws (FACADIA_FULL_REDRAW=1)";
        case Source::Unknown: break;
    }
    return "unknown (full redraws)";
}

}  // namespace facadia::sdl
