// The built-in functions: 592 numbered entries, each a name and a string of argument letters.
// The numbers are stored in every compiled code file, so a number never changes its built-in.
// call_sail_fce takes the arguments from the calling thread's parameter stack (the last one on
// top), converts each as its letter says and runs the implementation, which writes its result
// into the thread's accumulator.
//
// Argument letters: i integer (to_int), b boolean (to_bool), s text (to_string), l list (the
// stack slot converted to a list in place; the implementation gets its first element), - the
// stack value itself. Exceptions per built-in: 99 and 100 take wide text, 535's sixth argument
// is an integer, 541's first a list, 574 and 575 take a real.
#pragma once

#include "core/diag/exception.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/values.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

constexpr int32_t kSailFunctions = 592;

// A built-in: its number (1..592), name, argument letters (see above; v a variable passed by
// reference) and the description of its arguments the editor shows.
struct TSailFunction {
    int32_t number;
    const char* name;
    const char* params;
    const char* description;
};

// The record of built-in n, 1..kSailFunctions.
const TSailFunction& sail_function(int32_t n);

// The arity of built-in n (the length of its letters); 0 outside 1..592.
int32_t sfce_arity(int32_t n);

// Raised for a built-in number outside 1..592 (a code file of a newer program).
class ESailMissingFunction : public Exception {
public:
    using Exception::Exception;
};

// One converted argument.
struct TSailArg {
    int32_t i = 0;
    bool b = false;
    double r = 0;
    std::string s;
    std::u16string w;
    const tvalue* l = nullptr; // the argument made a list
    // The argument's own slot (also for a list argument, whose value an implementation may take
    // when it is the only holder of its storage: the slot is released after the call).
    tvalue* v = nullptr;
};

// An implementation: the result slot, the calling thread and the converted arguments.
using TSailImpl = void (*)(tvalue& result, tmythread& thread, TSailArg* args);

bool is_sail_fce(const std::string& name, int32_t& number);
void call_sail_fce(int32_t n, tvalue& result, tmythread& thread);
// Resets the built-in library's game state before a mission script first runs.
void InitSailFunctions();

// Registers the implementation of built-in n; each area registers the built-ins it implements. A
// built-in without one answers with a run-time error that names it.
void register_sail_fce(int32_t n, TSailImpl impl);
// Registers the built-ins of this library (done once, on first use of the dispatcher).
void register_core_sail_functions();
void register_do_nothing_sail_functions();
// Resets of the library state that other areas own (hints, session flags, creation records),
// registered by those areas; InitSailFunctions runs them first.
std::vector<std::function<void()>>& SailLibraryResets();

} // namespace kelm
