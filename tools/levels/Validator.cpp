/*
 * Turns a list of paths into a report on the level files found there. Run collects jobs from the
 * paths, spreads ValidateFile over worker threads, then goes back to one thread for the checks
 * that need finished levels: par tables first, prefab builds last. Job i fills report.levels[i],
 * and a FolderReport refers to its levels by a range of those indices, so jobs must not be
 * reordered once folders are scanned. Problems are gathered as text lines in the report, and a
 * level with errors does not stop the others.
 */
#include "tools/levels/Validator.h"

#include "game/puzzle/CellCode.h"
#include "game/puzzle/LevelAsset.h"
#include "game/puzzle/LevelLookup.h"

#include "engine/resources/PrefabReader.h"
#include "engine/resources/ResourceType.h"
#include "engine/scene/GameObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace facadia::levels {

namespace fs = std::filesystem;
using namespace FacadiaEditor::Scripts;
using Building::Solution;
using Building::SolveOptions;
using Building::Solver;
using Building::Wall;

namespace {

// The prefix must sit at the very start, which keeps the two folder kinds apart:
// "ChallengingLevels_0" contains "Levels_" but does not begin with it.
bool StartsWith(const std::string& s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool IsLevelFolder(const fs::path& dir) {
    const std::string name = dir.filename().string();
    return Validator::IsChallengingFolder(name) || Validator::IsNormalFolder(name);
}

// The file the engine reads a prefab from: the resource path with the prefab extension.
std::string PrefabFileName(const std::string& resourcePath) {
    // The extension is appended, not substituted, so a dot already in the resource path stays part
    // of the name.
    return resourcePath + std::string(engine::ResourceType<engine::GameObject>::Extensions().front());
}

// A prefab exists when its description file does.
bool PrefabExists(const fs::path& root, const std::string& resourcePath) {
    std::error_code ec;
    // The error_code overload turns a failed lookup into false instead of an exception. An empty
    // resource path is ruled out first, since it would otherwise become a file name made of the
    // extension alone.
    return !resourcePath.empty() && fs::is_regular_file(root / PrefabFileName(resourcePath), ec);
}

// One level file waiting for ValidateFile. Its position in the job list is also its position in
// ValidateReport::levels.
struct Job {
    fs::path file;
    fs::path root;
    bool challenging;
};

// Lists the level files of one folder and the folder's own errors; files are in number order.
void ScanFolder(const fs::path& dir, std::vector<Job>& jobs, std::vector<std::string>& errors,
                std::vector<FolderReport>& folders) {
    const std::string name = dir.filename().string();
    const bool challenging = Validator::IsChallengingFolder(name);
    // Keyed by number rather than by name, because both the gap check and the job order below walk
    // this map in ascending order.
    std::map<int, fs::path> numbered;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());  // reports in the same order on every file system
    for (const fs::path& file : files) {
        const std::string stem = file.stem().string();
        const std::optional<int> number = LevelLookup::NumberOf(stem);
        // A file refused here or by the next check is left out of the numbering, so it usually
        // brings a second error for the gap it leaves.
        if (!number || *number < 1) {
            errors.push_back(fmt::format("{}: the file name is not a level number (expected 0001, 0002, ...)",
                                         file.string()));
            continue;
        }
        // The number is turned back into a name and must match exactly. A stem that reads as 1 but
        // is not spelled 0001 is refused.
        if (LevelLookup::AssetName(*number) != stem) {
            errors.push_back(fmt::format("{}: the game looks for level {} as {}.json", file.string(), *number,
                                         LevelLookup::AssetName(*number)));
            continue;
        }
        numbered.emplace(*number, file);
    }
    // Tested before the empty check, so that a folder that cannot be opened is reported as such
    // and not as one without levels. Both returns leave the folder without a FolderReport, and so
    // without a par table check.
    if (ec) {
        errors.push_back(fmt::format("{}: cannot read the folder: {}", dir.string(), ec.message()));
        return;
    }
    if (numbered.empty()) {
        errors.push_back(fmt::format("{}: the folder holds no level files", dir.string()));
        return;
    }
    // With levels 1, 2 and 4, the third step expects 3, meets 4 and reports 0003. The loop stops
    // at the first gap, because every later number would also differ from the count. The levels
    // found are still validated.
    int expected = 1;
    for (const auto& [number, file] : numbered) {
        if (number != expected) {
            errors.push_back(fmt::format("{}: level {} is missing: levels must run from 0001 without gaps",
                                         dir.string(), LevelLookup::AssetName(expected)));
            break;
        }
        ++expected;
    }
    // The count is of accepted files, whatever gaps they have. Ten levels give 10 % 4 = 2 left
    // over.
    const int count = static_cast<int>(numbered.size());
    if (Validator::IsNormalFolder(name) && count % 4 != 0)
        errors.push_back(fmt::format("{}: holds {} levels; the map shows levels in stretches of 4, so {} would be left out",
                                     dir.string(), count, count % 4));
    // Must come before the jobs are added: jobs.size() is at this point the index of the folder's
    // first level. With 8 jobs queued and 4 files here, the folder owns indices 8 to 11.
    folders.push_back({dir, dir.parent_path(), jobs.size(), numbered.size()});
    for (const auto& [number, file] : numbered) jobs.push_back({file, dir.parent_path(), challenging});
}

// Words a par for the mismatch message, for example "7 slides (a bound)" when the solver has a
// solution but has not proven it minimal.
std::string Figure(const WallPar& wall) {
    return fmt::format("{} slides ({})", wall.slides, wall.proven ? "proven" : "a bound");
}

// The folder's par table, when it has one, against what the solver found.
void CheckParTable(const ValidateReport& report, const FolderReport& folder, std::vector<std::string>& errors) {
    const fs::path file = folder.ParTableFile();
    std::error_code ec;
    // A par table is optional, so its absence is not an error.
    if (!fs::exists(file, ec)) return;
    const std::string source = file.string();
    const std::optional<std::string> text = Validator::ReadText(file);
    // This text survives only when ReadText fails; otherwise the reader is given the string to put
    // its own reason in.
    std::string error = "cannot read the file";
    const std::optional<ParTable> table = text ? LevelPars::Read(*text, &error) : std::nullopt;
    if (!table) {
        errors.push_back(fmt::format("{}: {}", source, error));
        return;
    }
    // Holds just the levels whose walls were all solved, so an unsolved level is not compared with
    // its entry here.
    const ParTable found = Validator::ParTableOf(report, folder);
    for (const LevelPar& level : found.levels) {
        const LevelPar* shipped = table->Find(level.level);
        if (!shipped) {
            errors.push_back(fmt::format("{}: level {} has no entry", source, level.level));
            continue;
        }
        // Equal wall counts are what make the index k below valid in both lists.
        if (shipped->walls.size() != level.walls.size()) {
            errors.push_back(fmt::format("{}: level {} has {} walls, the level {}", source, level.level,
                                         shipped->walls.size(), level.walls.size()));
            continue;
        }
        for (std::size_t k = 0; k < level.walls.size(); ++k)
            if (!(shipped->walls[k] == level.walls[k]))
                errors.push_back(fmt::format("{}: level {} wall {}: the table says {}, the solver finds {}", source,
                                             level.level, k, Figure(shipped->walls[k]), Figure(level.walls[k])));
    }
    // Built from the level files, not from `found`: an unsolved level is missing from `found` but
    // still has a file, and its entry must not be called an orphan.
    std::set<int> files;
    for (std::size_t i = folder.first; i < folder.first + folder.count && i < report.levels.size(); ++i)
        if (const std::optional<int> number = LevelLookup::NumberOf(report.levels[i].file.stem().string())) files.insert(*number);
    for (const LevelPar& level : table->levels)
        if (!files.count(level.level))
            errors.push_back(fmt::format("{}: level {} has an entry but no level file", source, level.level));
}

}  // namespace

bool Validator::IsChallengingFolder(const std::string& name) {
    return StartsWith(name, "ChallengingLevels_");
}

bool Validator::IsNormalFolder(const std::string& name) {
    return StartsWith(name, "Levels_");
}

int LevelReport::PaintableCells() const {
    int n = 0;
    for (const WallReport& w : walls) n += w.paintableCells;
    return n;
}

int LevelReport::Slides() const {
    int n = 0;
    for (const WallReport& w : walls) n += w.solution.Length();
    return n;
}

// The empty test is needed because all_of is true for an empty range, which would make a level
// that failed to load count as minimal.
bool LevelReport::Minimal() const {
    return !walls.empty() && std::all_of(walls.begin(), walls.end(), [](const WallReport& w) { return w.solution.minimal; });
}

// Warnings do not exist here: one line from a folder, a path or a level is enough to make the
// result false.
bool ValidateReport::Ok() const {
    return AllErrors().empty();
}

std::vector<std::string> ValidateReport::AllErrors() const {
    std::vector<std::string> all = errors;
    for (const LevelReport& level : levels) all.insert(all.end(), level.errors.begin(), level.errors.end());
    return all;
}

fs::path FolderReport::ParTableFile() const {
    return root / (LevelPars::TablePath(dir.filename().string()) + ".json");
}

// Walks the folder's index range in the report, so it needs levels that are already validated. A
// level over its slide budget still gets an entry as long as its walls are solved.
ParTable Validator::ParTableOf(const ValidateReport& report, const FolderReport& folder) {
    ParTable table;
    for (std::size_t i = folder.first; i < folder.first + folder.count && i < report.levels.size(); ++i) {
        const LevelReport& level = report.levels[i];
        const std::optional<int> number = LevelLookup::NumberOf(level.file.stem().string());
        // A level that failed before solving has no walls, and all_of alone would accept it.
        const bool solved = !level.walls.empty() && std::all_of(level.walls.begin(), level.walls.end(),
                                                                [](const WallReport& w) { return w.solution.Solved(); });
        if (!number || !solved) continue;  // its own errors say why
        LevelPar par;
        par.level = *number;
        // Walls keep the order of the level's sides, which the wall-by-wall comparison in
        // CheckParTable depends on.
        for (const WallReport& wall : level.walls) par.walls.push_back({wall.solution.Length(), wall.solution.minimal});
        table.levels.push_back(std::move(par));
    }
    return table;
}

std::optional<std::string> Validator::ReadText(const fs::path& file) {
    // Binary mode hands the bytes over without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // For an empty file this sets the fail bit on `text`, not on `in`, so the result is an empty
    // string rather than nothing.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

// Works in stages: read, parse, check the rules, look up prefabs, solve, compare with the budget.
// The first three return early, leaving `walls` empty, while a missing prefab does not prevent
// solving. Run calls this from several threads at once, so results go into the local report alone.
LevelReport Validator::ValidateFile(const fs::path& file, const fs::path& root, bool challenging,
                                    const SolveOptions& options) {
    LevelReport report;
    report.file = file;
    report.challenging = challenging;
    const std::string source = file.string();
    const std::optional<std::string> text = ReadText(file);
    if (!text) {
        report.errors.push_back(fmt::format("{}: cannot read the file", source));
        return report;
    }
    std::string error;
    report.level = LevelAsset::Read(*text, &error);
    if (!report.level) {
        report.errors.push_back(fmt::format("{}: {}", source, error));
        return report;
    }
    const FacadiaLevel& level = *report.level;
    const std::vector<LevelProblem> problems = LevelAsset::Check(level);
    for (const LevelProblem& p : problems) report.errors.push_back(LevelAsset::Describe(source, p));
    // The wall building and solving below rely on a level that passed these checks.
    if (!problems.empty()) return report;

    report.root = root;
    // Shared by all sides, so a code used on several walls is looked up once and, if its model is
    // missing, reported for the first wall that uses it.
    std::set<std::string> seenBlocks;
    for (std::size_t k = 0; k < level.sides.size(); ++k)
        for (const LevelCol& col : level.sides[k].data)
            for (const std::string& code : col.rows) {
                if (!CellCode::IsBlock(code) || !seenBlocks.insert(code).second) continue;
                const std::string model = CellCode::BlockModelPath(code);
                if (PrefabExists(root, model)) report.prefabs.push_back(model);
                else
                    report.errors.push_back(
                        fmt::format("{}: wall {}: block code \"{}\" has no model at {}", source, k, code, PrefabFileName(model)));
            }
    // A level may have no roof; an empty name is skipped without an error.
    if (!level.roof.empty()) {
        if (PrefabExists(root, level.roof)) report.prefabs.push_back(level.roof);
        else report.errors.push_back(fmt::format("{}: roof \"{}\" has no prefab at {}", source, level.roof, PrefabFileName(level.roof)));
    }

    for (std::size_t k = 0; k < level.sides.size(); ++k) {
        const Wall wall = Wall::FromSide(level.sides[k]);
        WallReport w;
        w.paintableCells = wall.PaintableCount();
        w.solution = Solver(wall).Solve(options);
        switch (w.solution.verdict) {
            case Solution::Verdict::Solved:
                if (!Solver::Replay(wall, w.solution.moves))  // the witness must hold on its own
                    report.errors.push_back(fmt::format("{}: wall {}: the solver's answer {} does not paint the wall",
                                                        source, k, w.solution.moves));
                break;
            case Solution::Verdict::Unsolvable:
                report.errors.push_back(fmt::format("{}: wall {}: cannot be fully painted from start cell ({}, {})",
                                                    source, k, wall.Start().x, wall.Start().y));
                break;
            // Running out of the solver's limits counts as a failure too: a wall passes only with
            // a solution in hand, even if one might exist.
            case Solution::Verdict::Unknown:
            case Solution::Verdict::Invalid:
                report.errors.push_back(fmt::format("{}: wall {}: not shown solvable: {}", source, k, w.solution.why));
                break;
        }
        // The move comes last because the messages above still read the solution. Entries are
        // added for failed walls as well, so walls[k] stays the report of side k.
        report.walls.push_back(std::move(w));
    }
    const bool allSolved = std::all_of(report.walls.begin(), report.walls.end(),
                                       [](const WallReport& w) { return w.solution.Solved(); });
    // The budget covers the whole level, so the sums mean something only when every wall has a
    // solution.
    if (challenging && allSolved) {
        const int budget = level.totalAllowedMovements;
        const int found = report.Slides();
        int atLeast = 0;
        for (const WallReport& w : report.walls) atLeast += w.solution.lowerBound;
        if (budget <= 0)
            report.errors.push_back(fmt::format("{}: totalAllowedMovements is {}; a challenging level needs a budget",
                                                source, budget));
        else if (found > budget && atLeast > budget)
            report.errors.push_back(fmt::format("{}: needs at least {} slides but totalAllowedMovements is {}", source,
                                                atLeast, budget));
        else if (found > budget)
            report.errors.push_back(fmt::format("{}: no solution within totalAllowedMovements {} was found (best {}, at least {})",
                                                source, budget, found, atLeast));
    }
    return report;
}

ValidateReport Validator::Run(const std::vector<fs::path>& paths, const ValidateOptions& options) {
    ValidateReport report;
    std::vector<Job> jobs;
    for (const fs::path& path : paths) {
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            // The kind comes from the name of the containing folder, and the root is the folder
            // above that. No FolderReport is made for a single file, so numbering and par tables
            // are not checked for it.
            const fs::path dir = path.parent_path();
            jobs.push_back({path, dir.parent_path(), IsChallengingFolder(dir.filename().string())});
        } else if (fs::is_directory(path, ec)) {
            // A level folder is taken as it is; any other folder is searched one level down,
            // without further recursion.
            if (IsLevelFolder(path)) {
                ScanFolder(path, jobs, report.errors, report.folders);
                continue;
            }
            std::vector<fs::path> folders;
            for (const fs::directory_entry& entry : fs::directory_iterator(path, ec))
                if (entry.is_directory() && IsLevelFolder(entry.path())) folders.push_back(entry.path());
            std::sort(folders.begin(), folders.end());
            if (folders.empty())
                report.errors.push_back(fmt::format("{}: holds no level folders (Levels_*, ChallengingLevels_*)", path.string()));
            for (const fs::path& dir : folders) ScanFolder(dir, jobs, report.errors, report.folders);
        } else {
            report.errors.push_back(fmt::format("{}: no such file or folder", path.string()));
        }
    }

    // Replaces the root for block models and roofs only. FolderReport keeps its own, so par tables
    // are still read from beside the level folders.
    if (!options.resourceRoot.empty())
        for (Job& job : jobs) job.root = options.resourceRoot;
    // Sized before any thread starts, so the vector does not reallocate while workers write to
    // separate elements, and no lock is needed.
    report.levels.resize(jobs.size());
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    int workers = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Three files on eight cores give three workers, and no files give zero.
    workers = std::min<int>(workers, static_cast<int>(jobs.size()));
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add hands out each index once, so no two threads write the same report. Results
        // land by index, which keeps the order the same however the threads are scheduled.
        for (std::size_t i; (i = next.fetch_add(1)) < jobs.size();)
            report.levels[i] = ValidateFile(jobs[i].file, jobs[i].root, jobs[i].challenging, options.solve);
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread is a worker too. With no jobs, no thread is started
    // and work() returns at once.
    for (int t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    // The checks below read report.levels, so every worker must have finished.
    for (std::thread& t : threads) t.join();

    // Appends to report.errors while reading the levels and folders of the same report; those two
    // lists are not changed here.
    for (const FolderReport& folder : report.folders) CheckParTable(report, folder, report.errors);

    // Each named prefab is built once, here on one thread: building one touches the engine's
    // shared material library.
    std::set<fs::path> built;
    for (const LevelReport& level : report.levels)
        for (const std::string& prefab : level.prefabs) {
            // The full file path is the key, so the same prefab name under two roots counts as two
            // prefabs.
            const fs::path file = level.root / PrefabFileName(prefab);
            // Recorded before the build is tried, so a broken prefab named by many levels gives
            // one error line.
            if (!built.insert(file).second) continue;
            const std::optional<std::string> text = ReadText(file);
            std::string error = "cannot read the file";
            // The built object is only tested for success and then dropped. An unreadable file
            // skips the build and keeps the default error text.
            if (text && engine::ReadPrefab(*text, fs::path(prefab).filename().string(), error)) continue;
            report.errors.push_back(fmt::format("{}: not a prefab the game can build: {}", file.string(), error));
        }
    return report;
}

}  // namespace facadia::levels
