// Command availability and the default command.
#include "map/command_rules.h"

#include "map/cargo.h"
#include "map/fog_objects.h"
#include "map/map_geometry.h"
#include "map/unit_placement.h"
#include "rules/building_rules.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/people_rules.h"
#include "rules/rule_lookups.h"
#include "rules/unit_lookups.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"

#include <algorithm>

namespace kelm {

// Decides whether a unit may carry out a command and which command is the default for a target.
// UnitCanProcessCommand handles absent or unplaced units itself, then passes to hex_rule when
// there is no target unit and to unit_rule when there is one. GetDefaultCommand tries candidates
// against those rules in a fixed order and returns the first that holds, so the order is part of
// the behaviour. ArtefactIcon selects the artefact that the com_UseArtefact rules look up. The two
// public fog look-ups overwrite the coordinates passed to them.
int32_t ArtefactIcon = 1;

namespace {

bool under_construction(const TQVUnit* u) {
    return u->FActivity == act_build;
}

int32_t class_of(const TQVUnit* u) {
    const TQVHuman* h = as_human(u);
    return h ? h->povolani : -1;
}

bool playable(int32_t x, int32_t y) {
    return !invalid_hex(x, y);
}

// Null means either no obstacle or a hex off the map; callers that must tell these apart also ask
// playable.
const tprekazka* obstacle_at(int32_t x, int32_t y) {
    return playable(x, y) ? hexes[y][x].prek : nullptr;
}

// An obstacle whose set number lies above maxenviroments counts as indestructible.
bool destructible_obstacle_at(int32_t x, int32_t y) {
    const tprekazka* o = obstacle_at(x, y);
    if (!o) return false;
    const int32_t set = o->sada;
    return set <= maxenviroments && defenviroments.enviroments[static_cast<size_t>(set)].destroy;
}

const TQVUnit* crate_at(int32_t x, int32_t y) {
    if (!playable(x, y)) return nullptr;
    const TQVUnit* u = hexes[y][x].jedn;
    return u && u->FTyp == jednbedny ? u : nullptr;
}

// The crate type a transport command asks for; 0 for any.
int32_t transport_crate_type(int32_t c) {
    return c == com_transport_cans  ? 1
           : c == com_transport_oil ? 2
           : c == com_transport_sib ? 3
                                    : 0;
}

// A side above 9 or an icon outside 1..15 gives 0 before the table is indexed.
int16_t artefact_state(const TQVUnit& u) {
    if (u.strana > 9 || ArtefactIcon < 1 || ArtefactIcon > 15) return 0;
    return artifact_use[u.strana][static_cast<size_t>(ArtefactIcon)].state;
}

bool takes_people(const TQVBuilding& b) {
    return b.druh < defbuildings.buildings.size() && defbuildings.buildings[b.druh].humans > 0;
}

// Takes x and y by value, so the look-up's change of position stays in these copies and the caller
// keeps its hex.
bool enemy_fog_object(int32_t x, int32_t y, int32_t typ, int32_t side) {
    return ExistEnemyFogObjectAtPos(x, y, typ, side);
}

bool fog_hex(int32_t x, int32_t y) {
    return playable(x, y) && hexes[y][x].any_fog_obj;
}

// A remembered building whose shape covers the hex and stands near enough for it to be one of
// its hexes.
bool fog_building_covers(const tfogobj& o, int32_t x, int32_t y) {
    if (o.typ != fogobj_building || !o.fogobj || !o.shape || vzdalenost(o.x, o.y, x, y) > 3)
        return false;
    // The stored count is bounded by the points array, so the loop stays inside it.
    const int32_t n =
        std::min<int32_t>(o.shape->count, static_cast<int32_t>(o.shape->points.size()));
    for (int32_t i = 0; i < n; ++i) {
        const tshortpoint p = o.shape->points[static_cast<size_t>(i)];
        if (p.x == x && p.y == y) return true;
    }
    return false;
}

// Bounds the counter to the table size for the loops over fogobjs.
int32_t remembered_count() {
    return std::clamp(nfogobj, 0, maxfogobj);
}

// Rules for a command aimed at a hex without a target unit. Expects a placed obj; x and y may be
// -1 when the caller has no hex. A command not listed is refused.
bool hex_rule(const TQVUnit* obj, int32_t x, int32_t y, int32_t c) {
    switch (c) {
    case com_move:
    case com_place_charge:
    case com_place_exp:
        return playable(x, y) && !obstacle_at(x, y);
    case com_attack:
        // Without a target unit, an attack is aimed at the obstacle itself, destructible or not.
        return obstacle_at(x, y) != nullptr;
    case com_unlink: {
        const TQVVehicle* v = as_vehicle(obj);
        return v && v->Remote_driver;
    }
    case com_transport_cans:
    case com_transport_oil:
    case com_transport_sib:
    case com_transport_multi: {
        const TQVUnit* crate = crate_at(x, y);
        const int32_t t = transport_crate_type(c);
        return unit_can_carry(obj) && crate && (t == 0 || crate->CrateType == t);
    }
    // Accepted for any coordinates, even off the map.
    case com_SpaceShifting:
    case com_TimeShifting:
        return true;
    case com_PlaceTeleportExit:
        return class_of(obj) == cl_scientist;
    case com_PlaceHiddenCamera:
        return destructible_obstacle_at(x, y);
    case com_Contaminate:
        return Unit_can_contaminate(obj) && Place_can_be_contaminate(x, y, obj->strana);
    case com_AttackFogBuilding:
        return enemy_fog_object(x, y, 1, obj->strana);
    case com_AttackFogCrate:
        return enemy_fog_object(x, y, 2, obj->strana);
    case com_AttackGround: {
        if (!playable(x, y) || obstacle_at(x, y) || obj->strana > 9) return false;
        // side_fog gives the fog index of the unit's side; one outside 0..9 fails before jakvidet
        // is read. The hex passes when its value there is 0 or more.
        const int32_t g = side_fog[obj->strana];
        return g >= 0 && g <= 9 && jakvidet(x, y, static_cast<size_t>(g)) >= 0;
    }
    case com_UseArtefact:
        return artefact_state(*obj) == art_place;
    case com_CaptureFogBuilding: {
        // The look-up moves its arguments to the building's own position, hence the copies.
        int32_t fx = x, fy = y;
        return class_of(obj) == cl_engineer && ExistFogObjectForCaptureAtPos(fx, fy, obj->strana);
    }
    default:
        return false;
    }
}

// Tests the target against the selected artefact's state. The arithmetic relies on the states
// running in blocks of four from art_unit, each block in the order unit, human, vehicle, building:
// an offset of 6 gives 6 % 4 = 2, a vehicle. The block then decides whether the target must be a
// friend or an enemy.
bool artefact_on_unit(const TQVUnit* obj, const TQVUnit* t) {
    const int16_t s = artefact_state(*obj);
    if (s < art_unit || s > art_enemy_building) return false;
    const int32_t kind = (s - art_unit) % 4; // 0 any unit, 1 human, 2 vehicle, 3 building
    if (kind == 1 && !as_human(t)) return false;
    if (kind == 2 && !as_vehicle(t)) return false;
    if (kind == 3 && !as_building(t)) return false;
    if (s >= art_friend_unit && s <= art_friend_building && !unit_is_friend(obj, t)) return false;
    if (s >= art_enemy_unit && !unit_is_enemy(obj, t)) return false;
    return true;
}

// Rules for a command aimed at another unit; both are placed and distinct when it is called from
// UnitCanProcessCommand. TestAtt false waives only the checks that use friend_test or TestAtt
// itself; commands that call unit_is_friend directly, such as com_unload, still demand a friend. A
// new command needs a case here or it is refused.
bool unit_rule(const TQVUnit* obj, const TQVUnit* t, int32_t c, bool TestAtt, bool Add,
               bool provisional) {
    const bool friend_test = !TestAtt || unit_is_friend(obj, t);
    const TQVBuilding* tb = as_building(t);
    const TQVVehicle* tv = as_vehicle(t);
    switch (c) {
    case com_move:
    case com_build:
    case com_place_charge:
    case com_place_exp:
    case com_AttackGround:
    case com_TargetableSAIL:
        return true;
    case com_attack: {
        const TQVHuman* th = as_human(t);
        // A human inside something can be attacked only with Add set.
        return !(th && th->jeuvnitr) || Add;
    }
    case com_heal:
        // Tigers and mastodonts may be healed whoever they belong to.
        return unit_can_heal(obj) && unit_can_be_healed(t) &&
               (!TestAtt || unit_is_friend(obj, t) || Unit_is_tiger(t) || Unit_is_mastodont(t));
    case com_repair:
        return unit_can_repair(obj) && unit_can_be_fully_repaired(t) && friend_test;
    case com_repair_building:
        return unit_can_repair_building(obj, t) && unit_can_be_repaired_building(t, obj) &&
               friend_test;
    case com_link:
        // The caller has already worked out the answer for linking, since it must also hold
        // without an acting unit.
        return provisional;
    case com_tame:
        return Unit_can_tame(obj, t) && get_class_type(*t) == clt_apeman;
    case com_TameAnimal:
        return Unit_can_tame(obj, t) && (Unit_is_mastodont(t) || Unit_is_tiger(t));
    case com_transport_cans:
    case com_transport_oil:
    case com_transport_sib:
    case com_transport_multi: {
        // Storing units may give this order as well as carriers. The target is either another
        // finished friendly store or a crate of the wanted type; com_transport_multi accepts any
        // crate type.
        if (!unit_can_carry(obj) && !unit_can_store(obj)) return false;
        if (unit_can_store(t) && t != obj && !under_construction(t) && unit_is_friend(obj, t))
            return true;
        const int32_t type = transport_crate_type(c);
        return t->FTyp == jednbedny && (type == 0 || t->CrateType == type);
    }
    case com_SpaceShifting:
    case com_TimeShifting:
        return as_human(t) || tv;
    case com_refuel:
        return unit_carry_mat(obj, mat_oil) && unit_can_be_refueled(t) && t != obj && friend_test;
    case com_push:
        return as_human(obj) && get_class_type(*obj) == clt_mechanic &&
               unit_can_be_pushed_by(t, obj);
    case com_enter: {
        const TQVHuman* h = as_human(obj);
        // The human may be outside or in a building, but not inside a vehicle. The target needs
        // more than 250 health, so exactly 250 is refused.
        return h && unit_can_be_entered_by(t, obj) && (!h->jeuvnitr || as_building(h->jeuvnitr)) &&
               t->health > 250 && !under_construction(t);
    }
    case com_pomstav:
        return unit_can_help_build(obj, t) && under_construction(t) && friend_test;
    case com_take:
        if (!unit_can_carry(obj) || t->FTyp != jednbedny) return false;
        // A human can take an artefact crate only when it holds exactly one; the limit does not
        // apply to vehicles.
        return !(t->CrateType == mat_artefact && as_human(obj) && t->stav1 != 1);
    case com_enter_building: {
        if (!tb) return false;
        // The order comes from a human who is not already in this building, or from a building
        // with people inside, sending them to a different one.
        if (const TQVHuman* h = as_human(obj)) {
            if (h->jeuvnitr == t) return false;
        } else {
            const TQVBuilding* ob = as_building(obj);
            if (!ob || ob->nuvnitr == 0 || ob == tb) return false;
        }
        if (!takes_people(*tb)) return false;
        // An enemy building can be entered only while nobody is inside.
        if (unit_is_enemy(obj, t) && tb->nuvnitr > 0) return false;
        return t->health > 250;
    }
    case com_unload: {
        const TQVVehicle* ov = as_vehicle(obj);
        // A load made up of artefacts alone does not count as something to unload.
        return unit_carry(obj, false) && unit_can_store(t) && !under_construction(t) &&
               t->health > 250 && !(ov && ov->out_of_fuel) && unit_is_friend(obj, t);
    }
    case com_SelectTeleport:
        return Unit_can_PlaceTeleportExit(obj) && Unit_is_Teleport(t) && unit_is_friend(obj, t);
    case com_SelectTeleport2:
        return Unit_is_Teleport(obj) && Unit_can_PlaceTeleportExit(t) && unit_is_friend(obj, t);
    case com_teleport:
        return (as_human(obj) || (as_vehicle(obj) && !Unit_is_Behemoth(obj))) &&
               Unit_is_Teleport(t);
    case com_Hack:
        return Unit_can_hack(obj) && unitCanBeHackedBy(t, obj) && obj->strana != t->strana;
    case com_transport: {
        const TQVVehicle* ov = as_vehicle(obj);
        return unit_can_carry(obj) && unit_can_store(t) && t->transport &&
               !(ov && ov->out_of_fuel) && !under_construction(t) && unit_is_friend(obj, t);
    }
    case com_Contaminate:
        return Unit_can_contaminate(obj) && building_kind(*t) == bud_mkelmium;
    case com_Soporific:
        return class_of(obj) == cl_sniper && (as_human(t) || unit_can_be_leaved(t));
    // The tank must lack at least refuelling_minimum. The source is a ready, finished building of
    // the listed kinds, or a vehicle carrying oil, for which friend_test is not asked.
    case com_refuelling: {
        const TQVVehicle* ov = as_vehicle(obj);
        if (!unit_can_be_refueled(obj) ||
            static_cast<int64_t>(ov->maxfuel) - ov->fuel < refuelling_minimum)
            return false;
        if (tb) {
            const int32_t k = get_kind(tb->druh);
            // The comparisons depend on the order of the bud_ constants: a kind inserted between
            // bud_depot and bud_factory would start to refuel vehicles. Kinds from bud_etrack to
            // bud_elaser count only with exts[1] set.
            const bool depot = (k >= bud_depot && k <= bud_factory) || k == bud_moil ||
                               (k >= bud_etrack && k <= bud_elaser && tb->exts[1]);
            return depot && unit_ready(t) && friend_test && !under_construction(t);
        }
        return tv && unit_carry_mat(t, mat_oil);
    }
    case com_Dismantle:
        return class_of(obj) == cl_engineer && tb;
    case com_Recycle: {
        const int32_t k = building_kind(*t);
        return as_vehicle(obj) && (k == bud_workshop || k == bud_factory) && !under_construction(t);
    }
    case com_Transfer:
        // The receiver needs room for 10, which for a human means empty hands. Humans of the
        // giver's own side are excluded, while a human of another friendly side is accepted.
        return as_human(obj) && unit_carry(obj, false) && Unit_can_carry_next(t, 10) &&
               unit_is_friend(obj, t) && !(as_human(t) && t->strana == obj->strana);
    case com_ct_link:
        return GetFreeRemoteDriver(obj) && tv && tv->controler == controler_radar &&
               !tv->Remote_driver && friend_test;
    case com_ct_unlink: {
        if (!tv || tv->controler != controler_radar || !tv->Remote_driver) return false;
        const TQVHuman* d = tv->Remote_driver;
        // The link can be cut by the driver himself or by the unit he sits in.
        return (obj == d || obj == d->jeuvnitr) && friend_test;
    }
    case com_UseArtefact:
        return artefact_on_unit(obj, t);
    case com_LinkToBase: {
        // The building clicked on is the one that would move, to the base of the building giving
        // the order. Without the hook installed the command is refused.
        const TQVBuilding* ob = as_building(obj);
        return ob && tb && UnitStateHooks.can_change_base &&
               UnitStateHooks.can_change_base(*tb, ob->base);
    }
    case com_capture_building: {
        if (!tb || t->strana == obj->strana || !as_human(obj) ||
            get_class_type(*obj) != clt_engineer || tb->nuvnitr != 0)
            return false;
        const int32_t k = get_kind(tb->druh);
        // An empty building can be captured alone only if it has no base or is a depot, warehouse
        // or fort; a factory attached to a base is refused.
        return tb->base == 0 || k == bud_depot || k == bud_warehouse || k == bud_fort;
    }
    default:
        return false;
    }
}

// The form GetDefaultCommand uses: attitudes are tested and humans inside something are not
// attackable.
bool allowed(const TQVUnit* obj, const TQVUnit* cil, int32_t x, int32_t y, int32_t c) {
    return UnitCanProcessCommand(obj, cil, x, y, c, true, false);
}

} // namespace

// A crate must lie exactly on the hex and matches without a side test. A building matches if its
// shape covers the hex and its side is an enemy of Side; x and y then become the building's own
// position. The search goes on after a building match, so the last one found sets the position.
bool ExistEnemyFogObjectAtPos(int32_t& x, int32_t& y, int32_t typ, int32_t Side) {
    if (!fog_hex(x, y)) return false;
    bool found = false;
    for (int32_t j = 0; j < remembered_count(); ++j) {
        const tfogobj* o = fogobjs[static_cast<size_t>(j)].get();
        if (!o || o->typ != typ) continue;
        if (typ == fogobj_crate) {
            if (o->x == x && o->y == y) return true;
            continue;
        }
        if (!fog_building_covers(*o, x, y) || Side < 0 || Side > 9 || o->fogobj->strana > 9 ||
            attitudes[static_cast<size_t>(Side)][o->fogobj->strana] != att_enemy)
            continue;
        x = o->x;
        y = o->y;
        found = true;
    }
    return found;
}

// x and y move to a covering building even when the answer is false, so callers that need the
// original hex pass copies. The last covering building decides: it must belong to another side and
// be neither a breast nor a bunker.
bool ExistFogObjectForCaptureAtPos(int32_t& x, int32_t& y, int32_t Side) {
    if (!fog_hex(x, y)) return false;
    bool result = false;
    for (int32_t j = 0; j < remembered_count(); ++j) {
        const tfogobj* o = fogobjs[static_cast<size_t>(j)].get();
        if (!o || !fog_building_covers(*o, x, y)) continue;
        x = o->x;
        y = o->y;
        const int32_t k = get_kind(o->fogobj->druh);
        result = o->fogobj->strana != Side && k != bud_breast && k != bud_bunker;
    }
    return result;
}

// For callers without a hex: if cilobj is null too, the hex rules are asked with -1, -1.
bool UnitCanProcessCommand(const TQVUnit* obj, const TQVUnit* cilobj, int32_t Command, bool TestAtt,
                           bool Add) {
    return UnitCanProcessCommand(obj, cilobj, -1, -1, Command, TestAtt, Add);
}

bool UnitCanProcessCommand(const TQVUnit* obj, const TQVUnit* cilobj, int32_t x, int32_t y,
                           int32_t Command, bool TestAtt, bool Add) {
    // These two pass before any look at the units, so they hold even with a null obj.
    if (Command == com_TargetableSAIL || Command == com_TargetableSAIL_NOUNIT) return true;
    bool provisional = false;
    // Linking is settled ahead of the null test because it may be asked with no acting unit; then
    // a free remote driver in the target is enough. With an obj, that must be a vehicle, and a
    // friend if TestAtt is set.
    if (Command == com_link && cilobj)
        provisional = GetFreeRemoteDriver(cilobj) &&
                      (!obj || (as_vehicle(obj) && (!TestAtt || unit_is_friend(obj, cilobj))));
    // A missing or unplaced unit, or a target with the same number as the actor, refuses
    // everything but linking.
    if (!obj || !obj->placed || (cilobj && (cilobj->cislo == obj->cislo || !cilobj->placed)))
        return provisional;
    if (!cilobj) return hex_rule(obj, x, y, Command);
    return unit_rule(obj, cilobj, Command, TestAtt, Add, provisional);
}

uint8_t GetDefaultCommand(const TQVUnit* obj, const TQVUnit* cilobj, bool Add) {
    return GetDefaultCommand(obj, cilobj, -1, -1, Add);
}

// The Add argument has no effect here. The tests run from the most specific to the general
// com_move, and the first that holds is returned.
uint8_t GetDefaultCommand(const TQVUnit* obj, const TQVUnit* cil, int32_t x, int32_t y, bool) {
    if (!obj || !obj->placed) return com_none;
    if (!cil) {
        // A remembered crate in the fog has no unit to target, so it is recognised by its hex.
        if (playable(x, y) && unit_can_carry(obj) && fogobj_je_videt_na_hexu_bedna(x, y))
            return com_take;
        if (as_vehicle(obj) &&
            (obj->typ_utoku == typutoku_bulldozer || getWeaponCanDestroyEnv(*obj)) &&
            !invalid_or_bordering_hex(x, y) && destructible_obstacle_at(x, y))
            return com_attack;
        if (allowed(obj, nullptr, x, y, com_CaptureFogBuilding)) return com_CaptureFogBuilding;
        if (allowed(obj, nullptr, x, y, com_AttackFogBuilding)) return com_AttackFogBuilding;
    }
    if (!cil || !cil->placed) {
        // A building cannot move itself; with people inside, the order is still com_move.
        const TQVBuilding* b = as_building(obj);
        return b && b->nuvnitr == 0 ? com_none : com_move;
    }
    if (cil == obj) return com_none;
    // Has to come before the other tests, or the default would differ between an invisible unit
    // and an empty hex by offering to attack or enter it.
    if (Unit_is_invisible(cil) && cil->strana != obj->strana) return com_force_move;
    // The order settles ties: a loaded carrier at a friendly store gets com_unload, and
    // com_transport is reached only when unloading is refused.
    for (uint8_t c :
         {com_refuel, com_push, com_heal, com_Transfer, com_enter, com_repair, com_pomstav,
          com_take, com_tame, com_TameAnimal, com_unload, com_refuelling, com_transport})
        if (allowed(obj, cil, x, y, c)) return c;
    const bool enter_building = allowed(obj, cil, x, y, com_enter_building);
    // Entering wins over repairing: a damaged building with 600 health that the unit can enter
    // falls through to com_enter_building, while one at 200 cannot be entered and is repaired.
    if (allowed(obj, cil, x, y, com_repair_building) && (cil->health < 250 || !enter_building))
        return com_repair_building;
    // Capturing is carried out by entering, so the command returned differs from the one tested.
    if (allowed(obj, cil, x, y, com_capture_building)) return com_enter_building;
    if (allowed(obj, cil, x, y, com_teleport)) return com_teleport;
    // Each path in this block returns, so an enemy never reaches the friendly and neutral defaults
    // below. Hacking is preferred to attacking once health is 250 or less.
    if (unit_is_enemy(obj, cil)) {
        if (cil->health <= 250 && allowed(obj, cil, x, y, com_Hack)) return com_Hack;
        if (unit_ready_for_fire(obj)) return com_attack;
        return as_building(obj) ? com_none : com_move;
    }
    if (enter_building) return com_enter_building;
    // Side 0 and neutral units are attacked by default, but crates are left out.
    if (unit_ready_for_fire(obj) && cil->FTyp != jednbedny &&
        (cil->strana == 0 || unit_is_neutral(obj, cil)))
        return com_attack;
    const TQVVehicle* tv = as_vehicle(cil);
    // The com_repair tried earlier asks for a friend. This lets a unit repair an undriven vehicle
    // of a hostile side when it was not treated as an enemy above.
    if (obj->strana <= 9 && cil->strana <= 9 && attitudes[obj->strana][cil->strana] == att_enemy &&
        unit_can_repair(obj) && unit_can_be_fully_repaired(cil) && tv &&
        tv->controler == controler_human && !tv->driver)
        return com_repair;
    if (const TQVHuman* h = as_human(cil); h && h->jeuvnitr) return com_none;
    return com_move;
}

} // namespace kelm
