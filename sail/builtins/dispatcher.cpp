// The dispatcher: name lookup, argument conversion and the reset of the library.
#include "sail/builtins/dispatcher.h"

#include "core/archive/pak_globals.h"
#include "core/startup/global_init.h"
#include "core/text/ascii_text.h"
#include "core/text/wide_string.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/tags.h"
#include "session/game_clock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelm {

namespace {

std::array<TSailImpl, kSailFunctions + 1>& impls() {
    static std::array<TSailImpl, kSailFunctions + 1> table{};
    return table;
}

// This library's own built-ins are registered before anything else is, so a later
// registration of the same number wins.
bool core_registered = false;

void ensure_registered() {
    if (core_registered) return;
    core_registered = true;
    register_core_sail_functions();
}

// The arity of each built-in (its letters counted once).
const std::array<uint8_t, kSailFunctions + 1>& arities() {
    static const std::array<uint8_t, kSailFunctions + 1> table = [] {
        std::array<uint8_t, kSailFunctions + 1> t{};
        for (int32_t n = 1; n <= kSailFunctions; ++n)
            t[static_cast<size_t>(n)] = static_cast<uint8_t>(std::strlen(sail_function(n).params));
        return t;
    }();
    return table;
}

// The argument records of the calls in progress, a set for each depth (a built-in may run
// script handlers that call built-ins in turn). Making eight fresh records, two strings each,
// cost more than many a built-in does: a set is kept, and a call leaves the records it used
// fresh again, so an implementation always sees fresh records past its own arguments.
constexpr size_t kArgRecords = 8;
constexpr size_t kKeptText = 1024;
using TArgSet = std::array<TSailArg, kArgRecords>;
std::vector<std::unique_ptr<TArgSet>> arg_sets;
size_t arg_depth = 0;

// The set of one call, given back however the call ends.
class TArgLease {
public:
    explicit TArgLease(int32_t used) : used_(static_cast<size_t>(used)) {
        if (arg_depth == arg_sets.size()) arg_sets.push_back(std::make_unique<TArgSet>());
        args_ = arg_sets[arg_depth++]->data();
    }
    TArgLease(const TArgLease&) = delete;
    TArgLease& operator=(const TArgLease&) = delete;
    ~TArgLease() {
        for (size_t k = 0; k < used_; ++k) {
            TSailArg& a = args_[k];
            a.i = 0;
            a.b = false;
            a.r = 0;
            a.s.clear();
            a.w.clear();
            // (A long text given once is not held on to.)
            if (a.s.capacity() > kKeptText) a.s.shrink_to_fit();
            if (a.w.capacity() > kKeptText) a.w.shrink_to_fit();
            a.l = nullptr;
            a.v = nullptr;
        }
        --arg_depth;
    }
    TSailArg* args() const { return args_; }

private:
    TSailArg* args_ = nullptr;
    size_t used_;
};

// A built-in that no linked area registered answers with this run-time error, which names it.
void not_available(int32_t n, tmythread& thread) {
    runtime_error(&thread, std::string(sail_function(n).name) + ": SAIL function not available");
}

} // namespace

int32_t sfce_arity(int32_t n) {
    if (n < 1 || n > kSailFunctions) return 0;
    return arities()[static_cast<size_t>(n)];
}

void register_sail_fce(int32_t n, TSailImpl impl) {
    ensure_registered();
    if (n >= 1 && n <= kSailFunctions) impls()[static_cast<size_t>(n)] = impl;
}

bool is_sail_fce(const std::string& name, int32_t& number) {
    // The numbers by case-blind name, built once; of two equal names the lower number holds.
    // (The compiler asks for every word it reads: one look-up, not a search among 592 names.)
    static const std::unordered_map<std::string, int32_t> sail_fce_numbers = [] {
        std::unordered_map<std::string, int32_t> m;
        for (int32_t i = 1; i <= kSailFunctions; ++i)
            m.emplace(AsciiLower(sail_function(i).name), i);
        return m;
    }();
    const auto it = sail_fce_numbers.find(AsciiLower(name));
    if (it == sail_fce_numbers.end()) return false;
    number = it->second;
    return true;
}

void call_sail_fce(int32_t n, tvalue& result, tmythread& thread) {
    akt_thread = &thread;
    if (n < 1 || n > kSailFunctions)
        throw ESailMissingFunction(
            "Map made in newer version of Kelmfront. Please update. SAIL Functions missing. " +
            std::to_string(n) + " not found!");
    ensure_registered();
    const char* letters = sail_function(n).params;
    const int32_t arity = arities()[static_cast<size_t>(n)];
    if (thread.psp < arity)
        throw ESailError("parameter stack holds " + std::to_string(thread.psp) + " of " +
                         std::to_string(arity) + " arguments");
    const TArgLease lease(arity);
    TSailArg* const args = lease.args();
    for (int32_t k = 0; k < arity; ++k) {
        tvalue& slot =
            thread.pstack[static_cast<size_t>(thread.psp - arity) + static_cast<size_t>(k)];
        TSailArg& a = args[k];
        char letter = letters[k];
        if ((n == 535 && k == 5)) letter = 'i';
        if (n == 541 && k == 0) letter = 'l';
        if ((n == 574 || n == 575) && k == 0) letter = 'r';
        switch (letter) {
        case 'i':
            a.i = to_int(slot);
            break;
        case 'b':
            a.b = to_bool(slot);
            break;
        case 's':
            a.s = to_string(slot);
            if (n == 99 || n == 100) a.w = AnsiToWide(a.s);
            break;
        case 'l':
            to_list(slot);
            a.l = &slot;
            a.v = &slot;
            break;
        case 'r':
            a.r = to_real(slot);
            break;
        default:
            a.v = &slot;
            break;
        }
    }
    if (TSailImpl impl = impls()[static_cast<size_t>(n)])
        impl(result, thread, args);
    else
        not_available(n, thread);
}

namespace {

void impl_nothing(tvalue&, tmythread&, TSailArg*) {}

} // namespace

std::vector<std::function<void()>>& SailLibraryResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

void InitSailFunctions() {
    ensure_registered();
    // The areas that own the hints, the session state and the creation records register their
    // resets here; they run before this library's own state is reset.
    for (auto& reset : SailLibraryResets())
        reset();
    dialogue_skipped = false;
    SAILTickOffset = 0;
    ResetTags();
    if (Multiplayer || LangSignature != "#GER")
        dialog_wait = 0;
    else
        dialog_wait = static_cast<int16_t>(game_speeds[current_speed & 7] / 2 + 1);
    current_speed = 4;
}

void register_do_nothing_sail_functions() {
    for (int32_t n : {23, 341, 360, 361, 363, 365, 514, 538, 539})
        register_sail_fce(n, impl_nothing);
}

} // namespace kelm
