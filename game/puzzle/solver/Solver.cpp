#include "game/puzzle/solver/Solver.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <unordered_set>
#include <utility>

namespace Building {

namespace {

constexpr int kPosShift = 120;
constexpr Mask kCellBits = (static_cast<Mask>(1) << kPosShift) - 1;
// The component check explores paths of the component graph; past this many steps it gives up
// and leaves the verdict to the search (never seen on walls of the sizes the game uses).
constexpr int kPathBudget = 200000;
// States of the first, short search (see Solve).
constexpr std::size_t kQuickStates = 4096;
// States the search may have seen (stored, or cut by a bound) per state it may store.
constexpr std::size_t kSeenPerState = 4;
// RestBound's answer for a state from which some cell can no longer be painted.
constexpr int kNoWay = 0x7FFF;

// The paint must not reach bit 120, or it would alter the position. Equal states give equal
// integers, which is what StateSet compares.
inline Mask Encode(Mask painted, int pos) { return painted | (static_cast<Mask>(pos) << kPosShift); }
inline int PosOf(Mask state) { return static_cast<int>(state >> kPosShift); }

// Both halves are multiplied and folded together, then the shifts bring high bits down, because
// StateSet picks a slot from the low bits alone.
inline std::uint64_t Hash(Mask s) {
    std::uint64_t h = static_cast<std::uint64_t>(s) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(s >> 64) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

// Open addressing over the states themselves (no zero state exists: the start cell is always
// painted), grows at half load. With `kNumbered`, each state has a number beside it; without,
// the table is the keys alone, which keeps the breadth-first searches' memory traffic down.
template <bool kNumbered>
class StateTable {
public:
    StateTable() { Resize(1024); }

    std::size_t Size() const { return _count; }

    void Clear() {
        std::fill(_keys.begin(), _keys.end(), 0);
        _count = 0;
    }

    // The number stored with `s`, and false; or, when `s` is new, stores it with `value` and
    // gives that, and true.
    std::pair<std::uint32_t, bool> Emplace(Mask s, std::uint32_t value) {
        if ((_count + 1) * 2 > _keys.size()) Grow();
        const std::size_t mask = _keys.size() - 1;
        for (std::size_t i = Hash(s) & mask;; i = (i + 1) & mask) {
            if (_keys[i] == s) {
                if constexpr (kNumbered) return {_values[i], false};
                else return {0, false};
            }
            if (_keys[i] == 0) {
                _keys[i] = s;
                if constexpr (kNumbered) _values[i] = value;
                ++_count;
                return {value, true};
            }
        }
    }

    // True when `s` was stored already; otherwise stores it.
    bool Add(Mask s) { return !Emplace(s, 0).second; }

private:
    void Resize(std::size_t slots) {
        _keys.assign(slots, 0);
        if constexpr (kNumbered) _values.assign(slots, 0);
    }

    void Grow() {
        std::vector<Mask> oldKeys;
        std::vector<std::uint32_t> oldValues;
        oldKeys.swap(_keys);
        oldValues.swap(_values);
        Resize(oldKeys.size() * 2);
        const std::size_t mask = _keys.size() - 1;
        for (std::size_t at = 0; at < oldKeys.size(); ++at) {
            if (oldKeys[at] == 0) continue;
            std::size_t i = Hash(oldKeys[at]) & mask;
            while (_keys[i] != 0) i = (i + 1) & mask;
            _keys[i] = oldKeys[at];
            if constexpr (kNumbered) _values[i] = oldValues[at];
        }
    }

    std::vector<Mask> _keys;
    std::vector<std::uint32_t> _values;  // empty unless numbered
    std::size_t _count = 0;
};
using StateSet = StateTable<false>;

// When a search told to stop after `maxSeconds` must stop.
std::chrono::steady_clock::time_point DeadlineOf(const SolveOptions& options) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(options.maxSeconds));
}

}  // namespace

// An invalid wall gets a reason and no tables, so the public queries test _valid before anything
// else. The checks are ordered: IsBlock throws for a cell off the grid, so Contains has to be
// asked first. BuildSlides must precede BuildComponents, which reads its slides.
Solver::Solver(const Wall& wall) : _wall(wall) {
    _wall.ClearPaint();
    const int cells = wall.Cells();
    const glm::ivec2 start = wall.Start();
    if (cells <= 0) {
        _invalidWhy = "the wall has no cells";
    } else if (cells > kMaxCells) {
        _invalidWhy = fmt::format("the wall has {} cells, more than the solver's {}", cells, kMaxCells);
    } else if (!wall.Contains(start.x, start.y)) {
        _invalidWhy = fmt::format("start cell ({}, {}) is outside the wall", start.x, start.y);
    } else if (wall.IsBlock(start.x, start.y)) {
        _invalidWhy = fmt::format("start cell ({}, {}) is an obstacle", start.x, start.y);
    } else {
        _valid = true;
    }
    if (!_valid) return;
    for (int i = 0; i < cells; ++i)
        if (!_wall.IsBlockAt(i)) _all |= Bit(i);
    BuildSlides();
    BuildComponents();
}

// The cap at kMaxCells keeps a larger wall's paint out of the bits that hold the position in a
// state.
Mask Solver::PaintedMask(const Wall& wall) {
    Mask m = 0;
    for (int i = 0; i < wall.Cells() && i < kMaxCells; ++i)
        if (wall.IsPaintedAt(i)) m |= Bit(i);
    return m;
}

// Fills four slide entries per cell, found at cell * 4 + direction, and then the row and column
// runs that LowerBound counts with.
void Solver::BuildSlides() {
    const int cells = _wall.Cells();
    _slides.assign(static_cast<std::size_t>(cells) * 4, Slide{});
    for (int c = 0; c < cells; ++c) {
        if (_wall.IsBlockAt(c)) continue;
        const glm::ivec2 from(c % _wall.Width(), c / _wall.Width());
        for (int d = 0; d < 4; ++d) {
            // The game's own slide rule decides where the sponge stops and what it passes.
            const int n = _wall.SlideLength(from, static_cast<Dir>(d));
            // A direction with no room keeps the default Slide; users of the table skip entries
            // whose `to` is negative.
            if (n == 0) continue;
            const glm::ivec2 step = StepOf(static_cast<Dir>(d));
            Slide s;
            // The cell the slide leaves is not in `paints`. Roots therefore have to carry their
            // own cell as painted, and later positions were painted on arrival.
            for (int i = 1; i <= n; ++i) s.paints |= Bit(_wall.Index(from.x + step.x * i, from.y + step.y * i));
            const glm::ivec2 to = from + step * n;
            s.to = _wall.Index(to.x, to.y);
            _slides[static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(d)] = s;
        }
    }
    // Runs between obstacles, for the lower bound.
    _columnRunOf.assign(static_cast<std::size_t>(cells), 0);
    int columnRuns = 0;
    for (int x = 0; x < _wall.Width(); ++x) {
        bool open = false;
        for (int y = 0; y < _wall.Height(); ++y) {
            const int i = _wall.Index(x, y);
            if (_wall.IsBlockAt(i)) {
                open = false;
                continue;
            }
            // A run opens at the first free cell after an obstacle or the bottom edge. A column of
            // five with an obstacle in row 2 makes two runs, rows 0 to 1 and rows 3 to 4. There
            // are at most 120 runs, so a number fits both a byte and a bit of a Mask.
            if (!open) ++columnRuns;
            open = true;
            _columnRunOf[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(columnRuns - 1);
        }
    }
    for (int y = 0; y < _wall.Height(); ++y) {
        Mask run = 0;
        for (int x = 0; x <= _wall.Width(); ++x) {
            // The loop goes one step past the last column so that a run touching the right edge is
            // closed too. The width test comes first, since Index at that x would name a cell of
            // the next row.
            const bool blocked = x == _wall.Width() || _wall.IsBlockAt(_wall.Index(x, y));
            if (blocked) {
                if (run) _rowRuns.push_back(run);
                run = 0;
            } else {
                run |= Bit(_wall.Index(x, y));
            }
        }
    }
}

void Solver::BuildComponents() {
    const int cells = _wall.Cells();
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(cells), 0);
    _stops = {_wall.StartIndex()};
    seen[static_cast<std::size_t>(_wall.StartIndex())] = 1;
    for (std::size_t i = 0; i < _stops.size(); ++i)
        for (int d = 0; d < 4; ++d) {
            const int to = SlideAt(_stops[i], static_cast<Dir>(d)).to;
            if (to >= 0 && !seen[static_cast<std::size_t>(to)]) {
                seen[static_cast<std::size_t>(to)] = 1;
                _stops.push_back(to);
            }
        }

    // Tarjan's algorithm; components come out sinks first.
    _componentOf.assign(static_cast<std::size_t>(cells), -1);
    std::vector<int> index(static_cast<std::size_t>(cells), -1), low(static_cast<std::size_t>(cells), 0), stack;
    std::vector<std::uint8_t> onStack(static_cast<std::size_t>(cells), 0);
    int counter = 0;
    std::function<void(int)> visit = [&](int v) {
        const auto vi = static_cast<std::size_t>(v);
        index[vi] = low[vi] = counter++;
        stack.push_back(v);
        onStack[vi] = 1;
        for (int d = 0; d < 4; ++d) {
            const int w = SlideAt(v, static_cast<Dir>(d)).to;
            if (w < 0) continue;
            const auto wi = static_cast<std::size_t>(w);
            if (index[wi] < 0) {
                visit(w);
                low[vi] = std::min(low[vi], low[wi]);
            } else if (onStack[wi]) {
                low[vi] = std::min(low[vi], index[wi]);
            }
        }
        if (low[vi] != index[vi]) return;
        Component comp;
        const int id = static_cast<int>(_components.size());
        for (;;) {
            const int w = stack.back();
            stack.pop_back();
            onStack[static_cast<std::size_t>(w)] = 0;
            _componentOf[static_cast<std::size_t>(w)] = id;
            comp.cells.push_back(w);
            if (w == v) break;
        }
        _components.push_back(std::move(comp));
    };
    visit(_wall.StartIndex());

    // From every stop cell, the fewest slides after which each cell is painted.
    const auto n = static_cast<std::size_t>(cells);
    _slidesToPaint.assign(n * n, 0xFF);
    std::vector<int> dist(n), queue;
    for (int from : _stops) {
        std::fill(dist.begin(), dist.end(), -1);
        dist[static_cast<std::size_t>(from)] = 0;
        queue = {from};
        std::uint8_t* row = &_slidesToPaint[static_cast<std::size_t>(from) * n];
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const int u = queue[q];
            const int du = dist[static_cast<std::size_t>(u)];
            for (int d = 0; d < 4; ++d) {
                const Slide& s = SlideAt(u, static_cast<Dir>(d));
                if (s.to < 0) continue;
                for (Mask m = s.paints; m; m &= m - 1) {
                    std::uint8_t& best = row[LowestBit(m)];
                    best = static_cast<std::uint8_t>(std::min<int>(best, du + 1));
                }
                if (dist[static_cast<std::size_t>(s.to)] < 0) {
                    dist[static_cast<std::size_t>(s.to)] = du + 1;
                    queue.push_back(s.to);
                }
            }
        }
    }

    // Where the slides that paint each cell end, and which cells share a slide with it.
    _paintEnds.assign(n, {-1, -1, -1, -1});
    _sharesSlide.assign(n, 0);
    for (int from : _stops)
        for (int d = 0; d < 4; ++d) {
            const Slide& s = SlideAt(from, static_cast<Dir>(d));
            if (s.to < 0) continue;
            for (Mask m = s.paints; m; m &= m - 1) {
                const auto cell = static_cast<std::size_t>(LowestBit(m));
                _sharesSlide[cell] |= s.paints;
                // A slide ends at an end of the run it runs along: a cell has at most four.
                for (int& end : _paintEnds[cell]) {
                    if (end == s.to) break;
                    if (end < 0) {
                        end = s.to;
                        break;
                    }
                }
            }
        }

    // After the slide that paints a, the fewest slides until b is painted as well.
    _afterPainting.assign(n * n, 0xFF);
    for (std::size_t a = 0; a < n; ++a)
        for (int end : _paintEnds[a]) {
            if (end < 0) continue;
            const std::uint8_t* row = &_slidesToPaint[static_cast<std::size_t>(end) * n];
            std::uint8_t* out = &_afterPainting[a * n];
            for (std::size_t b = 0; b < n; ++b) out[b] = std::min(out[b], row[b]);
        }
    _beforePainting.assign(n * n, 0xFF);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) _beforePainting[b * n + a] = _afterPainting[a * n + b];

    for (std::size_t id = 0; id < _components.size(); ++id) {
        Component& comp = _components[id];
        for (int u : comp.cells)
            for (int d = 0; d < 4; ++d) {
                const Slide& s = SlideAt(u, static_cast<Dir>(d));
                if (s.to < 0) continue;
                const int target = _componentOf[static_cast<std::size_t>(s.to)];
                if (target == static_cast<int>(id)) comp.inside |= s.paints;
                else comp.exits.push_back({u, static_cast<Dir>(d), target});
            }
        comp.reachable = comp.inside;
        for (const CrossSlide& e : comp.exits)
            comp.reachable |= SlideAt(e.from, e.dir).paints | _components[static_cast<std::size_t>(e.toComponent)].reachable;
    }
}

// Walks depth-first through the components for a chain of exits whose combined paint covers the
// wall. Found means a real line exists, since each stage can paint its whole inside and then walk
// to its exit. The root has to stand on a stop cell, as its component number is used as an index.
Solver::PathResult Solver::FindPath(const Root& root, std::vector<Stage>& path) const {
    const int first = _componentOf[static_cast<std::size_t>(root.pos)];
    const Mask startPainted = root.painted;
    if ((startPainted | _components[static_cast<std::size_t>(first)].reachable) != _all) return PathResult::None;
    struct Key {
        int component;
        Mask covered;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return Hash(k.covered) ^ static_cast<std::size_t>(k.component); }
    };
    std::unordered_set<Key, KeyHash> failed;
    int budget = kPathBudget;
    std::function<bool(int, Mask)> walk = [&](int id, Mask covered) -> bool {
        const Component& comp = _components[static_cast<std::size_t>(id)];
        // Added before the lookup, so the failure memo compares coverage that already includes
        // this component.
        covered |= comp.inside;
        if (covered == _all) return true;
        // Once the budget is below zero, each further call that does not already cover the wall
        // fails at once, and such failures say nothing about it. That is why the end reports
        // Unknown instead of None in that case.
        if (--budget < 0 || failed.count({id, covered})) return false;
        for (const CrossSlide& e : comp.exits) {
            const Mask next = covered | SlideAt(e.from, e.dir).paints;
            if ((next | _components[static_cast<std::size_t>(e.toComponent)].reachable) != _all) continue;
            path.push_back({e.toComponent, e.from, e.dir});
            if (walk(e.toComponent, next)) return true;
            path.pop_back();
        }
        failed.insert({id, covered});
        return false;
    };
    // The first stage has no entering slide, so its -1 and Up are placeholders; BuildUpperBound
    // reads entries from stage 1 on.
    path = {{first, -1, Dir::Up}};
    if (walk(first, startPainted)) return PathResult::Found;
    return budget < 0 ? PathResult::Unknown : PathResult::None;
}

// The component walk usually settles the question without a search; if it gives up, a full Solve
// decides.
bool Solver::CanPaintAll() const {
    if (!_valid) return false;
    std::vector<Stage> path;
    switch (FindPath({_wall.StartIndex(), Bit(_wall.StartIndex())}, path)) {
        case PathResult::Found: return true;
        case PathResult::None: return false;
        case PathResult::Unknown: break;
    }
    return Solve().Solved();
}

// Turns a path from FindPath into a complete, playable line that need not be the shortest. In each
// stage it repeatedly goes to the nearest useful slide, then leaves by the path's exit. The line's
// length is the first upper bound for Search.
std::string Solver::BuildUpperBound(const Root& root, const std::vector<Stage>& path) const {
    const std::size_t n = path.size();
    // What later stages can still paint, so that each stage paints only what it alone can.
    std::vector<Mask> later(n + 1, 0);
    // Runs backwards so that later[i] gathers the stages after i along with the slides entering
    // them. With three stages, later[2] is empty, later[1] has stage 2, and later[0] has stages 1
    // and 2.
    for (std::size_t i = n; i-- > 1;)
        later[i - 1] = later[i] | _components[static_cast<std::size_t>(path[i].component)].inside |
                       SlideAt(path[i].enterFrom, path[i].enterDir).paints;

    std::string moves;
    int pos = root.pos;
    Mask painted = root.painted;
    std::vector<int> from(static_cast<std::size_t>(_wall.Cells()));
    std::vector<int> queue;
    // Breadth-first inside one component from `pos` to the nearest cell accepted by `goal`;
    // appends the slides and moves there.
    auto travel = [&](int id, const std::function<bool(int)>& goal) {
        // In `from`, -2 is unvisited, -1 is the origin, and other values pack the previous cell
        // and the direction as cell * 4 + d. Leaving cell 7 to the right gives 7 * 4 + 3 = 31,
        // which unpacks to 7 and 3.
        std::fill(from.begin(), from.end(), -2);
        queue = {pos};
        from[static_cast<std::size_t>(pos)] = -1;
        for (std::size_t q = 0; q < queue.size(); ++q) {
            const int u = queue[q];
            if (goal(u)) {
                std::string back;
                // The way back yields the letters in reverse, hence the reversed append. Paint is
                // a union, so it can be added in either order. If the origin already meets the
                // goal, nothing is appended.
                for (int v = u; from[static_cast<std::size_t>(v)] >= 0;) {
                    const int code = from[static_cast<std::size_t>(v)];
                    const int prev = code / 4;
                    back += kDirLetters[code % 4];
                    painted |= SlideAt(prev, static_cast<Dir>(code % 4)).paints;
                    v = prev;
                }
                moves.append(back.rbegin(), back.rend());
                pos = u;
                return;
            }
            for (int d = 0; d < 4; ++d) {
                const int to = SlideAt(u, static_cast<Dir>(d)).to;
                if (to < 0 || _componentOf[static_cast<std::size_t>(to)] != id || from[static_cast<std::size_t>(to)] != -2) continue;
                from[static_cast<std::size_t>(to)] = u * 4 + d;
                queue.push_back(to);
            }
        }
    };
    auto slide = [&](Dir d) {
        const Slide& s = SlideAt(pos, d);
        moves += kDirLetters[static_cast<int>(d)];
        painted |= s.paints;
        pos = s.to;
    };

    for (std::size_t i = 0; i < n; ++i) {
        const int id = path[i].component;
        const Mask need = _all & ~later[i];
        // Each round paints at least one cell still needed, so the loop ends. The goal test also
        // records the direction that qualified, and the slide is made after travel has moved `pos`
        // to that cell.
        while (need & ~painted) {
            int bestDir = -1;
            travel(id, [&](int u) {
                for (int d = 0; d < 4; ++d) {
                    const Slide& s = SlideAt(u, static_cast<Dir>(d));
                    if (s.to >= 0 && _componentOf[static_cast<std::size_t>(s.to)] == id && (s.paints & need & ~painted)) {
                        bestDir = d;
                        return true;
                    }
                }
                return false;
            });
            if (bestDir < 0) return {};  // cannot happen when the path covers the wall
            slide(static_cast<Dir>(bestDir));
        }
        if (i + 1 < n) {
            const int exitFrom = path[i + 1].enterFrom;
            // The exit cell belongs to this component, so travel is sure to reach it. Only then
            // does enterDir describe the slide the path chose.
            travel(id, [&](int u) { return u == exitFrom; });
            slide(path[i + 1].enterDir);
        }
    }
    return moves;
}

// Goes layer by layer but keeps only the `width` best states of each, so it may miss a line that
// exists: an empty result proves nothing. `limit` is the greatest length it will return.
std::string Solver::BeamSearch(const Root& root, std::size_t width, int limit) const {
    struct Node {
        Mask state;
        std::uint32_t parent;  // index into the previous depth's nodes
        std::uint8_t dir;
        // Lower is better. A wall has at most 120 cells, so the factor 256 lets the bound outrank
        // the paint count: bound 3 with 20 cells painted scores 748 and beats bound 4 with 90
        // painted, which scores 934.
        int score;
    };
    std::vector<std::vector<Node>> depths;
    depths.push_back({{Encode(root.painted, root.pos), 0, 0, 0}});
    std::vector<Node> next;
    StateSet seen;
    for (int depth = 0; depth < limit; ++depth) {
        next.clear();
        // Duplicates are dropped within one layer only; a state may return in a later one, and
        // `limit` ends the loop.
        seen.Clear();
        const std::vector<Node>& layer = depths.back();
        for (std::size_t at = 0; at < layer.size(); ++at) {
            const Mask painted = layer[at].state & kCellBits;
            const int pos = PosOf(layer[at].state);
            for (int d = 0; d < 4; ++d) {
                const Slide& s = SlideAt(pos, static_cast<Dir>(d));
                if (s.to < 0) continue;
                const Mask np = painted | s.paints;
                if ((np | _components[static_cast<std::size_t>(_componentOf[static_cast<std::size_t>(s.to)])].reachable) != _all)
                    continue;
                const Mask ns = Encode(np, s.to);
                if (seen.Add(ns)) continue;
                if (np == _all) {
                    std::string back(1, kDirLetters[d]);
                    // `dir` leads into a node and `parent` indexes the layer before it, so the
                    // walk stops at layer 0, whose root has no letter. This is why every layer is
                    // kept whole until the end.
                    for (std::size_t i = depths.size() - 1, idx = at; i > 0; --i) {
                        back += kDirLetters[depths[i][idx].dir];
                        idx = depths[i][idx].parent;
                    }
                    return std::string(back.rbegin(), back.rend());
                }
                // Fewest slides still needed first, then most cells painted.
                next.push_back({ns, static_cast<std::uint32_t>(at), static_cast<std::uint8_t>(d),
                                LowerBound(_all & ~np) * 256 - PopCount(np)});
            }
        }
        if (next.empty()) return {};
        if (next.size() > width) {
            // Only the split between better and worse matters, so a partial ordering is enough.
            // The trimming happens before children refer to this layer, which keeps their parent
            // indexes right.
            std::nth_element(next.begin(), next.begin() + static_cast<std::ptrdiff_t>(width), next.end(),
                             [](const Node& a, const Node& b) { return a.score < b.score; });
            next.resize(width);
        }
        depths.push_back(next);
    }
    return {};
}

// Picks unpainted cells of which no two share a row run or a column run. One slide stays within
// one run, so each picked cell needs a slide of its own.
int Solver::LowerBound(Mask unpainted) const {
    Mask usedColumns = 0;
    int count = 0;
    for (const Mask run : _rowRuns) {
        for (Mask m = run & unpainted; m; m &= m - 1) {
            const Mask column = Bit(_columnRunOf[static_cast<std::size_t>(LowestBit(m))]);
            // At most one cell per row run is taken, and only in an unused column run. On an open
            // 3 by 3 wall with (0,0), (1,1) and (1,2) unpainted, the first two count; the third
            // shares its column run with the second, so the bound is 2.
            if (!(usedColumns & column)) {
                usedColumns |= column;
                ++count;
                break;
            }
        }
    }
    return count;
}

// The unpainted cell that takes the most slides to reach bounds the rest of the line from below.
// With nothing unpainted it returns 0 and sets `which` to -1, which Search tests before calling
// PairBound.
int Solver::FarthestCell(Mask unpainted, int pos, int* which) const {
    const std::uint8_t* row = &_slidesToPaint[static_cast<std::size_t>(pos) * static_cast<std::size_t>(_wall.Cells())];
    int farthest = 0;
    int cell = -1;
    for (Mask m = unpainted; m; m &= m - 1) {
        const int c = LowestBit(m);
        if (row[c] > farthest) farthest = row[c], cell = c;
    }
    if (which) *which = cell;
    return farthest;
}

int Solver::PairBound(Mask unpainted, int pos, int a, int* partner) const {
    // Two unpainted cells a and b: painted by one slide, or one after the other, the second
    // no sooner than the fewest slides from where the first one's slide can end. The caller
    // picks a (the farthest cell); b is each other cell in turn.
    const auto cells = static_cast<std::size_t>(_wall.Cells());
    const std::uint8_t* from = &_slidesToPaint[static_cast<std::size_t>(pos) * cells];
    const std::uint8_t* afterA = &_afterPainting[static_cast<std::size_t>(a) * cells];
    const std::uint8_t* beforeA = &_beforePainting[static_cast<std::size_t>(a) * cells];
    const int ta = from[a];
    int bound = ta;
    const Mask shares = _sharesSlide[static_cast<std::size_t>(a)];
    for (Mask m = unpainted & ~Bit(a); m; m &= m - 1) {
        const int b = LowestBit(m);
        const int tb = from[b];
        int pair = std::min(ta + afterA[b], tb + beforeA[b]);
        if (shares & Bit(b)) pair = std::min(pair, std::max(ta, tb));
        if (pair > bound) {
            bound = pair;
            if (partner) *partner = b;
        }
    }
    return bound;
}

int Solver::TripleBound(Mask unpainted, int pos, int a, int b, int floor, int cap) const {
    // The pair bound's reasoning over three cells: whichever order the slides that first paint
    // a, b and c come in (two or three of them sharing one slide where some slide paints them
    // together), each comes no sooner than the fewest slides from where the one before it can
    // end. The bound for c is the cheapest order; a and b are fixed, c is each other cell.
    const auto n = static_cast<std::size_t>(_wall.Cells());
    const std::uint8_t* from = &_slidesToPaint[static_cast<std::size_t>(pos) * n];
    const std::uint8_t* afterA = &_afterPainting[static_cast<std::size_t>(a) * n];
    const std::uint8_t* afterB = &_afterPainting[static_cast<std::size_t>(b) * n];
    const std::uint8_t* beforeA = &_beforePainting[static_cast<std::size_t>(a) * n];
    const std::uint8_t* beforeB = &_beforePainting[static_cast<std::size_t>(b) * n];
    const Mask sharesA = _sharesSlide[static_cast<std::size_t>(a)], sharesB = _sharesSlide[static_cast<std::size_t>(b)];
    const int da = from[a], db = from[b];
    const int ab = afterA[b], ba = afterB[a];
    const bool shareAB = (sharesA & Bit(b)) != 0;
    const int aThenB = std::max(db, da + ab), bThenA = std::max(da, db + ba), together = std::max(da, db);
    int bound = floor;
    for (Mask m = unpainted & ~Bit(a) & ~Bit(b); m; m &= m - 1) {
        const int c = LowestBit(m);
        const int dc = from[c];
        const int ac = afterA[c], ca = beforeA[c], bc = afterB[c], cb = beforeB[c];
        // The six orders one after another; c last or first settles most cells: when one of
        // those orders is no dearer than the bound so far, c cannot raise it.
        const int caFirst = std::max(da, dc + ca), cbFirst = std::max(db, dc + cb);
        int best = std::min({std::max({dc, aThenB + bc, da + ac}), std::max({dc, bThenA + ac, db + bc}),
                             std::max({db, caFirst + ab, dc + cb}), std::max({da, cbFirst + ba, dc + ca})});
        if (best <= bound) continue;
        const int acFirst = std::max(dc, da + ac), bcFirst = std::max(dc, db + bc);
        best = std::min({best, std::max({db, acFirst + cb, da + ab}), std::max({da, bcFirst + ca, db + ba})});
        // Two of them on one slide, before or after the third.
        const bool shareAC = (sharesA & Bit(c)) != 0, shareBC = (sharesB & Bit(c)) != 0;
        if (shareAB) best = std::min({best, std::max(dc, together + std::max(ac, bc)), std::max({da, db, dc + ca, dc + cb})});
        if (shareAC) best = std::min({best, std::max(db, std::max(da, dc) + std::max(ab, cb)), std::max({da, dc, db + ba, db + bc})});
        if (shareBC) best = std::min({best, std::max(da, std::max(db, dc) + std::max(ba, ca)), std::max({db, dc, da + ab, da + ac})});
        // All three on one slide.
        if (shareAB && shareAC && shareBC) best = std::min(best, std::max({da, db, dc}));
        bound = std::max(bound, best);
        if (bound >= cap) break;
    }
    return bound;
}

Solution Solver::Search(const Root& root, const SolveOptions& options, int upper, std::string upperMoves) const {
    Solution result;
    const bool prune = options.prune;
    std::vector<Mask> states;
    std::vector<std::uint32_t> parent;
    std::vector<std::uint8_t> via;
    StateSet seen;
    const int rootBound = prune ? LowerBound(_all & ~root.painted) : 0;

    auto finish = [&](std::uint32_t last, int lastDir) {
        std::string back(1, kDirLetters[lastDir]);
        for (std::uint32_t at = last; at != 0; at = parent[at]) back += kDirLetters[via[at]];
        result.verdict = Solution::Verdict::Solved;
        result.moves.assign(back.rbegin(), back.rend());
        result.minimal = true;
        result.lowerBound = result.Length();
    };

    states.push_back(Encode(root.painted, root.pos));
    parent.push_back(0);
    via.push_back(0);
    seen.Add(states[0]);
    if (root.painted == _all) {
        result.verdict = Solution::Verdict::Solved;
        result.minimal = true;
        result.states = 1;
        return result;
    }
    const auto deadline = DeadlineOf(options);
    std::size_t begin = 0;
    for (int depth = 0;; ++depth) {
        const std::size_t end = states.size();
        if (begin == end) break;
        for (std::size_t at = begin; at < end; ++at) {
            const Mask state = states[at];
            const Mask painted = state & kCellBits;
            const int pos = PosOf(state);
            for (int d = 0; d < 4; ++d) {
                const Slide& s = _slides[static_cast<std::size_t>(pos) * 4 + static_cast<std::size_t>(d)];
                if (s.to < 0) continue;
                const Mask next = painted | s.paints;
                ++result.examined;
                if (next == _all) {
                    finish(static_cast<std::uint32_t>(at), d);
                    result.states = states.size();
                    return result;
                }
                // A state cut here stays in the set: met again later, at a greater depth, it
                // would be cut again, so its bound is never computed twice. The set counts
                // against the memory bound too, at most kSeenPerState entries per stored state.
                const Mask ns = Encode(next, s.to);
                if (seen.Add(ns)) continue;
                bool keep = true;
                if (prune) {
                    const Mask unpainted = _all & ~next;
                    int farthest = -1;
                    keep = (next | _components[static_cast<std::size_t>(_componentOf[static_cast<std::size_t>(s.to)])].reachable) == _all &&
                           depth + 2 + FarthestCell(unpainted, s.to, &farthest) <= upper &&
                           depth + 2 + LowerBound(unpainted) <= upper &&
                           (!options.pairBound || farthest < 0 || depth + 2 + PairBound(unpainted, s.to, farthest) <= upper);
                }
                if (keep) {
                    states.push_back(ns);
                    parent.push_back(static_cast<std::uint32_t>(at));
                    via.push_back(static_cast<std::uint8_t>(d));
                }
                const bool outOfTime = options.maxSeconds > 0 && (result.examined & 0xFFFF) == 0 &&
                                       std::chrono::steady_clock::now() > deadline;
                if (states.size() > options.maxStates || seen.Size() > kSeenPerState * options.maxStates || outOfTime) {
                    // No sequence of depth + 1 slides or fewer was found: that much is proven.
                    result.states = states.size();
                    result.lowerBound = std::max(rootBound, depth + 1);
                    if (upper == INT_MAX) {
                        result.verdict = Solution::Verdict::Unknown;
                        result.why = outOfTime ? fmt::format("search ran {} s without an answer", options.maxSeconds)
                                               : fmt::format("search passed {} states without an answer", options.maxStates);
                    } else {
                        result.verdict = Solution::Verdict::Solved;
                        result.moves = std::move(upperMoves);
                        result.lowerBound = std::min(result.lowerBound, upper);
                        result.minimal = result.lowerBound == upper;
                    }
                    return result;
                }
            }
        }
        begin = end;
    }
    result.states = states.size();
    if (upper == INT_MAX) {
        result.verdict = Solution::Verdict::Unsolvable;
    } else {
        // Nothing shorter than the bound exists.
        result.verdict = Solution::Verdict::Solved;
        result.moves = std::move(upperMoves);
        result.minimal = true;
        result.lowerBound = upper;
    }
    return result;
}

int Solver::RestBound(Mask painted, int pos, int cap, bool pairs) const {
    const Component& here = _components[static_cast<std::size_t>(_componentOf[static_cast<std::size_t>(pos)])];
    if ((painted | here.reachable) != _all) return kNoWay;
    const Mask unpainted = _all & ~painted;
    int farthest = -1;
    int bound = FarthestCell(unpainted, pos, &farthest);
    if (bound >= cap) return bound;
    // The matching of runs (LowerBound) adds nothing here that the three cells' bound does not.
    if (!pairs || farthest < 0) return bound;
    int partner = -1;
    bound = std::max(bound, PairBound(unpainted, pos, farthest, &partner));
    if (bound >= cap || partner < 0) return bound;
    return TripleBound(unpainted, pos, farthest, partner, bound, cap);
}

Solution Solver::BestFirst(const Root& root, const SolveOptions& options, int upper, std::string upperMoves) const {
    // `upper` is the length of `upperMoves`, a line that finishes: the search needs one.
    // A state with how it was reached: `g` slides from the root (the fewest found so far),
    // `h` a lower bound on the slides still needed. Its place in the open lists is g + h.
    struct Node {
        Mask state;
        std::uint32_t parent;
        std::uint8_t via;
        std::uint16_t g;
        std::uint16_t h;
    };
    Solution result;
    if (root.painted == _all) {
        result.verdict = Solution::Verdict::Solved;
        result.minimal = true;
        result.states = 1;
        return result;
    }
    int best = upper;  // the shortest line known; the search only looks for shorter ones
    std::string bestMoves = std::move(upperMoves);
    std::vector<Node> nodes;
    StateTable<true> index;
    // Open states by g + h; within one sum the latest first, which reaches a line soonest.
    std::vector<std::vector<std::uint32_t>> open;
    auto push = [&](std::uint32_t at) {
        const std::size_t f = nodes[at].g + nodes[at].h;
        if (f >= open.size()) open.resize(f + 1);
        open[f].push_back(at);
        ++result.states;
    };
    auto line = [&](std::uint32_t last, int lastDir) {
        std::string back(1, kDirLetters[lastDir]);
        for (std::uint32_t at = last; at != 0; at = nodes[at].parent) back += kDirLetters[nodes[at].via];
        return std::string(back.rbegin(), back.rend());
    };
    const int rootBound = RestBound(root.painted, root.pos, best, options.pairBound);
    nodes.push_back({Encode(root.painted, root.pos), 0, 0, 0, static_cast<std::uint16_t>(rootBound)});
    index.Emplace(nodes[0].state, 0);
    if (rootBound < best) push(0);
    const auto deadline = DeadlineOf(options);
    int f = rootBound;
    // Ends the search: `exhausted` when no state is left below the best line known. Every sum
    // below `f` was taken, so no line shorter than `f` exists.
    auto settle = [&](bool exhausted) {
        result.lowerBound = exhausted ? best : std::min(f, best);
        result.verdict = Solution::Verdict::Solved;
        result.moves = std::move(bestMoves);
        result.minimal = result.lowerBound == best;
        return result;
    };
    for (;;) {
        while (f < best && (static_cast<std::size_t>(f) >= open.size() || open[static_cast<std::size_t>(f)].empty())) {
            if (static_cast<std::size_t>(f) >= open.size()) return settle(true);
            ++f;
        }
        if (f >= best) return settle(true);
        const std::uint32_t at = open[static_cast<std::size_t>(f)].back();
        open[static_cast<std::size_t>(f)].pop_back();
        const Node node = nodes[at];
        if (node.g + node.h != f) continue;  // reached in fewer slides since, and queued again
        const Mask painted = node.state & kCellBits;
        const int pos = PosOf(node.state);
        const int g = node.g + 1;
        // A state's bound may not fall by more than the slide taken: its parent's, less one, is
        // a bound too, which keeps the sums along a line from falling below the one taken now.
        const int inherited = node.h - 1;
        for (int d = 0; d < 4; ++d) {
            const Slide& s = _slides[static_cast<std::size_t>(pos) * 4 + static_cast<std::size_t>(d)];
            if (s.to < 0) continue;
            const Mask next = painted | s.paints;
            ++result.examined;
            if (next == _all) {
                if (g < best) {
                    best = g;
                    bestMoves = line(at, d);
                }
                if (best <= f) return settle(true);
                continue;
            }
            const Mask ns = Encode(next, s.to);
            const auto [found, added] = index.Emplace(ns, static_cast<std::uint32_t>(nodes.size()));
            if (!added) {
                Node& seen = nodes[found];
                if (seen.g <= g) continue;
                seen.g = static_cast<std::uint16_t>(g);
                seen.parent = at;
                seen.via = static_cast<std::uint8_t>(d);
                seen.h = static_cast<std::uint16_t>(std::max<int>(seen.h, inherited));
                if (g + seen.h < best) push(found);
                continue;
            }
            const int h = std::max(inherited, RestBound(next, s.to, best - g, options.pairBound));
            nodes.push_back({ns, at, static_cast<std::uint8_t>(d), static_cast<std::uint16_t>(g), static_cast<std::uint16_t>(h)});
            if (g + h < best) push(found);
            const bool outOfTime = options.maxSeconds > 0 && (result.examined & 0xFFFF) == 0 &&
                                   std::chrono::steady_clock::now() > deadline;
            if (result.states > options.maxStates || nodes.size() > kSeenPerState * options.maxStates || outOfTime)
                return settle(false);
        }
    }
}

Solution Solver::Solve(const SolveOptions& options) const {
    if (!_valid) {
        Solution invalid;
        invalid.why = _invalidWhy;
        return invalid;
    }
    return SolveRoot({_wall.StartIndex(), Bit(_wall.StartIndex())}, options);
}

Solution Solver::SolveFrom(glm::ivec2 at, Mask painted, const SolveOptions& options) const {
    Solution invalid;
    if (!_valid) {
        invalid.why = _invalidWhy;
        return invalid;
    }
    // Contains goes first because Index does not check its arguments. The component test turns
    // away obstacles and cells the sponge can only pass over.
    if (!_wall.Contains(at.x, at.y) || _componentOf[static_cast<std::size_t>(_wall.Index(at.x, at.y))] < 0) {
        invalid.why = fmt::format("the sponge cannot stand on ({}, {}) in play", at.x, at.y);
        return invalid;
    }
    const int pos = _wall.Index(at.x, at.y);
    // Paint bits on obstacles or beyond the wall are masked off, otherwise the comparison with
    // _all could never succeed. The sponge's own cell is added as painted.
    return SolveRoot({pos, (painted & _all) | Bit(pos)}, options);
}

Solution Solver::SolveRoot(const Root& root, const SolveOptions& options) const {
    if (!options.prune) return Search(root, options, INT_MAX, {});
    auto search = [&](const SolveOptions& with, int upper, std::string upperMoves) {
        return with.bestFirst ? BestFirst(root, with, upper, std::move(upperMoves)) : Search(root, with, upper, std::move(upperMoves));
    };
    std::vector<Stage> path;
    switch (FindPath(root, path)) {
        case PathResult::Found: break;
        case PathResult::None: {
            Solution none;
            none.verdict = Solution::Verdict::Unsolvable;
            return none;
        }
        case PathResult::Unknown: return Search(root, options, INT_MAX, {});  // the search decides alone
    }
    std::string upperMoves = BuildUpperBound(root, path);
    if (!options.knownLine.empty() && (upperMoves.empty() || options.knownLine.size() < upperMoves.size()))
        upperMoves = options.knownLine;
    if (upperMoves.empty() && root.painted != _all) return Search(root, options, INT_MAX, {});  // no bound to use
    const int rootBound = LowerBound(_all & ~root.painted);
    auto proven = [&](std::string moves) {
        Solution quick;
        quick.verdict = Solution::Verdict::Solved;
        quick.lowerBound = static_cast<int>(moves.size());
        quick.moves = std::move(moves);
        quick.minimal = true;
        return quick;
    };
    if (rootBound >= static_cast<int>(upperMoves.size())) return proven(std::move(upperMoves));
    // Small walls are settled by a short search under the first bound; only walls that need
    // more pay for the beam search that tightens it.
    SolveOptions first = options;
    first.maxStates = std::min<std::size_t>(options.maxStates, kQuickStates);
    const int firstUpper = static_cast<int>(upperMoves.size());
    Solution quick = search(first, firstUpper, upperMoves);
    if (quick.minimal || options.maxStates <= kQuickStates) return quick;
    if (options.beamWidth > 0) {
        std::string beam = BeamSearch(root, options.beamWidth, static_cast<int>(upperMoves.size()) - 1);
        if (!beam.empty() && beam.size() < upperMoves.size()) upperMoves = std::move(beam);
    }
    const int upper = static_cast<int>(upperMoves.size());  // before the moves are moved away
    if (rootBound >= upper) return proven(std::move(upperMoves));
    Solution full = search(options, upper, std::move(upperMoves));
    if (!full.minimal) full.lowerBound = std::max(full.lowerBound, std::min(quick.lowerBound, full.Length()));
    full.states += quick.states;
    full.examined += quick.examined;
    return full;
}

// Plays the letters on a cleared copy under the wall's own slide rule and uses none of the
// solver's tables, so it checks a solution independently. An invalid letter or start gives false,
// as does any cell left unpainted.
bool Solver::Replay(const Wall& wall, const std::string& moves) {
    Wall played = wall;
    played.ClearPaint();
    return played.Replay(moves) && played.Done();
}

}  // namespace Building
