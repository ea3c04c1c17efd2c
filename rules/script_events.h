// Script events raised by the rules' own procedures. The script engine sits above the rules, so
// an event reaches it through this hook, which the engine sets where its event dispatch is
// defined; in a program without the script engine an event goes nowhere.
#pragma once

#include <cstdint>
#include <vector>

namespace kelm {

using TScriptEventHook = void (*)(int32_t event, const std::vector<int32_t>& params);
extern TScriptEventHook ScriptEventHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_RULES_SCRIPT_EVENTS_SINGLE_HOOKS(X) X(kelm, ScriptEventHook)

inline void raise_script_event(int32_t event, const std::vector<int32_t>& params) {
    if (ScriptEventHook) ScriptEventHook(event, params);
}

} // namespace kelm
