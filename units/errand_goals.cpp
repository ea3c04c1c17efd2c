// The goals of the path search's errands: crates, stores, collecting, taming, flight,
// contamination.
#include "units/errand_goals.h"

#include "map/cargo.h"
#include "map/drive_tests.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/goal_marking.h"
#include "units/target_search.h"
#include "units/unit_sim_state.h"

#include <algorithm>
#include <cstdlib>

namespace kelm {

// Turns an errand into goal hexes for the path search, where a lower value makes a hex more
// attractive. mark_errand_goals picks the builder by the kind of the unit's task; the Priprav
// functions choose targets, and the Pridej functions write the goals of one target. After writing,
// the crate and store builders check whether the unit already stands on such a goal and record the
// cheapest job in nejlepsi_ukol, nejlepsi_cil and posl_hodnota. Those three outlive a call, so
// posl_hodnota must hold its starting value before a new search. People use a goal map by hex,
// larger vehicles one by hex and heading.
int32_t posl_hodnota = 1000;

namespace {

constexpr int32_t artefact = 4;

// The hex is checked first, so callers may pass a destination off the map and get false.
bool group_sees(const TQVUnit& obj, int32_t x, int32_t y) {
    return !invalid_hex(x, y) && jakvidet(x, y, static_cast<size_t>(fog_group(obj))) > 0;
}

int32_t sign(int32_t v) {
    return (v > 0) - (v < 0);
}

// The crates of one search for crates, and the one nearest to the destination.
struct TCrateChoice {
    // Equal distances keep the crate that came first. The counter rises with each add, also when a
    // second pass adds the same crate again.
    TQVUnit* best = nullptr;
    int32_t best_d1 = 0;
    int32_t added = 0;
    void add(TQVUnit* crate, int32_t d1) {
        ++added;
        if (!best || d1 < best_d1) {
            best = crate;
            best_d1 = d1;
        }
    }
};

// A wanted type of 0 means anything but the artefact, so an artefact is picked up only when it is
// asked for by its own type.
bool type_wanted(const TQVUnit& crate, int32_t wanted) {
    return wanted != 0 ? crate.CrateType == wanted : crate.CrateType != artefact;
}

bool under_construction(const TQVUnit& u) {
    return u.FActivity == act_build;
}

} // namespace

void zkontroluj_cil_pod_sebou1(tsearch& s, TQVUnit& obj, ttaskkind ukol, TQVUnit* cil) {
    if (!in_search_tables(obj.xs, obj.ys)) return;
    const int32_t v = s.goal1(obj.xs, obj.ys);
    // Only a strictly lower value replaces the recorded job, so among equal ones the first stays.
    if (v >= posl_hodnota) return;
    nejlepsi_ukol = ukol;
    nejlepsi_cil = cil;
    posl_hodnota = v;
}

void zkontroluj_cil_pod_sebou7(tsearch& s, TQVUnit& obj, ttaskkind ukol, TQVUnit* cil) {
    if (!in_search_tables(obj.xs, obj.ys)) return;
    // The vehicle map has a value per heading: the unit counts as being there only if it also
    // faces the right way, so the heading it has now is looked up.
    const int32_t v = s.goal7(obj.xs, obj.ys, obj.smer % 7);
    if (v >= posl_hodnota) return;
    nejlepsi_ukol = ukol;
    nejlepsi_cil = cil;
    posl_hodnota = v;
}

bool Test_viability(const TQVUnit& obj, int32_t x, int32_t y, int32_t cx, int32_t cy) {
    const auto passable = [&](int32_t hx, int32_t hy) {
        // A cost of 0 or less counts as blocked, and so does a hex off the map.
        return !invalid_hex(hx, hy) && narocnost_simple(&obj, hx, hy, 6) > 0;
    };
    const auto row = [&](int32_t ry, int32_t x1, int32_t x2) {
        for (int32_t i = std::min(x1, x2); i <= std::max(x1, x2); ++i)
            if (!passable(i, ry)) return false;
        return true;
    };
    const auto column = [&](int32_t cx1, int32_t y1, int32_t y2) {
        for (int32_t j = std::min(y1, y2); j <= std::max(y1, y2); ++j)
            if (!passable(cx1, j)) return false;
        return true;
    };
    return (row(y, x, cx) && column(cx, y, cy)) || (column(x, y, cy) && row(cy, x, cx));
}

bool Pridej_cil_vezmi(tsearch& s, TQVUnit& obj, TQVUnit* cil, int32_t cilxs, int32_t cilys,
                      int32_t Narocnost) {
    if (!cil) return false;
    // A crate the unit dropped itself is taken again only on the player's order.
    if (cil->FActivity == obj.cislo && !obj.odhrace) return false;
    if (cil->CrateType == artefact && !Unit_can_carry_artefact(&obj)) return false;
    // The coordinates passed in are replaced by the crate's own, so callers may hand over the
    // order's destination instead.
    cilxs = cil->xs;
    cilys = cil->ys;
    if (invalid_hex(cilxs, cilys)) return false;
    // An artefact must fit as a whole, at 10 units of load for each point of stav1. Other crates
    // are not checked for room here.
    if (cil->CrateType == artefact && !Unit_can_carry_next(&obj, 10 * cil->stav1)) return false;
    // Keeps distant crates usable as goals: one 20 hexes from the destination would come to 300,
    // above the 255 that vehicles start with, and is held at 250.
    Narocnost = std::min(Narocnost, 250);
    if (obj.FTyp == jednclovek) {
        // Old goals are cleared only once the crate has passed the tests, so a refused crate
        // leaves the map as it was.
        clear_before_first_goal(s, obj);
        priprav_cil_vezmi1(s, cilxs, cilys, Narocnost);
        zkontroluj_cil_pod_sebou1(s, obj, ukolvezmi, cil);
        return true;
    }
    if (obj.FTyp == jednvozidlo) {
        clear_before_first_goal(s, obj);
        // A vehicle loads from behind, so its goals are positions from which it backs up to the
        // crate, and the check under the unit uses the map with headings.
        priprav_cil_zacouvej_k_hexu(s, obj, cilxs, cilys, Narocnost);
        zkontroluj_cil_pod_sebou7(s, obj, ukolvezmi, cil);
        return true;
    }
    return false;
}

TQVUnit* Priprav_cil_vezmi(tsearch& s, TQVUnit& obj, TQVUnit* cil, int32_t Narocnost, bool odhrace,
                           int32_t Param1, int32_t cilys, int32_t cilxs) {
    // Worked out before anything else because it also proves that the destination is on the map;
    // the hex lookup near the end of the loop relies on that.
    const bool visible = group_sees(obj, cilxs, cilys);
    if (!unit_can_carry(&obj)) return nullptr;
    // A named crate of the right type is the only candidate, and no other crate is looked for.
    if (cil && cil->FTyp == jednbedny && type_wanted(*cil, Param1)) {
        Pridej_cil_vezmi(s, obj, cil, cilxs, cilys, Narocnost);
        return cil;
    }
    int32_t wanted = Param1;
    TCrateChoice choice;
    const auto test_and_add = [&](TQVUnit* crate) {
        if (!type_wanted(*crate, wanted)) return;
        const int32_t d1 = vzdalenost(crate->xs, crate->ys, cilxs, cilys);
        const int32_t d2 = vzdalenost(crate->xs, crate->ys, obj.xs, obj.ys);
        bool add = false;
        int32_t value = Narocnost;
        if (odhrace) {
            // On a player's order a crate counts within 12 hexes of the destination, if that place
            // is seen or the type is open. With an open type, a crate within 8 hexes of the unit
            // itself counts as well, provided a straight route leads to it.
            add = (d1 <= 12 && (visible || wanted == 0)) ||
                  (wanted == 0 && d2 <= 8 &&
                   Test_viability(obj, obj.xs, obj.ys, crate->xs, crate->ys));
            // Each hex between crate and destination adds 15, so a crate 4 hexes away costs 60
            // more than one lying right there. This pulls the unit towards the place the player
            // pointed at.
            value = Narocnost + 15 * d1;
        } else {
            // Without a player's order artefacts are left alone, and crates within the 12 hexes
            // share one value, whatever their distance.
            add = crate->CrateType != artefact && d1 <= 12;
        }
        if (add && Pridej_cil_vezmi(s, obj, crate, cilxs, cilys, value)) choice.add(crate, d1);
    };
    for (int32_t pass = 0; pass < 2; ++pass) {
        // A matching crate right beside the unit settles the pass, and the crate list is not
        // scanned.
        TQVUnit* near = Je_vedle_bedna(&obj, wanted);
        if (near && type_wanted(*near, wanted)) {
            if (Pridej_cil_vezmi(s, obj, near, cilxs, cilys, Narocnost))
                choice.add(near, vzdalenost(near->xs, near->ys, cilxs, cilys));
        } else {
            for (tjednabedna* c = seznam_beden; c; c = c->next) {
                TQVUnit* crate = c->obj;
                // A crate whose stav2 lies in the future is not to be taken yet. Crates the unit's
                // group cannot see are passed over, so the search gives away nothing hidden.
                if (!crate || crate->stav2 > tick || !group_sees(obj, crate->xs, crate->ys))
                    continue;
                test_and_add(crate);
            }
        }
        const TQVUnit* there = visible ? hexes[cilys][cilxs].jedn : nullptr;
        const bool crate_there = there && there->FTyp == jednbedny;
        // The second pass is for an order that points at a crate while asking for a type that
        // yielded one crate at most. It needs a seen crate on the destination hex; an open type
        // has nothing to widen and stops here.
        if (pass > 0 || choice.added > 1 || wanted == 0 || !crate_there) break;
        wanted = 0; // once more, taking any type
    }
    // Many crates may be marked as goals, but the one returned is the nearest to the destination,
    // not the one the path will end at.
    return choice.best;
}

void Pridej_cil_vyloz(tsearch& s, TQVUnit& obj, TQVUnit* cil) {
    if (!cil) return;
    const bool person = obj.FTyp == jednclovek;
    const bool vehicle =
        obj.FTyp == jednvozidlo && (obj.velikost == velikost7 || obj.velikost == velikost10);
    // Buildings, and vehicles of other sizes, leave before the old goals are cleared.
    if (!person && !vehicle) return;
    clear_before_first_goal(s, obj);
    if (person) {
        priprav_cil_entrance1(s, obj, cil);
        zkontroluj_cil_pod_sebou1(s, obj, ukolvyloz, cil);
    } else if (obj.FTyp == jednvozidlo && obj.velikost == velikost7) {
        priprav_cil_entrance7(s, obj, cil);
        zkontroluj_cil_pod_sebou7(s, obj, ukolvyloz, cil);
    } else if (obj.FTyp == jednvozidlo && obj.velikost == velikost10) {
        priprav_cil_entrance10(s, obj, cil);
        zkontroluj_cil_pod_sebou7(s, obj, ukolvyloz, cil);
    }
}

TQVUnit* Priprav_cil_vyloz(tsearch& s, TQVUnit& obj, TQVUnit* cil) {
    // A store still being built cannot take goods, so a task naming one falls through to the
    // general search.
    if (cil && !under_construction(*cil)) {
        Pridej_cil_vyloz(s, obj, cil);
        return cil;
    }
    TQVUnit* best = nullptr;
    int32_t best_d = 0;
    for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
        TQVUnit* u = jednotky[i];
        // Candidates are placed stores of the unit's own side, with more than 250 health and
        // finished. The unit's own transport partner is left out.
        if (!u || !u->placed || u == &obj || u->strana != obj.strana || !unit_can_store(u) ||
            u == obj.transport || u->health <= 250 || under_construction(*u))
            continue;
        if (u->transport) {
            const TQVBuilding* b = as_building(u);
            const int32_t linked = b ? b->transport_mat : 0;
            bool other = false;
            // A store served by a transport is worth a visit only for a material the transport
            // does not bring. With transport_mat 2, a unit carrying just material 2 skips it, and
            // one that also has material 1 goes there.
            for (int32_t m = 1; m <= 3; ++m)
                if (m != linked && unit_carry_mat(&obj, m)) other = true;
            if (linked == 5 || !other) continue;
        }
        const int32_t d = vzdalenost_jednotek(obj, *u);
        // A unit acting by itself does not cross more than 50 hexes to unload; the player's order
        // lifts that limit.
        if (!obj.odhrace && d > 50) continue;
        // Each accepted store becomes a goal, so the path search may settle on another than the
        // nearest one, which only serves as the return value.
        Pridej_cil_vyloz(s, obj, u);
        if (!best || d < best_d) {
            best = u;
            best_d = d;
        }
    }
    return best;
}

// Joins both halves of collecting: as long as there is room it looks for crates, and with a load
// but no crate to fetch it heads for a store. The estimate centre in cilx and cily follows
// whichever target was chosen last.
void Priprav_cil_sbirej(tsearch& s, TQVUnit& obj, TQVUnit* cil, int32_t cilxs, int32_t cilys,
                        int32_t CrateType, bool odhrace, int32_t Param2) {
    TQVUnit* crate = nullptr;
    const bool room = Unit_can_carry_next(&obj, 10);
    if (room) {
        crate = Priprav_cil_vezmi(s, obj, cil, 0, odhrace, CrateType, cilys, cilxs);
        if (crate) {
            s.cilx = crate->xs;
            s.cily = crate->ys;
        } else {
            s.cilx = cilxs;
            s.cily = cilys;
            // The place itself is where the unit waits for crates to come.
            if (!invalid_hex(cilxs, cilys) && Param2 == 0) {
                if (s.layout == TSearchClass::one)
                    goal1_min(s, cilxs, cilys, 0);
                else
                    goal7_all(s, cilxs, cilys, 0, false);
                s.cilexists = true;
            }
        }
    }
    // With room left but no crate in reach, the waiting place and the stores may be goals
    // together. The centre then moves to the nearest store.
    if (unit_carry(&obj, true) && (!crate || !room)) {
        if (const TQVUnit* store = Priprav_cil_vyloz(s, obj, nullptr)) {
            s.cilx = store->xs;
            s.cily = store->ys;
        }
    }
}

void Priprav_cil_ochoc(tsearch& s, TQVUnit* cil) {
    if (!cil) return;
    for (int32_t r = 1; r <= 9; ++r)
        ring_walk(cil->xs, cil->ys, r, [&](int32_t x, int32_t y, int32_t, int32_t) {
            // The inner eight rings cost nothing and the ninth costs 10, so the unit would rather
            // stop a little closer than at the very edge. The animal's own hex is not marked.
            if (!invalid_hex(x, y)) goal1_min(s, x, y, r == 9 ? 10 : 0);
        });
}

// Marks the whole disc, not just its rim, so a unit that cannot get far still finds a goal. With a
// Distance of 5 the centre costs 250, the first ring 230 and the fifth 150.
void Priprav_cil_utec1(tsearch& s, int32_t x, int32_t y, int32_t Distance) {
    if (!invalid_hex(x, y)) goal1_min(s, x, y, 250);
    // The farthest ring is the most attractive; beyond 12 rings the values stop at 0.
    for (int32_t j = 0; j < Distance && j < maxvzd; ++j)
        ring_walk(x, y, j + 1, [&](int32_t hx, int32_t hy, int32_t, int32_t) {
            if (!invalid_hex(hx, hy)) goal1_min(s, hx, hy, std::max(0, 230 - 20 * j));
        });
}

void Priprav_cil_utec7(tsearch& s, TQVUnit& obj, int32_t x, int32_t y, int32_t Distance) {
    if (!invalid_hex(x, y)) goal7_all(s, x, y, 250, false);
    // Larger vehicles reach out over neighbouring hexes, so the rings go one or two further. A
    // velikost7 vehicle fleeing 5 hexes gets goals up to ring 6, which costs 130.
    const int32_t p = obj.velikost == velikost7 ? 1 : 2;
    for (int32_t r = 1; r <= Distance + p && r <= maxvzd; ++r)
        ring_walk(x, y, r, [&](int32_t hx, int32_t hy, int32_t side, int32_t) {
            if (!invalid_hex(hx, hy)) goal7_min(s, hx, hy, side, std::max(0, 250 - 20 * r));
        });
}

void Priprav_cil_contaminate(tsearch& s, int32_t cilx, int32_t cily, int32_t Cena) {
    // Only the six neighbours become goals: the unit works from beside the place and does not step
    // onto it.
    for (int32_t d = 0; d < 6; ++d) {
        const int32_t x = cilx + dxh[d], y = cily + dyh[d];
        if (!invalid_hex(x, y)) goal1_min(s, x, y, Cena);
    }
}

void Priprav_cil_UtecOdNepritele(tsearch& s, TQVUnit& obj, TQVUnit* enemy, int32_t x, int32_t y) {
    if (enemy) {
        x = enemy->xs;
        y = enemy->ys;
    }
    // The point (0, 0) stands for no point at all, and then no goals are written.
    if (x == 0 && y == 0) return;
    // The main threat counts double. The signs of this first vector are kept, and the enemies
    // added below are measured against them.
    int32_t vx = 2 * (obj.xs - x), vy = 2 * (obj.ys - y);
    const int32_t sx = sign(vx), sy = sign(vy);
    const int32_t g = fog_group(obj);
    for (int32_t i = 1; i <= njednotek && i <= maxjednotky; ++i) {
        const TQVUnit* u = jednotky[i];
        // Only armed enemies that the unit's group currently sees have a say in the direction.
        if (!u || u == &obj || !u->placed || u->max_dosah_utoku == 0 ||
            u->kdokolikvidi[static_cast<size_t>(g)] == 0 || !unit_is_enemy(&obj, u))
            continue;
        const int32_t d = vzdalenost(obj.xs, obj.ys, u->xs, u->ys);
        if (d > 10) continue;
        // Closer enemies push harder: one 3 hexes away weighs 7, one 10 hexes away weighs 0.
        const int32_t cx = (10 - d) * (obj.xs - u->xs), cy = (10 - d) * (obj.ys - u->ys);
        // A push against the first direction is dropped, axis by axis. Otherwise a second enemy
        // could turn the unit back towards the one it flees from.
        if (sign(cx) * sx >= 0) vx += cx;
        if (sign(cy) * sy >= 0) vy += cy;
    }
    const int32_t len = vzdalenost(0, 0, vx, vy);
    // Threat and unit on the same spot, with no other push, give no direction; this also keeps the
    // division below from a zero.
    if (len == 0) return;
    const int32_t reach = obj.FTyp == jednvozidlo ? 7 : 5;
    // Multiplying before dividing keeps the whole-number result from collapsing: vx of 12 with len
    // 12 and reach 5 gives 5, while 5 / 12 first would give 0.
    const int32_t fx = obj.xs + vx * reach / len, fy = obj.ys + vy * reach / len;
    if (obj.FTyp == jednvozidlo)
        priprav_cil7(s, obj, fx, fy, nullptr);
    else
        priprav_cil1(s, obj, fx, fy, nullptr);
    s.cilx = fx;
    s.cily = fy;
    s.cilexists = true;
}

// The unit must have a current task. A false result means nothing was marked for it, and the
// caller has to treat the kind in its own way.
bool mark_errand_goals(tsearch& s, TQVUnit& obj, TSearchClass cls, bool& centre) {
    const tukol& t = *obj.ukol;
    const bool one = cls == TSearchClass::one;
    switch (t.druh) {
    case ukolvezmineco:
        // This builder takes the row before the column, the reverse of the other builders.
        Priprav_cil_vezmi(s, obj, t.cilobj, 0, obj.odhrace, t.param1, t.cilys, t.cilxs);
        return true;
    case ukolvyloznekam:
        Priprav_cil_vyloz(s, obj, t.cilobj);
        return true;
    case ukolsbirej:
        Priprav_cil_sbirej(s, obj, t.cilobj, t.cilxs, t.cilys, t.param1, obj.odhrace, t.param2);
        // Collecting has set its own centre, on a crate, a store or the waiting place, so the
        // caller must not put it back on the task's hex.
        centre = false;
        return true;
    case ukolutec:
        if (one)
            Priprav_cil_utec1(s, t.cilxs, t.cilys, t.param1);
        else
            Priprav_cil_utec7(s, obj, t.cilxs, t.cilys, t.param1);
        return true;
    case ukolContaminate:
        // Only the single-hex class can contaminate. A building is approached from beside it, a
        // bare place from its neighbours, and a target of another kind is left to the caller.
        if (!one) return false;
        if (t.cilobj && t.cilobj->FTyp == jednbudova)
            priprav_cil_near1(s, t.cilobj, 0);
        else if (!t.cilobj)
            Priprav_cil_contaminate(s, t.cilxs, t.cilys, 0);
        else
            return false;
        return true;
    case ukolochoc:
        if (!one) return false;
        // Without an animal the order is just a walk to the given hex.
        if (t.cilobj)
            Priprav_cil_ochoc(s, t.cilobj);
        else
            priprav_cil1(s, obj, t.cilxs, t.cilys, nullptr);
        return true;
    default:
        return false;
    }
}

} // namespace kelm
