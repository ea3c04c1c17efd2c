// The small lock that the multiplayer socket thread and the main thread share. Its owner may lock
// it again (as the system mutex it stands for allows); it is released when the owner has unlocked
// it as many times as it locked it. `Locked` tells whether some thread holds it. Unlocking a lock
// the calling thread does not hold is a program error caught by an assertion.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace kelm {

class TMutex {
public:
    // Waits without time-out; returns at once when the calling thread already holds the lock.
    void Lock();
    void UnLock();
    bool Locked() const { return Locked_.load(); }

private:
    std::recursive_mutex MHandle;
    std::atomic<bool> Locked_{false};
    // Written only by the thread that holds MHandle.
    std::atomic<std::thread::id> Owner_{};
    int32_t Depth_ = 0;
};

} // namespace kelm
