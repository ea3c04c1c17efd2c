// The folder that receives the debug logs ("debug/") and the crash reports ("Error_Logs/"). The
// start-up owns that choice (the game folder, else the user's data folder) and sits above the
// diagnostics, so it hands the folder down through this hook, asked each time a log or report
// needs it.
#pragma once

#include <string>

namespace kelm {

// Returns the folder with a final "/". A plain function pointer, so that it can be set while
// static objects are still being built.
using TDiagFolderHook = std::string (*)();
extern TDiagFolderHook DiagFolderHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_DIAG_DIAG_FOLDER_SINGLE_HOOKS(X) X(kelm, DiagFolderHook)

// The hook's folder; empty (the current folder) while no hook is set.
std::string DiagFolder();

} // namespace kelm
