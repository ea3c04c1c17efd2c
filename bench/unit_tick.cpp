// The cost of one full game tick (DoGameTick) with 2,000, 10,000 and 20,000 humans on the largest
// map the tables hold (321 x 400 hexes), per tick and per unit, on one core. A quarter of the
// humans patrol between two hexes (path searches, steps, requests), the others idle in free mode
// (work search, strolls, turns). A patrol steps out and back in nineteen ticks, and the ticks of
// its steps cost several times those between, so every figure is a mean over whole cycles: the
// timed loop runs five cycles, and each round of the ratio below one. Two references walk
// the same unit table: one reads two fields of each unit, the other each unit's whole record
// (what a tick that touches every unit once cannot do without); the tick's counter
// "ratio_to_records" is the median, over rounds that run both back to back in the same process,
// of the tick's processor time over that of the whole-record pass, so that a shared machine's
// load moves both sides alike. Goal: 20,000 units in under 10 ms per tick. A battle of 2,000 armed
// humans, two sides in pairs two hexes apart, each ordered to attack its neighbour, runs the
// weapons, the attack queue and the dying as well.
#include "map/hex_map.h"
#include "map/unit_stats.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/tick/game_tick.h"
#include "session/tick/game_tick_hooks.h"
#include "session/tick/testing/game_world.h"
#include "units/attacks.h"
#include "units/dying.h"
#include "units/firing.h"
#include "units/weapons.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <functional>
#include <memory>
#include <time.h>
#include <vector>

namespace kelm {
namespace {

constexpr int32_t kCols = 321, kRows = 400;

std::unique_ptr<test::TGameWorld> make_world(int32_t units) {
    auto w = std::make_unique<test::TGameWorld>(kCols, kRows, 4242);
    int32_t placed = 0;
    {
        // One pass over the table for the whole army instead of one per human made.
        const TJeuvnitrvidetBatch batch;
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
    }
    w->calls.reserve(1 << 20);
    w->Run(50); // past the start, when every unit chooses at once
    return w;
}

// The bytes of a unit's whole record, by its kind.
size_t record_bytes(const TQVUnit& u) {
    switch (u.FTyp) {
    case jednclovek:
        return sizeof(TQVHuman);
    case jednvozidlo:
        return sizeof(TQVVehicle);
    case jednbudova:
        return sizeof(TQVBuilding);
    default:
        return sizeof(TQVUnit);
    }
}

// One pass over the unit table reading every word of each placed unit's record.
uint64_t read_whole_records() {
    uint64_t sum = 0;
    for (int32_t i = 1; i <= njednotek; ++i) {
        const TQVUnit* u = jednotky[i];
        if (!u || !u->placed) continue;
        const auto* bytes = reinterpret_cast<const unsigned char*>(u);
        const size_t n = record_bytes(*u);
        for (size_t at = 0; at + sizeof(uint64_t) <= n; at += sizeof(uint64_t)) {
            uint64_t word = 0;
            std::memcpy(&word, bytes + at, sizeof word);
            sum += word;
        }
    }
    return sum;
}

// This thread's processor time in seconds: time the thread waits for a core does not count.
double thread_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double seconds_of(const std::function<void()>& f, int32_t n) {
    const double t0 = thread_seconds();
    for (int32_t i = 0; i < n; ++i)
        f();
    return (thread_seconds() - t0) / n;
}

// Ticks of a patrol's step out and back, and the cycles the timed loop runs.
constexpr int32_t kCycleTicks = 19, kTimedCycles = 5;

void BM_GameTick(benchmark::State& state) {
    const auto units = static_cast<int32_t>(state.range(0));
    std::unique_ptr<test::TGameWorld> w = make_world(units);
    for (auto _ : state) {
        DoGameTick();
        w->calls.clear();
    }
    // The reference and the tick again, alternately in the same world, in rounds.
    std::vector<double> ratios;
    for (int32_t round = 0; round < 15; ++round) {
        const double tick_s = seconds_of(
            [&] {
                DoGameTick();
                w->calls.clear();
            },
            kCycleTicks);
        const double records_s =
            seconds_of([] { benchmark::DoNotOptimize(read_whole_records()); }, 20);
        ratios.push_back(tick_s / records_s);
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    state.counters["ratio_to_records"] = ratios[ratios.size() / 2];
    state.counters["units"] = static_cast<double>(units);
    state.counters["per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * units,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GameTick)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(20000)
    ->Iterations(kCycleTicks* kTimedCycles)
    ->Unit(benchmark::kMillisecond);

std::unique_ptr<test::TGameWorld> make_battle(int32_t units) {
    auto w = std::make_unique<test::TGameWorld>(kCols, kRows, 4242);
    UnitSimHooks.weapons_pass = weapons_tick;
    UnitSimHooks.jednotka_v_dostrelu = jednotka_v_dostrelu_hook;
    UnitSimHooks.vystreli_na_misto = vystreli_na_misto;
    GameTickHooks.zpracuj_miny = zpracuj_miny;
    GameTickHooks.zpracuj_utoky = zpracuj_utoky;
    GameTickHooks.zpracuj_umirani = zpracuj_umirani;
    GameTickHooks.zpracuj_mrtvoly = zpracuj_mrtvoly;
    int32_t placed = 0;
    {
        const TJeuvnitrvidetBatch batch;
        for (int32_t y = map->hminy + 2; y <= map->hmaxy - 2 && placed < units; y += 2)
            for (int32_t x = map->hminx[y] + 2; x + 2 <= map->hmaxx[y] - 2 && placed < units;
                 x += 4) {
                TQVHuman* a = w->AddHuman(x, y, 1, 1, 1);
                TQVHuman* b = w->AddHuman(x + 2, y, 2, 1, 4);
                if (!a || !b) continue;
                for (TQVHuman* h : {a, b}) {
                    h->max_dosah_utoku = 6;
                    h->typ_utoku = typutoku_kulomet;
                    h->utok = {0, 20, 5, 2};
                    h->obrana = 10;
                }
                test::TGameWorld::Order(a, ukolutok, b->xs, b->ys, b);
                test::TGameWorld::Order(b, ukolutok, a->xs, a->ys, a);
                placed += 2;
            }
    }
    w->calls.reserve(1 << 20);
    w->Run(20);
    return w;
}

void BM_GameTickBattle(benchmark::State& state) {
    const auto units = static_cast<int32_t>(state.range(0));
    std::unique_ptr<test::TGameWorld> w = make_battle(units);
    for (auto _ : state) {
        DoGameTick();
        w->calls.clear();
    }
    state.counters["units"] = static_cast<double>(units);
    int64_t health = 0;
    for (int32_t i = 1; i <= njednotek; ++i)
        if (jednotky[i] && jednotky[i]->placed) health += jednotky[i]->health;
    state.counters["mean_health"] = static_cast<double>(health) / units;
    state.counters["per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * units,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The other benchmarks' worlds fight not.
    UnitSimHooks.weapons_pass = nullptr;
    UnitSimHooks.jednotka_v_dostrelu = nullptr;
    UnitSimHooks.vystreli_na_misto = nullptr;
    GameTickHooks.zpracuj_miny = GameTickHooks.zpracuj_utoky = nullptr;
    GameTickHooks.zpracuj_umirani = GameTickHooks.zpracuj_mrtvoly = nullptr;
}
BENCHMARK(BM_GameTickBattle)->Arg(2000)->Iterations(200)->Unit(benchmark::kMillisecond);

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

void BM_WholeRecordReference(benchmark::State& state) {
    const auto units = static_cast<int32_t>(state.range(0));
    std::unique_ptr<test::TGameWorld> w = make_world(units);
    for (auto _ : state)
        benchmark::DoNotOptimize(read_whole_records());
    state.counters["record_bytes"] = static_cast<double>(sizeof(TQVHuman));
    state.counters["per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * units,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WholeRecordReference)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelm
