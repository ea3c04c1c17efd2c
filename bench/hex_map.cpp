// Hex distances over a million pairs, creating and freeing the largest map, and the resident
// size of the largest map with a full unit table.
#include "map/hex_map.h"

#include "rules/hex_math.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

using namespace kelm;

// Times the two hex distance functions on the same pseudo-random pairs, then the life of a 321 x
// 400 map, and finally reads from the system how much memory such a map takes together with a
// filled unit table. The map benchmarks work through the global map pointer and set it back to
// null after each map_kill, so every pass starts without a map.
constexpr int kPairs = 1000000;

std::vector<int32_t> pair_coordinates() {
    // Four numbers in a row make one pair: pair i uses elements 4i to 4i + 3.
    std::vector<int32_t> v(4 * kPairs);
    uint32_t s = 12345;
    for (auto& c : v) {
        s = s * 1103515245u + 12345u;
        // Coordinates run from 0 to 399, so the differences passed to real_vzd_dxdy run from -399
        // to 399.
        c = static_cast<int32_t>((s >> 8) % 400);
    }
    return v;
}

void BM_vzdalenost(benchmark::State& state) {
    const auto v = pair_coordinates();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kPairs; ++i)
            sum += vzdalenost(v[4 * i], v[4 * i + 1], v[4 * i + 2], v[4 * i + 3]);
        // Without a use of the sum the compiler could drop the whole loop.
        benchmark::DoNotOptimize(sum);
    }
    // Inverted rate, seconds over calls: a pass of 5 ms over a million pairs prints as 5n, that is
    // 5 ns.
    state.counters["seconds_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPairs,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_vzdalenost)->Unit(benchmark::kMillisecond);

void BM_real_vzd_dxdy(benchmark::State& state) {
    const auto v = pair_coordinates();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < kPairs; ++i)
            sum += real_vzd_dxdy(v[4 * i] - v[4 * i + 2], v[4 * i + 1] - v[4 * i + 3]);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["seconds_per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPairs,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_real_vzd_dxdy)->Unit(benchmark::kMillisecond);

void BM_largest_map_create_kill(benchmark::State& state) {
    for (auto _ : state) {
        map_create(321, 400);
        map_kill(map);
        map = nullptr;
    }
    // Seconds per map, printed with its SI prefix ("12.3m" is 12.3 ms).
    state.counters["seconds_per_map"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_largest_map_create_kill)->Unit(benchmark::kMillisecond);

// The second field of statm is the resident size in pages, so 25,600 pages of 4096 bytes give 100
// MB. If the file cannot be read, both numbers stay 0 and so does the result.
double resident_mb() {
    std::ifstream f("/proc/self/statm");
    long size = 0, resident = 0;
    f >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Every hex and node written once so that the pages are really resident.
void BM_largest_map_with_all_units_resident(benchmark::State& state) {
    for (auto _ : state) {
        const double before = resident_mb();
        map_create(321, 400);
        // Runs over all maxhexcols columns, not just hminx to hmaxx, because map_MB below counts
        // whole rows.
        for (int y = map->hminy; y <= map->hmaxy; ++y)
            for (int x = 0; x < maxhexcols; ++x)
                map->hexes[y][x].kreslit = 1;
        for (int ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int nx = 0; nx < maxnodecols; ++nx)
                map->nodes[ny][nx].selected = 1;
        std::vector<std::unique_ptr<TQVUnit>> units;
        units.reserve(maxjednotky);
        for (int i = 1; i <= maxjednotky; ++i) {
            // Buildings are the largest of the four records.
            units.push_back(std::make_unique<TQVBuilding>());
            jednotky[i] = units.back().get();
        }
        // Must be read while the map and all units are still allocated.
        state.counters["resident_MB"] = resident_mb();
        state.counters["added_MB"] = resident_mb() - before;
        // Computed from the record sizes alone, to compare with the measured added_MB.
        state.counters["map_MB"] =
            (static_cast<double>(map->hmaxy + 1) * maxhexcols * sizeof(thex) +
             static_cast<double>(map->nmaxy - map->nminy + 1) * maxnodecols * sizeof(tnode)) /
            1048576.0;
        state.counters["units_MB"] = maxjednotky * (sizeof(TQVBuilding)) / 1048576.0;
        // The table is emptied first so that it never points to freed units.
        jednotky.clear();
        units.clear();
        map_kill(map);
        map = nullptr;
    }
}
// One pass only: memory the allocator keeps after a first pass could already count in the next
// "before" and make added_MB too small.
BENCHMARK(BM_largest_map_with_all_units_resident)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
