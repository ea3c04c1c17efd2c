// Craters: the flat marks explosions leave on the ground, drawn under the units. At most ten are
// kept; a new one replaces the oldest of the least visible, and a hex covered by more than eight
// loses its oldest. A crater is drawn only once the local side has seen its hex: its fog value
// follows the display fog of its anchor hex and only ever falls.
#pragma once

#include "rules/rule_blocks.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kelm {

struct TPictureReg;

constexpr int32_t cmaxfleku = 10;
// Crater types.
constexpr uint8_t ctypfleku_bazuka = 1, ctypfleku_minomet = 1, ctypfleku_auto = 2,
                  ctypfleku_mina = 2, ctypfleku_mala_budova = 3, ctypfleku_velka_budova = 4;

struct tflek {
    bool valid = false;
    uint32_t mark = 0;
    int32_t hx = 0, hy = 0;
    uint8_t sm = 0;
    uint8_t typ = 0;
    int32_t snimek = 0;
    uint8_t fog = 0;
    std::unique_ptr<thexshape> shape; // absolute hexes
    int32_t draw_x = 0, draw_y = 0;
    TPictureReg* draw_rp = nullptr;
    TPictureReg* draw_old_rp = nullptr;
};

// A crater as a saved game holds it: seven 32-bit integers in this order.
struct tsaveloadflek {
    int32_t mark = 0, hx = 0, hy = 0, sm = 0, typ = 0, snimek = 0, fog = 0;
};

extern std::array<tflek, cmaxfleku> fleky;
extern uint32_t marker;
// The number of pictures of each type's set (entry 0 unused), as the pictures loaded them; a new
// crater takes one at random.
extern std::array<int32_t, 5> flek_picture_counts;

void fleky_init();
void fleky_close();
void fleky_clear();
// A new crater of type typ (1..4) at hex (x, y), node sm; nothing for another type or a hex off
// the map.
void fleky_create_new(int32_t x, int32_t y, int32_t sm, int32_t typ);
void fleky_destroy(int32_t id);
// The first and the next valid crater in slot order; -1 after the last.
int32_t fleky_getfirst();
int32_t fleky_getnext();
bool fleky_save_getfirst(tsaveloadflek& item);
bool fleky_save_getnext(tsaveloadflek& item);
// Recreates a saved crater (type, hex and node checked; a bad one is left out).
void fleky_load_storenew(const tsaveloadflek& item);
// The saved game's "CRATERS_NEW" section: one "PARAMS" line of the seven values per crater, in
// slot order. The reader is called after the opening keyword and adds what it reads to the
// craters the session holds; a crater of an unknown type, node or hex is a read error.
void save_craters_new();
void load_craters_new();
// The next crater after find_iter whose hexes hold (x, y); -1 when none is left.
int32_t find_flek_on(int32_t x, int32_t y);
void reset_find_flek();
// The oldest of the least visible craters on the hex; -1 when none covers it.
int32_t find_old_flek_on(int32_t x, int32_t y);
// The fog tells: the hex became visible, or fell under fog; every crater's fog read again.
void fleky_hex_je_nove_videt(int32_t x, int32_t y);
void fleky_hex_upadl_do_fogu(int32_t x, int32_t y);
void fleky_reset_fog();
// The crater an explosion of the kind leaves at the hex (node sm), as the explosion generator
// asks for it: type 2 for a vehicle (1), a mine (5), a large rocket (11) and an oil barrel (12),
// type 1 for cannon, bazooka and mortar impacts (2, 3) except on ground 4 or 5, type 4 for the
// kelmite explosion (7) and a building (8), type 3 for a small building (10); none otherwise.
void crater_of_explosion(int32_t x, int32_t y, int32_t sm, int32_t kind);

} // namespace kelm
