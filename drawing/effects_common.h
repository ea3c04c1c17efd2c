// What the effects of the animation layer share: their assertion reports (a line of the engine
// log; the effect is left out and the game goes on), their hooks into the ground and the sound,
// and the rounding of their real-valued paths.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

struct TEffectHooks {
    // The grass of a node and its six neighbours torn up (a projectile's or a mine's impact).
    std::function<void(int32_t nx, int32_t ny)> vyrvi_travu_kolem_nodu;
    // A crater of a type (1 small, 2 vehicle, 3 small building, 4 building) at a hex corner.
    std::function<void(int32_t hx, int32_t hy, int32_t sm, int32_t type)> fleky_create_new;
    // An explosion sound file ("folder\file.wav") at a map point, or without a position.
    std::function<void(const std::string& file, int32_t x, int32_t y, bool positioned)>
        zvuk_vybuchu;
    // The ".wav" files of a sound folder ("Effects\Explosions\<kind's folder>").
    std::function<std::vector<std::string>(const std::string& folder)> explosion_sound_files;
};
extern TEffectHooks EffectHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_EFFECT_HOOKS_FIELDS(X)                                                                \
    X(TEffectHooks, vyrvi_travu_kolem_nodu)                                                        \
    X(TEffectHooks, fleky_create_new)                                                              \
    X(TEffectHooks, zvuk_vybuchu)                                                                  \
    X(TEffectHooks, explosion_sound_files)

// Reports "<text> (<file>, line <n>)" to the engine log and counts it; the caller goes on.
void effects_assertion(const std::string& text, const char* file, int line);
// The reports so far and the last one's text (the tests read them).
extern int32_t effects_assertions;
extern std::string effects_last_assertion;

// The effects as the animation layer runs them: the start (tables, laser pictures) and end, the
// reset before a map (the sparkles among them), one game tick, and one frame's pictures.
void effects_init();
void effects_close();
void effects_clear();
void effects_tick();
void effects_draw();

// The nearest integer, halves to the even neighbour.
inline int32_t near_even(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace kelm
