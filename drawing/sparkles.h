// Sparkles: short picture animations on single hexes of the map view, drawn over the object
// layer. The kelmite sparkles glitter on the hexes within reach of a kelmite contamination in the
// attack queue; the time-lapser sparkles on the hexes a time lapser or a time shift has slowed.
// Each animation tick samples about one hex in 1,750 (kelmite) or 250 (time lapser) from a random
// start, so the whole map is covered over time at a small cost. Drawing only: the draws come from
// the drawing animations' stream and nothing here touches the game state. The time-lapser
// sparkles are kept in saved games ("LAPSER_EFECTS"); the kelmite ones are not.
#pragma once

#include <array>
#include <cstdint>

namespace kelm {

// A sparkle: the map pixel it is drawn at (its hex's centre), its hex, its picture set and the
// count-down of its life in ticks; it shows picture frame div speed + 1.
struct tsparkle {
    int32_t draw_x = 0, draw_y = 0;
    int32_t hex_x = 0, hex_y = 0;
    uint8_t sada = 0;
    uint8_t frame = 0;
};

namespace U_sibcont {
constexpr int32_t cmax_stars = 300;
constexpr int32_t cmax_cont = 10;
constexpr int32_t c_speed = 10; // ticks per picture
// A contamination source: its hex and its range in hexes.
struct tcont {
    int32_t x = 0, y = 0;
    int32_t dist = 0;
};
extern std::array<tsparkle, cmax_stars> stars;
extern int32_t nstars;
// Rebuilt every tick from the attack queue.
extern std::array<tcont, cmax_cont> cont;
extern int32_t ncont;
} // namespace U_sibcont

namespace U_lapser {
constexpr int32_t cmax_stars = 300;
constexpr int32_t c_speed = 4; // ticks per picture
extern std::array<tsparkle, cmax_stars> stars;
extern int32_t nstars;
} // namespace U_lapser

// The kelmite sparkles: emptied at the animation layer's start, before a map and at the end; one
// tick (sources, ageing, new sparkles); the frame's pictures.
void sibcont_init();
void sibcont_clear();
void sibcont_close();
void sibcont_tick();
void sibcont_draw();

// The time-lapser sparkles, likewise.
void lapser_init();
void lapser_clear();
void lapser_close();
void lapser_tick();
void lapser_draw();
// The saved form: the count, and sparkle i's (0-based) pixel, set and count-down.
int32_t lapser_save_getn();
void lapser_save_getone(int32_t i, int32_t& x, int32_t& y, int32_t& s, int32_t& f);
// Appends a sparkle read back (its hex is not kept); ignored with the table full.
void lapser_load_store(int32_t x, int32_t y, int32_t s, int32_t f);
// The saved-game section "LAPSER_EFECTS": "PARAMS" x y s f per sparkle, "END_OF_LAPSER_EFECTS".
// The reader comes after the opening keyword and empties the table first.
void lapser_section_save();
void lapser_section_load();

} // namespace kelm
