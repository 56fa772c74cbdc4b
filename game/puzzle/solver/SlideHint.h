#pragma once
// The next slide of a shortest line that paints the rest of a wall, from where the sponge stands
// and with what is painted now. One query object per wall: it prepares the solver's tables once
// and then answers any position of a play on that wall. Every proven line it finds is kept: each
// position along it has that line's rest as its own shortest line, so a player who follows the
// hints, or comes back to a position already answered, is answered without a search. A query is
// for one thread at a time.

#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unordered_map>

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
    /// Positions kept from proven lines before the store starts again.
    static constexpr std::size_t kMaxKept = std::size_t{1} << 14;

    /// Prepares the queries on walls of this layout (its paint is ignored), and finds the wall's
    /// shortest line from its start (the price of the first hint on a wall).
    explicit SlideHintQuery(const Wall& layout);

    /// The hint with the sponge on `at` and the paint of `wall` (a wall of the same layout).
    SlideHint Next(glm::ivec2 at, const Wall& wall) const;
    /// The fewest slides that paint the whole wall from its start (-1 when it cannot be painted);
    /// with `proven` false it is the best line found. Found when the query was prepared.
    int FromStart(bool* proven = nullptr) const;

    /// Positions answered from proven lines (for tests and figures).
    std::size_t Kept() const { return _kept.size(); }

private:
    struct Key {
        int at;
        Mask painted;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const auto lo = static_cast<std::uint64_t>(k.painted), hi = static_cast<std::uint64_t>(k.painted >> 64);
            return std::hash<std::uint64_t>{}(lo ^ (hi * 0x9E3779B97F4A7C15ull) ^ (static_cast<std::uint64_t>(k.at) << 57));
        }
    };
    struct KeptAnswer {
        Dir next;
        int slidesLeft;
    };
    // A kept position as a line to reuse: from `at` with at least `painted`, the rest of `line`
    // from `from` finishes the wall (slides stop where they stop whatever the paint).
    struct KeptLine {
        Mask painted;
        std::shared_ptr<const std::string> line;
        std::size_t from;
    };
    void Keep(glm::ivec2 at, const Wall& wall, const std::string& moves) const;
    // The shortest line made of a kept line reused from here, or from one slide away; empty when
    // none applies.
    std::string KnownLine(glm::ivec2 at, const Wall& wall) const;

    Solver _solver;
    mutable std::unordered_map<Key, KeptAnswer, KeyHash> _kept;
    mutable std::vector<std::vector<KeptLine>> _keptAt;  // by cell
    struct FromStartAnswer {
        int slides;
        bool proven;
    };
    std::optional<FromStartAnswer> _fromStart;
};

}  // namespace Building
