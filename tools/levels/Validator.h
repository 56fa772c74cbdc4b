#pragma once
// Validating level files and folders: every rule the game checks at load, plus what only a
// tool can afford to check: block models and roofs exist, every wall can be painted, every
// challenging level can be won within its budget (with a witness), and folders are numbered
// 0001 to N without gaps, normal-level folders in whole path stretches of four. A level folder
// with a par table ("Pars/Levels_0.json" beside "Levels_0/") must have an entry for every level
// that says what the solver finds within the same budget, and none for levels that do not exist.

#include "game/puzzle/solver/Solver.h"

#include "game/puzzle/FacadiaLevel.h"
#include "game/puzzle/LevelPar.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace facadia::levels {

struct WallReport {
    Building::Solution solution;
    int paintableCells = 0;
};

struct LevelReport {
    std::filesystem::path file;
    /// The level folder's kind decides the budget check.
    bool challenging = false;
    std::optional<FacadiaEditor::Scripts::FacadiaLevel> level;
    std::vector<WallReport> walls;
    /// One line each, already naming the file.
    std::vector<std::string> errors;
    /// The resource root and the prefab files (block models, roof) the level names that exist.
    std::filesystem::path root;
    std::vector<std::string> prefabs;

    /// Paintable cells over the four walls.
    int PaintableCells() const;
    /// Slides of the solutions found, over the four walls.
    int Slides() const;
    /// True when every wall's solution is proven minimal.
    bool Minimal() const;
};

struct ValidateOptions {
    Building::SolveOptions solve;
    /// Worker threads; 0 uses every core.
    int jobs = 0;
    /// Where block models and roofs are looked up; empty: the folder above each level folder.
    std::filesystem::path resourceRoot;
};

/// One level folder among those validated, and where its levels are in the report.
struct FolderReport {
    std::filesystem::path dir;
    /// The folder above it, where its par table lives (whatever root block models come from).
    std::filesystem::path root;
    std::size_t first = 0;
    std::size_t count = 0;

    /// The par table file of the folder.
    std::filesystem::path ParTableFile() const;
};

struct ValidateReport {
    std::vector<LevelReport> levels;
    std::vector<FolderReport> folders;
    /// Errors that concern a folder or a path rather than one level.
    std::vector<std::string> errors;

    /// True when nothing failed.
    bool Ok() const;
    /// Every error line, folders first, then levels in order.
    std::vector<std::string> AllErrors() const;
};

class Validator {
public:
    /// True for a challenging-level folder name ("ChallengingLevels_0").
    static bool IsChallengingFolder(const std::string& name);
    /// True for a normal-level folder name ("Levels_0", "Levels_1").
    static bool IsNormalFolder(const std::string& name);

    /// Validates files and folders; a folder holding level folders (a resource root) is
    /// validated folder by folder.
    static ValidateReport Run(const std::vector<std::filesystem::path>& paths, const ValidateOptions& options = {});
    /// Validates one level file; `root` is the resource root that block models and roofs are
    /// looked up in.
    static LevelReport ValidateFile(const std::filesystem::path& file, const std::filesystem::path& root,
                                    bool challenging, const Building::SolveOptions& options);
    /// The par table of a validated folder, from its levels' solutions.
    static FacadiaEditor::Scripts::ParTable ParTableOf(const ValidateReport& report, const FolderReport& folder);
    /// Reads a whole file; nothing when it cannot be read.
    static std::optional<std::string> ReadText(const std::filesystem::path& file);
};

}  // namespace facadia::levels
