// The saved game's micro-logic values: what a save holds comes back, and a damaged save's values
// are held where the unit pass's arithmetic stays within its bounds.
#include "rules/unit_table.h"
#include "units/unit_sim_state.h"

#include <climits>
#include <gtest/gtest.h>

namespace kelm {
namespace {

TEST(Micrologic, TheCreditAndThePassStartComeBackAndDamagedOnesAreHeld) {
    struct TCase {
        int32_t credits, first, want_credits, want_first;
    };
    const TCase cases[] = {
        {12345, 17, 12345, 17},           {-400, 1, -400, 1},
        {0, maxjednotky, 0, maxjednotky}, {INT_MAX, 0, 1'000'000'000, 1},
        {INT_MIN, -5, -1'000'000'000, 1}, {7, maxjednotky + 1, 7, 1},
    };
    for (const TCase& c : cases) {
        ResetUnitSimState();
        micrologic_set(c.credits, c.first);
        int32_t credits = 0, first = 0;
        micrologic_get(credits, first);
        EXPECT_EQ(credits, c.want_credits) << c.credits;
        EXPECT_EQ(first, c.want_first) << c.first;
        EXPECT_EQ(credit_pool(), c.want_credits);
    }
    ResetUnitSimState();
}

} // namespace
} // namespace kelm
