// Compiling a generated 10,000-line mission (functions, tasks, loops, lists and built-in calls)
// with the SAIL compiler and linker; the "ms" counter is the time of one compile (goal: under
// 200 ms). BM_CompileNames compiles a module of 10,000, 50,000 and 100,000 variables in one
// scope, used 0.25 times each (about as many as the code area takes at 100,000): the time per name
// ("us_per_name") stays flat as the names grow. BM_ToolCompile10000Lines is the same mission as a
// mission maker compiles it, `kelm_sail compile` on a mission folder, writing its outputs: the
// "wall_ms" counter is the wall time of one such compile (goal: under 150 ms).
// BM_ProgramCompile10000Lines starts the kelm_sail program for it, so its "wall_ms" also holds the
// process's start and the loading of its libraries.
#include "platform/spawn.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/idents.h"
#include "sail/compiler/lexer.h"
#include "sail/compiler/parser.h"
#include "sail/runtime/code.h"
#include "tools/sail/sail_tool.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string Mission(int32_t lines) {
    std::string s = "var total, names;\n";
    int32_t n = 1;
    int32_t f = 0;
    while (n < lines) {
        ++f;
        s += "function f" + std::to_string(f) + "(a, var b);\nvar i, l;\nbegin\n";
        s += "  l := [a, b, 'text " + std::to_string(f) + "', 2.5];\n";
        s += "  for i := 1 to 10 do begin\n";
        s += "    if i mod 3 = 0 then b := b + Rand(1, 6) * a else b := b - 1;\n";
        s += "    l := l ^ [i];\n  end;\n";
        s += "  case a of 1..5: total := total + 1; 6: total := total - 1; else total := 0; "
             "end;\n";
        s += "  result := l[2] + b div 2;\nend;\n";
        s += "every 0$" + std::to_string(f % 50 + 1) + " + " + std::to_string(f) +
             " do\nvar x;\nbegin\n  x := f" + std::to_string(f) +
             "(3, total); DebugLog(x & ' ' & tick);\n  enable;\nend;\n";
        n += 17;
    }
    return s;
}

void BM_Compile10000Lines(benchmark::State& state) {
    using namespace kelm;
    const std::string text = Mission(10000);
    mission_source_codes = {"+bench"};
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        InitCompiler();
        module_number = 0;
        open_text(text);
        const bool ok = module(false, "bench");
        close_file();
        CloseCompiler();
        const bool linked = ok && link();
        CloseLinker();
        count_vars();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        if (!linked) state.SkipWithError("the generated mission did not compile");
        benchmark::DoNotOptimize(addrp);
    }
    state.counters["ms"] = total / static_cast<double>(state.iterations());
    state.counters["code_words"] = addrp;
}
BENCHMARK(BM_Compile10000Lines)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ToolCompile10000Lines(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("kelm_bench_sail_compile_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "bench.src", std::ios::binary) << Mission(10000);
    const std::vector<std::string> args = {"compile", "--dir", dir.string(), "--sources", "+bench"};
    double total = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        const auto t0 = std::chrono::steady_clock::now();
        const int code = kelm::RunSailTool(args, out, err);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        if (code != 0) state.SkipWithError(("kelm_sail compile failed: " + err.str()).c_str());
    }
    state.counters["wall_ms"] = total / static_cast<double>(state.iterations());
    state.counters["code_bytes"] = static_cast<double>(fs::file_size(dir / "code.bin"));
    fs::remove_all(dir);
}
BENCHMARK(BM_ToolCompile10000Lines)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_ProgramCompile10000Lines(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("kelm_bench_sail_program_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "bench.src", std::ios::binary) << Mission(10000);
    const std::vector<std::string> args = {KELM_SAIL_PROGRAM, "compile",   "--dir",
                                           dir.string(),      "--sources", "+bench"};
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const kelm::platform::StartedProcess run = kelm::platform::StartProcess(args, true, true);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        if (!run.Started || run.ExitCode != 0)
            state.SkipWithError(("kelm_sail compile failed: " + run.Error).c_str());
    }
    state.counters["wall_ms"] = total / static_cast<double>(state.iterations());
    fs::remove_all(dir);
}
BENCHMARK(BM_ProgramCompile10000Lines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

std::string ManyNames(int32_t names) {
    std::string s;
    for (int32_t i = 0; i < names; i += 10) {
        s += "var";
        for (int32_t k = i; k < i + 10; ++k)
            s += (k == i ? " Name" : ", Name") + std::to_string(k);
        s += ";\n";
    }
    // One use per four names, five to a statement, spread over the whole scope.
    s += "starting\nbegin\n";
    uint32_t state = 7;
    for (int32_t i = 0; i < names / 20; ++i) {
        s += "  DebugLog(";
        for (int32_t k = 0; k < 5; ++k) {
            state = state * 1103515245u + 12345u;
            s += (k ? " + NAME" : "name") +
                 std::to_string((state >> 8) % static_cast<uint32_t>(names));
        }
        s += ");\n";
    }
    return s + "end;\n";
}

void BM_CompileNames(benchmark::State& state) {
    using namespace kelm;
    const int32_t names = static_cast<int32_t>(state.range(0));
    const std::string text = ManyNames(names);
    mission_source_codes = {"+bench"};
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        InitCompiler();
        module_number = 0;
        open_text(text);
        bool ok = false;
        try {
            ok = module(false, "bench");
            close_file();
            CloseCompiler();
            ok = ok && link();
        } catch (const Exception& e) {
            state.SkipWithError(e.what());
        }
        close_file();
        CloseLinker();
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        if (!ok) state.SkipWithError("the generated module did not compile");
    }
    const double ms = total / static_cast<double>(state.iterations());
    state.counters["ms"] = ms;
    state.counters["us_per_name"] = ms * 1000.0 / names;
}
BENCHMARK(BM_CompileNames)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
