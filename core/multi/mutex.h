// The small lock that the multiplayer socket thread and the main thread share. Locked is one
// flag, not an owner: unlocking without a lock is a program error caught by an assertion.
#pragma once

#include <atomic>
#include <mutex>

namespace kelm {

class TMutex {
public:
    // Waits without time-out.
    void Lock();
    void UnLock();
    bool Locked() const { return Locked_.load(); }

private:
    std::mutex MHandle;
    std::atomic<bool> Locked_{false};
};

} // namespace kelm
