// The game lists; see server_list.h.
#include "net/server_list.h"

#include <mutex>

namespace kelm {

// Guards one vector of entries with a lock held for the whole of each call. Readers get copies, so
// nothing they keep points into the vector after the lock is released. The list may shrink between
// two calls, which is why an index taken from an earlier ReadCount is checked again.
int32_t TMSServers::ReadCount() const {
    std::shared_lock g(Lock);
    return int32_t(FServers.size());
}

bool TMSServers::ReadServers(int32_t Index, TServerItem& Out) const {
    std::shared_lock g(Lock);
    if (Index < 0 || size_t(Index) >= FServers.size()) return false;
    Out = FServers[size_t(Index)];
    return true;
}

std::vector<TServerItem> TMSServers::Snapshot() const {
    std::shared_lock g(Lock);
    return FServers;
}

void TMSServers::AddServer(const TServerItem& Server) {
    std::unique_lock g(Lock);
    FServers.push_back(Server);
}

void TMSServers::UpdateServer(int32_t Index, int32_t MaxPl, int32_t NumPl, uint32_t Now) {
    std::unique_lock g(Lock);
    if (Index < 0 || size_t(Index) >= FServers.size()) return;
    TServerItem& s = FServers[size_t(Index)];
    s.MaxPl = MaxPl;
    s.NumPl = NumPl;
    s.ExpireTime = Now + InternetEntryLifeMs;
    // Must run before SentTime is cleared: asked at 5120 and answered at 5200 gives 80 ms.
    if (s.SentTime != 0) s.ReplyTime = Now - s.SentTime;
    s.SentTime = 0;
}

void TMSServers::Clear() {
    std::unique_lock g(Lock);
    FServers.clear();
}

void TMSServers::Edit(const std::function<void(std::vector<TServerItem>&)>& Change) {
    std::unique_lock g(Lock);
    Change(FServers);
}

} // namespace kelm
