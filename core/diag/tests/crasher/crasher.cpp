// A program that dies on purpose, for the crash report tests: `kelm_crasher <how> [words...]`
// with how one of "null" (a write through a null pointer), "throw" (an exception nobody
// catches), "raise" (the project's exception in strict mode), "abort", "watchdog" (a shutdown
// that hangs until the watchdog ends it). It carries the address map and build stamp like the
// game, so its report's stack lines name this file and its lines; the tests find the line each
// way must name by its "crash line" comment.
#include "core/diag/crash_report.h"
#include "core/diag/diag_folder.h"
#include "core/diag/error_system.h"
#include "core/diag/exception.h"
#include "core/startup/app_exit.h"
#include "core/startup/command_line.h"
#include "core/startup/diag_hooks.h"
#include "core/startup/game_folders.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

volatile int* volatile nowhere = nullptr;

[[gnu::noinline]] void WriteThroughNull() {
    *nowhere = 42; // crash line: null
}

[[gnu::noinline]] void ThrowUncaught() {
    throw std::runtime_error("nobody catches this"); // crash line: throw
}

[[gnu::noinline]] void RaiseOurs() {
    throw kelm::Exception("Crasher raised its own error"); // crash line: raise
}

[[gnu::noinline]] void Abort() {
    std::abort(); // crash line: abort
}

[[gnu::noinline]] void HangInShutdown() {
    kelm::AutoShutdownSeconds = 1;
    kelm::BeginAutoShutdown();
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace

int main(int argc, char** argv) {
    kelm::SetParams(argc, argv);
    // The report's folder and start-up facts, bound as the programs' wiring binds them.
    kelm::DiagFolderHook = kelm::ChosenWritableFolder;
    kelm::CrashStartupInfoHook = kelm::FillCrashStartupInfo;
    std::vector<std::string> args(argv, argv + argc);
    kelm::ChooseWritableFolder();
    kelm::ErrorSystemInit(args);
    kelm::CrashReportInit(args);
    kelm::CPUSpdSampleMs = 20;
    const std::string how = argc > 1 ? argv[1] : "";
    if (how == "null") WriteThroughNull();
    if (how == "throw") ThrowUncaught();
    if (how == "raise") RaiseOurs();
    if (how == "abort") Abort();
    if (how == "watchdog") HangInShutdown();
    return 0;
}
