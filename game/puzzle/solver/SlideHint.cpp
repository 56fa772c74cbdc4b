#include "game/puzzle/solver/SlideHint.h"

namespace Building {

SlideHintQuery::SlideHintQuery(const Wall& layout) : _solver(layout) {}

SlideHint SlideHintQuery::Next(glm::ivec2 at, const Wall& wall) const {
    SlideHint hint;
    if (wall.Done()) {
        hint.shortest = hint.finishable = true;
        return hint;
    }
    SolveOptions options;
    options.maxStates = kMaxStates;
    const Solution s = _solver.SolveFrom(at, Solver::PaintedMask(wall), options);
    hint.known = s.verdict == Solution::Verdict::Solved || s.verdict == Solution::Verdict::Unsolvable;
    if (!s.Solved()) return hint;
    hint.finishable = true;
    hint.shortest = s.minimal;
    hint.slidesLeft = s.Length();
    if (!s.moves.empty()) hint.next = DirOf(s.moves.front());
    return hint;
}

int SlideHintQuery::FromStart(bool* proven) const {
    const Solution s = _solver.Solve();
    if (proven) *proven = s.minimal;
    return s.Solved() ? s.Length() : -1;
}

}  // namespace Building
