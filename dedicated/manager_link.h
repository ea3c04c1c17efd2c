// The server's side of the messages with the server manager, whose table and data forms are in
// dedicated/manager_messages.h. TManagerLink sends only when the manager's window number was given,
// and takes commands only from that window. Bad data gets the answers below, never more.
#pragma once

#include "dedicated/manager_messages.h"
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
