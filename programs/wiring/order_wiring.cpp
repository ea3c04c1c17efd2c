// The shared order wiring; see order_wiring.h.
#include "programs/wiring/order_wiring.h"

#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/task_list_ops.h"
#include "units/unit_sim_hooks.h"

namespace kelm {

void WireOrders() {
    // session/orders: each tick's orders come from the queue and go to the executor.
    UnitSimHooks.msg_get = [](std::string& message) { return msg_get(message); };
    UnitSimHooks.zpracuj_novy_prikaz = zpracuj_novy_prikaz;
    // session/orders: the unit simulation's task lists.
    UnitSimHooks.nahrad_ukoly_novym = nahrad_ukoly_novym_task;
    UnitSimHooks.pridej_dalsi_ukol = pridej_dalsi_ukol_task;
    UnitSimHooks.pridej_okamzity_ukol = pridej_okamzity_ukol_task;
    UnitSimHooks.Prenes_ukoly = [](TQVUnit& from, TQVUnit& to) { Prenes_ukoly(&from, &to); };
    UnitSimHooks.Vystup_z_vozidla = [](TQVVehicle& vehicle) { Vystup_z_vozidla(vehicle); };
    UnitSimHooks.Utec_kdo_muze = Utec_kdo_muze;
}

} // namespace kelm
