// The temporary file that a write of the archive tools has open, so that Ctrl+C or a kill can
// remove it: an interrupted write then leaves neither a damaged archive nor debris beside it.
#pragma once

#include <string>

namespace kelm {

// Names the file being written (a path as the system takes it), or forgets it.
void SetPendingTemp(const std::string& nativePath);
void ClearPendingTemp();

// Removes the named file, if any; safe inside a signal handler.
void RemovePendingTemp();

// Handlers for SIGINT, SIGTERM and SIGHUP that remove the pending file and then pass the signal
// on to the handler that was there before (the console's, which gives the terminal back), so
// that the program still ends by that signal. A signal that is ignored stays ignored.
void InstallPendingTempCleanup();

} // namespace kelm
