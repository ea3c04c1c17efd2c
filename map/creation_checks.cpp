// The creation checks and their messages.
#include "map/creation_checks.h"

#include "core/text/errors.h"
#include "map/creation_hooks.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_shapes.h"
#include "rules/people_rules.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "session/game_clock.h"

#include <string>
#include <vector>

namespace kelm {

namespace {

// Always answers false, so a check can store the reason and leave in one statement.
bool refuse(const char* message) {
    errormesg = message;
    return false;
}

// Clearing the text keeps the reason of an earlier refusal from being shown after a success.
bool agree() {
    errormesg.clear();
    return true;
}

// Without the terrain test of the drive tests a hex is free when it is a playable hex with no
// obstacle and no unit, as it is while a game loads.
bool free_hex(int32_t x, int32_t y) {
    // A hook that is set decides alone; the tests below are then not made.
    if (CreationHooks.free_hex) return CreationHooks.free_hex(x, y);
    // Must come before the map is indexed. Callers make sure that the map exists.
    if (invalid_or_bordering_hex(x, y)) return false;
    return !hexes[y][x].prek && !hexes[y][x].jedn;
}

// Applies the same ranges as create_vehicle, and protects the chassis table that
// can_create_vehicle reads for the unit size.
bool valid_part_numbers(const tvehiclecreate& r) {
    return r.chas >= 1 && r.chas <= maxchassis && r.eng >= 0 && r.eng <= maxengineslots &&
           r.con >= 0 && r.con <= maxcontrols && r.weap >= 0 && r.weap <= maxweapons;
}

} // namespace

// A human may be created on an empty hex or straight into a vehicle standing there. In the second
// case njeuvnitr names the vehicle; in all other agreed cases it is null.
bool can_create_human(thumancreate& r) {
    if (!can_create_unit(r.unitcr)) return false;
    // An unplaced human needs no hex, so the map is not read at all.
    if (!r.unitcr.nplaced) {
        r.njeuvnitr = nullptr;
        if (!loading) r.nplizi = false;
        return agree();
    }
    const int32_t x = r.unitcr.x, y = r.unitcr.y;
    if (!map || invalid_or_bordering_hex(x, y)) return refuse("Coordinates out of map!");
    // Cleared before the tests that can refuse, and set again only when all of them pass, so a
    // refusal here leaves no vehicle behind in the record.
    r.njeuvnitr = nullptr;
    TQVUnit* u = hexes[y][x].jedn;
    if (!u) return agree();
    if (u->FTyp != jednvozidlo) return refuse("Cannot create on another object!");
    const auto& v = static_cast<const TQVVehicle&>(*u);
    if (!vehicle_can_be_entered(&v)) return refuse("Cannot enter this vehicle!");
    if (v.controler == controler_desertrider && r.npov != cl_noble)
        return refuse("Only desert warrior can ride mastodont!");
    r.njeuvnitr = u;
    return agree();
}

// Unlike the other unit checks, this one doesn't call can_create_unit; it looks only at the hex.
bool can_create_crates(tcratecreate& r) {
    const int32_t x = r.unitcr.x, y = r.unitcr.y;
    if (!map || invalid_or_bordering_hex(x, y)) return refuse("Coordinates out of map!");
    if (!free_hex(x, y)) return refuse("Cannot create here!");
    return agree();
}

// Tests a patch of hexes around the vehicle, not just its own, and picks up a human found there as
// the driver in nbuderidic.
bool can_create_vehicle(tvehiclecreate& r) {
    if (!can_create_unit(r.unitcr) || r.chas == 0) return false;
    if (!valid_part_numbers(r)) return refuse("No object of this number!");
    if (!r.unitcr.nplaced) {
        r.nbuderidic = nullptr;
        return agree();
    }
    const int32_t x = r.unitcr.x, y = r.unitcr.y;
    if (!map) return refuse("Vehicle out of map!");
    // These seven hexes must lie inside the map's border whatever the size of the chassis.
    for (int32_t k = 0; k <= 6; ++k)
        if (invalid_or_bordering_hex(x + dxh[k], y + dyh[k])) return refuse("Vehicle out of map!");
    r.nbuderidic = nullptr;

    struct hexoff {
        int32_t x, y;
    };
    std::vector<hexoff> foot;
    for (int32_t k = 0; k <= 6; ++k)
        foot.push_back({dxh[k], dyh[k]});
    // Adds two single steps to reach a hex of the second ring. Directions run from 0 to 5.
    auto d2 = [](int32_t a, int32_t b) { return hexoff{dxh[a] + dxh[b], dyh[a] + dyh[b]}; };
    const uint8_t size = defvehicles.chassis[static_cast<size_t>(r.chas)].unit_size;
    // Three more hexes lie behind the vehicle, making ten. For facing 1, back is 4, and the added
    // hexes are 4+4, 4+5 and 4+3.
    if (size == velikost10) {
        const int32_t back = (r.unitcr.sm + 3) % 6;
        foot.push_back(d2(back, back));
        foot.push_back(d2(back, (back + 1) % 6));
        foot.push_back(d2(back, (back + 5) % 6));
    } else if (size == velikost19) {
        for (int32_t k = 0; k < 6; ++k) {
            foot.push_back(d2(k, k));
            foot.push_back(d2(k, (k + 1) % 6));
        }
    }
    for (const hexoff& o : foot) {
        // The hexes two steps out are not covered by the test above; one beyond the map's edge
        // refuses the vehicle instead of reading outside the map.
        if (invalid_hex(x + o.x, y + o.y)) return refuse("Vehicle out of map!");
        // A stream's vehicle stood where the game's moves let it: one that covers a single hex
        // may stand beside a crate, a building or another vehicle, and is refused only by what
        // lies on the hexes it covers itself.
        if (loading && !footprint_covers(size, r.unitcr.sm, o.x, o.y)) continue;
        const thex& h = hexes[y + o.y][x + o.x];
        if (h.prek) continue;
        TQVUnit* u = h.jedn;
        if (!u) continue;
        // A human is the one kind of unit that may stand here, because he can become the driver.
        if (u->FTyp != jednclovek) return refuse("Cannot create on another object!");
        if (r.con != controler_human && r.con != controler_desertrider)
            return refuse("This vehicle cannot be driven by human");
        if (r.con == controler_desertrider && static_cast<TQVHuman*>(u)->povolani != cl_noble)
            return refuse("This animal can be rided only by Desert Warrior");
        // nbuderidic was cleared before the loop, so a value here means that an earlier hex
        // already gave a driver.
        if (r.nbuderidic) return refuse("Only one man can drive a vehicle!");
        r.nbuderidic = u;
    }
    return agree();
}

namespace {

bool unit_ready(const TQVUnit& u) {
    return !CreationHooks.unit_ready || CreationHooks.unit_ready(u);
}

// Separates units that rule the site out from those that may still move away. True makes
// can_create_building drop the site; false only marks it as blocked.
bool in_the_way_for_good(const TQVUnit& u, int32_t side, bool keep_shape) {
    if (u.FTyp == jednbedny || u.FTyp == jednbudova || u.zavazeni == zavazipevny ||
        (u.narod == 0 && u.strana == 0))
        return true;
    // Without keep_shape any remaining unit counts as able to leave, whatever its side or
    // readiness.
    if (!keep_shape) return false;
    // Both sides are held to 0..9 before they index the table. The attitude read is that of the
    // standing unit's side towards the builder, not the reverse.
    const bool friendly = u.strana <= 9 && side >= 0 && side <= 9 &&
                          attitudes[u.strana][static_cast<size_t>(side)] == att_friend;
    return !unit_ready(u) || !friendly;
}

// Extension slots are numbered from 1, and empty ones hold null.
bool has_extension_of_type(const TQVBuilding& factory, int32_t type) {
    for (int32_t i = 1; i <= maxext; ++i)
        if (factory.exts[static_cast<size_t>(i)] &&
            factory.exts[static_cast<size_t>(i)]->druh == type)
            return true;
    return false;
}

} // namespace

// There are three outcomes. True agrees. False with LzeUhnout set means that only units which may
// move away are in the way, and the shape is kept. False with LzeUhnout clear is a plain refusal.
// Extensions and mines may also have their position in the record moved to a fitting place, so
// callers must read it back.
bool can_create_building(tbuildingcreate& r, bool keep_shape, int32_t& error_code, bool full_test) {
    error_code = 0;
    r.LzeUhnout = false;
    bool blocked = false;
    if (!can_create_unit(r.unitcr)) return false;
    // The type and facing index the rules tables: check them before anything reads them.
    if (r.ntyp < 1 || r.ntyp > nbuildings ||
        r.ntyp >= static_cast<int32_t>(defbuildings.buildings.size())) {
        errormesg = "Building definition error: druh=" + std::to_string(r.ntyp);
        return false;
    }
    if (r.unitcr.sm > 5) return refuse("Building shape error!");
    const tdefbuilding& type = defbuildings.buildings[static_cast<size_t>(r.ntyp)];
    // An unplaced building skips the map tests, and its shape is made only if the caller wants to
    // keep it.
    if (!r.unitcr.nplaced) {
        if (keep_shape) r.nbudetvar = create_shape(type.shape, r.unitcr.sm);
        return agree();
    }
    if (type.size != 0) return refuse("Building shape error!");
    // A side outside 0..9 is treated as 0, which keeps the attitude table in range.
    const int32_t side = r.unitcr.side >= 0 && r.unitcr.side <= 9 ? r.unitcr.side : 0;
    // While loading, the recorded position stands; no factory or deposit is searched for.
    if (!loading) {
        if (type.kind >= bud_etrack && type.kind <= bud_elaser && !ignore_linking) {
            int32_t x = r.unitcr.x, y = r.unitcr.y, facing = r.unitcr.sm;
            TQVBuilding* factory = nullptr;
            if (!CreationHooks.find_ext_pos ||
                !CreationHooks.find_ext_pos(x, y, facing, factory, type.nation, side) || !factory)
                return refuse("Cannot link extension to factory");
            r.unitcr.x = x;
            r.unitcr.y = y;
            // Brings any facing into 0..5, negative ones included: -1 gives 5 and 7 gives 1.
            r.unitcr.sm = static_cast<uint8_t>(((facing % 6) + 6) % 6);
            if (get_kind(factory->druh) == bud_factory && has_extension_of_type(*factory, r.ntyp)) {
                // The code lets a caller tell this refusal from the others without comparing
                // texts. The record has already been moved to the found place.
                error_code = 444;
                return refuse("Extension already exist");
            }
        } else if (type.kind == bud_moil || type.kind == bud_mkelmium) {
            const auto& find =
                type.kind == bud_moil ? CreationHooks.find_oil_pos : CreationHooks.find_sib_pos;
            // The search works on copies, so the record keeps its own position when nothing is
            // found.
            int32_t x = r.unitcr.x, y = r.unitcr.y;
            bool found = find && find(x, y, side);
            // A deposit not known to the side is accepted only when both ntyp1 and ntyp2 are 255;
            // -1 searches for any side.
            if (!found && r.ntyp1 == 255 && r.ntyp2 == 255) found = find && find(x, y, -1);
            if (!found)
                return refuse(type.kind == bud_moil ? "Oil source not found"
                                                    : "Kelmium source not found");
            r.unitcr.x = x;
            r.unitcr.y = y;
        }
    }
    if (!map) return refuse("Cannot build on map border");
    // The active unit may stand on the site when the shape is not being kept.
    const TQVUnit* allowed = keep_shape ? nullptr : ActiveUnit;
    r.nbudetvar = create_shape(type.shape, r.unitcr.sm);
    r.LzeUhnout = true;
    // From here on a refusal must go through this, because LzeUhnout and the shape are already set
    // and would otherwise look like a site that can be cleared.
    auto fail = [&](const char* message) {
        r.nbudetvar.reset();
        r.LzeUhnout = false;
        return refuse(message);
    };
    int32_t slope = 0;
    // Refers into nbudetvar, which fail resets, so the loop must return at once after calling it.
    const thexshape& shape = *r.nbudetvar;
    for (int32_t i = 0; i < shape.count; ++i) {
        const int32_t x = r.unitcr.x + shape.points[static_cast<size_t>(i)].x;
        const int32_t y = r.unitcr.y + shape.points[static_cast<size_t>(i)].y;
        if (invalid_or_bordering_hex(x, y)) return fail("Cannot build on map border");
        thex& h = hexes[y][x];
        const TQVUnit* u = h.jedn;
        // Crates don't block a building, except those of type 4.
        if (u && u != allowed && !(u->FTyp == jednbedny && u->CrateType != 4)) {
            // The loop goes on after a blocked hex, since a later one may still rule the site out
            // for good.
            blocked = true;
            if (in_the_way_for_good(*u, side, keep_shape))
                return fail("Cannot build on another unit");
        }
        if (!keep_shape && druh_fogu == 0 && full_test) {
            // A viewing group outside 0..9 has no bit in the table, so the hex counts as
            // unexplored.
            const int32_t g = viewing_fog_group();
            if (g < 0 || g > 9 || !(h.fog & bitf[static_cast<size_t>(g)]))
                return fail("Cannot build on uknown");
        }
        if (h.prek) {
            if (!loading) return fail("Cannot build on environment");
            // A map made before the building stood there: the obstacle gives way. Its picture
            // registrations go back to the object layer; nothing else refers to the record once
            // it is off the map and out of the table.
            tprekazka* o = h.prek;
            remove_env(o);
            // The hook takes the record itself, so it must run before the delete.
            if (UnitStateHooks.obj_draw_prekazka_chcipla)
                UnitStateHooks.obj_draw_prekazka_chcipla(o);
            delete o;
        }
        // Terrain 4 and 5 refuse even while loading; 3 and 6 refuse only in play.
        if (h.teren == 4 || h.teren == 5) return fail("Cannot build on water");
        if ((h.teren == 3 || h.teren == 6) && !loading) return fail("Cannot build on this terrain");
        // The steepest hex decides, in whole steps of 8: a svah of 23 gives 2 and passes, 24 gives
        // 3 and fails the test after the loop. An unreachable hex gives 99 and so always counts as
        // too steep.
        slope = std::max<int32_t>(slope, h.unreachable ? 99 : h.svah / 8);
    }
    if (slope > 2 && !loading) return fail("Cannot build on this terrain");
    // One usable entrance is enough: with one off the map and another on an open hex, the building
    // is accepted. Loading and the editor skip this test.
    if (r.LzeUhnout && !loading && !edit_mode && type.entrances.count > 0) {
        const auto entrances = create_shape(type.entrances, r.unitcr.sm);
        bool usable = false;
        for (int32_t i = 0; i < entrances->count && !usable; ++i) {
            const int32_t x = r.unitcr.x + entrances->points[static_cast<size_t>(i)].x;
            const int32_t y = r.unitcr.y + entrances->points[static_cast<size_t>(i)].y;
            usable = !invalid_or_bordering_hex(x, y) && hexes[y][x].blokovano != 10;
        }
        if (!usable) return fail("Entrance cannot be on blocking hex");
    }
    // Reached only if nothing ruled the site out for good, so the shape and LzeUhnout stay set for
    // the caller.
    if (blocked) return false;
    if (!keep_shape) r.nbudetvar.reset();
    return agree();
}

bool can_create_enviroment(tenviromentcreate& r) {
    // Only hexes off the map are refused, so an obstacle, unlike a unit, may stand on the
    // bordering ones.
    if (!map || invalid_hex(r.x, r.y)) return refuse("Coordinates out of map!");
    // The set number is compared first, because the second half indexes the table with it.
    if (r.nsada > maxenviroments ||
        defenviroments.enviroments[r.nsada].count < static_cast<int32_t>(r.nkoruna))
        return refuse("No object of this number!");
    const tdefenviroment& set = defenviroments.enviroments[r.nsada];
    if (!set.defined) return refuse("This set of elements is not defined!");
    // Filled in for create_enviroment, which stores type 1 as 2.
    r.ntyp = set.envtype;
    // The element is a byte, so only 0 lies outside the set's 1..400 pictures.
    static_assert(maxboulders >= 255);
    if (r.ncislo < 1)
        throw ERangeError("Range check error (element " + std::to_string(r.ncislo) + ")");
    // 0 stands for an element with a shape of its own, 1 for one without. Only the latter needs
    // its hex free of obstacles and units; the former is not tested against what stands there.
    r.nvelikost = set.shapes[r.ncislo].count > 0 ? 0 : 1;
    if (r.nvelikost == 1) {
        if (hexes[r.y][r.x].prek) return refuse("Cannot create on another enviroment element!");
        if (hexes[r.y][r.x].jedn) return refuse("Cannot create on a unit!");
    }
    return agree();
}

} // namespace kelm
