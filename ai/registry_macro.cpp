// The registry macro: for one side, the enemies seen near the guarded things or attacking the
// protected ones, each with a countdown, their strength summed; and the per-side enemy job lists.
#include "ai/macros.h"
#include "core/text/keyword_stream.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"
#include "sail/world/world_builtins.h"

#include <algorithm>
#include <list>

namespace kelm {

namespace {

// Watches for enemies on behalf of one side and lets other macros act on what it finds. McRegistry
// counts ticks and, when a search is due, has McReg_registry_enemies rebuild the list and its
// strength from countdowns that last from one search to the next; a change is sent to the script
// as an event. Defend, attack and patrol macros hold a pointer to the registry, so
// DestroyMcRegistry closes them before it frees the data. The job lists at the end are kept apart
// from this and are indexed by side.
struct tregjob {
    TQVUnit* obj = nullptr;
    int32_t base = 0, value = 0;
};
// The enemy job lists per side; nothing in the game fills them, they are kept in step only.
std::array<std::list<tregjob>, 10> regenemies, regwounded, regdamaged, regdestroyed;

void fill_units(tsezn& s, const tvalue* list) {
    empty_sezn(s);
    for (int32_t n : list_ints(list))
        additem(s, n);
}

} // namespace

// Null if the id is unknown or belongs to another kind of macro. The pointer lasts no longer than
// the registry, so look it up again rather than keep it over ticks, as McPatrol does.
TMcReg* registry_of(int32_t regid) {
    const tmc* m = mc_of_id(regid);
    return m && m->typ == mc_registry ? m->reg.get() : nullptr;
}

// A plain option is switched by its sign: 7 sets ignore_fog and -7 clears it. Options not listed
// keep their values, so the same code serves the start and later changes; a unit list replaces the
// old one entirely.
void McRegistryChangeOptions(TMcReg& r, const tvalue* options) {
    for (const tmcoption& o : read_mc_options(options)) {
        if (o.plain) {
            const bool on = o.key > 0;
            switch (o.key < 0 ? -o.key : o.key) {
            case 7:
                r.ignore_fog = on;
                break;
            case 8:
                r.only_important = on;
                break;
            case 9:
                r.buildings = on;
                break;
            default:
                break;
            }
            continue;
        }
        if (!o.value) continue;
        switch (o.key) {
        case 1:
            r.refresh_time = to_int(*o.value);
            break;
        case 2:
            get_areadef(r.area_to_guard, *o.value);
            break;
        case 3:
            get_areadef(r.area_to_protect, *o.value);
            break;
        case 4:
            fill_units(r.units_to_protect, o.value);
            break;
        case 5:
            r.expire_stops_to_attack = to_int(*o.value);
            break;
        case 6:
            r.expire_leaves_area = to_int(*o.value);
            break;
        case 10:
            fill_units(r.units_to_guard, o.value);
            break;
        default:
            break;
        }
    }
}

void StartMcRegistry(int32_t mci, int32_t side, const tvalue* options) {
    tmc& m = mc[static_cast<size_t>(mci)];
    auto r = std::make_unique<TMcReg>();
    r->id = m.id;
    r->side = side;
    McRegistryChangeOptions(*r, options);
    // A full counter makes the first McRegistry call search at once. It has to follow the options,
    // which may set refresh_time.
    r->refresh_index = r->refresh_time;
    m.reg = std::move(r);
}

// Rebuilds the list of enemies and returns true if the result is worth an event. A unit stays
// listed while its regtime is above 0, so an enemy that drops out of sight or breaks off its
// attack is kept for a while.
bool McReg_registry_enemies(TMcReg& r) {
    r.nregunits = 0;
    resetuj_silu(r.strength);
    const int32_t side = std::clamp(r.side, 0, 9);
    const int32_t group = side_fog[static_cast<size_t>(side)];
    // Unit numbers run from 1, and 20000 is the highest number the search covers.
    const int32_t top = std::min(njednotek, 20000);
    for (int32_t u = 1; u <= top; ++u) {
        TQVUnit* U = unit_by_number(u);
        int32_t& t = r.regtime[static_cast<size_t>(u)];
        const bool candidate = U && U->placed && unit_is_enemy_of_side(r.side, U) &&
                               (unit_ready_for_fire(U) || (U->Typ() == jednbudova && r.buildings));
        if (!candidate) {
            // Forgets the rest of the countdown, so a unit that qualifies again later starts
            // afresh.
            t = 0;
            continue;
        }
        // The search runs once per refresh_time ticks, so that much is taken off at a time. With
        // an expiry of 10 and a refresh time of 4, an enemy last noticed at 10 goes to 6, 2 and 0
        // and drops out at the third search.
        t = std::max(0, t - r.refresh_time);
        const bool seen =
            group >= 0 && group < 10 && U->kdokolikvidi[static_cast<size_t>(group)] > 0;
        if (seen || r.ignore_fog) {
            int32_t c = 0;
            const TQVUnit* target = U->AttackTarget;
            if (target && (is_in_sezn(target->cislo, r.units_to_protect) ||
                           is_in_areadef(target, r.area_to_protect)))
                c = r.expire_stops_to_attack;
            if (is_in_sezn(u, r.units_to_guard) || is_in_areadef(U, r.area_to_guard))
                c = std::max(c, r.expire_leaves_area);
            // A reason with a shorter expiry doesn't cut a longer countdown that is still running.
            t = std::max(t, c);
        }
        if (t > 0) {
            r.regunits[static_cast<size_t>(++r.nregunits)] = u;
            pridej_silu_jednotky(r.strength, U);
        }
    }
    bool changed;
    // Here a change counts just when the strength or the number goes from none to some or back: 0
    // to 2 enemies is reported, 3 to 5 is not.
    if (r.only_important)
        changed = (r.laststrength == 0) != (r.strength.c == 0) ||
                  (r.lastnregunits == 0) != (r.nregunits == 0);
    else
        changed = r.laststrength != r.strength.c || r.lastnregunits != r.nregunits;
    // Stored at each search, reported or not, so the next comparison is with the latest result.
    r.lastnregunits = r.nregunits;
    r.laststrength = r.strength.c;
    return changed;
}

void McRegistry(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.reg) return;
    TMcReg& r = *m.reg;
    // A refresh time lowered below the running counter starts a new cycle.
    if (r.refresh_index >= r.refresh_time) {
        // Set before the search and the event, since patrols take a counter of 1 as the sign for
        // their round.
        r.refresh_index = 1;
        if (McReg_registry_enemies(r))
            SAIL_event3(SE_McRegistryResultChanges, r.id, r.nregunits, r.strength.c);
    } else {
        ++r.refresh_index;
    }
}

// Ends the macros bound to this registry, then frees it; the other way round they would hold a
// dangling pointer. Each binding is cleared before close_mc, so that DestroyMcPatrol doesn't touch
// this registry's count, and the id is copied because the event goes out after the macro is
// closed.
void DestroyMcRegistry(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.reg) return;
    TMcReg* r = m.reg.get();
    for (int32_t j = 0; j < nmc; ++j) {
        tmc& d = mc[static_cast<size_t>(j)];
        TMcReg** bound = nullptr;
        if (d.typ == mc_defend && d.def && d.def->Registry == r) bound = &d.def->Registry;
        if (d.typ == mc_attack && d.att && d.att->Registry == r) bound = &d.att->Registry;
        if (d.typ == mc_patrol && d.pat && d.pat->Registry == r) bound = &d.pat->Registry;
        if (!bound) continue;
        *bound = nullptr;
        const int32_t id = d.id;
        close_mc(id);
        SAIL_event2(SE_McDone, id, mc_done_killed_by_reg);
    }
    m.reg.reset();
}

void Save_McReg(const TMcReg& r) {
    auto line = [](int32_t keyword, std::initializer_list<int32_t> values) {
        wrc(keyword);
        for (int32_t v : values)
            wri(v);
        ln();
    };
    line(C_IDENT, {r.id});
    line(C_SIDE, {r.side});
    line(C_DEFEND, {r.nMcDefends});
    line(C_ATTACK, {r.nMcAttacks});
    line(C_PATROL, {r.nMcPatrols});
    line(C_REFRESH_TIME, {r.refresh_index, r.refresh_time});
    save_areadef(C_AREA_TO_GUARD, r.area_to_guard);
    ln();
    save_areadef(C_AREA_TO_PROTECT, r.area_to_protect);
    ln();
    wrc(C_IGNORE_FOG);
    wrl(r.ignore_fog);
    ln();
    wrc(C_ONLY_IMPORTANT);
    wrl(r.only_important);
    ln();
    save_sila(r.strength);
    line(C_EXPIRE_STOPS_TO_ATTACK, {r.expire_stops_to_attack});
    line(C_EXPIRE_LEAVES_AREA, {r.expire_leaves_area});
    auto set = [](int32_t keyword, const tsezn& s) {
        // An empty set is not written; the loader then leaves it as it was made.
        if (s.n == 0) return;
        wrc(keyword);
        wri(s.n);
        for (int32_t i = 1; i <= s.n; ++i)
            wri(s.items[static_cast<size_t>(i)]);
        ln();
    };
    set(C_UNITS_TO_PROTECT, r.units_to_protect);
    set(C_DEADUNIT, r.units_to_guard);
    if (r.nregunits > 0) {
        // One count serves two runs of numbers, first the units and then their countdowns in the
        // same order. Load_McReg relies on this.
        wrc(C_UNITS);
        wri(r.nregunits);
        for (int32_t i = 1; i <= r.nregunits; ++i)
            wri(r.regunits[static_cast<size_t>(i)]);
        // The countdowns of the registered units: only these are above 0, so a loaded game
        // drops and keeps the same enemies as the one that went on.
        for (int32_t i = 1; i <= r.nregunits; ++i)
            wri(r.regtime[static_cast<size_t>(r.regunits[static_cast<size_t>(i)])]);
        ln();
    }
    line(C_LAST, {r.lastnregunits, r.laststrength});
    wrc(C_BUILDING);
    wrl(r.buildings);
    ln();
}

std::unique_ptr<TMcReg> Load_McReg() {
    auto r = std::make_unique<TMcReg>();
    // Values whose key is missing from the save stay 0; with both counters at 0, the first tick
    // searches at once.
    r->refresh_index = r->refresh_time = 0;
    r->expire_stops_to_attack = r->expire_leaves_area = 0;
    auto load_set = [](tsezn& s) {
        s.n = rdi_range(0, maxmcunits);
        for (int32_t i = 1; i <= s.n; ++i)
            s.items[static_cast<size_t>(i)] = rdi();
    };
    for (;;) {
        const int32_t k = rdc();
        switch (k) {
        case C_END_OF_SPECS:
            return r;
        case C_IDENT:
            r->id = rdi();
            break;
        case C_SIDE:
            r->side = rdi_range(0, 9);
            break;
        case C_DEFEND:
            r->nMcDefends = rdi();
            break;
        case C_ATTACK:
            r->nMcAttacks = rdi();
            break;
        case C_PATROL:
            r->nMcPatrols = rdi();
            break;
        case C_REFRESH_TIME:
            r->refresh_index = rdi();
            r->refresh_time = rdi();
            break;
        case C_AREA_TO_GUARD:
            load_areadef(r->area_to_guard);
            break;
        case C_AREA_TO_PROTECT:
            load_areadef(r->area_to_protect);
            break;
        case C_IGNORE_FOG:
            r->ignore_fog = rdl();
            break;
        case C_ONLY_IMPORTANT:
            r->only_important = rdl();
            break;
        case C_STRENGTH:
            load_sila(r->strength);
            break;
        case C_EXPIRE_STOPS_TO_ATTACK:
            r->expire_stops_to_attack = rdi();
            break;
        case C_EXPIRE_LEAVES_AREA:
            r->expire_leaves_area = rdi();
            break;
        case C_UNITS_TO_PROTECT:
            load_set(r->units_to_protect);
            break;
        // This keyword carries units_to_guard, as in Save_McReg.
        case C_DEADUNIT:
            load_set(r->units_to_guard);
            break;
        case C_UNITS: {
            r->nregunits = rdi_range(0, 20000);
            // The limit keeps a number from the save within the range the search uses. The units
            // must be read first, because they say where each countdown goes.
            for (int32_t i = 1; i <= r->nregunits; ++i)
                r->regunits[static_cast<size_t>(i)] = rdi_range(0, 20000);
            for (int32_t i = 1; i <= r->nregunits; ++i)
                r->regtime[static_cast<size_t>(r->regunits[static_cast<size_t>(i)])] = rdi();
            break;
        }
        case C_LAST:
            r->lastnregunits = rdi();
            r->laststrength = rdi();
            break;
        case C_BUILDING:
            r->buildings = rdl();
            break;
        case 0:
            UnknownKeyword();
        default:
            UnexpectedKeyword(k);
        }
    }
}

// Drops the first job for the unit, if there is one. Pointers are compared but not followed, and a
// side outside 0 to 9 is ignored.
void unregistry_enemy(int32_t side, TQVUnit* unit) {
    if (side < 0 || side > 9) return;
    auto& l = regenemies[static_cast<size_t>(side)];
    const auto it =
        std::find_if(l.begin(), l.end(), [&](const tregjob& j) { return j.obj == unit; });
    if (it != l.end()) l.erase(it);
}

// Points every job of the old unit at the new one; a null new unit removes a job instead.
void reassign_regenemy(int32_t side, TQVUnit* old_unit, TQVUnit* new_unit) {
    if (side < 0 || side > 9) return;
    if (!new_unit) return unregistry_enemy(side, old_unit);
    for (tregjob& j : regenemies[static_cast<size_t>(side)])
        if (j.obj == old_unit) j.obj = new_unit;
}

// Clears the attitude of side 0 towards sides 1 to 9. What those sides feel towards side 0 is left
// as it is.
void init_neutral_attacks() {
    for (size_t s = 1; s <= 9; ++s)
        attitudes[0][s] = 0;
}

// Besides emptying the four sets of job lists, this resets the attitudes of side 0, so a call in
// mid-game would undo changes made to them.
void init_regjobs() {
    init_neutral_attacks();
    for (auto* lists : {&regenemies, &regwounded, &regdamaged, &regdestroyed})
        for (auto& l : *lists)
            l.clear();
}

} // namespace kelm
