// The diplomacy matrix: the worse of two attitudes, steps towards war at once, steps towards
// friendship only by a request that lives 30 s.
#include "net/diplomacy.h"
#include "rules/game_data.h"
#include "session/orders/order_executor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

// The matrix under test takes its clock and its order queue from this fixture, so a test moves
// time by adding to now and reads what would be sent from queued. OrderHooks and ktery_hrac belong
// to the whole program, which is why TearDown resets them for later tests.
struct DiplomacyMatrix : ::testing::Test {
    TSDiplomacy d;
    uint64_t now = 1000000;
    std::vector<std::string> queued, lua;

    void SetUp() override {
        d.Now = [this] { return now; };
        d.QueueOrder = [this](const std::string& m) { queued.push_back(m); };
        OrderHooks = {};
        OrderHooks.RunLua = [this](const std::string& s) { lua.push_back(s); };
        // Makes side 1 the local one: RequestState and AcceptState name just the other side, and
        // the queued texts below carry 0001 for this one.
        ktery_hrac = 1;
        allied_victory.fill(false);
    }
    void TearDown() override {
        OrderHooks = {};
        ktery_hrac = 0;
    }
};

TEST_F(DiplomacyMatrix, TheMutualAttitudeIsTheWorseOfTheTwo) {
    const struct {
        uint8_t a_to_b, b_to_a, mutual;
    } cases[] = {
        {att_friend, att_neutral, att_neutral},  {att_friend, att_friend, att_friend},
        {att_friend, att_enemy, att_enemy},      {att_neutral, att_enemy, att_enemy},
        {att_neutral, att_neutral, att_neutral},
    };
    for (const auto& c : cases) {
        // Both directions are overwritten in each case, so nothing carries over from the case
        // before.
        d.SetState(1, 2, c.a_to_b);
        d.SetState(2, 1, c.b_to_a);
        EXPECT_EQ(d.GetDiplomacyState(1, 2), c.mutual);
        EXPECT_EQ(d.GetDiplomacyState(2, 1), c.mutual);
    }
}

TEST_F(DiplomacyMatrix, WarAppliesAtOnceFriendshipNeedsARequestThatExpires) {
    d.SetState(1, 2, att_friend);
    d.SetState(2, 1, att_friend);
    d.RequestState(2, att_neutral);
    // The fields are the side, the other side and the state, with 0000 for neutral and 0001 for
    // friend. A step towards war changes both directions, hence two orders.
    EXPECT_EQ(queued,
              (std::vector<std::string>{"000000>+0001 0002 0000 ", "000000>+0002 0001 0000 "}));
    // The hook just records orders and nothing runs them, so the test sets their outcome by hand.
    d.SetState(1, 2, att_neutral);
    d.SetState(2, 1, att_neutral);
    queued.clear();

    d.RequestState(2, att_neutral);
    EXPECT_TRUE(queued.empty()) << "the attitude that already holds";
    d.RequestState(2, att_friend);
    // An octal escape ends after three digits, so \235 is one byte and the 0001 after it stays
    // text. A request is a single order, unlike the pair that changes the attitudes.
    EXPECT_EQ(queued, std::vector<std::string>{"000000>\2350001 0002 0001 "});
    EXPECT_EQ(d.Entry(1, 2).RequestState, att_friend);
    // The request went out at 1000000. At 1029999 it still blocks a repeat; at 1030000, exactly 30
    // s later, it no longer does.
    now += 29999;
    d.RequestState(2, att_friend);
    EXPECT_EQ(queued.size(), 1u) << "a second request within 30 s";
    now += 1;
    d.RequestState(2, att_friend);
    EXPECT_EQ(queued.size(), 2u) << "after 30 s it is sent again";
}

TEST_F(DiplomacyMatrix, TheRequestedSideAcceptsWithinThirtySecondsOnly) {
    // Side 2 asks the local side 1 for friendship: the order runs here.
    d.DiplomacyRequestState(2, 1, att_friend);
    EXPECT_EQ(lua, std::vector<std::string>{"FROMQV_MULTI_DIPLOMACY_REQUEST({SIDE=2,STATE=1})"});
    // An answer with another state must not use up the request either, as the matching one below
    // still has to succeed.
    d.AcceptState(2, att_enemy);
    EXPECT_TRUE(queued.empty()) << "not the state requested";
    d.AcceptState(2, att_friend);
    EXPECT_EQ(queued,
              (std::vector<std::string>{"000000>+0001 0002 0001 ", "000000>+0002 0001 0001 "}));
    // The request is kept under the asking side first, and accepting it clears the entry.
    EXPECT_EQ(d.Entry(2, 1).RequestState, NoDiplomacyRequest);

    queued.clear();
    d.DiplomacyRequestState(3, 1, att_friend);
    now += 31000;
    d.AcceptState(3, att_friend);
    EXPECT_TRUE(queued.empty()) << "accepting 31 s later does nothing";
    // The requester's own order is not recorded twice; bad values are ignored.
    d.DiplomacyRequestState(1, 4, att_friend);
    d.DiplomacyRequestState(5, 6, 7);
    d.DiplomacyRequestState(12, 1, att_friend);
    EXPECT_EQ(d.Entry(1, 4).Timeout, 0);
    EXPECT_EQ(d.Entry(5, 6).RequestState, NoDiplomacyRequest);
    // Just the requests of sides 2 and 3 to the local side reached Lua; the three above added no
    // call.
    EXPECT_EQ(lua.size(), 2u);
}

TEST_F(DiplomacyMatrix, TheProgramsMatrixTakesAStateForBothSides) {
    // Diplomacy is the program's own object, not the fixture's d, so it is cleared before and
    // after use.
    Diplomacy.Clear();
    Diplomacy.SetState(3, 4, att_enemy);
    // Set from 3 to 4 and read from 4 to 3: one hostile direction is enough, because the worse
    // attitude counts.
    EXPECT_EQ(Diplomacy.GetDiplomacyState(4, 3), att_enemy);
    d.AlliedVictoryState(1);
    EXPECT_EQ(queued, std::vector<std::string>{"000000>+0001 0001 0001 "});
    Diplomacy.Clear();
}

} // namespace
} // namespace kelm
