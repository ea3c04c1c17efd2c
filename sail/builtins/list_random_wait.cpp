// Random numbers, waiting and the script tags (built-ins 12, 13, 14, 67, 68, 109, 110).
#include "rules/random_streams.h"
#include "sail/builtins/dispatcher.h"
#include "sail/builtins/registry.h"
#include "sail/runtime/tags.h"
#include "session/game_clock.h"

namespace kelm {

namespace {

int32_t draw_between(int32_t min, int32_t max) {
    // The span is counted in 64 bits because max - min can exceed the int32 range; with min 3 and
    // max 7 it is 5, and the draw is added to 3.
    const int64_t span = int64_t{max} - min + 1;
    return static_cast<int32_t>(min + int64_t{rand_sail(static_cast<int32_t>(span))});
}

void impl_Rand(tvalue& result, tmythread&, TSailArg* a) {
    if (a[1].i < a[0].i) return set_int(result, 0);
    set_int(result, draw_between(a[0].i, a[1].i));
}

void impl_Prob(tvalue& result, tmythread&, TSailArg* a) {
    set_bool(result, rand_sail(100) < a[0].i);
}

void impl_MultiRand(tvalue& result, tmythread&, TSailArg* a) {
    const int32_t min = a[0].i, max = a[1].i, n = a[2].i;
    // Returning before the loop draws no random number, and refusing n of 0 or less keeps the mean
    // below from dividing by zero.
    if (max < min || n <= 0) return set_int(result, 0);
    int64_t sum = 0;
    for (int32_t k = 0; k < n; ++k)
        sum += draw_between(min, max);
    set_int(result, round_real(static_cast<double>(sum) / n));
}

void impl_Wait(tvalue& result, tmythread& thread, TSailArg* a) {
    // Nothing blocks here: the call records the kind and length of the wait in the thread and
    // returns 1 at once.
    thread.waiting.typ = event_waiting;
    thread.waiting.time = a[0].i;
    set_int(result, 1);
}

void impl_DWait(tvalue& result, tmythread& thread, TSailArg* a) {
    // Once the dialogue is skipped no wait is set: the thread's waiting record stays as it was and
    // the script gets -1.
    if (dialogue_skipped) return set_int(result, -1);
    thread.waiting.typ = event_dialogue_waiting;
    thread.waiting.time = a[0].i;
    set_int(result, 1);
}

void impl_SetTag(tvalue& result, tmythread&, TSailArg* a) {
    SetTag(a[0].i, a[1].i);
    set_bool(result, true);
}

void impl_GetTag(tvalue& result, tmythread&, TSailArg* a) {
    set_int(result, GetTag(a[0].i));
}

} // namespace

void register_list_random_wait() {
    register_sail_fce(12, impl_Rand);
    register_sail_fce(13, impl_Prob);
    register_sail_fce(14, impl_MultiRand);
    register_sail_fce(67, impl_Wait);
    register_sail_fce(68, impl_DWait);
    register_sail_fce(109, impl_SetTag);
    register_sail_fce(110, impl_GetTag);
}

} // namespace kelm
