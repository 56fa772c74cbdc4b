// The hint of a challenging level, played through the real scene: the control, the rewarded video
// closed on the house-ad card, and what the player is shown afterwards.

#include "PuzzleFixture.h"

#include "game/puzzle/HintController.h"

#include "game/puzzle/solver/SlideHint.h"
#include "game/puzzle/solver/Solver.h"

#include "sdk/ads/HouseAdScreen.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"
#include "support/RandomWall.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <array>
#include <map>
#include <unordered_map>
#include <tuple>

namespace facadia::test {
namespace {

using Building::Dir;
using Manager::GameState;
using Manager::HintController;

// An exhaustive search over (sponge cell, painted cells), sliding cell by cell on the grid: it
// shares nothing with the game's model and solver but the wall's layout and paint as read.
class BruteForce {
public:
    explicit BruteForce(const Building::Wall& w) : _w(w) {
        for (int i = 0; i < _w.Cells(); ++i)
            if (!_w.IsBlockAt(i)) _goal.Set(i);
    }

    struct State {
        int at = 0;
        std::array<std::uint64_t, 2> painted{};  // a bit per cell; walls have at most 128
        bool operator==(const State& o) const { return at == o.at && painted == o.painted; }
        bool Has(int i) const { return (painted[static_cast<std::size_t>(i / 64)] >> (i % 64)) & 1u; }
        void Set(int i) { painted[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64); }
    };
    struct Hash {
        std::size_t operator()(const State& s) const {
            return std::hash<std::uint64_t>()(s.painted[0] * 1000003u ^ s.painted[1]) ^ static_cast<std::size_t>(s.at);
        }
    };

    State From(glm::ivec2 at) const {
        State s;
        s.at = _w.Index(at.x, at.y);
        for (int i = 0; i < _w.Cells(); ++i)
            if (_w.IsPaintedAt(i)) s.Set(i);
        return s;
    }
    State Slide(State s, int d) const {
        const int dx[] = {0, 0, -1, 1}, dy[] = {1, -1, 0, 0};
        int x = s.at % _w.Width(), y = s.at / _w.Width();
        while (true) {
            const int nx = x + dx[d], ny = y + dy[d];
            if (nx < 0 || ny < 0 || nx >= _w.Width() || ny >= _w.Height() || _w.IsBlockAt(_w.Index(nx, ny))) break;
            x = nx, y = ny;
            s.Set(_w.Index(x, y));
        }
        s.at = _w.Index(x, y);
        return s;
    }
    bool Done(const State& s) const {
        return (s.painted[0] & _goal.painted[0]) == _goal.painted[0] && (s.painted[1] & _goal.painted[1]) == _goal.painted[1];
    }
    /// Fewest slides that finish the wall from `start`; -1 when none does.
    int Minimum(const State& start) const {
        if (Done(start)) return 0;
        std::unordered_map<State, int, Hash> seen{{start, 0}};
        std::deque<State> queue{start};
        while (!queue.empty()) {
            const State s = queue.front();
            queue.pop_front();
            const int depth = seen[s];
            for (int d = 0; d < 4; ++d) {
                const State n = Slide(s, d);
                if (n.at == s.at) continue;
                if (Done(n)) return depth + 1;
                if (seen.emplace(n, depth + 1).second) queue.push_back(n);
            }
        }
        return -1;
    }

private:
    const Building::Wall& _w;
    State _goal;  // every paintable cell painted
};

std::string LevelName(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", n);
    return name;
}

// Wall 0 needs some thought: obstacles split the rows, the start is in a corner.
const Picture kTwisty{"..#.", ".#..", "....", "S..#"};

class HintTest : public PuzzleFixture {
protected:
    HintController& Hint() { return *HintController::Instance; }
    bool Offered() const {
        return HintController::Instance->button && HintController::Instance->button->gameObject().ActiveSelf();
    }
    void SwipeAndSettle(char dir) {
        Swipe(dir);
        Settle();
    }
    /// Presses the control and watches the video to its end on the house-ad card.
    void WatchHint() {
        network->settings.fillRate = 1.0;
        ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Hud/Hint"));
        RunUntil([&] { return network->Screen()->CardShowing(); }, 2.0);
        Run(network->settings.rewardedSeconds + 0.2);
        ASSERT_TRUE(CloseAd());
        RunUntil([&] { return !Hint().WaitingForVideo(); }, 1.0);
    }
};

TEST_F(HintTest, AfterAWrongSlideTheArrowShowsTheFirstSlideOfAShortestLineForTwoSeconds) {
    PlayChallenging({kTwisty, Plain(3, 4), Plain(4, 4), Plain(3, 4)}, 40);
    ASSERT_TRUE(Offered());
    const BruteForce brute(Side(0).Rules());
    // A slide that moves the sponge but starts no shortest line.
    const BruteForce::State start = brute.From(SpongeAt());
    const int best = brute.Minimum(start);
    ASSERT_GT(best, 1);
    int wrong = -1;
    for (int d = 0; d < 4 && wrong < 0; ++d) {
        const BruteForce::State n = brute.Slide(start, d);
        if (n.at != start.at && brute.Minimum(n) >= best) wrong = d;
    }
    ASSERT_GE(wrong, 0);
    SwipeAndSettle(Building::kDirLetters[wrong]);

    const BruteForce::State here = brute.From(SpongeAt());
    const int left = brute.Minimum(here);
    WatchHint();
    ASSERT_TRUE(Hint().ShownSlide()) << Hint().MessageShown();
    const int d = static_cast<int>(*Hint().ShownSlide());
    EXPECT_EQ(brute.Minimum(brute.Slide(here, d)), left - 1) << "slide " << Building::kDirLetters[d];
    EXPECT_NE(world->GetScene().Find("Building/Side0/Cells/HintArrow"), nullptr) << "the arrow lies on the wall in play";
    EXPECT_EQ(gm->state, GameState::Playing);

    Run(HintController::kArrowSeconds - 0.3);
    EXPECT_TRUE(Hint().ShownSlide());
    Run(0.4);
    EXPECT_FALSE(Hint().ShownSlide()) << "the arrow stays two seconds";
    EXPECT_TRUE(Hint().MessageShown().empty());

    // Followed, the arrow goes with the slide it showed: it never points from a cell left behind.
    WatchHint();
    ASSERT_TRUE(Hint().ShownSlide());
    SwipeAndSettle(Building::kDirLetters[static_cast<int>(*Hint().ShownSlide())]);
    EXPECT_FALSE(Hint().ShownSlide());
    EXPECT_EQ(world->GetScene().Find("Building/Side0/Cells/HintArrow"), nullptr);
}

// Every wall of every shipped challenging level, from where the sponge starts: the arrow shows a
// first slide of a shortest line as the exhaustive search counts it, its tail in the sponge's cell
// and the picture's right (as the quad lays it out) pointing along that slide on the screen.
class ShippedHintTest : public HintTest {
protected:
    ShippedHintTest() { step = engine::FixedStepClock::kPlayStep; }
};

TEST_F(ShippedHintTest, OnEveryShippedChallengingWallTheArrowLeavesTheSpongesCellAlongAShortestLinesFirstSlide) {
    const auto quad = engine::Primitives::Get(engine::PrimitiveType::Quad);
    glm::vec3 pictureRight(0.0f);  // the local direction in which the picture's u grows
    for (const auto& v : quad->vertices) pictureRight += (v.uv.x - 0.5f) * v.position;
    pictureRight = glm::normalize(pictureRight);
    const auto* camera = engine::Camera::Main(world->GetScene());
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen(1080.0f, 1920.0f);
    auto onScreen = [&](glm::vec3 p) { return glm::vec2(camera->WorldToScreenPoint(p, screen)); };

    const std::filesystem::path shipped = std::filesystem::path(std::getenv("FACADIA_SOURCE_DIR")) / "content/Resources/ChallengingLevels_0";
    int walls = 0;
    for (int n = 1; std::filesystem::exists(shipped / (LevelName(n) + ".json")); ++n) {
        std::ifstream in(shipped / (LevelName(n) + ".json"));
        const std::string json((std::istreambuf_iterator<char>(in)), {});
        WriteLevel("ChallengingLevels_0", n, json);
        gm->Init(n, true);
        Begin();
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(testing::Message() << "challenge " << n << ", wall " << k);
            RunUntil([&] { return gm->CurrentSideIndex() == k && gm->state == GameState::Playing; }, 10.0);
            const BruteForce brute(Side(k).Rules());
            const BruteForce::State start = brute.From(SpongeAt());
            const int best = brute.Minimum(start);
            ASSERT_GT(best, 0);
            gm->remainingMovements = 1000;  // the words about a short budget are another test's
            Hint().ShowHint();
            ASSERT_TRUE(Hint().ShownSlide()) << Hint().MessageShown();
            const Dir d = *Hint().ShownSlide();
            EXPECT_EQ(brute.Minimum(brute.Slide(start, static_cast<int>(d))), best - 1) << "slide " << Building::kDirLetters[static_cast<int>(d)];

            const engine::GameObject* arrow = world->GetScene().Find("Building/Side" + std::to_string(k) + "/Cells/HintArrow");
            ASSERT_NE(arrow, nullptr);
            const glm::vec2 from = onScreen(Side(k).CellAt(SpongeAt().x, SpongeAt().y).transform().Position());
            const glm::ivec2 next = SpongeAt() + Building::StepOf(d);
            const glm::vec2 to = onScreen(Side(k).CellAt(next.x, next.y).transform().Position());
            const glm::vec2 along = glm::normalize(to - from);
            const glm::vec2 centre = onScreen(arrow->transform().Position());
            const glm::vec2 tip = onScreen(arrow->transform().TransformPoint(pictureRight * 0.5f));
            const glm::vec2 tail = onScreen(arrow->transform().TransformPoint(-pictureRight * 0.5f));
            EXPECT_GT(glm::dot(glm::normalize(tip - tail), along), 0.99f) << "the arrow points along the slide";
            EXPECT_LT(glm::length(tail - from), 0.5f * glm::length(to - from)) << "its tail is in the sponge's cell";
            EXPECT_GT(glm::dot(centre - from, along), 0.0f);
            ++walls;

            // On to the next wall by a shortest line.
            const Building::Solution line = Building::Solver(Side(k).Rules()).SolveFrom(SpongeAt(), Building::Solver::PaintedMask(Side(k).Rules()));
            ASSERT_TRUE(line.Solved());
            for (char dir : line.moves) {
                Move(dir);
                Settle();
            }
        }
        RunUntil([&] { return gm->state == GameState::Win || app->Completions().size() >= static_cast<std::size_t>(n); }, 20.0);
        gm->state = GameState::NotPlaying;
    }
    EXPECT_EQ(walls, 80) << "the twenty shipped challenges";
}

TEST_F(HintTest, ABudgetTooSmallForTheRestOfTheBuildingIsSaidInWordsWithNoArrow) {
    // Four slides for wall 0, three for each plain wall: thirteen, and five moves left.
    PlayChallenging({{"...", "S.#"}, Plain(3, 2), Plain(3, 2), Plain(3, 2)}, 5);
    WatchHint();
    EXPECT_EQ(Hint().MessageShown(), HintController::kTooFewMovesText);
    EXPECT_FALSE(Hint().ShownSlide());
    EXPECT_EQ(gm->state, GameState::Playing);
    Run(HintController::kMessageSeconds + 0.1);
    EXPECT_TRUE(Hint().MessageShown().empty());
}

TEST_F(HintTest, CancellingTheVideoWaitLeavesTheLevelPlayingAndTheLateVideoShowsNothing) {
    PlayChallenging({kTwisty, Plain(3, 4), Plain(4, 4), Plain(3, 4)}, 40);
    network->settings.fillRate = 1.0;
    // The video is slower to come than the wait the panel allows before it offers to cancel.
    network->settings.latencySeconds = Config::GlobalConfig::rewardedVideoMaxWaitingTime + 1.0f;
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Hud/Hint"));
    ASSERT_TRUE(view->rewardedVideoLoadingPanel->ActiveSelf());
    world->Step();
    EXPECT_FALSE(Offered()) << "one wait at a time";
    RunUntil([&] { return view->rewardedVideoRequestCancellationButton->interactable; }, 6.0);
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/RewardedVideoLoading/Window/Cancel"));
    EXPECT_FALSE(view->rewardedVideoLoadingPanel->ActiveSelf());
    Run(3.0);  // past the video's late answer
    EXPECT_EQ(gm->state, GameState::Playing);
    EXPECT_FALSE(view->youLosePanel->ActiveSelf());
    EXPECT_FALSE(network->Screen()->CardShowing());
    EXPECT_FALSE(Hint().ShownSlide());
    EXPECT_TRUE(Offered());
    const int moves = gm->remainingMovements;
    SwipeAndSettle('R');
    EXPECT_EQ(gm->remainingMovements, moves - 1) << "the level still takes slides";
}

TEST_F(HintTest, ANormalLevelOffersNoHint) {
    Play({kTwisty, Plain(3, 4), Plain(4, 4), Plain(3, 4)});
    world->Step();
    EXPECT_FALSE(Offered());
}

TEST_F(HintTest, UnderAnOlderTuningDocumentWithoutThePlacementTheHintStillPlays) {
    std::ifstream in(std::string(std::getenv("FACADIA_SOURCE_DIR")) + "/content/remote/1/config.txt");
    const std::string document((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(document.find("\"hint\""), std::string::npos) << "the sample is meant to predate the hint";
    ASSERT_TRUE(Config::GlobalConfig::SetData(document));
    for (int group : {0, 1}) {
        Config::GlobalConfig::SetGroup(group);
        EXPECT_EQ(Config::GlobalConfig::Advertisement().hint.zones,
                  std::vector<std::string>{Config::GlobalConfigData::Advertisement::kHintZone});
    }
    PlayChallenging({kTwisty, Plain(3, 4), Plain(4, 4), Plain(3, 4)}, 40);
    WatchHint();
    EXPECT_TRUE(Hint().ShownSlide()) << Hint().MessageShown();
}

// The query keeps every proven line it finds and answers positions along it without a search:
// those answers must be as shortest as fresh ones, for a player who follows the hints and for one
// who strays from them and asks again.
TEST(HintQuery, AnswersAlongFollowedAndStrayingPlaysAreShortestOnRandomWalls) {
    levels::Rng rng(2024);
    int walls = 0;
    for (int trial = 0; trial < 200 && walls < 25; ++trial) {
        const Building::Wall layout = RandomWall(rng, 4 + trial % 2, 4, 2 + trial % 3);
        if (!Building::Solver(layout).CanPaintAll()) continue;
        ++walls;
        const Building::SlideHintQuery query(layout);
        Building::Wall wall = layout;
        glm::ivec2 at = wall.Start();
        wall.Paint(at.x, at.y);
        for (int step = 0; !wall.Done() && step < 40; ++step) {
            const BruteForce brute(wall);
            const BruteForce::State here = brute.From(at);
            const Building::SlideHint hint = query.Next(at, wall);
            ASSERT_TRUE(hint.next && hint.shortest) << "wall " << trial << " step " << step;
            ASSERT_EQ(hint.slidesLeft, brute.Minimum(here)) << "wall " << trial << " step " << step;
            ASSERT_EQ(brute.Minimum(brute.Slide(here, static_cast<int>(*hint.next))), hint.slidesLeft - 1);
            // Every third step strays: the first other slide that moves and leaves the wall finishable.
            Building::Dir d = *hint.next;
            if (step % 3 == 2)
                for (int k = 0; k < 4; ++k)
                    if (static_cast<Building::Dir>(k) != *hint.next && wall.SlideLength(at, static_cast<Building::Dir>(k)) > 0 &&
                        brute.Minimum(brute.Slide(here, k)) > 0) {
                        d = static_cast<Building::Dir>(k);
                        break;
                    }
            at = wall.Play(at, d);
        }
        EXPECT_GT(query.Kept(), 0u);
    }
    EXPECT_GE(walls, 10);
}

}  // namespace
}  // namespace facadia::test
