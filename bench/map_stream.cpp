// save_map and load_map of the largest map with 5,000 units, in the binary
// ("map.bin2") and the text ("map.txt") form. Each is put beside reading the written file's bytes
// whole (the reference: the same bytes from the same disk in the same process), so the counter
// "x_file_read" says how many file reads one save or load costs.
//
// The largest map fills the hex table's whole extent of 400 rows by 521 columns: rows are
// sheared by half a hex each, so a map of 321 hexes per row and 400 rows reaches column 520 in its
// last row (and node row 922), the most the tables hold.
#include "session/mission/map_stream.h"

#include "core/archive/testing/game_file_hooks.h"
#include "core/text/file_hooks.h"
#include "map/creation_checks.h"
#include "map/hex_map.h"
#include "map/unit_creators.h"
#include "rules/unit_table.h"
#include "session/mission/headless.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace kelm;

constexpr int kWidth = 321, kHeight = 400, kUnits = 5000;

std::string folder() {
    static const std::string f = [] {
        auto p = std::filesystem::temp_directory_path() / "kelm_bench_map_stream";
        std::filesystem::create_directories(p);
        return p.string() + "/";
    }();
    return f;
}

// The rules, and a session holding the large map with its units, made once.
void make_world() {
    static bool world_made = false;
    if (world_made) return;
    world_made = true;
    // Made here, so that it goes before the archive tables it registered with at exit.
    test::BindGameFileHooks();
    static const std::unique_ptr<THeadlessGame> game =
        std::make_unique<THeadlessGame>(KELM_BUILT_GAME_DIR, false);
    // The streams are plain files in a temporary folder, rewritten between runs.
    ResetGameFileHooks();
    prepare_session(1);
    std::ofstream(folder() + "start.txt")
        << "MAIN_DEFINITIONS SIZE " << kWidth << " " << kHeight << " END_OF_MAIN_DEFINITIONS\n";
    load_map_as(folder(), "start.txt", false);
    for (int y = map->hminy; y <= map->hmaxy; ++y)
        for (int x = map->hminx[y]; x <= map->hmaxx[y]; ++x) {
            hexes[y][x].vyska2 = static_cast<uint8_t>((x * 7 + y * 3) % 40);
            hexes[y][x].teren = static_cast<uint8_t>(1 + (x + y) % 3);
        }
    int made = 0;
    for (int y = 2; y < kHeight - 2 && made < kUnits; y += 3)
        for (int c = 2; c < kWidth - 2 && made < kUnits; c += 3) {
            thumancreate h;
            h.unitcr.x = map->hminx[y] + c;
            h.unitcr.y = y;
            h.unitcr.nplaced = true;
            h.unitcr.side = 1 + made % 2;
            h.unitcr.nnat = 1;
            h.unitcr.nhp = 1000;
            h.npoh = 1;
            h.npov = 1;
            h.njmeno = "Bench";
            h.ntypxichtu = xichtgalerie;
            h.nrandomseed = made + 1;
            if (can_create_human(h) && create_human(h, false)) ++made;
        }
}

double read_reference_ms(const std::string& name) {
    const auto start = std::chrono::steady_clock::now();
    constexpr int kReads = 20;
    for (int i = 0; i < kReads; ++i) {
        std::ifstream in(folder() + name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
               .count() /
           kReads;
}

// The time of one iteration as a multiple of reading the file whole.
void report_ratio(benchmark::State& state, const std::string& name, double ms_total) {
    const double per = ms_total / static_cast<double>(state.iterations());
    state.counters["x_file_read"] = per / read_reference_ms(name);
}

void save(benchmark::State& state, bool binary) {
    make_world();
    const std::string name = binary ? "map.bin2" : "map.txt";
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        save_map_as(folder(), name, binary);
    report_ratio(state, name,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder() + name));
}

void load(benchmark::State& state, bool binary) {
    make_world();
    const std::string name = binary ? "map.bin2" : "map.txt";
    save_map_as(folder(), name, binary);
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare_session(1);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        load_map_as(folder(), name, binary);
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
    }
    report_ratio(state, name, ms);
    state.counters["units"] = unit_count();
}

void BM_save_map_binary(benchmark::State& s) {
    save(s, true);
}
void BM_save_map_text(benchmark::State& s) {
    save(s, false);
}
void BM_load_map_binary(benchmark::State& s) {
    load(s, true);
}
void BM_load_map_text(benchmark::State& s) {
    load(s, false);
}
BENCHMARK(BM_save_map_binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_save_map_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_map_binary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_map_text)->Unit(benchmark::kMillisecond);

} // namespace
