/*
 * Runs the cross video panel in a world stepped by hand and checks what appears on its surface,
 * which configured video the stored rotation index picks, and what reaches the event log and the
 * attribution bridge. A test first fills the list and the clips on disk with SetVideos, then calls
 * OpenPanel, then lets time pass and reads the results back. Prefs, configuration, services and
 * the URL opener are process-wide, so the fixture sets them up for each test and takes them down
 * after it. The last test builds a whole game instead and checks only that the panel and the
 * reminders are in its scene.
 */
#include "game/app/Game.h"
#include "game/config/GlobalConfig.h"
#include "game/config/Stats.h"
#include "game/services/LocalNotification.h"
#include "game/services/UiVextVideo.h"
#include "game/services/VextAnalytics.h"
#include "sdk/analytics/EventLogAnalytics.h"
#include "sdk/attribution/JavaBridge.h"
#include "sdk/attribution/RecordingJavaBridge.h"

#include "engine/app/Application.h"
#include "engine/app/DataPaths.h"
#include "engine/drive/TestInput.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/video/ScriptedVideoBackend.h"
#include "engine/video/VideoSystem.h"
#include "support/FakeWebServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace facadia::test {
namespace {

using CrossVideo = Config::GlobalConfig::Data::CrossVideo;
// Depends on the object name "Canvas" that OpenPanel gives its root. In the full game the panel
// sits one level deeper, under Canvas/Main, so this path holds only for the fixture's world.
constexpr const char* kSurfacePath = "Canvas/UiVextVideo/Surface";

// The panel made from its document in a canvas, with cached clips played by the scripted backend (3 s each), the event
// log and the recording attribution bridge, and a URL opener that only records.
class UiVextVideoTest : public ::testing::Test {
protected:
    UiVextVideoTest() {
        engine::DataPaths::SetRoot(dir.Path());
        engine::Prefs::Use(engine::PrefsStore::InMemory());
        analytics::EventLogSettings settings;
        settings.logFile = dir / "events.jsonl";
        VextAnalytics::SetService(std::make_unique<analytics::EventLogAnalytics>(settings));
        auto owned = std::make_unique<attribution::RecordingJavaBridge>();
        bridge = owned.get();
        attribution::JavaBridge::Install(std::move(owned));
        // This is static state, so it is cleared here and again in the destructor; otherwise it
        // would carry over from one test to the next.
        VextAnalytics::Attribution::bridgeClass.reset();
        // Unloading comes before the two values below are written, so that each test starts from
        // fresh data and the writes are kept.
        Config::GlobalConfig::Unload();
        Config::Stats::Unload();
        auto opener = std::make_unique<engine::RecordingUrlOpener>();
        urls = opener.get();
        engine::Application::SetUrlOpener(std::move(opener));
        // Level 10 against a minimum of 4 leaves the panel free to play by default; tests of the
        // level gate lower the level to 3.
        Config::GlobalConfig::Advertisement().crossVideoMinLevel = 4;
        Config::Stats::Instance().currentLevel = 10;
    }
    ~UiVextVideoTest() override {
        // The world goes first, while the services, prefs and settings its components may use are
        // still in place.
        world.reset();
        engine::Application::SetUrlOpener(nullptr);
        engine::Application::SetIdentity(engine::Application::kDefaultIdentifier, engine::Application::kDefaultProductName);
        Config::Stats::Unload();
        Config::GlobalConfig::Unload();
        engine::Prefs::Use(nullptr);
        VextAnalytics::SetService(nullptr);
        attribution::JavaBridge::Install(nullptr);
        VextAnalytics::Attribution::bridgeClass.reset();
        engine::DataPaths::SetRoot({});
    }

    /// Configured videos; those named in `cached` are on disk and playable.
    void SetVideos(const std::vector<std::string>& names, const std::vector<std::string>& cached) {
        // Each call replaces the whole list, but clips added by earlier calls stay on disk and in
        // the backend.
        auto& list = Config::GlobalConfig::Advertisement().crossVideos;
        list.clear();
        for (const auto& name : names) {
            std::string file = name;
            // Spaces are dropped from the file name, so "Blue Sky 2" gives BlueSky2.mp4. The
            // second loop must apply the same rule, or the clip on disk would not match the last
            // part of the configured video address.
            std::erase(file, ' ');
            list.push_back(CrossVideo{name, "http://127.0.0.1:1/videos/" + file + ".mp4", "https://example.org/" + file});
        }
        for (const auto& name : cached) {
            std::string file = name;
            std::erase(file, ' ');
            const auto path = engine::DataPaths::PersistentDataPath() / (file + ".mp4");
            WriteFile(path, "clip");
            // The last field is false for a clip that plays; the test of a broken file registers
            // its path again with true.
            backend->Add(path.string(), {16, 16, 3.0, 30.0, 2, false});
        }
    }

    /// A fresh run: a new world holding the panel, started.
    UiVextVideo& OpenPanel() {
        // The old world is destroyed before the new one is made, so a panel reference from an
        // earlier call is dead after this. Prefs, the event log and the bridge live on, which is
        // what makes a second call act like the next run of the game.
        world.reset();
        world = MakeWorld();
        engine::Screen::SetSize(1080, 1920);
        engine::EventSystem::Install(*world);
        // The backend is shared with the fixture, so its clips and its open count outlast any one
        // world.
        engine::VideoSystem::Install(*world, backend);
        auto& scene = world->GetScene();
        auto& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::CanvasScaler>();
        engine::LogCapture log;
        UiVextVideo& panel = UiVextVideo::Create(canvas.transform());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the panel's document binds cleanly";
        world->Step();
        return panel;
    }

    // Needs OpenPanel to have run, as neither the world nor the found object is checked for null.
    // It reads the surface's own flag, so hiding the panel above it does not by itself make this
    // false.
    bool Shown() const { return world->GetScene().Find(kSurfacePath)->ActiveSelf(); }
    std::vector<std::string> DesignEvents() {
        std::vector<std::string> ids;
        // The log file is never cleared within a test, so the ids of all panels opened so far come
        // back, in the order they were written.
        for (const auto& e : Events())
            if (e["category"] == "design") ids.push_back(e["event_id"]);
        return ids;
    }
    std::vector<std::string> AttributionIds() const {
        std::vector<std::string> ids;
        for (const auto& e : bridge->Events()) ids.push_back(e.id);
        return ids;
    }
    std::vector<nlohmann::ordered_json> Events() const {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(dir / "events.jsonl");
        // Each line must be a complete JSON value, or parse throws. A file that does not exist yet
        // gives an empty list.
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    /// Runs until the panel shows a prepared video (or `seconds` pass).
    void RunUntilShown(double seconds) {
        // Shown is tested before each step, so a surface that is already up costs no frames.
        // Running out of time is not reported; the caller has to check the outcome itself.
        for (std::int64_t i = 0; i < FramesFor(seconds) && !Shown(); ++i) world->Step();
    }

    TempDir dir;
    std::unique_ptr<engine::World> world;
    // Not owned: this and urls point into objects handed to JavaBridge and Application, and are
    // for use only until the destructor replaces those.
    attribution::RecordingJavaBridge* bridge = nullptr;
    std::shared_ptr<engine::ScriptedVideoBackend> backend = std::make_shared<engine::ScriptedVideoBackend>();
    engine::RecordingUrlOpener* urls = nullptr;
};

TEST_F(UiVextVideoTest, BelowTheMinimumLevelNothingShowsAndTheCheckWithinASecondStartsAVideo) {
    SetVideos({"Paint Party"}, {"Paint Party"});
    Config::Stats::Instance().currentLevel = 3;
    UiVextVideo& panel = OpenPanel();
    world->RunFor(5.0);
    EXPECT_FALSE(Shown());
    // Index and open count both stay at 0: a check that fails on the level must neither use up a
    // turn nor open a clip.
    EXPECT_EQ(engine::Prefs::GetInt(UiVextVideo::kIndexKey, 0), 0);
    EXPECT_EQ(backend->OpenCount(), 0);

    Config::Stats::Instance().currentLevel = 4;
    const auto before = world->Clock().now;
    // Level 4 equals the minimum, and that is enough. The panel looks again within a second, so
    // 1.1 s covers the wait and the preparation.
    RunUntilShown(1.1);
    ASSERT_TRUE(Shown());
    EXPECT_LE(engine::TicksToSeconds(world->Clock().now - before), 1.0 + 0.01);  // prepared in two frames
    EXPECT_EQ(engine::Prefs::GetInt(UiVextVideo::kIndexKey, 0), 1);
    EXPECT_EQ(panel.currentCross.name, "Paint Party");
    ASSERT_TRUE(panel.targetMaterial);
    EXPECT_EQ(panel.targetMaterial->MainTexture(), panel.videoPlayer->texture());
    ASSERT_TRUE(panel.targetImage->sprite);
    EXPECT_EQ(panel.targetImage->sprite->texture, panel.videoPlayer->texture());
    EXPECT_EQ(panel.targetText->text, "Paint Party");
}

// The main screen is hidden while the player plays: a panel that was waiting tries again once
// it is back.
TEST_F(UiVextVideoTest, APanelHiddenWhileWaitingTriesAgainOnceItIsBack) {
    SetVideos({"Paint Party"}, {"Paint Party"});
    Config::Stats::Instance().currentLevel = 3;
    UiVextVideo& panel = OpenPanel();
    world->RunFor(1.5);
    panel.gameObject().SetActive(false);
    world->RunFor(3.0);
    Config::Stats::Instance().currentLevel = 4;
    // The level is high enough throughout these 3 s, so only the inactive object holds the video
    // back.
    world->RunFor(3.0);
    EXPECT_FALSE(Shown());
    panel.gameObject().SetActive(true);
    RunUntilShown(1.1);
    EXPECT_TRUE(Shown());
}

// The stored index picks the video; one that is not below the list's length restarts at the
// first; each run goes on where the last stopped.
TEST_F(UiVextVideoTest, TheRotationIndexPicksTheVideoAndCarriesAcrossRuns) {
    SetVideos({"One", "Two", "Three"}, {"One", "Two", "Three"});
    // Index 2 picks the third entry and 3 is stored while the clip is still playing. As 3 is not
    // below the list's length of 3, the next pick is One and 1 is stored, from which the next run
    // takes Two.
    engine::Prefs::SetInt(UiVextVideo::kIndexKey, 2);
    UiVextVideo& panel = OpenPanel();
    RunUntilShown(0.5);
    EXPECT_EQ(panel.currentCross.name, "Three");
    EXPECT_EQ(engine::Prefs::GetInt(UiVextVideo::kIndexKey, 0), 3);

    world->RunFor(3.0);  // the end: the panel hides and the next video loads
    EXPECT_EQ(panel.currentCross.name, "One");
    EXPECT_EQ(engine::Prefs::GetInt(UiVextVideo::kIndexKey, 0), 1);

    UiVextVideo& nextRun = OpenPanel();
    RunUntilShown(0.5);
    EXPECT_EQ(nextRun.currentCross.name, "Two");
    EXPECT_EQ(engine::Prefs::GetInt(UiVextVideo::kIndexKey, 0), 2);

    engine::Prefs::SetInt(UiVextVideo::kIndexKey, -5);  // a damaged store restarts the rotation
    UiVextVideo& damaged = OpenPanel();
    RunUntilShown(0.5);
    EXPECT_EQ(damaged.currentCross.name, "One");
}

TEST_F(UiVextVideoTest, EveryPreparationReportsOneImpressionAndEveryTapOneClickWithTheirAttributes) {
    // The capital É and the spaces check that the source is lower-cased beyond ASCII and closed
    // up. The link opened by a tap keeps its own capitals.
    engine::Application::SetIdentity("com.facadia.game", "Façade Deluxe ÉDITION");
    SetVideos({"Blue Sky 2", "Red Roof"}, {"Blue Sky 2", "Red Roof"});
    OpenPanel();
    RunUntilShown(0.5);
    ASSERT_TRUE(Shown());
    // A further second of playback must not add a second impression.
    world->RunFor(1.0);
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"ad:cross:show:bluesky2"});
    EXPECT_EQ(AttributionIds(), (std::vector<std::string>{"crimp", "crsee"}));
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    const Attributes expected = {{"source", "façadedeluxeédition"}, {"target", "bluesky2"}};
    for (const auto& e : bridge->Events()) EXPECT_EQ(e.attributes, expected);

    ASSERT_TRUE(engine::TestInput::Press(*world, kSurfacePath));
    EXPECT_EQ(urls->opened, std::vector<std::string>{"https://example.org/BlueSky2"});
    EXPECT_EQ(AttributionIds(), (std::vector<std::string>{"crimp", "crsee", "crclk", "crtap"}));
    EXPECT_EQ(DesignEvents().back(), "ad:cross:clicked:bluesky2");
    EXPECT_EQ(bridge->Events().back().attributes, expected);
    ASSERT_TRUE(engine::TestInput::Press(*world, kSurfacePath));
    EXPECT_EQ(urls->opened.size(), 2u);
    // The bridge gets two events per impression and two per tap: 2 after the show, 4 and 6 after
    // the taps, and 8 once the next video is prepared.
    EXPECT_EQ(bridge->Events().size(), 6u);

    // The end hides the panel; the next preparation is the next impression, with its own target.
    world->RunFor(2.0);
    RunUntilShown(0.5);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(DesignEvents().back(), "ad:cross:show:redroof");
    EXPECT_EQ(bridge->Events().size(), 8u);
    EXPECT_EQ(bridge->Events().back().attributes,
              (Attributes{{"source", "façadedeluxeédition"}, {"target", "redroof"}}));
}

// A video not cached yet is passed over for this turn, a second later the next one plays; a
// single cached video replays with an impression of its own each time.
TEST_F(UiVextVideoTest, AVideoNotCachedIsPassedOverAndTheSameVideoReplaysPreparedAfresh) {
    SetVideos({"A", "Missing", "C"}, {"A", "C"});
    UiVextVideo& panel = OpenPanel();
    RunUntilShown(0.5);
    EXPECT_EQ(panel.currentCross.name, "A");
    // The 3 s clip ends and Missing becomes current although its file is absent, so it uses up its
    // turn while the surface stays hidden.
    world->RunFor(3.0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(panel.currentCross.name, "Missing");
    RunUntilShown(1.5);
    EXPECT_EQ(panel.currentCross.name, "C");

    SetVideos({"Solo"}, {"Solo"});
    engine::Prefs::SetInt(UiVextVideo::kIndexKey, 0);
    OpenPanel();
    world->RunFor(10.0);  // three plays and a bit
    // A and C left two impressions in the same log. Solo then starts at about 0, 3, 6 and 9 s of
    // the 10 s run, which adds four.
    EXPECT_EQ(DesignEvents().size(), 2u + 4u);
}

TEST_F(UiVextVideoTest, ACachedFileThatCannotBePlayedIsPassedOverWithoutAnImpression) {
    SetVideos({"Broken", "Good"}, {"Broken", "Good"});
    // Replaces the playable entry SetVideos made for this path. The file itself is on disk, so the
    // failure comes from playing it and not from a missing cache.
    backend->Add((engine::DataPaths::PersistentDataPath() / "Broken.mp4").string(), {16, 16, 3.0, 30.0, 2, true});
    UiVextVideo& panel = OpenPanel();
    world->RunFor(0.5);
    EXPECT_FALSE(Shown());
    RunUntilShown(1.1);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(panel.currentCross.name, "Good");
    EXPECT_EQ(DesignEvents(), std::vector<std::string>{"ad:cross:show:good"});
}

TEST_F(UiVextVideoTest, ALinkThatIsNotHttpIsLoggedAndNotOpened) {
    SetVideos({"Odd"}, {"Odd"});
    Config::GlobalConfig::Advertisement().crossVideos[0].link = "file:///etc/passwd";
    OpenPanel();
    RunUntilShown(0.5);
    engine::LogCapture log;
    ASSERT_TRUE(engine::TestInput::Press(*world, kSurfacePath));
    EXPECT_TRUE(urls->opened.empty());
    EXPECT_TRUE(log.Contains("file:///etc/passwd"));
    // The tap still counts as a click even though no address reaches the opener.
    EXPECT_EQ(DesignEvents().back(), "ad:cross:clicked:odd");
}

TEST_F(UiVextVideoTest, AnEmptyListWarnsOnceAndNeverRetries) {
    SetVideos({}, {});
    // Capturing begins before the panel exists, because the warning can come as early as its
    // start.
    engine::LogCapture log;
    OpenPanel();
    // Five seconds would hold several of the one-second retries, so a single warning shows that an
    // empty list ends the checks.
    world->RunFor(5.0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("No cross video available to play!", engine::LogLevel::Warning));
}

TEST(UiVextVideoInTheGame, TheMainScreenCarriesThePanelAndTheSceneTheReminders) {
    TempDir dir;
    FakeWebNetwork web;  // no tuning server: its address is refused
    Manager::GameOptions options;
    options.dataDirectory = dir.Path();
    options.inMemoryStore = true;
    options.quitOnSignals = false;
    options.configBaseAddress = FakeWebNetwork::RefusedUrl("/");
    // Declared last, so the game is destroyed before the fake network and the data directory it
    // was given.
    Manager::Game game(std::move(options));
    const engine::GameObject* panel = game.World().GetScene().Find("Canvas/Main/UiVextVideo");
    ASSERT_NE(panel, nullptr);
    const UiVextVideo* component = panel->GetComponent<UiVextVideo>();
    ASSERT_NE(component, nullptr);
    // The document must have bound all four references; a renamed child would leave one of them
    // empty.
    EXPECT_TRUE(component->videoPlayer && component->targetObject && component->targetButton && component->targetText);
    const engine::GameObject* reminders = game.World().GetScene().Find("LocalNotification");
    ASSERT_NE(reminders, nullptr);
    EXPECT_NE(reminders->GetComponent<Manager::LocalNotification>(), nullptr);
}

}  // namespace
}  // namespace facadia::test
