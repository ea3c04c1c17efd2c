// The vehicle rules (VEHICLES): the four part catalogues a vehicle is assembled from (chassis,
// engines, controls, weapons), the wheel and track pictures of the chassis and the names of the
// fire pictures. A vehicle unit carries its four part numbers and reads the rest from here.
#pragma once

#include "rules/rule_blocks.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelm {

// Holds the part catalogues as fixed tables that read_defvehicles fills and reset_vehicle_rules
// empties. The tables have one slot more than their limit, because parts are numbered from 1 and
// slot 0 is not filled by the reader. Engines and controls carry a mask of chassis combinations,
// and a weapon can instead deny kinds of control.
constexpr int32_t maxwheels = 50;
constexpr int32_t maxchassis = 100;
constexpr int32_t maxengines = 3;
// Sizes the engine table and bounds ENGINE_TYPE, although only three motor numbers are named
// below.
constexpr int32_t maxengineslots = 5;
constexpr int32_t maxcontrols = 5;
constexpr int32_t maxweapons = 200;
constexpr int32_t maxfires = 10;
constexpr int32_t maxchassiswheels = 8;

constexpr int32_t wheeltype_wheel = 1;
constexpr int32_t wheeltype_track = 2;
constexpr int32_t wheeltype_spec = 3;
constexpr int32_t wheeltype_hover = 4;

constexpr int32_t motor_spalovaci = 1;
constexpr int32_t motor_solarni = 2;
constexpr int32_t motor_kelmiovy = 3;

// These numbers start at 1 and the control kinds below at 0: controler_apeman is 5, cApeman is 4.
constexpr int32_t controler_human = 1;
constexpr int32_t controler_radar = 2;
constexpr int32_t controler_computer = 3;
constexpr int32_t controler_desertrider = 4;
constexpr int32_t controler_apeman = 5;

// Weapon and chassis numbers the code refers to.
constexpr int32_t weap_us_cargo = 12;
constexpr int32_t weap_ar_cargo = 32;
constexpr int32_t weap_ru_cargo = 51;
constexpr int32_t weap_ar_control_tower = 31;
constexpr int32_t behemoth_chassis = 25;
constexpr int32_t BehemothComponent_chassis = 26;
constexpr int32_t chassis_mastodont = 31;

// Control kinds of a weapon's deny list (control number - 1), as bits of `DENY_CONTROL`.
enum TControlKind : uint8_t { cHuman = 0, cControlTower, cComputer, cDesertRider, cApeman };
using TControlKinds = uint8_t;
// cComputer is 2 and gives 4. The shift is done in unsigned int, hence the cast back to the 8-bit
// set.
constexpr TControlKinds control_kind_bit(TControlKind k) {
    return static_cast<TControlKinds>(1u << k);
}

struct tdefwheel {
    std::string symbol;
    int32_t wheeltype = 0;
    int32_t wheeldir = 0;
};

struct tdefchassis {
    std::string name, symbol;
    uint8_t nation = 0;
    uint8_t movement_type = 0;
    int32_t nwheels = 0;
    // Only entries 1 to nwheels belong to the latest WHEELS line.
    std::array<uint8_t, maxchassiswheels + 1> wheels{}; // 1..8
    uint8_t trample_type = 0;
    std::array<int32_t, 3> trample_sizeA{}, trample_sizeB{}; // 1..2
    std::string rider_symbol;
    uint8_t vehicle_type = 0;
    uint8_t unit_size = 0;
    uint8_t weight = 0;
    // 1 cans, 2 oil, 3 kelmium; the engines, controls and weapons use the same order.
    std::array<int32_t, 4> material{};
    int32_t time = 0;
    std::string sound;
    bool sound_cycle = false;
    int32_t speed = 0, defend = 0, protection = 0;
    // 0 is only the state before the record is opened; CHASSIS_TYPE sets -1, and PRODUCED_IN may
    // then replace it.
    int32_t produced_in = 0;
    uint8_t tech = 0;
    std::array<int32_t, 4> anim_engine{};        // 1..3
    std::array<int32_t, 6> anim_control{};       // 1..5
    std::array<int32_t, 4> anim_speed_engine{};  // 1..3
    std::array<int32_t, 6> anim_speed_control{}; // 1..5
    int32_t sel_ox = 0, sel_oy = 0;
    uint8_t repair = 0;
};

struct tdefengine {
    std::string name, symbol;
    // Filled by the CHASSIS keyword inside an engine, which is not the CHASSIS catalogue;
    // ENGINE_TYPE does not clear it.
    tchassismask chassis{};
    std::array<int32_t, 4> material{};
    int32_t time = 0;
    int32_t weight1 = 0, weight2 = 0;
    std::string sound;
    bool sound_cycle = false;
    int32_t produced_in = 0;
    uint8_t tech = 0;
};

struct tdefcontrol {
    std::string name, symbol;
    std::array<int32_t, 4> material{};
    int32_t time = 0;
    int32_t weight1 = 0, weight2 = 0;
    tchassismask chassis{};
    int32_t produced_in = 0;
    uint8_t tech = 0;
};

struct tdefweapon {
    std::string name, symbol;
    uint8_t nation = 0;
    bool canattack = false;
    bool modchassis = false;
    // Valid only while canattack is true, since WEAPON_TYPE clears the flag and not this record.
    tdefattack attack;
    int32_t sight = 0;
    TRotateType rotate_type{};
    TDischargeType discharge_type{};
    std::array<int32_t, 4> material{};
    int32_t time = 0;
    int32_t weight1 = 0, weight2 = 0;
    std::string sound;
    bool sound_cycle = false;
    int32_t produced_in = 0;
    uint8_t tech = 0;
    int32_t sel_ox = 0, sel_oy = 0;
    uint8_t cargo_size = 0;
    // 0 means the weapon is its own base; the timing check then uses its own number.
    int32_t base_weapon = 0;
    bool turretable = false;
    bool BarrelUseED = false;
    int32_t customlaser = 0;
    int32_t PayloadOverride = 0;
    int32_t rocketremainderweapon = 0;
    int32_t rocketignitiondelay = 0;
    uint8_t repair = 0;
    // Written by both CANDESTROYENV and CANTARGETENV, so the later of the two lines decides.
    bool candestroyenv = false;
    int32_t commbuttonpage = 0;
    // One bit for each denied kind, made with control_kind_bit; 0 denies none.
    TControlKinds DENY_CONTROL = 0;
    int32_t DENY_HINT = 0;
};

struct tdefvehicles {
    std::string VEHICLE_LABEL, SPEED_LABEL;
    std::array<tdefwheel, maxwheels + 1> wheels;
    std::string CHASSIS_LABEL;
    std::array<tdefchassis, maxchassis + 1> chassis;
    std::string ENGINE_LABEL;
    std::array<tdefengine, maxengineslots + 1> engines;
    std::string CONTROL_LABEL;
    std::array<tdefcontrol, maxcontrols + 1> controls;
    std::string WEAPON_LABEL;
    std::array<tdefweapon, maxweapons + 1> weapons;
    // Read inside the WEAPONS catalogue, but numbered apart from the weapons.
    std::array<std::string, maxfires + 1> fires;
};

extern tdefvehicles defvehicles;
// For the four kinds of parts this is the highest number read, so a loop over 1..n may meet
// records that were never opened; nwheels is the number on the last wheel line.
extern int32_t nwheels, nchassis, nengines, ncontrols, nweapons;

void read_defvehicles();
void reset_vehicle_rules();

} // namespace kelm
