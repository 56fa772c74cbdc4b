// The explorer: the whole game played at random as a player could, every check holding after
// every action, from fixed seeds; and its command line.

#include "GameRun.h"

#include "platform/app/Explorer.h"

#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace facadia::test {
namespace {

using ::testing::HasSubstr;

TEST(Explorer, FixedSeedsPlayThousandsOfActionsAndEveryCheckHolds) {
    for (const std::uint32_t seed : {9u, 21u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TempDir data;
        app::AppOptions options;
        options.dataDir = data.Path();
        options.configAddress = kRefusingServer;
        app::Explorer explorer(options, seed);
        const app::Explorer::Report report = explorer.Run(1500);
        std::string replay;
        for (const std::string& run : report.runs) replay += run;
        EXPECT_EQ(report.violation, "") << replay;
        EXPECT_GE(report.actions, 1500);
        EXPECT_GT(report.restarts, 0) << "quits and restarts on the same data directory are among the actions";
        EXPECT_GT(report.homes, 1) << "the way home was taken along the way and at the end";
    }
}

TEST(Explorer, TheExecutableExploresFromItsSeedAndSaysEveryCheckHeld) {
    TempDir data;
    const GameRun run = RunGame(data, "--explore 150 --log-level error");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr("from seed 7"));
    EXPECT_THAT(run.out, HasSubstr("every check held"));
}

}  // namespace
}  // namespace facadia::test
