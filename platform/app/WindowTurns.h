#pragma once
// A script played in the window. The window's thread draws the frames and the script's thread
// plays the lines; they take turns, so only one of them touches the world at any moment. The
// script asks for a frame whenever its loop steps; the window runs that frame and hands the turn
// back when it has drawn it.

#include <condition_variable>
#include <mutex>

namespace facadia::app {

class WindowTurns {
public:
    /// Script side: waits for the window's first frame; false when the window closed first.
    bool WaitForFirstFrame();
    /// Script side: has the window run one frame; false once the window has closed.
    bool Frame();
    /// Script side: the script is over; the window stops after the frame it is on.
    void Finish();

    /// Window side, after every frame: the script's turn, until it asks for the next frame;
    /// false when the script is over.
    bool AfterFrame();
    /// Window side: the window has closed; whatever the script waits for ends.
    void Close();

private:
    enum class Turn { Window, Script };
    std::mutex _mutex;
    std::condition_variable _changed;
    Turn _turn = Turn::Window;
    bool _finished = false;
    bool _closed = false;
};

}  // namespace facadia::app
