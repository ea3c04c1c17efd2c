// The core's start and end of the process; see module_init.h.
#include "core/startup/module_init.h"

#include "core/archive/pak_globals.h"
#include "core/diag/crash_report.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/reg_tree.h"
#include "core/text/number_words.h"
#include "core/text/wide_string.h"

#include <cstdlib>
#include <filesystem>

namespace kelm {

namespace {

// The user's locale, in the order the C library takes it.
std::string UserLocaleName() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "";
}

} // namespace

void CoreModuleInitialization() {
    SetAnsiCodePage(StartupCodePage(UserLocaleName()));
    std::vector<std::string> args;
    for (int32_t i = 0; i <= ParamCount(); ++i)
        args.push_back(ParamStr(i));
    InitCommonOpt();
    SetDotDecimalSeparator();
    ChooseWritableFolder();
    if (!WritableFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(WritableFolder + "BackupData", ec);
    }
    PDebugInit(args);
    ErrorSystemInit(args);
    CrashReportInit(args);
    InstallQuitSignals();
}

void CoreModuleFinalization() {
    // The archive stacks close while the archive registry and the logs still exist; the sound
    // system first, since its thread reads its own stacks.
    if (PSndSysDoneHook) PSndSysDoneHook();
    GlobalFinalization();
    // The archive module ends after the stacks: it logs what was read and what is still open.
    PakDone();
    DebugLogDone();
    ErrorSystemDone();
}

} // namespace kelm
