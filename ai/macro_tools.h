// Small shared tools of the computer players: fixed-capacity unit-number sets, integer unit
// lists, area definitions (a map area or a circle) with the test whether a unit stands in one,
// and the strength of a group of units with the comparison of two forces. Each has its reader
// and writer for the map keyword stream.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace kelm {

class TQVUnit;
class TQVVehicle;
struct tukol;

constexpr int32_t maxmcunits = 200;

// The reasons a macro's end reports with event 24 McDone.
constexpr int32_t mc_done_killed_by_reg = -2;
constexpr int32_t mc_done_killed = -1;
constexpr int32_t mc_done_normal = 0;
constexpr int32_t mc_done_no_people = 1;

// A set of up to 200 unit numbers in insertion order.
struct tsezn {
    int32_t n = 0;
    std::array<int32_t, maxmcunits + 1> items{}; // 1..200
};

void additem(tsezn& s, int32_t number);
bool is_in_sezn(int32_t number, const tsezn& s);
bool excl_sezn(int32_t number, tsezn& s);
// True when the number was there already; otherwise appends it when there is room.
bool incl_sezn(int32_t number, tsezn& s);
bool excl_sezn_index(int32_t index, tsezn& s);
bool incl_sezn_full(int32_t number, tsezn& s);
void empty_sezn(tsezn& s);

// An integer unit list of a macro (a script list of integers), in order.
using tplist = std::vector<int32_t>;
bool is_in_plist(int32_t number, const tplist& l);
// Puts the number at the front; removes the first item equal to it.
void zarad_jednotku(int32_t number, tplist& l);
void seber_jednotku(int32_t number, tplist& l);
bool opatrne_seber_jednotku(int32_t number, tplist& l);

// An area definition: 0 none, 1 the map area `ar`, 2 the circle (x, y, r).
struct tareadef {
    uint8_t typ = 0;
    int32_t ar = 0;
    int32_t x = 0, y = 0, r = 0;
};
struct tvalue;
// A list value gives a circle from its first three items (fewer: none); any other value a map
// area of that number.
void get_areadef(tareadef& def, const tvalue& value);
// Whether the unit (a human inside a vehicle or building counted at its container) stands in it.
bool is_in_areadef(const TQVUnit* unit, const tareadef& def);
// The hex a unit counts at for area tests.
void unit_area_hex(const TQVUnit& unit, int32_t& x, int32_t& y);
// The class type of a unit (get_class_type) as the number the computer players compare.
int32_t class_type(const TQVUnit& unit);

// An order as the macros give one, the way a player gives it: the unit's whole list replaced, or
// one task appended; a target unit's hex is the task's hex.
tukol* mc_order(TQVUnit& unit, unsigned char kind, TQVUnit* target, bool replace);

// The strength of a group: reff[t][k] of its units of damage type t against targets of type k.
struct tsila {
    std::array<std::array<int32_t, 4>, 4> reff{}; // [1..3][1..3]
    std::array<int32_t, 4> ceff{};                // 1..3
    int32_t c = 0;
};
// The working weights of porovnej_sily: [1] the first force's, [2] the second's.
extern std::array<std::array<double, 4>, 3> mckoef;

void resetuj_silu(tsila& s);
struct tstrength3 {
    int32_t s1 = 0, s2 = 0, s3 = 0;
};
tstrength3 spocti_silu_z_vlastnosti(int32_t health, int32_t speed, int32_t defence, int32_t sight,
                                    int32_t range, int32_t ef1, int32_t ef2, int32_t ef3);
tstrength3 spocti_silu(const TQVUnit* unit);
void pricti_silu(tsila& s, int32_t t, int32_t unit_type, int32_t side, int32_t health,
                 int32_t speed, int32_t defence, int32_t sight, int32_t range, int32_t ef1,
                 int32_t ef2, int32_t ef3);
void pridej_silu_jednotky(tsila& s, const TQVUnit* unit);
double porovnej_sily(const tsila& mine, const tsila& his);

// Keyword stream forms.
void save_sezn(const tsezn& s);
void load_sezn(tsezn& s);
void save_plist(const tplist& l);
void load_plist(tplist& l);
void save_area_place(int32_t place);
void load_area_place(int32_t& place);
void save_areadef0(const tareadef& def);
void save_areadef(int32_t keyword, const tareadef& def);
void load_areadef(tareadef& def);
void save_sila(const tsila& s);
void load_sila(tsila& s);

} // namespace kelm
