// The level tool as a user runs it: exit status and output of its four commands.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

using ::testing::HasSubstr;

namespace {

struct ToolRun {
    // The tool's exit code, or -1 when the pipe could not be opened or the shell did not exit
    // normally.
    int status;
    std::string out;
};

// Runs the tool through the shell from the source folder, so that relative paths such as
// `content/Resources` resolve. `args` is pasted in unquoted and the shell splits it into words.
// FACADIA_SOURCE_DIR must be set, since a std::string cannot be built from a null pointer.
ToolRun Tool(const std::string& args) {
    const std::string tool = FACADIA_LEVEL_TOOL;
    // If `cd` fails, `&&` skips the tool and its nonzero status comes back instead. `2>&1` puts
    // the tool's error lines into the same text as its normal output.
    const std::string command = "cd '" + std::string(std::getenv("FACADIA_SOURCE_DIR")) + "' && '" + tool + "' " + args + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    // Reads until end of file before closing, so the tool cannot stall on a full pipe. The length
    // is passed because the buffer has no terminating zero.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    // pclose gives a wait status, not an exit code, so the code has to be unpacked before a test
    // can compare it with 0 or 1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace

TEST(LevelTool, ValidatesShippedLevels) {
    // The whole content is validated by the shipped-content suite; here, the tool's own words.
    const ToolRun run = Tool("validate content/Resources/ChallengingLevels_0 content/Resources/Levels_0/0001.json --jobs 4");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("content/Resources/Levels_0/0001.json: ok, "));
    EXPECT_THAT(run.out, HasSubstr("(minimal)"));
    // The count and the time are matched by pattern, as the time differs from run to run.
    EXPECT_THAT(run.out, ::testing::ContainsRegex("[0-9]+ levels checked in [0-9.]+ s: all valid"));
}

TEST(LevelTool, SolveShowAndGenerateWork) {
    const ToolRun solve = Tool("solve content/Resources/Levels_0/0001.json");
    EXPECT_EQ(solve.status, 0) << solve.out;
    EXPECT_THAT(solve.out, ::testing::ContainsRegex("wall 0: [UDLR]+ \\([0-9]+ slides, minimal\\)"));
    EXPECT_THAT(solve.out, ::testing::ContainsRegex("building: [0-9]+ slides, minimal"));

    const ToolRun show = Tool("show content/Resources/Levels_0/0001.json");
    EXPECT_EQ(show.status, 0) << show.out;
    EXPECT_THAT(show.out, HasSubstr("wall 3 (3 x 4), start"));
    // A row labelled 0 with exactly three cell characters, as a wall three cells wide must print.
    EXPECT_THAT(show.out, ::testing::ContainsRegex("\n  0 [.#*S$]{3}\n"));

    const ToolRun one = Tool("generate --seed 5 --kind challenging --width 4 --depth 3 --height 5 --slack 2");
    // A second process with the same arguments shares no generator state with the first, so equal
    // output can only come from the seed and options.
    const ToolRun again = Tool("generate --seed 5 --kind challenging --width 4 --depth 3 --height 5 --slack 2");
    EXPECT_EQ(one.status, 0) << one.out;
    EXPECT_EQ(one.out, again.out) << "the same seed must give the same level";
    EXPECT_THAT(one.out, HasSubstr("\"itsChallenging\": true"));
    EXPECT_NE(Tool("generate --seed 6 --kind challenging --width 4 --depth 3 --height 5").out, one.out);
}

TEST(LevelTool, AGeneratedSetValidatesWithTheParTableWrittenForIt) {
    // The process id keeps test processes that run at the same time out of each other's folders.
    const std::string root = "/tmp/facadia-levels-generated-" + std::to_string(::getpid());
    const std::string out = root + "/ChallengingLevels_0";
    const ToolRun made = Tool("generate --curve challenging --count 3 --seed 11 --out " + out);
    EXPECT_EQ(made.status, 0) << made.out;
    EXPECT_THAT(made.out, ::testing::ContainsRegex("0003.json: [0-9]+ paintable cells, [0-9]+ slides, budget [0-9]+"));
    const ToolRun par = Tool("par --resources content/Resources " + out);
    EXPECT_EQ(par.status, 0) << par.out;
    // Three levels of four walls each give the 12. The table lands in a `Pars` folder beside the
    // level folder and takes that folder's name.
    EXPECT_THAT(par.out, HasSubstr(root + "/Pars/ChallengingLevels_0.json: 3 levels, 12 of 12 walls proven minimal"));
    const ToolRun checked = Tool("validate --resources content/Resources " + out);
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_THAT(checked.out, HasSubstr("3 levels checked"));

    // A figure that is not the solver's is caught, naming the level and the wall.
    const std::string table = root + "/Pars/ChallengingLevels_0.json";
    std::ifstream in(table);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string firstWall = "{\"level\":2,\"walls\":[{\"slides\":";
    const std::size_t at = text.find(firstWall);
    // Without a match, `at` would be npos and the cut position below would be meaningless, so the
    // test stops here.
    ASSERT_NE(at, std::string::npos) << text;
    // Built by concatenation: GCC 12's -O3 sees a false overlap in string::insert here.
    const std::size_t end = at + firstWall.size();
    // Puts a 9 in front of the existing digits, so 12 becomes 912. The text stays a valid number,
    // and only its value is wrong.
    text = text.substr(0, end) + "9" + text.substr(end);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next run reads it.
    std::ofstream(table, std::ios::trunc) << text;
    const ToolRun wrong = Tool("validate --resources content/Resources " + out);
    EXPECT_EQ(wrong.status, 1);
    EXPECT_THAT(wrong.out, ::testing::ContainsRegex("ChallengingLevels_0.json: level 2 wall 0: the table says 9[0-9]+ slides \\(proven\\), "
                                                    "the solver finds [0-9]+ slides \\(proven\\)"));
    std::filesystem::remove_all(root);
}

TEST(LevelTool, BadInputFailsWithAClearLine) {
    const ToolRun missing = Tool("solve content/Resources/Levels_0/9999.json");
    EXPECT_NE(missing.status, 0);
    EXPECT_THAT(missing.out, HasSubstr("content/Resources/Levels_0/9999.json: cannot read the file"));
    const ToolRun folder = Tool("validate content/Resources/Prefab");
    EXPECT_EQ(folder.status, 1);
    EXPECT_THAT(folder.out, HasSubstr("content/Resources/Prefab: holds no level folders"));
    EXPECT_NE(Tool("generate --curve sideways --out /tmp/x").status, 0);
}

TEST(LevelTool, RegeneratingTheChallengingSetReproducesTheShippedFiles) {
    // The seed the README gives; the normal sets take minutes to remake and follow the same path.
    const std::string out = "/tmp/facadia-levels-regenerated-" + std::to_string(::getpid());
    const ToolRun made = Tool("generate --curve challenging --count 20 --seed 303 --out " + out);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::filesystem::path shipped = std::filesystem::path(std::getenv("FACADIA_SOURCE_DIR")) / "content/Resources/ChallengingLevels_0";
    int compared = 0;
    // Goes through the shipped files and looks up each name in the new folder. A file that was not
    // generated reads as empty text and so fails the comparison.
    for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
        std::ifstream a(entry.path()), b(std::filesystem::path(out) / entry.path().filename());
        const std::string want((std::istreambuf_iterator<char>(a)), {}), got((std::istreambuf_iterator<char>(b)), {});
        EXPECT_EQ(got, want) << entry.path().filename();
        ++compared;
    }
    // Without this count, an empty shipped folder would pass with nothing compared.
    EXPECT_EQ(compared, 20);
    std::filesystem::remove_all(out);
}
