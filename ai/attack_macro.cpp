// The attack macro: before any enemy is registered it keeps idle units busy in the registry's
// guarded area; on each registration it rates the registered enemies as targets (the units' own
// target choice reads the rating), sends its units at the first one, and ends itself when there
// is nothing left to attack unless told never to stop.
#include "ai/macro_saving.h"
#include "ai/macros.h"
#include "core/text/keyword_stream.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/stat_preview.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"
#include "sail/world/world_builtins.h"
#include "session/orders/task_list_ops.h"

#include <cmath>

namespace kelm {

namespace {

// The reference target gets this rating, and the others are scaled against it.
constexpr double max_nebezp = 100.0;

// The bounds test has to come first, because the next line indexes hexes with these coordinates.
bool is_free_hex(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return false;
    const thex& h = hexes[y][x];
    return !h.jedn && !h.prek && h.unreachable == 0;
}

// The rating lies in a slot of the target unit, one for each of ten sides, so attack macros of one
// side share it and the last writer wins. An unknown unit or a side outside 0 to 9 is ignored.
void set_rating(int32_t number, int32_t side, int16_t value) {
    if (TQVUnit* u = unit_by_number(number); u && side >= 0 && side < 10)
        u->Nevhodnost_cile[static_cast<size_t>(side)] = value;
}

} // namespace

// Draws up to 100 hexes and keeps the first free one. The result stays -1, -1 when the area has
// another type or when no draw hits a free hex, which can happen in a crowded area that still has
// room, so callers must test for a negative x.
void random_hex_from_area(const tareadef& area, int32_t& x, int32_t& y) {
    x = y = -1;
    if (area.typ != 1 && area.typ != 2) return;
    for (int32_t i = 0; i < 100; ++i) {
        int32_t hx = -1, hy = -1;
        if (area.typ == 1)
            select_random_hex_in_area(area.ar, hx, hy);
        else
            select_random_hex_in_circle(area.x, area.y, area.r, hx, hy);
        if (is_free_hex(hx, hy)) {
            x = hx;
            y = hy;
            return;
        }
    }
}

// The old tasks go even when the area has neither type, which leaves the unit idle on the spot. An
// area of type 1 is passed on whole through param2, while for a circle the unit is sent to its
// centre and the radius plays no part.
void mc_retreat(TQVUnit& u, const tareadef& area) {
    destroy_unit_tasks(&u);
    if (area.typ == 1) {
        tukol* t = pridej_dalsi_ukol(u, false);
        t->druh = 'M';
        t->param2 = area.ar;
    } else if (area.typ == 2) {
        tukol* t = pridej_dalsi_ukol(u, false);
        t->druh = 'M';
        t->cilxs = area.x;
        t->cilys = area.y;
    }
}

// Puts -1 back on the enemies rated by the previous pass. It must run before prevunits is
// refilled, or an enemy that has since left the registry would keep its old rating.
void zrus_nevhodnost_cilu(TMcAttack& a) {
    for (int32_t n : a.prevunits)
        if (const TQVUnit* u = unit_by_number(n); u && u->placed) set_rating(n, a.side, -1);
    a.prevunits.clear();
    a.has_prevunits = false;
}

namespace {

// Options that are not named keep their present value, so a later change call only adjusts the
// macro. A plain option is switched by its sign: 10 turns no_stop on and -10 turns it off. Unknown
// keys and valued options without a value are passed over.
void apply_options(TMcAttack& a, const tvalue* options) {
    for (const tmcoption& o : read_mc_options(options)) {
        if (o.plain) {
            if (o.key == 10 || o.key == -10) a.no_stop = o.key > 0;
            if (o.key == 12 || o.key == -12) a.murder = o.key > 0;
            continue;
        }
        if (!o.value) continue;
        switch (o.key) {
        case 2:
            get_areadef(a.area_dont_leave, *o.value);
            break;
        case 5:
            a.retreat_lives_people = to_int(*o.value);
            break;
        case 6:
            a.retreat_lives_vehicles = to_int(*o.value);
            break;
        case 7:
            get_areadef(a.retreat_area_people, *o.value);
            break;
        case 8:
            get_areadef(a.retreat_area_vehicles, *o.value);
            break;
        case 9:
            a.out_of_fuel = to_int(*o.value);
            break;
        default:
            break;
        }
    }
}

struct tmcaseznitem {
    int32_t id = 0;
    // While the targets are rated, -1 marks an enemy that cannot fire. It is replaced before the
    // ratings are scaled.
    double nejlepsi_cil = 0;
};

void pridel_attack_ukoly(int32_t mci, TMcAttack& a) {
    TMcReg& reg = *a.Registry;
    zrus_nevhodnost_cilu(a);
    tsezn moji;
    // Counts the usable units including those sent to retreat, whereas moji takes only the ones
    // left to fight. A macro whose units are all retreating therefore does not end for want of
    // units.
    int32_t pocet = 0;
    for (int32_t n : tplist(a.units)) {
        TQVUnit* u = n > 0 ? unit_by_number(n) : nullptr;
        if (!u || !u->placed || u->strana != reg.side || !unit_can_be_ready(u)) continue;
        ++pocet;
        // The limit itself still fights: with a limit of 250, a human at 249 retreats and one at
        // 250 attacks. Buildings have no limit and go straight to the attack list.
        if (u->Typ() == jednclovek && u->health < a.retreat_lives_people)
            mc_retreat(*u, a.retreat_area_people);
        else if (u->Typ() == jednvozidlo && u->health < a.retreat_lives_vehicles)
            mc_retreat(*u, a.retreat_area_vehicles);
        else
            additem(moji, n);
    }
    std::vector<tmcaseznitem> jeho;
    a.prevunits.clear();
    a.has_prevunits = true;
    // The registry's list is used from position 1 to nregunits inclusive.
    for (int32_t i = 1; i <= reg.nregunits; ++i) {
        const int32_t n = reg.regunits[static_cast<size_t>(i)];
        const TQVUnit* e = n > 0 ? unit_by_number(n) : nullptr;
        if (!e) continue;
        // Only the first maxmcunits enemies are rated. With murder set, an enemy that can no
        // longer be made ready is left out of prevunits, so the next pass does not take its rating
        // back.
        if (jeho.size() < static_cast<size_t>(maxmcunits)) jeho.push_back({n, 0.0});
        if (!(a.murder && !unit_can_be_ready(e))) a.prevunits.push_back(n);
    }
    // A macro that is still starting waits for its first enemy instead of ending here. The event
    // carries pocet, so 0 tells the script that the units ran out, and 3 that three units are left
    // with no enemy registered.
    if (!a.starting && !a.no_stop && (reg.nregunits == 0 || pocet == 0)) {
        // The event's handler may close this macro and free a, so the values needed afterwards are
        // copied first and the macro is looked up again by its id before it is closed.
        const int32_t id = a.id, regid = a.regid, side = a.side;
        SAIL_event2(SE_McAttackDone, regid, pocet);
        for (const tmcaseznitem& e : jeho)
            set_rating(e.id, side, -1);
        if (tmc* m = mc_of_id(id)) close_mc(m->id);
        return;
    }
    // Looks the unit up again by number on each call, since a handler run in between may have
    // removed it.
    auto mine = [&](auto&& fn) {
        for (int32_t i = 1; i <= moji.n; ++i)
            if (TQVUnit* u = unit_by_number(moji.items[static_cast<size_t>(i)])) fn(*u);
    };
    // With -1 the fuel is not watched. With a limit of 20, a vehicle holding 19 is reported and
    // one holding 20 is not, and the report is repeated on later passes while the fuel stays low.
    if (a.out_of_fuel != -1) {
        const int32_t regid = a.regid, limit = a.out_of_fuel;
        mine([&](TQVUnit& u) {
            if (const TQVVehicle* v = as_vehicle(&u); v && v->fuel < limit)
                SAIL_event2(SE_McAttackOutOfFuel, regid, u.cislo);
        });
        // A handler may have ended the macro.
        if (mc[static_cast<size_t>(mci)].att.get() != &a) return;
    }
    // Cleared only after the test for ending above, so the pass that meets the first enemy cannot
    // end the macro. From the next pass on, an empty registry or a lack of units does.
    if (a.starting && reg.nregunits > 0) a.starting = false;
    if (a.starting) {
        // Units that still have a task are left to finish it, and a unit for which no free hex was
        // found stays idle until a later pass.
        mine([&](TQVUnit& u) {
            if (u.ukol) return;
            int32_t x = -1, y = -1;
            random_hex_from_area(reg.area_to_guard, x, y);
            if (x < 0) return;
            tukol* t = pridej_dalsi_ukol(u, false);
            t->druh = 'a';
            t->cilxs = x;
            t->cilys = y;
        });
        return;
    }
    resetuj_silu(a.strength);
    mine([&](TQVUnit& u) { pridej_silu_jednotky(a.strength, &u); });
    porovnej_sily(a.strength, reg.strength);
    const std::array<double, 4> w = mckoef[2];
    double highest = 0;
    size_t reference = 0;
    for (size_t i = 0; i < jeho.size(); ++i) {
        const TQVUnit* e = unit_by_number(jeho[i].id);
        double rating;
        // A unit a handler removed meanwhile counts as one that cannot fire.
        if (!e || !unit_ready_for_fire(e)) {
            rating = -1.0;
        } else {
            const TUnitFigures f = get_unit_parameters(e);
            // The rating grows with the enemy's firepower and with its toughness. For example,
            // health 500 and obrana 20 give 10000; with weights of 1 and effects 10, 20 and 30,
            // okamz is 60, znicitelnost is 0.0003 and the rating is 200000.
            const double zivost = static_cast<double>(e->health) * e->obrana;
            if (zivost < 1) {
                rating = 100.0;
            } else {
                const double okamz = f.eff1 * w[1] + f.eff2 * w[2] + f.eff3 * w[3];
                const double znicitelnost = w[1] / zivost + w[2] / zivost + w[3] / zivost;
                if (znicitelnost == 0) {
                    rating = 100.0;
                } else {
                    rating = okamz / znicitelnost;
                    // A rating of zero is raised to 1 so that an enemy without effect still ranks
                    // as a target.
                    if (rating == 0) rating = 1.0;
                }
            }
        }
        jeho[i].nejlepsi_cil = rating;
        if (rating > highest) {
            highest = rating;
            reference = i;
        }
    }
    // Enemies that cannot fire share one value above the best of the others. If the highest rating
    // is 9, they get (9 + 1) * 1.2 = 12 and one of them becomes the reference, so they end at 100
    // and the enemy with 9 at 75.
    const double budmaxnejh = (highest + 1) * 1.2;
    for (size_t i = 0; i < jeho.size(); ++i)
        if (jeho[i].nejlepsi_cil == -1.0) {
            jeho[i].nejlepsi_cil = budmaxnejh;
            reference = i;
        }
    for (const tmcaseznitem& e : jeho) {
        const double ref = jeho[reference].nejlepsi_cil;
        double value = ref == 0 ? 0 : std::nearbyint(max_nebezp / ref * e.nejlepsi_cil);
        // The importance of a human comes on top of the scaled value, so the sum can pass 100: 75
        // with a dulezitost of 50 becomes 85. The clamp keeps the conversion to int16_t within
        // range.
        if (const TQVHuman* h = as_human(unit_by_number(e.id)))
            value += std::nearbyint(h->dulezitost / 5.0);
        set_rating(e.id, a.side, static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)));
    }
    if (jeho.empty()) return;
    const TQVUnit* first = unit_by_number(jeho.front().id);
    if (!first) return;
    // The ratings do not choose the destination here: the units head for the present hex of the
    // first registered enemy, and the next pass issues the order anew. Buildings lose their tasks
    // but get no attack order.
    mine([&](TQVUnit& u) {
        destroy_unit_tasks(&u);
        if (u.Typ() == jednbudova) return;
        tukol* t = pridej_dalsi_ukol(u, false);
        t->druh = 'a';
        t->cilxs = first->xs;
        t->cilys = first->ys;
    });
}

} // namespace

// Needs a.id and a.side to be set already. The old list is dropped, and a unit that is accepted
// loses its tasks at once, while a rejected one is left untouched.
void McAttackChangeUnits(TMcAttack& a, const tvalue* units) {
    a.units.clear();
    a.has_units = true;
    for (int32_t n : list_ints(units)) {
        TQVUnit* u = n > 0 ? unit_by_number(n) : nullptr;
        if (!u || !u->placed || u->strana != a.side || !can_use_unit(a.id, u)) continue;
        a.units.push_back(n);
        destroy_unit_tasks(u);
    }
}

void McAttackChangeOptions(TMcAttack& a, const tvalue* options) {
    apply_options(a, options);
}

// The registry is resolved first because the unit list is filtered by its side. The count raised
// here is lowered again by DestroyMcAttack. The macro enters its slot only when it is complete.
void StartMcAttack(int32_t mci, const tvalue* units, int32_t regid, const tvalue* options) {
    tmc& m = mc[static_cast<size_t>(mci)];
    auto a = std::make_unique<TMcAttack>();
    a->id = m.id;
    a->regid = regid;
    a->Registry = registry_of(regid);
    if (a->Registry) {
        ++a->Registry->nMcAttacks;
        a->side = a->Registry->side;
    }
    McAttackChangeUnits(*a, units);
    McAttackChangeOptions(*a, options);
    m.att = std::move(a);
}

// The registry is looked up by id on each call, as it may have gone since the last one. In that
// case the script gets -1 and the macro closes. Otherwise work is done only when refresh_index is
// 1.
void McAttack(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.att) return;
    TMcAttack& a = *m.att;
    a.Registry = registry_of(a.regid);
    if (!a.Registry) {
        const int32_t id = m.id;
        SAIL_event2(SE_McAttackDone, id, -1);
        close_mc(id);
        return;
    }
    if (a.Registry->refresh_index == 1) pridel_attack_ukoly(mci, a);
}

// The ratings are taken back while prevunits still exists, and the registry's count is lowered
// before the macro is freed. An empty slot is left alone.
void DestroyMcAttack(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.att) return;
    zrus_nevhodnost_cilu(*m.att);
    if (m.att->Registry) --m.att->Registry->nMcAttacks;
    m.att.reset();
}

void Save_McAttack(const TMcAttack& a) {
    save_macro_head(a);
    // The list is written even when it is empty, provided a pass has made one, so loading can tell
    // an empty list from none.
    if (a.has_prevunits) {
        wrc(C_NEW_UNITS);
        save_plist(a.prevunits);
    }
    save_retreat_areas(a);
    save_keyword_flag(C_ACTIVE, a.starting);
    save_keyword_value(C_OUT_OF_FUEL, a.out_of_fuel);
    save_keyword_value(C_RETREAT_LIVES_PEOPLE, a.retreat_lives_people);
    save_keyword_value(C_RETREAT_LIVES_VEHICLES, a.retreat_lives_vehicles);
    save_keyword_flag(C_NOSTOP, a.no_stop);
    save_keyword_flag(C_DEADUNIT, a.murder);
}

std::unique_ptr<TMcAttack> Load_McAttack() {
    auto a = std::make_unique<TMcAttack>();
    a->starting = false;
    // Cleared before reading, so a value whose keyword is absent from the stream loads as 0 and
    // not as the default of a new macro.
    a->retreat_lives_people = a->retreat_lives_vehicles = a->out_of_fuel = 0;
    for (;;) {
        const int32_t k = rdc();
        switch (k) {
        case C_END_OF_SPECS:
            return a;
        case C_NEW_UNITS:
            a->prevunits.clear();
            load_plist(a->prevunits);
            a->has_prevunits = true;
            break;
        case C_ACTIVE:
            a->starting = rdl();
            break;
        case C_NOSTOP:
            a->no_stop = rdl();
            break;
        case C_DEADUNIT:
            a->murder = rdl();
            break;
        case 0:
            UnknownKeyword();
        default:
            // Keys shared with the other macros are tried last, and only a key refused there too
            // is reported.
            if (!load_macro_key(k, *a)) UnexpectedKeyword(k);
        }
    }
}

} // namespace kelm
