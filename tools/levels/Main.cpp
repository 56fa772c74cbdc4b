// facadia-levels: validate, solve, show and generate level files.

#include "tools/levels/Curves.h"
#include "tools/levels/Generator.h"
#include "tools/levels/LevelWriter.h"
#include "tools/levels/Validator.h"

#include "game/puzzle/LevelAsset.h"
#include "game/puzzle/LevelLookup.h"
#include "game/puzzle/LevelPar.h"
#include "game/puzzle/Wall.h"
#include "game/puzzle/solver/Solver.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using namespace facadia::levels;
using namespace FacadiaEditor::Scripts;
using Building::Solution;
using Building::SolveOptions;
using Building::Solver;
using Building::Wall;

namespace {

// Reads and checks a level for solve and show; prints the reasons and gives nothing when it fails.
std::optional<FacadiaLevel> LoadChecked(const std::string& file) {
    const std::optional<std::string> text = Validator::ReadText(file);
    if (!text) {
        fmt::print(stderr, "{}: cannot read the file\n", file);
        return std::nullopt;
    }
    std::string error;
    std::optional<FacadiaLevel> level = LevelAsset::Read(*text, &error);
    if (!level) {
        fmt::print(stderr, "{}: {}\n", file, error);
        return std::nullopt;
    }
    const auto problems = LevelAsset::Check(*level);
    // Every problem is printed before giving up, so one run shows all there is to mend in the
    // level.
    for (const LevelProblem& p : problems) fmt::print(stderr, "{}\n", LevelAsset::Describe(file, p));
    if (!problems.empty()) return std::nullopt;
    return level;
}

// Meant for solved walls only. When the search found 14 slides but could rule out only fewer than
// 12, the text reads "14 slides, upper bound (at least 12)".
std::string Describe(const Solution& s) {
    if (s.minimal) return fmt::format("{} slides, minimal", s.Length());
    return fmt::format("{} slides, upper bound (at least {})", s.Length(), s.lowerBound);
}

// Runs the validator over all paths, then prints the general errors, the outcome of each level and
// a summary. The result is the exit code: 0 without errors, 1 otherwise. With quiet, levels that
// pass are left out but the summary stays.
int Validate(const std::vector<std::string>& paths, const ValidateOptions& options, bool quiet) {
    const auto began = std::chrono::steady_clock::now();
    std::vector<fs::path> list(paths.begin(), paths.end());
    const ValidateReport report = Validator::Run(list, options);
    for (const std::string& e : report.errors) fmt::print("{}\n", e);
    for (const LevelReport& level : report.levels) {
        for (const std::string& e : level.errors) fmt::print("{}\n", e);
        // The slide count and budget are printed only for levels without errors, and the budget is
        // looked up only when the level is challenging.
        if (level.errors.empty() && !quiet)
            fmt::print("{}: ok, {} paintable cells, {} slides{}{}\n", level.file.string(), level.PaintableCells(),
                       level.Slides(), level.Minimal() ? " (minimal)" : " (upper bound)",
                       level.challenging ? fmt::format(", budget {}", level.level->totalAllowedMovements) : "");
    }
    const auto errors = report.AllErrors();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    fmt::print("{} levels checked in {:.2f} s: {}\n", report.levels.size(), seconds,
               errors.empty() ? "all valid" : fmt::format("{} problems", errors.size()));
    return errors.empty() ? 0 : 1;
}

// Validates everything first, then writes one par table per folder. A folder that fails is
// reported and skipped while the others are still written; status remembers the failure, so the
// exit code is 1 if even one table is missing.
int WritePars(const std::vector<std::string>& paths, const ValidateOptions& options) {
    const ValidateReport report = Validator::Run(std::vector<fs::path>(paths.begin(), paths.end()), options);
    int status = report.folders.empty() ? 1 : 0;
    if (report.folders.empty()) fmt::print(stderr, "no level folders among the paths\n");
    for (const FolderReport& folder : report.folders) {
        bool failed = false;
        // A folder's levels are a run of report.levels: first = 60 and count = 40 cover indexes 60
        // to 99. One error among them holds back the whole table.
        for (std::size_t i = folder.first; i < folder.first + folder.count; ++i)
            for (const std::string& e : report.levels[i].errors) {
                fmt::print(stderr, "{}\n", e);
                failed = true;
            }
        if (failed) {
            fmt::print(stderr, "{}: no par table written: its levels do not validate\n", folder.dir.string());
            status = 1;
            continue;
        }
        const ParTable table = Validator::ParTableOf(report, folder);
        const fs::path file = folder.ParTableFile();
        std::error_code ec;
        // The error code is not looked at here: if the folder could not be made, opening the file
        // fails and the check after the flush reports it.
        fs::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << LevelPars::Format(table);
        // The stream buffers its output, so a full disk may only show once it is flushed. The same
        // test catches a file that never opened, since the stream is then already in a failed
        // state.
        if (!out.flush()) {
            fmt::print(stderr, "{}: cannot write the file\n", file.string());
            status = 1;
            continue;
        }
        int walls = 0, proven = 0;
        for (const LevelPar& level : table.levels)
            for (const WallPar& wall : level.walls) walls += 1, proven += wall.proven;
        fmt::print("{}: {} levels, {} of {} walls proven minimal\n", file.string(), table.levels.size(), proven, walls);
    }
    return status;
}

// Solves the walls one by one and adds up their slides. A wall without a solution does not end the
// loop, so each wall gets its line before the function returns 1.
int Solve(const std::string& file, const SolveOptions& options) {
    const std::optional<FacadiaLevel> level = LoadChecked(file);
    if (!level) return 1;
    int total = 0;
    bool minimal = true, solved = true;
    for (std::size_t k = 0; k < level->sides.size(); ++k) {
        const Solution s = Solver(Wall::FromSide(level->sides[k])).Solve(options);
        if (s.Solved()) {
            fmt::print("wall {}: {} ({})\n", k, s.moves.empty() ? "-" : s.moves, Describe(s));
            total += s.Length();
            // The total is minimal only if every wall's length is: one unproven wall among four
            // makes the building's sum an upper bound.
            minimal = minimal && s.minimal;
        } else {
            solved = false;
            // A wall shown to be impossible is told apart from one the search gave up on, for
            // which the solver's reason is printed.
            fmt::print("wall {}: {}\n", k,
                       s.verdict == Solution::Verdict::Unsolvable ? "cannot be fully painted" : "not solved: " + s.why);
        }
    }
    if (!solved) {
        fmt::print("building: not solvable\n");
        return 1;
    }
    fmt::print("building: {} slides, {}\n", total, minimal ? "minimal" : "upper bound");
    return 0;
}

// Prints a checked level's header and its walls as text, with row numbers beside each drawing.
// Nothing is solved here, so it does not depend on the search limits.
int Show(const std::string& file) {
    const std::optional<FacadiaLevel> level = LoadChecked(file);
    if (!level) return 1;
    fmt::print("{}: type {}, roof {}{}\n", file, static_cast<int>(level->type), level->roof.empty() ? "standard" : level->roof,
               level->totalAllowedMovements > 0 ? fmt::format(", budget {}", level->totalAllowedMovements) : "");
    fmt::print("legend: # obstacle  * gem  S start  $ start on a gem  . paintable; row 0 at the bottom\n");
    for (std::size_t k = 0; k < level->sides.size(); ++k) {
        const Wall wall = Wall::FromSide(level->sides[k]);
        fmt::print("\nwall {} ({} x {}), start ({}, {})\n", k, wall.Width(), wall.Height(), wall.Start().x, wall.Start().y);
        const std::string picture = wall.Draw();
        // The drawing starts with the top row, so the labels count down: a wall 4 high is numbered
        // 3, 2, 1, 0.
        int row = wall.Height() - 1;
        std::size_t at = 0;
        // Takes the picture apart line by line. Each row, the last included, has to end in a
        // newline, because the next start is computed from the newline's position.
        while (at < picture.size()) {
            const std::size_t end = picture.find('\n', at);
            fmt::print("{:>3} {}\n", row--, picture.substr(at, end - at));
            at = end + 1;
        }
    }
    return 0;
}

// Filled straight from the command line. With a curve, the set is described by count, first and
// jobs, and of request only maxStates is used; without one, request describes the single level and
// those three are ignored.
struct GenerateArgs {
    std::uint64_t seed = 1;
    std::string curve;
    int count = 60;
    int first = 1;
    std::string out;
    std::string kind = "normal";
    int attempts = 400000;
    int jobs = 0;
    LevelRequest request;
};

// Makes levels first .. first + count - 1 of a curve: the opening's from the one generator in
// order, the rest (each from its own seed) on `jobs` threads; written and reported in order.
int GenerateSet(GenerateArgs& args, Curve curve) {
    // The last number is also handed to Curves::Request as the set's count, so first = 11 with
    // count = 10 stretches the challenging curve over 20 levels, not 10.
    const int last = args.first + args.count - 1;
    // One slot per level, indexed by n - first and sized before any thread starts. The threads
    // write to different slots and the vector never grows, so no lock is needed.
    std::vector<std::optional<GeneratedLevel>> made(static_cast<std::size_t>(args.count));
    std::vector<int> ownSeed;
    Generator generator(args.seed);
    auto request = [&](int n) {
        LevelRequest r = Curves::Request(curve, n, last);
        // The curves leave the proof limit at its default; the limit from the command line
        // replaces it here for both kinds of level.
        r.maxStates = args.request.maxStates;
        return r;
    };
    for (int n = args.first; n <= last; ++n) {
        if (Curves::OwnSeed(curve, n)) {
            ownSeed.push_back(n);
            continue;
        }
        // These levels share one stream and one record of walls, so each depends on those made
        // before it in this run. They must be made in ascending order on one thread, and starting
        // at another first level gives different ones.
        made[static_cast<std::size_t>(n - args.first)] = generator.MakeLevel(request(n), args.attempts);
    }
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to exactly one thread; a thread stops when its index is past
        // the end. Which thread takes a level does not matter, because the generator is built
        // afresh from that level's seed.
        for (std::size_t i; (i = next.fetch_add(1)) < ownSeed.size();) {
            const int n = ownSeed[i];
            Generator own(Curves::LevelSeed(args.seed, n));
            made[static_cast<std::size_t>(n - args.first)] = own.MakeLevel(request(n), args.attempts);
        }
    };
    // No more threads than levels, and at least one: 8 jobs for 3 levels give 3 workers. The lower
    // bound also covers hardware_concurrency returning 0 when the number of cores is unknown.
    const int workers = std::max(1, std::min<int>(args.jobs > 0 ? args.jobs : static_cast<int>(std::thread::hardware_concurrency()),
                                                   static_cast<int>(ownSeed.size())));
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread is a worker too; with one worker no thread
    // is started.
    for (int t = 1; t < workers; ++t) threads.emplace_back(work);
    work();
    // All threads must have finished before made is read below.
    for (std::thread& t : threads) t.join();

    // Writing begins only when all levels have been tried, so the output is in order whatever the
    // threads did. The first missing level ends the run: if level 70 failed, the files of the
    // levels before it are already written and later ones are not.
    for (int n = args.first; n <= last; ++n) {
        const std::optional<GeneratedLevel>& level = made[static_cast<std::size_t>(n - args.first)];
        if (!level) {
            fmt::print(stderr, "level {}: no level met the request within the attempts\n", n);
            return 1;
        }
        const fs::path file = fs::path(args.out) / (LevelLookup::AssetName(n) + ".json");
        if (!LevelWriter::Write(file, level->level)) {
            fmt::print(stderr, "{}: cannot write the file\n", file.string());
            return 1;
        }
        fmt::print("{}: {} paintable cells, {} slides{}\n", file.string(), level->paintableCells, level->minimumSlides,
                   level->level.itsChallenging ? fmt::format(", budget {}", level->level.totalAllowedMovements) : "");
    }
    return 0;
}

// Makes a whole set when a curve is named, otherwise one level from the request. Returns 2 for
// arguments that make no sense and 1 when generating or writing fails.
int Generate(GenerateArgs& args) {
    if (!args.curve.empty()) {
        Curve curve;
        if (!Curves::Parse(args.curve, curve)) {
            fmt::print(stderr, "unknown curve \"{}\" (main, alternative, challenging)\n", args.curve);
            return 2;
        }
        if (args.out.empty()) {
            fmt::print(stderr, "--out FOLDER is needed with --curve\n");
            return 2;
        }
        return GenerateSet(args, curve);
    }
    Generator generator(args.seed);
    if (args.kind != "normal" && args.kind != "challenging") {
        fmt::print(stderr, "unknown kind \"{}\" (normal, challenging)\n", args.kind);
        return 2;
    }
    // The kind alone decides this flag; the slack given on the command line counts only when it is
    // set.
    args.request.challenging = args.kind == "challenging";
    std::optional<GeneratedLevel> made = generator.MakeLevel(args.request, args.attempts);
    if (!made) {
        fmt::print(stderr, "no level met the request within the attempts\n");
        return 1;
    }
    // Without a file the JSON goes to standard output. The summary below goes to standard error,
    // so redirected output holds nothing but the level.
    if (args.out.empty()) {
        fmt::print("{}", LevelWriter::Format(made->level));
    } else if (!LevelWriter::Write(args.out, made->level)) {
        fmt::print(stderr, "{}: cannot write the file\n", args.out);
        return 1;
    }
    fmt::print(stderr, "{} paintable cells, {} slides (minimal)\n", made->paintableCells, made->minimumSlides);
    return 0;
}

}  // namespace

// Declares the options of all subcommands, parses once, then runs the one that was chosen and
// returns its exit code.
int main(int argc, char** argv) {
    CLI::App app{"Validates, solves, shows and generates Facadia level files, and writes their par tables."};
    // Exactly one subcommand is required, which is why validate and par can share the jobs and
    // resourceRoot variables.
    app.require_subcommand(1);

    // The default is taken from SolveOptions so that it is kept in one place. This limit and the
    // time limit serve validate, par and solve; generate has its own, --prove-within.
    std::size_t maxStates = SolveOptions{}.maxStates;
    app.add_option("--max-states", maxStates, "States the exact search may store per wall")->check(CLI::PositiveNumber);

    double maxSeconds = 0;
    app.add_option("--max-seconds", maxSeconds, "Seconds the exact search may run per wall (0: no limit)")
        ->check(CLI::NonNegativeNumber);

    std::vector<std::string> validatePaths;
    int jobs = 0;
    bool quiet = false;
    CLI::App* validate = app.add_subcommand("validate", "Check level files or folders; exit 0 only when all pass");
    validate->add_option("paths", validatePaths, "Level files, level folders or a resource root")->required();
    validate->add_option("--jobs", jobs, "Worker threads (0: every core)")->check(CLI::NonNegativeNumber);
    validate->add_flag("--quiet", quiet, "Print only problems and the summary");
    std::string resourceRoot;
    validate->add_option("--resources", resourceRoot,
                         "Resource root of the block models and roofs (default: the folder above each level folder)");

    std::vector<std::string> parPaths;
    CLI::App* par = app.add_subcommand("par", "Write the par table (Pars/<folder>.json) of level folders from their solutions");
    par->add_option("paths", parPaths, "Level folders or a resource root")->required();
    par->add_option("--jobs", jobs, "Worker threads (0: every core)")->check(CLI::NonNegativeNumber);
    par->add_option("--resources", resourceRoot, "Resource root of the block models and roofs (as for validate)");

    std::string solveFile;
    CLI::App* solve = app.add_subcommand("solve", "Fewest slides per wall and for the building");
    solve->add_option("file", solveFile, "Level file")->required();

    std::string showFile;
    CLI::App* show = app.add_subcommand("show", "Draw the four walls as text");
    show->add_option("file", showFile, "Level file")->required();

    GenerateArgs gen;
    CLI::App* generate = app.add_subcommand("generate", "Make solvable levels, deterministically from a seed");
    generate->add_option("--seed", gen.seed, "Seed of the random numbers");
    generate->add_option("--curve", gen.curve, "A whole set: main, alternative or challenging");
    generate->add_option("--count", gen.count, "Levels of the set")->check(CLI::PositiveNumber);
    generate->add_option("--first", gen.first, "Number of the set's first level")->check(CLI::PositiveNumber);
    generate->add_option("--out", gen.out, "Folder of a set, or the file of one level (default: print it)");
    generate->add_option("--attempts", gen.attempts, "Random walls tried per wall before giving up")
        ->check(CLI::PositiveNumber);
    generate->add_option("--jobs", gen.jobs, "Worker threads for the levels past a curve's opening (0: every core)")
        ->check(CLI::NonNegativeNumber);
    generate->add_option("--kind", gen.kind, "One level: normal or challenging");
    // The ranges bound each side by itself; whether width times height fits the solver is checked
    // after parsing.
    generate->add_option("--width", gen.request.width, "Columns of walls 0 and 2")->check(CLI::Range(1, 12));
    generate->add_option("--depth", gen.request.depth, "Columns of walls 1 and 3")->check(CLI::Range(1, 12));
    generate->add_option("--height", gen.request.height, "Rows of every wall")->check(CLI::Range(1, 15));
    generate->add_option("--density", gen.request.obstacleDensity, "Share of obstacle cells")->check(CLI::Range(0.0, 0.6));
    generate->add_option("--gems", gen.request.gemsPerWall, "Gems per wall")->check(CLI::NonNegativeNumber);
    // The two slide limits are not compared with each other: a minimum above the maximum accepts
    // no wall and ends in failure once the attempts are used up.
    generate->add_option("--min-slides", gen.request.minSlides, "Fewest slides a wall may need");
    generate->add_option("--max-slides", gen.request.maxSlides, "Most slides a wall may need");
    generate->add_option("--slack", gen.request.slack, "Challenging budget above the minimum")->check(CLI::NonNegativeNumber);
    // 65536 states, a quarter of the 262144 that LevelRequest has by default. A lower limit turns
    // away more walls, so changing it can change which levels a seed gives.
    std::size_t proveWithin = std::size_t{1} << 16;
    generate->add_option("--prove-within", proveWithin,
                         "Accept only walls whose minimum is proven within this many states (keeps validation fast)")
        ->check(CLI::PositiveNumber);
    generate->add_flag("--require-ad", gen.request.requireAd, "Challenging: a video opens the level");

    // This macro returns from main by itself after a help request or a parse error, so the code
    // below sees only arguments that passed their checks.
    CLI11_PARSE(app, argc, argv);

    SolveOptions options;
    options.maxStates = maxStates;
    options.maxSeconds = maxSeconds;
    if (*validate) {
        ValidateOptions v;
        v.solve = options;
        v.jobs = jobs;
        v.resourceRoot = resourceRoot;
        return Validate(validatePaths, v, quiet);
    }
    if (*par) {
        ValidateOptions v;
        v.solve = options;
        v.jobs = jobs;
        v.resourceRoot = resourceRoot;
        return WritePars(parPaths, v);
    }
    if (*solve) return Solve(solveFile, options);
    if (*show) return Show(showFile);
    if (*generate) {
        // MakeWall refuses such walls too, but its empty result would be reported as running out
        // of attempts; testing here names the real reason. Both wall shapes count, since walls 0
        // and 2 use the width and walls 1 and 3 the depth.
        if (gen.request.width * gen.request.height > Building::kMaxCells || gen.request.depth * gen.request.height > Building::kMaxCells) {
            fmt::print(stderr, "walls of more than {} cells are too large for the solver\n", Building::kMaxCells);
            return 2;
        }
        gen.request.maxStates = proveWithin;
        return Generate(gen);
    }
    return 2;
}
