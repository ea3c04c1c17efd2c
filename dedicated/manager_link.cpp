// The server's side of the link with the server manager.
#include "dedicated/manager_link.h"

#include <algorithm>
#include <cstring>

namespace kelm {

namespace {
using D = TManagerDirection;
} // namespace

std::array<TDediPlayerEntry, 12> PlayerTable(const std::vector<TDediPlayer>& players) {
    std::array<TDediPlayerEntry, 12> t{};
    // Players beyond the twelfth are left out. With fewer than 12, the tail keeps its defaults: an
    // empty name, PLID -1 and a default address.
    for (size_t i = 0; i < t.size() && i < players.size(); ++i) {
        const TDediPlayer& p = players[i];
        t[i].Addr = p.Addr;
        if (p.Present) {
            // Cut to 20 characters because WriteEntry has room for no more after the length byte.
            t[i].Name = p.Name.substr(0, 20);
            t[i].PLID = p.PLID;
        }
    }
    return t;
}

// ---- The server's side ----

TManagerLink::TManagerLink(TDedicatedServer& server, int64_t managerWindow, int32_t serverId)
    : server_(server), manager_(managerWindow) {
    // Without a manager window_ stays null, and Send, Update and Poll all test for that before
    // they do anything.
    if (manager_ <= 0) return;
    window_ = platform::TIpcWindow::Create();
    if (!window_) return;
    window_->SetHandler([this](int64_t sender, uint32_t code, const std::vector<uint8_t>& data) {
        return HandleCommand(sender, code, data);
    });
    window_->SetCloseHandler([this] { OnClose(); });
    // The id goes out last because Send needs window_ to exist, and by then both handlers are in
    // place.
    SendText(TDediReport::drServerID, std::to_string(serverId));
}

TManagerLink::~TManagerLink() = default;

void TManagerLink::Send(TDediReport code, const std::vector<uint8_t>& data) {
    if (!window_ || window_->Closed()) return;
    // The result is the manager's business: a report never waits for it, so a manager that
    // stops answering cannot hold up the room or the game. Reports its queue cannot take yet
    // wait here, in order, up to a bound; beyond it the newest are lost.
    std::lock_guard lock(pendingLock_);
    // A full queue loses the new report but still flushes, so a manager that answers again is
    // caught up by this same call.
    if (pending_.size() < MaxPendingReports) pending_.emplace_back(uint32_t(code), data);
    FlushLocked();
}

void TManagerLink::FlushLocked() {
    // The caller must hold pendingLock_. `code` and `data` refer into the front entry, so it is
    // popped only after Post has taken it; a refused report stays in front and the order is kept.
    while (!pending_.empty() && !window_->Closed()) {
        const auto& [code, data] = pending_.front();
        if (!window_->Post(manager_, code, data.data(), data.size())) break;
        pending_.pop_front();
    }
}

void TManagerLink::SendText(TDediReport code, const std::string& text) {
    Send(code, ManagerTextBlock(text));
}

void TManagerLink::SendPlayerTable() {
    TManagerMessage m;
    m.Table = PlayerTable(server_.Net().Players());
    Send(TDediReport::drPlayerTable, WriteManagerMessage(*FindManagerMessage(D::ToManager, 5), m));
}

void TManagerLink::Update(uint32_t nowMs) {
    if (!window_) return;
    // Send takes pendingLock_ while this lock is held, so code that needs both must take the
    // status lock first.
    std::lock_guard lock(server_.StatusLock());
    SendText(TDediReport::drAlive, "IAMALIVE");
    // fullSent_ makes the first report full whatever the clock says. The unsigned difference
    // survives the clock's wrap: from 4294967000 to 2800 it is 3096, so a full report is due.
    const bool full = !fullSent_ || nowMs - lastFull_ > 3000;
    const auto state = int32_t(server_.Net().State());
    // A changed state or room text goes out at once; an unchanged one is repeated only with the
    // full report.
    if (state != lastState_ || full) {
        lastState_ = state;
        SendText(TDediReport::drState, std::to_string(state));
    }
    const std::string status = server_.Status().RoomText;
    if (status != lastStatus_ || full) {
        lastStatus_ = status;
        SendText(TDediReport::drStatus, status);
    }
    if (full) {
        fullSent_ = true;
        lastFull_ = nowMs;
        SendText(TDediReport::drPlayerCount, std::to_string(server_.Net().Players().size()));
        SendPlayerTable();
        const TDediStatus& s = server_.Status();
        SendText(TDediReport::drMap,
                 s.HasGame ? (s.Game.Map + "\\" + s.Game.GameType).substr(0, 255) : "");
        SendText(TDediReport::drServerName, server_.Settings().ServerName.substr(0, 255));
    }
}

void TManagerLink::Poll() {
    if (!window_) return;
    // pendingLock_ is taken only after Dispatch: a handler that ended in Send would otherwise wait
    // for a lock its own thread holds. The flush then retries old reports even when no new one is
    // sent.
    window_->Dispatch();
    std::lock_guard lock(pendingLock_);
    FlushLocked();
}

int32_t TManagerLink::HandleCommand(int64_t sender, uint32_t code,
                                    const std::vector<uint8_t>& data) {
    if (manager_ <= 0 || sender != manager_) return 0;
    const TManagerMessageInfo* info = FindManagerMessage(D::ToServer, code);
    if (!info) return 0;
    const std::optional<TManagerMessage> m = ReadManagerMessage(*info, data);
    if (!m) return -1; // only a kick of the wrong size
    if (TDediCommand(code) == TDediCommand::dcTalk) {
        server_.Net().SendAllChat("[SERVER] " + m->Text);
        return 1;
    }
    const int32_t plid = m->Entry.PLID;
    // A running game needs the player dropped through PlayerQuit, while a room takes a kick
    // parameter. The answer is 1 even when no player has the PLID, and a negative PLID matches
    // nobody in the game.
    if (server_.Net().State() == TGameState::Game) {
        for (const TDediPlayer& p : server_.Net().Players())
            if (p.Present && plid >= 0 && plid == p.PLID) {
                server_.Net().PlayerQuit(p.PLID, TMultiMsgType::MMT_PlayerDrop);
                break;
            }
    } else {
        server_.Net().ChangeParam(TCPParam::CpKickPlayer, plid, 0, 0, "");
    }
    return 1;
}

void TManagerLink::OnClose() {
    // The arguments mean remove and not launched: the room is unlisted because it loses its
    // manager, not because a game starts.
    if (server_.Running() && server_.Listing() && server_.Hooks.MasterListing)
        server_.Hooks.MasterListing(true, false);
}

} // namespace kelm
