// Birds and flies, ambient life over the map. Birds (eagles and small birds) fly in random
// manoeuvres (glide, flap, turn) across the map rectangle, each with a shadow on the ground, and
// leave it to be replaced; they draw from the birds' stream alone. Flies wander in a rectangle
// and swarm to an attraction point on their own stream, every other tick; nothing draws them.
// Birds run while the engine option Birds is on, flies while Flyes is on and the map wants them.
// Neither is saved: the map keeps only the bird count, the small-bird share and the fly rectangle.
#pragma once

#include "pictures/rect.h"

#include <array>
#include <cstdint>
#include <functional>

namespace kelm {

constexpr int32_t maxorlu = 50, norlu = 2, afazi_orla = 24;
constexpr int32_t minrychlost = 2000, maxrychlost = 3500, minvyska = 100, maxvyska = 200;
constexpr int32_t maxmuch = 10, hranice = 50;
constexpr double sklopeni = 0.8;

struct torel {
    int32_t x = 0, y = 0, vyska = 0, rychlost = 0, zrychleni = 0, stoupani = 0, toceni = 0;
    int32_t smer = 0, cinnost = 0, doba = 0, cilsmer = 0, faze = 0, sada = 1, typ = 1;
    int32_t last_drawing_tick = 0;
};
extern std::array<torel, maxorlu + 1> orli; // 1..50
extern int32_t akt_pocet_orlu;
extern TRect ptaci_rect;
extern std::array<int32_t, 360> siny, cosiny;

struct tmoucha {
    int32_t x = 0, y = 0, cil = 0, rychlost = 0, uhel = 0, zmatenost = 0, maxvzd = 0, typ = 1;
    int32_t dostred = 0, faze = 0, fazediv = 1;
    uint16_t barva = 0;
};
extern std::array<tmoucha, maxmuch + 1> mouchy; // 1..10
extern int32_t mx0, my0, mdx, mdy, mousex, mousey, mousecount;

// The map's settings: the wanted number of birds (0..50), the share of small birds in per cent,
// and whether flies live on the map.
struct TAmbientSettings {
    int32_t eagles = 0;
    int32_t small_bird_probability = 50;
    bool flies = false;
    TRect fly_rect = nilrect; // nil: the rectangle 0, 0, 2000, 2000
};
struct TAmbientHooks {
    std::function<TAmbientSettings()> settings;
};
extern TAmbientHooks AmbientHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_AMBIENT_HOOKS_FIELDS(X) X(TAmbientHooks, settings)

// The tables, no birds, an empty rectangle and the two picture sets with shadows and palettes.
void ptaci_init();
void ptaci_close();
void ptaci_clear();
void ptaci_set_rect(const TRect& r);
void prilet_s_orlem(int32_t n);
void ptaci_tick();
void ptaci_draw();
void muchy_init(const TRect& r);
void muchy_tick();

} // namespace kelm
