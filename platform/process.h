// Process services: processor affinity, host and user names, process times and the ways the
// process ends (normal end, fatal exit with a message, crash exit).
//
// Every ending goes through one replaceable hook first, so tests can watch a fatal path without
// losing the test process; the real ending never returns.
#pragma once

#include <cstdint>
#include <string>

namespace kelm::platform {

// Exit codes: 0 only for a normal end.
constexpr int kExitNormal = 0;
constexpr int kExitFatal = 2;
constexpr int kExitCrash = 3;

// The processors this process may run on now, and the processors available to the program: the
// online ones it was allowed to use when it first asked (so "taskset" and a container's processor
// set are honoured, and pinning the process later does not shrink them). One bit per processor
// number (bit n = CPU n). Returns false when they cannot be read.
bool GetProcessAffinityMask(uint64_t& processMask, uint64_t& systemMask);
// Restricts the process (every thread of it) to the processors of the mask; false on failure.
bool SetProcessAffinityMask(uint64_t mask);
int32_t GetProcessorCount();

// The machine's host name and the login name of the user; empty when unknown.
std::string GetComputerName();
std::string GetUserName();

int32_t GetCurrentProcessId();
bool ProcessExists(int32_t pid);
// Kernel and user time of a process in 100-nanosecond units; false when it cannot be read.
bool GetProcessTimes(int32_t pid, uint64_t& kernelTime, uint64_t& userTime);

// The hook every ending calls first. A test hook may throw to unwind back into the test; when
// the hook returns, the process ends as asked.
using ProcessEndHook = void (*)(int exitCode, const std::string& message);
// Installs a hook (nullptr: none) and returns the one it replaces.
ProcessEndHook SetProcessEndHook(ProcessEndHook hook);

// Fatal exit: shows the message in a box captioned "Fatal Application Exit" (never waiting
// where boxes may not wait) and ends the process at once with the exit code.
[[noreturn]] void FatalAppExit(const std::string& message, int exitCode = kExitFatal);
// Ends the process at once with the exit code and no message.
[[noreturn]] void TerminateProcess(int exitCode);

// Opens a document with the desktop's default viewer (xdg-open, started directly, never through
// a shell) when there is a desktop to show it on and dialogs may appear (neither CI nor
// KELM_NO_DIALOGS is set); false when it was not opened.
bool OpenDocument(const std::string& path);

// What the crash report tells of the machine, read from the system (empty or 0 when unknown).
struct SystemInfo {
    std::string OsName;      // e.g. "Debian GNU/Linux 12 (bookworm)"
    int32_t KernelMajor = 0; // of the kernel release "6.1.0-18-amd64"
    int32_t KernelMinor = 0;
    int32_t KernelPatch = 0;
    std::string KernelVersion; // the kernel's build text
    uint64_t PhysicalMemory = 0;
    std::string CpuName;
    std::string CpuVendor;
    int32_t CpuMHz = 0;
};
SystemInfo GetSystemInfo();
// The processor's clock measured over `sampleMs` from its time-stamp counter, in MHz; 0 where
// the processor has no such counter.
uint32_t MeasureCpuMHz(uint32_t sampleMs);

} // namespace kelm::platform
