// The strict error system. Every exception the project raises passes OnExceptionRaised (see
// exception.h) when it is made: its stack (at most 16 callers) and message are recorded, the
// previous ones kept for ten seconds, and in strict mode - during start-up and shutdown, or the
// whole run with "forcestricterrorsystem" - a crash report is written and the program ends at
// once. Exceptions that are not the project's, and fatal signals, are caught by the terminate
// handler and the signal handlers that ErrorSystemInit installs.
#pragma once

#include "core/diag/exception.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

extern std::vector<std::string> SErrorStackTrace;
extern std::vector<std::string> SPastStackTrace;
extern uint32_t SPastStackTime;
extern std::vector<std::string> SPastErrors;
extern uint32_t SPastErrorsTime;
extern std::string LastStackTraceStr;
extern std::string SErrorMessage;
extern std::atomic<bool> StrictErrorSystem; // true at program start
extern bool ForceStrictErrorSystem;
extern std::atomic<bool> IgnoreNextErrorStack;
extern std::atomic<bool> IgnoreErrors;

// Strict mode does not apply while one of these lives: for start-up code that raises and handles
// its own errors on purpose, which strict mode would otherwise turn into a crash.
class TIgnoreErrorsScope {
public:
    TIgnoreErrorsScope() : previous_(IgnoreErrors.exchange(true)) {}
    ~TIgnoreErrorsScope() { IgnoreErrors = previous_; }
    TIgnoreErrorsScope(const TIgnoreErrorsScope&) = delete;
    TIgnoreErrorsScope& operator=(const TIgnoreErrorsScope&) = delete;

private:
    bool previous_;
};

// The crash-report writer (message, show a box); set at start by the crash report.
using TGenerateErrorLogProc = void (*)(const std::string& message, bool showMessage);
extern TGenerateErrorLogProc DoGenerateErrorLog;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_DIAG_ERROR_SYSTEM_SINGLE_HOOKS(X) X(kelm, DoGenerateErrorLog)

// 35 "-".
extern const char* const SeparatorLine;

// One stack line: the address in hexadecimal, then the module and, when known, the function.
std::string StackLine(uintptr_t address);
// Fills SErrorStackTrace and LastStackTraceStr from a captured stack, moving the previous trace
// to SPastStackTrace (which forgets what is older than ten seconds).
void GetStackReport(const std::vector<uintptr_t>& stack);
// LastStackTraceStr read under the error system's lock (any thread may be recording a stack).
std::string LastStackTraceText();
// Remembers the message as SErrorMessage, moving the previous one to SPastErrors.
void RecordErrorMessage(const std::string& message);
// The hook installed into OnExceptionRaised.
void ExceptionRaised(const Exception& e);
// Writes the crash report for the recorded error (or a box when no writer is set).
void ReportCrash(bool showMessage);

// An exception that is not the project's (so the hook never saw it), caught where it would have
// counted: in strict mode its message (and the stack where it was caught) is recorded, a line
// goes to the crash log and the crash report is written; true then, and the caller ends the
// process. False, with nothing done, when strict mode does not apply.
bool ReportForeignException(const std::string& message);

// Ends the process at once; a crash, so the exit code is 3.
[[noreturn]] void ForceClose();

void CheckForceStrictErrorSystem(const std::vector<std::string>& args);
// Installs the hook, the terminate handler and the fatal-signal handlers.
void ErrorSystemInit(const std::vector<std::string>& args);
// Takes the hook out again.
void ErrorSystemDone();
// Forgets every recorded error and stack; strict mode back on (tests).
void ErrorSystemReset();

} // namespace kelm
