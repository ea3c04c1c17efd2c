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
#include <utility>
#include <vector>

namespace kelm {

tmythread* akt_thread = nullptr;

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

// A built-in that no linked area registered answers with this run-time error, which names it.
void not_available(int32_t n, tmythread& thread) {
    runtime_error(&thread, std::string(sail_function(n).name) + ": SAIL function not available");
}

} // namespace

int32_t sfce_arity(int32_t n) {
    if (n < 1 || n > kSailFunctions) return 0;
    return static_cast<int32_t>(std::strlen(sail_function(n).params));
}

void register_sail_fce(int32_t n, TSailImpl impl) {
    ensure_registered();
    if (n >= 1 && n <= kSailFunctions) impls()[static_cast<size_t>(n)] = impl;
}

bool is_sail_fce(const std::string& name, int32_t& number) {
    // sail_fce_list: the names sorted case-blind, each with its number; built once.
    static const std::vector<std::pair<std::string, int32_t>> sail_fce_list = [] {
        std::vector<std::pair<std::string, int32_t>> v;
        for (int32_t i = 1; i <= kSailFunctions; ++i)
            v.emplace_back(AsciiLower(sail_function(i).name), i);
        std::stable_sort(v.begin(), v.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        return v;
    }();
    const std::string key = AsciiLower(name);
    auto it = std::lower_bound(sail_fce_list.begin(), sail_fce_list.end(), key,
                               [](const auto& e, const std::string& k) { return e.first < k; });
    if (it == sail_fce_list.end() || it->first != key) return false;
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
    const int32_t arity = static_cast<int32_t>(std::strlen(letters));
    if (thread.psp < arity)
        throw ESailError("parameter stack holds " + std::to_string(thread.psp) + " of " +
                         std::to_string(arity) + " arguments");
    TSailArg args[8];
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
