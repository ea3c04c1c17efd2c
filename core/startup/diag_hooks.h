// Hands the diagnostics (debug logs, crash reports), which sit below the start-up, what they need
// of it: the writable folder and the program's start-up facts for the report.
#pragma once

namespace kelm {

// Sets DiagFolderHook and CrashStartupInfoHook. Every program that links the writable folder
// does this before main starts; calling it again changes nothing.
void BindDiagHooks();

} // namespace kelm
