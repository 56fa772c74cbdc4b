#include "game/puzzle/solver/SlideHint.h"

namespace Building {

SlideHintQuery::SlideHintQuery(const Wall& layout) : _solver(layout) {
    // The wall's own shortest line, searched once here: it is the building's count of slides
    // still needed, and the hardest positions to answer (few cells painted) lie along it.
    const Solution s = _solver.Solve();
    _fromStart = FromStartAnswer{s.Solved() ? s.Length() : -1, s.minimal};
    if (s.Solved() && s.minimal) {
        Wall start = layout;
        start.ClearPaint();
        start.Paint(layout.Start().x, layout.Start().y);
        Keep(layout.Start(), start, s.moves);
    }
}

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
    // A line reused from a kept one bounds the search tightly: after one wrong slide off a
    // shortest line, going back and on is at most one slide longer than the best.
    options.knownLine = KnownLine(at, wall);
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
    if (_kept.size() + moves.size() > kMaxKept) {
        _kept.clear();
        _keptAt.clear();
    }
    _keptAt.resize(static_cast<std::size_t>(wall.Cells()));
    const auto line = std::make_shared<const std::string>(moves);
    // The rest of a shortest line is a shortest line from where it has got to.
    Wall played = wall;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const Dir d = *DirOf(moves[i]);
        const int here = played.Index(at.x, at.y);
        const Mask painted = Solver::PaintedMask(played) | Bit(here);
        if (_kept.insert_or_assign(Key{here, painted}, KeptAnswer{d, static_cast<int>(moves.size() - i)}).second)
            _keptAt[static_cast<std::size_t>(here)].push_back({painted, line, i});
        at = played.Play(at, d);
    }
}

std::string SlideHintQuery::KnownLine(glm::ivec2 at, const Wall& wall) const {
    if (_keptAt.empty() || !wall.Contains(at.x, at.y)) return {};
    std::string best;
    auto offer = [&](int cell, Mask painted, const char* first) {
        for (const KeptLine& k : _keptAt[static_cast<std::size_t>(cell)]) {
            if (k.painted & ~painted) continue;  // the kept line counted on paint missing here
            const std::size_t length = k.line->size() - k.from + (first ? 1 : 0);
            if (!best.empty() && length >= best.size()) continue;
            best = first ? std::string(first) : std::string();
            best.append(*k.line, k.from);
        }
    };
    offer(wall.Index(at.x, at.y), Solver::PaintedMask(wall) | Bit(wall.Index(at.x, at.y)), nullptr);
    for (int d = 0; d < 4; ++d) {
        const Dir dir = static_cast<Dir>(d);
        if (wall.SlideLength(at, dir) == 0) continue;
        Wall after = wall;
        const glm::ivec2 to = after.Play(at, dir);
        const char letter[] = {kDirLetters[d], '\0'};
        offer(after.Index(to.x, to.y), Solver::PaintedMask(after) | Bit(after.Index(to.x, to.y)), letter);
    }
    return best;
}

int SlideHintQuery::FromStart(bool* proven) const {
    if (proven) *proven = _fromStart->proven;
    return _fromStart->slides;
}

}  // namespace Building
