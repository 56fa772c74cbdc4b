#pragma once
// What the page (and the browser test driving it) can read of the running game, as one line of
// JSON: the puzzle's state, the current wall, whether the sponge moves and how many slides have
// started, the gem balance, whether the saves are durable, and for one widget path whether it is
// drawn, its text and where a finger would press it (in canvas pixels from the top left). It only
// reads; presses are real touches.

#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace facadia::web {

class PageProbe {
public:
    /// Looks at the frame just run (once a frame), so that no slide goes uncounted between two
    /// reads of the page.
    void Observe();
    /// The game as the page sees it now, with the widget at `path` (empty: none).
    std::string Read(engine::World& world, std::string_view path) const;

private:
    bool _moving = false;
    int _slides = 0;
};

}  // namespace facadia::web
