// The multiplayer lock; see mutex.h.
#include "core/multi/mutex.h"

#include "core/diag/assertion.h"

namespace kelm {

void TMutex::Lock() {
    MHandle.lock();
    Owner_ = std::this_thread::get_id();
    ++Depth_;
    Locked_ = true;
}

void TMutex::UnLock() {
    // Another thread's lock (or none at all) is not ours to release.
    if (!Locked_.load() || Owner_.load() != std::this_thread::get_id()) {
        KELM_ASSERT(false);
        return;
    }
    if (--Depth_ == 0) {
        Owner_ = std::thread::id{};
        Locked_ = false;
    }
    MHandle.unlock();
}

} // namespace kelm
