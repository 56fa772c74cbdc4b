#include "game/puzzle/solver/SlideHint.h"

namespace Building {

SlideHintQuery::SlideHintQuery(const Wall& layout) : _solver(layout) {}

SlideHint SlideHintQuery::Next(glm::ivec2 at, const Wall& wall) const {
    SlideHint hint;
    if (wall.Done()) {
        hint.shortest = hint.finishable = true;
        return hint;
    }
    const Mask painted = Solver::PaintedMask(wall);
    if (wall.Contains(at.x, at.y)) {
        const auto kept = _kept.find(Key{wall.Index(at.x, at.y), painted | Bit(wall.Index(at.x, at.y))});
        if (kept != _kept.end()) {
            hint.next = kept->second.next;
            hint.slidesLeft = kept->second.slidesLeft;
            hint.shortest = hint.finishable = true;
            return hint;
        }
    }
    SolveOptions options;
    options.maxStates = kMaxStates;
    const Solution s = _solver.SolveFrom(at, painted, options);
    hint.known = s.verdict == Solution::Verdict::Solved || s.verdict == Solution::Verdict::Unsolvable;
    if (!s.Solved()) return hint;
    hint.finishable = true;
    hint.shortest = s.minimal;
    hint.slidesLeft = s.Length();
    if (!s.moves.empty()) hint.next = DirOf(s.moves.front());
    if (s.minimal) Keep(at, wall, s.moves);
    return hint;
}

void SlideHintQuery::Keep(glm::ivec2 at, const Wall& wall, const std::string& moves) const {
    if (_kept.size() + moves.size() > kMaxKept) _kept.clear();
    // The rest of a shortest line is a shortest line from where it has got to.
    Wall played = wall;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Dir d = *DirOf(moves[i]);
        const int here = played.Index(at.x, at.y);
        _kept.insert_or_assign(Key{here, Solver::PaintedMask(played) | Bit(here)},
                               KeptAnswer{d, static_cast<int>(moves.size() - i)});
        at = played.Play(at, d);
    }
}

int SlideHintQuery::FromStart(bool* proven) const {
    if (!_fromStart) {
        const Solution s = _solver.Solve();
        _fromStart = FromStartAnswer{s.Solved() ? s.Length() : -1, s.minimal};
    }
    if (proven) *proven = _fromStart->proven;
    return _fromStart->slides;
}

}  // namespace Building
