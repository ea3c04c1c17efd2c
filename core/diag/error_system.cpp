// The strict error system; see error_system.h.
#include "core/diag/error_system.h"

#include "core/diag/debug_log.h"
#include "core/diag/diag_box.h"
#include "core/diag/module_info.h"
#include "platform/ascii_text.h"
#include "platform/clock.h"
#include "platform/process.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <exception>
#include <execinfo.h>
#include <memory>
#include <mutex>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

namespace kelm {

std::vector<std::string> SErrorStackTrace;
std::vector<std::string> SPastStackTrace;
uint32_t SPastStackTime = 0;
std::vector<std::string> SPastErrors;
uint32_t SPastErrorsTime = 0;
std::string LastStackTraceStr;
std::string SErrorMessage;
std::atomic<bool> StrictErrorSystem{true};
bool ForceStrictErrorSystem = false;
std::atomic<bool> IgnoreNextErrorStack{false};
std::atomic<bool> IgnoreErrors{false};
TGenerateErrorLogProc DoGenerateErrorLog = nullptr;
const char* const SeparatorLine = "-----------------------------------";

namespace {

constexpr uint32_t kKeepPastMs = 10000;

// Timed, so that a thread that dies while another holds it still gets its report written.
std::recursive_timed_mutex ErrorMutex;
constexpr auto kErrorLockWait = std::chrono::seconds(2);
thread_local bool InHook = false;
std::atomic<bool> Dying{false};
std::terminate_handler PreviousTerminate = nullptr;

std::string Demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// The module text of an address: " " + module file name and, from the module's address map,
// the source file and line; then its offset inside the module and the function when the module
// exports its name.
std::string ModuleAddrInfo(uintptr_t address) {
    std::string text = GetModuleAddrInfo(address);
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fname) return text;
    char buf[64];
    std::snprintf(
        buf, sizeof buf, " +0x%lx",
        static_cast<unsigned long>(address - reinterpret_cast<uintptr_t>(info.dli_fbase)));
    text += buf;
    if (info.dli_sname) {
        std::snprintf(
            buf, sizeof buf, "+0x%lx",
            static_cast<unsigned long>(address - reinterpret_cast<uintptr_t>(info.dli_saddr)));
        text += " " + Demangle(info.dli_sname) + buf;
    }
    return text;
}

// The stack from the frame `from` on: that frame exactly (a fault's own instruction), its callers
// one byte back (return addresses, see Exception). Without `from` (0), the callers of the one
// calling this.
void RecordStack(uintptr_t from) {
    void* frames[MAX_STACK_LENGTH + 8];
    int n = backtrace(frames, MAX_STACK_LENGTH + 8);
    std::vector<uintptr_t> stack;
    int first = 2; // this helper and its caller (the handler)
    if (from != 0) {
        // The interrupted frame follows the handler and the kernel's return trampoline.
        for (int i = 0; i < n; ++i)
            if (reinterpret_cast<uintptr_t>(frames[i]) == from) first = i + 1;
        stack.push_back(from);
    }
    for (int i = first; i < n && static_cast<int>(stack.size()) <= MAX_STACK_LENGTH; ++i)
        stack.push_back(reinterpret_cast<uintptr_t>(frames[i]) - 1);
    GetStackReport(stack);
}

void RecordStackHere() {
    RecordStack(0);
}

// The instruction a signal interrupted.
uintptr_t InterruptedAt(void* context) {
    if (!context) return 0;
    const auto* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

void TerminateHandler() {
    std::string message = "Unknown Error";
    bool ours = false;
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const Exception& e) {
            ours = true;
            message = e.Message();
        } catch (const std::exception& e) {
            message = e.what();
        } catch (...) {
        }
    } else {
        message = "Terminate called without an exception";
    }
    {
        std::unique_lock lock(ErrorMutex, kErrorLockWait);
        // The project's exceptions recorded their stack when made; for the rest, where we are
        // now is the best that is left.
        if (!ours) RecordStackHere();
        if (!ours || SErrorMessage != message) RecordErrorMessage(message);
    }
    DebugLog(LOG_CRASH, "Unhandled exception: " + message);
    ReportCrash(true);
    ForceClose();
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV (access violation)";
    case SIGBUS:
        return "SIGBUS (bus error)";
    case SIGFPE:
        return "SIGFPE (arithmetic fault)";
    case SIGILL:
        return "SIGILL (illegal instruction)";
    case SIGABRT:
        return "SIGABRT (abort)";
    default:
        return "fatal signal";
    }
}

void FatalSignalHandler(int sig, siginfo_t* info, void* context) {
    // A second fault while reporting the first ends the process without another word.
    if (Dying.exchange(true)) _exit(platform::kExitCrash);
    char text[160];
    std::snprintf(text, sizeof text, "Fatal signal %s at address %p", SignalName(sig),
                  info ? info->si_addr : nullptr);
    // Not all of this is async-signal-safe; the process is lost anyway and a report is worth the
    // risk. The box is not shown from here. The stack starts at the faulting instruction itself.
    const uintptr_t at = InterruptedAt(context);
    if (at != 0)
        RecordStack(at);
    else
        RecordStackHere();
    RecordErrorMessage(text);
    ReportCrash(false);
    std::fprintf(stderr, "%s\n", text);
    _exit(platform::kExitCrash);
}

void InstallSignalHandlers() {
    // An own stack, so that a stack overflow can still be reported.
    static std::vector<char> altStack(1 << 16);
    stack_t ss{};
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = FatalSignalHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(sig, &sa, nullptr);
}

} // namespace

std::string StackLine(uintptr_t address) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(address));
    return buf + ModuleAddrInfo(address);
}

void GetStackReport(const std::vector<uintptr_t>& stack) {
    std::unique_lock lock(ErrorMutex, kErrorLockWait);
    const uint32_t now = platform::GetTickCount();
    if (!SPastStackTrace.empty() && now - SPastStackTime > kKeepPastMs) SPastStackTrace.clear();
    if (!SErrorStackTrace.empty()) {
        SPastStackTrace.push_back(SeparatorLine);
        SPastStackTrace.insert(SPastStackTrace.end(), SErrorStackTrace.begin(),
                               SErrorStackTrace.end());
        SPastStackTime = now;
    }
    SErrorStackTrace.clear();
    LastStackTraceStr.clear();
    // The raise point and at most 16 callers.
    const size_t count = std::min(stack.size(), static_cast<size_t>(MAX_STACK_LENGTH + 1));
    for (size_t i = 0; i < count; ++i) {
        std::string line = StackLine(stack[i]);
        SErrorStackTrace.push_back(line);
        if (!LastStackTraceStr.empty()) LastStackTraceStr += '\r';
        LastStackTraceStr += line;
    }
}

std::string LastStackTraceText() {
    std::unique_lock lock(ErrorMutex, kErrorLockWait);
    return LastStackTraceStr;
}

void RecordErrorMessage(const std::string& message) {
    std::unique_lock lock(ErrorMutex, kErrorLockWait);
    const uint32_t now = platform::GetTickCount();
    if (!SPastErrors.empty() && now - SPastErrorsTime > kKeepPastMs) SPastErrors.clear();
    if (!SErrorMessage.empty()) {
        SPastErrors.push_back(SeparatorLine);
        SPastErrors.push_back(SErrorMessage + "\r");
        SPastErrorsTime = now;
    }
    SErrorMessage = message.empty() ? "Unknown Error" : message;
}

void ExceptionRaised(const Exception& e) {
    // An exception made while the hook runs passes untouched.
    if (InHook) return;
    InHook = true;
    try {
        if (IgnoreNextErrorStack.exchange(false)) {
            // Raised again with a new message: the stack of the first fault stays.
        } else {
            try {
                GetStackReport(e.Stack());
            } catch (const std::exception& err) {
                ShowDiagBox("Error System",
                            std::string("Error Getting StackTrace.\r\r") + err.what(),
                            DiagBoxKind::Error);
            }
        }
        RecordErrorMessage(e.Message());
    } catch (...) {
    }
    InHook = false;
    if (IgnoreErrors || !(StrictErrorSystem || ForceStrictErrorSystem)) return;
    InHook = true;
    ReportCrash(true);
    ForceClose();
}

void ReportCrash(bool showMessage) {
    std::string message;
    {
        std::unique_lock lock(ErrorMutex, kErrorLockWait);
        message = SErrorMessage;
    }
    if (DoGenerateErrorLog) {
        try {
            DoGenerateErrorLog(message, showMessage);
            return;
        } catch (...) {
            // Fall through to the plain box: the report itself failed.
        }
    }
    ShowDiagBox("Error System", message + "\r\rStack Trace:\r" + LastStackTraceStr,
                DiagBoxKind::Error);
}

bool ReportForeignException(const std::string& message) {
    if (IgnoreErrors || !(StrictErrorSystem || ForceStrictErrorSystem)) return false;
    {
        std::unique_lock lock(ErrorMutex, kErrorLockWait);
        // Without this the report would show the stack of some earlier, unrelated exception.
        RecordStackHere();
        RecordErrorMessage(message);
    }
    DebugLog(LOG_CRASH, "Unhandled exception: " + SErrorMessage);
    ReportCrash(true);
    return true;
}

void ForceClose() {
    platform::TerminateProcess(platform::kExitCrash);
}

void CheckForceStrictErrorSystem(const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i) {
        if (platform::AsciiLower(args[i]) == "forcestricterrorsystem")
            ForceStrictErrorSystem = true;
    }
}

void ErrorSystemInit(const std::vector<std::string>& args) {
    // backtrace() loads its unwinder on first use; do that now rather than inside a handler.
    void* warm[2];
    backtrace(warm, 2);
    CheckForceStrictErrorSystem(args);
    // The maps are read now: a crash may leave too little to read them with.
    LoadOwnExeMap();
    GetModuleInfo();
    OnExceptionRaised = ExceptionRaised;
    PreviousTerminate = std::set_terminate(TerminateHandler);
    InstallSignalHandlers();
}

void ErrorSystemDone() {
    OnExceptionRaised = nullptr;
    if (PreviousTerminate) std::set_terminate(PreviousTerminate);
}

void ErrorSystemReset() {
    std::unique_lock lock(ErrorMutex, kErrorLockWait);
    SErrorStackTrace.clear();
    SPastStackTrace.clear();
    SPastErrors.clear();
    LastStackTraceStr.clear();
    SErrorMessage.clear();
    SPastStackTime = SPastErrorsTime = 0;
    StrictErrorSystem = true;
    ForceStrictErrorSystem = false;
    IgnoreNextErrorStack = false;
    IgnoreErrors = false;
}

} // namespace kelm
