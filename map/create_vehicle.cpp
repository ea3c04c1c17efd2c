// Creating vehicles, animals and behemoths with their weapon vehicles.
#include "map/creation_checks.h"
#include "map/creation_hooks.h"
#include "map/unit_creators.h"
#include "map/unit_pictures.h"
#include "rules/game_constants.h"
#include "rules/hex_shapes.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"

#include <algorithm>
#include <cstdint>

namespace kelm {

namespace {

constexpr int32_t chassis_old_mastodont = 15;
constexpr int32_t animal_weapon = 61;

// dx and dy are hex offsets for an unturned behemoth; CreateBehemothWeapon turns them to its
// facing. The directions all lie below 36, the number of turn phases a behemoth normally gets.
struct tbehemothweapon {
    int32_t weapon, dx, dy, direction;
};
// Entry i goes to slot i + 1 of BehemothWeapons, so the order here fixes the slots. The last three
// share the behemoth's own hex and differ only in direction.
constexpr std::array<tbehemothweapon, 9> behemoth_weapons{{{56, 1, -1, 4},
                                                           {56, 1, 2, 14},
                                                           {56, -1, 1, 22},
                                                           {56, -1, -2, 32},
                                                           {57, 2, 1, 8},
                                                           {57, -2, -1, 26},
                                                           {58, 0, 0, 0},
                                                           {58, 0, 0, 12},
                                                           {58, 0, 0, 24}}};

// Engine, control and weapon may be 0, but a chassis must be at least 1. The numbers index the
// rules tables and are later narrowed to bytes.
bool parts_in_tables(int32_t chassis, int32_t engine, int32_t control, int32_t weapon) {
    return chassis >= 1 && chassis <= maxchassis && engine >= 0 && engine <= maxengineslots &&
           control >= 0 && control <= maxcontrols && weapon >= 0 && weapon <= maxweapons;
}

} // namespace

// Builds the vehicle in a fixed order: parts from the rules, fuel, driver, pictures and derived
// parameters, then the map, and last a behemoth's weapons. It doesn't test the hexes;
// can_create_vehicle does that and also finds the driver.
TQVVehicle* create_vehicle(tvehiclecreate& r) {
    if (r.chas == 0) return nullptr;
    TQuietCreation quiet;
    const int32_t chassis = r.chas == chassis_old_mastodont ? chassis_mastodont : r.chas;
    // Tested on the translated chassis and before create_unit, so a refused record leaves no
    // half-built unit behind.
    if (!parts_in_tables(chassis, r.eng, r.con, r.weap)) return nullptr;
    TQVUnit* created = create_unit(r.unitcr, jednvozidlo, r.unitcr.ncislo);
    if (!created) return nullptr;
    auto& v = static_cast<TQVVehicle&>(*created);

    const tdefchassis& ch = defvehicles.chassis[static_cast<size_t>(chassis)];
    v.podvozek = static_cast<uint8_t>(chassis);
    v.velikost = ch.unit_size;
    v.typ_pohybu = ch.movement_type;
    v.typ_vozidla = ch.vehicle_type;
    v.nuvnitr = 0;
    v.uvnitr.fill(nullptr);

    // Behemoths and animals get fixed parts whatever the record says; only other types take the
    // engine, control and weapon from it.
    switch (v.typ_vozidla) {
    case typvozidla_behemoth:
        v.motor = motor_kelmiovy;
        v.controler = controler_computer;
        v.zbran = behemoth_weapon0;
        break;
    case typvozidla_zvire:
        v.narod = nat_nature;
        v.motor = motor_kelmiovy;
        v.controler = controler_desertrider;
        v.zbran = animal_weapon;
        break;
    default:
        v.motor = static_cast<uint8_t>(r.eng);
        v.controler = static_cast<uint8_t>(r.con);
        v.zbran = static_cast<uint8_t>(r.weap);
        break;
    }

    // Reads the weapon chosen by the switch above, which may differ from r.weap.
    v.druh_otaceni = uint8_t(defvehicles.weapons[v.zbran].rotate_type);
    // Legs are tested first, so a walking chassis gets 24 phases even if its type is behemoth.
    v.fazi_otaceni = v.typ_pohybu == pohyb_nohy             ? 24
                     : v.typ_vozidla == typvozidla_behemoth ? 36
                                                            : 16;
    v.zbran_rychlost = -1;
    v.obrazek = 1;
    v.maxhealth = 1000;
    v.nastup_vystup = 0;
    v.driver = r.nbuderidic;
    v.Remote_driver = nullptr;
    v.Kolik_ceho_veze.fill(0);

    // A negative nfuel is an absolute amount, any other value a percentage of the maximum. With a
    // maximum of 800, -250 gives 250 and 50 gives 400. The result is not held to the maximum: 150
    // gives 1200.
    auto fuel_of = [&](int32_t maximum) {
        v.maxfuel = maximum;
        // In 64 bits: a script may pass any percentage.
        const int64_t f = r.nfuel < 0 ? -static_cast<int64_t>(r.nfuel)
                                      : static_cast<int64_t>(r.nfuel) * maximum / 100;
        v.fuel = static_cast<int32_t>(std::min<int64_t>(f, INT32_MAX));
    };
    switch (v.motor) {
    case motor_spalovaci:
        fuel_of(maxfuel_oil);
        break;
    case motor_solarni:
        fuel_of(maxfuel_solar);
        break;
    // The one unit of fuel is a marker that is never zero, so the test after the switch doesn't
    // report this engine as out of fuel.
    case motor_kelmiovy:
        v.maxfuel = 0;
        v.fuel = 1;
        break;
    default:
        break;
    }
    v.out_of_fuel = v.fuel == 0;

    const TRotateType rot = TRotateType(v.druh_otaceni);
    // Six weapon steps make one facing, so a vehicle facing 5 starts with its weapon at 30. Other
    // rotation types start at 0.
    v.zbran_smer = rot == rotatetype_firm || rot == rotatetype_free ||
                           rot == rotatetype_free_gyro || v.typ_vozidla == typvozidla_behemoth
                       ? static_cast<int8_t>(v.smer * 6)
                       : 0;
    // Target and current direction start equal, so the weapon has no turn pending.
    v.zbran_cilsmer = v.zbran_smer;

    if (CreationHooks.init_kour_vozidla) CreationHooks.init_kour_vozidla(v, 0, 12);
    v.leva_noha = true;
    v.anim_kola = 0;
    v.podvpal = v.zbranpal = v.motorpal = v.rizenipal = nullptr;

    // The driver's side overrides the one in the record, and this comes before the picture hooks
    // run. The link must hold both ways: a human driver also points back to the vehicle. Another
    // kind of unit may be the driver, hence the type test before the cast.
    if (v.driver) {
        v.strana = v.driver->strana;
        if (v.driver->FTyp == jednclovek) static_cast<TQVHuman*>(v.driver)->jeuvnitr = &v;
    }

    if (UnitPictureHooks.priprav_obrazky_vozidla) UnitPictureHooks.priprav_obrazky_vozidla(v);
    if (UnitPictureHooks.priprav_paletu_pro_vozidlo) UnitPictureHooks.priprav_paletu_pro_vozidlo(v);
    if (CreationHooks.update_unit_parameters) CreationHooks.update_unit_parameters(v);
    if (v.placed) place_unit(&v, true);

    // A weapon vehicle never gets weapons of its own, whatever type the rules give its chassis.
    if (v.typ_vozidla == typvozidla_behemoth && !loading && chassis != BehemothComponent_chassis)
        for (size_t i = 0; i < behemoth_weapons.size(); ++i) {
            const tbehemothweapon& w = behemoth_weapons[i];
            // This calls create_vehicle again, and the chassis test above ends the recursion. A
            // weapon that can't be created leaves null in its slot.
            v.BehemothWeapons[i + 1] = CreateBehemothWeapon(v, w.weapon, w.dx, w.dy, w.direction);
        }
    return &v;
}

// Makes one weapon vehicle through create_vehicle. It is never placed on the map; it only carries
// the coordinates of its turned offset and a link to its behemoth.
TQVVehicle* CreateBehemothWeapon(TQVVehicle& behemoth, int32_t weapon, int32_t dx, int32_t dy,
                                 int32_t weapon_direction) {
    const tshortpoint turned =
        turn_point({static_cast<int16_t>(dx), static_cast<int16_t>(dy)}, behemoth.smer);
    tvehiclecreate r;
    r.chas = BehemothComponent_chassis;
    r.eng = motor_kelmiovy;
    r.con = controler_computer;
    r.nfuel = 100;
    r.weap = weapon;
    r.unitcr.sm = behemoth.smer;
    r.unitcr.side = behemoth.strana;
    r.unitcr.nnat = nat_ru;
    r.unitcr.nhp = 1000;
    r.unitcr.ncislo = 0;
    r.unitcr.nplaced = false;
    r.unitcr.x = behemoth.xs + turned.x;
    r.unitcr.y = behemoth.ys + turned.y;
    TQVVehicle* w = create_vehicle(r);
    if (!w) return nullptr;
    w->WeaponDirection = static_cast<int8_t>(weapon_direction);
    // The unturned offsets are kept, so the position can be worked out again for another facing.
    w->WeaponDX = static_cast<int8_t>(dx);
    w->WeaponDY = static_cast<int8_t>(dy);
    // In a weapon vehicle slot 1 points to the owner, while in the behemoth itself slot 1 holds
    // its first weapon.
    w->BehemothWeapons[1] = &behemoth;
    w->zbran_cilsmer = static_cast<int16_t>(behemoth.smer * 6);
    return w;
}

// Checks first and creates only on agreement; null means a refusal or a failed creation. As the
// control is a computer, a human standing in the checked hexes refuses the behemoth and does not
// become its driver.
TQVVehicle* CreateBehemoth(int32_t x, int32_t y, int32_t direction, int32_t side) {
    tvehiclecreate r;
    r.chas = behemoth_chassis;
    r.eng = motor_kelmiovy;
    r.con = controler_computer;
    r.weap = behemoth_weapon0;
    r.nfuel = 100;
    r.unitcr.x = x;
    r.unitcr.y = y;
    r.unitcr.sm = static_cast<uint8_t>(direction);
    r.unitcr.side = side;
    r.unitcr.nnat = nat_ru;
    r.unitcr.nhp = 1000;
    r.unitcr.nplaced = true;
    r.unitcr.ncislo = 0;
    if (!can_create_vehicle(r)) return nullptr;
    TQVVehicle* b = create_vehicle(r);
    if (b && CreationHooks.slapni_na_travu) CreationHooks.slapni_na_travu(*b);
    return b;
}

} // namespace kelm
