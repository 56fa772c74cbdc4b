/*
 * Looks for slow solver answers after a wrong slide. Sides of the levels loaded from one folder
 * are solved, and each line of moves is replayed slide by slide on a Wall; at each position the
 * other slides are tried on a copy and solved from there. Those taking 1 ms or more are solved
 * again with a smaller state limit, and both results go to one printed line.
 */
#include "game/puzzle/LevelLookup.h"
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include <cstdio>
#include <chrono>
using namespace Building;
using FacadiaEditor::Scripts::LevelLookup;
int main() {
  int shown = 0;
  const std::string folder(LevelLookup::Folder(true, 0));
  for (const auto& named : engine::Resources::LoadAllNamed<engine::TextAsset>(folder)) {
    auto found = LevelLookup::Find(LevelLookup::NumberOf(named.name).value_or(0), true, 0, [&](const std::string&) { return std::optional<std::string>(named.asset->Text()); });
    if (!found.level) continue;
    for (const auto& side : found.level->sides) {
      Wall wall = Wall::FromSide(side);
      Solver solver(wall);
      const std::string line = solver.Solve().moves;
      glm::ivec2 at = wall.Start(); wall.Paint(at.x, at.y);
      for (char letter : line) {
        for (int d = 0; d < 4; ++d) {
          auto dir = static_cast<Dir>(d);
          if (dir == *DirOf(letter) || wall.SlideLength(at, dir) == 0) continue;
          // Played on a copy, so the wall itself stays on the solver's line for the next
          // direction.
          Wall wrong = wall; glm::ivec2 to = wrong.Play(at, dir);
          if (wrong.Done()) continue;
          SolveOptions o; o.maxStates = 1 << 16;
          auto t0 = std::chrono::steady_clock::now();
          Solution s = solver.SolveFrom(to, Solver::PaintedMask(wrong), o);
          double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
          if (ms < 1.0) continue;
          std::printf("%.2f ms verdict %d ", ms, (int)s.verdict);
          // A sixteenth of the 65,536 states allowed above; the figures printed after "big" come
          // from this run.
          SolveOptions big; big.maxStates = 4096;
          auto t1 = std::chrono::steady_clock::now();
          Solution t = solver.SolveFrom(to, Solver::PaintedMask(wrong), big);
          std::printf("quick %.2f ms ", std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count());
          std::printf("%s %dx%d unpainted %d: budget len %d lb %d states %zu | big len %d minimal %d lb %d states %zu\n", named.name.c_str(), wall.Width(), wall.Height(), wrong.UnpaintedCount(), s.Length(), s.lowerBound, s.states, t.Length(), t.minimal, t.lowerBound, t.states);
          // Counts printed lines only; the fortieth ends the program.
          if (++shown >= 40) return 0;
        }
        at = wall.Play(at, *DirOf(letter));
      }
    }
  }
}
