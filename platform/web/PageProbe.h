#pragma once
// What the page (and the browser test driving it) can read of the running game, as one line of
// JSON: the puzzle's state, the current wall, whether the sponge moves and how many slides have
// started, the gem balance and the sponges owned, whether the saves are durable, the main thread's time for a frame
// (the mean of the last 120, of those while a slide ran and of those on the win, in ms), the
// page's memory, and for one widget path whether it is
// drawn, its text and where a finger would press it (in canvas pixels from the top left). It only
// reads; presses are real touches.

#include <array>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace facadia::web {

class PageProbe {
public:
    /// Looks at the frame just run (once a frame), so that no slide goes uncounted between two
    /// reads of the page; `frameMs` is the main thread's time for its step and draw.
    void Observe(double frameMs);
    /// The game as the page sees it now, with the widget at `path` (empty: none).
    std::string Read(engine::World& world, std::string_view path) const;

private:
    static constexpr int kFrames = 120;  // the frames the frame time is averaged over
    bool _moving = false;
    int _slides = 0;
    std::array<double, kFrames> _frameMs{};
    long long _frames = 0;
    // The frames while a slide runs, and on the win (the spin), for the benchmark.
    double _slideMs = 0.0, _winMs = 0.0;
    long long _slideFrames = 0, _winFrames = 0;
};

}  // namespace facadia::web
