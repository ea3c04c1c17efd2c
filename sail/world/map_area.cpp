// Map, area, mine and shape built-ins (428, 435, 439..442, 452, 454..460, 469, 488, 511, 517,
// 533..535, 537, 546): the hex map and the mission areas read and moved, crates and deposits
// listed, mines laid, seen, fired and removed, and the hex shapes of building types.
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "map/unit_actions.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/hex_shapes.h"
#include "rules/unit_create.h"
#include "rules/unit_predicates.h"
#include "rules/unit_sound_hooks.h"
#include "rules/unit_table.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"
#include "session/game_clock.h"
#include "session/orders/task_list_ops.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

namespace kelm {

namespace {

// Fog and visibility flags are kept per group, so sides with the same side_fog entry share what
// they see. The side is used as an index unchecked; callers test valid_side first.
size_t group_of(int32_t side) {
    return static_cast<size_t>(side_fog[static_cast<size_t>(side)]);
}

// Appends the pair as one nested item, giving [[x, y], ...], unlike the crate and resource lists,
// which put their numbers flat into one list.
void add_pair(tvalue& list, int32_t x, int32_t y) {
    tvalue item;
    empty_list(item);
    add_int_at_end(item, x);
    add_int_at_end(item, y);
    add_item_at_end(list, item);
}

// A unit takes precedence over an environment object: the result is the unit's number, -1 for an
// object alone, and 0 both for an empty hex and for one off the map.
void impl_HexInfo(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i;
    if (invalid_hex(x, y)) return set_int(r, 0);
    const thex& h = hexes[y][x];
    set_int(r, h.jedn ? h.jedn->cislo : h.prek ? -1 : 0);
}

// The first item is an error flag: an invalid hex gives the list [1], a valid one gives 0 followed
// by the five hex fields.
void impl_GetHexInfo(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i;
    empty_list(r);
    if (invalid_hex(x, y)) return add_int_at_end(r, 1);
    const thex& h = hexes[y][x];
    for (int32_t v : {0, int32_t{h.vyska2}, int32_t{h.svah}, int32_t{h.hladina}, int32_t{h.typ},
                      int32_t{h.teren}})
        add_int_at_end(r, v);
}

// Gives 0 off the map, 1 on its border and 2 inside. The off-map test goes first so that the
// border answer is left for hexes that exist.
void impl_ValidHex(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i;
    set_int(r, invalid_hex(x, y) ? 0 : invalid_or_bordering_hex(x, y) ? 1 : 2);
}

// Counts the hexes of the area that the side's group sees or whose stored fog picture is not 2; a
// hex is left out only when both tests fail. An area without hexes gives 0 without looking at the
// side.
void impl_SeeGreyArea(tvalue& r, tmythread&, TSailArg* a) {
    int32_t clear = 0;
    if (area_with_hexes(a[1].i)) {
        if (!valid_side(a[0].i)) {
            runtime_error(akt_thread, "SeeGreyArea: side out of range");
        } else {
            const size_t g = group_of(a[0].i);
            for (const auto& [x, y] : area_walk(a[1].i))
                if (!(jakvidet(x, y, g) <= 0 && sectors_get_zobrfog_old(x, y) == 2)) ++clear;
        }
    }
    set_int(r, clear);
}

// Tells only that the slot exists. Its selection may still be null, so code that touches sel needs
// its own test, as in impl_MoveAreaXY, or area_with_hexes.
bool area_in_range(int32_t area) {
    return area >= 1 && area <= nareas && areas[static_cast<size_t>(area)];
}

void impl_SetAreaMapShow(tvalue&, tmythread&, TSailArg* a) {
    const int32_t area = a[0].i, id = a[1].i;
    if (!area_in_range(area) || id > maxareammap) return;
    // Negative values must stop here, before the cast to a byte would turn -1 into 255. An index
    // above the maximum has already been ignored without an error.
    if (id < 0) return runtime_error(akt_thread, "SetAreaMapShow: display index out of range");
    areas[static_cast<size_t>(area)]->index_minimap = static_cast<uint8_t>(id);
    actualize_area_mmap(area, true);
}

// Only the origin changes; the cells are stored relative to it and move along. With the origin
// going from (10, 20) to (30, 40), the cell for hex (12, 21) now stands for (32, 41). The
// rectangle is updated after both coordinates are stored.
void impl_MoveAreaXY(tvalue&, tmythread&, TSailArg* a) {
    const int32_t area = a[0].i;
    if (!area_in_range(area)) return;
    tarea& ar = *areas[static_cast<size_t>(area)];
    if (!ar.sel) return;
    ar.sel->x0 = a[1].i;
    ar.sel->y0 = a[2].i;
    update_area_rect(area);
}

// The result is two parallel lists, all x and then all y, so item i of both makes one hex. Mode 0
// lists the hexes of the area, mode 1 those with a specs entry; any other mode gives two empty
// lists, and a bad area number a single empty one.
void impl_AreaToList(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    if (!area_in_range(a[0].i)) return;
    tvalue xs, ys;
    empty_list(xs);
    empty_list(ys);
    if (a[1].i == 0) {
        for (const auto& [x, y] : area_walk(a[0].i)) {
            add_int_at_end(xs, x);
            add_int_at_end(ys, y);
        }
    } else if (a[1].i == 1) {
        // The type is not tested, so deposits, mines and entries of typ 0 all count, and a hex
        // with two entries is listed twice.
        for (int32_t i = 1; i <= nspecs; ++i) {
            const tspec& s = specs[static_cast<size_t>(i)];
            if (!invalid_hex(s.hx, s.hy) && hex_in_area(s.hx, s.hy, a[0].i)) {
                add_int_at_end(xs, s.hx);
                add_int_at_end(ys, s.hy);
            }
        }
    }
    add_item_at_end(r, xs);
    add_item_at_end(r, ys);
}

void impl_TurnFogOff(tvalue&, tmythread&, TSailArg*) {
    druh_fogu = 1;
    zmena_zobr_fogu();
    fog_trava_reset();
}

void impl_GetListOfCratesInArea(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    for (const auto& [x, y] : area_walk(a[0].i)) {
        const TQVUnit* u = hexes[y][x].jedn;
        // A crate whose stav2 lies ahead of the game clock is left out until the tick reaches it.
        if (u && u->FTyp == jednbedny && u->stav2 <= tick) {
            add_int_at_end(r, x);
            add_int_at_end(r, y);
        }
    }
}

// Appends flat triples x, y, typ. The area is the outer loop, so triples follow the order of its
// walk, and table order within one hex. Mines, with a negative typ, and entries of typ 0 are
// passed over.
void impl_GetListOfResourcesInArea(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    for (const auto& [x, y] : area_walk(a[0].i))
        for (int32_t i = 1; i <= nspecs; ++i) {
            const tspec& s = specs[static_cast<size_t>(i)];
            if (s.hx == x && s.hy == y && (s.typ == 1 || s.typ == 2)) {
                add_int_at_end(r, x);
                add_int_at_end(r, y);
                add_int_at_end(r, s.typ);
            }
        }
}

// The first deposit or mine entry at the hex, 0 when none.
int32_t spec_at(int32_t x, int32_t y) {
    // Entries are numbered from 1, which leaves 0 free to mean none. Any typ matches, so where
    // several entries share a hex the lowest index answers for all of them.
    for (int32_t i = 1; i <= nspecs; ++i)
        if (specs[static_cast<size_t>(i)].hx == x && specs[static_cast<size_t>(i)].hy == y)
            return i;
    return 0;
}

// The entry is looked up before the side is checked, so a hex without one gives false with no
// error even for a bad side.
void impl_GetResourceVisibility(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t i = spec_at(a[0].i, a[1].i);
    if (i == 0) return set_bool(r, false);
    if (!valid_side(a[2].i)) {
        runtime_error(akt_thread, "GetResourceVisibility: side out of range");
        return set_bool(r, false);
    }
    set_bool(r, specs[static_cast<size_t>(i)].videt[group_of(a[2].i)]);
}
// The flag belongs to the fog group, so the entry becomes visible to all sides of that group. A
// bad side gives false here without a run-time error, unlike the reading counterpart.
void impl_SetResourceVisibility(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t i = spec_at(a[0].i, a[1].i);
    if (i == 0 || !valid_side(a[2].i)) return set_bool(r, false);
    specs[static_cast<size_t>(i)].videt[group_of(a[2].i)] = true;
    set_bool(r, true);
}

void impl_FindNearestPoint(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    const std::vector<int32_t> p = list_ints(a[0].l);
    int32_t best = -1;
    size_t at = 0;
    // Comparing i + 1 keeps an empty list from wrapping the unsigned size and drops an odd last
    // number: [3, 4, 9, 9, 7] holds two points. The strict comparison below lets the earlier of
    // two equally near points win.
    for (size_t i = 0; i + 1 < p.size(); i += 2) {
        const int32_t d = vzdalenost(p[i], p[i + 1], a[1].i, a[2].i);
        if (best < 0 || d < best) {
            best = d;
            at = i;
        }
    }
    if (best < 0) return;
    add_int_at_end(r, p[at]);
    add_int_at_end(r, p[at + 1]);
}

// The size must match exactly: a vehicle carrying 3 is not found when 2 is asked for. A human
// carrying kind 4 counts as size 1 only.
bool artefact_of_size(const TQVUnit* u, int32_t size) {
    if (!u) return false;
    if (const TQVHuman* h = as_human(u)) return h->conese == 4 && size == 1;
    if (const TQVVehicle* v = as_vehicle(u)) return v->Kolik_ceho_veze[4] == size;
    return u->FTyp == jednbedny && u->CrateType == 4 && u->stav1 == size;
}

void impl_FindArtifact(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t size = a[0].i;
    set_bool(r, false);
    // Without this a size of 0 would match every vehicle that carries nothing of kind 4.
    if (size < 1) return;
    const TQVUnit* found = nullptr;
    // The crate list is searched before the unit table, so a crate wins over a carrier of the same
    // size. The result stays false unless something is found, and then becomes the list [x, y].
    for (const tjednabedna* c = seznam_beden; c && !found; c = c->next)
        if (artefact_of_size(c->obj, size)) found = c->obj;
    for (int32_t i = 1; i <= njednotek && !found; ++i) {
        const TQVUnit* u = jednotky[i];
        if (u && u->placed && artefact_of_size(u, size)) found = u;
    }
    if (!found) return;
    empty_list(r);
    add_int_at_end(r, found->xs);
    add_int_at_end(r, found->ys);
}

void impl_PlaceMine(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i, side = a[2].i;
    int32_t kind = a[3].i;
    // The mine table keys hexes and sides by their tables; a mine needs a hex of the map.
    if (invalid_hex(x, y) || !valid_side(side)) {
        runtime_error(akt_thread, "PlaceMine: hex or side out of range");
        return set_int(r, 0);
    }
    // Either sign is accepted: 5 and -5 both lay kind -5, and 250 ends at the limit of -100. Only
    // positive values are negated, so the smallest integer cannot overflow.
    if (kind > 0) kind = -kind;
    // Kind 0 lays a remote mine, the only case where the result comes from the placing call; other
    // kinds give 0.
    if (kind == 0) return set_int(r, place_new_remote_mine(x, y, side));
    place_new_mine(x, y, side, std::max(kind, -100));
    set_int(r, 0);
}

// Takes a table index, not a hex, and asks neither for owner nor visibility. Firing means setting
// typ to 0: the entry stays in the table, but mine_in no longer matches it, so a second call
// returns 0.
void impl_LaunchMine(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t i = a[0].i;
    if (i < 1 || i > nspecs || specs[static_cast<size_t>(i)].typ >= 0) return set_int(r, 0);
    specs[static_cast<size_t>(i)].typ = 0;
    set_int(r, 1);
}

// The sign of typ tells a mine from the rest: negative is a mine that can still be fired, 0 one
// already fired, and 1 and 2 are the deposits listed by impl_GetListOfResourcesInArea.
bool mine_in(const tspec& s, int32_t x, int32_t y) {
    return s.hx == x && s.hy == y && s.typ < 0;
}

// Marks all mines on the hex as seen by the side's group, which is what fire_seen_mines requires
// before it fires them. The result is 1 whenever a mine is there, even if it was seen before.
void impl_ViewMineAtPos(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t x = a[0].i, y = a[1].i;
    if (invalid_hex(x, y) || !valid_side(a[2].i)) return set_int(r, 0);
    const size_t g = group_of(a[2].i);
    int32_t seen = 0;
    for (int32_t i = 1; i <= nspecs; ++i) {
        tspec& s = specs[static_cast<size_t>(i)];
        if (mine_in(s, x, y)) {
            s.videt[g] = true;
            seen = 1;
        }
    }
    set_int(r, seen);
}

bool mine_at(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return false;
    for (int32_t i = 1; i <= nspecs; ++i)
        if (mine_in(specs[static_cast<size_t>(i)], x, y)) return true;
    return false;
}

// Declared ahead for impl_LaunchMineAtPos; the body follows in the second unnamed namespace. Both
// must stay in unnamed namespaces, or they would name two different functions.
bool fire_seen_mines(int32_t x, int32_t y, int32_t side);

void impl_LaunchMineAtPos(tvalue& r, tmythread&, TSailArg* a) {
    set_int(r, fire_seen_mines(a[0].i, a[1].i, a[2].i) ? 1 : 0);
}

void impl_MineAtPos(tvalue& r, tmythread&, TSailArg* a) {
    set_bool(r, mine_at(a[0].i, a[1].i));
}

void impl_MineOfUnit(tvalue& r, tmythread&, TSailArg* a) {
    const TQVHuman* h = as_human(unit_by_number(a[0].i));
    // The charge is an index into specs and is checked against the current count before use.
    // Scripts get false when the unit is not a human or has no such entry, otherwise the list [x,
    // y].
    if (!h || h->charge < 1 || h->charge > nspecs) return set_bool(r, false);
    empty_list(r);
    add_int_at_end(r, specs[static_cast<size_t>(h->charge)].hx);
    add_int_at_end(r, specs[static_cast<size_t>(h->charge)].hy);
}
void impl_RemoveMineOfUnit(tvalue& r, tmythread&, TSailArg* a) {
    const TQVHuman* h = as_human(unit_by_number(a[0].i));
    if (!h || h->charge <= 0 || h->charge > nspecs) return set_bool(r, false);
    zrus_minu(h->charge);
    set_bool(r, true);
}

// The free space around a hex: nearer rings without mines weigh more.
int32_t free_space(int32_t hx, int32_t hy, int32_t dist) {
    // Ring v starts v steps out in direction 4 and walks six sides of v steps, 6 * v hexes in all;
    // the centre is not counted. A hex in ring v adds 120 / v in whole numbers, so a clear ring 1
    // adds 720 and a clear ring 7 adds 42 * 17 = 714. Hexes off the map or with a mine add
    // nothing. The sum is at most 9930 for dist 14 and 10650 for dist 15.
    int32_t e = 0;
    for (int32_t v = 1; v <= dist; ++v) {
        int32_t x = hx + dxh[4] * v, y = hy + dyh[4] * v;
        for (size_t dir = 0; dir < 6; ++dir)
            for (int32_t s = 0; s < v; ++s) {
                x += dxh[dir];
                y += dyh[dir];
                if (!invalid_hex(x, y) && !mine_at(x, y)) e += 120 / v;
            }
    }
    return e;
}

// The count is a number of attempts, not a promise: a draw that lands on a mined hex uses one up.
// With a count of 10 and three such draws, at most 7 mines are laid, and the result is the number
// really laid.
void impl_PlaceMinesToArea(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t area = a[0].i, count = a[1].i, side = a[3].i;
    set_int(r, 0);
    if (count <= 0 || !area_with_hexes(area)) return;
    if (!valid_side(side)) return runtime_error(akt_thread, "PlaceMinesToArea: side out of range");
    // Rings wider than the map only keep the game waiting; the table holds at most its size.
    const int32_t dist = std::min(a[2].i, maxhexcols);
    const int32_t kind = std::max(a[4].i > 0 ? -a[4].i : a[4].i, -100);
    int32_t laid = 0;
    // The table size is tested before each attempt, because each mine laid can take another entry.
    for (int32_t n = 0; n < count && nspecs < maxspecs; ++n) {
        int32_t x = -1, y = -1;
        bool found = false;
        // An area lying wholly on the border or off the map has no usable hex, so the search gives
        // up after 100 draws and the attempt is lost.
        for (int32_t d = 0; d < 100 && !found; ++d) {
            select_random_hex_in_area(area, x, y);
            found = !invalid_or_bordering_hex(x, y);
        }
        if (!found || mine_at(x, y)) continue;
        if (free_space(x, y, dist) >= 10000) continue;
        if (kind == 0)
            place_new_remote_mine(x, y, side);
        else
            place_new_mine(x, y, side, kind);
        ++laid;
    }
    set_int(r, laid);
}

// The units of FilterUnitsInArea (area, filter) that stand on the map, not inside anything.
std::vector<TQVUnit*> standing_units_in_area(int32_t area, const tvalue* filter) {
    // The hex must be the unit's own position, so a unit that covers several hexes is taken once.
    // The units are gathered before anything is done with them, which lets impl_CheckBuildUpArea
    // teleport them without disturbing the walk over the map.
    std::vector<TQVUnit*> out;
    for (const auto& [x, y] : area_walk(area)) {
        TQVUnit* u = hexes[y][x].jedn;
        if (!u || u->xs != x || u->ys != y || !u->placed || !filter_match(*u, filter)) continue;
        const TQVHuman* h = as_human(u);
        if (!(h && h->jeuvnitr)) out.push_back(u);
    }
    return out;
}

} // namespace

int32_t mine_side(const tspec& s) {
    // A charge a human laid names the human, whose side owns it; a script's remote mine names
    // its side.
    if (const TQVHuman* layer = as_human(unit_by_number(s.miner))) return layer->strana;
    return s.miner;
}

namespace {

// Fires the mines at a hex that the side's fog group sees; whether one fired.
bool fire_seen_mines(int32_t x, int32_t y, int32_t side) {
    // Ownership is not tested: each mine on the hex that the group sees is fired, whoever laid it,
    // and unseen ones stay armed. Since typ becomes 0, a repeated call finds nothing more to fire.
    if (invalid_hex(x, y) || !valid_side(side)) return false;
    const size_t g = group_of(side);
    bool fired = false;
    for (int32_t i = 1; i <= nspecs; ++i) {
        tspec& s = specs[static_cast<size_t>(i)];
        if (mine_in(s, x, y) && s.videt[g]) {
            s.typ = 0;
            fired = true;
        }
    }
    return fired;
}

// A unit sets off a hex when a mine of another side lies there. The firing then goes by what that
// other side's group sees, so it can include mines of the unit's own side. One foreign mine is
// enough, hence the break. The result is 1 whether or not anything fired.
void impl_CheckMinesInArea(tvalue& r, tmythread&, TSailArg* a) {
    for (const TQVUnit* u : standing_units_in_area(a[0].i, a[1].l)) {
        const int32_t x = u->xs, y = u->ys;
        for (int32_t i = 1; i <= nspecs; ++i) {
            const tspec& s = specs[static_cast<size_t>(i)];
            const int32_t side = mine_side(s);
            if (mine_in(s, x, y) && side != u->strana) {
                fire_seen_mines(x, y, side);
                break;
            }
        }
    }
    set_int(r, 1);
}

void impl_CheckBuildUpArea(tvalue& r, tmythread&, TSailArg* a) {
    const int32_t exit_area = a[1].i;
    set_bool(r, false);
    if (!area_with_hexes(exit_area)) return;
    for (TQVUnit* u : standing_units_in_area(a[0].i, a[2].l)) {
        // An exit area without a free valid hex would be drawn from for ever; after this many
        // draws the unit stays where it is.
        constexpr int32_t kMaxDraws = 1000;
        for (int32_t d = 0; d < kMaxDraws; ++d) {
            int32_t x = -1, y = -1;
            select_random_hex_in_area(exit_area, x, y);
            // An invalid or occupied hex costs one draw and the next is tried. The first free one
            // settles the unit, whether or not the teleport succeeds.
            if (invalid_hex(x, y) || hexes[y][x].jedn) continue;
            const TQVHuman* h = as_human(u);
            // Only vehicles and humans outside are moved; other kinds stay. The conditions run
            // left to right, so the sound is started only after Teleport_unit has succeeded and
            // only when its hook is set.
            if ((as_vehicle(u) || (h && !h->jeuvnitr)) && Teleport_unit(u, x, y, 10) &&
                UnitSoundHooks.Zapni_jednotce_spec_zvuk)
                UnitSoundHooks.Zapni_jednotce_spec_zvuk(*u, TUnitSpecZvuk::Teleportation);
            break;
        }
    }
}

// The result tells whether the hex is valid, not whether a picture was shown: it is true even when
// vybuch_warp is not set.
void impl_EffectTeleport(tvalue& r, tmythread&, TSailArg* a) {
    if (invalid_hex(a[0].i, a[1].i)) return set_bool(r, false);
    // The arrival picture of a teleport.
    if (vybuch_warp) vybuch_warp(a[0].i, a[1].i, 2);
    set_bool(r, true);
}

// Types count from 1, and both limits are needed: the declared count and the real length of the
// table, which building_shape indexes without a further check.
bool building_type_ok(int32_t t) {
    return t >= 1 && t <= nbuildings && static_cast<size_t>(t) < defbuildings.buildings.size();
}

// One enlargement pass: each point and six of its neighbours, each once, in order.
thexshape enlarge(const thexshape& old) {
    thexshape out;
    std::set<std::pair<int32_t, int32_t>> held;
    const auto add = [&out, &held](int32_t x, int32_t y) {
        // The size test comes first, so a full shape takes no more points; emplace then refuses a
        // point already held. A single point (0, 0) grows to seven in one pass.
        if (out.points.size() >= 65535 || !held.emplace(x, y).second) return;
        out.points.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    };
    // Both the stated count and the real number of points bound the loop, so a count larger than
    // the list reads nothing past its end.
    for (int32_t i = 0; i < old.count && static_cast<size_t>(i) < old.points.size(); ++i) {
        const int32_t x = old.points[static_cast<size_t>(i)].x;
        const int32_t y = old.points[static_cast<size_t>(i)].y;
        add(x, y);
        add(x - 1, y + 1);
        add(x + 1, y + 1);
        add(x - 1, y);
        add(x - 1, y - 1);
        add(x + 1, y - 1);
        add(x, y + 1);
    }
    out.count = static_cast<int32_t>(out.points.size());
    return out;
}

// The type's shape enlarged the passes (none: as it is) and turned for the direction; none
// for a direction outside 0..5.
std::unique_ptr<thexshape> building_shape(int32_t type, int32_t direction, int32_t passes,
                                          const char* who) {
    if (direction < 0 || direction > 5) {
        runtime_error(akt_thread, std::string(who) + ": direction out of range");
        return nullptr;
    }
    // Works on a copy, so the shape in the building table stays as it was. Enlarging comes before
    // turning, so the added points are turned together with the rest.
    thexshape s = defbuildings.buildings[static_cast<size_t>(type)].shape;
    // Each pass adds a ring; past 150 rings the 65535 points are full and passes add nothing.
    for (int32_t p = 0; p < std::min(passes, 150); ++p)
        s = enlarge(s);
    return create_shape(s, direction);
}

void shape_list(tvalue& r, const thexshape& s) {
    empty_list(r);
    for (int32_t i = 0; i < s.count && static_cast<size_t>(i) < s.points.size(); ++i)
        add_pair(r, s.points[static_cast<size_t>(i)].x, s.points[static_cast<size_t>(i)].y);
}

// An unknown type returns without writing a result and without an error; a bad direction also
// leaves the result unwritten, but building_shape reports it.
void impl_GetBuildingShape(tvalue& r, tmythread&, TSailArg* a) {
    if (!building_type_ok(a[0].i)) return;
    if (auto s = building_shape(a[0].i, a[1].i, 0, "GetBuildingShape")) shape_list(r, *s);
}
void impl_GetBuildingShape_Enlarge(tvalue& r, tmythread&, TSailArg* a) {
    if (!building_type_ok(a[0].i)) return;
    // At least one pass is made, so 0 or a negative number still enlarges the shape once.
    // impl_RemoveBuildingShapeFromArea instead takes 0 as the plain shape.
    if (auto s = building_shape(a[0].i, a[1].i, std::max(a[2].i, 1), "GetBuildingShape_Enlarge"))
        shape_list(r, *s);
}

void impl_RemoveBuildingShapeFromArea(tvalue&, tmythread&, TSailArg* a) {
    const int32_t area = a[5].i;
    if (!area_with_hexes(area) || !building_type_ok(a[0].i)) return;
    auto s = building_shape(a[0].i, a[1].i, std::max(a[2].i, 0), "RemoveBuildingShapeFromArea");
    if (!s) return;
    tselection& sel = *areas[static_cast<size_t>(area)]->sel;
    for (int32_t i = 0; i < s->count && static_cast<size_t>(i) < s->points.size(); ++i) {
        const int32_t x = a[3].i + s->points[static_cast<size_t>(i)].x;
        const int32_t y = a[4].i + s->points[static_cast<size_t>(i)].y;
        // This test must stay ahead of the write: the index below is computed from the selection's
        // origin with no bounds check of its own.
        if (invalid_hex(x, y) || !hex_in_area(x, y, area)) continue;
        // Cells lie row by row, dx to a row. With the origin at (10, 20) and dx = 5, hex (12, 21)
        // is cell 1 * 5 + 2 = 7, and zero takes it out of the area.
        sel.data[static_cast<size_t>(y - sel.y0) * static_cast<size_t>(sel.dx) +
                 static_cast<size_t>(x - sel.x0)] = 0;
    }
}

} // namespace

void register_map_area_sail_functions() {
    register_sail_fce(428, impl_HexInfo);
    register_sail_fce(546, impl_GetHexInfo);
    register_sail_fce(488, impl_ValidHex);
    register_sail_fce(452, impl_SeeGreyArea);
    register_sail_fce(424, impl_SetAreaMapShow);
    register_sail_fce(425, impl_MoveAreaXY);
    register_sail_fce(517, impl_AreaToList);
    register_sail_fce(537, impl_TurnFogOff);
    register_sail_fce(435, impl_GetListOfCratesInArea);
    register_sail_fce(442, impl_GetListOfResourcesInArea);
    register_sail_fce(440, impl_GetResourceVisibility);
    register_sail_fce(441, impl_SetResourceVisibility);
    register_sail_fce(439, impl_FindNearestPoint);
    register_sail_fce(469, impl_FindArtifact);
    register_sail_fce(454, impl_PlaceMine);
    register_sail_fce(455, impl_LaunchMine);
    register_sail_fce(456, impl_LaunchMineAtPos);
    register_sail_fce(457, impl_ViewMineAtPos);
    register_sail_fce(458, impl_MineAtPos);
    register_sail_fce(459, impl_MineOfUnit);
    register_sail_fce(460, impl_RemoveMineOfUnit);
    register_sail_fce(511, impl_PlaceMinesToArea);
    register_sail_fce(512, impl_CheckMinesInArea);
    register_sail_fce(513, impl_CheckBuildUpArea);
    register_sail_fce(494, impl_EffectTeleport);
    register_sail_fce(533, impl_GetBuildingShape);
    register_sail_fce(534, impl_GetBuildingShape_Enlarge);
    register_sail_fce(535, impl_RemoveBuildingShapeFromArea);
}

} // namespace kelm
