// Environment built-ins (346..355, 553, 554, 573): trees, rocks and other decoration placed,
// replaced, listed and removed by scripts, an area filled with trees spread out evenly, and the
// tree animation switch.
#include "map/creation_checks.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/terrain_costs.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "map/unit_placement.h"
#include "pictures/draw_data.h"
#include "rules/env_rules.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "rules/unit_table.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"

#include <algorithm>
#include <vector>

namespace kelm {

namespace {

// Lets scripts edit the map's environment objects, which are reached both through the hex they
// stand on and through the table prekazky. Placing goes through create_object, which checks the
// numbers and the place, and removing goes through destroy_enviroment. Refreshing the map
// afterwards is a separate step, left to the built-in; those that handle many objects do it once
// at the end. Sets and numbers count from 1, and random choices come from rand_sail.
tprekazka* object_at(int32_t x, int32_t y) {
    return invalid_hex(x, y) ? nullptr : hexes[y][x].prek;
}

bool set_ok(int32_t set) {
    return set >= 1 && set <= maxenviroments;
}

// The set's object count, 0 for a set outside the table.
int32_t set_count(int32_t set) {
    return set_ok(set) ? defenviroments.enviroments[static_cast<size_t>(set)].count : 0;
}

// Checks the record of an object and creates it when the check passes. A set or number outside
// the rules' tables addresses nothing and creates nothing.
bool create_object(int32_t x, int32_t y, int32_t set, int32_t number) {
    // Both numbers index the rules' tables below and are cut to bytes, so they must be checked
    // before the record is filled. The later check by can_create_enviroment comes too late for
    // that.
    if (!set_ok(set) || number < 1 || number > maxboulders) return false;
    tenviromentcreate r;
    r.x = x;
    r.y = y;
    r.nsada = static_cast<uint8_t>(set);
    r.ncislo = static_cast<uint8_t>(number);
    r.nkoruna = static_cast<uint8_t>(number);
    r.nvelikost = defenviroments.enviroments[static_cast<size_t>(set)]
                              .shapes[static_cast<size_t>(number)]
                              .count == 0
                      ? 1
                      : 0;
    if (!can_create_enviroment(r)) return false;
    return create_enviroment(r) != nullptr;
}

// Has to follow removals made through remove_object, which does not call it. It covers the whole
// map, so one call after a batch is enough.
void rebuild_after_removal() {
    nastav_blokovani();
    nastav_narocnosti();
    reset_LOS();
}

void impl_ReplaceEnvironment(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i;
    if (invalid_hex(x, y)) return set_bool(r, false);
    // The old object goes first so that the hex is free when the new one is checked. The result
    // reports only that the hex is on the map, not that the new object was created.
    if (tprekazka* p = hexes[y][x].prek) destroy_enviroment(p);
    create_object(x, y, a[2].i, a[3].i);
    nastav_vsechno();
    set_bool(r, true);
}

bool remove_object(int32_t x, int32_t y) {
    tprekazka* p = object_at(x, y);
    if (!p) return false;
    destroy_enviroment(p);
    return true;
}

void impl_RemoveEnvironment(tvalue& r, tmythread&, TSailArg* a) {
    const bool removed = remove_object(a[0].i, a[1].i);
    if (removed) rebuild_after_removal();
    set_bool(r, removed);
}
// Skips the rebuild that RemoveEnvironment does, so a script can take away many objects and have
// the map refreshed once by a later built-in.
void impl_RemoveEnvironmentWithoutRebuild(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, remove_object(a[0].i, a[1].i));
}
void impl_PlaceEnvironment(tvalue& r, tmythread&, TSailArg* a) {
    if (invalid_hex(a[0].i, a[1].i)) return set_bool(r, false);
    if (create_object(a[0].i, a[1].i, a[2].i, a[3].i)) {
        reset_LOS();
        nastav_vsechno();
    }
    set_bool(r, true);
}
void impl_PlaceRandEnvironment(tvalue& r, tmythread&, TSailArg* a) {
    if (invalid_hex(a[0].i, a[1].i)) return set_bool(r, false);
    // Gives 1 up to the set's count. For a set outside the table the count is 0, and create_object
    // then refuses the set itself.
    const int32_t number = rand_sail(set_count(a[2].i)) + 1;
    if (create_object(a[0].i, a[1].i, a[2].i, number)) {
        reset_LOS();
        nastav_vsechno();
    }
    set_bool(r, true);
}
void impl_IsEnvironment(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, object_at(a[0].i, a[1].i) != nullptr);
}

// The order matters: range, then the area's pointer, then its mask. Callers rely on a true answer
// to dereference both pointers.
bool area_with_mask(int32_t area) {
    return area >= 1 && area <= nareas && areas[static_cast<size_t>(area)] &&
           areas[static_cast<size_t>(area)]->sel;
}

// The objects standing near a hex, nearer rings weighing more.
int32_t crowding(int32_t hx, int32_t hy, int32_t distance) {
    // Starts each ring at a corner and walks its six sides, ring steps a side. An object adds 120
    // / ring: one in ring 1 and two in ring 2 give 120 + 60 + 60 = 240. Hexes off the map count as
    // empty, and a distance of 0 gives 0.
    int32_t score = 0;
    for (int32_t ring = 1; ring <= distance; ++ring) {
        int32_t x = hx + dxh[4] * ring, y = hy + dyh[4] * ring;
        for (int32_t dir = 0; dir < 6; ++dir)
            for (int32_t s = 0; s < ring; ++s) {
                x += dxh[static_cast<size_t>(dir)];
                y += dyh[static_cast<size_t>(dir)];
                if (object_at(x, y)) score += 120 / ring;
            }
    }
    return score;
}

void impl_PlaceTreesToArea(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t area = a[0].i;
    set_int(r, 0);
    if (a[2].i == 0 || !area_with_mask(area)) return;
    // A built-in runs outside the script's step budget: more objects than the area has hexes,
    // more than 1000 trials an object, or rings wider than the map's tables would only keep the
    // game waiting.
    const tselection& sel = *areas[static_cast<size_t>(area)]->sel;
    // The product of the mask's sides is taken in 64 bits, with negative sides as 0. For a 20 by
    // 10 mask a request for 500 objects is cut to 200.
    const int64_t hexes_in_area = int64_t{std::max(sel.dx, 0)} * std::max(sel.dy, 0);
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(a[2].i, hexes_in_area));
    const int32_t trials = std::min(a[3].i, 1000);
    const int32_t distance = std::min(a[4].i, maxhexcols);
    std::vector<int32_t> sets;
    // Unusable set numbers are dropped silently. Repeats are kept, so a set listed twice takes two
    // of the slots drawn from below.
    for (int32_t s : list_ints(a[1].l))
        if (sets.size() < 30 && s >= 1 && s <= 99 &&
            defenviroments.enviroments[static_cast<size_t>(s)].defined)
            sets.push_back(s);
    if (sets.empty()) return;
    int32_t made = 0;
    for (int32_t n = 0; n < count; ++n) {
        // 10000 marks that no free hex was found yet; a hex is taken only with a lower score. A
        // score of 0 cannot be beaten, so it ends the trials early.
        int32_t best = 10000, bx = -1, by = -1;
        for (int32_t t = 0; t < trials && best != 0; ++t) {
            int32_t x = -1, y = -1;
            bool found = false;
            for (int32_t d = 0; d < 100 && !found; ++d) {
                select_random_hex_in_area(area, x, y);
                found = !invalid_or_bordering_hex(x, y);
            }
            // found must be tested first, as x and y may still lie off the map after 100 failed
            // draws.
            if (!found || hexes[y][x].prek) continue;
            const int32_t score = crowding(x, y, distance);
            if (score < best) {
                best = score;
                bx = x;
                by = y;
            }
        }
        // Each object is created before the next is scored, so it already counts in the next
        // crowding, and this is what spreads them out. A refused creation is not retried, so made
        // can stay below count.
        if (best < 10000) {
            const int32_t set =
                sets[static_cast<size_t>(rand_sail(static_cast<int32_t>(sets.size())))];
            const int32_t number = rand_sail(set_count(set)) + 1;
            if (create_object(bx, by, set, number)) ++made;
        }
    }
    reset_LOS();
    nastav_vsechno();
    set_int(r, made);
}

void impl_ListEnvironmentArea(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    if (!area_with_mask(a[0].i)) return;
    // Each item is [x, y, set, number], the order PlaceEnvironmentList reads, so a listing can be
    // handed back to it.
    for (int32_t i = 1; i <= nprekazek; ++i) {
        const tprekazka* p = prekazky[static_cast<size_t>(i)];
        if (!p || !hex_in_area(p->xs, p->ys, a[0].i)) continue;
        tvalue item;
        empty_list(item);
        add_int_at_end(item, p->xs);
        add_int_at_end(item, p->ys);
        add_int_at_end(item, p->sada);
        add_int_at_end(item, p->cislo_v_sade);
        add_item_at_end(r, item);
    }
}

void impl_PlaceEnvironmentList(tvalue& r, tmythread&, TSailArg* a) {
    int32_t formed = 0, made = 0;
    bool bad = false;
    for (const tvalue& e : list_items(*a[0].l)) {
        tvalue item;
        copy_value(item, e);
        to_list(item);
        const std::vector<int32_t> f = list_ints(&item);
        // Three numbers are enough, as a missing fourth is drawn from the set. Of three items, one
        // too short, one off the map and one good, formed is 2 and made is 1, so both conditions
        // for an error hold.
        if (f.size() < 3) {
            bad = true;
            continue;
        }
        const int32_t number = f.size() >= 4 ? f[3] : rand_sail(set_count(f[2])) + 1;
        ++formed;
        if (invalid_hex(f[0], f[1])) continue;
        if (create_object(f[0], f[1], f[2], number)) ++made;
    }
    reset_LOS();
    nastav_vsechno();
    if (bad) runtime_error(akt_thread, "PlaceEnvironmentList: list format error.");
    if (made < formed)
        runtime_error(akt_thread, "PlaceEnvironmentList: creating environment error.");
    set_int(r, made);
}

void impl_RemoveEnvironmentArea(tvalue& r, tmythread&, TSailArg* a) {
    if (!area_with_mask(a[0].i)) return set_bool(r, false);
    // Removing an object moves the table's last one into its slot, which is then looked at.
    for (int32_t i = 1; i <= nprekazek;) {
        tprekazka* p = prekazky[static_cast<size_t>(i)];
        if (p && hex_in_area(p->xs, p->ys, a[0].i))
            destroy_enviroment(p);
        else
            ++i;
    }
    // Done once after the loop, and also when the area held no object.
    rebuild_after_removal();
    set_bool(r, true);
}

void impl_GetEnvironmentType(tvalue& r, tmythread&, TSailArg* a) {
    const tprekazka* p = object_at(a[0].i, a[1].i);
    set_int(r, p ? p->sada : -1);
}
// Three answers: -1 without an object, 1 when its set can be destroyed, otherwise 0. set_ok guards
// the table index.
void impl_IsEnvironmentDestroyable(tvalue& r, tmythread&, TSailArg* a) {
    const tprekazka* p = object_at(a[0].i, a[1].i);
    if (!p) return set_int(r, -1);
    set_int(r, set_ok(p->sada) && defenviroments.enviroments[p->sada].destroy ? 1 : 0);
}
void impl_AnimateTrees(tvalue&, tmythread&, TSailArg* a) {
    // The flag switches the animation off, hence the negation of the script's argument.
    vypnout_animace_stromu = !a[0].b;
}

} // namespace

void register_environment_sail_functions() {
    register_sail_fce(346, impl_ReplaceEnvironment);
    register_sail_fce(347, impl_RemoveEnvironment);
    register_sail_fce(348, impl_RemoveEnvironmentWithoutRebuild);
    register_sail_fce(349, impl_PlaceEnvironment);
    register_sail_fce(350, impl_PlaceRandEnvironment);
    register_sail_fce(351, impl_IsEnvironment);
    register_sail_fce(352, impl_PlaceTreesToArea);
    register_sail_fce(353, impl_ListEnvironmentArea);
    register_sail_fce(354, impl_PlaceEnvironmentList);
    register_sail_fce(355, impl_RemoveEnvironmentArea);
    register_sail_fce(553, impl_GetEnvironmentType);
    register_sail_fce(554, impl_IsEnvironmentDestroyable);
    register_sail_fce(573, impl_AnimateTrees);
}

} // namespace kelm
