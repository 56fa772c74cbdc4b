/*
 * Passes one turn between two threads under a mutex and a condition variable. Frame and AfterFrame
 * mirror each other: each gives the turn away, then sleeps until it returns or the other side
 * ends.
 */
#include "WindowTurns.h"

namespace facadia::app {

bool WindowTurns::WaitForFirstFrame() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [&] { return _turn == Turn::Script || _closed; });
    return !_closed;
}

bool WindowTurns::Frame() {
    std::unique_lock lock(_mutex);
    if (_closed) return false;
    _turn = Turn::Window;
    _changed.notify_all();
    _changed.wait(lock, [&] { return _turn == Turn::Script || _closed; });
    return !_closed;
}

void WindowTurns::Finish() {
    std::lock_guard lock(_mutex);
    _finished = true;
    _turn = Turn::Window;
    _changed.notify_all();
}

bool WindowTurns::AfterFrame() {
    std::unique_lock lock(_mutex);
    if (_finished) return false;
    _turn = Turn::Script;
    _changed.notify_all();
    // Frame and Finish both set this turn; _finished then tells them apart.
    _changed.wait(lock, [&] { return _turn == Turn::Window; });
    return !_finished;
}

void WindowTurns::Close() {
    std::lock_guard lock(_mutex);
    _closed = true;
    _changed.notify_all();
}

}  // namespace facadia::app
