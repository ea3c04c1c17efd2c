// The game lists a player chooses from: one entry per game found on the LAN (by the broadcast
// status query) or on the Internet (listed by a master server and asked directly). The Internet
// list is read by the lobby on the main thread and changed by the client's socket thread, so it
// sits behind a readers-writer lock: readers share it, every change is exclusive.
#pragma once

#include "net/address.h"
#include "net/wire_messages.h"

#include <cstdint>
#include <functional>
#include <shared_mutex>
#include <string>
#include <vector>

namespace kelm {

struct TServerItem {
    TNetAddr Addr;
    uint32_t ExpireTime = 0; // ms; the entry is asked again (or dropped) after it
    int32_t NumPl = 0, MaxPl = 0;
    std::string ServerName;
    int32_t UniqueID = 0;
    bool HasPassword = false, IsDedi = false;
    std::string ModDir, ModVer;
    uint32_t ReplyTime = 0; // ms the last answer took
    uint32_t SentTime = 0;  // when the pending question went out; 0 when none is pending
    int32_t ProtocolVersion = 0;
    std::string MapName, Host, Ver;
    bool IsClanbase = false;

    bool operator==(const TServerItem&) const = default;
};

// The fields of a host's status answer (kind 1 or 39) as far as its protocol version carries
// them; the decoder has left the others empty.
template <typename TStatus> void FillServerItem(TServerItem& item, const TStatus& status) {
    item.NumPl = status.rNumPl;
    item.MaxPl = status.rMaxPl;
    item.ServerName = status.rServerName;
    item.UniqueID = status.rUniqueID;
    item.HasPassword = status.rHasPassword;
    item.IsDedi = status.rIsDedi;
    item.ModDir = status.rModDir;
    item.ModVer = status.rModVer;
    item.ProtocolVersion = status.rGameVer;
    item.MapName = status.rMapName;
    item.Host = status.rUsername;
    item.Ver = status.rVer;
    item.IsClanbase = status.rIsClanbase;
}

// The Internet game list.
class TMSServers {
public:
    int32_t ReadCount() const;
    // A copy of the entry; false beyond the end.
    bool ReadServers(int32_t Index, TServerItem& Out) const;
    std::vector<TServerItem> Snapshot() const;
    void AddServer(const TServerItem& Server);
    // A fresh answer: the counts, the next expiry, and the answer's time when one was pending.
    void UpdateServer(int32_t Index, int32_t MaxPl, int32_t NumPl, uint32_t Now);
    void Clear();
    // Runs Change on the entries under the exclusive lock (no other lock may be taken inside).
    void Edit(const std::function<void(std::vector<TServerItem>&)>& Change);

private:
    mutable std::shared_mutex Lock;
    std::vector<TServerItem> FServers;
};

// How long an answered entry stays before it is asked again: 2 s for the LAN, 4 s for the
// Internet; an asked entry that stays silent 1 s longer is dropped.
constexpr uint32_t LanEntryLifeMs = 2000;
constexpr uint32_t InternetEntryLifeMs = 4000;
constexpr uint32_t InternetEntryGraceMs = 1000;

} // namespace kelm
