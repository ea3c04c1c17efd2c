// The error channel of the scripting layer: script errors and panics are routed to one installable
// callback (the GUI's script-error dialog); with error boxes switched off nothing is shown.
#pragma once

#include <string>

namespace kelm {

// The callback gets the type ("CFE", "LUAPanic", ...), the message and the Lua state (or null).
using TSError_Callback = void (*)(const std::string& type, const std::string& message, void* L);

extern bool SError_Allowed;
extern TSError_Callback SError_Callback;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_DIAG_SERR_SINGLE_HOOKS(X) X(kelm, SError_Callback)

void SError(const std::string& type, const std::string& message, void* L);

} // namespace kelm
