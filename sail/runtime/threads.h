// Script threads and the scheduler. A mission script runs as cooperative threads on the game
// thread: the starting block on the first script tick, timed triggers (every N ticks from an
// offset) and handlers of events the simulation raises. A thread runs until it ends or a
// built-in puts it into a wait; SAIL_tick, once per game tick, counts the waits down, starts
// the due triggers and resumes every runnable thread. One thread can take exclusive control,
// which stops every other thread and all timed triggers until it gives control back.
//
// A thread that runs into a fault the interpreter cannot go on from (a stack past its 2048
// entries, an address or code index outside its area, runaway recursion) ends with a run-time
// error; the process and the other threads go on.
#pragma once

#include "sail/runtime/thread_stack.h"
#include "sail/runtime/triggers.h"
#include "sail/runtime/values.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

// How deep handlers may raise events that run further handlers at once.
constexpr int32_t kMaxEventNesting = 64;

enum : uint8_t {
    no_event = 0,
    event_waiting = 1,
    event_sound = 2,
    event_waiting_and_sound = 3,
    event_mc_finish = 4,
    event_dialogue_waiting = 5,
};

struct tevent {
    uint8_t typ = no_event;
    int32_t time = 0;
    int32_t soundid = 0; // the sound handle, or the macro id for event_mc_finish
};

struct tmythread {
    bool running = false;
    int32_t counter = 0;
    tevent waiting;
    tvalue A;
    int32_t esp = 0, psp = 0, csp = 0;
    // The base of the innermost call frame as the control stack holds it (entry csp - 2; 0
    // outside any function, -1 when the stack holds a single entry): the interpreter keeps it in
    // step with every call and return, so a variable of the running function is found without
    // reading the control stack first.
    int32_t fbase = 0;
    ttrigger* trigger = nullptr;
    bool sync = true;
    // Each holds up to kSailStackSize entries, made as the stack rises (thread_stack.h).
    TSailStack<tvalue> estack;
    TSailStack<tvalue> pstack;
    TSailStack<int32_t> cstack;
};

struct tmodule {
    int32_t number = 0;
};

// Threads in creation order; new ones are appended, finished ones removed by remove_threads.
extern std::vector<std::unique_ptr<tmythread>> threads;

// Variable areas, numbered from 1 (variable n is entry n - 1).
extern std::vector<tvalue> globvars, expvars, locvars;

extern bool compiled;
extern bool started;
extern tmythread* exclusive_thread;
extern int32_t SAILTickOffset;
extern tmythread* breaked;
// The built-in library's current thread: the one whose built-in call runs (an event raised
// inside a built-in runs its handler's calls and gives it back when the handler returns).
extern tmythread* akt_thread;
// The pause after speech (ticks); set by InitSailFunctions.
extern int16_t dialog_wait;

// Hooks into subsystems that come later; each has a harmless default.
// Whether the sound with that handle still plays (default: it has stopped).
extern std::function<bool(int32_t)> SailSoundPlaying;
// Whether the macro with that id exists (default: it does not).
extern std::function<bool(int32_t)> SailMacroExists;
// The hint tick of the built-in library, once per script tick.
extern std::function<void()> SailHintTick;
// Gets every run-time error text ("Runtime error at ...!"); the game drops them.
extern std::function<void(const std::string&)> SailRuntimeErrorHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_SAIL_RUNTIME_THREADS_SINGLE_HOOKS(X)                                                  \
    X(kelm, SailSoundPlaying)                                                                      \
    X(kelm, SailMacroExists)                                                                       \
    X(kelm, SailHintTick)                                                                          \
    X(kelm, SailRuntimeErrorHook)
// The most jumps and calls the script's threads may make together in one game tick (straight
// code between them is finite, so this bounds the tick): the thread that goes past it ends with
// the run-time error "script ran too long without waiting", and so does any other that jumps
// again in the same tick. 0 means no limit (the interpreter's benchmarks). The default holds
// for the game; the tool sets its own.
constexpr int64_t kSailStepsPerTick = 20'000'000;
extern int64_t SailStepLimit;
// What is left of this tick's budget; SAIL_tick and SAIL_prepare_script refill it.
extern int64_t SailStepsLeft;
// The most handler threads events may start in one game tick (the nesting bound alone lets a
// handler that raises two events double the threads at each level): an event raised past it
// is not handled, and the thread that raised it ends with a run-time error.
constexpr int32_t kMaxEventThreadsPerTick = 16384;

// Variable areas.
void prepare_vars();
void reset_vars();
void free_vars();

// Threads.
tmythread* new_thread();
void init_thread(tmythread& t);
void run_thread(tmythread& t, ttrigger& trigger);
void finalize_thread(tmythread& t);
void remove_threads();
void kill_threads();

// Events: raise event n with integer parameters (ignored for numbers outside 1..75, without a
// compiled script, or without an enabled handler). The handler receives exactly the number of
// parameters it declares: missing ones are the integer 0, surplus ones are dropped.
void SAIL_eventArray(int32_t n, const std::vector<int32_t>& params);
void SAIL_event(int32_t n);
void SAIL_event1(int32_t n, int32_t p1);
void SAIL_event2(int32_t n, int32_t p1, int32_t p2);
void SAIL_event3(int32_t n, int32_t p1, int32_t p2, int32_t p3);
void SAIL_event4(int32_t n, int32_t p1, int32_t p2, int32_t p3, int32_t p4);
void SAIL_event5(int32_t n, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5);
void SAIL_event8(int32_t n, const std::array<int32_t, 8>& p);
void SAIL_event10(int32_t n, const std::array<int32_t, 10>& p);
void SAIL_event11(int32_t n, const std::array<int32_t, 11>& p);

// Scheduler.
void SAIL_tick();
void SAIL_triggers();
void SAIL_waiting_threads();
void SAIL_continue(tmythread* from);

// Marks the loaded or compiled script ready to run: no exclusive thread, fresh variable areas,
// every trigger and handler enabled, not started. (The built-in library is reset separately.)
void SAIL_prepare_script();
// Frees everything of the script: variables, threads, code, strings and triggers.
void CloseSAIL();

} // namespace kelm
