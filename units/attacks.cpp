// The attack queue: registration, the walk of each tick and the resolution by type.
#include "units/attacks.h"

#include "core/startup/global_init.h"
#include "map/grass.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/power.h"
#include "map/sight.h"
#include "map/unit_destruction.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/rule_lookups.h"
#include "rules/task_lists.h"
#include "rules/unit_create.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"
#include "units/combat_hooks.h"
#include "units/unit_sim_calls.h"
#include "units/wounds.h"

#include <cmath>

namespace kelm {

// Queues attacks and applies their damage when they fall due. Callers add a record through
// registruj_utok or Register_SpecAttack, both of which end in AddAttack; zpracuj_utoky then walks
// the list and hands due records to zpracuj_utok, which picks a resolver by type. An ordinary
// record keeps in cas the absolute tick of its impact, while the four special types keep a
// countdown there and are resolved on every walk until it runs out. Most resolvers first gather
// the struck units in a THitList and hurt them afterwards. Some resolvers add follow-up records to
// this same queue.
std::list<tutok> utoky;
// Scatter table of the flame attack. Slot 0 is overwritten for each shot by registruj_utok, so the
// table carries state from one shot to the next until ResetAttacks restores it.
std::array<int32_t, 10> plamenomet{6, 0, 1, 2, 3, 4, 5, 6, 6, 6};

namespace {

constexpr std::array<int32_t, 10> kPlamenometStart{6, 0, 1, 2, 3, 4, 5, 6, 6, 6};
constexpr int32_t upgrade_explosives = 16, upgrade_time_shifting = 37, upgrade_space_shifting = 39;
constexpr int32_t kMaxHits = 600;

TQVUnit* unit_on(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return nullptr;
    return hexes[y][x].jedn;
}

// The units one attack hits, with their counts or weights; a human enters once and its count
// stays.
class THitList {
public:
    void add(TQVUnit* u, int32_t weight) {
        if (!u) return;
        // A unit that covers several hexes is met once per hex. Its weights add up, so a vehicle
        // on two of the three hexes of a cannon shot reaches weight 2 and is hurt with 2 / 3,
        // whereas a human stays at 1 / 3.
        for (int32_t i = 0; i < n_; ++i)
            if (hits_[static_cast<size_t>(i)].unit == u) {
                if (u->FTyp != jednclovek) hits_[static_cast<size_t>(i)].weight += weight;
                return;
            }
        // When the list is full, further units are left out and take no damage; the weights of
        // units already listed still grow.
        if (n_ >= kMaxHits) return;
        // Type and number are copied now, while the unit surely exists, so that still_there can
        // later judge it without touching the pointer's target.
        hits_[static_cast<size_t>(n_++)] = {u, weight, u->FTyp == jednbedny, u->cislo};
    }
    void add_hex(int32_t x, int32_t y, int32_t weight) {
        if (!invalid_hex(x, y)) add(hexes[y][x].jedn, weight);
    }
    // Each unit is hurt with the coefficient weight / divisor. A unit destroyed by an earlier
    // hit of the same list is skipped (its slot in the table no longer holds it).
    void hurt(const tutok& r, double divisor, double expkoef) const {
        for (int32_t i = 0; i < n_; ++i) {
            const THit& h = hits_[static_cast<size_t>(i)];
            if (!still_there(h)) continue;
            vyhodnot_zraneni(r.sila, h.unit, r.odkoho_strana, h.weight / divisor, r.odkoho,
                             expkoef);
        }
    }
    void hurt_with(const tutok& r, double koef, double expkoef) const {
        for (int32_t i = 0; i < n_; ++i) {
            const THit& h = hits_[static_cast<size_t>(i)];
            if (still_there(h))
                vyhodnot_zraneni(r.sila, h.unit, r.odkoho_strana, koef, r.odkoho, expkoef);
        }
    }

private:
    struct THit {
        TQVUnit* unit = nullptr;
        int32_t weight = 0;
        bool crate = false;
        int32_t number = 0;
    };
    // Whether a hit unit still exists, asked without reading it: a crate broken by an earlier hit
    // of the list is freed.
    static bool still_there(const THit& h) {
        // Crates are looked up in their own linked list; all other units are checked by their slot
        // in jednotky. Both ways compare only addresses.
        if (h.crate) {
            for (const tjednabedna* b = seznam_beden; b; b = b->next)
                if (b->obj == h.unit) return true;
            return false;
        }
        return h.number >= 1 && h.number <= maxjednotky && jednotky[h.number] == h.unit;
    }
    std::array<THit, kMaxHits> hits_{};
    int32_t n_ = 0;
};

// Weight in percent of full strength. With range 3 the numerators 3, 2, 1 give 100, 67, 33; a
// range of 0 gives 0 instead of a division by zero.
int32_t ring_weight(int32_t range, int32_t numerator) {
    return range == 0 ? 0 : round_even(numerator * 100.0 / range);
}

void explosion(int32_t x, int32_t y, int32_t node, int32_t kind, bool forced = false) {
    if (CombatHooks.vybuch_generuj) CombatHooks.vybuch_generuj(x, y, node, kind, 1, forced);
}

void blast_on_hexes(TQVUnit* unit, int32_t x, int32_t y) {
    if (CombatHooks.ExplosionEffect_on_hexes) CombatHooks.ExplosionEffect_on_hexes(unit, x, y);
}

// Scales damage entries 1 to 3 in place, multiplying in 64 bits so that the product cannot
// overflow, and cutting off the fraction: 75 at 110 percent becomes 82.
void scale_damage(tutok& r, int32_t percent) {
    for (int32_t i = 1; i <= 3; ++i) {
        int32_t& c = r.sila[static_cast<size_t>(i)];
        c = static_cast<int32_t>(int64_t{c} * percent / 100);
    }
}

// Takes the target hex and two neighbours in adjacent directions: sm 2 gives directions 2 and 1,
// and sm 0 gives 0 and 5 through the modulo.
void three_hexes(THitList& list, int32_t x, int32_t y, int32_t sm) {
    list.add_hex(x, y, 1);
    int32_t x1 = x, y1 = y;
    hex_step(x1, y1, sm);
    list.add_hex(x1, y1, 1);
    int32_t x2 = x, y2 = y;
    hex_step(x2, y2, (sm + 5) % 6);
    list.add_hex(x2, y2, 1);
}

// Payload codes that replace the normal impact. The set has to match the cases of DoAreaAttack: a
// code listed only here would make the attack do nothing, and one listed only there would never be
// reached from the resolvers.
bool payload_replaces(int32_t payload) {
    return payload == 15 || payload == 16 || payload == 24 || payload == 25 || payload == 27;
}

// The rings of a kamikaze or a self-destruction: the attacker's own hex is not hit, a vehicle
// spares its neighbours too.
void rings_from_attacker(tutok& r, int32_t range, bool kamikaze) {
    // The offset moves all rings one hex outwards for a vehicle without changing their weights.
    // With range 3 others use rings 1 to 3 and a vehicle rings 2 to 4, in both cases with weights
    // 100, 67, 33.
    const int32_t n = r.odkoho->FTyp == jednvozidlo ? 1 : 0;
    THitList list;
    for (int32_t p = n + 1; p <= range + n; ++p) {
        const int32_t w = ring_weight(range, range - p + n + 1);
        walk_ring(r.xh, r.yh, p, [&](int32_t x, int32_t y) {
            if (invalid_hex(x, y)) return;
            // A kamikaze damages the surroundings only if it is a vehicle: up to ring 3 they are
            // destroyed, further out burned. A self-destruction destroys them up to ring 3 for any
            // attacker and burns nothing.
            if (kamikaze ? n == 1 : p <= 3) {
                if (p <= 3)
                    DestroyEnvironment(x, y);
                else if (CombatHooks.BurnEnvironment)
                    CombatHooks.BurnEnvironment(x, y);
            }
            // The attacker can cover more than its own hex, so it is also left out by comparison
            // and not just by the starting ring.
            if (TQVUnit* u = hexes[y][x].jedn; u && u != r.odkoho) list.add(u, w);
        });
    }
    list.hurt(r, 100.0, 0.5);
}

void resolve_kamikaze(tutok& r) {
    if (!r.odkoho) return;
    TQVUnit* attacker = r.odkoho;
    const int32_t number = attacker->cislo;
    if (payload_replaces(r.payloadoverride)) {
        sim::event(SE_UnitKamikazed, {number});
        DoAreaAttack(r.xh, r.yh, r.payloadoverride, r);
        // Codes 24 and 27 skip this blast; for them the effect comes solely from what DoAreaAttack
        // started.
        if (r.payloadoverride == 15 || r.payloadoverride == 16 || r.payloadoverride == 25) {
            blast_on_hexes(attacker, r.xh, r.yh);
            explosion(r.xh, r.yh, 6, 5);
        }
    } else {
        rings_from_attacker(r, Kamikaze_Range, true);
        sim::event(SE_UnitKamikazed, {number});
        blast_on_hexes(attacker, r.xh, r.yh);
        explosion(r.xh, r.yh, 6, 5);
    }
    // The attacker may have died of the blast already: its number is read before, never from
    // the freed unit.
    if (number >= 1 && number <= maxjednotky && jednotky[number] == attacker)
        sim::destroy(*attacker);
    // The record may still be looked at during this walk, so it must not keep a pointer to the
    // destroyed unit.
    r.odkoho = nullptr;
}

void resolve_self_destruction(tutok& r) {
    if (!r.odkoho) return;
    if (payload_replaces(r.payloadoverride)) {
        DoAreaAttack(r.xh, r.yh, r.payloadoverride, r);
    } else {
        scale_damage(r, side_upgrade_percent(r.odkoho_strana, upgrade_explosives));
        rings_from_attacker(r, SelfDestruction_Range, false);
    }
    // The unit is not destroyed here as a kamikaze is; its health is set to zero, and only if its
    // slot still holds it.
    if (r.odkoho && r.odkoho->cislo >= 1 && jednotky[r.odkoho->cislo] == r.odkoho)
        r.odkoho->health = 0;
}

void resolve_multiarrow(tutok& r) {
    if (!r.odkoho) return;
    if (payload_replaces(r.payloadoverride)) {
        // Direction 6 marks the spread form of this attack, which works on three hexes with a
        // third of the damage per hex. Any other value strikes the single target hex in full.
        if (r.sm == 6) {
            int32_t x1 = r.xh, y1 = r.yh, x2 = r.xh, y2 = r.yh;
            hex_step(x1, y1, r.sm);
            hex_step(x2, y2, (r.sm + 5) % 6);
            for (auto [x, y] : {std::pair{r.xh, r.yh}, std::pair{x1, y1}, std::pair{x2, y2}})
                if (!invalid_hex(x, y)) DoAreaAttack(x, y, r.payloadoverride, r);
        } else {
            DoAreaAttack(r.xh, r.yh, r.payloadoverride, r);
        }
        return;
    }
    THitList list;
    if (r.sm == 6) {
        if (unit_on(r.xh, r.yh) == r.odkoho) return;
        three_hexes(list, r.xh, r.yh, r.sm);
        list.hurt(r, 3.0, 1.0);
    } else {
        TQVUnit* u = unit_on(r.xh, r.yh);
        if (u && u != r.odkoho) {
            list.add(u, 1);
            list.hurt(r, 1.0, 1.0);
        }
    }
}

void resolve_flame(tutok& r) {
    TQVUnit* u = unit_on(r.xh, r.yh);
    if (u && u != r.odkoho) {
        THitList list;
        list.add(u, 1);
        list.hurt(r, 1.0, 1.0);
    }
    // Scatter can push a flame off the map. unit_on copes with that by itself, but the direct
    // access to hexes below does not.
    if (invalid_hex(r.xh, r.yh)) return;
    // Must be read before the burning, since the test further down compares the state before and
    // after.
    const bool had_object = hexes[r.yh][r.xh].prek != nullptr;
    if (CombatHooks.CanBeBurned && CombatHooks.CanBeBurned(r.xh, r.yh)) {
        if (CombatHooks.BurnEnvironment2) CombatHooks.BurnEnvironment2(r.xh, r.yh);
    } else {
        DestroyEnvironment(r.xh, r.yh);
    }
    // An attacker without a unit as target was firing at the object on the hex. Once this flame
    // has removed that object the task is done and is dropped; otherwise it goes on.
    if (r.odkoho && !r.odkoho->AttackTarget && had_object && !hexes[r.yh][r.xh].prek)
        remove_first_task(r.odkoho, false);
    sniz_travu_hexu(r.xh, r.yh, 5);
    zmen_odstin_travy_hexu(r.xh, r.yh, -200);
}

void resolve_mine(tutok& r) {
    scale_damage(r, side_upgrade_percent(r.odkoho_strana, upgrade_explosives));
    THitList list;
    list.add_hex(r.xh, r.yh, 100);
    for (int32_t p = 1; p <= Mine_Range; ++p) {
        // Ring 1 is as strong as the centre: with Mine_Range 2 the centre and ring 1 weigh 100 and
        // ring 2 weighs 50. The attacker is not exempt.
        const int32_t w = ring_weight(Mine_Range, Mine_Range - p + 1);
        walk_ring(r.xh, r.yh, p, [&](int32_t x, int32_t y) {
            if (invalid_hex(x, y)) return;
            if (p == 1) DestroyEnvironment(x, y);
            list.add(hexes[y][x].jedn, w);
        });
    }
    list.hurt(r, 100.0, 1.0 / 3.0);
    explosion(r.xh, r.yh, 6, 5);
    blast_on_hexes(nullptr, r.xh, r.yh);
}

void resolve_rocket(tutok& r) {
    THitList list;
    list.add_hex(r.xh, r.yh, 100);
    // The loop stops before Rocket_Range because the weight there would be 0. With a range of 4
    // the centre weighs 100 and the rings 75, 50 and 25, so a building on the centre and one hex
    // of ring 1 is hurt with 1.75.
    for (int32_t p = 1; p <= Rocket_Range - 1; ++p) {
        const int32_t w = ring_weight(Rocket_Range, Rocket_Range - p);
        walk_ring(r.xh, r.yh, p, [&](int32_t x, int32_t y) { list.add_hex(x, y, w); });
    }
    list.hurt(r, 100.0, 1.0);
}

void resolve_time_shifting(tutok& r) {
    const int32_t u = side_upgrade_percent(r.odkoho_strana, upgrade_time_shifting);
    // From here on sila[1] holds a radius and not damage. With an upgrade of 150 percent and a
    // range of 6 it becomes 9.
    r.sila[1] = static_cast<int32_t>(int64_t{u} * TimeShifting_Range / 100);
    tutok& slow =
        Register_SpecAttack(static_cast<int32_t>(int64_t{u} * TimeShifting_Duration / 100),
                            typutoku_TimeSlowDown, r.odkoho, r.xh, r.yh, 0);
    // Number and side are copied from the shell because its attacker may be gone by now, in which
    // case the registration has set both to -1.
    slow.odkoho_cislo = r.odkoho_cislo;
    slow.odkoho_strana = r.odkoho_strana;
    // The radius travels with the slowdown record, so that the area is unregistered at the end
    // with the same radius it was registered with.
    slow.sila[1] = r.sila[1];
    if (CombatHooks.Register_TimeShifting)
        CombatHooks.Register_TimeShifting(r.xh, r.yh, r.sila[1], r.odkoho_strana);
}

void resolve_kelmite_rocket(tutok& r) {
    Register_SpecAttack(KelmiteExplosion_Duration, typutoku_KelmiteExplosion, nullptr,
                        KelmiteExplosion_Damage, r.xh, r.yh, 0);
    // Uses the number stored at registration, so the event is sent even if the attacker has died
    // while the rocket was flying.
    if (r.odkoho_cislo > 0) sim::event(SE_KelmiteRocketExploded, {r.odkoho_cislo, r.xh, r.yh});
    if (!Multiplayer && CombatHooks.kelmite_film) CombatHooks.kelmite_film(true);
    if (CombatHooks.centre_view_on) CombatHooks.centre_view_on(r.xh, r.yh);
}

// Distance from a unit to the record's hex by the exact table, in whole hexes; -1 beyond 100
// hexes in either coordinate (differences taken in 64 bits: a saved record's hex may be anything).
int32_t exact_distance(const TQVUnit& u, const tutok& r) {
    const int64_t dx = int64_t{u.xs} - r.xh, dy = int64_t{u.ys} - r.yh;
    if (dx > 100 || dx < -100 || dy > 100 || dy < -100) return -1;
    return real_vzd_dxdy(static_cast<int32_t>(dx), static_cast<int32_t>(dy)) / 86;
}

bool living(const TQVUnit& u) {
    if (u.FTyp == jednclovek) return true;
    const TQVVehicle* v = as_vehicle(&u);
    return v && v->typ_vozidla == typvozidla_zvire;
}

void exclamations_off(bool off) {
    DisableExclamations = off;
}

// The deposit's contamination counts a unit on its hex as one hex away; the kelmite blast's
// does not.
void contaminate_units(tutok& r, int32_t range, int32_t period, double extra_divisor,
                       bool centre_counts_as_one) {
    for (int32_t i = 1; i <= njednotek; ++i) {
        TQVUnit* u = jednotky[i];
        if (!u || !u->placed || !living(*u)) continue;
        int32_t d = exact_distance(*u, r);
        // Adding the unit's number staggers the damage: with period 10, unit 3 is hurt at ticks 7,
        // 17, 27 and others at theirs. The test for period 0 has to stand before the modulo.
        if (d < 0 || d > range || period == 0 || (u->cislo + tick) % period != 0) continue;
        if (d == 0 && centre_counts_as_one) d = 1;
        // Falls off evenly with distance: at range 4 a unit one hex away gets 0.8 and one at four
        // hexes 0.2, before the extra divisor.
        const double koef = (range - d + 1) / static_cast<double>(range + 1) / extra_divisor;
        // Exclamations are switched off just for the damage call, so that the contamination
        // message below is the one raised. They must be switched on again before it.
        exclamations_off(true);
        vyhodnot_zraneni(r.sila, u, -1, koef, nullptr, 1.0);
        exclamations_off(false);
        // The damage may have removed the unit; it is read again only if its slot still holds it.
        if (jednotky[i] == u) sim::exclamation(at_others, *u, ex_deposit_contaminated, 0, false);
    }
}

void resolve_contamination(tutok& r) {
    // Counts down first: while time remains, nearby living units suffer periodic damage. The step
    // that reaches zero skips that and sets off the closing explosion instead.
    r.cas -= 1;
    if (r.cas > 0) contaminate_units(r, Contamination_Range, Contamination_Period, 1.0, true);
    if (r.cas <= 0) {
        for (int32_t i = 1; i <= njednotek; ++i) {
            TQVUnit* u = jednotky[i];
            if (!u || !u->placed) continue;
            // Humans inside something are spared by the closing explosion, but all other placed
            // units count here, not only living ones.
            if (const TQVHuman* h = as_human(u); h && h->jeuvnitr) continue;
            const int32_t d = vzdalenost(u->xs, u->ys, r.xh, r.yh);
            // Units up to twice the range get the exclamation, but only those within the range
            // itself are hurt.
            if (d > 2 * Contamination_Range) continue;
            if (d <= Contamination_Range) {
                const int32_t dd = d == 0 ? 1 : d;
                exclamations_off(true);
                vyhodnot_zraneni(Contamination_ExplosionDamage, u, -1,
                                 (Contamination_Range - dd + 1) /
                                     static_cast<double>(Contamination_Range + 1),
                                 nullptr, 1.0);
                exclamations_off(false);
            }
            if (jednotky[i] == u) sim::exclamation(at_others, *u, ex_deposit_destroyed, 0, false);
        }
        Destroy_source(r.xh, r.yh, 2);
        sim::event(SE_KelmiteDepositDestroyed, {r.xh, r.yh});
        if (TQVUnit* u = unit_on(r.xh, r.yh)) u->health = 0;
    }
    // Ends the record once the deposit is no longer on the hex, whatever removed it. If it
    // vanished early, cas drops to 0 and the walk deletes the record without the closing
    // explosion.
    if (Get_spec_at_pos(r.xh, r.yh, -1) != 2) r.cas = 0;
}

void resolve_kelmite_explosion(tutok& r) {
    const int32_t duration = KelmiteExplosion_Duration;
    // Start, midpoint and end are found by comparing cas for equality, so a record has to be
    // registered with exactly KelmiteExplosion_Duration to show the first explosion.
    if (r.cas == duration) explosion(r.xh, r.yh, 6, 7, true);
    // Lets the effect through only on ticks where the phase is a whole number. With duration 100
    // and range 20 that is each fifth tick: cas 100 is phase 0, cas 95 phase 1 and cas 65 phase 7.
    if (duration != 0 && int64_t{KelmiteRocket_Range} * r.cas % duration == 0) {
        const int32_t phase =
            static_cast<int32_t>(int64_t{duration - r.cas} * KelmiteRocket_Range / duration);
        const auto see = [&](int32_t radius) {
            for (int32_t side = 0; side <= 9; ++side)
                reg_see_area(side, r.xh, r.yh, radius, -1, false);
        };
        const auto unsee = [&] {
            for (int32_t side = 0; side <= 9; ++side)
                unreg_see_area(side, r.xh, r.yh);
        };
        if (phase == 0) see(-7);
        if (phase == 7) {
            // The earlier sight area is withdrawn before the larger one is registered, so that
            // each side holds just one for this explosion and the single removal at cas 1 clears
            // it.
            unsee();
            see(-14);
        }
        if (phase == 14) {
            unsee();
            see(-20);
        }
        if (CombatHooks.KelmiteRocketEffect) CombatHooks.KelmiteRocketEffect(r, phase);
    }
    // The contamination begins halfway through the explosion as a record of its own and outlives
    // or ends before it independently.
    if (r.cas == duration / 2)
        Register_SpecAttack(KelmiteExplosion_Contamination_Duration,
                            typutoku_KelmiteExplosion_Contamination, nullptr,
                            KelmiteExplosion_Contamination_Damage, r.xh, r.yh, 0);
    if (r.cas == 1) {
        for (int32_t side = 0; side <= 9; ++side)
            unreg_see_area(side, r.xh, r.yh);
        if (!Multiplayer && CombatHooks.kelmite_film) CombatHooks.kelmite_film(false);
        if (CombatHooks.spocti_narocnosti_v_kruhu)
            CombatHooks.spocti_narocnosti_v_kruhu(r.xh, r.yh, KelmiteRocket_Range);
    }
    r.cas -= 1;
    // For this type sm is no direction but a flag: the value 100 asks for the maps to be rebuilt
    // when the explosion is over.
    if (r.cas == 0 && r.sm == 100 && CombatHooks.rebuild_maps) CombatHooks.rebuild_maps();
}

void resolve_kelmite_contamination(tutok& r) {
    r.cas -= 1;
    if (r.cas <= 0) return;
    // The damage weakens with the square root of the elapsed time: 8 ticks after the start the
    // divisor is 3, and after 15 it is 4.
    const double spread =
        std::sqrt(static_cast<double>(KelmiteExplosion_Contamination_Duration - r.cas + 1));
    contaminate_units(r, KelmiteExplosion_Contamination_Range,
                      KelmiteExplosion_Contamination_Period, spread, false);
}

void resolve_oil_barrel(tutok& r) {
    explosion(r.xh, r.yh, 6, 12);
    blast_on_hexes(nullptr, r.xh, r.yh);
    THitList list;
    // Only the six neighbours are visited, not the barrel's own hex. Crates of type 4 are left
    // out, and weights do not matter since hurt_with gives each unit the full coefficient.
    for (int32_t d = 0; d <= 5; ++d) {
        int32_t x = r.xh, y = r.yh;
        hex_step(x, y, d);
        TQVUnit* u = unit_on(x, y);
        if (u && !(u->FTyp == jednbedny && u->CrateType == 4)) list.add(u, 1);
    }
    // Neither side nor attacker: the barrel itself is gone.
    tutok plain = r;
    plain.odkoho = nullptr;
    plain.odkoho_strana = -1;
    list.hurt_with(plain, 1.0, 1.0);
}

} // namespace

// Decides how cas is read throughout the queue. A new type that counts down must be added here, or
// the walk would take its countdown for a tick number.
bool is_special_attack(uint8_t typ) {
    return typ == typutoku_Contamination || typ == typutoku_TimeSlowDown ||
           typ == typutoku_KelmiteExplosion || typ == typutoku_KelmiteExplosion_Contamination;
}

tutok& AddAttack(int32_t time, uint8_t typ, TQVUnit* utocnik, const tdamage& sila, int32_t cilx,
                 int32_t cily, int32_t cilsm, int32_t odkoho_cislo, int32_t odkoho_strana) {
    tutok r;
    r.cas = time;
    r.typ = typ;
    r.xh = cilx;
    r.yh = cily;
    r.sm = static_cast<uint8_t>(cilsm);
    r.sila = sila;
    r.odkoho = utocnik;
    r.odkoho_cislo = odkoho_cislo;
    r.odkoho_strana = odkoho_strana;
    r.deleted = false;
    // The payload is fixed when the attack is registered, so later changes to the attacker, or its
    // death, do not alter a shot already under way.
    r.payloadoverride = utocnik ? GetPayloadOverride(*utocnik) : 0;
    // New records go to the front. A record added by a resolver during the walk therefore lies
    // behind the iterator and is first seen on the next walk, and the list keeps existing
    // references valid.
    utoky.push_front(r);
    return utoky.front();
}

void registruj_utok(int32_t zajakdlouho, uint8_t typ, TQVUnit* utocnik, const tdamage& sila,
                    int32_t cilx, int32_t cily, int32_t cilsm) {
    const int32_t number = utocnik ? utocnik->cislo : -1;
    const int32_t side = utocnik ? utocnik->strana : -1;
    // Turns the delay into the absolute tick that ordinary records need. Register_SpecAttack
    // passes its time on unchanged, because special records count down.
    const int32_t due = tick + zajakdlouho;
    const auto projectile = [&](int32_t x, int32_t y, int32_t node, int32_t kind, int32_t barrel,
                                int32_t time) {
        if (utocnik && CombatHooks.strely_jednotka_vystrelila)
            CombatHooks.strely_jednotka_vystrelila(*utocnik, time, x, y, node, kind, barrel);
    };
    if (typ == typutoku_flame) {
        int32_t dir = cilsm;
        // Values above 6 carry a direction raised by 7 and ask for no bias: 9 means direction 2
        // with slot 0 set to 6. Values up to 6 are put into slot 0 themselves, which gives that
        // direction a second slot among the ten.
        if (cilsm > 6) {
            plamenomet[0] = 6;
            dir = cilsm - 7;
        } else {
            plamenomet[0] = cilsm;
        }
        const int32_t scatter = plamenomet[static_cast<size_t>(rand_boj(10))];
        int32_t x = cilx, y = cily;
        hex_step(x, y, scatter);
        // The damage goes to the scattered hex, while the projectiles below are still aimed at the
        // original target.
        AddAttack(due, typ, utocnik, sila, x, y, dir, number, side);
        // The visible flame lasts a quarter longer than the delay of the damage: a delay of 8
        // gives 10.
        const int32_t flight = zajakdlouho * 5 / 4;
        projectile(cilx, cily, dir, -1, 1, flight);
        const TQVVehicle* v = as_vehicle(utocnik);
        // The weapon number is checked before it is used as an index; a weapon with BarrelUseED
        // fires a second projectile from barrel 2.
        if (v && v->zbran >= 1 && v->zbran <= maxweapons &&
            defvehicles.weapons[v->zbran].BarrelUseED)
            projectile(cilx, cily, dir, -1, 2, flight);
        return;
    }
    AddAttack(due, typ, utocnik, sila, cilx, cily, cilsm, number, side);
    switch (typ) {
    case typutoku_bazuka:
    case typutoku_minomet:
    case typutoku_raketomet:
    case typutoku_laser:
    case typutoku_multiarrow:
    case typutoku_SpaceShifting:
    case typutoku_TimeShifting:
    case typutoku_DoubleLaser:
    case typutoku_KelmiteRocket:
        projectile(cilx, cily, cilsm, -1, 1, zajakdlouho);
        break;
    // These two cases name the projectile kind explicitly, where the group above passes -1.
    case typutoku_DoubleLaser2:
        projectile(cilx, cily, cilsm, typutoku_DoubleLaser2, 1, zajakdlouho);
        break;
    case typutoku_puskalaser:
        projectile(cilx, cily, cilsm, typutoku_laser, 1, zajakdlouho);
        break;
    default:
        break;
    }
}

tutok& Register_SpecAttack(int32_t time, uint8_t typ, TQVUnit* utocnik, int32_t cilx, int32_t cily,
                           int32_t cilsm) {
    return Register_SpecAttack(time, typ, utocnik, tdamage{}, cilx, cily, cilsm);
}

tutok& Register_SpecAttack(int32_t time, uint8_t typ, TQVUnit* utocnik, const tdamage& sila,
                           int32_t cilx, int32_t cily, int32_t cilsm) {
    return AddAttack(time, typ, utocnik, sila, cilx, cily, cilsm, utocnik ? utocnik->cislo : -1,
                     utocnik ? utocnik->strana : -1);
}

void zpracuj_utoky() {
    for (auto it = utoky.begin(); it != utoky.end(); ++it) {
        tutok& r = *it;
        const bool special = is_special_attack(r.typ);
        // An ordinary record whose tick has passed unresolved (a damaged save) can never come
        // due: it leaves the queue rather than stay in it for ever.
        if (!special && r.cas < tick) r.deleted = true;
        if (!special && r.cas != tick) continue;
        zpracuj_utok(r);
        if ((!special && r.cas == tick) || (special && r.cas <= 0 && !r.deleted)) r.deleted = true;
    }
    // Records are only marked during the walk and removed here, so no resolver loses the record it
    // is working on.
    utoky.remove_if([](const tutok& r) { return r.deleted; });
}

void zpracuj_utok(tutok& r) {
    // The stored pointer may refer to a unit that no longer exists, so it is compared with the
    // table and not followed. Number and side stay in the record, and the damage still counts for
    // that side.
    if (r.odkoho_cislo < 0 || r.odkoho_cislo > maxjednotky || jednotky[r.odkoho_cislo] != r.odkoho)
        r.odkoho = nullptr;
    switch (r.typ) {
    case typutoku_delo:
    case typutoku_bazuka:
    case typutoku_minomet:
    case typutoku_raketomet:
    case typutoku_laser:
    case typutoku_DoubleLaser:
    case typutoku_KelmiteRocket:
    case typutoku_DoubleLaser2:
    case typutoku_puskalaser:
        // For these types the payload takes the place of the whole impact. Multiarrow, kamikaze
        // and self-destruction test it in their own resolvers, because they have more to do around
        // it.
        if (payload_replaces(r.payloadoverride)) {
            DoAreaAttack(r.xh, r.yh, r.payloadoverride, r);
            return;
        }
        break;
    default:
        break;
    }
    switch (r.typ) {
    case typutoku_delo:
    case typutoku_bazuka: {
        THitList list;
        three_hexes(list, r.xh, r.yh, r.sm);
        list.hurt(r, 3.0, 1.0);
        if (r.typ == typutoku_delo) explosion(r.xh, r.yh, r.sm, 2);
        break;
    }
    case typutoku_minomet: {
        THitList list;
        // Covers the target hex and its six neighbours at a sixth each, so a human takes 1 / 6 and
        // a unit covering three of the hexes takes 1 / 2.
        for (int32_t d = 0; d <= 6; ++d) {
            int32_t x = r.xh, y = r.yh;
            hex_step(x, y, d);
            list.add_hex(x, y, 1);
        }
        list.hurt(r, 6.0, 1.0);
        break;
    }
    case typutoku_raketomet:
        resolve_rocket(r);
        break;
    case typutoku_laser:
    case typutoku_DoubleLaser:
    case typutoku_DoubleLaser2:
    case typutoku_puskalaser: {
        TQVUnit* u = unit_on(r.xh, r.yh);
        if (!u) break;
        THitList list;
        list.add(u, 1);
        // Vehicles and buildings take the full damage, all other units a third.
        list.hurt_with(r, u->FTyp == jednvozidlo || u->FTyp == jednbudova ? 1.0 : 1.0 / 3.0, 1.0);
        break;
    }
    case typutoku_multiarrow:
        resolve_multiarrow(r);
        break;
    case typutoku_flame:
        resolve_flame(r);
        break;
    case typutoku_bulldozer: {
        THitList list;
        list.add_hex(r.xh, r.yh, 1);
        // Besides the target hex it strikes the neighbours two and four directions further round:
        // with sm 5 these are 1 and 3.
        for (int32_t k : {2, 4}) {
            int32_t x = r.xh, y = r.yh;
            hex_step(x, y, (r.sm + k) % 6);
            list.add_hex(x, y, 1);
        }
        list.hurt_with(r, 1.0, 1.0);
        break;
    }
    case typutoku_mina:
        resolve_mine(r);
        break;
    case typutoku_SpaceShifting:
        if (CombatHooks.space_shifting)
            CombatHooks.space_shifting(
                r.xh, r.yh, side_upgrade_percent(r.odkoho_strana, upgrade_space_shifting), r);
        break;
    case typutoku_TimeShifting:
        resolve_time_shifting(r);
        break;
    case typutoku_Kamikaze:
        resolve_kamikaze(r);
        break;
    case typutoku_Contamination:
        resolve_contamination(r);
        break;
    case typutoku_TimeSlowDown:
        r.cas -= 1;
        // Passes the radius kept in sila[1], which has to equal the one given at registration.
        if (r.cas <= 0 && CombatHooks.Unregister_TimeShifting)
            CombatHooks.Unregister_TimeShifting(r.xh, r.yh, r.sila[1]);
        break;
    case typutoku_selfdestruct:
        resolve_self_destruction(r);
        break;
    case typutoku_KelmiteRocket:
        resolve_kelmite_rocket(r);
        break;
    case typutoku_KelmiteExplosion:
        resolve_kelmite_explosion(r);
        break;
    case typutoku_KelmiteExplosion_Contamination:
        resolve_kelmite_contamination(r);
        break;
    case typutoku_OilBarrel:
        resolve_oil_barrel(r);
        break;
    default:
        break;
    }
}

void DoAreaAttack(int32_t x, int32_t y, int32_t typ, tutok& record) {
    switch (typ) {
    case 15:
        if (CombatHooks.space_shifting)
            CombatHooks.space_shifting(
                x, y, side_upgrade_percent(record.odkoho_strana, upgrade_space_shifting), record);
        break;
    case 16: {
        // Works on a copy because resolve_time_shifting overwrites sila[1]. A multiarrow calls
        // this up to three times with one record, and the later calls must find it unchanged.
        tutok shell = record;
        shell.xh = x;
        shell.yh = y;
        resolve_time_shifting(shell);
        break;
    }
    case 24:
        Register_SpecAttack(KelmiteExplosion_Duration, typutoku_KelmiteExplosion, nullptr,
                            KelmiteExplosion_Damage, x, y, 0);
        break;
    case 25:
        Register_SpecAttack(KelmiteExplosion_Contamination_Duration,
                            typutoku_KelmiteExplosion_Contamination, nullptr,
                            KelmiteExplosion_Contamination_Damage, x, y, 0);
        break;
    case 27:
        if (CombatHooks.DoOilBarrelAttack) CombatHooks.DoOilBarrelAttack(x, y, record);
        break;
    default:
        break;
    }
}

bool kelmite_explosion_in_flight() {
    for (const tutok& r : utoky)
        if (r.typ == typutoku_KelmiteExplosion) return true;
    return false;
}

// Returns copies, newest record first, in which the time is the number of ticks left and not a due
// tick.
std::vector<TQueuedAttack> time_slowdown_attacks() {
    std::vector<TQueuedAttack> out;
    for (const tutok& r : utoky)
        if (r.typ == typutoku_TimeSlowDown)
            out.push_back({r.typ, r.cas, r.xh, r.yh, r.odkoho_strana});
    return out;
}

void register_contamination(TQVUnit& unit, int32_t x, int32_t y, int32_t duration,
                            const tdamage& damage) {
    Register_SpecAttack(duration, typutoku_Contamination, &unit, damage, x, y, 0);
}

// Clears pending attacks and also the scatter table, whose slot 0 still holds the value of the
// last flame.
void ResetAttacks() {
    utoky.clear();
    plamenomet = kPlamenometStart;
}

} // namespace kelm
