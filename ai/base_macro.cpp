// The base macro: a computer player's base run from a fixed plan (buildings at given hexes,
// technologies to research); it picks free units of its list as builders, helpers and
// researchers, and idle laboratories, and rewrites their task lists.
#include "ai/macros.h"
#include "core/text/keyword_stream.h"
#include "map/bases.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/people_rules.h"
#include "rules/task_lists.h"
#include "rules/tech_rules.h"
#include "rules/unit_classes.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_table.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"
#include "session/orders/task_list_ops.h"

#include <algorithm>
#include <array>

namespace kelm {

namespace {

// Numbers outside 0 to 20000 yield no unit, so stored task places and parameters can be passed in
// without a check of their own.
TQVUnit* unit_of(int32_t n) {
    return n >= 0 && n <= 20000 ? unit_by_number(n) : nullptr;
}

// The class is clamped into the table, so a value out of range reads the first or the last entry.
int32_t class_type_of(const TQVHuman& h) {
    const int32_t cls = std::clamp<int32_t>(h.povolani, 0, maxclasses);
    return static_cast<int32_t>(defhumans.classes[static_cast<size_t>(cls)].class_type);
}

bool has_crane(const TQVUnit& u) {
    const int32_t w = unit_base_weapon(u);
    return u.Typ() == jednvozidlo && (w == 13 || w == 52);
}

bool is_builder(const TQVUnit* u) {
    if (!u) return false;
    if (const TQVHuman* h = as_human(u)) return h->povolani == 2;
    return has_crane(*u);
}

// Wider than is_builder: people of class types 1 to 4 and of class 16 may help at a site, though
// only those of class 2 may start or repair a building.
bool is_help_builder(const TQVUnit* u) {
    if (!u) return false;
    if (const TQVHuman* h = as_human(u)) {
        const int32_t t = class_type_of(*h);
        return (t >= 1 && t <= 4) || h->povolani == 16;
    }
    return has_crane(*u);
}

bool is_researcher(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h && h->povolani == 4;
}

// The task list itself is the record of who is busy, so removing a task frees its units without
// further bookkeeping. Zero stands for an empty place and is not asked for.
bool in_use(const tmc& m, int32_t n) {
    for (const tmctask& t : m.tasks)
        for (uint16_t u : t.uns)
            if (u == n) return true;
    return false;
}

// The first match in list order wins, which makes the order of m.units a priority. Readiness is
// not tested here; refill and build_step look at it on their next call and replace the unit then.
// Returns 0 when nobody fits.
int32_t get_unit(const tmc& m, bool (*role)(const TQVUnit*)) {
    for (int16_t n : m.units)
        if (n > 0 && unit_of(n) && !in_use(m, n) && role(unit_of(n))) return n;
    return 0;
}

const tdefbuilding* type_of(const TQVBuilding* b) {
    if (!b || b->druh >= defbuildings.buildings.size()) return nullptr;
    return &defbuildings.buildings[b->druh];
}

// A missing extension gives -1, so it cannot be mistaken for building kind 0.
int32_t ext_kind(const TQVBuilding* b, int32_t which) {
    const uint8_t d = which == 1 ? b->druh1 : b->druh2;
    return d ? get_kind(d) : -1;
}

// Only the technology number is checked. The side is used as an index as it stands, which is why
// build_plan tests it before it queues research.
bool researched(int32_t t, int32_t side) {
    return t >= 1 && t <= maxtechs && techs[static_cast<size_t>(t)][static_cast<size_t>(side)].res;
}

bool enabled(int32_t t, int32_t side) {
    return t >= 1 && t <= maxtechs && techs[static_cast<size_t>(t)][static_cast<size_t>(side)].enab;
}

// Searches only the hexes where the plan has a laboratory, for one that is idle. Lab kind 9
// accepts any laboratory, while the others need a base that can produce power and an extension of
// that very kind. Returns the building's number, or 0.
int32_t get_lab(const tmc& m, int32_t lab_kind) {
    for (const tmcbuild& e : m.builds) {
        if (e.kind < 6 || e.kind > 15 || invalid_hex(e.x, e.y)) continue;
        const TQVBuilding* b = as_building(hexes[e.y][e.x].jedn);
        if (!b) continue;
        const int32_t kind = get_kind(b->druh);
        if (kind < 6 || kind > 8) continue;
        if (lab_kind != 9) {
            const tpool* pool = pool_of_base(b->base);
            if (b->base == 0 || !pool || pool->power.prodmax <= 0) continue;
        }
        if (b->ukol || b->Activity() != 0) continue;
        if (lab_kind == 9 || ext_kind(b, 1) == lab_kind || ext_kind(b, 2) == lab_kind)
            return b->cislo;
    }
    return 0;
}

tukol* order(TQVUnit& u, ttaskkind kind, TQVUnit* target) {
    return mc_order(u, kind, target, true);
}

// Keeps each place of the range that holds a ready unit and fills the others from the role.
// The unit leaving a place still holds it while its successor is looked for, so a unit that is
// not ready is not sent again at once.
void refill(tmc& m, tmctask& t, size_t from, size_t to, bool (*role)(const TQVUnit*),
            ttaskkind kind, TQVUnit* target) {
    // If unit 12 is not ready, its number is still in the place while get_unit searches, so in_use
    // rules it out and, say, 15 is chosen. With nobody free the place becomes 0 and is tried again
    // on the next call.
    for (size_t i = from; i < to; ++i) {
        const TQVUnit* u = unit_of(t.uns[i]);
        if (u && unit_ready(u)) continue;
        const int32_t n = get_unit(m, role);
        t.uns[i] = static_cast<uint16_t>(n);
        if (n > 0) order(*unit_of(n), kind, target);
    }
}

// Compares the plan with the map and queues what is lacking. It runs only when the task list is
// empty, so a building that was lost or damaged later is queued again in a later round.
void build_plan(tmc& m, int32_t side) {
    for (const tmcbuild& e : m.builds) {
        if (invalid_hex(e.x, e.y)) continue;
        const TQVUnit* on = hexes[e.y][e.x].jedn;
        const TQVBuilding* b = as_building(on);
        // Below 1000 health the building counts as unfinished, so a damaged one gets a task as
        // well. A laboratory also satisfies the entry when either of its extensions is of the
        // planned kind.
        if (b && b->health >= 1000) {
            const int32_t kind = get_kind(b->druh);
            if (kind == e.kind ||
                (kind >= 6 && kind <= 8 && (ext_kind(b, 1) == e.kind || ext_kind(b, 2) == e.kind)))
                continue;
        }
        tmctask t;
        t.tt = ttt::tt_build;
        // build_step reads these places as kind, x, y and direction.
        t.par = {e.kind, e.x, e.y, e.dir, 0, 0, 0, 0};
        m.tasks.push_back(t);
        // Nothing after an unbuilt depot, warehouse or fort is queued.
        if ((e.kind == 0 || e.kind == 1 || e.kind == 35) && !b) break;
    }
    // The side indexes the technology table, so a side outside 0 to 9 gets building tasks only.
    if (side < 0 || side > 9) return;
    for (uint8_t t : m.researchs)
        if (t >= 1 && t <= maxtechs && !researched(t, side) && enabled(t, side)) {
            tmctask task;
            task.tt = ttt::tt_research;
            // The laboratory in par[0] stays 0 until research_step finds one.
            task.par[1] = t;
            m.tasks.push_back(task);
        }
}

// One research task; false when it is to be removed.
bool research_step(tmc& m, tmctask& task, int32_t side) {
    int32_t t = task.par[1];
    if (researched(t, side) || !enabled(t, side)) return false;
    // While the chosen laboratory is ready, the step only keeps up to three researchers in it. If
    // it has none or has lost it, the code below picks the technology and the laboratory anew.
    TQVUnit* lab = task.par[0] > 0 ? unit_of(task.par[0]) : nullptr;
    if (lab && lab->Typ() == jednbudova && unit_ready(lab)) {
        refill(m, task, 0, 3, is_researcher, 'e', lab);
        return true;
    }
    // Damaged rules may name a prerequisite beyond the table or lead back to a technology met
    // before: the walk stops there rather than reading past the table or going round for ever.
    std::array<bool, maxtechs + 1> met{};
    met[static_cast<size_t>(t)] = true;
    // Moves the walk to a prerequisite only if that one is still to be researched and was not
    // visited before.
    auto step = [&](int32_t req) {
        if (req < 1 || req > maxtechs || met[static_cast<size_t>(req)] || researched(req, side))
            return false;
        t = req;
        met[static_cast<size_t>(t)] = true;
        return true;
    };
    // Goes down to a technology whose prerequisites are met. If 20 needs 12, and 12 needs only 5,
    // which is known, the walk goes from 20 to 12 and stops there. It ends because each move marks
    // a new entry.
    for (bool changed = true; changed;) {
        changed = step(deftechs[static_cast<size_t>(t)].req1);
        if (step(deftechs[static_cast<size_t>(t)].req2)) changed = true;
    }
    // The task now stands for the prerequisite alone. Once that is known the task is dropped, and
    // build_plan queues the technology first wanted again when the list is empty.
    task.par[1] = t;
    task.par[0] = get_lab(m, deftechs[static_cast<size_t>(t)].lab);
    // Giving up here does not lose the research, because the plan keeps it and a later build_plan
    // offers it again.
    if (task.par[0] == 0) return false;
    tukol* u = order(*unit_of(task.par[0]), 'i', nullptr);
    u->param1 = t;
    return true;
}

bool build_step(tmc& m, tmctask& task, int32_t side) {
    // The step is chosen afresh from what stands on the hex: nothing yet, a site, a finished
    // building or a damaged one. False drops the task, either because it is done or because the
    // hex is taken by something that does not fit.
    int32_t k = task.par[0];
    const int32_t x = task.par[1], y = task.par[2];
    if (invalid_hex(x, y)) return false;
    TQVUnit* on = hexes[y][x].jedn;
    if (!on || (on->Typ() != jednbudova && on->strana == side)) {
        const TQVUnit* builder = unit_of(task.uns[0]);
        // The task lasts as long as the builder has orders. A ready builder with none left and
        // still no building on the hex ends it, and the plan can queue it again.
        if (builder && unit_ready(builder)) return builder->ukol != nullptr;
        const int32_t n = get_unit(m, is_builder);
        task.uns[0] = static_cast<uint16_t>(n);
        // With no builder free the task is kept and waits.
        if (n == 0) return true;
        TQVUnit& b = *unit_of(n);
        // Laboratories are begun as kind 6 whatever extension is planned, and the task is changed
        // to match. Since the plan still holds, say, kind 10, a later round queues that, and the
        // extension is ordered on the finished building below.
        if (k >= 6 && k <= 15) task.par[0] = k = 6;
        int32_t type = find_building(k, b.narod);
        // Follows the upgrades back to the building that can be put up from nothing. The table
        // stores kinds, so find_building turns each into a type of the builder's nation. The limit
        // of 100 ends the loop if the data runs in a circle.
        for (int32_t guard = 0;
             guard < 100 && type >= 0 &&
             static_cast<size_t>(type) < defbuildings.buildings.size() &&
             defbuildings.buildings[static_cast<size_t>(type)].upgraded_from >= 0;
             ++guard)
            type = find_building(defbuildings.buildings[static_cast<size_t>(type)].upgraded_from,
                                 b.narod);
        tukol* t = order(b, 'B', nullptr);
        t->cilxs = x;
        t->cilys = y;
        t->param1 = type;
        // A direction of -1 leaves the choice to the clock: at tick 20 the building faces
        // direction 2.
        t->param2 = task.par[3] == -1 ? static_cast<int32_t>(tick % 6) : task.par[3];
        return true;
    }
    TQVBuilding* b = as_building(on);
    if (!b) return false;
    const tdefbuilding* type = type_of(b);
    const int32_t kind = get_kind(b->druh);
    // The building fits if it has the wanted kind, is one upgrade short of it, or if both are
    // laboratories.
    const bool matches = kind == k || (type && type->upgraded_to == k) ||
                         (k >= 6 && k <= 15 && kind >= 6 && kind <= 8);
    if (!matches) return false;
    if (b->Activity() == act_build) {
        refill(m, task, 0, 8, is_help_builder, 'h', b);
        return true;
    }
    // Full health leaves only an upgrade or an extension to order, and the building carries that
    // out itself. If neither applies the task is finished.
    if (b->health >= 1000) {
        if (!type || type->upgraded_to < 0) return false;
        if (type->upgraded_to == k) {
            order(*b, 'b', nullptr);
            return true;
        }
        if (k >= 9 && k <= 15 && (kind == 6 || kind == 7) && ext_kind(b, 1) != k &&
            ext_kind(b, 2) != k) {
            order(*b, 'b', nullptr)->param1 = k;
            return true;
        }
        return false;
    }
    // A damaged building gets two builders. The other six places are emptied so that helpers from
    // the construction are free for other tasks.
    refill(m, task, 0, 2, is_builder, 'o', b);
    for (size_t i = 2; i < 8; ++i)
        task.uns[i] = 0;
    return true;
}

} // namespace

void McBase(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    // The id is copied because the event's handler runs before the macro is closed and may change
    // the slot.
    const int32_t id = m.id;
    if (m.nunits() + m.nsusp() == 0) {
        SAIL_event2(SE_McDone, id, mc_done_no_people);
        close_mc(id);
        return;
    }
    // The list can be empty while units are still suspended. The macro then waits, as it takes its
    // side from the first unit.
    const TQVUnit* first = m.units.empty() ? nullptr : unit_of(m.units.front());
    if (!first) return;
    const int32_t side = first->strana;
    if (m.tasks.empty()) build_plan(m, side);
    // An empty list after planning means that nothing is left to do. A nonzero options[1] keeps
    // the macro alive even then, so that it can rebuild what is lost later.
    if (m.tasks.empty() && m.options[1] == 0) {
        SAIL_event2(SE_McDone, id, mc_done_normal);
        close_mc(id);
        return;
    }
    for (auto it = m.tasks.begin(); it != m.tasks.end();) {
        bool keep = false;
        switch (it->tt) {
        case ttt::tt_research:
            keep = research_step(m, *it, side);
            break;
        case ttt::tt_build:
            keep = build_step(m, *it, side);
            break;
        default:
            break;
        }
        // Since in_use reads the task list, the units of an erased task are available to the tasks
        // after it in this same pass.
        it = keep ? std::next(it) : m.tasks.erase(it);
    }
}

// Writes the plan only, not the running tasks. Empty lists are left out, and the count comes
// before the rows because load_McBase sizes its list from it.
void save_McBase(int32_t mci) {
    const tmc& m = mc[static_cast<size_t>(mci)];
    if (!m.builds.empty()) {
        wrc(C_BUILDING);
        wri(static_cast<int32_t>(m.builds.size()));
        ln();
        ind();
        for (const tmcbuild& b : m.builds) {
            wri(b.kind);
            wri(b.x);
            wri(b.y);
            wri(b.dir);
            ln();
        }
        unind();
    }
    if (!m.researchs.empty()) {
        wrc(C_RESEARCH);
        wri(static_cast<int32_t>(m.researchs.size()));
        ln();
        ind();
        for (uint8_t t : m.researchs) {
            wri(t);
            ln();
        }
        unind();
    }
}

void load_McBase(int32_t mci) {
    tmc& m = mc[static_cast<size_t>(mci)];
    for (;;) {
        const int32_t k = rdc();
        if (k == C_END_OF_SPECS) return;
        if (k == C_BUILDING) {
            // The count is bounded before the list is allocated, and the values are read in the
            // order in which save_McBase writes them: kind, x, y, dir.
            const int32_t n = rdi_range(0, 20000);
            m.builds.assign(static_cast<size_t>(n), {});
            for (tmcbuild& b : m.builds) {
                b.kind = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
                b.x = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
                b.y = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
                b.dir = static_cast<int16_t>(rdi_range(INT16_MIN, INT16_MAX));
            }
        } else if (k == C_RESEARCH) {
            const int32_t n = rdi_range(0, 20000);
            m.researchs.assign(static_cast<size_t>(n), 0);
            // Any byte is accepted here, since build_plan skips numbers outside the technology
            // table.
            for (uint8_t& t : m.researchs)
                t = static_cast<uint8_t>(rdi_range(0, 255));
        } else if (k == 0) {
            UnknownKeyword();
        } else {
            UnexpectedKeyword(k);
        }
    }
}

} // namespace kelm
