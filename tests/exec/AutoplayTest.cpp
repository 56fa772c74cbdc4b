// --autoplay and --show as a player watching in a terminal sees them: one line per level with the
// balance adding up, progress that a second run continues, and every wall drawn until finished.

#include "GameRun.h"

#include "game/puzzle/LevelAsset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <vector>

namespace facadia::test {
namespace {

using ::testing::HasSubstr;

// One printed level line as numbers. The order of the fields is the order LevelLines fills them by
// position: wheel stands last here, although its text comes before the balance in the printed
// line, so moving a field means moving its match there too.
struct LevelLine {
    int level, walls, slides, gems, reward, balance;
    bool wheel;
};

// Picks the level lines out of everything the game printed. Lines of another shape (start, gifts,
// summary, pictures) are skipped without a word, so a caller has to check how many came back
// before indexing. For example "level 3: 4 walls, 9 slides, 12 gems collected, reward 40, balance
// 180" becomes {3, 4, 9, 12, 40, 180, false}.
std::vector<LevelLine> LevelLines(const std::string& out) {
    static const std::regex line(
        R"(^level (\d+): (\d+) walls, (\d+) slides, (\d+) gems collected, reward (\d+)( \(the wheel spun once\))?, balance (\d+)$)");
    std::vector<LevelLine> lines;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        // The whole line has to match, not a part of it. Group 6 is the optional wheel text, so
        // whether it matched is the flag, and the balance is group 7 with or without it.
        if (std::regex_match(text, m, line))
            lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                             std::stoi(m[7]), m[6].matched});
    }
    return lines;
}

// Every credit the autoplay printed adds up: the starting balance, then each level's reward and
// each offline gift, to the balance of every line and of the summary.
void ExpectTheLinesAddUp(const std::string& out) {
    // The starting line sets the running balance; without it there is nothing to add the credits
    // to.
    static const std::regex start(R"(^autoplay: from level \d+, balance (\d+)$)");
    // Two kinds of credit share one pattern: group 1 is a level's reward, group 2 a gift, and one
    // of them stays unmatched. Group 3 is the balance after either.
    static const std::regex credit(R"(^(?:level \d+: .*reward (\d+).*|offline gift: (\d+) gems), balance (\d+)$)");
    static const std::regex summary(R"(^autoplay: \d+ levels, .* balance (\d+); .*$)");
    std::istringstream in(out);
    // -1 marks that no starting line has been read yet, as a printed balance has no sign in these
    // patterns.
    int balance = -1, lines = 0;
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_match(text, m, start)) {
            balance = std::stoi(m[1]);
        } else if (std::regex_match(text, m, credit)) {
            // A fatal assertion returns from the function it stands in, which is why this helper
            // returns void. The test that called it still runs on.
            ASSERT_GE(balance, 0) << "a credit before the starting line: " << out;
            // From a start of 100, a reward of 20 has to print balance 120, and a gift of 60 after
            // it 180. The sum is never reset to the printed value, so one wrong credit also shows
            // in the lines after it.
            balance += std::stoi(m[1].matched ? m[1].str() : m[2].str());
            EXPECT_EQ(std::stoi(m[3]), balance) << text;
            ++lines;
        } else if (std::regex_match(text, m, summary)) {
            EXPECT_EQ(std::stoi(m[1]), balance) << text;
        }
    }
    // Without this, output with no credit lines at all would pass with nothing compared.
    EXPECT_GT(lines, 0) << out;
}

// Both runs use one data directory, which is what carries the progress over; a fresh one would
// start at level 1 again.
TEST(FacadiaAutoplay, PlaysFiveLevelsAndASecondRunGoesOnFromLevelSix) {
    TempDir data;
    const GameRun first = RunGame(data, "--autoplay 5");
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const std::vector<LevelLine> played = LevelLines(first.out);
    // Has to be fatal, since the loop below indexes five entries.
    ASSERT_EQ(played.size(), 5u) << first.out;
    int balance = 100;  // the default record's gems
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].level, i + 1);
        EXPECT_EQ(played[i].walls, 4);
        // At least one slide for each of the four walls; the exact number depends on how the level
        // is played, so it is left open.
        EXPECT_GE(played[i].slides, 4);
        EXPECT_GT(played[i].reward, 0);
        balance += played[i].reward;
        EXPECT_EQ(played[i].balance, balance) << "every reward is counted into the saved balance";
    }
    EXPECT_THAT(first.out, HasSubstr("autoplay: 5 levels"));
    ExpectTheLinesAddUp(first.out);
    EXPECT_THAT(first.out, HasSubstr("next level 6"));

    const GameRun second = RunGame(data, "--autoplay 1");
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    const std::vector<LevelLine> next = LevelLines(second.out);
    ASSERT_EQ(next.size(), 1u) << second.out;
    EXPECT_EQ(next[0].level, 6);
    // Continues the sum of the first run, so gems lost or added between the two runs would fail
    // here.
    EXPECT_EQ(next[0].balance, balance + next[0].reward);
}

// The first run only leaves a save behind to be away from. The two later runs share its directory,
// so their offsets build on each other: 600, then 1200, which is another 600 after the run before.
// Repeating 600 would leave hardly any time away for the second.
TEST(FacadiaAutoplay, AGiftAfterTimeAwayIsClaimedAndPrintedWithTheLevels) {
    TempDir data;
    ASSERT_EQ(RunGame(data, "--autoplay 1").status, 0);
    // Ten minutes later: the gift of the time away, claimed with its video and without.
    for (const char* later : {"--clock-offset 600", "--clock-offset 1200 --ads fill=0"}) {
        SCOPED_TRACE(later);
        const GameRun run = RunGame(data, std::string("--autoplay 1 ") + later);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        // The first digit may not be 0, so an empty gift does not count.
        EXPECT_THAT(run.out, ::testing::ContainsRegex("offline gift: [1-9][0-9]* gems"));
        ExpectTheLinesAddUp(run.out);
    }
}

// The progress of a player who has reached the last level: a content root whose default record
// starts there.
TEST(FacadiaAutoplay, PastTheLastLevelItSaysSoInItsSummaryAndEndsWell) {
    const std::filesystem::path levels = std::filesystem::path(std::getenv("FACADIA_SOURCE_DIR")) / "content/Resources/Levels_0";
    // Counts up until the next number has no file: with 0001.json to 0030.json, last ends at 30. A
    // gap in the numbering would end the count early.
    int last = 1;
    while (std::filesystem::exists(levels / fmt::format("{:04}.json", last + 1))) ++last;
    TempDir root;
    const std::string record = ReadFile(std::filesystem::path(std::getenv("FACADIA_SOURCE_DIR")) / "content/Resources/Configs/DefaultStats.json");
    const std::string from = "\"currentLevel\": 1,";
    // The text has to be in the record exactly, spaces and comma included. Checked first because
    // replacing at npos would throw instead of failing with a message.
    ASSERT_NE(record.find(from), std::string::npos);
    std::string atTheEnd = record;
    atTheEnd.replace(record.find(from), from.size(), fmt::format("\"currentLevel\": {},", last));
    // This root holds nothing but the changed record, yet the last level is expected to play from
    // it.
    std::filesystem::create_directories(root.Path() / "Configs");
    WriteFile(root.Path() / "Configs/DefaultStats.json", atTheEnd);

    // A fresh data directory, so that no saved progress stands in front of the default record.
    TempDir data;
    const GameRun run = RunGame(data, "--resources '" + root.Path().string() + "' --autoplay 3");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const std::vector<LevelLine> played = LevelLines(run.out);
    // Three levels are asked for and one is left, so the run has to stop early and still exit with
    // 0.
    ASSERT_EQ(played.size(), 1u) << run.out;
    EXPECT_EQ(played[0].level, last);
    const std::string lastFile = (levels / fmt::format("{:04}.json", last)).string();
    const auto level = FacadiaEditor::Scripts::LevelAsset::Parse(ReadFile(lastFile), lastFile);
    ASSERT_TRUE(level);
    EXPECT_EQ(played[0].wheel, level->type == FacadiaEditor::Scripts::BuildingType::Epic) << "an epic building's wheel is spun once";
    EXPECT_THAT(run.out, HasSubstr(fmt::format("every level is played (level {} is not made yet)", last + 1)));
    ExpectTheLinesAddUp(run.out);

    // And a run that starts there has nothing to play: the same summary, at once.
    const GameRun again = RunGame(data, "--resources '" + root.Path().string() + "' --autoplay 3");
    // The sums are not checked for this run: it prints no credits, and ExpectTheLinesAddUp fails
    // when it finds none.
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_THAT(again.out, HasSubstr("autoplay: 0 levels"));
    EXPECT_THAT(again.out, HasSubstr("every level is played"));
}

// Reads the drawn pictures back from the output and checks the last one of each wall. Colour is
// switched off so that the headings and rows are plain text the pattern and the character counts
// can work on.
TEST(FacadiaAutoplay, ShowDrawsEveryWallOfLevelOneUntilItIsPainted) {
    TempDir data;
    const GameRun run = RunGame(data, "--autoplay 1 --show --color never");
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    // Pictures: a heading, then one row per cell row, top first.
    static const std::regex heading(R"(^level 1, wall (\d) of 4 \((\d+) x (\d+)\): (\d+) of (\d+) painted(, done)?$)");
    struct Picture {
        int wall, width, height, painted, paintable;
        bool done;
        std::vector<std::string> rows;
    };
    std::vector<Picture> pictures;
    std::istringstream in(run.out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        // A heading opens a new picture with no rows. The indented lines after it belong to it
        // until it has as many as its height, so later indented output is not taken for a row.
        if (std::regex_match(text, m, heading)) {
            pictures.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                                m[6].matched, {}});
        } else if (!pictures.empty() && text.rfind("  ", 0) == 0 &&
                   static_cast<int>(pictures.back().rows.size()) < pictures.back().height) {
            pictures.back().rows.push_back(text.substr(2));
        }
    }
    for (int wall = 1; wall <= 4; ++wall) {
        SCOPED_TRACE(wall);
        const Picture* last = nullptr;
        int count = 0;
        // Pictures are in printed order, so the last match is the wall's final state. The pointer
        // stays valid because the vector no longer grows.
        for (const auto& p : pictures)
            if (p.wall == wall) last = &p, ++count;
        ASSERT_NE(last, nullptr) << run.out;
        EXPECT_GE(count, 2) << "the wall is drawn as it is painted, not only at the end";
        EXPECT_TRUE(last->done);
        EXPECT_EQ(last->painted, last->paintable);
        ASSERT_EQ(static_cast<int>(last->rows.size()), last->height);
        for (const std::string& row : last->rows) {
            // Both marks stand for cells still to be painted, so a finished wall may show neither.
            EXPECT_EQ(row.find_first_of(".*"), std::string::npos) << "unpainted cell left in: " << row;
            // A row has one character per cell with one between neighbours: 5 cells take 9
            // characters, and (9 + 1) / 2 = 5. A trailing space would make 10 and still give 5.
            EXPECT_EQ(static_cast<int>((row.size() + 1) / 2), last->width) << row;
        }
    }
}

}  // namespace
}  // namespace facadia::test
