// The phase steps handed to work outside the unit's own course; see phase_steps.h.
#include "units/phase_steps.h"

#include "map/grass.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/hex_math.h"
#include "units/activities.h"
#include "units/activity_codes.h"
#include "units/unit_sim_calls.h"

#include <algorithm>

namespace kelm {

namespace {

// Animation 10 bites the grass of the hex two steps ahead once, half way through its phases.
void graze(const TQVUnit& u) {
    if (u.typanim != anim_grazing || u.faze != u.nfazi / 2) return;
    const size_t d = u.smer % 6;
    const int32_t x = u.xs + 2 * dxh[d], y = u.ys + 2 * dyh[d];
    if (!invalid_hex(x, y)) ukousni_travu(x, y);
}

int32_t human_room(const TQVBuilding& b) {
    const auto t = static_cast<size_t>(b.druh);
    if (t < 1 || t >= defbuildings.buildings.size()) return 0;
    return std::min<int32_t>(defbuildings.buildings[t].humans, maxuvnitr);
}

// The driver of a vehicle driven into a factory goes in with it while the factory has room for
// one more human, else gets out where the vehicle stands.
void hand_over_driver(TQVVehicle& v, TQVBuilding& factory) {
    TQVHuman* h = as_human(v.driver);
    if (!h) return;
    if (factory.nuvnitr >= human_room(factory)) {
        if (UnitSimHooks.Vystup_z_vozidla) UnitSimHooks.Vystup_z_vozidla(v);
        return;
    }
    // The factory sees for its occupants: it is taken off and put back with its new one.
    remove_unit(&factory, true);
    v.driver = nullptr;
    h->jeuvnitr = &factory;
    h->xs = factory.xs;
    h->ys = factory.ys;
    h->SetActivity(act_none);
    factory.uvnitr[static_cast<size_t>(++factory.nuvnitr)] = h;
    sim::update_parameters(*h);
    sim::update_parameters(factory);
    place_unit(&factory, true);
}

// A vehicle driving into a factory to be recycled: it advances up to its last two phases, then
// hands itself and its driver over to the factory.
void enter_factory_phase(TQVUnit& u) {
    TQVBuilding* factory = as_building(u.cilcinnosti);
    if (!factory) {
        make_idle(&u);
        return;
    }
    const bool hands_over = u.faze == u.nfazi - 2;
    ++u.faze;
    if (!hands_over) return;
    if (TQVVehicle* v = as_vehicle(&u)) hand_over_driver(*v, *factory);
    start_activity(factory, act_recycle, 0, RecycleDelay);
    factory->cilcinnosti = &u;
    // Off the map: the vehicle waits inside, at the hex its drive ended on.
    remove_unit_correctly(&u, true);
    start_activity(&u, act_unplaced, 1, 20);
    if (!invalid_hex(u.e_hx, u.e_hy)) {
        u.xs = u.e_hx;
        u.ys = u.e_hy;
    }
}

} // namespace

bool work_phase_step(TQVUnit& u, int32_t activity) {
    switch (activity) {
    case act_animate:
        graze(u);
        return true;
    case act_enter_factory:
        enter_factory_phase(u);
        return true;
    default:
        return false;
    }
}

int32_t animation_phase_count(int32_t animation) {
    if (animation < 1 || animation >= static_cast<int32_t>(anim_nfazi.size())) return 1;
    return anim_nfazi[static_cast<size_t>(animation)];
}

} // namespace kelm
