// The command line and scripts as a user meets them: --help, refused options and scripts that fail
// name what is wrong, each with its own exit code.

#include "GameRun.h"

#include "support/LoopbackServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace facadia::test {
namespace {

using ::testing::HasSubstr;

// Help goes to standard output and counts as success. The texts pin what users and scripts rely
// on, among them the default values and exit code 3, which DataDirLockTest gets from a real second
// game.
TEST(FacadiaCommandLine, HelpListsTheOptionsTheirDefaultsAndTheExitCodes) {
    TempDir data;
    const GameRun run = RunGame(data, "--help");
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* text : {"--data-dir DIR", "--seed N", "--script FILE", "--autoplay N", "--show",
                             "--config-url URL", "--analytics-config-url URL", "--ads LIST", "--clock-offset S",
                             "--step-us US", "--log-level LEVEL", "(default: 16667)", "(default: warning)",
                             "3  another running game holds the data directory"})
        EXPECT_THAT(run.out, HasSubstr(text));
}

// Refused options end with code 2, apart from 1 for a script that fails and 3 for a held data
// directory. Each case gets its own data directory, so none sees what another left.
TEST(FacadiaCommandLine, BadOptionsFailWithTheirCode) {
    struct Case {
        const char* args;
        const char* says;
    };
    // Where the text to find is only the option's name, the rest of the message is free to change;
    // the longer ones pin the wording too. The last seed, 4294967296, is 2 to the power of 32, one
    // more than 32 unsigned bits can hold.
    const Case cases[] = {
        {"--no-such-option", "--no-such-option"},
        {"--seed minus-one", "--seed"},
        {"--step-us 5", "--step-us"},
        {"--log-level loud", "--log-level"},
        {"--ads fill=2", "--ads: House ads: bad value '2' for setting 'fill'"},
        {"--ads volume=3", "--ads"},
        {"--resources /no/such/folder", "--resources"},
        {"--script /no/such/script.txt", "cannot read the script '/no/such/script.txt'"},
        // Numbers beyond what the game can count are refused, never taken as "no limit".
        {"--seconds 1e300", "--seconds: '1e300' is not a number of seconds"},
        {"--seconds nan", "--seconds: 'nan' is not a number of seconds"},
        {"--seconds -1", "--seconds"},
        {"--screenshot-after inf", "--screenshot-after: 'inf' is not a number of seconds"},
        {"--clock-offset 920000000000", "--clock-offset"},
        {"--clock-offset -920000000000", "--clock-offset"},
        {"--seed 4294967296", "--seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir data;
        const GameRun run = RunGame(data, c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
}

TEST(FacadiaCommandLine, AConfigurationAddressWithoutItsSlashGetsOne) {
    // Answers every path alike, so a wrongly joined path on this port would still be recorded and
    // show up in the check below.
    LoopbackServer server([](const HttpRequestSeen&) { return Answer(200, "{}"); });
    TempDir data;
    // "http://127.0.0.1:PORT" joined as it stands would ask port PORT1.
    const GameRun run = RunGame(data, "--script -", "wait-until main-view\n", true, "", server.Url(""));
    EXPECT_EQ(run.status, 0) << run.err;
    const auto seen = server.Seen();
    // Exactly one request, and fatal because the next line reads the first entry.
    ASSERT_EQ(seen.size(), 1u);
    // A search backwards from position 0 can only match at the start, so this is a test for the
    // prefix. What follows "t=" is left open.
    EXPECT_EQ(seen[0].path.rfind("/1/config.txt?t=", 0), 0u) << seen[0].path;
}

// The cases follow the three times a script is checked: when it is parsed, when the game is built,
// and when the line runs. All of them end with code 1 and name the line. The script comes through
// standard input, hence the name in the messages.
TEST(FacadiaScript, AScriptThatCannotBeUsedFailsNamingItsLine) {
    struct Case {
        const char* script;
        const char* says;
    };
    // Line numbers count comments and empty lines: the unclosed quote after a comment and a blank
    // line is reported at 3. The first two cases run the same script to show that parsing goes on
    // past the first bad line. The misspelt screen after "quit" is reported although that line
    // would never run.
    const Case cases[] = {
        // Parsed before anything runs: every bad line is reported.
        {"wait 0.1\njump 3\nswipe sideways\n", "standard input:2: unknown action 'jump'"},
        {"wait 0.1\njump 3\nswipe sideways\n", "standard input:3: unknown swipe direction 'sideways'"},
        {"# a comment\n\nexpect Canvas/Hud/LevelText text \"Level 1\n", "standard input:3: a quoted text is not closed"},
        {"wait soon\n", "standard input:1: 'soon' is not a number of seconds"},
        {"wait 1e13\n", "standard input:1: '1e13' is not a number of seconds from 0 to 86400"},
        {"wait 0.1\nwait nan\n", "standard input:2: 'nan' is not a number of seconds"},
        {"wait-until main-view 1e300\n", "standard input:1: '1e300' is not a number of seconds"},
        {"wait-until Canvas/Main visible -2\n", "standard input:1: '-2' is not a number of seconds"},
        {"drag 0 0 1e39 0\n", "standard input:1: '1e39' is not a number of pixels from -100000 to 100000"},
        {"drag 0 inf 10 0\n", "standard input:1: 'inf' is not a number of pixels"},
        {"back now\n", "standard input:1: 'back' takes nothing after it"},
        {"clock soon\n", "standard input:1: 'soon' is not a number of seconds"},
        {"ads fill=2\n", "standard input:1: 'fill=2' is not a list of house-ad settings"},
        // The screens a script names are checked once the game is built, before the first line.
        {"wait 0.1\n# nothing here\npress Canvas/NoSuchButton\n", "standard input:3: no widget at 'Canvas/NoSuchButton'"},
        {"expect Canvas/NoSuchLabel visible\n", "standard input:1: no widget at 'Canvas/NoSuchLabel'"},
        {"quit\npress Canvas/Mian/Play\n", "standard input:2: no screen at 'Canvas/Mian' (in 'Canvas/Mian/Play')"},
        // Checked when the line runs: some widgets inside a screen are made during play.
        {"press Canvas/Main/NoSuchButton\n", "standard input:1: no widget at 'Canvas/Main/NoSuchButton'"},
        {"swipe left\n", "standard input:1: no slide after 5 s: no level is being played"},
        {"wait 0.5\nexpect Canvas/Hud/LevelText text \"Level 99\"\n",
         "standard input:2: 'Canvas/Hud/LevelText' shows \"Level 1\", expected \"Level 99\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir data;
        // A new game on an empty directory for each script, so the label that is expected to show
        // "Level 1" does so whatever the cases before did.
        const GameRun run = RunGame(data, "--script -", c.script);
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, HasSubstr(c.says));
    }
}

// The first "back" opens the warning and the second closes it, each checked before the script goes
// on. The clock is moved between "pause" and "resume", so the 600 seconds count as time away and
// not as play. The wait gives the offer time to appear before its text is read.
TEST(FacadiaScript, TheBackKeyTheClockAndTheAdvertsAreScriptedAsTheExplorerWritesThem) {
    TempDir data;
    // Ten minutes away at the next return: the offline gift of 60 is offered over the main view.
    const GameRun run = RunGame(data, "--script -",
                                "wait-until main-view\nads fill=0,latency=0.05\nback\n"
                                "expect Canvas/EscapeWarning visible\nback\nexpect Canvas/EscapeWarning hidden\n"
                                "pause\nclock 600\nresume\nwait 0.5\nexpect Canvas/OfflineGift/Amount text \"60\"\n"
                                "expect Canvas/OfflineGift/Claim visible\n");
    // The script does the checking: an expectation that fails ends the game with another code, and
    // standard error then names the line.
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST(FacadiaScript, AScriptThatIsNotATextFileCannotBeReadInOneLine) {
    TempDir data;
    std::string binary = "\x89PNG\r\n\x1a\n";
    // Runs through every byte value, zero included. 4000 bytes hold the newline byte (10) 16
    // times, so a message for each line of the file would break the one-line check below.
    for (int i = 0; i < 4000; ++i) binary += static_cast<char>(i % 256);
    WriteFile(data.Path() / "picture.png", binary);
    // A directory and a file that is not text. Both lie in the game's own data directory, where
    // RunGame also puts its input and error files.
    const struct {
        std::string file;
        std::string says;
    } cases[] = {
        {data.Path().string(), "the script '" + data.Path().string() + "' is a directory"},
        {(data.Path() / "picture.png").string(), "the script '" + (data.Path() / "picture.png").string() + "' is not text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const GameRun run = RunGame(data, "--script '" + c.file + "'");
        // A script that cannot be read counts as a bad option (2), not as a script that failed
        // (1).
        EXPECT_EQ(run.status, 2);
        EXPECT_THAT(run.err, HasSubstr(c.says));
        // One newline in all of standard error means one message and nothing from a parser after
        // it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// The last line would fail if it ran, since the label shows "Level 1", so code 0 shows that "quit"
// ended the script. Its path still has to name a real widget, because paths are checked before the
// first line. "text" compares the whole label, "contains" a part of it.
TEST(FacadiaScript, APassingScriptEndsNormallyAndQuitStopsIt) {
    TempDir data;
    const GameRun run = RunGame(data,
                                "--script -", "wait 0.5\nexpect Canvas/Hud/LevelText text \"Level 1\"\n"
                                              "expect Canvas/Hud/LevelText contains \"Level\"\nquit\n"
                                              "expect Canvas/Hud/LevelText text \"never checked\"\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
}  // namespace facadia::test
