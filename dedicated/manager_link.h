// The messages between a dedicated server and the server manager that started it: the server's
// reports (its slot number, heartbeat, state, room text, players, log lines, map and name) and
// the manager's commands (talk to all players, kick one). Every message is one code and a data
// block, carried by platform/ipc as a window's copy-data message; ManagerMessages is the one
// table of codes, directions and data forms that both sides write and read with.
//
// The server's side (TManagerLink) sends only when the manager's window number was given, and
// takes commands only from that window. Bad data gets the answers below, never more.
#pragma once

#include "dedicated/server_core.h"
#include "net/address.h"
#include "platform/ipc.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

enum class TDediReport : uint32_t {
    drServerID = 0,
    drAlive = 1,
    drState = 2,
    drStatus = 3,
    drPlayerCount = 4,
    drPlayerTable = 5,
    drClearLog = 6,
    drLogLine = 7,
    drGameTime = 8,
    drMap = 9,
    drServerName = 10,
};

enum class TDediCommand : uint32_t { dcTalk = 0, dcKick = 1 };

enum class TManagerDirection : uint8_t { ToManager, ToServer };
enum class TManagerData : uint8_t { Text, PlayerTable, PlayerEntry, None };

struct TManagerMessageInfo {
    uint32_t Code;
    TManagerDirection Direction;
    const char* Name;
    TManagerData Data;
};

// Every message of both directions.
extern const std::array<TManagerMessageInfo, 13> ManagerMessages;
// The entry of a code in a direction, or none.
const TManagerMessageInfo* FindManagerMessage(TManagerDirection direction, uint32_t code);

constexpr size_t DediPlayerEntrySize = 44;
constexpr size_t DediPlayerTableSize = 12 * DediPlayerEntrySize;

// One player slot as the manager sees it.
struct TDediPlayerEntry {
    std::string Name; // at most 20 characters; empty when the slot is not present
    TNetAddr Addr;
    int32_t PLID = -1;

    bool operator==(const TDediPlayerEntry&) const = default;
};

// One message with its data read.
struct TManagerMessage {
    uint32_t Code = 0;
    std::string Text;
    std::array<TDediPlayerEntry, 12> Table{};
    TDediPlayerEntry Entry;

    bool operator==(const TManagerMessage&) const = default;
};

// The data block of a message as its table entry says.
std::vector<uint8_t> WriteManagerMessage(const TManagerMessageInfo& info, const TManagerMessage& m);
// The message read from a data block, or none when the block does not have the form its code
// asks (a player table of other than 528 bytes, an entry of other than 44); texts end at their
// first zero byte or with the block.
std::optional<TManagerMessage> ReadManagerMessage(const TManagerMessageInfo& info,
                                                  const std::vector<uint8_t>& data);

// The 12 entries of the room's slots: present slots with their names and PLIDs, the others
// empty with PLID -1, every slot with its address.
std::array<TDediPlayerEntry, 12> PlayerTable(const std::vector<TDediPlayer>& players);

class TManagerLink {
public:
    // Creates the message window and reports the server id; a manager number of 0 or less makes
    // a link that sends nothing and has no window.
    TManagerLink(TDedicatedServer& server, int64_t managerWindow, int32_t serverId);
    ~TManagerLink();
    TManagerLink(const TManagerLink&) = delete;
    TManagerLink& operator=(const TManagerLink&) = delete;

    bool Active() const { return window_ != nullptr; }
    int64_t WindowNumber() const { return window_ ? window_->Number() : 0; }

    void SendText(TDediReport code, const std::string& text);
    void SendLine(const std::string& piece) { SendText(TDediReport::drLogLine, piece); }
    void SendPlayerTable();
    // The periodic report of one server step; `nowMs` is the millisecond clock.
    void Update(uint32_t nowMs);
    // Handles the commands waiting now.
    void Poll();
    // One command as the window receives it; the result it answers.
    int32_t HandleCommand(int64_t sender, uint32_t code, const std::vector<uint8_t>& data);
    // What the window does when the manager closes it.
    void OnClose();

    // Reports that wait for room in the manager's queue, at most.
    static constexpr size_t MaxPendingReports = 256;
    size_t PendingReports() const {
        std::lock_guard lock(pendingLock_);
        return pending_.size();
    }

private:
    void Send(TDediReport code, const std::vector<uint8_t>& data);
    // Hands the waiting reports over while the manager's queue takes them.
    void FlushLocked();

    TDedicatedServer& server_;
    int64_t manager_;
    std::unique_ptr<platform::TIpcWindow> window_;
    bool fullSent_ = false;
    uint32_t lastFull_ = 0;
    int32_t lastState_ = -1;
    std::string lastStatus_;
    mutable std::mutex pendingLock_;
    std::deque<std::pair<uint32_t, std::vector<uint8_t>>> pending_;
};

} // namespace kelm
