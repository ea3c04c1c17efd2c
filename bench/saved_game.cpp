// save_game_archive and load_game_archive of the demo mission with 20,000 units (its own and
// unplaced people added up to the table's size): the whole saved game, description, stream,
// script state and dialogue log, packed into one archive and read back. Each is put beside
// reading the archive's bytes whole (the reference: the same bytes from the same disk in the same
// process), and the counters give the time per unit and the ratio to that read.
#include "session/control/saved_game.h"

#include "core/archive/testing/game_file_hooks.h"
#include "map/creation_checks.h"
#include "map/sight.h"
#include "map/unit_creators.h"
#include "map/unit_destruction.h"
#include "rules/unit_table.h"
#include "session/control/saved_sections.h"
#include "session/mission/headless.h"
#include "session/mission/mission_load.h"
#include "units/attacks.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace kelm;

constexpr int kUnits = 20000;

std::string archive() {
    static const std::string a = [] {
        auto p = std::filesystem::temp_directory_path() / "kelm_bench_saved_game";
        std::filesystem::create_directories(p);
        return (p / "bench.qvp").string();
    }();
    return a;
}

void fresh(int32_t seed) {
    clear_saved_lists();
    prepare_session(seed);
}

// The demo mission filled up to 20,000 units, made once.
void make_world() {
    static bool world_made = false;
    if (world_made) return;
    world_made = true;
    test::BindGameFileHooks();
    static const std::unique_ptr<THeadlessGame> game =
        std::make_unique<THeadlessGame>(KELM_BUILT_GAME_DIR);
    fresh(1);
    load_mission("demo", true);
    for (int made = unit_count(); made < kUnits;) {
        thumancreate h;
        h.unitcr.nplaced = false;
        h.unitcr.side = 1 + made % 2;
        h.unitcr.nnat = 1;
        h.unitcr.nhp = 1000;
        h.npoh = 1;
        h.npov = 1;
        h.njmeno = "Bench";
        h.ntypxichtu = xichtgalerie;
        h.nrandomseed = made + 1;
        if (!create_human(h, false)) break;
        ++made;
    }
}

double read_reference_ms() {
    const auto start = std::chrono::steady_clock::now();
    constexpr int kReads = 20;
    for (int i = 0; i < kReads; ++i) {
        std::ifstream in(archive(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           kReads;
}

void report(benchmark::State& state, double ms_total, int32_t units) {
    const double per = ms_total / static_cast<double>(state.iterations());
    state.counters["units"] = units;
    state.counters["us_per_unit"] = per * 1000.0 / units;
    state.counters["x_file_read"] = per / read_reference_ms();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(archive()));
}

void BM_save_game(benchmark::State& state) {
    make_world();
    const int32_t units = unit_count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        save_game_archive(archive(), "", false);
    report(
        state,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
        units);
}

void BM_load_game(benchmark::State& state) {
    make_world();
    save_game_archive(archive(), "", false);
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh(1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        load_game_archive(archive(), false);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
    }
    report(state, ms, unit_count());
}

BENCHMARK(BM_save_game)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_game)->Unit(benchmark::kMillisecond);

} // namespace
