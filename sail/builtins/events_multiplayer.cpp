// Control of the script threads: a thread taking the tick for itself (built-ins 4 ExclusiveOn,
// 5 ExclusiveOff) and script-raised events (built-in 427).
#include "sail/builtins/dialogue_modes.h"
#include "sail/builtins/dispatcher.h"
#include "sail/builtins/registry.h"
#include "sail/runtime/threads.h"

namespace kelm {

namespace {

// While a thread holds the tick, no trigger starts and no other thread runs or counts down; the
// script tick gives control back when that thread ends.
void impl_ExclusiveOn(tvalue&, tmythread& thread, TSailArg*) {
    exclusive_thread = &thread;
}

void impl_ExclusiveOff(tvalue&, tmythread&, TSailArg*) {
    exclusive_thread = nullptr;
}

// Event 23 (SailEvent) with the number; its handler runs to its first wait before this returns.
void impl_RaiseSailEvent(tvalue&, tmythread&, TSailArg* a) {
    SAIL_event1(23, a[0].i);
}

} // namespace

void register_events_multiplayer() {
    register_sail_fce(4, impl_ExclusiveOn);
    register_sail_fce(5, impl_ExclusiveOff);
    register_sail_fce(427, impl_RaiseSailEvent);
}

void register_core_sail_functions() {
    register_do_nothing_sail_functions();
    register_list_random_wait();
    register_debug_numbers();
    register_events_multiplayer();
    register_lists_text_random();
    register_dialogue_modes();
}

} // namespace kelm
