// Whether a target is within a weapon's reach: indirect fire needs only the distance, direct fire
// a free line of fire over the terrain (the sight tables seen from the target: rings between
// target and shooter are walked over the angular parts the shooter covers), close combat a target
// next to the unit in the way its kind fights. Bulldozers also ask for an obstacle to clear.
// Ranges are in hexes and compared in 86ths of a hex, in 64 bits so that ranges and distances
// at map scale cannot overflow.
#pragma once

#include "map/unit_actions.h"
#include "rules/unit_predicates.h"

#include <cstdint>
#include <functional>

namespace kelm {

class TQVUnit;
struct tprekazka;

// What reach asks of the unit predicates and actions: tigers and mastodons fight their own way,
// and a tiger with its target behind it steps back. Each starts set to the unit state's own
// procedure; a test may replace it.
struct TWeaponReachHooks {
    std::function<bool(const TQVUnit&)> Unit_is_tiger = [](const TQVUnit& u) {
        return kelm::Unit_is_tiger(&u);
    };
    std::function<bool(const TQVUnit&)> Unit_is_mastodont = [](const TQVUnit& u) {
        return kelm::Unit_is_mastodont(&u);
    };
    std::function<void(TQVUnit&)> Unit_go_back = [](TQVUnit& u) { kelm::Unit_go_back(u); };
};
extern TWeaponReachHooks WeaponReachHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_WEAPON_REACH_HOOKS_FIELDS(X)                                                          \
    X(TWeaponReachHooks, Unit_is_tiger)                                                            \
    X(TWeaponReachHooks, Unit_is_mastodont)                                                        \
    X(TWeaponReachHooks, Unit_go_back)

bool v_dosahu_neprime_strelby(const TQVUnit& obj, int32_t xcil, int32_t ycil, int32_t mindostrel,
                              int32_t maxdostrel);
bool v_dosahu_prime_strelby(const TQVUnit& obj, const TQVUnit& cilobj, int32_t mindostrel,
                            int32_t maxdostrel);
bool v_dosahu_utoku_zblizka(TQVUnit& obj, int32_t cilx, int32_t cily);
tprekazka* v_dosahu_bariery(const TQVUnit& obj);
tprekazka* vrat_nejakou_barieru_v_dosahu(const TQVUnit& obj, int32_t Distance);

} // namespace kelm
