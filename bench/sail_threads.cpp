// The cost of a SAIL script thread: events whose short handler runs to its end, one thread each,
// as in a mission whose handlers raise events again and again. Every thread lives until the
// scheduler's next tick removes it, as in the game.
#include "sail/runtime/code.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

using namespace kelm;

constexpr int32_t kEvents = 4096;
constexpr int32_t kSailEvent = 23; // SailEvent(id)

void BM_EventThreads(benchmark::State& state) {
    CloseSAIL();
    // The handler pushes a local and a value and ends.
    prg = {LD_INT, 1, PPUSH, PUSH, POP, END};
    addrp = static_cast<int32_t>(prg.size());
    event_triggers[kSailEvent] = std::make_unique<ttrigger>();
    SAIL_prepare_script();
    started = true; // no starting block
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < kEvents; ++i)
            SAIL_event1(kSailEvent, i);
        tick = 1;
        SAIL_tick(); // removes the ended threads
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!threads.empty()) std::abort();
    }
    state.counters["threads"] = kEvents;
    state.counters["us_per_thread"] = seconds * 1e6 / kEvents / state.iterations();
    CloseSAIL();
}
BENCHMARK(BM_EventThreads)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
