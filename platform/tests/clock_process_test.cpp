// Tick count, process services and the process-ending hook.
#include "platform/clock.h"
#include "platform/process.h"

#include <atomic>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kelm::platform {
namespace {

TEST(Clock, TickCountFollowsTheMonotonicClock) {
    uint64_t before = GetTickCount64();
    Sleep(20);
    uint64_t after = GetTickCount64();
    EXPECT_GE(after - before, 20u);
    EXPECT_EQ(static_cast<uint32_t>(GetTickCount() - static_cast<uint32_t>(after)) < 1000u, true);
}

TEST(Process, NamesAndTimes) {
    EXPECT_FALSE(GetComputerName().empty());
    EXPECT_FALSE(GetUserName().empty());
    EXPECT_TRUE(ProcessExists(GetCurrentProcessId()));
    uint64_t kernel = 0, user = 0;
    EXPECT_TRUE(GetProcessTimes(GetCurrentProcessId(), kernel, user));
    // Process 1 always exists; its times come from /proc.
    EXPECT_TRUE(GetProcessTimes(1, kernel, user));
    EXPECT_FALSE(GetProcessTimes(-1, kernel, user));
}

TEST(Process, AffinityReadsAndSetsWithinTheAllowedProcessors) {
    uint64_t process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(process, system));
    ASSERT_NE(process, 0u);
    EXPECT_EQ(process & ~system, 0u) << "allowed processors are online ones";
    uint64_t lowest = process & (~process + 1);
    ASSERT_TRUE(SetProcessAffinityMask(lowest));
    uint64_t now = 0;
    ASSERT_TRUE(GetProcessAffinityMask(now, system));
    EXPECT_EQ(now, lowest);
    EXPECT_TRUE(SetProcessAffinityMask(process));
    EXPECT_FALSE(SetProcessAffinityMask(0));
}

// The process is pinned, not only the thread that asks: a thread already running (the sound
// mixer starts before the command line is read) must end up on the same processor. In a child
// process, so that this test program keeps its processors.
TEST(Process, AffinityPinsThreadsThatAlreadyRun) {
    uint64_t process = 0, system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(process, system));
    if ((process & (process - 1)) == 0) GTEST_SKIP() << "only one processor to run on";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::atomic<bool> stop{false};
        std::thread worker([&] {
            while (!stop)
                Sleep(1);
        });
        const uint64_t lowest = process & (~process + 1);
        bool pinned = SetProcessAffinityMask(lowest);
        cpu_set_t set;
        CPU_ZERO(&set);
        bool read = pthread_getaffinity_np(worker.native_handle(), sizeof(set), &set) == 0;
        uint64_t workerMask = 0;
        for (int cpu = 0; cpu < 64; ++cpu)
            if (CPU_ISSET(cpu, &set)) workerMask |= uint64_t{1} << cpu;
        stop = true;
        worker.join();
        _exit(!pinned ? 10 : !read ? 11 : workerMask == lowest ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: not pinned, 11: unreadable, 12: thread not pinned";
}

struct Ended {
    int code;
    std::string message;
};
void ThrowingHook(int code, const std::string& message) {
    throw Ended{code, message};
}

TEST(Process, EndingsGoThroughTheHookWithNonZeroCodes) {
    ProcessEndHook previous = SetProcessEndHook(ThrowingHook);
    try {
        FatalAppExit("boom");
        ADD_FAILURE();
    } catch (const Ended& e) {
        EXPECT_EQ(e.code, kExitFatal);
        EXPECT_EQ(e.message, "boom");
    }
    try {
        TerminateProcess(kExitCrash);
        ADD_FAILURE();
    } catch (const Ended& e) {
        EXPECT_EQ(e.code, 3);
        EXPECT_EQ(e.message, "");
    }
    SetProcessEndHook(previous);
}

TEST(ProcessDeathTest, FatalAppExitEndsWithCodeTwoAndTheMessage) {
    setenv("KELM_NO_DIALOGS", "1", 1); // run by hand on a desktop, no box may wait
    EXPECT_EXIT(FatalAppExit("10.0.0.x is not valid IP address"), testing::ExitedWithCode(2),
                "10.0.0.x is not valid IP address");
}

} // namespace
} // namespace kelm::platform
