#include "WallSolver.h"

#include "tools/levels/Solver.h"
#include "tools/levels/Wall.h"

namespace facadia::app {

std::optional<std::string> WallSolver::Solve(const FacadiaEditor::Scripts::LevelSide& side, std::string& why) {
    const facadia::levels::Solution solution = facadia::levels::Solver(facadia::levels::Wall::FromSide(side)).Solve();
    if (!solution.Solved()) {
        why = solution.why.empty() ? "the wall cannot be painted" : solution.why;
        return std::nullopt;
    }
    return solution.moves;
}

}  // namespace facadia::app
