// The attack queue: every shot that does not hit at once, every explosion and every lasting field
// (contamination, time slow-down, the kelmite blast and its contamination) is a record `tutok`
// of the one queue `utoky`, newest first. The game tick walks it once per tick: an ordinary
// record is resolved on its due tick `cas`, a special one (types 20, 21, 24, 25) on every tick
// while its countdown in `cas` lasts. Resolution gathers the units on the hexes its type covers
// (at most 600, each with its count or weight; a human counts once) and hands each to the wound
// evaluation, or starts a field effect.
//
// The attacker reference of a record is trusted only while the unit table still holds it under
// the record's number: a destroyed attacker leaves its number and side for attribution.
#pragma once

#include "map/double_lasers.h"
#include "map/unit_stats.h"
#include "rules/hex_math.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <list>
#include <vector>

namespace kelm {

class TQVUnit;

// The damage triple, indexed 1..3: living targets, vehicles, buildings and crates.
using tdamage = std::array<int32_t, 4>;

// Attack types (a unit's own is its typ_utoku); the unit model names 0, 1, 3, 4, 5, 12, 19, 21,
// 22, 26 and 29.
constexpr uint8_t typutoku_delo = 2, typutoku_minomet = 6, typutoku_raketomet = 7,
                  typutoku_laser = 8, typutoku_multiarrow = 9, typutoku_flame = 10,
                  typutoku_close = 11, typutoku_mina = 13, typutoku_crane = 14,
                  typutoku_SpaceShifting = 15, typutoku_TimeShifting = 16,
                  typutoku_DoubleLaser = 17, typutoku_TimeLapser = 18, typutoku_Contamination = 20,
                  typutoku_KelmiteRocket = 23, typutoku_KelmiteExplosion = 24,
                  typutoku_KelmiteExplosion_Contamination = 25, typutoku_OilBarrel = 27,
                  typutoku_DoubleLaser2 = 28;

struct tutok {
    int32_t cas = 0;
    uint8_t typ = 0;
    int32_t xh = 0, yh = 0;
    uint8_t sm = 0;
    tdamage sila{};
    TQVUnit* odkoho = nullptr;
    int32_t odkoho_cislo = -1, odkoho_strana = -1;
    bool deleted = false;
    int32_t payloadoverride = 0;
};

// The queue, newest first; it owns its records.
extern std::list<tutok> utoky;
// The flame's scatter directions; the first entry is rewritten at each flame.
extern std::array<int32_t, 10> plamenomet;

bool is_special_attack(uint8_t typ);

tutok& AddAttack(int32_t time, uint8_t typ, TQVUnit* utocnik, const tdamage& sila, int32_t cilx,
                 int32_t cily, int32_t cilsm, int32_t odkoho_cislo, int32_t odkoho_strana);
// An ordinary attack due zajakdlouho ticks from now, with its visible projectile.
void registruj_utok(int32_t zajakdlouho, uint8_t typ, TQVUnit* utocnik, const tdamage& sila,
                    int32_t cilx, int32_t cily, int32_t cilsm);
tutok& Register_SpecAttack(int32_t time, uint8_t typ, TQVUnit* utocnik, int32_t cilx, int32_t cily,
                           int32_t cilsm);
tutok& Register_SpecAttack(int32_t time, uint8_t typ, TQVUnit* utocnik, const tdamage& sila,
                           int32_t cilx, int32_t cily, int32_t cilsm);
// One tick of the queue.
void zpracuj_utoky();
void zpracuj_utok(tutok& record);
void DoAreaAttack(int32_t x, int32_t y, int32_t typ, tutok& record);
// Whether a kelmite blast (type 24) is in the queue.
bool kelmite_explosion_in_flight();
// The time slow-down fields (type 21) in flight, as the unit model's time computation reads them.
std::vector<TQueuedAttack> time_slowdown_attacks();
// A contamination field (type 20) of a duration and damage on a deposit, caused by the unit.
void register_contamination(TQVUnit& unit, int32_t x, int32_t y, int32_t duration,
                            const tdamage& damage);
// The queue emptied and the flame table restored (a new game, a load, tests).
void ResetAttacks();

// The hex one step from (x, y) in direction d (6, or a direction out of 0..6 from a stored
// record: the hex itself). A stored record may name any hex: a step past the 32-bit range stays
// at its edge, off every map.
inline void hex_step(int32_t& x, int32_t& y, int32_t d) {
    if (d < 0 || d > 6) return;
    const auto step = [](int32_t v, int32_t by) {
        return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + by, INT32_MIN, INT32_MAX));
    };
    x = step(x, dxh[static_cast<size_t>(d)]);
    y = step(y, dyh[static_cast<size_t>(d)]);
}

// The ring of radius p around (x, y): p steps in direction 4, then p steps in each direction
// 0..5, each hex visited before its step.
template <class Fn> void walk_ring(int32_t x, int32_t y, int32_t p, Fn&& visit) {
    for (int32_t i = 0; i < p; ++i)
        hex_step(x, y, 4);
    for (int32_t d = 0; d <= 5; ++d)
        for (int32_t i = 0; i < p; ++i) {
            visit(x, y);
            hex_step(x, y, d);
        }
}

} // namespace kelm
