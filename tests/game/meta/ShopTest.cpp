// The sponge shop: buying at the growing price, selecting, the not-enough-gems popup, locked
// pictures, and dragging between the two pages.

#include "game/meta/MetaFixture.h"

#include "game/meta/SpongeMenu.h"
#include "game/meta/SpongeReveal.h"

#include "engine/resources/Resources.h"

namespace facadia::test {
namespace {

using Manager::SpongeMenu;
using Manager::SpongeMenuItem;

// Plays the sponge shop through its own controls and checks the record, the gem total and the
// slots' pictures together. Each test first states what is owned and how many gems there are; the
// helper writes that to the record and then fills the shop from it again, in that order, because
// the slots are built from the record. The price grows by 50 with each buyable sponge owned, which
// is why the tests pick their gems to match the number owned. The page tests send raw pointer
// events, and the last test follows the reveal that a purchase lays over the shop.
class ShopTest : public MetaFixture {
protected:
    void SetUp() override {
        MetaFixture::SetUp();
        shop = SpongeMenu::instance;
        ASSERT_NE(shop, nullptr);
    }
    /// Owns exactly the first `n` buyable sponges, with `gems` gems, and opens the shop afresh.
    void Own(int n, int gems) {
        Config::Stats& stats = Config::Stats::Instance();
        const auto buyable = Config::GlobalConfig::Shop().GetBuyableSpongeList();
        std::vector<std::string> owned;
        // Sponges that are not for sale stay owned, so only the buyable ones, which set the price,
        // are replaced.
        for (const std::string& id : stats.unlockedSponges)
            if (std::none_of(buyable.begin(), buyable.end(), [&](const auto& s) { return s.id == id; })) owned.push_back(id);
        // The number asked for must not exceed the length of the buyable list, which is indexed
        // unchecked.
        for (int i = 0; i < n; ++i) owned.push_back(buyable[static_cast<std::size_t>(i)].id);
        stats.unlockedSponges = owned;
        // With one or more owned, the first buyable sponge is the selected one, and the tests look
        // for it in slot 0.
        stats.selectedSpongeId = n > 0 ? buyable[0].id : "";
        app->SetGem(gems);
        Reopen();
    }
    /// The shop filled again from the record, then opened through the main screen's control.
    void Reopen() {
        view->HideSpongeMenu();
        world->Step();
        // Init runs again on the same object, so the instance pointer and the old selection are
        // cleared first, as at a fresh start.
        SpongeMenu::instance = nullptr;
        shop->selectedSponge = {};
        shop->Init();
        ASSERT_TRUE(Press("Canvas/Main/Shop"));
        ASSERT_EQ(app->state, Manager::State::Shop);
    }
    std::vector<std::string> Owned() const { return Config::Stats::Instance().unlockedSponges; }
    static std::shared_ptr<const engine::Sprite> Sprite(std::string_view path) {
        // The picture checks compare pointers, so they rely on loading the same path twice giving
        // the same object.
        return engine::Resources::Load<engine::Sprite>(path);
    }
    glm::vec2 Centre() const { return {540.0f, 1000.0f}; }

    SpongeMenu* shop = nullptr;
};

TEST_F(ShopTest, GemsExactlyAtThePriceBuyARandomLockedSpongeAndThePriceRises) {
    // Two owned make the price 2 times 50, exactly the gems given; the purchase makes it three
    // owned and so 150.
    Own(2, 100);
    EXPECT_EQ(shop->unlockPrice->text, "100");
    const auto before = Owned();
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Buy"));

    EXPECT_EQ(app->Gem(), 0);
    EXPECT_EQ(Config::Stats::Instance().gemCount, 0);
    ASSERT_EQ(Owned().size(), before.size() + 1);
    // The choice is random, so the test learns it from the record, where a new sponge is added at
    // the end.
    const std::string bought = Owned().back();
    EXPECT_EQ(Config::Stats::Instance().selectedSpongeId, bought);
    EXPECT_NE(SavedStats().find("\"gemCount\":0"), std::string::npos) << SavedStats();
    EXPECT_TRUE(Sent("sink play " + bought + " 100")) << "the price paid, before the rise";
    EXPECT_EQ(shop->unlockPrice->text, "150");
    ASSERT_TRUE(shop->selectedSponge);
    EXPECT_EQ(shop->selectedSponge->Id(), bought);
    EXPECT_FALSE(shop->selectedSponge->IsLocked());
    EXPECT_FALSE(shop->selectedSponge->IsReward());
    EXPECT_EQ(shop->selectedSponge->backGround->sprite, Sprite(SpongeMenuItem::kSelectedFrame));
    EXPECT_EQ(shop->selectedSponge->backGround->color, glm::vec4(1.0f));
    EXPECT_EQ(shop->items[0]->backGround->sprite, Sprite(SpongeMenuItem::kAvailableFrame)) << "the old one deselected";
}

TEST_F(ShopTest, WithNoBuyableSpongeOwnedThePriceIsZeroAndAPurchaseIsFree) {
    Own(0, 0);
    EXPECT_EQ(shop->unlockPrice->text, "0");
    const std::size_t before = Owned().size();
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Buy"));
    ASSERT_EQ(Owned().size(), before + 1);
    // One sponge is owned now, so the price has left zero and the next purchase costs 50.
    EXPECT_EQ(SpongeMenu::CalculateUnlockPrice(), 50);
    EXPECT_EQ(shop->unlockPrice->text, "50");
    EXPECT_EQ(app->Gem(), 0);
    EXPECT_TRUE(Sent("sink play " + Config::Stats::Instance().selectedSpongeId + " 0"));
    EXPECT_FALSE(shop->NoMoneyPopupShown());
}

TEST_F(ShopTest, TooFewGemsShowThePopupThatItsCloseControlPutsAway) {
    // One owned sponge makes the price 50, so 49 is one gem short.
    Own(1, 49);
    const auto before = Owned();
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Buy"));
    EXPECT_TRUE(shop->NoMoneyPopupShown());
    EXPECT_EQ(Owned(), before);
    EXPECT_EQ(app->Gem(), 49);
    EXPECT_EQ(shop->adReward->text, std::to_string(Config::GlobalConfig::Advertisement().getGemRewarded.reward));
    // The popup covers the buy control.
    EXPECT_FALSE(engine::TestInput::Press(*world, "Canvas/SpongeMenu/Buy"));
    ASSERT_TRUE(Press("Canvas/SpongeMenu/WatchAdPopup/Close"));
    EXPECT_FALSE(shop->NoMoneyPopupShown());
    EXPECT_TRUE(Shown(&shop->gameObject())) << "the shop stays open";
}

TEST_F(ShopTest, EveryBuyableSpongeOwnedTheBuyControlDoesNothing) {
    // Nine is the whole buyable list, and the gems far exceed the 450 that nine owned would ask,
    // so only the lack of a locked sponge can stop the purchase.
    Own(9, 10'000);
    const auto before = Owned();
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Buy"));
    EXPECT_EQ(Owned(), before);
    EXPECT_EQ(app->Gem(), 10'000);
    EXPECT_EQ(SpongeMenu::GetRandomLockedSpongeId(), "none");
}

TEST_F(ShopTest, TappingAnOwnedSlotSelectsItAndALockedOneIsIgnored) {
    Own(2, 0);
    // Slots count from 0: with two owned, slot 1 is the second owned sponge and slot 5 is locked.
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Page1/Slot1"));
    EXPECT_EQ(Config::Stats::Instance().selectedSpongeId, shop->items[1]->Id());
    EXPECT_EQ(shop->selectedSponge->Id(), shop->items[1]->Id());
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Page1/Slot5"));
    EXPECT_EQ(Config::Stats::Instance().selectedSpongeId, shop->items[1]->Id()) << "locked: ignored";
    EXPECT_EQ(shop->items[5]->backGround->sprite, Sprite(SpongeMenuItem::kUnavailableFrame));
    EXPECT_EQ(shop->items[5]->backGround->color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST_F(ShopTest, WithLockedSpongesHiddenLockedSlotsShowTheUnavailablePictureUntilTheNextStart) {
    // Must be set before the shop is filled, since the slots take their pictures then.
    Config::GlobalConfig::GamePlay().showLockedSponge = false;
    Own(1, 50);
    EXPECT_EQ(shop->items[0]->spongeImage->sprite, Sprite(SpongeMenuItem::PicturePath(shop->items[0]->Id())));
    // Starts at 1 because slot 0 holds the one owned sponge, whose real picture was checked above.
    for (std::size_t i = 1; i < 18; ++i)
        EXPECT_EQ(shop->items[i]->spongeImage->sprite, Sprite(SpongeMenuItem::kUnavailablePicture)) << "slot " << i;
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Buy"));
    SpongeMenuItem* bought = shop->selectedSponge.Get();
    ASSERT_NE(bought, shop->items[0].Get());
    EXPECT_FALSE(bought->IsLocked());
    EXPECT_EQ(bought->spongeImage->sprite, Sprite(SpongeMenuItem::kUnavailablePicture)) << "kept until the next start";

    Config::GlobalConfig::GamePlay().showLockedSponge = true;
    Reopen();
    // With hiding off, slot 1 shows its own picture whether or not the random purchase picked it.
    EXPECT_EQ(shop->items[1]->spongeImage->sprite, Sprite(SpongeMenuItem::PicturePath(shop->items[1]->Id())));
}

TEST_F(ShopTest, ReleasingADragTurnsThePageOnlyPastHalfwayOrOnAFlickAboveFiveUnits) {
    const float w = shop->scaler->referenceResolution.x;
    struct Case {
        const char* what;
        bool fromPage2;
        float total;   // the drag's distance to the right
        float last;    // its last movement
        int page;
    };
    // The pairs sit on both sides of each limit: a last movement of 5 stays and 6 turns, and with
    // a slow end a drag of about 530 stays while one of about 600 turns.
    const Case cases[] = {
        {"page 1, short drag left ending at -5", false, -100.0f, -5.0f, 1},
        {"page 1, short drag left ending at -6", false, -100.0f, -6.0f, 2},
        {"page 1, past halfway, slow end", false, -600.0f, -1.0f, 2},
        {"page 1, just short of halfway", false, -530.0f, -1.0f, 1},
        {"page 2, short drag right ending at +5", true, 100.0f, 5.0f, 2},
        {"page 2, short drag right ending at +6", true, 100.0f, 6.0f, 1},
        {"page 2, past halfway back, slow end", true, 600.0f, 1.0f, 1},
    };
    for (const Case& c : cases) {
        // Each case needs the reopened shop to be on page 1 again: the third ends on page 2, and
        // the fourth starts from page 1.
        Own(1, 0);
        if (c.fromPage2) {
            shop->MoveToPage2();
            // Lets the page finish its move before the finger comes down.
            Run(0.4);
        }
        // Moves of 10 (in the drag's direction) and then the last movement.
        const float sign = c.total < 0 ? -1.0f : 1.0f;
        std::vector<glm::vec2> points{Centre()};
        glm::vec2 at = Centre();
        // Only whole tens are taken, so the finger may stop a little short of the total. For -600
        // ending at -1 this makes 59 moves and then -1, which is -591 and still past halfway.
        for (float done = 0.0f; std::abs(done) + 10.0f <= std::abs(c.total - c.last); done += 10.0f * sign) {
            at.x += 10.0f * sign;
            points.push_back(at);
        }
        // The last movement gets a frame of its own, because the flick is judged by it and not by
        // the tens before.
        at.x += c.last;
        points.push_back(at);
        Drag(points);
        Run(0.4);
        EXPECT_EQ(shop->CurrentPage(), c.page) << c.what;
        EXPECT_NEAR(shop->page1->transform().LocalPosition().x, c.page == 1 ? 0.0f : -w, 0.01f) << c.what;
        EXPECT_NEAR(shop->page2->transform().LocalPosition().x, c.page == 1 ? w : 0.0f, 0.01f) << c.what;
        // Page 1 lights knob 0 and dims knob 1, and page 2 the reverse: page - 1 is the lit knob's
        // index, 2 - page the other's.
        EXPECT_NEAR(shop->pageKnob[static_cast<std::size_t>(c.page - 1)]->color.a, 1.0f, 1e-4f) << c.what;
        EXPECT_NEAR(shop->pageKnob[static_cast<std::size_t>(2 - c.page)]->color.a, 0.5f, 1e-4f) << c.what;
        EXPECT_NEAR(shop->pageKnob[static_cast<std::size_t>(2 - c.page)]->transform().LocalScale().x, 0.5f, 1e-4f) << c.what;
    }
}

TEST_F(ShopTest, PastEitherEndThePagesFollowATenthOfTheFinger) {
    Own(1, 0);
    // Events are queued by hand here because the pages must be measured while the finger is still
    // down, before a release settles them.
    auto& input = engine::InputSystem::Ensure(*world);
    input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerDown, Centre()));
    world->Step();
    glm::vec2 at = Centre();
    for (int k = 0; k < 10; ++k) {
        at.x += 10.0f;
        input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerMove, at));
        world->Step();
    }
    // Page 1 leaves 0 with the first move; every later one counts a tenth.
    const float x1 = shop->page1->AnchoredPosition().x;
    EXPECT_GT(x1, 0.0f);
    // Ten moves of 10 carry the finger 100: the first counts in full and the other nine a tenth
    // each, about 19 in all, where following the finger fully would give 100.
    EXPECT_LT(x1, 30.0f);
    // Both pages move as one strip, so they stay exactly one page width apart even past the end.
    EXPECT_NEAR(shop->page2->AnchoredPosition().x - x1, shop->scaler->referenceResolution.x, 0.01f);
    input.Queue(engine::InputEvent::Pointer(engine::InputEventKind::PointerUp, at));
    world->Step();
    Run(0.4);
    // Movements of 10 are above the flick limit, but there is no page before the first to turn to.
    EXPECT_EQ(shop->CurrentPage(), 1) << "a flick to the right on page 1 settles back";
    EXPECT_NEAR(shop->page1->transform().LocalPosition().x, 0.0f, 0.01f);
}

// A purchase reveals the new sponge over the shop: its picture springs up with sparkles, and the
// reveal goes by itself or at a tap, leaving the shop as it was.
TEST_F(ShopTest, APurchaseRevealsTheNewSpongeUntilItsTimeIsUpOrATap) {
    using Manager::SpongeReveal;
    // Enough for both purchases below, which cost 50 and then 100.
    Own(1, 1000);
    ASSERT_TRUE(Press("Canvas/SpongeMenu/Buy"));
    SpongeReveal& reveal = *shop->reveal;
    const std::string bought = Owned().back();
    EXPECT_TRUE(engine::TestInput::Drawn(*world, "Canvas/SpongeReveal/Sponge"));
    EXPECT_EQ(reveal.sponge->sprite, Sprite(SpongeMenuItem::PicturePath(bought)));
    EXPECT_EQ(reveal.sparkles->ParticleCount(), 40);
    // Measured right after the press, before the spring has had time to grow the picture to full
    // size.
    EXPECT_LT(reveal.sponge->transform().LocalScale().x, 0.5f) << "it springs up from small";
    EXPECT_FALSE(Reachable("Canvas/SpongeMenu/Buy")) << "it lies over the shop";
    Run(0.5);
    EXPECT_EQ(reveal.sponge->transform().LocalScale(), glm::vec3(1.0f));
    // With the half second already run, this stops 0.1 seconds before the reveal's time is up, and
    // the 0.2 that follow carry it 0.1 past.
    Run(SpongeReveal::kShowSeconds - 0.6);
    EXPECT_TRUE(reveal.Shown());
    Run(0.2);
    EXPECT_FALSE(reveal.Shown());
    EXPECT_TRUE(Reachable("Canvas/SpongeMenu/Buy"));
    EXPECT_EQ(app->state, Manager::State::Shop);

    ASSERT_TRUE(Press("Canvas/SpongeMenu/Buy"));
    ASSERT_TRUE(reveal.Shown());
    // The newest sponge is read from the record again, since the second purchase must replace the
    // picture left by the first.
    EXPECT_EQ(reveal.sponge->sprite, Sprite(SpongeMenuItem::PicturePath(Owned().back())));
    engine::TestInput::PressAt(*world, {540.0f, 300.0f});
    EXPECT_FALSE(reveal.Shown()) << "a tap sends it away sooner";
    EXPECT_TRUE(Shown(&shop->gameObject()));
}

}  // namespace
}  // namespace facadia::test
