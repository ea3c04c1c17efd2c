// The multiplayer lock; see mutex.h.
#include "core/multi/mutex.h"

#include "core/diag/assertion.h"

namespace kelm {

void TMutex::Lock() {
    MHandle.lock();
    Locked_ = true;
}

void TMutex::UnLock() {
    KELM_ASSERT(Locked_.load());
    Locked_ = false;
    MHandle.unlock();
}

} // namespace kelm
