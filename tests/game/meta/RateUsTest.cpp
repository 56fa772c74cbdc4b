// The rate prompt's confirm control: any rating is recorded and ends the prompts, three stars or
// more open the store's review page through the store-page layer.

#include "game/meta/MetaFixture.h"

#include "game/meta/RateUs.h"

#include "sdk/store/StorePage.h"

#include "engine/app/Application.h"

namespace facadia::test {
namespace {

using Manager::RateUs;

// Drives the rate prompt through real presses while a recording store page stands in for the
// system's, so that openings are counted and no browser starts. The recorder goes in before the
// base set-up runs and is taken out after the base tear-down. One prompt serves all five ratings,
// each judged by the saved record and by the growth of the count. The last test needs no game: it
// checks which addresses the system page passes to the URL opener.
class RateUsTest : public MetaFixture {
protected:
    void SetUp() override {
        auto recording = std::make_unique<store::RecordingStorePage>();
        page = recording.get();
        store::StorePage::Install(std::move(recording));
        MetaFixture::SetUp();
        prompt = RateUs::Instance;
        ASSERT_NE(prompt, nullptr);
    }
    void TearDown() override {
        MetaFixture::TearDown();
        store::StorePage::Install(nullptr);
    }
    // Borrowed: the installed store page owns the recorder, so use this only until TearDown
    // installs null.
    store::RecordingStorePage* page = nullptr;
    RateUs* prompt = nullptr;
};

TEST_F(RateUsTest, AnyRatingIsSavedAndClosesThePromptAndThreeStarsOrMoreOpenTheStore) {
    for (int stars = 1; stars <= 5; ++stars) {
        // The rating before left this true, so without the reset the check after the press would
        // prove nothing.
        Config::Stats::Instance().rated = false;
        prompt->Init();
        prompt->Show();
        ASSERT_TRUE(Shown(&prompt->gameObject()));
        PressPath(prompt->gameObject().Path() + "/Rate");
        EXPECT_TRUE(prompt->IsShown()) << "the confirm control waits for a star";
        EXPECT_FALSE(Config::Stats::Instance().rated);
        // The count runs on over the rounds, so each rating is judged by its difference; ratings
        // 3, 4 and 5 bring it to 3 by the end.
        const int openings = page->openings;
        ASSERT_TRUE(PressWidget(*prompt->stars[static_cast<std::size_t>(stars - 1)]));
        ASSERT_TRUE(PressWidget(*prompt->rateBtn));
        EXPECT_FALSE(prompt->IsShown()) << stars << " stars";
        EXPECT_TRUE(Config::Stats::Instance().rated);
        EXPECT_NE(SavedStats().find("\"rated\":true"), std::string::npos) << SavedStats();
        EXPECT_EQ(page->openings - openings, stars >= 3 ? 1 : 0) << stars << " stars";
    }
}

TEST(StorePageTest, TheDesktopPageHandsItsAddressToTheSystemAndRefusesAnythingButTheWeb) {
    auto recorder = std::make_unique<engine::RecordingUrlOpener>();
    engine::RecordingUrlOpener* opened = recorder.get();
    engine::Application::SetUrlOpener(std::move(recorder));
    store::SystemStorePage standard;
    EXPECT_EQ(standard.Address(), store::StorePage::AddressFor(engine::Application::Identifier()));
    EXPECT_TRUE(standard.OpenReviewPage());
    store::SystemStorePage configured("https://store.example/facadia/review");
    EXPECT_TRUE(configured.OpenReviewPage());
    store::SystemStorePage local("file:///etc/passwd");
    EXPECT_FALSE(local.OpenReviewPage());
    // Two entries, in order, from three pages: the file address must leave no trace here.
    EXPECT_EQ(opened->opened, (std::vector<std::string>{standard.Address(), "https://store.example/facadia/review"}));
    engine::Application::SetUrlOpener(nullptr);
}

}  // namespace
}  // namespace facadia::test
