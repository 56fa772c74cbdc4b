#include "game/services/VextVideoCache.h"

#include "game/app/Game.h"
#include "game/config/GlobalConfig.h"

#include "engine/app/DataPaths.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/FakeWebServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace facadia::test {
namespace {

namespace fs = std::filesystem;
using CrossVideo = Config::GlobalConfig::Data::CrossVideo;

// The cache over a fresh data root and a fake server whose answers the test sets by path
// (query included); a path it was not told about answers 404.
class VextVideoCacheTest : public ::testing::Test {
protected:
    VextVideoCacheTest() {
        engine::DataPaths::SetRoot(dir.Path());
        Config::GlobalConfig::Unload();
        world = MakeWorld(engine::FixedStepClock::kPlayStep);
    }
    ~VextVideoCacheTest() override {
        world.reset();
        VextVideoCache::maxVideoBytes = VextVideoCache::kDefaultMaxVideoBytes;
        VextVideoCache::freeBytes = nullptr;
        Config::GlobalConfig::Unload();
        engine::DataPaths::SetRoot({});
    }

    void Serve(const std::string& path, FakeAnswer answer) { _answers[path] = std::move(answer); }
    void SetVideos(const std::vector<std::string>& urls) {
        auto& list = Config::GlobalConfig::Advertisement().crossVideos;
        list.clear();
        for (const auto& url : urls) list.push_back(CrossVideo{"Video", url, "https://example.org/"});
    }
    VextVideoCache& StartCache() {
        VextVideoCache::OnRuntimeInitialized();
        auto* object = world->GetScene().Find(VextVideoCache::kObjectName);
        return *object->GetComponent<VextVideoCache>();
    }
    /// Runs frames until `done` holds or `maxFrames` ran (an hour of game time at the play step).
    void RunUntil(const std::function<bool()>& done, std::int64_t maxFrames = 216'000) {
        for (std::int64_t i = 0; i < maxFrames && !done(); ++i) world->Step();
    }
    fs::path Cached(const std::string& name) const { return engine::DataPaths::PersistentDataPath() / name; }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& seen : server.Seen()) paths.push_back(seen.path);
        return paths;
    }

    TempDir dir;
    std::unique_ptr<engine::World> world;
    std::map<std::string, FakeAnswer> _answers;
    FakeWebServer server{[this](const FakeRequest& seen) {
        auto it = _answers.find(seen.path);
        return it == _answers.end() ? Answer(404, "missing") : it->second;
    }};
};

TEST_F(VextVideoCacheTest, DownloadsEachVideoOnceWithTheAcceptHeaderAndKeepsItUnderItsLastSegment) {
    Serve("/v/intro.mp4?v=2", Answer(200, "first video"));
    Serve("/w/outro.mp4", Answer(200, "second video"));
    SetVideos({server.Url("/v/intro.mp4?v=2"), server.Url("/w/outro.mp4")});
    VextVideoCache& cache = StartCache();
    RunUntil([&] { return cache.IsWalkOver(); });

    ASSERT_TRUE(cache.IsWalkOver());
    EXPECT_EQ(ReadFile(Cached("intro.mp4?v=2")), "first video");
    EXPECT_EQ(ReadFile(Cached("outro.mp4")), "second video");
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& s : seen) EXPECT_EQ(s.headers.at("accept"), "*/*");
    EXPECT_EQ(VextVideoCache::GetFileFromCache(server.Url("/v/intro.mp4?v=2")), Cached("intro.mp4?v=2").string());
    EXPECT_EQ(VextVideoCache::GetFileFromCache(server.Url("/elsewhere/outro.mp4")), Cached("outro.mp4").string());
    EXPECT_EQ(VextVideoCache::GetFileFromCache(server.Url("/v/never.mp4")), std::nullopt);
}

TEST_F(VextVideoCacheTest, TwoUrlsEndingInOneNameShareOneDownload) {
    Serve("/a/shared.mp4", Answer(200, "from a"));
    Serve("/b/shared.mp4", Answer(200, "from b"));
    SetVideos({server.Url("/a/shared.mp4"), server.Url("/b/shared.mp4")});
    VextVideoCache& cache = StartCache();
    RunUntil([&] { return cache.IsWalkOver(); });

    ASSERT_TRUE(cache.IsWalkOver());
    EXPECT_EQ(Paths(), std::vector<std::string>{"/a/shared.mp4"});
    EXPECT_EQ(ReadFile(Cached("shared.mp4")), "from a");
}

TEST_F(VextVideoCacheTest, EverythingCachedBeforeStartEndsTheWalkWithoutARequest) {
    WriteFile(Cached("one.mp4"), "kept");
    WriteFile(Cached("two.mp4"), "kept");
    SetVideos({server.Url("/one.mp4"), "", server.Url("/x/two.mp4")});
    VextVideoCache& cache = StartCache();
    world->RunFrames(120);

    EXPECT_TRUE(cache.IsWalkOver());
    EXPECT_TRUE(server.Seen().empty());
}

TEST_F(VextVideoCacheTest, AnEmptyListWarnsOnceAndNeverWalks) {
    SetVideos({});
    engine::LogCapture log;
    VextVideoCache& cache = StartCache();
    world->RunFrames(120);
    EXPECT_TRUE(cache.IsWalkOver());
    EXPECT_TRUE(log.Contains("No cross video available to play!", engine::LogLevel::Warning));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// Names that cannot be plain files in the data directory are passed over and count as done, as
// does an empty URL; the rest of the list is still fetched and the walk ends.
TEST_F(VextVideoCacheTest, EmptyUrlsAndUnusableNamesCountAsDoneWithoutARequest) {
    Serve("/good.mp4", Answer(200, "good"));
    engine::LogCapture log;
    SetVideos({"", server.Url("/dir/"), server.Url("/dir/.."), server.Url("/clip\x1b[2J.mp4"), server.Url("/good.mp4")});
    VextVideoCache& cache = StartCache();
    RunUntil([&] { return cache.IsWalkOver(); });

    ASSERT_TRUE(cache.IsWalkOver());
    EXPECT_EQ(Paths(), std::vector<std::string>{"/good.mp4"});
    EXPECT_EQ(ReadFile(Cached("good.mp4")), "good");
    int refusedWarnings = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::LogLevel::Warning && line.text.find("plain file name") != std::string::npos)
            ++refusedWarnings;
    EXPECT_EQ(refusedWarnings, 3);
    EXPECT_EQ(VextVideoCache::GetFileFromCache(""), std::nullopt);
}

TEST_F(VextVideoCacheTest, AFailedAnswerLeavesNoFileAndIsRetriedOnTheNextPass) {
    Serve("/late.mp4", Answer(404, "not yet"));
    SetVideos({server.Url("/late.mp4")});
    VextVideoCache& cache = StartCache();
    RunUntil([&] { return server.Seen().size() == 1 && cache.RetryDelaySeconds() > 1.0; });
    ASSERT_EQ(server.Seen().size(), 1u);
    EXPECT_FALSE(fs::exists(Cached("late.mp4")));

    Serve("/late.mp4", Answer(200, "now"));
    RunUntil([&] { return cache.IsWalkOver(); });
    ASSERT_TRUE(cache.IsWalkOver());
    EXPECT_EQ(server.Seen().size(), 2u);
    EXPECT_EQ(ReadFile(Cached("late.mp4")), "now");
    EXPECT_EQ(cache.RetryDelaySeconds(), 1.0);
}

// Neither a body cut off half-way nor one beyond the size cap may be taken for a whole video.
TEST_F(VextVideoCacheTest, CutOffAndOversizedAnswersLeaveNoFile) {
    const std::string big(4000, 'v');
    Serve("/cut.mp4", CutOff(Answer(200, big.substr(0, 1500))));
    Serve("/big.mp4", Answer(200, big));
    Serve("/small.mp4", Answer(200, big.substr(0, 1000)));
    VextVideoCache::maxVideoBytes = 2000;
    SetVideos({server.Url("/cut.mp4"), server.Url("/big.mp4"), server.Url("/small.mp4")});
    VextVideoCache& cache = StartCache();
    RunUntil([&] { return server.Seen().size() >= 6; });

    EXPECT_GE(server.Seen().size(), 6u);  // two passes: the failures are retried
    EXPECT_FALSE(cache.IsWalkOver());
    EXPECT_FALSE(fs::exists(Cached("cut.mp4")));
    EXPECT_FALSE(fs::exists(Cached("big.mp4")));
    EXPECT_EQ(ReadFile(Cached("small.mp4")), big.substr(0, 1000));
    for (const auto& entry : fs::directory_iterator(engine::DataPaths::PersistentDataPath()))
        EXPECT_EQ(entry.path().filename(), "small.mp4");  // no temporary left either
}

// The videos never take the room the saved progress needs: with too little free, no request is
// sent; with room for the request but not for its bytes, nothing is written; the tuning sets the
// reserve. What a crash left written aside goes when the walk starts.
TEST_F(VextVideoCacheTest, DownloadsLeaveTheReserveFreeAndNoPartialFile) {
    constexpr std::uint64_t kMiB = 1 << 20;
    const struct {
        const char* name;
        std::int32_t reserveMegabytes;
        std::uint64_t free;
        bool requested;
        bool kept;
    } cases[] = {
        {"room to spare", 64, 65 * kMiB, true, true},
        {"less than the reserve free", 64, 64 * kMiB - 1, false, false},
        {"room for less than the video", 64, 64 * kMiB + 500, true, false},
        {"the tuning keeps nothing free", 0, 2000, true, true},
    };
    const std::string video(1000, 'v');
    Serve("/clip.mp4", Answer(200, video));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Cached("clip.mp4"));
        WriteFile(Cached("clip.mp4.partQx81Za"), "half a video from a crash");
        const std::size_t seenBefore = server.Seen().size();
        world = MakeWorld(engine::FixedStepClock::kPlayStep);
        Config::GlobalConfig::Advertisement().crossVideoReserveMegabytes = c.reserveMegabytes;
        const std::uint64_t free = c.free;
        VextVideoCache::freeBytes = [free](const fs::path&) { return std::optional<std::uint64_t>(free); };
        SetVideos({server.Url("/clip.mp4")});
        VextVideoCache& cache = StartCache();
        RunUntil([&] { return cache.IsWalkOver() || cache.RetryDelaySeconds() > 1.0; });

        EXPECT_EQ(server.Seen().size() > seenBefore, c.requested);
        EXPECT_EQ(fs::exists(Cached("clip.mp4")), c.kept);
        for (const auto& entry : fs::directory_iterator(engine::DataPaths::PersistentDataPath()))
            EXPECT_EQ(entry.path().filename(), "clip.mp4") << "nothing but the whole video";
    }
}

TEST_F(VextVideoCacheTest, AWriteThatFailsCountsAsAFailedDownload) {
    Serve("/taken.mp4", Answer(200, "video"));
    fs::create_directories(Cached("taken.mp4") / "inside");  // a folder holds the name
    SetVideos({server.Url("/taken.mp4")});
    VextVideoCache& cache = StartCache();
    RunUntil([&] { return server.Seen().size() >= 2; });

    EXPECT_EQ(server.Seen().size(), 2u);
    EXPECT_FALSE(cache.IsWalkOver());
    EXPECT_EQ(VextVideoCache::GetFileFromCache(server.Url("/taken.mp4")), std::nullopt);
}

// With nothing to be had, the walk rests between passes (1, 2, 4, ... s) instead of asking again
// every frame; once the server answers, the first pass after it downloads. The test waits on what
// the server has seen and on the cache's rests; the server comes back while the cache rests, from
// a given request on.
TEST_F(VextVideoCacheTest, PassesThatAllFailBackOffAndTheNextPassAfterRecoveryDownloads) {
    std::size_t answered = 0;
    std::size_t upFrom = SIZE_MAX;  // the first request the server answers again
    FakeWebServer flaky{[&](const FakeRequest&) {
        return answered++ >= upFrom ? Answer(200, "video") : Answer(503, "down");
    }};
    SetVideos({flaky.Url("/a.mp4"), flaky.Url("/b.mp4")});
    VextVideoCache& cache = StartCache();

    // Each pass asks for both clips; once both have failed, the cache rests twice as long as
    // after the pass before.
    double lastRest = cache.RetryDelaySeconds();
    for (std::size_t pass = 1; pass <= 4; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        RunUntil([&] { return cache.RetryDelaySeconds() != lastRest; });
        ASSERT_EQ(cache.RetryDelaySeconds(), 2 * lastRest) << "the rest doubles";
        EXPECT_EQ(flaky.Seen().size(), 2 * pass) << "one request for each clip, and none while resting";
        if (pass == 4) upFrom = 2 * pass;  // the server is back for the next pass
        const double restStarted = engine::TicksToSeconds(world->Clock().now);
        RunUntil([&] { return flaky.Seen().size() > 2 * pass; });
        EXPECT_GE(engine::TicksToSeconds(world->Clock().now) - restStarted, lastRest) << "the next pass waits its rest out";
        lastRest = cache.RetryDelaySeconds();
    }

    RunUntil([&] { return cache.IsWalkOver(); });
    ASSERT_TRUE(cache.IsWalkOver());
    EXPECT_EQ(flaky.Seen().size(), 10u) << "the first pass after the server is back downloads both";
    EXPECT_EQ(ReadFile(Cached("a.mp4")), "video");
    EXPECT_EQ(ReadFile(Cached("b.mp4")), "video");
    EXPECT_EQ(cache.RetryDelaySeconds(), 1.0);
}

// Without the clips' server (nothing listens on the port) every pass fails at once; the debug log
// says so once, not at every pass, and the player's terminal is spared it (the game's normal
// offline case).
TEST_F(VextVideoCacheTest, AnUnreachableServerIsReportedOnceWhileThePassesGoOn) {
    SetVideos({FakeWebNetwork::RefusedUrl("/a.mp4"), FakeWebNetwork::RefusedUrl("/b.mp4")});
    engine::LogCapture log;
    VextVideoCache& cache = StartCache();
    const double start = engine::TicksToSeconds(world->Clock().now);
    RunUntil([&] { return engine::TicksToSeconds(world->Clock().now) - start >= 20.0; });
    EXPECT_FALSE(cache.IsWalkOver());
    EXPECT_GE(cache.RetryDelaySeconds(), 8.0) << "several passes failed";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    int said = 0;
    for (const auto& line : log.Lines()) said += line.text.find("the clips cannot be fetched") != std::string::npos;
    EXPECT_EQ(said, 1);
}

// The game's start-up makes the cache right after the analytics facade, and it outlives the
// authored scene.
TEST(VextVideoCacheStartup, TheGameMakesTheCacheAfterTheAnalyticsFacadeAndItSurvivesSceneChanges) {
    TempDir dir;
    Manager::GameOptions options;
    options.dataDirectory = dir.Path();
    options.inMemoryStore = true;
    options.quitOnSignals = false;
    options.lastStep = std::string(Manager::Game::kVextVideoCache);
    Manager::Game game(std::move(options));

    const auto& trace = game.StartupTrace();
    const auto analytics = std::find(trace.begin(), trace.end(), Manager::Game::kVextAnalytics);
    ASSERT_NE(analytics, trace.end());
    ASSERT_NE(analytics + 1, trace.end());
    EXPECT_EQ(*(analytics + 1), Manager::Game::kVextVideoCache);
    game.World().GetScene().Unload();
    game.World().Step();
    const engine::GameObject* object = game.World().GetScene().Find(VextVideoCache::kObjectName);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->GetComponent<VextVideoCache>(), nullptr);
}

}  // namespace
}  // namespace facadia::test
