// Water waves: light streaks that travel along the map's streams (paths of one-pixel steps kept
// with the ground file), each on a random stretch of a random stream, moving at each step's
// speed, changing picture by slow cross-fades, fading out before the end of their stretch and
// then placed anew. Drawn as a tint over the object layer's finished picture through the
// animation layer's backup list. Decoration only: they draw from the water stream alone.
//
// A wave needs a stretch of more than 40 steps, so only streams of at least 42 steps carry
// waves; a map whose streams are all shorter shows none (the placement would never end).
#pragma once

#include "pictures/rect.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kelm {

struct tlayer;

constexpr int32_t rychlost_vody = 64, minrychlost_vody = 32, koefrychlost_vody = 6;
constexpr int32_t maxtekoucichvlnek = 100, maxproud = 256, minfade = 20, maxfade = 40;
// The shortest stream a wave can use.
constexpr int32_t c_min_wave_stream = 42;

struct tproudnice {
    int32_t x0 = 0, y0 = 0, n = 0, typ = 0;
    std::vector<uint8_t> data;
};
struct ttekoucivlnka {
    int32_t proudnice = 0, odkud = 0, kam = 0, pozice = 0, zbytek = 0;
    int32_t x = 0, y = 0, xold = 0, yold = 0;
    int32_t fadefaze = 0, nfadefazi = 0, snimek1 = 0, snimek2 = 0;
};
extern std::array<tproudnice, maxproud + 1> proud; // 1..nproud
extern int32_t nproud;
extern std::array<ttekoucivlnka, maxtekoucichvlnek + 1> tekoucivlnky; // 1..100
extern int32_t ntekoucichvlnek;

// The map's wave settings: the wanted count (at most 50), the tint (red in the low byte) and the
// divisor of its strength (at least 1; the map reader refuses 0).
struct TWaveSettings {
    int32_t count = 0;
    int32_t colour = 0xFFE0D0;
    int32_t koef = 3;
};
struct TWaterHooks {
    std::function<TWaveSettings()> settings;
};
extern TWaterHooks WaterHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_WATER_HOOKS_FIELDS(X) X(TWaterHooks, settings)

// Reads the stream block of the ground file (count, then per stream x0, y0, n, typ and n step
// bytes, little-endian). A count above 256 is "prilis mnoho vlnek!!" and no streams; a block
// that ends early, a type outside 0..7 or a direction above 7 is a range error ("Range check
// error") and no streams. Returns the bytes read.
size_t water_load_proud(const uint8_t* bytes, size_t size);
void grwater_initmap();
void grwater_closemap();
void water_do_animation();
void water_draw_animation();
TRect rp_water_get_vlnka_rect(int32_t wave);
void rp_water_draw_vlnka(tlayer* layer, int32_t wave);
// Placing and advancing one wave.
void vytvor_tekoucivlnku(int32_t j);
void zpracuj_tekoucivlnku(int32_t j);

} // namespace kelm
