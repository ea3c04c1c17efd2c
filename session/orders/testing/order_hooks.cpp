// The order intake's hooks for tests; see order_hooks.h.
#include "session/orders/testing/order_hooks.h"

#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/task_list_ops.h"
#include "units/unit_sim_hooks.h"

namespace kelm::test {

// Binds only the hooks assigned below and leaves the other members of the shared UnitSimHooks as
// they were.
void SetOrderHooks() {
    TUnitSimHooks& h = UnitSimHooks;
    h.msg_get = [](std::string& message) { return msg_get(message); };
    h.zpracuj_novy_prikaz = zpracuj_novy_prikaz;
    h.nahrad_ukoly_novym = nahrad_ukoly_novym_task;
    h.pridej_dalsi_ukol = pridej_dalsi_ukol_task;
    h.pridej_okamzity_ukol = pridej_okamzity_ukol_task;
    // The hook hands over references while Prenes_ukoly takes pointers, so the lambda adapts the
    // call; the tasks go from the first unit to the second.
    h.Prenes_ukoly = [](TQVUnit& from, TQVUnit& to) { Prenes_ukoly(&from, &to); };
    h.Vystup_z_vozidla = [](TQVVehicle& vehicle) { Vystup_z_vozidla(vehicle); };
    h.Utec_kdo_muze = Utec_kdo_muze;
}

} // namespace kelm::test
