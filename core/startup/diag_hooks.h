// What the diagnostics (debug logs, crash reports), which sit below the start-up, need of it: the
// writable folder and the program's start-up facts for the report. The programs' wiring points
// DiagFolderHook and CrashStartupInfoHook at these.
#pragma once

#include "core/diag/crash_report.h"

#include <string>

namespace kelm {

// The writable folder, chosen on first use: a log or report may come before the start-up has
// chosen it.
std::string ChosenWritableFolder();

// The start-up's facts of the moment: title, version, mod, multiplayer and the switches.
void FillCrashStartupInfo(TCrashStartupInfo& s);

} // namespace kelm
