// The shop's attention mark: the price rule, the reward rule and its "sponge_" entries.

#include "game/meta/ExclamationMarkHandler.h"
#include "game/meta/SpongeMenu.h"

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/meta/FlowFixture.h"

namespace facadia::test {
namespace {

using Manager::ExclamationMarkHandler;

// Checks when the shop's mark shows, by setting the two things it depends on: the gem balance and
// the owned reward sponges. A reward sponge counts as news while the stats say it is owned but its
// stored entry still reads "locked"; updating the entries from the stats settles it. The tests
// therefore depend on the order of checking, unlocking and updating.
class ExclamationMarkTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        // The reward list is read from the configuration only once the tuning fetch has ended, so
        // the ids belong to the settled configuration.
        FinishFetch();
        rewardIds.clear();
        for (const auto& s : Config::GlobalConfig::Shop().GetRewardSpongeList()) rewardIds.push_back(s.id);
        ASSERT_FALSE(rewardIds.empty());
    }
    bool MarkShown() const { return view->exclamationMarkOverToolsButton && view->exclamationMarkOverToolsButton->enabled; }
    std::string Entry(const std::string& id) const { return engine::Prefs::GetString(ExclamationMarkHandler::KeyOf(id)); }
    std::vector<std::string> rewardIds;
};

TEST_F(ExclamationMarkTest, ThePriceRuleHoldsWhenTheGemsBuyTheNextSponge) {
    // The default record owns one buyable sponge: the price is 50.
    ASSERT_EQ(Manager::SpongeMenu::CalculateUnlockPrice(), 50);
    struct Case {
        int gems;
        bool mark;
    };
    // One gem below the price, the exact price and one above: the balance needs only to reach 50,
    // not exceed it.
    for (const Case c : {Case{49, false}, Case{50, true}, Case{51, true}}) {
        app->SetGem(c.gems);
        EXPECT_EQ(ExclamationMarkHandler::CheckBuyableSponges(), c.mark) << c.gems;
    }
    // With every buyable sponge owned there is nothing to buy, whatever the balance.
    for (const std::string& id : Manager::SpongeMenu::LockedBuyableSponges()) Config::Stats::UnlockSponge(id);
    // A balance far above the price leaves the lack of locked sponges as the only reason for a
    // false result.
    app->SetGem(100000);
    EXPECT_FALSE(ExclamationMarkHandler::CheckBuyableSponges());
}

TEST_F(ExclamationMarkTest, WhileThePriceRuleHoldsTheRewardEntriesAreNotWritten) {
    app->SetGem(1000);
    engine::LogCapture log;
    ExclamationMarkHandler::CheckForExclamationMark();
    EXPECT_TRUE(MarkShown());
    // The price rule comes first in an "or", so when it holds the reward rule, which writes the
    // entries, is not run.
    EXPECT_FALSE(engine::Prefs::HasKey(ExclamationMarkHandler::KeyOf(rewardIds.front())));
    EXPECT_TRUE(log.Contains("CheckBuyableSponges() || CheckRewardSponges() ==========================================   true"));
}

TEST_F(ExclamationMarkTest, AWonRewardSpongeRaisesTheMarkUntilTheRewardPageIsSeen) {
    // No gems makes the price rule fail, leaving the reward rule to decide the mark.
    app->SetGem(0);
    ExclamationMarkHandler::CheckForExclamationMark();
    EXPECT_FALSE(MarkShown());
    for (const std::string& id : rewardIds) EXPECT_EQ(Entry(id), "locked") << id;

    // Ownership changes in the stats while the entry written by the check above still says
    // "locked"; that difference raises the mark.
    Config::Stats::UnlockSponge(rewardIds[2]);
    engine::LogCapture log;
    ExclamationMarkHandler::CheckForExclamationMark();
    EXPECT_TRUE(MarkShown());

    // Copies ownership into the entries, so the next check finds no difference and the mark goes
    // out.
    ExclamationMarkHandler::UpdateSpongeLockStateBasedOnStats();
    EXPECT_EQ(Entry(rewardIds[2]), "unlocked");
    EXPECT_EQ(Entry(rewardIds[0]), "locked") << "a sponge not owned stays locked";
    ExclamationMarkHandler::CheckForExclamationMark();
    EXPECT_FALSE(MarkShown());
    EXPECT_TRUE(log.Contains("CheckBuyableSponges() || CheckRewardSponges() ===================================== false"));
}

TEST_F(ExclamationMarkTest, AnOwnedRewardSpongeWithoutAnEntryNeverRaisesTheMark) {
    // The first sponge has an entry but is not owned, the second is owned but has no entry, so
    // neither meets both conditions.
    engine::Prefs::SetString(ExclamationMarkHandler::KeyOf(rewardIds.front()), "locked");
    Config::Stats::UnlockSponge(rewardIds[1]);  // its entry was never written
    app->SetGem(0);
    ExclamationMarkHandler::CheckForExclamationMark();
    EXPECT_FALSE(MarkShown());
}

}  // namespace
}  // namespace facadia::test
