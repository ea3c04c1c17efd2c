// The core's wiring shared by every program; see core_wiring.h.
#include "programs/wiring/core_wiring.h"

#include "core/archive/file_loader.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/crash_report.h"
#include "core/diag/diag_folder.h"
#include "core/startup/diag_hooks.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"

namespace kelm {

// Points the core's global hooks at the functions that serve them; no file is read and no report
// written here, since a bound function runs only when its hook is called. Each function is plain
// assignment, so repeating a call just binds the same targets again.
void WireDiagnostics() {
    DiagFolderHook = ChosenWritableFolder;
    CrashStartupInfoHook = FillCrashStartupInfo;
}

void WireGameFiles() {
    GameFileHooks.Exists = GameStackFileExists;
    GameFileHooks.AssignTextFile = GamePakAssignTextFile;
    GameFileHooks.FaceAssignTextFile = FacePakAssignTextFile;
    GameFileHooks.ReadFile = GameStackReadFile;
    GameFileHooks.AbsoluteName = GameStackAbsoluteName;
}

void WireFileLoader() {
    // Included here, so a program that calls WireFileLoader needs no separate WireGameFiles call.
    WireGameFiles();
    CustomFileLoader = QV_FileLoader;
    CustomSystemFileExists = QV_CustomSystemFileExists;
}

void WireMissingArchiveDialog() {
    NotFoundDialog = _NotFoundDialog;
}

} // namespace kelm
