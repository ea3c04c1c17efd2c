// The multiplayer lock: its owner locks it again without waiting on itself, another thread waits
// until the owner's last unlock, and a thread cannot release a lock it does not hold.
#include "core/diag/assertion.h"
#include "core/multi/mutex.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace kelm {
namespace {

// Runs body on its own thread; a body that has not finished within a minute is a deadlock, which
// ends the test program (a blocked thread cannot be joined).
template <typename F> void WithoutDeadlock(F body) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread t([&] {
        body();
        std::lock_guard<std::mutex> g(m);
        done = true;
        cv.notify_one();
    });
    std::unique_lock<std::mutex> lk(m);
    if (!cv.wait_for(lk, std::chrono::minutes(1), [&] { return done; })) {
        std::fprintf(stderr, "TMutex: the owner deadlocked on its own lock\n");
        std::_Exit(1);
    }
    lk.unlock();
    t.join();
}

TEST(Mutex, TheOwnerLocksAgainAndReleasesAtItsLastUnlock) {
    TMutex mx;
    WithoutDeadlock([&] {
        mx.Lock();
        mx.Lock();
        EXPECT_TRUE(mx.Locked());
        mx.UnLock();
        EXPECT_TRUE(mx.Locked()) << "still held once";
        mx.UnLock();
        EXPECT_FALSE(mx.Locked());
    });
}

TEST(Mutex, AnotherThreadWaitsForTheOwnersLastUnlock) {
    TMutex mx;
    std::atomic<bool> got{false};
    mx.Lock();
    mx.Lock();
    std::thread other([&] {
        mx.Lock();
        got = true;
        mx.UnLock();
    });
    mx.UnLock();
    // The other thread cannot have it yet, whatever the machine's load.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(got.load());
    mx.UnLock();
    other.join();
    EXPECT_TRUE(got.load());
    EXPECT_FALSE(mx.Locked());
}

TEST(Mutex, OnlyTheOwnerReleases) {
    TMutex mx;
    EXPECT_THROW(mx.UnLock(), EAssertionFailed) << "not locked";
    mx.Lock();
    std::thread other([&] { EXPECT_THROW(mx.UnLock(), EAssertionFailed) << "not the owner"; });
    other.join();
    EXPECT_TRUE(mx.Locked());
    mx.UnLock();
    EXPECT_FALSE(mx.Locked());
}

} // namespace
} // namespace kelm
