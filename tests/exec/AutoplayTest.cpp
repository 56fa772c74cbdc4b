// --autoplay and --show as a player watching in a terminal sees them: one line per level with the
// balance adding up, progress that a second run continues, and every wall drawn until finished.

#include "GameRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

namespace facadia::test {
namespace {

using ::testing::HasSubstr;

// Field order matters: LevelLines fills this by position from the regex groups, so a new field has
// to be added in the same place in both.
struct LevelLine {
    int level, walls, slides, gems, reward, balance;
};

std::vector<LevelLine> LevelLines(const std::string& out) {
    static const std::regex line(
        R"(^level (\d+): (\d+) walls, (\d+) slides, (\d+) gems collected, reward (\d+), balance (\d+)$)");
    std::vector<LevelLine> lines;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        // The whole line has to match, so other output is skipped in silence. A changed wording
        // therefore shows up in the callers as a wrong number of levels, not as a parse error
        // here.
        if (std::regex_match(text, m, line))
            lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                             std::stoi(m[6])});
    }
    return lines;
}

TEST(FacadiaAutoplay, PlaysFiveLevelsAndASecondRunGoesOnFromLevelSix) {
    // Both runs share this directory: what the first one saves is what the second continues from.
    TempDir data;
    const GameRun first = RunGame(data, "--autoplay 5");
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const std::vector<LevelLine> played = LevelLines(first.out);
    // This has to stop the test when it fails, since the loop below indexes five entries without
    // checking.
    ASSERT_EQ(played.size(), 5u) << first.out;
    int balance = 100;  // the default record's gems
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played[i].level, i + 1);
        EXPECT_EQ(played[i].walls, 4);
        EXPECT_GE(played[i].slides, 4);
        EXPECT_GT(played[i].reward, 0);
        // The expected balance is carried from level to level: rewards of 20 and then 25 would
        // have to show 120 and then 145. After the loop it holds the balance of level 5, from
        // which the second run is checked.
        balance += played[i].reward;
        EXPECT_EQ(played[i].balance, balance) << "every reward is counted into the saved balance";
    }
    EXPECT_THAT(first.out, HasSubstr("autoplay: 5 levels"));
    EXPECT_THAT(first.out, HasSubstr("next level 6"));

    const GameRun second = RunGame(data, "--autoplay 1");
    ASSERT_EQ(second.status, 0) << second.out << second.err;
    const std::vector<LevelLine> next = LevelLines(second.out);
    ASSERT_EQ(next.size(), 1u) << second.out;
    EXPECT_EQ(next[0].level, 6);
    EXPECT_EQ(next[0].balance, balance + next[0].reward);
}

TEST(FacadiaAutoplay, ShowDrawsEveryWallOfLevelOneUntilItIsPainted) {
    TempDir data;
    // The heading pattern and the two-space row prefix are matched against plain text, so colour
    // is turned off.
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
        if (std::regex_match(text, m, heading)) {
            // Group 6 is optional and counts as matched only when ", done" is there. "level 1,
            // wall 2 of 4 (5 x 7): 3 of 12 painted" gives wall 2, width 5, height 7, 3 of 12 and
            // not done.
            pictures.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                                m[6].matched, {}});
        } else if (!pictures.empty() && text.rfind("  ", 0) == 0 &&
                   static_cast<int>(pictures.back().rows.size()) < pictures.back().height) {
            // A row belongs to the latest heading. Once that picture has as many rows as its
            // height, further indented lines are ignored, so other indented output after it is not
            // taken for cells.
            pictures.back().rows.push_back(text.substr(2));
        }
    }
    for (int wall = 1; wall <= 4; ++wall) {
        SCOPED_TRACE(wall);
        // Points into the vector, which no longer grows here, so it stays valid. It ends on the
        // wall's last picture in output order, the one that has to be complete.
        const Picture* last = nullptr;
        int count = 0;
        for (const auto& p : pictures)
            if (p.wall == wall) last = &p, ++count;
        ASSERT_NE(last, nullptr) << run.out;
        EXPECT_GE(count, 2) << "the wall is drawn as it is painted, not only at the end";
        EXPECT_TRUE(last->done);
        EXPECT_EQ(last->painted, last->paintable);
        ASSERT_EQ(static_cast<int>(last->rows.size()), last->height);
        for (const std::string& row : last->rows) {
            EXPECT_EQ(row.find_first_of(".*"), std::string::npos) << "unpainted cell left in: " << row;
            // Cells are one character each with a space between them: 5 cells make 9 characters,
            // and (9 + 1) / 2 is 5. A trailing space would give 11 / 2, still 5.
            EXPECT_EQ(static_cast<int>((row.size() + 1) / 2), last->width) << row;
        }
    }
}

}  // namespace
}  // namespace facadia::test
