// The cost of one full game tick (DoGameTick) with 2,000 and 10,000 humans on the largest map the
// tables hold (321 x 400 hexes), per tick and per unit, on one core. A quarter of the humans patrol
// between two hexes (path searches, steps, requests), the others idle in free mode (work search,
// strolls, turns). The reference is one pass over the same unit table reading each unit, so the
// ratio says what the tick costs beyond touching every unit once. Goal: 20,000 units in under
// 10 ms per tick.
#include "map/hex_map.h"
#include "rules/unit_table.h"
#include "session/tick/game_tick.h"
#include "session/tick/testing/game_world.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace kelm {
namespace {

constexpr int32_t kCols = 321, kRows = 400;

std::unique_ptr<test::TGameWorld> make_world(int32_t units) {
    auto w = std::make_unique<test::TGameWorld>(kCols, kRows, 4242);
    int32_t placed = 0;
    for (int32_t y = map->hminy + 2; y <= map->hmaxy - 2 && placed < units; y += 2)
        for (int32_t x = map->hminx[y] + 2; x <= map->hmaxx[y] - 2 && placed < units; x += 2) {
            TQVHuman* h = w->AddHuman(x, y, 1 + placed % 2, 1, placed % 6);
            if (!h) continue;
            h->freemode = true;
            h->odhrace = false;
            if (placed % 4 == 0) {
                test::TGameWorld::Order(h, ukoljed, x + 1, y, nullptr, true);
                test::TGameWorld::Order(h, ukoljed, x, y, nullptr, true);
            }
            ++placed;
        }
    w->calls.reserve(1 << 20);
    w->Run(50); // past the start, when every unit chooses at once
    return w;
}

void BM_GameTick(benchmark::State& state) {
    const auto units = static_cast<int32_t>(state.range(0));
    std::unique_ptr<test::TGameWorld> w = make_world(units);
    for (auto _ : state) {
        DoGameTick();
        w->calls.clear();
    }
    state.counters["units"] = static_cast<double>(units);
    state.counters["per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * units,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameTick)->Arg(2000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_TableWalkReference(benchmark::State& state) {
    const auto units = static_cast<int32_t>(state.range(0));
    std::unique_ptr<test::TGameWorld> w = make_world(units);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = 1; i <= njednotek; ++i)
            if (const TQVUnit* u = jednotky[i]; u && u->placed) sum += u->faze + u->xs;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * units,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableWalkReference)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelm
