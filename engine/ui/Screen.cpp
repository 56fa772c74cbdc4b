/*
 * Holds one process-wide size, 1080 by 1920 until set; a refused size leaves both values as they
 * were.
 */
#include "engine/ui/Screen.h"

#include "engine/log/Log.h"

namespace engine {
namespace {
int g_width = 1080;
int g_height = 1920;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }

void Screen::SetSize(int w, int h) {
    if (w < 1 || h < 1) {
        Log::Error("Screen: size {}x{} refused, keeping {}x{}", w, h, g_width, g_height);
        return;
    }
    g_width = w;
    g_height = h;
}

}  // namespace engine
