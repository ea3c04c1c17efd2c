// The master-server side of the Internet game list; see master_server.h.
#include "net/master_server.h"

#include "net/wire_protocol.h"

#include <algorithm>

namespace kelm {

std::unique_ptr<TMasterServerThread> MSThread;

std::string TMasterServerThread::GetIPFromMS(uint32_t) {
    return "ERROR";
}

bool TMasterServerThread::TakeList(const std::optional<std::vector<std::string>>& Lines,
                                   uint32_t Now) {
    const std::vector<TServerItem> known = Servers.Snapshot();
    std::lock_guard g(ResultsLock);
    Results = Lines ? *Lines : std::vector<std::string>{};
    const bool odd = Results.size() % 2 != 0;
    for (const TServerItem& s : known) {
        const std::string addr = NetAddrToString(s.Addr, true);
        bool listed = false;
        for (size_t i = 0; i + 1 < Results.size() && !listed; i += 2)
            listed = Results[i] == addr;
        if (!listed) {
            Results.push_back(addr);
            Results.push_back(s.ServerName);
        }
    }
    ProcessID = ProcessCount = 0;
    if (Results.empty() || odd || Results.size() / 2 > 0xFFFF) return false;
    ProcessCount = uint16_t(Results.size() / 2);
    SentTime = Now;
    return true;
}

bool TMasterServerThread::GetListFromMS(uint32_t Now) {
    return TakeList(FetchList ? FetchList() : std::nullopt, Now);
}

bool TMasterServerThread::ProcessListFromMS(const std::function<void(const TNetAddr&)>& Ask) {
    TNetAddr addr;
    {
        std::lock_guard g(ResultsLock);
        if (ProcessID >= ProcessCount) return false;
        addr = ParseIP(Results[size_t(ProcessID) * 2]);
        ++ProcessID;
    }
    if (!addr.IsZero()) Ask(addr);
    return true;
}

void TMasterServerThread::ReplyGenericStatusMS(const TNetAddr& From, const TReplyGenericStatusMS& M,
                                               uint32_t Now) {
    if (M.rMaxPl < M.rNumPl || M.rMaxPl > MaxPlayers) return;
    TServerItem item;
    {
        std::lock_guard g(ResultsLock);
        const std::string bare = NetAddrToString(From, false), full = NetAddrToString(From, true);
        size_t found = Results.size();
        for (size_t i = 0; i + 1 < Results.size(); i += 2)
            if (Results[i] == bare || Results[i] == full) {
                found = i;
                break;
            }
        if (found == Results.size()) return;
        FillServerItem(item, M);
        item.ServerName = Results[found + 1];
        item.ReplyTime = Now - SentTime;
    }
    item.Addr = From;
    if (M.rSendTime != 0) item.ReplyTime = Now - M.rSendTime;
    item.SentTime = 0;
    item.ExpireTime = Now + InternetEntryLifeMs;
    Servers.Edit([&](std::vector<TServerItem>& list) {
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const TServerItem& s) { return s.Addr == From; });
        if (same == list.end())
            list.push_back(item);
        else
            *same = item;
    });
}

} // namespace kelm
