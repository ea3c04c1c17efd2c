// Threads, variable areas, events and the scheduler.
#include "sail/runtime/threads.h"

#include "sail/runtime/code.h"
#include "sail/runtime/debug_marks.h"
#include "sail/runtime/decoded_code.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/unit_identifiers.h"
#include "session/game_clock.h"

#include <algorithm>

namespace kelm {

std::vector<std::unique_ptr<tmythread>> threads;
std::vector<tvalue> globvars, expvars, locvars;
bool compiled = false;
bool started = false;
tmythread* exclusive_thread = nullptr;
int32_t SAILTickOffset = 0;
tmythread* breaked = nullptr;
tmythread* akt_thread = nullptr;
int16_t dialog_wait = 0;

std::function<bool(int32_t)> SailSoundPlaying;
std::function<bool(int32_t)> SailMacroExists;
std::function<void()> SailHintTick;
std::function<void(const std::string&)> SailRuntimeErrorHook;
int64_t SailStepLimit = kSailStepsPerTick;
int64_t SailStepsLeft = kSailStepsPerTick;

namespace {

// Handler threads events started in this tick.
int32_t event_threads_this_tick = 0;

// Starts the budgets of a new tick.
void new_script_tick() {
    SailStepsLeft = SailStepLimit;
    SailWork = 0;
    event_threads_this_tick = 0;
    forget_reported_errors();
}

// Drops the finished threads at the end of the list: a handler's thread that has ended is not
// kept until the end of the tick, so handlers that raise many events hold only the threads
// still running. (Threads before a running one keep their places: the scheduler walks the list
// by index.)
void release_finished_tail() {
    while (!threads.empty()) {
        tmythread* last = threads.back().get();
        if (last->running || last == exclusive_thread || last == breaked || last == this_thread)
            break;
        threads.pop_back();
    }
}

// An event past a bound is not handled. Raised by a script, the raising thread ends with the
// run-time error when its built-in returns (no exception: a fan-out meets the bound thousands of
// times in a tick); raised by the game, the event is dropped with the error.
void refuse_event(const std::string& text) {
    if (script_running() && this_thread) {
        runtime_error(this_thread, text);
        this_thread->running = false;
    } else {
        runtime_error(nullptr, text);
    }
}

} // namespace

void prepare_vars() {
    globvars = std::vector<tvalue>(static_cast<size_t>(nglob));
    expvars = std::vector<tvalue>(static_cast<size_t>(nexp));
    locvars = std::vector<tvalue>(static_cast<size_t>(nloc));
}

void reset_vars() {
    for (auto* area : {&globvars, &expvars, &locvars})
        for (auto& v : *area)
            finalize_var(v);
}

void free_vars() {
    globvars.clear();
    expvars.clear();
    locvars.clear();
    nglob = nexp = nloc = 0;
}

tmythread* new_thread() {
    threads.push_back(std::make_unique<tmythread>());
    return threads.back().get();
}

void init_thread(tmythread& t) {
    t.esp = t.psp = t.csp = t.fbase = 0;
    t.counter = 0;
    t.waiting = tevent{};
    finalize_var(t.A);
    // Only the entries a thread reached exist; ending them leaves the stacks as a new thread's.
    t.estack.reset();
    t.pstack.reset();
    t.cstack.reset();
    t.running = false;
    t.trigger = nullptr;
    t.sync = true;
}

void run_thread(tmythread& t, ttrigger& trigger) {
    init_thread(t);
    t.counter = trigger.start;
    t.trigger = &trigger;
    t.running = true;
}

void finalize_thread(tmythread& t) {
    finalize_var(t.A);
}

void remove_threads() {
    threads.erase(std::remove_if(threads.begin(), threads.end(),
                                 [](const std::unique_ptr<tmythread>& t) {
                                     if (t->running) return false;
                                     if (exclusive_thread == t.get()) exclusive_thread = nullptr;
                                     if (breaked == t.get()) breaked = nullptr;
                                     if (this_thread == t.get()) this_thread = nullptr;
                                     return true;
                                 }),
                  threads.end());
}

void kill_threads() {
    SAIL_code_changed();
    threads.clear();
    this_thread = nullptr;
    exclusive_thread = nullptr;
    breaked = nullptr;
}

void SAIL_eventArray(int32_t n, const std::vector<int32_t>& params) {
    if (!compiled || n < 1 || n > kSailEvents) return;
    ttrigger* handler = event_triggers[static_cast<size_t>(n)].get();
    if (!handler || !handler->enabled) return;
    // A handler that raises an event runs the next handler inside its own step, so a script
    // whose handlers raise each other would recurse until the process stack ran out; the thread
    // that raises one event too many ends with a run-time error instead.
    static int32_t nesting = 0;
    if (nesting >= kMaxEventNesting)
        return refuse_event("events raised inside handlers nested too deep");
    if (event_threads_this_tick >= kMaxEventThreadsPerTick)
        return refuse_event("more than " + std::to_string(kMaxEventThreadsPerTick) +
                            " event handlers started in one tick");
    ++event_threads_this_tick;
    ++nesting;
    tmythread* const raiser = this_thread;
    // The built-in that raised the event goes on with its own thread as the current one: the
    // handler's thread may be freed when it ends.
    struct Unnest {
        tmythread* raiser;
        tmythread* caller;
        ~Unnest() {
            --nesting;
            this_thread = raiser;
            akt_thread = caller;
        }
    } unnest{raiser, akt_thread};
    tmythread* t = new_thread();
    run_thread(*t, *handler);
    // The handler reads its parameters by position: it gets exactly as many as it declares.
    const int32_t declared = sail_events[n].declared;
    t->pstack.reach(declared);
    for (int32_t i = 0; i < declared; ++i)
        set_int(t->pstack[static_cast<size_t>(i)],
                i < static_cast<int32_t>(params.size()) ? params[static_cast<size_t>(i)] : 0);
    t->psp = declared;
    SAIL_continue(t);
    this_thread = raiser;
    akt_thread = unnest.caller;
    release_finished_tail();
}

void SAIL_event(int32_t n) {
    SAIL_eventArray(n, {});
}
void SAIL_event1(int32_t n, int32_t p1) {
    SAIL_eventArray(n, {p1});
}
void SAIL_event2(int32_t n, int32_t p1, int32_t p2) {
    SAIL_eventArray(n, {p1, p2});
}
void SAIL_event3(int32_t n, int32_t p1, int32_t p2, int32_t p3) {
    SAIL_eventArray(n, {p1, p2, p3});
}
void SAIL_event4(int32_t n, int32_t p1, int32_t p2, int32_t p3, int32_t p4) {
    SAIL_eventArray(n, {p1, p2, p3, p4});
}
void SAIL_event5(int32_t n, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5) {
    SAIL_eventArray(n, {p1, p2, p3, p4, p5});
}
void SAIL_event8(int32_t n, const std::array<int32_t, 8>& p) {
    SAIL_eventArray(n, {p.begin(), p.end()});
}
void SAIL_event10(int32_t n, const std::array<int32_t, 10>& p) {
    SAIL_eventArray(n, {p.begin(), p.end()});
}
void SAIL_event11(int32_t n, const std::array<int32_t, 11>& p) {
    SAIL_eventArray(n, {p.begin(), p.end()});
}

void SAIL_continue(tmythread* from) {
    // The list may grow while threads run (events raised from built-ins append); indexes stay
    // valid because nothing is removed before remove_threads. A raised event's thread is the
    // last one, so the search runs from the end: handlers raising events in a chain would
    // otherwise walk the whole list for every event.
    size_t i = threads.size();
    while (i > 0 && threads[i - 1].get() != from)
        --i;
    if (i == 0) return;
    --i;
    for (; i < threads.size(); ++i) {
        tmythread& t = *threads[i];
        if (!t.running) continue;
        if (exclusive_thread && exclusive_thread != &t) continue;
        if (!SailMarkedRunner) {
            run_steps(t);
        } else if (SailMarkedRunner(t)) {
            breaked = &t;
            return;
        }
    }
}

void SAIL_triggers() {
    if (exclusive_thread) return;
    const int32_t now =
        static_cast<int32_t>(static_cast<uint32_t>(tick) + static_cast<uint32_t>(SAILTickOffset));
    // Index loop: a trigger list does not change while triggers start, but stay safe anyway.
    for (size_t i = 0; i < triggers.size(); ++i) {
        ttrigger& tr = *triggers[i];
        if (!tr.enabled || tr.offset >= now) continue;
        if (tr.periode == 0) {
            // Such a trigger could never be scheduled; it is reported once and switched off.
            report_runtime_error(tr.start,
                                 "trigger with period " + std::to_string(tr.periode) + " disabled");
            tr.enabled = false;
            continue;
        }
        if ((int64_t{now} - tr.offset) % tr.periode != 0) continue;
        run_thread(*new_thread(), tr);
    }
}

namespace {

bool wait_over(tevent& w) {
    switch (w.typ) {
    case event_waiting:
        return --w.time <= 0;
    case event_sound:
        return !(SailSoundPlaying && SailSoundPlaying(w.soundid));
    case event_waiting_and_sound:
    case event_dialogue_waiting:
        if (dialogue_skipped) return true;
        return --w.time <= 0;
    case event_mc_finish:
        return !(SailMacroExists && SailMacroExists(w.soundid));
    default:
        return false;
    }
}

} // namespace

void SAIL_waiting_threads() {
    for (size_t i = 0; i < threads.size(); ++i) {
        tmythread& t = *threads[i];
        if (exclusive_thread && exclusive_thread != &t) continue;
        if (t.waiting.typ == no_event) continue;
        const uint8_t kind = t.waiting.typ;
        if (!wait_over(t.waiting)) continue;
        if (kind == event_waiting_and_sound) {
            t.waiting.typ = event_sound;
        } else if (dialog_wait > 0 && kind == event_sound) {
            t.waiting.typ = event_waiting;
            t.waiting.time = dialog_wait;
        } else {
            t.waiting.typ = no_event;
        }
    }
}

void SAIL_tick() {
    if (!compiled) return;
    new_script_tick();
    if (!started) {
        started = true;
        prepare_unit_identifiers();
        if (startingblock) run_thread(*new_thread(), *startingblock);
    }
    const bool normal = !breaked || breaked->waiting.typ != no_event;
    if (normal) {
        if (tick != 0) SAIL_triggers();
        SAIL_waiting_threads();
        if (!threads.empty()) SAIL_continue(threads.front().get());
    } else {
        SAIL_continue(breaked);
    }
    if (exclusive_thread && !exclusive_thread->running) exclusive_thread = nullptr;
    if (SailHintTick) SailHintTick();
    if (normal) remove_threads();
}

void SAIL_prepare_script() {
    SAIL_code_changed();
    exclusive_thread = nullptr;
    prepare_vars();
    clear_triggers();
    started = false;
    compiled = true;
    new_script_tick();
}

void CloseSAIL() {
    reset_vars();
    free_vars();
    kill_threads();
    breaked = nullptr;
    clear_code();
    compiled = false;
    started = false;
}

} // namespace kelm
