#pragma once
// Writing level files: the JSON the game reads, laid out one wall column to a line so that a
// change to a level reads well in a diff.

#include "game/puzzle/FacadiaLevel.h"

#include <filesystem>
#include <string>

namespace facadia::levels {

class LevelWriter {
public:
    /// The level as JSON text, keys named as the fields.
    static std::string Format(const FacadiaEditor::Scripts::FacadiaLevel& level);
    /// Writes the text to `file` (creating its folder); false when it cannot be written.
    static bool Write(const std::filesystem::path& file, const FacadiaEditor::Scripts::FacadiaLevel& level);
};

}  // namespace facadia::levels
