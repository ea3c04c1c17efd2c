// The defend macro: on each registration of its registry it works out which units of its pool
// to use until its strength outweighs the registered enemies by the set advantage: manned
// fortifications and vehicles count first, then free people are sent into empty bunkers,
// breastworks, forts and driverless vehicles (retrained on the way when allowed), last soldiers
// and then other people are sent at the nearest enemy.
#include "ai/macro_saving.h"
#include "ai/macros.h"
#include "core/text/keyword_stream.h"
#include "map/stat_preview.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"
#include "sail/world/world_builtins.h"
#include "session/orders/task_list_ops.h"
#include "units/weapons.h"

#include <algorithm>

namespace kelm {

namespace {

// These are kinds as get_kind returns them, not type numbers from the building table.
constexpr int32_t kWorkshop = 2, kFactory = 3, kArmoury = 4, kBarracks = 5, kBreastwork = 31,
                  kBunker = 32, kTurret = 33;

// The human group of a class, 0 for classes of no group.
int32_t human_group(int32_t cls) {
    // The group decides in which list of people a human is kept, and group 0 keeps him out of the
    // pass. Groups 1 to 4 share their numbers with the target classes in vyber_nejblizsiho, where
    // an equal number means that no retraining is needed.
    switch (cls) {
    case 1:
        return 1;
    case 5:
    case 8:
    case 9:
        return 2;
    case 3:
        return 3;
    case 2:
    case 4:
        return 4;
    case 11:
    case 15:
        return 5;
    case 12:
    case 16:
    case 17:
        return 6;
    default:
        return 0;
    }
}

// Vehicles that fail this test are neither counted nor given a driver by the macro.
bool has_normal_weapon(const TQVUnit* u) {
    const TQVVehicle* v = as_vehicle(u);
    return v && v->typ_vozidla == 1 && v->max_dosah_utoku != 0 && v->typ_utoku != 17 &&
           v->typ_utoku != 18;
}

// The class is clamped into the table, so a value out of range reads the first or the last entry.
const tdefattack& class_attack(int32_t cls) {
    return defhumans.classes[static_cast<size_t>(std::clamp(cls, 0, maxclasses))].attack[1];
}

// Ends a pass whose macro a script event's handler has closed.
struct EPassEnded {};

// The state of one pass.
struct tdefpass {
    int32_t mci = 0;
    TMcDefend* d = nullptr;
    TMcReg* reg = nullptr;
    // The longest-ranged human of the pool, used as the pattern for the fictive soldier. Without
    // one, the reach of empty breastworks and of forts counts as none.
    const TQVHuman* vzor = nullptr;
    std::array<std::array<tsezn, 7>, 2> seznlidi; // [volni][group 1..6]
    tsezn seznokvoz, seznbezridicu, seznnelinknute, seznoktur, seznemptytur, seznokbw, seznemptybw,
        seznokfort, seznemptyfort;

    // Groups run from 1 to 6, and index 0 of each row stays unused.
    tsezn& lidi(bool volni, int32_t g) { return seznlidi[volni ? 1 : 0][static_cast<size_t>(g)]; }

    // Built anew on each call, so registered enemies that no longer exist drop out.
    std::vector<TQVUnit*> registered() const {
        std::vector<TQVUnit*> out;
        for (int32_t i = 1; i <= reg->nregunits; ++i)
            if (TQVUnit* e = unit_by_number(reg->regunits[static_cast<size_t>(i)]))
                out.push_back(e);
        return out;
    }

    bool reaches_any(const TQVUnit* u, int32_t minr, int32_t maxr) const {
        for (const TQVUnit* e : registered())
            if (jednotka_muze_byt_v_dostrelu(u, e, minr, maxr)) return true;
        return false;
    }
    bool dostreli_na_nekoho(const TQVUnit* u) const {
        return reaches_any(u, u->min_dosah_utoku, u->max_dosah_utoku);
    }
    // The fictive human of imagine on the building's hex.
    bool fictive_reaches(const TQVBuilding* b, int32_t cls, int32_t minr, int32_t maxr) const {
        if (!vzor) return false;
        // imagine leaves its human in fict_h. He has to be moved onto the building's hex before
        // the range test, or the reach would be measured from wherever he stood before.
        imagine(b, vzor, static_cast<uint8_t>(cls));
        if (!fict_h) return false;
        fict_h->xs = b->xs;
        fict_h->ys = b->ys;
        return reaches_any(fict_h, minr, maxr);
    }
    bool bw_by_dostrelil_na_nekoho(const TQVBuilding* b) const {
        if (!vzor) return false;
        // The reach of a soldier of class 1 standing in the breastwork: with a class range of 10
        // and an upgrade worth 2, enemies up to 13 are considered.
        const int32_t maxr = class_attack(1).maxrange + get_upgrade_value(9, d->side) + 1;
        return fictive_reaches(b, 1, b->min_dosah_utoku, maxr);
    }
    // Class 1 can be trained in either building. Another class needs a barracks, the matching
    // nation and that nation's technology; without them the answer falls back to 1.
    int32_t best_soldier(const TQVBuilding* b) const {
        if (get_kind(b->druh) != kBarracks) return 1;
        if (b->narod == 1 && side_has_tech(d->side, 12)) return 5;
        if (b->narod == 2 && side_has_tech(d->side, 41)) return 8;
        if (b->narod == 3 && side_has_tech(d->side, 44)) return 9;
        return 1;
    }
    bool nejlepsi_vojak_by_dostrelil_na_nekoho(const TQVBuilding* b) const {
        if (!vzor) return false;
        const int32_t cls = best_soldier(b);
        // Classes 1, 5 and 9 have a range upgrade of their own, while class 8 is tested without a
        // bonus.
        int32_t bonus = 0;
        if (cls == 1) bonus = get_upgrade_value(9, d->side);
        if (cls == 5) bonus = get_upgrade_value(20, d->side);
        if (cls == 9) bonus = get_upgrade_value(18, d->side);
        return fictive_reaches(b, cls, class_attack(cls).minrange,
                               class_attack(cls).maxrange + 1 + bonus);
    }

    // Adds figures to the strength and tells whether it is enough now.
    void count_figures(const TQVUnit* u, int32_t health, const TUnitFigures& f) {
        pricti_silu(d->strength, get_damage_type(u), u->Typ(), u->strana, health, f.speed, f.defend,
                    f.sight, f.range, f.eff1, f.eff2, f.eff3);
        // The advantage is a percentage and must be exceeded, not just met. With an advantage of
        // 150, a comparison result of 1 gives 100 and is not enough, while 2 gives 200 and is. The
        // flag is worked out again after each unit counted.
        d->enough = d->advantage < 100 * porovnej_sily(d->strength, reg->strength);
    }
    void count(const TQVUnit* u) { count_figures(u, u->health, get_unit_parameters(u)); }
    // Takes the unit for this tick (event 33 for a new one), and ends the pass when the event's
    // handler closed the macro.
    void take(TQVUnit* u) {
        reg_get_unit(u);
        // Only the address is compared, because d may already be freed at this point. Throwing
        // leaves the nested loops of the pass at once, so that nothing after a call of take
        // touches a closed macro.
        if (mc[static_cast<size_t>(mci)].def.get() != d) throw EPassEnded{};
    }
    void count_manned(const TQVUnit* target, const TQVHuman* h, int32_t cls) {
        // The human has only been sent and is not inside yet, so the target is counted with the
        // figures it will have once he mans it in the given class. The health is the target's own.
        count_figures(target, target->health, imagine(target, h, static_cast<uint8_t>(cls)));
    }

    void vytvor_seznamy();
    void vyrad_cloveka(int32_t number);
    void vyrad_lidi_uvnitr(const TQVUnit* u);
    const TQVUnit* find_training(const TQVUnit* h, int32_t change, int32_t px, int32_t py,
                                 int32_t tx, int32_t ty) const;
    // Who goes and how: cls is the class he will have on arrival, building is where he retrains,
    // if anywhere, and drive says how far he uses his present vehicle. With drive 0 he walks, with
    // 1 he drives to the training building only, with 2 he drives both legs. A null human means
    // that nobody was left.
    struct tchoice {
        TQVHuman* human = nullptr;
        int32_t cls = 0, drive = 0;
        const TQVUnit* building = nullptr;
    };
    int32_t rate(const TQVHuman* h, int32_t tx, int32_t ty, int32_t change, int32_t& drive,
                 const TQVUnit*& building) const;
    tchoice vyber_nejblizsiho(const TQVUnit* target, bool volni, int32_t group, int32_t targetcls);
    void zadej_ukol_defend(TQVUnit* u);
    void nazen_do_opevneni(bool volni, int32_t gtur, int32_t gbr, bool& stop);
    void nazen_do_aut(bool volni, int32_t g, bool& stop);
    void run();
};

// Adds at the end of the list, so tasks are carried out in the order in which the callers append
// them.
tukol* append_task(TQVUnit& u, ttaskkind kind) {
    tukol* t = pridej_dalsi_ukol(u, false);
    t->druh = kind;
    return t;
}

void tdefpass::vytvor_seznamy() {
    vzor = nullptr;
    int32_t best_range = -1;
    // The pattern human must be chosen before the second loop, whose tests for breastworks and
    // forts depend on him. The starting range of -1 lets a human with a range of 0 qualify.
    for (int32_t n : d->units) {
        const TQVHuman* h = as_human(unit_by_number(n));
        if (h && h->placed && h->strana == d->side && can_get_unit(d->id, h) &&
            h->max_dosah_utoku > best_range) {
            vzor = h;
            best_range = h->max_dosah_utoku;
        }
    }
    for (int32_t n : d->units) {
        TQVUnit* u = unit_by_number(n);
        if (!u || !can_get_unit(d->id, u) || !u->placed || u->strana != d->side ||
            !unit_can_be_ready(u))
            continue;
        // Orders from the previous pass are wiped for every usable unit of the pool, not only for
        // those chosen again. A unit that this pass does not need is left without tasks.
        destroy_unit_tasks(u);
        if (TQVHuman* h = as_human(u)) {
            if (h->health < d->retreat_lives_people) {
                mc_retreat(*h, d->retreat_area_people);
                continue;
            }
            const int32_t g = human_group(h->povolani);
            if (g == 0) continue;
            // The crew of an armed vehicle is left out here because it counts through the vehicle.
            if (h->jeuvnitr && h->jeuvnitr->Typ() == jednvozidlo && has_normal_weapon(h->jeuvnitr))
                continue;
            // The first index tells free people from those inside something, as they are used in
            // separate rounds.
            additem(lidi(!h->jeuvnitr, g), n);
        } else if (TQVVehicle* v = as_vehicle(u)) {
            if (!has_normal_weapon(v)) continue;
            if (v->health < d->retreat_lives_vehicles) {
                mc_retreat(*v, d->retreat_area_vehicles);
                continue;
            }
            // A vehicle counts as manned with a driver on board, with a remote driver linked, or
            // under controller 3 or 5, which need neither. One of controller 1 without a driver is
            // kept as a place to be filled.
            if ((v->controler == 1 && v->driver) || (v->controler == 2 && v->Remote_driver) ||
                v->controler == 3 || v->controler == 5)
                additem(seznokvoz, n);
            else if (v->controler == 1)
                additem(seznbezridicu, n);
            else if (v->controler == 2)
                additem(seznnelinknute, n);
        } else if (TQVBuilding* b = as_building(u)) {
            if (b->Activity() == act_build) continue;
            const int32_t kind = get_kind(b->druh);
            if (kind == kBreastwork) {
                // An occupied breastwork is judged by the reach of the human in place 1. An empty
                // one is judged by a fictive soldier, so that nobody is sent where no enemy can be
                // hit.
                if (b->nuvnitr > 0 && b->uvnitr[1] && dostreli_na_nekoho(b->uvnitr[1]))
                    additem(seznokbw, n);
                else if (b->nuvnitr == 0 && bw_by_dostrelil_na_nekoho(b))
                    additem(seznemptybw, n);
            } else if (kind == kBunker) {
                // Bunkers and turrets are judged by their own range, whether manned or not.
                if (dostreli_na_nekoho(b)) additem(b->nuvnitr > 0 ? seznoktur : seznemptytur, n);
            } else if (kind == kTurret) {
                if (dostreli_na_nekoho(b)) additem(seznoktur, n);
            } else if (kind == kArmoury || kind == kBarracks) {
                if (!nejlepsi_vojak_by_dostrelil_na_nekoho(b)) continue;
                if (b->nuvnitr > 0) additem(seznokfort, n);
                // A fort is listed once for each empty place out of five. With three people inside
                // it appears twice here and once among the manned ones, so two more can be sent to
                // it.
                for (int32_t p = b->nuvnitr + 1; p <= 5; ++p)
                    additem(seznemptyfort, n);
            }
        }
    }
}

// Takes a human out of the lists of available people, so that someone who already mans a counted
// unit is not sent elsewhere. The last entry fills the gap, so the order of the list changes. A
// number in none of the lists is ignored and the unit is not taken.
void tdefpass::vyrad_cloveka(int32_t number) {
    for (bool volni : {false, true})
        for (int32_t g = 1; g <= 6; ++g) {
            tsezn& s = lidi(volni, g);
            for (int32_t i = 1; i <= s.n; ++i)
                if (s.items[static_cast<size_t>(i)] == number) {
                    take(unit_by_number(number));
                    s.items[static_cast<size_t>(i)] = s.items[static_cast<size_t>(s.n)];
                    --s.n;
                    return;
                }
        }
}

void tdefpass::vyrad_lidi_uvnitr(const TQVUnit* u) {
    if (const TQVVehicle* v = as_vehicle(u)) {
        if (v->driver) vyrad_cloveka(v->driver->cislo);
    } else if (const TQVBuilding* b = as_building(u)) {
        for (int32_t i = 1; i <= b->nuvnitr && i <= maxuvnitr; ++i)
            if (i != 6 && b->uvnitr[static_cast<size_t>(i)])
                vyrad_cloveka(b->uvnitr[static_cast<size_t>(i)]->cislo);
    }
}

// The side's placed, ready building of the kinds with the smallest detour under 25 hexes.
const TQVUnit* tdefpass::find_training(const TQVUnit*, int32_t change, int32_t px, int32_t py,
                                       int32_t tx, int32_t ty) const {
    auto find = [&](std::initializer_list<int32_t> kinds) -> const TQVUnit* {
        const TQVUnit* best = nullptr;
        int32_t best_d = 0;
        // The way through the building may be less than 25 hexes longer than the direct one. With
        // a direct distance of 10, a way of 34 is accepted and one of 35 is not. Of equal ways,
        // the building with the lower unit number wins.
        const int32_t limit = 25 + vzdalenost(px, py, tx, ty);
        for (int32_t n = 1; n <= njednotek; ++n) {
            const TQVBuilding* b = as_building(unit_by_number(n));
            if (!b || !b->placed || b->strana != d->side || !unit_ready(b)) continue;
            if (std::find(kinds.begin(), kinds.end(), get_kind(b->druh)) == kinds.end()) continue;
            const int32_t dd = vzdalenost(px, py, b->xs, b->ys) + vzdalenost(b->xs, b->ys, tx, ty);
            if (dd < limit && (!best || dd < best_d)) {
                best = b;
                best_d = dd;
            }
        }
        return best;
    };
    switch (change) {
    case 1:
        return find({kArmoury, kBarracks});
    case 2:
        // A barracks within the limit is preferred even when an armoury lies nearer, since only
        // there can best_soldier give more than class 1.
        if (const TQVUnit* b = find({kBarracks})) return b;
        return find({kArmoury});
    case 3:
        return find({kWorkshop, kFactory});
    default:
        return nullptr;
    }
}

// Estimates how long the human needs to reach the target, by way of a training building if a
// change is wanted and one is near enough. Lower is better. The drive mode and the building behind
// the result are handed back for the orders.
int32_t tdefpass::rate(const TQVHuman* h, int32_t tx, int32_t ty, int32_t change, int32_t& drive,
                       const TQVUnit*& building) const {
    int32_t px = 0, py = 0;
    unit_area_hex(*h, px, py);
    building = find_training(h, change, px, py, tx, ty);
    // Keeps the divisions below from dividing by zero when the human has no speed.
    const int32_t speed = std::max(h->rychlost, 1);
    int32_t walk, leg1 = 0, leg2 = 0;
    if (building) {
        leg1 = vzdalenost(px, py, building->xs, building->ys);
        leg2 = vzdalenost(building->xs, building->ys, tx, ty);
        walk = leg1 * 100 / speed + leg2 * 100 / speed;
    } else {
        walk = vzdalenost(px, py, tx, ty) * 100 / speed;
    }
    drive = 0;
    const TQVVehicle* car = h->jeuvnitr ? as_vehicle(h->jeuvnitr) : nullptr;
    if (!car || car->rychlost <= 0) return walk;
    // Driving costs a fixed 50 on top of the distance, so it pays only on longer ways. At 30 hexes
    // a human of speed 20 walks for 150, while a vehicle of speed 50 needs 78 + 50 = 128. At 10
    // hexes it is 50 on foot against 76.
    auto driven = [&](int32_t dist) { return dist * 130 / car->rychlost + 50; };
    int32_t drive1, drive2;
    if (building) {
        drive1 = driven(leg1) + leg2 * 100 / speed;
        drive2 = driven(leg1) + driven(leg2);
    } else {
        // Without a stop for training there is no first leg to drive. Equal to the walk, this
        // value can't win the strict comparison below, so drive ends as 0 or 2.
        drive1 = walk;
        drive2 = driven(vzdalenost(px, py, tx, ty));
    }
    // A tie goes to walking, and after that to driving the first leg only.
    int32_t best = walk;
    if (drive1 < best) {
        best = drive1;
        drive = 1;
    }
    if (drive2 < best) {
        best = drive2;
        drive = 2;
    }
    return best;
}

tdefpass::tchoice tdefpass::vyber_nejblizsiho(const TQVUnit* target, bool volni, int32_t group,
                                              int32_t targetcls) {
    tchoice c;
    const int32_t tx = target->xs, ty = target->ys;
    int32_t best = 0, best_g = 0, best_i = 0;
    // Rates the people of one group and remembers the list position of the best, which is needed
    // later to remove him. On a tie the earlier one stays.
    auto consider = [&](int32_t g, int32_t change) {
        tsezn& s = lidi(volni, g);
        for (int32_t i = 1; i <= s.n; ++i) {
            TQVHuman* h = as_human(unit_by_number(s.items[static_cast<size_t>(i)]));
            if (!h) continue;
            int32_t drive = 0;
            const TQVUnit* building = nullptr;
            const int32_t r = rate(h, tx, ty, change, drive, building);
            if (!c.human || r < best) {
                c = {h, 0, drive, building};
                best = r;
                best_g = g;
                best_i = i;
            }
        }
    };
    // A named group is searched as it is, without retraining. Group 0 searches them all, or only 1
    // to 4 when the target class is 2, and asks for retraining where a human of groups 1 to 4 is
    // not in the target's group. Groups 5 and 6 are not retrained.
    if (group > 0) {
        consider(group, 0);
    } else {
        const int32_t top = targetcls == 2 ? 4 : 6;
        for (int32_t g = 1; g <= top; ++g)
            consider(g, (g <= 4 && targetcls != 0 && g != targetcls) ? targetcls : 0);
    }
    if (!c.human) return c;
    // The chosen human leaves his list at once, so the next call cannot return him again. The
    // position is still right because nothing has changed the list since the search.
    tsezn& s = lidi(volni, best_g);
    s.items[static_cast<size_t>(best_i)] = s.items[static_cast<size_t>(s.n)];
    --s.n;
    c.cls = c.human->povolani;
    // Without a training building in reach he goes in his present class, even if another one was
    // wanted.
    if (c.building) {
        if (targetcls == 1) c.cls = 1;
        if (targetcls == 2)
            c.cls = as_building(c.building) ? best_soldier(as_building(c.building)) : 1;
        if (targetcls == 3) c.cls = 3;
    }
    return c;
}

// The hex 5 steps in front of a unit.
void in_front(const TQVUnit* u, int32_t& x, int32_t& y) {
    // The direction is limited to 5 because it indexes the tables of hex steps.
    const size_t s = std::min<size_t>(u->smer, 5);
    x = u->xs + 5 * dxh[s];
    y = u->ys + 5 * dyh[s];
}

void move_and_change_profession_and_move(TQVHuman* h, const TQVUnit* building, int32_t cls,
                                         int32_t drive, const TQVUnit* target) {
    // Writes the whole journey as one task list. With a building, a target and drive 2 it reads:
    // 'M' to the front of the building, 'U', 'e' into it, '!' for the new class, 'u', 'E' back
    // into the vehicle, 'M' to the front of the target, 'U', and then 'e' for a building or 'E'
    // for a vehicle. Other cases leave steps out.
    if (!building && !target) return;
    TQVUnit* car = h->jeuvnitr && h->jeuvnitr->Typ() == jednvozidlo ? h->jeuvnitr : nullptr;
    // A human riding in a vehicle gets his orders through the vehicle's task list, so it is that
    // list which is cleared and filled.
    TQVUnit& who = car ? *car : *h;
    destroy_unit_tasks(&who);
    auto task = [&](ttaskkind kind, const TQVUnit* at) {
        tukol* t = append_task(who, kind);
        t->cilobj = const_cast<TQVUnit*>(at);
        if (at) {
            t->cilxs = at->xs;
            t->cilys = at->ys;
        }
        return t;
    };
    auto move_to_front = [&](const TQVUnit* at) {
        tukol* t = append_task(who, 'M');
        in_front(at, t->cilxs, t->cilys);
    };
    if (car && drive == 0) {
        task('U', nullptr);
        task('U', nullptr);
    } else if (h->jeuvnitr && !car) {
        task('u', nullptr);
    }
    if (building) {
        if (car && drive > 0) {
            move_to_front(building);
            task('U', nullptr);
        }
        task('e', building);
        // The class change is left out when he already has that class. It has to follow the 'e',
        // as it happens inside the training building.
        if (cls != 0 && cls != h->povolani) task('!', nullptr)->param1 = cls;
        if (target) {
            task('u', nullptr);
            if (car && drive == 2) task('E', car);
        }
    } else if (car && drive <= 1) {
        task('U', nullptr);
    }
    if (target) {
        if (drive == 2) {
            move_to_front(target);
            task('U', nullptr);
        }
        task(target->Typ() == jednbudova ? 'e' : 'E', target);
    }
}

void tdefpass::zadej_ukol_defend(TQVUnit* u) {
    // Comes first because it may end the pass, in which case the unit's tasks are not touched.
    take(u);
    destroy_unit_tasks(u);
    TQVHuman* h = as_human(u);
    // Someone inside a building has to come out before any of the orders below.
    if (h && h->jeuvnitr && h->jeuvnitr->Typ() == jednbudova) append_task(*u, 'u');
    const TQVUnit* nearest = nullptr;
    int32_t best = 0;
    for (const TQVUnit* e : registered()) {
        const int32_t dist = vzdalenost(u->xs, u->ys, e->xs, e->ys);
        if (!nearest || dist < best) {
            nearest = e;
            best = dist;
        }
    }
    if (!nearest) return;
    const TQVUnit* training = nullptr;
    if (h) {
        const int32_t c = h->povolani;
        // People of these classes attack as they are. The others are first sent to train if an
        // armoury or barracks lies close enough to the way.
        if (c != 1 && c != 5 && c != 8 && c != 9 && c != 15) {
            int32_t px = 0, py = 0;
            unit_area_hex(*h, px, py);
            training = find_training(h, 1, px, py, nearest->xs, nearest->ys);
        }
    }
    if (!training) {
        tukol* t = append_task(*u, 'a');
        t->cilxs = nearest->xs;
        t->cilys = nearest->ys;
        return;
    }
    // The list ends with the class change. The order to attack can come only from a later pass,
    // which then finds a soldier.
    tukol* t = append_task(*u, 'e');
    t->cilobj = const_cast<TQVUnit*>(training);
    t->cilxs = training->xs;
    t->cilys = training->ys;
    const int32_t cls = best_soldier(as_building(training));
    if (cls != h->povolani) append_task(*u, '!')->param1 = cls;
}

// Removes the entries before position `first`.
void setrep_seznam(tsezn& s, int32_t first) {
    if (first <= 1) return;
    // With first at 3 and five entries, two are dropped and entries 3, 4 and 5 move to 1, 2 and 3.
    // The count is limited to the list's length, so a position past the end empties it.
    const int32_t drop = std::min(first - 1, s.n);
    for (int32_t i = 1; i + drop <= s.n; ++i)
        s.items[static_cast<size_t>(i)] =
            s.items[static_cast<size_t>(i) + static_cast<size_t>(drop)];
    s.n -= drop;
}

void tdefpass::nazen_do_opevneni(bool volni, int32_t gtur, int32_t gbr, bool& stop) {
    auto fill = [&](tsezn& list, int32_t group, int32_t targetcls, bool fort) {
        // Remembers how far the list was served. Those entries are removed at the end, so the next
        // call, with other people, goes on with the places still empty. An entry whose unit has
        // vanished counts as served.
        int32_t used = 0;
        for (int32_t i = 1; i <= list.n && !stop; ++i) {
            TQVUnit* b = unit_by_number(list.items[static_cast<size_t>(i)]);
            if (!b) {
                used = i;
                continue;
            }
            tchoice c = vyber_nejblizsiho(b, volni, group, fort ? 0 : targetcls);
            // With no human left to choose, this place stays in the list for a later group.
            if (!c.human) break;
            used = i;
            take(c.human);
            if (fort) {
                // For a fort the building is itself the place of training: he enters it, becomes
                // class 1 and stays, so no further target is given.
                move_and_change_profession_and_move(c.human, b, 1, c.drive, nullptr);
                count_manned(b, c.human, 1);
            } else {
                move_and_change_profession_and_move(c.human, c.building, c.cls, c.drive, b);
                count_manned(b, c.human, c.cls);
            }
            // Tested after each human sent, so no more people are used than the strength calls
            // for.
            stop = d->enough;
        }
        setrep_seznam(list, used + 1);
    };
    const bool soldiers = d->change_to_soldiers;
    // Retraining is asked for only when the group searched is not one of soldiers and the option
    // allows it. Forts need no such request, since the change of class happens inside them.
    fill(seznemptytur, gtur, (gtur != 1 && gtur != 2 && soldiers) ? 1 : 0, false);
    if (!stop) fill(seznemptybw, gbr, (gbr != 1 && gbr != 2 && soldiers) ? 2 : 0, false);
    if (!stop) fill(seznemptyfort, gbr, 0, true);
}

void tdefpass::nazen_do_aut(bool volni, int32_t g, bool& stop) {
    int32_t used = 0;
    for (int32_t i = 1; i <= seznbezridicu.n && !stop; ++i) {
        TQVUnit* v = unit_by_number(seznbezridicu.items[static_cast<size_t>(i)]);
        if (!v) {
            used = i;
            continue;
        }
        // Group 3 already has the class for driving. Others are retrained to class 3 on the way if
        // allowed, and otherwise drive in their present class.
        const int32_t targetcls = (g != 3 && d->change_to_mechanics) ? 3 : 0;
        tchoice c = vyber_nejblizsiho(v, volni, g, targetcls);
        if (!c.human) break;
        // Served entries are dropped after the loop, as in nazen_do_opevneni, so a later round
        // deals only with vehicles still lacking a driver.
        used = i;
        take(c.human);
        move_and_change_profession_and_move(c.human, c.building, c.cls, c.drive, v);
        count_manned(v, c.human, c.cls);
        stop = d->enough;
    }
    setrep_seznam(seznbezridicu, used + 1);
}

// Sorts a list by the units' usefulness against the registered enemies, most useful first.
void setrid_podle_sily(tsezn& s, const tsila& enemies) {
    std::array<int64_t, maxmcunits + 1> value{};
    for (int32_t i = 1; i <= s.n; ++i) {
        const tstrength3 t = spocti_silu(unit_by_number(s.items[static_cast<size_t>(i)]));
        // Weighs what the unit can do by the enemies' three figures. With 2, 1 and 0 for the
        // enemies and 10, 20 and 30 for the unit, the value is 40. The sums are held in 64 bits so
        // that large products fit.
        value[static_cast<size_t>(i)] = int64_t{enemies.ceff[1]} * t.s1 +
                                        int64_t{enemies.ceff[2]} * t.s2 +
                                        int64_t{enemies.ceff[3]} * t.s3;
    }
    for (int32_t i = 1; i < s.n; ++i)
        for (int32_t k = i; k < s.n; ++k) {
            const auto a = static_cast<size_t>(k), b = a + 1;
            if (value[b] > value[a]) {
                std::swap(value[a], value[b]);
                std::swap(s.items[a], s.items[b]);
            }
        }
}

void tdefpass::run() {
    for (auto& row : seznlidi)
        for (tsezn& s : row)
            empty_sezn(s);
    vytvor_seznamy();
    // The strength is built up from zero in every pass, and enough then follows from the units
    // counted so far.
    resetuj_silu(d->strength);
    d->enough = false;
    // Works on a copy, so the loop does not depend on what the called function does to the lists.
    auto each = [](const tsezn& s, auto&& fn) {
        const tsezn copy = s;
        for (int32_t i = 1; i <= copy.n; ++i)
            if (TQVUnit* u = unit_by_number(copy.items[static_cast<size_t>(i)])) fn(u);
    };
    // Manned fortifications get no orders and are merely counted. Their people leave the lists of
    // available humans, so the later rounds cannot pull them out.
    each(seznoktur, [&](TQVUnit* u) {
        count(u);
        take(u);
        vyrad_lidi_uvnitr(u);
    });
    each(seznokbw, [&](TQVUnit* u) {
        count(u);
        vyrad_lidi_uvnitr(u);
    });
    each(seznokfort, [&](TQVUnit* u) {
        count(u);
        vyrad_lidi_uvnitr(u);
    });
    // Asked only once the manned fortifications are all counted, so the people in them are
    // reserved even if the first few would have been enough.
    if (d->enough) return;
    setrid_podle_sily(seznokvoz, reg->strength);
    for (int32_t i = 1; i <= seznokvoz.n; ++i) {
        TQVUnit* v = unit_by_number(seznokvoz.items[static_cast<size_t>(i)]);
        if (!v) continue;
        zadej_ukol_defend(v);
        count(v);
        // The driver must leave the lists too, or a later round could send him off as a separate
        // person.
        vyrad_lidi_uvnitr(v);
        if (d->enough) return;
    }
    setrid_podle_sily(seznemptytur, reg->strength);
    setrid_podle_sily(seznbezridicu, reg->strength);
    bool stop = false;
    // First round, without retraining: groups 1 and 2 fill the fortifications, each in its
    // preferred sort and then in the other, and group 3 takes the vehicles. Free people are used
    // up before those who would have to leave a place.
    for (bool volni : {true, false}) {
        nazen_do_opevneni(volni, 1, 2, stop);
        if (stop) return;
        nazen_do_opevneni(volni, 2, 1, stop);
        if (stop) return;
        nazen_do_aut(volni, 3, stop);
        if (stop) return;
    }
    // Second round: whoever is left may be chosen from any group, retrained if the options allow
    // it. Vehicles come before fortifications here.
    for (bool volni : {true, false}) {
        nazen_do_aut(volni, 0, stop);
        if (stop) return;
        nazen_do_opevneni(volni, 0, 0, stop);
        if (stop) return;
    }
    // What remains is sent at the nearest enemy, one human at a time until the strength is enough:
    // groups 5, 2 and 1 first, and groups 6, 3 and 4 only after them.
    for (const std::array<int32_t, 3>& groups :
         {std::array<int32_t, 3>{5, 2, 1}, std::array<int32_t, 3>{6, 3, 4}})
        for (bool volni : {true, false})
            for (int32_t g : groups) {
                const tsezn list = lidi(volni, g);
                for (int32_t i = 1; i <= list.n; ++i) {
                    TQVUnit* h = unit_by_number(list.items[static_cast<size_t>(i)]);
                    if (!h) continue;
                    zadej_ukol_defend(h);
                    count(h);
                    if (d->enough) return;
                }
            }
}

void apply_options(TMcDefend& d, const tvalue* options) {
    // Works like the options of the attack macro: an option not named keeps its value, and the
    // sign of a plain one switches it, so 3 allows retraining to soldiers and -3 forbids it.
    for (const tmcoption& o : read_mc_options(options)) {
        if (o.plain) {
            if (o.key == 3 || o.key == -3) d.change_to_soldiers = o.key > 0;
            if (o.key == 4 || o.key == -4) d.change_to_mechanics = o.key > 0;
            continue;
        }
        if (!o.value) continue;
        switch (o.key) {
        case 1:
            d.advantage = to_int(*o.value);
            break;
        case 2:
            get_areadef(d.area_dont_leave, *o.value);
            break;
        case 5:
            d.retreat_lives_people = to_int(*o.value);
            break;
        case 6:
            d.retreat_lives_vehicles = to_int(*o.value);
            break;
        case 7:
            get_areadef(d.retreat_area_people, *o.value);
            break;
        case 8:
            get_areadef(d.retreat_area_vehicles, *o.value);
            break;
        default:
            break;
        }
    }
}

} // namespace

// Needs d.side to be set. Unlike the attack macro it leaves the units' tasks alone, since each
// pass clears them for the units it can use.
void McDefendChangeUnits(TMcDefend& d, const tvalue* units) {
    d.units.clear();
    d.has_units = true;
    for (int32_t n : list_ints(units)) {
        const TQVUnit* u = n > 0 ? unit_by_number(n) : nullptr;
        if (u && u->placed && u->strana == d.side) d.units.push_back(n);
    }
}

void McDefendChangeOptions(TMcDefend& d, const tvalue* options) {
    apply_options(d, options);
}

void StartMcDefend(int32_t mci, const tvalue* units, int32_t regid, const tvalue* options) {
    tmc& m = mc[static_cast<size_t>(mci)];
    auto d = std::make_unique<TMcDefend>();
    d->id = m.id;
    d->regid = regid;
    // The side comes from the registry and has to be known before the units are filtered by it.
    // The count raised here is lowered by DestroyMcDefend.
    d->Registry = registry_of(regid);
    if (d->Registry) {
        ++d->Registry->nMcDefends;
        d->side = d->Registry->side;
    }
    McDefendChangeUnits(*d, units);
    McDefendChangeOptions(*d, options);
    m.def = std::move(d);
}

void McDefend(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.def) return;
    TMcDefend& d = *m.def;
    TMcReg* reg = registry_of(d.regid);
    if (!reg) {
        // The id is copied because closing the macro frees it, and the event that follows still
        // has to name it.
        const int32_t id = m.id;
        close_mc(id);
        SAIL_event2(SE_McDone, id, mc_done_killed_by_reg);
        return;
    }
    d.Registry = reg;
    if (reg->refresh_index != 1) return;
    // Brackets the pass together with done_get_unit: take may be used only in between. With no
    // enemy strength registered the pass is skipped, but the closing call is still made.
    init_get_unit(mci);
    try {
        if (reg->strength.c > 0) {
            tdefpass pass;
            pass.mci = mci;
            pass.d = &d;
            pass.reg = reg;
            pass.run();
        }
    } catch (const EPassEnded&) {
        // The macro is gone, so done_get_unit must not run for its slot. Only the mark of the
        // active macro is reset.
        act_mc = -1;
        return;
    } catch (...) {
        // Any other error also resets the mark before it travels on, so that no macro stays marked
        // as active.
        act_mc = -1;
        throw;
    }
    done_get_unit(mci);
}

void DestroyMcDefend(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.def) return;
    // Gives back the count taken in StartMcDefend while the registry pointer can still be read.
    if (m.def->Registry) --m.def->Registry->nMcDefends;
    m.def.reset();
}

void Save_McDefend(const TMcDefend& d) {
    save_macro_head(d);
    save_sila(d.strength);
    // The strength and the flag of the last pass are saved as well, because they are worked out
    // again only at the next registration.
    save_keyword_flag(C_ENOUGH, d.enough);
    save_keyword_value(C_ADVANTAGE, d.advantage);
    save_keyword_flag(C_CHANGE_TO_SOLDIERS, d.change_to_soldiers);
    save_keyword_flag(C_CHANGE_TO_MECHANICS, d.change_to_mechanics);
    save_retreat_areas(d);
    save_keyword_value(C_RETREAT_LIVES_PEOPLE, d.retreat_lives_people);
    save_keyword_value(C_RETREAT_LIVES_VEHICLES, d.retreat_lives_vehicles);
}

std::unique_ptr<TMcDefend> Load_McDefend() {
    auto d = std::make_unique<TMcDefend>();
    *d = TMcDefend{};
    // Cleared before reading, so a keyword absent from the stream loads as 0 or false and not as
    // the default of a new macro.
    d->advantage = d->retreat_lives_people = d->retreat_lives_vehicles = 0;
    d->change_to_soldiers = d->change_to_mechanics = false;
    for (;;) {
        const int32_t k = rdc();
        switch (k) {
        case C_END_OF_SPECS:
            return d;
        case C_STRENGTH:
            load_sila(d->strength);
            break;
        case C_ENOUGH:
            d->enough = rdl();
            break;
        case C_ADVANTAGE:
            d->advantage = rdi();
            break;
        case C_CHANGE_TO_SOLDIERS:
            d->change_to_soldiers = rdl();
            break;
        case C_CHANGE_TO_MECHANICS:
            d->change_to_mechanics = rdl();
            break;
        case 0:
            UnknownKeyword();
        default:
            // Keys common to the macros are handled here, and only a key unknown there as well is
            // an error.
            if (!load_macro_key(k, *d)) UnexpectedKeyword(k);
        }
    }
}

} // namespace kelm
