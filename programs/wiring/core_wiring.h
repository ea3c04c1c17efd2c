// The core's wiring shared by every program: where the logs and crash reports go, and how the
// text readers and the GUI library find the game's files. Each program's wiring file calls what
// it needs.
#pragma once

namespace kelm {

// The diagnostics: the logs and crash reports go to the writable folder (chosen on first use)
// and the reports carry the start-up's facts.
void WireDiagnostics();

// The text readers (GameFileHooks) read through the archive stacks.
void WireGameFiles();

// WireGameFiles, and the GUI library and the scripts open files through the game's loader
// (archives first, then loose files inside the game folder).
void WireFileLoader();

// The start-up's report of a missing archive: a dialog whose Cancel ends the program.
void WireMissingArchiveDialog();

} // namespace kelm
