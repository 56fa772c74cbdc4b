#pragma once
// The size of the screen (the window on a desktop) in pixels. There is one screen per process; the
// platform layer sets it when the window opens or is resized. Before that it reads as the
// portrait reference resolution the game is authored for.

namespace engine {

class Screen {
public:
    /// Screen width and height in pixels.
    static int width();
    static int height();
    /// Sets the screen size; sizes below one pixel are refused with an error.
    static void SetSize(int w, int h);
};

}  // namespace engine
