#pragma once
// The cell-code vocabulary of level walls. A code is classified by ordinal, case-sensitive
// substring tests in this order: one containing "block" is an obstacle (and names its model),
// otherwise one containing "gem" is a paintable cell carrying a gem, anything else is a plain
// paintable cell. So "gemblock" is an obstacle and a bare "window" is paintable.

#include <string>
#include <string_view>

namespace FacadiaEditor::Scripts {

enum class CellKind { Obstacle, Gem, Plain };

class CellCode {
public:
    static constexpr std::string_view kBlock = "block";
    static constexpr std::string_view kGem = "gem";
    /// The code blank walls are filled with.
    static constexpr std::string_view kBlank = "wall";
    /// Folder of the obstacle models, each at kBlockFolder + code + "/" + code.
    static constexpr std::string_view kBlockFolder = "Prefab/Blocks/";

    /// What a code means on the wall.
    static CellKind Classify(std::string_view code);
    /// True for obstacle codes.
    static bool IsBlock(std::string_view code) { return Classify(code) == CellKind::Obstacle; }
    /// True for codes that carry a gem (an obstacle never does).
    static bool IsGem(std::string_view code) { return Classify(code) == CellKind::Gem; }
    /// True for cells the sponge can enter and must paint.
    static bool IsPaintable(std::string_view code) { return Classify(code) != CellKind::Obstacle; }
    /// Resource path of an obstacle's model: "Prefab/Blocks/<code>/<code>".
    static std::string BlockModelPath(std::string_view code);
};

}  // namespace FacadiaEditor::Scripts
