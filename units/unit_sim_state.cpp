// The unit simulation's state between ticks.
#include "units/unit_sim_state.h"

#include "units/attacks.h"
#include "units/path_search.h"

namespace kelm {

int32_t first_unit = 1;
int32_t new_first_unit = 0;
int32_t kreditu_k_dispozici = 0;
ttaskkind nejlepsi_ukol = ukolnic;
TQVUnit* nejlepsi_cil = nullptr;

int32_t credit_pool() {
    return kreditu_k_dispozici;
}

void init_mikro() {
    kreditu_k_dispozici = 0;
    first_unit = 1;
    ResetAttacks();
}

void ResetUnitSimState() {
    init_mikro();
    new_first_unit = 0;
    MikroParams.fill(TMikroItem{});
    GlobalParams = {};
    nejlepsi_ukol = ukolnic;
    nejlepsi_cil = nullptr;
}

} // namespace kelm
