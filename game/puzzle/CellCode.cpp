/*
 * Sorts cell codes by the words they contain, testing for obstacles before gems, and builds model
 * paths in which the code names both folder and file.
 */
#include "game/puzzle/CellCode.h"

namespace FacadiaEditor::Scripts {

CellKind CellCode::Classify(std::string_view code) {
    if (code.find(kBlock) != std::string_view::npos) return CellKind::Obstacle;
    if (code.find(kGem) != std::string_view::npos) return CellKind::Gem;
    return CellKind::Plain;
}

std::string CellCode::BlockModelPath(std::string_view code) {
    std::string path(kBlockFolder);
    path.append(code).append("/").append(code);
    return path;
}

}  // namespace FacadiaEditor::Scripts
