/*
 * Turns a level side into the solver's wall and passes on its moves or its reason for failing.
 */
#include "WallSolver.h"

#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"

namespace facadia::app {

std::optional<std::string> WallSolver::Solve(const FacadiaEditor::Scripts::LevelSide& side, std::string& why) {
    const Building::Solution solution = Building::Solver(Building::Wall::FromSide(side)).Solve();
    if (!solution.Solved()) {
        // The fallback text keeps `why` from being empty after a failure.
        why = solution.why.empty() ? "the wall cannot be painted" : solution.why;
        return std::nullopt;
    }
    return solution.moves;
}

}  // namespace facadia::app
