// Creating buildings and rebuilding them in place: upgrades, changes of kind and of weapon, the
// joints of wall pieces, and the remembered copies of buildings under fog.
#include "core/text/errors.h"
#include "map/bases.h"
#include "map/creation_hooks.h"
#include "map/face_portrait.h"
#include "map/map_geometry.h"
#include "map/unit_creators.h"
#include "map/unit_pictures.h"
#include "rules/building_rules.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/hex_shapes.h"
#include "rules/sight_inputs.h"
#include "rules/unit_lookups.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <cmath>
#include <string>

namespace kelm {

namespace {

// Makes TQVBuilding units from a creation record and changes existing ones in place. Creation
// checks type and facing, takes the basic unit from create_unit, fills in the building's own
// fields, has the occupants of the footprint destroyed and only then puts the building on the map.
// A remembered copy shares the field filling but stays off the map and has no shapes. Upgrades,
// rebuilds and weapon changes take a placed unit off the map and put it back. Wall pieces keep a
// mask of their joints, updated on both sides of each joint. Pictures and unit parameters are
// reached through hooks, and an unset hook is skipped.
const tdefbuilding& building_type(int32_t druh) {
    if (druh < 1 || druh > nbuildings ||
        druh >= static_cast<int32_t>(defbuildings.buildings.size()))
        throw Exception("Building definition error: druh=" + std::to_string(druh));
    return defbuildings.buildings[static_cast<size_t>(druh)];
}

void check_facing(int32_t sm) {
    if (sm > 5) throw ERangeError("Range check error (direction " + std::to_string(sm) + ")");
}

// The defence of a building of its level: ((level - 1) / 10 + 1) x the type's defence.
int32_t defence_by_level(int32_t level, int32_t defend) {
    // Level 3 with a type's defence of 50 gives (2 / 10 + 1) x 50 = 60. nearbyint follows the
    // current rounding mode, by default halves to even, so level 6 with a defence of 3 gives 4.5
    // and then 4.
    return static_cast<int32_t>(std::nearbyint(((level - 1) / 10.0 + 1) * defend));
}

void pictures_and_palette(TQVBuilding& b) {
    if (UnitPictureHooks.priprav_obrazky_budovy) UnitPictureHooks.priprav_obrazky_budovy(b);
    if (UnitPictureHooks.priprav_paletu_pro_budovu) UnitPictureHooks.priprav_paletu_pro_budovu(b);
}

void refresh(TQVUnit& u) {
    if (CreationHooks.update_unit_parameters) CreationHooks.update_unit_parameters(u);
}

void forget_palettes(TQVBuilding& b) {
    b.budpal = nullptr;
    b.budpalanim.fill(nullptr);
}

// What a building and its remembered copy share: kind, level, defaults, construction choices
// and the two modules of a laboratory.
void fill_building(TQVBuilding& b, const tbuildingcreate& r, const tdefbuilding& type) {
    // Position, facing and nation must already be in b, as the code below reads xs, ys, smer and
    // narod. Both callers run create_unit or fill_created_unit first.
    b.b_hx = b.e_hx = static_cast<int16_t>(b.xs);
    b.b_hy = b.e_hy = static_cast<int16_t>(b.ys);
    b.zavazeni = zavazipevny;
    b.freemode = false;
    b.maxhealth = 1000;
    b.health = r.unitcr.nhp;
    b.druh = static_cast<uint8_t>(r.ntyp);
    b.level = r.nlevel;
    b.velikost = type.size;
    b.consumption = static_cast<uint8_t>(consumption_min);
    b.rychlost = 0;
    b.typ_utoku = 0;
    b.zbran = 0;
    // The weapon's direction has 36 steps against the building's 6, so one facing is 6 steps, and
    // 18 adds half a turn: facing 0 gives 18, facing 4 gives 42 % 36 = 6.
    b.zbran_smer = static_cast<int8_t>((b.smer * 6 + 18) % 36);
    b.zednik = r.nzednik;
    b.nuvnitr = 0;
    b.uvnitr.fill(nullptr);
    forget_palettes(b);
    b.budzbranpal = b.budpal1 = b.budpal2 = nullptr;
    b.changed = true;
    b.conchassis = b.conengine = b.concontrol = b.conweapon = 1;
    if (type.kind >= bud_lab && type.kind <= bud_lab2) {
        b.multi = true;
        // A module number of 0 in the record becomes the nation's bud_lbasic building.
        b.druh1 = r.ntyp1 == 0 ? static_cast<uint8_t>(find_building(bud_lbasic, b.narod)) : r.ntyp1;
        b.druh2 = r.ntyp2 == 0 ? static_cast<uint8_t>(find_building(bud_lbasic, b.narod)) : r.ntyp2;
        b.smer1 = static_cast<uint8_t>((b.smer + 3) % 6);
        b.smer2 = b.smer;
        const int32_t s = b.smer;
        // Each module sits two steps from the centre, module 1 by directions s + 1 and s + 2,
        // module 2 by s + 4 and s + 5, three further round. For facing 4 these are 5 and 0, then 2
        // and 3.
        b.xs1 = b.xs + dxh[(s + 1) % 6] + dxh[(s + 2) % 6];
        b.ys1 = b.ys + dyh[(s + 1) % 6] + dyh[(s + 2) % 6];
        b.xs2 = b.xs + dxh[(s + 4) % 6] + dxh[(s + 5) % 6];
        b.ys2 = b.ys + dyh[(s + 4) % 6] + dyh[(s + 5) % 6];
    }
}

bool is_wall_at(int32_t x, int32_t y) {
    if (invalid_hex(x, y)) return false;
    const TQVUnit* u = hexes[y][x].jedn;
    return u && u->FTyp == jednbudova &&
           get_kind(static_cast<const TQVBuilding*>(u)->druh) == bud_wall;
}

// An unplaced building skips both this and back_on_map, so it can be rebuilt without touching the
// map.
void remove_from_map(TQVBuilding& b) {
    if (b.placed) remove_unit_correctly(&b, true);
}

void back_on_map(TQVBuilding& b) {
    if (b.placed) place_unit_correctly(&b, true);
}

void release_face_list(const TQVUnit& u) {
    if (DestroyFaceList_hook) DestroyFaceList_hook(u.cislo);
}

} // namespace

// Returns null when create_unit makes no unit, but throws for an unknown type or a facing above 5.
TQVBuilding* create_building(tbuildingcreate& r) {
    TQuietCreation quiet;
    // Checked before the number is taken, so that a bad record leaves no half-made unit.
    const tdefbuilding& type = building_type(r.ntyp);
    check_facing(r.unitcr.sm);
    TQVUnit* created = create_unit(r.unitcr, jednbudova, r.unitcr.ncislo);
    if (!created) return nullptr;
    auto& b = static_cast<TQVBuilding&>(*created);

    fill_building(b, r, type);
    if (r.nbudetvar)
        b.tvar = r.nbudetvar;
    else
        b.tvar = create_shape(type.shape, b.smer);
    b.vchody = create_shape(type.entrances, b.smer);
    // Derived from tvar, so the shape must be settled first.
    b.okoli = near_shape(*b.tvar);

    b.base = r.nbase;
    // An unplaced building belongs to no base whatever the record says, and a number above
    // maxbases also drops to 0. A negative number asks the hook to find the base, so -1 goes to
    // find_base on a placed building and ends as 0 on an unplaced one.
    if (!b.placed || b.base > maxbases) b.base = 0;
    if (b.base < 0 && CreationHooks.find_base) CreationHooks.find_base(b);

    if (!loading && (type.kind == bud_workshop || type.kind == bud_factory ||
                     (type.kind >= bud_etrack && type.kind <= bud_elaser)))
        if (CreationHooks.update_extensions) CreationHooks.update_extensions(b.strana);

    pictures_and_palette(b);
    refresh(b);

    // The footprint is cleared before the building is placed, while the hexes still name their old
    // occupants. The points are offsets from the building's own hex.
    if (CreationHooks.destroy_unit) {
        const thexshape& s = *b.tvar;
        for (int32_t i = 0; i < s.count; ++i) {
            const int32_t x = b.xs + s.points[static_cast<size_t>(i)].x;
            const int32_t y = b.ys + s.points[static_cast<size_t>(i)].y;
            if (invalid_hex(x, y)) continue;
            TQVUnit* u = hexes[y][x].jedn;
            if (u && u != &b) CreationHooks.destroy_unit(*u);
        }
    }

    if (b.placed) {
        place_unit_extra_correctly(&b, true);
        if (type.kind == bud_wall) getWallDirs(b);
    }
    b.TeleportExit = {0, 0};
    b.Dismantlement = 0;
    b.DismantleLife = b.health;
    return &b;
}

// The copy has unit number 0 and belongs to the caller. It is not put on the hexes, so it gets
// neither shapes nor a base.
std::unique_ptr<TQVBuilding> create_fogbuilding(const tbuildingcreate& r) {
    const tdefbuilding& type = building_type(r.ntyp);
    auto b = std::make_unique<TQVBuilding>();
    fill_created_unit(*b, r.unitcr, 0);
    b->strana = static_cast<uint8_t>(r.unitcr.side);
    fill_building(*b, r, type);
    b->tvar.reset();
    b->vchody.reset();
    b->okoli.reset();
    b->base = 0;
    pictures_and_palette(*b);
    return b;
}

// Bit d stands for a wall piece in direction d, and the neighbour gets the bit of the opposite
// direction. With a neighbour in direction 4 this piece gains 16, and the neighbour gains bit (4 +
// 3) % 6 = 1, value 2.
void getWallDirs(TQVBuilding& wall) {
    wall.wallframe = 0;
    for (int32_t d = 0; d < 6; ++d) {
        const int32_t x = wall.xs + dxh[d], y = wall.ys + dyh[d];
        if (!is_wall_at(x, y)) continue;
        wall.wallframe |= static_cast<uint8_t>(1 << d);
        static_cast<TQVBuilding*>(hexes[y][x].jedn)->wallframe |=
            static_cast<uint8_t>(1 << ((d + 3) % 6));
    }
}

// Clears the neighbours' bits that point at (x, y), undoing the second half of getWallDirs. It
// works from the hex alone, so the wall unit need not exist any more.
void RemoveWall(int32_t x, int32_t y) {
    for (int32_t d = 0; d < 6; ++d) {
        const int32_t nx = x + dxh[d], ny = y + dyh[d];
        if (!is_wall_at(nx, ny)) continue;
        static_cast<TQVBuilding*>(hexes[ny][nx].jedn)->wallframe &=
            static_cast<uint8_t>(~(1 << ((d + 3) % 6)));
    }
}

// Does nothing when the type has no upgrade for the building's nation. lab_kind matters only when
// a building with modules becomes bud_lab1 or bud_lab2: it then gives the new kind of module 1 or
// module 2, and the other module stays.
void upgrade_building(TQVBuilding& b, int32_t lab_kind) {
    const tdefbuilding& old_type = building_type(b.druh);
    const int32_t new_type = try_find_building(old_type.upgraded_to, b.narod);
    if (new_type == 0) return;
    const tdefbuilding& type = building_type(new_type);
    b.druh = static_cast<uint8_t>(new_type);
    sight_inputs_changed(); // the new kind may block sight otherwise
    b.obrana = defence_by_level(b.level, type.defend);
    forget_palettes(b);
    b.changed = true;
    release_face_list(b);
    if (b.multi) {
        if (type.kind == bud_lab1) b.druh1 = static_cast<uint8_t>(find_building(lab_kind, b.narod));
        if (type.kind == bud_lab2) b.druh2 = static_cast<uint8_t>(find_building(lab_kind, b.narod));
    }
    pictures_and_palette(b);
    remove_from_map(b);
    b.SetActivity(act_building_change);
    // The parameters are recomputed while the building is off the map, so it goes back with those
    // of its new type.
    refresh(b);
    back_on_map(b);
    info_zmeneno = true;
}

// Unlike an upgrade, this takes the new type directly and strips the weapon. An invalid type
// throws before anything has changed.
void Rebuild_building(TQVBuilding& b, int32_t new_type) {
    const tdefbuilding& type = building_type(new_type);
    remove_from_map(b);
    b.druh = static_cast<uint8_t>(new_type);
    sight_inputs_changed();
    b.SetActivity(act_building_change);
    b.obrana = defence_by_level(b.level, type.defend);
    forget_palettes(b);
    b.budzbranpal = nullptr;
    b.changed = true;
    // A bunker or turret keeps the number of the weapon it had. It must be read before
    // ChangeWeapon below sets zbran to 0.
    b.cinparam = type.kind == bud_bunker || type.kind == bud_turret ? b.zbran : 0;
    // The building is already off the map, and true keeps ChangeWeapon from removing and placing
    // it a second time. The refresh inside ChangeWeapon also updates the parameters, so there is
    // no separate call here.
    ChangeWeapon(b, 0, true);
    back_on_map(b);
    release_face_list(b);
    pictures_and_palette(b);
    info_zmeneno = true;
    jednotky_zmeneny = true;
}

// already_removed says that the caller looks after the map. Units other than buildings and
// vehicles go through the map steps and the two unlinking hooks, but no weapon is set on them.
void ChangeWeapon(TQVUnit& u, int32_t weapon, bool already_removed) {
    // A weapon number beyond the rules' table would index past it.
    if (weapon < 0 || weapon > maxweapons) return;
    const bool replace = !already_removed && u.placed;
    if (replace) remove_unit_correctly(&u, true);
    // Both hooks run while the unit still carries its old weapon number.
    if (CreationHooks.Unlink_DoubleLaser) CreationHooks.Unlink_DoubleLaser(u);
    if (CreationHooks.Unplace_TimeLapser) CreationHooks.Unplace_TimeLapser(u);
    if (u.FTyp == jednbudova || u.FTyp == jednvozidlo) {
        if (u.FTyp == jednbudova)
            static_cast<TQVBuilding&>(u).zbran = static_cast<uint8_t>(weapon);
        else
            static_cast<TQVVehicle&>(u).zbran = static_cast<uint8_t>(weapon);
        if (UnitPictureHooks.priprav_obrazky_zbrane)
            UnitPictureHooks.priprav_obrazky_zbrane(weapon);
        if (u.FTyp == jednbudova && UnitPictureHooks.priprav_paletu_pro_zbran_budovy)
            UnitPictureHooks.priprav_paletu_pro_zbran_budovy(static_cast<TQVBuilding&>(u));
        if (u.FTyp == jednvozidlo && UnitPictureHooks.priprav_paletu_pro_zbran_auta)
            UnitPictureHooks.priprav_paletu_pro_zbran_auta(static_cast<TQVVehicle&>(u));
        refresh(u);
    }
    if (replace) place_unit_correctly(&u, true);
}

// Sums the crates on the hexes the building would cover, indexed by CrateType. Ask before
// create_building, which hands the units on the footprint to destroy_unit. A bad record gives all
// zeros here rather than an exception.
std::array<int32_t, 5> GetMaterialFromBuildingCreate(const tbuildingcreate& r) {
    std::array<int32_t, 5> m{};
    if (!map || r.ntyp < 1 || r.ntyp > nbuildings ||
        r.ntyp >= static_cast<int32_t>(defbuildings.buildings.size()) || r.unitcr.sm > 5)
        return m;
    const auto shape =
        create_shape(defbuildings.buildings[static_cast<size_t>(r.ntyp)].shape, r.unitcr.sm);
    for (int32_t i = 0; i < shape->count; ++i) {
        const int32_t x = r.unitcr.x + shape->points[static_cast<size_t>(i)].x;
        const int32_t y = r.unitcr.y + shape->points[static_cast<size_t>(i)].y;
        if (invalid_hex(x, y)) continue;
        const TQVUnit* u = hexes[y][x].jedn;
        // Each step of stav1 counts 10: two crates of type 1 with stav1 3 and 5 give m[1] = 30 +
        // 50 = 80. Entry 4 stays 0.
        if (u && u->FTyp == jednbedny && u->CrateType <= 3) m[u->CrateType] += u->stav1 * 10;
    }
    return m;
}

} // namespace kelm
