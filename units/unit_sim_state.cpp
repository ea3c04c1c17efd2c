// The unit simulation's state between ticks.
#include "units/unit_sim_state.h"

#include "rules/unit_table.h"
#include "units/attacks.h"
#include "units/path_search.h"

#include <algorithm>

namespace kelm {

int32_t first_unit = 1;
int32_t new_first_unit = 0;
int32_t kreditu_k_dispozici = 0;
ttaskkind nejlepsi_ukol = ukolnic;
TQVUnit* nejlepsi_cil = nullptr;

int32_t credit_pool() {
    return kreditu_k_dispozici;
}

void micrologic_get(int32_t& credits, int32_t& first) {
    credits = kreditu_k_dispozici;
    first = first_unit;
}

void micrologic_set(int32_t credits, int32_t first) {
    constexpr int32_t kCreditBound = 1'000'000'000;
    // A loaded 2,000,000,000 becomes 1,000,000,000, which the next unit tick caps to 20000 and
    // raises to 40000.
    kreditu_k_dispozici = std::clamp(credits, -kCreditBound, kCreditBound);
    // The bound is maxjednotky, not the current unit count, because the pass wraps the start
    // itself: 25 with 10 units begins at slot 5.
    first_unit = first >= 1 && first <= maxjednotky ? first : 1;
}

void init_mikro() {
    kreditu_k_dispozici = 0;
    first_unit = 1;
    ResetAttacks();
}

void ResetUnitSimState() {
    init_mikro();
    // init_mikro leaves this alone, as each running pass zeroes it before its first unit.
    new_first_unit = 0;
    MikroParams.fill(TMikroItem{});
    GlobalParams = {};
    nejlepsi_ukol = ukolnic;
    nejlepsi_cil = nullptr;
}

} // namespace kelm
