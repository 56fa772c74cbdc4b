/*
 * Works out how many frames old the back buffer's contents are, so that a renderer can redraw only
 * what changed; 0 means nothing is known. `Detect` picks a source once with the window's context
 * current: an environment override, an EGL or GLX extension, or else a probe. Each frame then
 * calls `Next` before drawing and `Presenting` after drawing but before the swap, since the probe
 * leaves a pixel in one frame and looks for it in the next.
 */
#include "platform/sdl/BufferAge.h"

#include <SDL_syswm.h>

#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <cstdlib>
#include <cstring>

namespace facadia::sdl {
namespace {

// Two unlike colours, so a pixel left over from the first mark cannot pass for the second.
constexpr GLubyte kMarks[2][3] = {{250, 20, 140}, {20, 200, 90}};

// Alpha is ignored. A 5-bit channel returns 20 as about 16, well within the tolerance.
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
    // No word from the driver: the first frames find out.
    _source = Source::Probing;
    _marks = 0;
    _marked = false;
}

int BufferAge::Next() {
    if (_source == Source::Probing && _marked) {
        _marked = false;
        GLubyte seen[4] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, seen);
        // One match only keeps the probe going; the second, on the third frame, settles it. A GL
        // error still pending from earlier calls also ends the probe as Unknown.
        if (glGetError() != GL_NO_ERROR || !Same(kMarks[_marks - 1], seen)) _source = Source::Unknown;
        else if (_marks == 2) _source = Source::Preserved;
        return 0;  // drawn whole: over the mark, or with nothing known
    }
    return Age();
}

void BufferAge::Presenting() {
    if (_source != Source::Probing || _marked || _marks >= 2) return;
    const GLubyte (&mark)[3] = kMarks[_marks++];
    // The scissor confines the clear to the bottom left pixel, the one `Next` reads. The scissor
    // test is left off and the clear colour changed.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glClearColor(static_cast<float>(mark[0]) / 255.0f, static_cast<float>(mark[1]) / 255.0f,
                 static_cast<float>(mark[2]) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    _marked = true;
}

int BufferAge::Age() const {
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
        case Source::Probing:
        case Source::Forced: return 0;
    }
    return 0;
}

// Right after `Detect` a probe has no result yet, so the final answer shows only once `Next` has
// settled it.
std::string BufferAge::Describe() const {
    switch (_source) {
        case Source::Extension: return _egl ? "EGL_EXT_buffer_age" : "GLX_EXT_buffer_age";
        case Source::Preserved: return "kept by swaps";
        case Source::Forced: return "full redraws (FACADIA_FULL_REDRAW=1)";
        case Source::Probing: return "being probed";
        case Source::Unknown: break;
    }
    return "unknown (full redraws)";
}

}  // namespace facadia::sdl
