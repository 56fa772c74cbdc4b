#pragma once
// The next slide of a shortest line that paints the rest of a wall, from where the sponge stands
// and with what is painted now. One query object per wall: it prepares the solver's tables once
// and then answers any position of a play on that wall.

#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"

#include <glm/glm.hpp>

#include <optional>

namespace Building {

struct SlideHint {
    /// The slide to make; none when the wall is painted already or cannot be finished.
    std::optional<Dir> next;
    /// Slides the line takes from here, the hinted one included (0 when the wall is done).
    int slidesLeft = 0;
    /// The line is proven shortest (false when the search ran out of its budget and kept a
    /// good line instead).
    bool shortest = false;
    /// Some line still paints the whole wall.
    bool finishable = false;
    /// False when the wall is beyond what the solver takes (nothing is known then).
    bool known = true;
};

class SlideHintQuery {
public:
    /// States a query may store before it settles for its best line (a few milliseconds).
    static constexpr std::size_t kMaxStates = std::size_t{1} << 16;

    /// Prepares the queries on walls of this layout (its paint is ignored).
    explicit SlideHintQuery(const Wall& layout);

    /// The hint with the sponge on `at` and the paint of `wall` (a wall of the same layout).
    SlideHint Next(glm::ivec2 at, const Wall& wall) const;
    /// The fewest slides that paint the whole wall from its start (-1 when it cannot be painted);
    /// with `proven` false it is the best line found.
    int FromStart(bool* proven = nullptr) const;

private:
    Solver _solver;
};

}  // namespace Building
