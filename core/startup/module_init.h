// What the core sets up before the main block runs the game, in its order: the registry's common
// option tree, the fixed decimal separator, the writable folder and its "BackupData/", the debug
// logs, the strict error system with its crash report, and the quit signals. The sound unit,
// which builds on the start-up's settings, starts after it: the game's wiring binds its start and
// end into the start-up's hooks.
#pragma once

namespace kelm {

// Reads the command line through ParamStr, so SetParams must have run.
void CoreModuleInitialization();
// The end of the run: flushes the logs and saves the tick log.
void CoreModuleFinalization();

} // namespace kelm
