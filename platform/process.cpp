// Process services over sched_setaffinity, gethostname, getpwuid, getrusage and /proc.
#include "platform/process.h"

#include "platform/clock.h"
#include "platform/dialog.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace kelm::platform {

namespace {

// Answers questions about processors, users, processes and the machine from system calls and from
// text files under /proc, /sys and /etc, and ends the process on request. The functions stand
// alone but for two pieces of lasting state: endHook, which SetProcessEndHook swaps and both
// endings call before anything else, and the affinity mask GetProcessAffinityMask keeps from its
// first successful read. A system query that fails shows in the result, as false, an empty or zero
// value, or a fallback.
std::atomic<ProcessEndHook> endHook{nullptr};

// Parses a kernel CPU list such as "0-3,6,8-9" into a mask of the first 64 processors.
uint64_t ParseCpuList(const std::string& list) {
    // The sample list gives bits 0 to 3, 6, 8 and 9, so 0x34F. A part that does not start with a
    // number is skipped.
    uint64_t mask = 0;
    std::stringstream ss(list);
    std::string part;
    while (std::getline(ss, part, ',')) {
        unsigned long first = 0, last = 0;
        char dash = 0;
        std::stringstream ps(part);
        if (!(ps >> first)) continue;
        // A part without a dash is a range of one: "6" runs from 6 to 6.
        last = first;
        if (ps >> dash && dash == '-') ps >> last;
        // The bound of 64 keeps the shift within the mask's width, whatever number the list holds.
        for (unsigned long cpu = first; cpu <= last && cpu < 64; ++cpu)
            mask |= uint64_t{1} << cpu;
    }
    return mask;
}

} // namespace

bool GetProcessAffinityMask(uint64_t& processMask, uint64_t& systemMask) {
    processMask = 0;
    systemMask = 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    // Process 0 names the calling thread, so its mask is the one reported.
    if (sched_getaffinity(0, sizeof(set), &set) != 0) return false;
    for (int cpu = 0; cpu < 64; ++cpu)
        if (CPU_ISSET(cpu, &set)) processMask |= uint64_t{1} << cpu;
    // What the program was allowed at its first look (taskset, a container's cpuset) is what
    // it has: later pinning narrows the process mask, never the available set.
    static const uint64_t allowedAtStart = processMask;
    uint64_t online = 0;
    std::ifstream file("/sys/devices/system/cpu/online");
    std::string list;
    if (file && std::getline(file, list)) online = ParseCpuList(list);
    // The list was missing or held no usable number: take the online processors as numbered from 0
    // without gaps.
    if (online == 0) {
        long n = sysconf(_SC_NPROCESSORS_ONLN);
        for (long cpu = 0; cpu < n && cpu < 64; ++cpu)
            online |= uint64_t{1} << cpu;
    }
    // With processors 0 to 7 online (0xFF) and 0 to 3 allowed (0x0F) this gives 0x0F. Should the
    // two share no bit, the online set is reported instead of an empty one.
    systemMask = online & allowedAtStart;
    if (systemMask == 0) systemMask = online;
    return true;
}

bool SetProcessAffinityMask(uint64_t mask) {
    if (mask == 0) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = 0; cpu < 64; ++cpu)
        if (mask & (uint64_t{1} << cpu)) CPU_SET(cpu, &set);
    // Linux keeps the mask per thread: the caller first (threads it starts later inherit it),
    // then every thread already running, as the game asks for the whole process.
    if (sched_setaffinity(0, sizeof(set), &set) != 0) return false;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* e = readdir(tasks)) {
            char* end = nullptr;
            // The entries "." and ".." hold no number, so they parse to 0 and are passed over
            // below.
            const long tid = std::strtol(e->d_name, &end, 10);
            // A thread that ended meanwhile is no error.
            if (tid > 0 && end && *end == '\0')
                sched_setaffinity(static_cast<pid_t>(tid), sizeof(set), &set);
        }
        closedir(tasks);
    }
    return true;
}

int32_t GetProcessorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    // Never below 1, even when the system gives no count.
    return n > 0 ? static_cast<int32_t>(n) : 1;
}

std::string GetComputerName() {
    char name[256] = {};
    // The last byte stays zero, so a name that fills the buffer is still terminated.
    if (gethostname(name, sizeof(name) - 1) != 0) return std::string();
    return name;
}

std::string GetUserName() {
    passwd pw{};
    passwd* result = nullptr;
    char buffer[4096];
    // A missing entry is reported as success with a null result, hence both tests. The name points
    // into buffer, so it must be copied into the returned string before the function ends.
    if (getpwuid_r(getuid(), &pw, buffer, sizeof(buffer), &result) == 0 && result &&
        result->pw_name)
        return result->pw_name;
    // A user without a passwd entry (containers) may still be named by the environment.
    if (const char* user = std::getenv("USER")) return user;
    return std::string();
}

int32_t GetCurrentProcessId() {
    return static_cast<int32_t>(getpid());
}

bool ProcessExists(int32_t pid) {
    // kill takes zero and negative numbers for process groups, not for one process.
    if (pid <= 0) return false;
    // Signal 0 delivers nothing and only checks the target. EPERM means the process exists but may
    // not be signalled by this user.
    return kill(pid, 0) == 0 || errno == EPERM;
}

bool GetProcessTimes(int32_t pid, uint64_t& kernelTime, uint64_t& userTime) {
    kernelTime = 0;
    userTime = 0;
    if (pid == GetCurrentProcessId()) {
        rusage ru{};
        if (getrusage(RUSAGE_SELF, &ru) != 0) return false;
        // Microseconds times ten are 100-nanosecond units: 1 s and 500000 us become 15000000.
        userTime = (static_cast<uint64_t>(ru.ru_utime.tv_sec) * 1000000u +
                    static_cast<uint64_t>(ru.ru_utime.tv_usec)) *
                   10u;
        kernelTime = (static_cast<uint64_t>(ru.ru_stime.tv_sec) * 1000000u +
                      static_cast<uint64_t>(ru.ru_stime.tv_usec)) *
                     10u;
        return true;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line)) return false;
    // The command name may hold blanks and parentheses: the fields start after the last ")".
    size_t close = line.rfind(')');
    if (close == std::string::npos) return false;
    // The first field read from here is number 3, the process state.
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    uint64_t utime = 0, stime = 0;
    // Fields 3..13 come first; utime is field 14 and stime field 15.
    for (int i = 3; i <= 13; ++i)
        if (!(fields >> field)) return false;
    if (!(fields >> utime >> stime)) return false;
    long hz = sysconf(_SC_CLK_TCK);
    if (hz <= 0) return false;
    // Clock ticks to 100-nanosecond units: 250 ticks at 100 per second give 25000000, or 2.5 s.
    // Multiplying before dividing keeps the fraction of a second.
    userTime = utime * 10000000u / static_cast<uint64_t>(hz);
    kernelTime = stime * 10000000u / static_cast<uint64_t>(hz);
    return true;
}

ProcessEndHook SetProcessEndHook(ProcessEndHook hook) {
    // The old hook is handed back so that a caller can restore it later.
    return endHook.exchange(hook);
}

void FatalAppExit(const std::string& message, int exitCode) {
    // One load serves both the null test and the call, so a hook swapped meanwhile cannot turn it
    // null in between. A hook that throws leaves before the box is shown.
    if (ProcessEndHook hook = endHook.load()) hook(exitCode, message);
    MessageBox(message, "Fatal Application Exit", MB_OK | MB_ICONERROR);
    // _exit runs no atexit handlers and flushes no stdio buffers, so pending output is written out
    // here.
    std::fflush(nullptr);
    _exit(exitCode);
}

void TerminateProcess(int exitCode) {
    if (ProcessEndHook hook = endHook.load()) hook(exitCode, std::string());
    std::fflush(nullptr);
    _exit(exitCode);
}

bool OpenDocument(const std::string& path) {
    if (std::getenv("CI") || std::getenv("KELM_NO_DIALOGS")) return false;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    std::string program = "xdg-open";
    // The argument array needs writable characters, so the path is copied; both strings outlive
    // the spawn call.
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t pid = 0;
    // True means the viewer was started, not that it could show the document.
    return posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0;
}

namespace {

// The value of "key : value" or "KEY=value" lines of a text file.
std::string FileValue(const std::string& file, const std::string& key, char separator) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first separator splits the line, so the value may contain more of them.
        const size_t sep = line.find(separator);
        if (sep == std::string::npos) continue;
        std::string k = line.substr(0, sep);
        // /proc/cpuinfo pads its keys with tabs before the colon, which would defeat the
        // comparison.
        while (!k.empty() && (k.back() == ' ' || k.back() == '\t'))
            k.pop_back();
        if (k != key) continue;
        std::string v = line.substr(sep + 1);
        while (!v.empty() && (v.front() == ' ' || v.front() == '\t'))
            v.erase(0, 1);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        // The first matching line wins; in /proc/cpuinfo that is the first processor listed.
        return v;
    }
    return {};
}

} // namespace

SystemInfo GetSystemInfo() {
    SystemInfo info;
    info.OsName = FileValue("/etc/os-release", "PRETTY_NAME", '=');
    utsname u{};
    if (uname(&u) == 0) {
        if (info.OsName.empty()) info.OsName = u.sysname;
        // "6.1.0-18-amd64" gives 6, 1 and 0; numbers that do not parse keep their 0.
        std::sscanf(u.release, "%d.%d.%d", &info.KernelMajor, &info.KernelMinor, &info.KernelPatch);
        info.KernelVersion = u.version;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) info.PhysicalMemory = uint64_t(pages) * uint64_t(pageSize);
    info.CpuName = FileValue("/proc/cpuinfo", "model name", ':');
    info.CpuVendor = FileValue("/proc/cpuinfo", "vendor_id", ':');
    // atoi stops at the decimal point, so "2893.202" becomes 2893, and a missing entry becomes 0.
    info.CpuMHz = std::atoi(FileValue("/proc/cpuinfo", "cpu MHz", ':').c_str());
    return info;
}

uint32_t MeasureCpuMHz(uint32_t sampleMs) {
#if defined(__x86_64__) || defined(__i386__)
    // A zero sample would make the divisor below zero.
    if (sampleMs == 0) return 0;
    Sleep(10);
    const uint64_t start = __rdtsc();
    Sleep(sampleMs);
    const uint64_t ticks = __rdtsc() - start;
    // Ticks per microsecond are MHz; adding half the divisor rounds to nearest. 289960000 ticks in
    // 100 ms give 2900, where plain division would give 2899.
    return uint32_t((ticks + sampleMs * 500ull) / (sampleMs * 1000ull));
#else
    (void)sampleMs;
    return 0;
#endif
}

} // namespace kelm::platform
