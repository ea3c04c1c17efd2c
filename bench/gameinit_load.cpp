// Load time of the rules database: the demo database from the packed archives, and a database
// ten times its size (every rules file's sections repeated ten times) held in memory. Reported in
// milliseconds per load (the Time column; one iteration is one whole load).
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "rules/gameinit.h"

#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace kelm;

void MountDemo() {
    SetExeDir(KELM_BUILT_GAME_DIR);
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    GamePak->AddPakFile("data5", false, -1);
    kelm::test::BindGameFileHooks();
}

void BM_LoadDemoDatabase(benchmark::State& state) {
    MountDemo();
    for (auto _ : state)
        read_gameinit();
    free_gameinit();
    FreeGamePaks();
}
BENCHMARK(BM_LoadDemoDatabase)->Unit(benchmark::kMillisecond);

std::map<std::string, std::vector<uint8_t>> g_big;

void BM_LoadTenfoldDatabase(benchmark::State& state) {
    MountDemo();
    // Every rules file of the demo with its sections written ten times.
    g_big.clear();
    for (size_t i = 0; i < GamePak->Files.Count(); ++i) {
        const std::string name = AsciiLower(GamePak->Files[i].Name());
        if (name.find("gameinit\\") == std::string::npos) continue;
        auto bytes = GamePakGetMemAndReadFile(name);
        if (!bytes) continue;
        std::string text(bytes->begin(), bytes->end());
        const size_t from = text.find("GAMEINIT"), to = text.rfind("END_OF_GAMEINIT");
        if (from == std::string::npos || to == std::string::npos || to < from + 8) {
            // The animation file and the name tables are read as they are.
            g_big[name] = std::move(*bytes);
            continue;
        }
        const std::string body = text.substr(from + 8, to - from - 8);
        std::string big = "GAMEINIT\n";
        for (int k = 0; k < 10; ++k)
            big += body;
        big += "END_OF_GAMEINIT\n";
        g_big[name].assign(big.begin(), big.end());
    }
    FreeGamePaks();
    GameFileHooks.Exists = [](const std::string& n) { return g_big.count(AsciiLower(n)) > 0; };
    GameFileHooks.AssignTextFile = [](TTextFile& txt, const std::string& n) {
        auto it = g_big.find(AsciiLower(n));
        if (it != g_big.end()) txt.AssignMemory(n, it->second);
    };
    GameFileHooks.ReadFile = [](const std::string& n, bool, std::vector<uint8_t>& out) {
        auto it = g_big.find(AsciiLower(n));
        if (it == g_big.end()) return false;
        out = it->second;
        return true;
    };
    size_t bytes = 0;
    for (const auto& [n, b] : g_big)
        bytes += b.size();
    for (auto _ : state)
        read_gameinit();
    state.counters["bytes"] = static_cast<double>(bytes);
    free_gameinit();
    ResetGameFileHooks();
}
BENCHMARK(BM_LoadTenfoldDatabase)->Unit(benchmark::kMillisecond);

} // namespace
