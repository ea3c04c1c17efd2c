// A full sight rebuild (every unit's sight taken off and put back, as after a script hides an
// area or a saved game loads) for 2,000 units on the largest map, on rolling ground with trees.
// The reference beside it puts the same sight radii on the map without any line of sight, so the
// ratio shows what the horizon walk costs.
#include "map/fog_of_war.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/sight.h"
#include "map/unit_placement.h"
#include "rules/env_rules.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace kelm;

// Builds a battlefield in the game's global map and unit table, then times two ways of refreshing
// sight over it. Each benchmark constructs its own Battlefield before the timed loop, and as its
// random numbers start from a constant seed, both work on the same ground and units. The field
// owns the units and trees while the globals hold plain pointers to them, so only one field may
// exist at a time.
constexpr int kUnits = 2000;

struct Battlefield {
    std::vector<std::unique_ptr<TQVHuman>> units;
    std::vector<std::unique_ptr<tprekazka>> trees;

    Battlefield() {
        map_create(321, 400);
        init_side_fog();
        init_specs();
        init_techs();
        ktery_hrac = 1;
        defenviroments.enviroments[1].obstacle = true;
        uint32_t s = 777;
        // The shift drops the low bits, which repeat with short periods in a generator that wraps
        // at 2^32.
        auto next = [&](uint32_t n) {
            s = s * 1103515245u + 12345u;
            return (s >> 8) % n;
        };
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
                // The height is at most 39 + 7 = 46, so it fits the byte.
                hexes[y][x].vyska2 = static_cast<uint8_t>(((x * 7 + y * 3) % 40) + next(8));
                if (next(100) < 4) {
                    auto t = std::make_unique<tprekazka>();
                    t->sada = 1;
                    hexes[y][x].prek = t.get();
                    trees.push_back(std::move(t));
                }
            }
        jednotky.clear();
        njednotek = 0;
        // Counts units placed, not tries: an occupied hex is drawn again, so there must be far
        // more hexes than units (321 x 400 = 128,400 here).
        while (static_cast<int>(units.size()) < kUnits) {
            const int32_t y = static_cast<int32_t>(next(400));
            const int32_t x = map->hminx[y] + static_cast<int32_t>(next(321));
            if (hexes[y][x].jedn) continue;
            auto h = std::make_unique<TQVHuman>();
            h->FTyp = jednclovek;
            h->velikost = velikost1;
            h->xs = x, h->ys = y;
            h->strana = static_cast<uint8_t>(1 + next(8));
            h->dohled = 6 + static_cast<int32_t>(next(7));
            h->placed = true;
            h->cislo = static_cast<int16_t>(++njednotek);
            jednotky[njednotek] = h.get();
            place_unit(h.get(), true);
            units.push_back(std::move(h));
        }
    }
    // This body runs before the member vectors are destroyed, so the table and the map let go of
    // the units and trees while those still exist.
    ~Battlefield() {
        jednotky.clear();
        njednotek = 0;
        map_kill(map);
        map = nullptr;
    }
};

void BM_full_sight_update_2000_units(benchmark::State& state) {
    Battlefield field;
    for (auto _ : state)
        reset_LOS();
    // An inverted rate is seconds divided by the value: one rebuild in 20 ms gives 0.02 / (2000 /
    // 1e6) = 10 microseconds per unit.
    state.counters["us_per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kUnits / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_full_sight_update_2000_units)->Unit(benchmark::kMillisecond);

void BM_reference_same_radii_without_line_of_sight(benchmark::State& state) {
    Battlefield field;
    for (auto _ : state)
        for (const auto& u : field.units) {
            const int32_t g = side_fog[u->strana];
            do_seeing(u->xs, u->ys, u->dohled, g, -1);
            do_seeing(u->xs, u->ys, u->dohled, g, 1);
        }
    state.counters["us_per_unit"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kUnits / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_reference_same_radii_without_line_of_sight)->Unit(benchmark::kMillisecond);

} // namespace
