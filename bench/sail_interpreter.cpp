// The SAIL interpreter against Lua 5.2, each program beside the same algorithm written the
// plain Lua way, side by side in one run. The "ratio" counter is Lua's time divided by SAIL's
// (above 1: SAIL faster; the goal is at least 1 for the records row, and the others show where
// SAIL stands on the other shapes of work). The programs: an integer loop of the
// shape the combined records speed up (sum := sum + i * 3 mod 7) and one they do not match,
// list building (l := l ^ [i], a fresh 200-element list each time), fib(32), reading and
// appending list elements over 20,000 elements, building a 40,000-character string, and
// records built, filtered and counted per side with Replace.
// The scripts run without a step limit, as the interpreter's own speed is measured. Both sides
// are timed in the thread's processor time, so other work on a shared machine weighs on neither,
// and over the program's run alone: neither the compile (for SAIL with the decoding of its code
// into the interpreter's records) nor the making and the release of the interpreter's state (for
// SAIL, the release of what the run before left) is counted.
#include "sail/builtins/dispatcher.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/compiler/parser.h"
#include "sail/runtime/code.h"
#include "sail/runtime/decoded_code.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <lua5.2/lauxlib.h>
#include <lua5.2/lua.h>
#include <lua5.2/lualib.h>

namespace {

using namespace kelm;

constexpr int32_t kLoop = 1000000;
constexpr int32_t kListLength = 200;
constexpr int32_t kLists = 200;

// for i := 1 to count do body; variables: frame slots 1 (i), 2 (sum or list)
std::vector<int32_t> Loop(int32_t count, const std::vector<int32_t>& body, bool list) {
    std::vector<int32_t> c = {LD_INT, 0, PPUSH, PPUSH};
    // (Word by word: g++ 12 warns falsely about inserting a brace list at the end.)
    auto add = [&c](std::initializer_list<int32_t> words) {
        for (int32_t w : words)
            c.push_back(w);
    };
    if (list) add({LD_ADDR_VAR, 0, 2, 0, PUSH, EMPTY, ST_TO_ADDR});
    add({LD_ADDR_VAR, 0, 1, 0, PUSH, DOUBLE, LD_INT, 1, DEC, ST_TO_ADDR, LD_INT, count, PUSH});
    const int32_t top = static_cast<int32_t>(c.size());
    add({FOR_TO, IFFALSE, -1});
    const size_t exitWord = c.size() - 1;
    c.insert(c.end(), body.begin(), body.end());
    add({GO, top});
    c[exitWord] = static_cast<int32_t>(c.size());
    add({POP, POP, END});
    return c;
}

// Loads the code words as the program, ready to run.
void LoadSail(const std::vector<int32_t>& code) {
    CloseSAIL();
    prg = code;
    addrp = static_cast<int32_t>(code.size());
    startingblock = std::make_unique<ttrigger>();
    SAIL_prepare_script();
    // The code's decoding into the interpreter's records belongs to the load, as Lua's
    // compiling of its chunk does, which is not timed either: done here, not in the first run.
    decoded_code();
}

// Runs the loaded program's starting block to its end.
void RunSail() {
    SailStepLimit = 0;
    SailStepsLeft = 0;
    tick = 0;
    SAIL_tick();
}

const std::vector<int32_t> kIntBody = {LD_ADDR_VAR, 0,      2, 0,   PUSH, LD_VAR,    0,      2, 0,
                                       PUSH,        LD_VAR, 0, 1,   0,    PUSH,      LD_INT, 3, MUL,
                                       PUSH,        LD_INT, 7, MOD, PLUS, ST_TO_ADDR};
const std::vector<int32_t> kListBody = {LD_ADDR_VAR, 0,     2,    0,      PUSH,      LD_VAR, 0,
                                        2,           0,     PUSH, LD_VAR, 0,         1,      0,
                                        PUSH,        EMPTY, LIST, ADD,    ST_TO_ADDR};

// The list loop: kLists times a fresh list of kListLength elements.
std::vector<int32_t> ListProgram() {
    std::vector<int32_t> inner = Loop(kListLength, kListBody, true);
    inner.pop_back(); // no END: the outer loop repeats it
    std::vector<int32_t> c;
    for (int32_t k = 0; k < kLists; ++k) {
        for (int32_t w : inner)
            c.push_back(w);
        // relocate the jumps of this copy
        const int32_t base = static_cast<int32_t>(c.size() - inner.size());
        for (size_t i = static_cast<size_t>(base); i < c.size();)
            if (c[i] == GO || c[i] == IFFALSE) {
                c[i + 1] += base;
                i += 2;
            } else {
                i += static_cast<size_t>(instruction_length(c[i]));
            }
        c.insert(c.end(), {PPOPN, 2});
    }
    c.push_back(END);
    return c;
}

// The processor time this thread has used, in seconds.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

template <typename F> double Seconds(F f) {
    const double t0 = ThreadSeconds();
    f();
    return ThreadSeconds() - t0;
}

// The run of the chunk, without the making of the state, the compiling of the chunk and the
// closing of the state (as a SAIL run is timed without its compile, its start and the release
// of what the run before left).
double LuaSeconds(const char* chunk) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_loadstring(L, chunk) != 0) std::abort();
    const double seconds = Seconds([&] {
        if (lua_pcall(L, 0, LUA_MULTRET, 0) != 0) std::abort();
    });
    lua_close(L);
    return seconds;
}

void BM_IntegerLoop(benchmark::State& state) {
    const auto code = Loop(kLoop, kIntBody, false);
    double sail = 0, lua = 0;
    for (auto _ : state) {
        LoadSail(code);
        sail += Seconds([] { RunSail(); });
        lua += LuaSeconds("local sum = 0 for i = 1, 1000000 do sum = sum + i * 3 % 7 end");
    }
    state.counters["sail_ms"] = sail * 1000 / state.iterations();
    state.counters["lua_ms"] = lua * 1000 / state.iterations();
    state.counters["ratio"] = lua / sail;
}
BENCHMARK(BM_IntegerLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListBuilding(benchmark::State& state) {
    const auto code = ListProgram();
    double sail = 0, lua = 0;
    for (auto _ : state) {
        LoadSail(code);
        sail += Seconds([] { RunSail(); });
        // The plain Lua way: the table grows in place.
        lua += LuaSeconds("for k = 1, 200 do local l = {} for i = 1, 200 do "
                          "l[#l + 1] = i end end");
    }
    state.counters["sail_ms"] = sail * 1000 / state.iterations();
    state.counters["lua_ms"] = lua * 1000 / state.iterations();
    state.counters["ratio"] = lua / sail;
}
BENCHMARK(BM_ListBuilding)->Unit(benchmark::kMillisecond)->Iterations(3);

// Compiles a SAIL module (its starting block is the program); false on a compile error.
bool CompileSail(const std::string& text) {
    mission_source_codes = {"+bench"};
    mission_libary_source_codes.clear();
    CloseSAIL();
    InitCompiler();
    module_number = 0;
    bool ok = false;
    try {
        open_text(text);
        ok = module(false, "bench");
        close_file();
        CloseCompiler();
        ok = ok && link();
    } catch (const Exception&) {
        ok = false;
    }
    close_file();
    CloseLinker();
    if (!ok) return false;
    compiled = true;
    count_vars();
    PrepareToRun();
    return true;
}

// Readies the compiled module for a run from its start (the variables of the run before
// released).
void PrepareCompiled() {
    SAIL_prepare_script();
    InitSailFunctions();
    decoded_code();
}

// The SAIL program and the Lua chunk of one case, timed side by side.
void SideBySide(benchmark::State& state, const std::string& sail, const char* lua) {
    if (!CompileSail(sail)) {
        state.SkipWithError("the SAIL program did not compile");
        return;
    }
    double sailSeconds = 0, luaSeconds = 0;
    for (auto _ : state) {
        PrepareCompiled();
        sailSeconds += Seconds([] { RunSail(); });
        luaSeconds += LuaSeconds(lua);
    }
    CloseSAIL();
    state.counters["sail_ms"] = sailSeconds * 1000 / state.iterations();
    state.counters["lua_ms"] = luaSeconds * 1000 / state.iterations();
    state.counters["ratio"] = luaSeconds / sailSeconds;
}

void BM_IntegerLoopUncombined(benchmark::State& state) {
    SideBySide(state,
               "var i, x, y;\nstarting\nbegin\n  x := 0; y := 0;\n"
               "  for i := 1 to 1000000 do\n  begin\n    x := (x + i) mod 1000 + i div 3;\n"
               "    if x > 500 then y := y + 1;\n  end;\nend;\n",
               "local x, y = 0, 0 for i = 1, 1000000 do x = (x + i) % 1000 + math.floor(i / 3) "
               "if x > 500 then y = y + 1 end end");
}
BENCHMARK(BM_IntegerLoopUncombined)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Fib32(benchmark::State& state) {
    SideBySide(state,
               "var r;\nfunction fib(n);\nbegin\n  if n < 2 then result := n\n"
               "  else result := fib(n - 1) + fib(n - 2);\nend;\n"
               "starting r := fib(32);\n",
               "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) "
               "end local r = fib(32)");
}
BENCHMARK(BM_Fib32)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListReadAppend20000(benchmark::State& state) {
    SideBySide(state,
               "var i, l, s;\nstarting\nbegin\n  l := []; s := 0;\n"
               "  for i := 1 to 20000 do l := l ^ [i];\n"
               "  for i := 1 to 20000 do s := s + l[i];\nend;\n",
               "local l, s = {}, 0 for i = 1, 20000 do l[#l + 1] = i end "
               "for i = 1, 20000 do s = s + l[i] end");
}
BENCHMARK(BM_ListReadAppend20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// 20,000 records of a unit number, a side (1..9) and a strength, built by Replace into a list
// made ahead, filtered by strength into a new list, and counted per side by Replace.
void BM_RecordsFilterCount(benchmark::State& state) {
    SideBySide(state,
               "var i, r, recs, kept, counts;\nstarting\nbegin\n  recs := [];\n"
               "  for i := 1 to 20000 do recs := recs ^ [0];\n"
               "  for i := 1 to 20000 do recs := Replace(recs, i, [i, i mod 9 + 1, i mod 100]);\n"
               "  kept := [];\n  for r in recs do if r[3] > 30 then kept := kept ^ [r];\n"
               "  counts := [0, 0, 0, 0, 0, 0, 0, 0, 0];\n"
               "  for r in kept do counts := Replace(counts, r[2], counts[r[2]] + 1);\nend;\n",
               "local recs = {} for i = 1, 20000 do recs[#recs + 1] = 0 end "
               "for i = 1, 20000 do recs[i] = {i, i % 9 + 1, i % 100} end "
               "local kept = {} for _, r in ipairs(recs) do if r[3] > 30 then "
               "kept[#kept + 1] = r end end "
               "local counts = {0, 0, 0, 0, 0, 0, 0, 0, 0} "
               "for _, r in ipairs(kept) do counts[r[2]] = counts[r[2]] + 1 end");
}
BENCHMARK(BM_RecordsFilterCount)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_String40000(benchmark::State& state) {
    SideBySide(state,
               "var i, s;\nstarting\nbegin\n  s := '';\n"
               "  for i := 1 to 40000 do s := s & 'x';\nend;\n",
               "local s = '' for i = 1, 40000 do s = s .. 'x' end");
}
BENCHMARK(BM_String40000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
