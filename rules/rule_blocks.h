// Blocks and value words shared by several rules sections: the attack block (people classes,
// buildings, vehicle weapons), the hex shape list, the nation word, the chassis mask, the words
// that name enumerated vehicle and environment properties, and the readers of multi-language
// labels ("C(text)E(text)": one variant per language letter).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// Damage types, the index of `damage` and `efficiency`.
constexpr int32_t damagetype_peoples = 1;
constexpr int32_t damagetype_vehicles = 2;
constexpr int32_t damagetype_buildings = 3;

struct tdefattack {
    int32_t minrange = 0;
    int32_t maxrange = 0;
    std::array<int32_t, 4> damage{};     // 1..3
    std::array<int32_t, 4> efficiency{}; // 1..3
    int32_t firing_time = 0;
    int32_t aiming_time = 0;
    int32_t freq_delay = 0;
    int32_t aiming_time2 = 0;
    uint8_t anim_count = 0;
    uint8_t anim_type = 0;
    uint8_t anim_file = 0;
    bool attackGround = false;
    uint8_t render_type = 0;
};

struct tshortpoint {
    int16_t x = 0;
    int16_t y = 0;
};

// A list of hex offsets. `points` holds `count` points when count is above 0; the rules number
// them from 1, so the rules' point 1 is points[0].
struct thexshape {
    int32_t count = 0;
    std::vector<tshortpoint> points;
};

// The largest point list a rules file may give one shape.
constexpr int32_t max_shape_points = 10000;

// One flag per chassis type; index 0 is unused.
using tchassismask = std::array<bool, 101>;

// Nation numbers; 255 stands for no nation where a field says so.
constexpr uint8_t nat_nature = 0;
constexpr uint8_t nat_am = 1;
constexpr uint8_t nat_ar = 2;
constexpr uint8_t nat_ru = 3;

// Movement types.
constexpr uint8_t pohyb_kola = 1;
constexpr uint8_t movement_Tracked = 2;
constexpr uint8_t movement_HalfTracked = 3;
constexpr uint8_t pohyb_nohy = 4;
constexpr uint8_t pohyb_specialni_kola = 5;
constexpr uint8_t pohyb_specialni_pasy = 6;
constexpr uint8_t pohyb_vznasedlo = 7;
constexpr uint8_t movement_Behemoth = 8;
constexpr uint8_t movement_Behemoth2 = 9;
constexpr int32_t ntypupohybu = 9;
// Vehicle types.
constexpr uint8_t typvozidla_kombinovane = 1;
constexpr uint8_t typvozidla_behemoth = 2;
constexpr uint8_t typvozidla_zvire = 3;
// Unit sizes: the footprint class, not the hex count.
constexpr uint8_t velikostcustom = 0;
constexpr uint8_t velikost1 = 1;
constexpr uint8_t velikost2 = 2;
constexpr uint8_t velikost7 = 3;
constexpr uint8_t velikost10 = 4;
constexpr uint8_t velikost19 = 5;
// Trample types.
constexpr uint8_t trampletype_trike = 1;
constexpr uint8_t trampletype_small = 2;
constexpr uint8_t trampletype_big = 3;
constexpr uint8_t trampletype_behemoth = 4;
constexpr uint8_t trampletype_hover = 5;
constexpr uint8_t trampletype_mastodont = 6;
// Rotate types of a weapon (0 where none was read).
enum class TRotateType : uint8_t {
    rotatetype_firm = 1,
    rotatetype_limited = 2,
    rotatetype_free = 3,
    rotatetype_free_gyro = 4,
    rotatetype_bulldozer = 5,
    rotatetype_head = 6,
    rotatetype_rotate = 7,
};
using enum TRotateType;
// Discharge types of a weapon (0 where none was read).
enum class TDischargeType : uint8_t {
    dischargetype_r2 = 1,
    dischargetype_r3 = 2,
    dischargetype_k6 = 3
};
using enum TDischargeType;
// Environment types.
constexpr uint8_t env_single_tree = 2;
constexpr uint8_t env_boulder = 3;
constexpr uint8_t env_boulder_shadow = 4;

// The language letter of the label variants; fixed.
constexpr char lang = 'E';

// Reads an attack block after its keyword, up to "END_OF_ATTACK"; `context` names the section
// in errors ("Unexpected identifier x in BUILDINGS ATTACK").
void read_defattack(tdefattack& attack, const std::string& context);
// Reads a count and that many points into `shp`, replacing what it held.
void read_shape(thexshape& shp);
// Reads a nation word: a fixed name before any NATIONS section, else a nation's name (or its
// plural) in any letter case, or a number written with the digits 1 to 7.
uint8_t read_nation();
// Reads a mask word: "+" at position i allows chassis i.
void read_chassiscombinations(tchassismask& chc);
uint8_t read_movement_type();
uint8_t read_vehicle_type();
uint8_t read_unit_size();
uint8_t read_trample_type();
TRotateType read_rotate_type();
TDischargeType read_discharge_type();
uint8_t read_enviroment_type();

// The text of a label from its third character to the first ")" after it.
std::string CleanName(const std::string& s);
// Every character is a digit 1 to 7 (true for an empty text).
bool IsNumber(const std::string& s);
// The variant of the language `lang` of a label, else its first variant, else the label.
void get_string(const std::string& s, std::string& result);

} // namespace kelm
