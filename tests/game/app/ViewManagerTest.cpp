// The screens and panels on the widgets of the built scene, controls pressed by path.

#include "game/puzzle/PuzzleFixture.h"

#include "game/meta/Map.h"
#include "game/meta/RewardHandler.h"
#include "game/meta/WOFHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/draw/RenderList.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/drive/TestInput.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Toggle.h"

namespace facadia::test {
namespace {

using FacadiaEditor::Scripts::BuildingType;

// Adds two probes to the puzzle fixture, one for sounds and one for visibility. The tests call the
// view directly or press widgets by path, let game time pass, then read the widgets back.
class ViewManagerTest : public PuzzleFixture {
protected:
    /// Pooled sources now playing `clip`.
    static int Playing(const Manager::AudioManager::Clip& clip) {
        // Inactive sources are fetched as well, so the filter counts one only if it is active,
        // playing and holding this clip. Each match adds 1, which lets callers compare the count
        // before and after a press.
        int n = 0;
        for (engine::AudioSource* source :
             Manager::AudioManager::Instance->gameObject().GetComponentsInChildren<engine::AudioSource>(true))
            n += source->gameObject().ActiveSelf() && source->IsPlaying() && source->clip == clip;
        return n;
    }
    // A path that finds nothing counts as not shown, just like an object hidden by itself or
    // through a parent.
    bool Shown(const char* path) const {
        const engine::GameObject* o = world->GetScene().Find(path);
        return o && o->ActiveInHierarchy();
    }
};

TEST_F(ViewManagerTest, TheExtraMovesOfferFillsItsRingAndGivesWayToTheLosePanel) {
    view->ShowExtraMovementsPanel();
    EXPECT_TRUE(view->extraMovementsPanel->ActiveSelf());
    // The ring fills over 5 s, so 2.5 s gives one half. The next 2.6 s bring the total to 5.1 s,
    // just past the end, where the lose panel takes over and the ring is emptied for the next
    // offer.
    Run(2.5);
    EXPECT_NEAR(view->extraMovementsFillImage->FillAmount(), 0.5f, 0.02f);
    EXPECT_FALSE(view->youLosePanel->ActiveSelf());
    Run(2.6);
    EXPECT_TRUE(view->youLosePanel->ActiveSelf());
    EXPECT_FALSE(view->extraMovementsPanel->ActiveSelf());
    EXPECT_EQ(view->extraMovementsFillImage->FillAmount(), 0.0f);
}

TEST_F(ViewManagerTest, HidingTheOfferInTimeCancelsTheLosePanel) {
    view->ShowExtraMovementsPanel();
    Run(4.0);
    view->HideExtraMovementsPanel();
    // This runs to 7 s after the offer opened, well past the 5 s at which the lose panel would
    // have come.
    Run(3.0);
    EXPECT_FALSE(view->youLosePanel->ActiveSelf());
    EXPECT_FALSE(view->extraMovementsPanel->ActiveSelf());
}

TEST_F(ViewManagerTest, TheCancelControlOfTheWaitingPanel) {
    auto& cancel = *view->rewardedVideoRequestCancellationButton;
    // Alone, the panel makes it usable after the maximum wait.
    view->ShowRewardedVideoLoadingPanel();
    EXPECT_FALSE(cancel.interactable);
    // The wait is 5 s: the control is still unusable at 4.9 s and usable at 5.1 s.
    Run(4.9);
    EXPECT_FALSE(cancel.interactable);
    Run(0.2);
    EXPECT_TRUE(cancel.interactable);
    // Only if the panel is still shown then.
    view->HideRewardedVideoLoadingPanel();
    EXPECT_FALSE(cancel.interactable);
    // Showing and hiding at once starts a wait whose panel is gone when it ends. Running 5.1 s
    // past that proves the expired wait leaves the control unusable.
    view->ShowRewardedVideoLoadingPanel();
    view->HideRewardedVideoLoadingPanel();
    Run(5.1);
    EXPECT_FALSE(cancel.interactable);
    // The no-ad notice makes it usable at once.
    view->ShowThereIsNoAdText();
    EXPECT_TRUE(cancel.interactable);
    EXPECT_TRUE(view->thereIsNoAdText->ActiveSelf());
    EXPECT_TRUE(view->rewardedVideoLoadingPanel->ActiveSelf());
}

TEST_F(ViewManagerTest, CaptionsAndBadge) {
    Config::Stats::Instance().currentChallengingLevel = 4;
    Config::Stats::Instance().currentLevel = 12;
    // The flag picks which of the two level numbers is shown. They are set to different values, 4
    // and 12, so a mix-up would show in the caption.
    view->UpdateLevelText(true);
    EXPECT_EQ(view->levelText->text, "challenge 4");
    view->UpdateLevelText();
    EXPECT_EQ(view->levelText->text, "Level 12");

    view->ShowBuildingType(BuildingType::Epic);
    EXPECT_TRUE(view->buildingTypeImage->gameObject().ActiveSelf());
    EXPECT_EQ(view->buildingTypeImage->sprite, view->epicBuildingSprite);
    EXPECT_EQ(view->buildingTypeText->text, "Epic");
    // Going from Epic to Rare without hiding the badge checks that both the picture and the
    // caption are replaced.
    view->ShowBuildingType(BuildingType::Rare);
    EXPECT_EQ(view->buildingTypeImage->sprite, view->rareBuildingSprite);
    EXPECT_EQ(view->buildingTypeText->text, "Rare");
}

TEST_F(ViewManagerTest, ARareLevelShowsItsBadgeWhenItStarts) {
    WriteLevel("Levels_0", 1, LevelJson({Plain(2, 1), Plain(2, 1), Plain(2, 1), Plain(2, 1)}, 0, 1));
    gm->Init(1, false);
    // Init only prepares the level. The badge has to wait for the level to begin, so it must still
    // be hidden here.
    EXPECT_FALSE(view->buildingTypeImage->gameObject().ActiveSelf());
    Begin();
    EXPECT_TRUE(view->buildingTypeImage->gameObject().ActiveSelf());
    EXPECT_EQ(view->buildingTypeText->text, "Rare");
}

TEST_F(ViewManagerTest, TheTransitionRunsItsActionWhileTheCurtainCoversTheScreen) {
    // The action records where the curtain stands when it runs. The starting -1 means it has not
    // run yet, and is told apart from 0, the covering position.
    float curtainAtAction = -1.0f;
    engine::Transform& curtain = view->transition->transform();
    view->ShowTransition([&] { curtainAtAction = curtain.LocalPosition().y; }, 0.5f);
    EXPECT_TRUE(view->transition->ActiveSelf());
    EXPECT_FLOAT_EQ(curtain.LocalPosition().y, 4000.0f) << "off screen while it waits";
    // The action comes 1.5 s after the call: the 0.5 s delay and then 1 s for the curtain to
    // travel from 4000 to 0. It has not run at 1.45 s and has run by 1.55 s. At 2.95 s the curtain
    // has gone on down to -4000.
    Run(1.45);
    EXPECT_EQ(curtainAtAction, -1.0f);
    Run(0.1);
    EXPECT_FLOAT_EQ(curtainAtAction, 0.0f);
    Run(1.4);
    EXPECT_FLOAT_EQ(curtain.LocalPosition().y, -4000.0f);
    EXPECT_TRUE(view->transition->ActiveSelf()) << "parked, not hidden";
}

TEST_F(ViewManagerTest, TheSkipWallButtonPaintsTheWallWhenAnAdvertIsWatched) {
    WriteLevel("Levels_0", 1, LevelJson({Plain(3, 2), Plain(3, 2), Plain(3, 2), Plain(3, 2)}));
    gm->Init(1, false);
    Begin();
    view->ShowSkipSideButton();
    // With a fill rate of 1 the request gets an advert, so the press leads to a card that
    // CloseCard can close. The wall is painted only after that.
    network->settings.fillRate = 1.0;
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Hud/SkipSide"));
    Run(0.2);
    EXPECT_FALSE(view->rewardedVideoLoadingPanel->ActiveSelf()) << "the advert is on screen";
    ASSERT_TRUE(CloseCard());
    Run(0.2);
    EXPECT_TRUE(Side(0).unpaintedCells().empty());
    // The first wall has 3 × 2 = 6 cells. A total of exactly 6 means that the skip painted that
    // wall and none of the other three.
    EXPECT_EQ(gm->PaintedCells(), 6);
}

TEST_F(ViewManagerTest, SettingsAndEscapeWarningSetTheScreenStateAndTheSoundToggleMutes) {
    app->state = Manager::State::Playing;
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Main/Settings"));
    EXPECT_EQ(app->state, Manager::State::Setting);
    EXPECT_TRUE(Shown("Canvas/Settings"));

    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Settings/Window/Sound"));
    EXPECT_TRUE(Manager::AudioManager::Instance->Muted());
    EXPECT_FALSE(world->GetScene().Find("Canvas/Settings/Window/Sound")->GetComponent<engine::Toggle>()->IsOn());
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Settings/Window/Sound"));
    EXPECT_FALSE(Manager::AudioManager::Instance->Muted());

    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Settings/Window/Quit"));
    EXPECT_EQ(app->state, Manager::State::EscapeWarning);
    EXPECT_TRUE(Shown("Canvas/EscapeWarning"));
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/EscapeWarning/Window/Cancel"));
    // The warning was opened over the settings, yet cancelling goes to Main and not back to
    // Setting. The settings window stays open beneath it and is closed separately below.
    EXPECT_EQ(app->state, Manager::State::Main) << "whatever the state was before";
    EXPECT_FALSE(Shown("Canvas/EscapeWarning"));
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Settings/Window/Close"));
    EXPECT_FALSE(Shown("Canvas/Settings"));
    EXPECT_EQ(app->state, Manager::State::Main);

    view->ShowEscapeWarning();
    // Showing the warning must not request a quit by itself; that takes the Confirm press.
    EXPECT_FALSE(game->QuitRequested());
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/EscapeWarning/Window/Confirm"));
    EXPECT_TRUE(game->QuitRequested());
}

TEST_F(ViewManagerTest, EveryControlShowsAPictureAndEveryPressClicks) {
    const auto clip = Manager::AudioManager::Button();
    ASSERT_TRUE(clip);
    int controls = 0;
    const engine::GameObject* canvas = world->GetScene().Find("Canvas");
    ASSERT_TRUE(canvas);
    // Hidden controls are included, since panels that are closed at this moment must have pictures
    // too.
    for (const engine::Selectable* c : canvas->GetComponentsInChildren<engine::Selectable>(true)) {
        ++controls;
        const auto* picture = c->gameObject().GetComponent<engine::Image>();
        EXPECT_TRUE(picture && picture->sprite) << c->gameObject().name << " shows no picture";
    }
    // Without a lower bound, a search that found no controls would let the loop above pass without
    // checking anything.
    EXPECT_GT(controls, 30);

    // Through the event system, through code, and on a control made after the scene was built.
    const int before = Playing(clip);
    // The counts below add up only while earlier clicks are still playing, so the test runs no
    // time of its own between presses. Map, Settings and the first Sound press make three.
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Main/Map"));
    EXPECT_EQ(Playing(clip), before + 1);
    Manager::Map::Hide();  // the map opened over the main screen
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Main/Settings"));
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Settings/Window/Sound"));
    EXPECT_EQ(Playing(clip), before + 3) << "the toggle clicks before it mutes";
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Settings/Window/Sound"));
    EXPECT_EQ(Playing(clip), before + 3) << "the click that unmutes comes while still muted";
    const auto levelButton = engine::Resources::Load<engine::GameObject>("UI/ChallengingLevelButton");
    ASSERT_TRUE(levelButton);
    auto& made = *world->GetScene().Instantiate(*levelButton, &world->GetScene().Find("Canvas")->transform())
                      .GetComponent<engine::Button>();
    // Set here so that the result does not depend on how the loaded button was saved.
    made.interactable = true;
    made.Press();
    EXPECT_EQ(Playing(clip), before + 4);
    // A control that cannot be used is silent.
    made.interactable = false;
    made.Press();
    EXPECT_EQ(Playing(clip), before + 4);
}

TEST_F(ViewManagerTest, TheWinPanelShowsThePlainRewardWithItsClaimControlsOrTheWheel) {
    const auto winClip = Manager::AudioManager::Win(), wheelClip = Manager::AudioManager::WofAppear();
    EXPECT_FALSE(view->winLoadingClaimButton->gameObject().ActiveSelf());

    view->ShowWinObject(40, false);
    EXPECT_TRUE(view->winObject->gameObject().ActiveSelf());
    // The panel opens at three times its size and zooms down to 1 within a second. Its z scale is
    // 0 throughout, so comparing with a plain scale of 1 would fail.
    EXPECT_EQ(view->winObject->transform().LocalScale(), glm::vec3(3, 3, 0));
    EXPECT_TRUE(view->rewardObject->ActiveSelf());
    EXPECT_EQ(view->levelReward->text, "0") << "the card counts its reward in";
    EXPECT_EQ(view->multiplierText->text, "Claim X3");
    EXPECT_FALSE(view->wof->gameObject().ActiveSelf());
    EXPECT_EQ(Playing(winClip), 1);
    EXPECT_EQ(Playing(wheelClip), 0);
    Run(1.0);
    EXPECT_EQ(view->winObject->transform().LocalScale(), glm::vec3(1, 1, 0));
    view->HideWinObject();

    view->ShowWinObject(90, true);
    EXPECT_FALSE(view->rewardObject->ActiveSelf());
    EXPECT_TRUE(view->wof->gameObject().ActiveSelf());
    EXPECT_FALSE(view->wof->RewardedSponge().empty()) << "the wheel was initialised";
    EXPECT_GT(Playing(wheelClip), 0);
    // The claim controls are asked for even though the wheel is up. None may appear, neither at
    // once nor later when the decline control would normally come in.
    view->ShowClaimButton(true);
    Run(6.0);
    for (const char* control : {"Claim", "ClaimAd", "NoThanks", "LoadingClaim"})
        EXPECT_FALSE(Shown((std::string("Canvas/Win/Reward/") + control).c_str())) << control << ": no claim beside the wheel";

    // The caption follows the placement in force each time the panel opens.
    view->HideWinObject();
    view->multiplierText->text = "stale";
    world->Step();
    // The object is activated directly, without ShowWinObject, so the caption must be refreshed by
    // the panel's opening itself.
    view->winObject->gameObject().SetActive(true);
    world->Step();
    EXPECT_EQ(view->multiplierText->text, "Claim X3");
}

TEST_F(ViewManagerTest, TheDeclineControlComesAfterTheDelayOnlyWithAVideoAndClaimsThePlainReward) {
    const float delay = static_cast<float>(Config::GlobalConfig::Advertisement().noThanksDelayTime);
    for (const bool withAd : {false, true}) {
        SCOPED_TRACE(withAd ? "video ready" : "no video");
        view->ShowWinObject(40, false);
        view->ShowClaimButton(withAd);
        EXPECT_EQ(Shown("Canvas/Win/Reward/Claim"), !withAd);
        EXPECT_EQ(Shown("Canvas/Win/Reward/ClaimAd"), withAd);
        EXPECT_FALSE(Shown("Canvas/Win/Reward/LoadingClaim"));
        // Checking 0.1 s before and 0.1 s after the configured delay pins the moment the decline
        // control appears. Without a video it never comes, because the plain Claim is already
        // there.
        Run(delay - 0.1);
        EXPECT_FALSE(Shown("Canvas/Win/Reward/NoThanks"));
        Run(0.2);
        EXPECT_EQ(Shown("Canvas/Win/Reward/NoThanks"), withAd);
        view->HideWinObject();
    }

    const std::int32_t balance = app->Gem();
    // ShowWinObject only displays a reward; this call sets up the one a claim pays out. Both get
    // 40 so that the card and the balance agree.
    Manager::RewardHandler::Instance->PrepareWinReward(40);
    view->ShowWinObject(40, false);
    view->ShowClaimButton(true);
    Run(delay + 0.1);
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Win/Reward/NoThanks"));
    EXPECT_FALSE(Shown("Canvas/Win/Reward/ClaimAd"));
    EXPECT_FALSE(Shown("Canvas/Win/Reward/NoThanks"));
    RunUntil([&] { return !view->winObject->gameObject().ActiveSelf(); });
    EXPECT_EQ(app->Gem(), balance + 40) << "the plain reward, no video needed";
    EXPECT_EQ(Config::Stats::Instance().gemCount, balance + 40);
}

TEST_F(ViewManagerTest, TheGemBurstStartsAtItsTargetAtTheLargerOfAmountAndMinimumRate) {
    engine::RectTransform* target = Manager::RewardHandler::Instance->completeLevelGem.Get();
    ASSERT_TRUE(target);
    struct Case {
        int amount;
        float interval;
        float rate;
    };
    // The minimum rate is 30: an amount of 5 is raised to 30, while 120 stays as it is. The
    // interval becomes the burst's start delay.
    for (const Case& c : {Case{5, 0.0f, 30.0f}, Case{120, 2.0f, 120.0f}}) {
        SCOPED_TRACE(c.amount);
        view->EmitGem(c.amount, target, c.interval);
        const engine::ParticleSystem& burst = *view->gemParticle;
        EXPECT_EQ(burst.rateOverTime, c.rate);
        EXPECT_EQ(burst.startDelay, c.interval);
        EXPECT_TRUE(burst.IsPlaying());
        EXPECT_EQ(burst.transform().Position(), target->transform().Position());
    }
    view->ShowPraiseParticle({300.0f, 1200.0f, 0.0f});
    // No frame has run since the call, so all 50 particles are emitted at once and not over time.
    EXPECT_EQ(view->praiseParticle->ParticleCount(), 50);
    EXPECT_EQ(view->praiseParticle->transform().Position(), glm::vec3(300.0f, 1200.0f, 0.0f));
}

TEST_F(ViewManagerTest, TheGemCounterShowsTheBalance) {
    app->SetGem(1234);
    EXPECT_EQ(view->gemCount->text, "1234");
}

TEST_F(ViewManagerTest, HoldingQOpensTheExtraMovesOfferOnlyInDebugMode) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug mode" : "normal play");
        Config::GlobalConfig::SetDebugMode(debug);
        // The key and the panel are both put back at the end of each pass. Otherwise the key would
        // still be down when the next pass begins, and a panel left open would hide whether Q had
        // opened it.
        engine::InputSystem::Ensure(*world).Queue(engine::InputEvent::Key(engine::KeyCode::Q, true));
        world->Step();
        EXPECT_EQ(view->extraMovementsPanel->ActiveSelf(), debug);
        engine::InputSystem::Ensure(*world).Queue(engine::InputEvent::Key(engine::KeyCode::Q, false));
        world->Step();
        view->HideExtraMovementsPanel();
    }
}

TEST_F(ViewManagerTest, LeavingALostLevelShowsTheMainViewWithItsPreviewAndTheChallengingMenu) {
    PlayChallenging({Plain(3, 2), Plain(3, 2), Plain(3, 2), Plain(3, 2)}, 1);
    app->StartLevelRequest();
    gm->Lose();
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/YouLose/Leave"));
    // Leaving goes through the transition, so the main view is checked only once that has
    // finished.
    RunUntil([&] { return !view->CurrentTransition().IsActive(); });
    EXPECT_FALSE(view->youLosePanel->ActiveSelf());
    EXPECT_TRUE(view->mainViewObject->gameObject().ActiveSelf());
    EXPECT_EQ(view->mainViewObject->transform().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(view->challenginLevelsMenu->ActiveSelf());
    EXPECT_EQ(view->levelText->text, "Level 1");
    EXPECT_FALSE(Manager::GameManager::currentLevelIsChallenging) << "the normal level is prepared as the preview";
    EXPECT_EQ(app->state, Manager::State::Main);
}

TEST_F(ViewManagerTest, ThePlayControlStartsTheLevelAndTheZoomedMainViewLetsSwipesThrough) {
    // The last argument leaves the level prepared but not begun, so that the Play control is what
    // starts it.
    Play({Plain(3, 2), Plain(3, 2), Plain(3, 2), Plain(3, 2)}, 1, false);
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Main/Play"));
    EXPECT_EQ(app->state, Manager::State::Playing);
    EXPECT_TRUE(view->skipSideButton->gameObject().ActiveSelf());
    RunUntil([&] { return gm->state == Manager::GameState::Playing; });
    Run(1.0);
    EXPECT_EQ(view->mainViewObject->transform().LocalScale(), glm::vec3(7, 7, 0));
    EXPECT_TRUE(view->mainViewObject->gameObject().ActiveSelf()) << "zoomed out of view, not hidden";
    EXPECT_TRUE(view->tutorial->ActiveSelf());
    // The drag goes 200 pixels to the right from the middle of the screen, across the main view
    // that is still active at seven times its size. If that view caught the input, the sponge
    // would not move. It slides to column 2, the last of a wall 3 cells wide, and this first move
    // also dismisses the tutorial.
    engine::TestInput::Drag(*world, {540, 960}, {740, 960}, 4);
    Settle();
    EXPECT_EQ(SpongeAt(), glm::ivec2(2, 0));
    EXPECT_FALSE(view->tutorial->ActiveSelf());
}

// The card counts its reward up at the count-in's pace as it comes in, one step a frame at most,
// the last step only what is left; a claim while it counts shows the whole reward at once, which
// is what the balance gains.
TEST_F(ViewManagerTest, TheWinCardCountsItsRewardUpAndEndsExactlyOnIt) {
    // The step grows with the reward so that a large one still finishes in about a second. For 61
    // the step is 2, giving 0, 2, 4 up to 60 and then 61, so the last step is only 1. For 301 the
    // step is 6, and it goes from 300 to 301.
    struct Case {
        int reward, step;
    };
    for (const Case c : {Case{40, 1}, Case{61, 2}, Case{301, 6}}) {
        SCOPED_TRACE(c.reward);
        view->ShowWinObject(c.reward, false);
        std::vector<int> shown{std::stoi(view->levelReward->text)};
        for (int frame = 0; frame < 1100; ++frame) {  // 1 ms frames
            Frame();
            // Only changes are recorded, so frames without a step leave no trace, while a frame
            // that took two steps at once would leave a gap and fail the comparison.
            if (const int now = std::stoi(view->levelReward->text); now != shown.back()) shown.push_back(now);
        }
        std::vector<int> expected;
        for (int n = 0; n < c.reward; n += c.step) expected.push_back(n);
        expected.push_back(c.reward);
        EXPECT_EQ(shown, expected);
        view->HideWinObject();
    }

    const std::int32_t balance = app->Gem();
    Manager::RewardHandler::Instance->PrepareWinReward(43);
    view->ShowWinObject(43, false);
    view->ShowClaimButton(false);
    Run(0.6);  // the panel has zoomed in far enough for the claim to be on screen
    ASSERT_NE(view->levelReward->text, "43") << "still counting";
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Win/Reward/Claim"));
    // No time is run between the press and these checks: the card jumps to 43 and the saved record
    // gains the whole reward, whatever number was showing.
    EXPECT_EQ(view->levelReward->text, "43");
    EXPECT_EQ(Config::Stats::Instance().gemCount, balance + 43);
    Run(0.5);
    EXPECT_EQ(view->levelReward->text, "43") << "and stays on it";
}

// A claim's gems fly from the won building, on the win panel's stage, into the gem beside the
// counter: drawn over the panel, each landing there as it goes.
TEST_F(ViewManagerTest, AClaimsGemsFlyFromTheBuildingIntoTheCounter) {
    const glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
    // The midpoint of two opposite corners is the centre in world space, whatever the pivot or
    // scale of the rectangle.
    const auto centre = [](const engine::RectTransform& r) {
        const auto c = r.WorldCorners();
        return glm::vec2(c[0] + c[2]) * 0.5f;
    };
    Manager::RewardHandler::Instance->PrepareWinReward(45);
    view->ShowWinObject(45, false);
    view->ShowClaimButton(false);
    // After a second the panel has finished zooming, so the stage's centre measured below is its
    // resting place.
    Run(1.0);
    ASSERT_TRUE(engine::TestInput::Press(*world, "Canvas/Win/Reward/Claim"));
    const glm::vec2 stage = centre(*Manager::RewardHandler::Instance->completeLevelGem);
    const glm::vec2 counter = centre(*view->gemCounterIcon);
    const engine::GameObject* gems = &view->gemParticle->gameObject();

    engine::RenderList list;
    std::size_t most = 0;
    // The minima start far above any distance on screen and the maximum at 0, so that the first
    // sample replaces them.
    float nearestStart = 1e9f, nearestLanding = 1e9f, biggestIcon = 0.0f;
    for (int frame = 0; frame < 2500; ++frame) {
        Frame();
        if (frame % 4 != 0) continue;  // looked at every 4 ms
        list.Collect(world->GetScene(), screen);
        std::vector<glm::vec2> drawn;
        // The gems are looked for in what is drawn, not in the particle system, so the test also
        // proves that they reach the screen.
        for (const engine::CanvasDraw& canvas : list.canvases)
            for (const engine::UiDraw& w : canvas.widgets)
                if (w.object == gems && w.kind == engine::UiDraw::Kind::Particle) drawn.push_back((w.corners[0] + w.corners[2]) * 0.5f);
        most = std::max(most, drawn.size());
        biggestIcon = std::max(biggestIcon, view->gemCounterIcon->transform().LocalScale().x);
        // The count and the icon's size are taken before this, so they are followed even when no
        // gem is drawn. What comes after needs at least one gem, both for the first and last
        // elements and for the widget lookup.
        if (drawn.empty()) continue;
        // The oldest is drawn first, the newest last.
        nearestStart = std::min(nearestStart, glm::length(drawn.back() - stage));
        nearestLanding = std::min(nearestLanding, glm::length(drawn.front() - counter));
        EXPECT_EQ(list.FindWidget(gems)->sprite, view->gemParticle->sprite);
    }
    EXPECT_GE(most, 20u) << "a burst of gems";
    EXPECT_LT(nearestStart, 0.05f * screen.y) << "born on the building's stage";
    EXPECT_LT(nearestLanding, 0.01f * screen.y) << "landing on the counter's gem";
    EXPECT_GT(biggestIcon, 1.1f) << "the counter's gem swells as they land";
    EXPECT_EQ(view->gemCounterIcon->transform().LocalScale(), glm::vec3(1.0f)) << "and settles";
    // Together with the icon back at exactly 1, this shows the burst is over within the 2.5 s and
    // leaves no gem behind.
    EXPECT_EQ(view->gemParticle->ParticleCount(), 0);
}

}  // namespace
}  // namespace facadia::test
