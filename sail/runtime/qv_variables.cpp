// Built-in variable access, and the variables that need no world: the script tick, the game
// speed, the script random seed, the dialogue flag and the build marks.
#include "sail/runtime/qv_variables.h"

#include "core/startup/global_init.h"
#include "core/text/ascii_text.h"
#include "rules/random_streams.h"
#include "sail/runtime/interpreter.h"
#include "session/game_clock.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kelm {

namespace {

// Routes each access to a built-in variable through a table of reader and writer function pointers
// indexed by the variable's number. The first use of access() fills in the variables served from
// here, and other code adds its own through register_sail_variable. Reads and writes by number
// check the range, then call the registered function or raise a run-time error naming the variable
// when its slot is empty. is_sail_var turns a name into the number that the other calls take.
struct TAccess {
    TSailVarReader reader = nullptr;
    TSailVarWriter writer = nullptr;
};

void register_core_variables();

// A function-local static is built on first use, so a registration made during another file's
// static initialisation still finds a constructed table.
std::array<TAccess, kSailVariables + 1>& table() {
    static std::array<TAccess, kSailVariables + 1> entries{};
    return entries;
}

// The table with this library's own variables registered first, so a later registration of
// the same number wins.
bool core_registered = false;

std::array<TAccess, kSailVariables + 1>& access() {
    if (!core_registered) {
        // Set before registering, because register_sail_variable calls access() again and would
        // otherwise recurse without end.
        core_registered = true;
        register_core_variables();
    }
    return table();
}

void read_tick(tvalue& out) {
    // Unsigned arithmetic wraps where signed overflow would be undefined. If a script writes 600
    // at tick 1000, the offset becomes -400, and at tick 1010 it reads 610.
    set_int(out, static_cast<int32_t>(static_cast<uint32_t>(tick) +
                                      static_cast<uint32_t>(SAILTickOffset)));
}
void write_tick(const tvalue& v) {
    // The script tick continues from the value written.
    SAILTickOffset =
        static_cast<int32_t>(static_cast<uint32_t>(to_int(v)) - static_cast<uint32_t>(tick));
}
void read_multiplayer(tvalue& out) {
    set_bool(out, Multiplayer);
}
void read_dialogue_skipped(tvalue& out) {
    set_bool(out, dialogue_skipped);
}
void write_dialogue_skipped(const tvalue& v) {
    dialogue_skipped = to_bool(v);
}
void read_end_allowed(tvalue& out) {
    set_bool(out, end_the_mission_allowed);
}
void write_end_allowed(const tvalue& v) {
    end_the_mission_allowed = to_bool(v);
}
void read_game_speed(tvalue& out) {
    set_int(out, current_speed);
}
void write_game_speed(const tvalue& v) {
    current_speed = to_int(v);
}
void read_randseed(tvalue& out) {
    set_int(out, randomseed(TRandStream::sail));
}
void write_randseed(const tvalue& v) {
    randomseed(TRandStream::sail) = to_int(v);
}
void read_one(tvalue& out) {
    set_int(out, 1);
}
void read_zero(tvalue& out) {
    set_int(out, 0);
}

// The numbers given no writer are marked in svar_readonly, so write_sail_variable returns before
// it would look for one.
void register_core_variables() {
    register_sail_variable(1, read_tick, write_tick);
    register_sail_variable(4, read_multiplayer, nullptr);
    register_sail_variable(57, read_end_allowed, write_end_allowed);
    register_sail_variable(59, read_dialogue_skipped, write_dialogue_skipped);
    register_sail_variable(65, read_game_speed, write_game_speed);
    register_sail_variable(66, read_randseed, write_randseed);
    register_sail_variable(83, read_one, nullptr);
    register_sail_variable(84, read_zero, nullptr);
}

void not_available(int32_t n) {
    runtime_error(this_thread,
                  std::string("built-in variable ") + svar_names[n] + " is not available");
}

} // namespace

void register_sail_variable(int32_t n, TSailVarReader reader, TSailVarWriter writer) {
    if (n < 1 || n > kSailVariables) return;
    access()[static_cast<size_t>(n)] = {reader, writer};
}

bool is_sail_var(const std::string& name, int32_t& number) {
    static const std::vector<std::pair<std::string, int32_t>> sail_var_list = [] {
        std::vector<std::pair<std::string, int32_t>> v;
        for (int32_t i = 1; i <= kSailVariables; ++i)
            v.emplace_back(AsciiLower(svar_names[i]), i);
        std::sort(v.begin(), v.end());
        return v;
    }();
    // Both sides are lowered, so ASCII letter case does not matter. Numbers start at 1, so the
    // pair (key, 0) sorts just before the entry of that name and lower_bound lands on it. On a
    // miss, number is left untouched.
    const std::string key = AsciiLower(name);
    auto it = std::lower_bound(sail_var_list.begin(), sail_var_list.end(),
                               std::make_pair(key, int32_t{0}));
    if (it == sail_var_list.end() || it->first != key) return false;
    number = it->second;
    return true;
}

void read_sail_variable(int32_t n, tvalue& out) {
    // Cleared first, so the early return and a missing reader both leave the result undefined.
    finalize_var(out);
    if (n < 1 || n > kSailVariables || n == 10) return;
    if (TSailVarReader r = access()[static_cast<size_t>(n)].reader)
        r(out);
    else
        not_available(n);
}

void write_sail_variable(int32_t n, const tvalue& value) {
    if (n < 1 || n > kSailVariables || svar_readonly[n]) return;
    if (TSailVarWriter w = access()[static_cast<size_t>(n)].writer)
        w(value);
    else
        not_available(n);
}

} // namespace kelm
