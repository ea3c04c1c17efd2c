// The server-manager messages: the table, the data forms, and the server's side of the link.
#include "dedicated/manager_link.h"

#include <algorithm>
#include <cstring>

namespace kelm {

namespace {
using D = TManagerDirection;
using K = TManagerData;
} // namespace

const std::array<TManagerMessageInfo, 13> ManagerMessages = {{
    {0, D::ToManager, "drServerID", K::Text},
    {1, D::ToManager, "drAlive", K::Text},
    {2, D::ToManager, "drState", K::Text},
    {3, D::ToManager, "drStatus", K::Text},
    {4, D::ToManager, "drPlayerCount", K::Text},
    {5, D::ToManager, "drPlayerTable", K::PlayerTable},
    {6, D::ToManager, "drClearLog", K::None},
    {7, D::ToManager, "drLogLine", K::Text},
    {8, D::ToManager, "drGameTime", K::Text},
    {9, D::ToManager, "drMap", K::Text},
    {10, D::ToManager, "drServerName", K::Text},
    {0, D::ToServer, "dcTalk", K::Text},
    {1, D::ToServer, "dcKick", K::PlayerEntry},
}};

const TManagerMessageInfo* FindManagerMessage(TManagerDirection direction, uint32_t code) {
    for (const auto& m : ManagerMessages)
        if (m.Direction == direction && m.Code == code) return &m;
    return nullptr;
}

namespace {

void WriteEntry(uint8_t* p, const TDediPlayerEntry& e) {
    std::memset(p, 0, DediPlayerEntrySize);
    const size_t n = std::min<size_t>(e.Name.size(), 20);
    p[0] = uint8_t(n);
    std::copy_n(e.Name.data(), n, p + 1); // a short string: no terminating zero
    p[21] = uint8_t(e.Addr.family);
    p[22] = uint8_t(e.Addr.family >> 8);
    std::memcpy(p + 23, e.Addr.port, 2);
    std::memcpy(p + 25, e.Addr.address, 4);
    std::memcpy(p + 29, e.Addr.zero, 8);
    const auto plid = uint32_t(e.PLID);
    for (int i = 0; i < 4; ++i)
        p[40 + i] = uint8_t(plid >> (8 * i));
}

TDediPlayerEntry ReadEntry(const uint8_t* p) {
    TDediPlayerEntry e;
    // A length byte above 20 is the writer's fault; the name is never longer than its field.
    e.Name.assign(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], 20));
    e.Addr.family = uint16_t(p[21] | p[22] << 8);
    std::memcpy(e.Addr.port, p + 23, 2);
    std::memcpy(e.Addr.address, p + 25, 4);
    std::memcpy(e.Addr.zero, p + 29, 8);
    uint32_t plid = 0;
    for (int i = 0; i < 4; ++i)
        plid |= uint32_t(p[40 + i]) << (8 * i);
    e.PLID = int32_t(plid);
    return e;
}

std::vector<uint8_t> TextBlock(const std::string& text) {
    std::vector<uint8_t> b(text.begin(), text.end());
    b.push_back(0);
    return b;
}

} // namespace

std::vector<uint8_t> WriteManagerMessage(const TManagerMessageInfo& info,
                                         const TManagerMessage& m) {
    switch (info.Data) {
    case K::Text:
        return TextBlock(m.Text);
    case K::PlayerTable: {
        std::vector<uint8_t> b(DediPlayerTableSize);
        for (size_t i = 0; i < m.Table.size(); ++i)
            WriteEntry(b.data() + i * DediPlayerEntrySize, m.Table[i]);
        return b;
    }
    case K::PlayerEntry: {
        std::vector<uint8_t> b(DediPlayerEntrySize);
        WriteEntry(b.data(), m.Entry);
        return b;
    }
    case K::None:
        break;
    }
    return {};
}

std::optional<TManagerMessage> ReadManagerMessage(const TManagerMessageInfo& info,
                                                  const std::vector<uint8_t>& data) {
    TManagerMessage m;
    m.Code = info.Code;
    switch (info.Data) {
    case K::Text: {
        const auto end = std::find(data.begin(), data.end(), uint8_t(0));
        m.Text.assign(data.begin(), end);
        break;
    }
    case K::PlayerTable:
        if (data.size() != DediPlayerTableSize) return std::nullopt;
        for (size_t i = 0; i < m.Table.size(); ++i)
            m.Table[i] = ReadEntry(data.data() + i * DediPlayerEntrySize);
        break;
    case K::PlayerEntry:
        if (data.size() != DediPlayerEntrySize) return std::nullopt;
        m.Entry = ReadEntry(data.data());
        break;
    case K::None:
        break;
    }
    return m;
}

std::array<TDediPlayerEntry, 12> PlayerTable(const std::vector<TDediPlayer>& players) {
    std::array<TDediPlayerEntry, 12> t{};
    for (size_t i = 0; i < t.size() && i < players.size(); ++i) {
        const TDediPlayer& p = players[i];
        t[i].Addr = p.Addr;
        if (p.Present) {
            t[i].Name = p.Name.substr(0, 20);
            t[i].PLID = p.PLID;
        }
    }
    return t;
}

// ---- The server's side ----

TManagerLink::TManagerLink(TDedicatedServer& server, int64_t managerWindow, int32_t serverId)
    : server_(server), manager_(managerWindow) {
    if (manager_ <= 0) return;
    window_ = platform::TIpcWindow::Create();
    if (!window_) return;
    window_->SetHandler([this](int64_t sender, uint32_t code, const std::vector<uint8_t>& data) {
        return HandleCommand(sender, code, data);
    });
    window_->SetCloseHandler([this] { OnClose(); });
    SendText(TDediReport::drServerID, std::to_string(serverId));
}

TManagerLink::~TManagerLink() = default;

void TManagerLink::Send(TDediReport code, const std::vector<uint8_t>& data) {
    if (!window_ || window_->Closed()) return;
    // The result is the manager's business: a report never waits for it, so a manager that
    // stops answering cannot hold up the room or the game. Reports its queue cannot take yet
    // wait here, in order, up to a bound; beyond it the newest are lost.
    std::lock_guard lock(pendingLock_);
    if (pending_.size() < MaxPendingReports) pending_.emplace_back(uint32_t(code), data);
    FlushLocked();
}

void TManagerLink::FlushLocked() {
    while (!pending_.empty() && !window_->Closed()) {
        const auto& [code, data] = pending_.front();
        if (!window_->Post(manager_, code, data.data(), data.size())) break;
        pending_.pop_front();
    }
}

void TManagerLink::SendText(TDediReport code, const std::string& text) {
    Send(code, TextBlock(text));
}

void TManagerLink::SendPlayerTable() {
    TManagerMessage m;
    m.Table = PlayerTable(server_.Net().Players());
    Send(TDediReport::drPlayerTable, WriteManagerMessage(*FindManagerMessage(D::ToManager, 5), m));
}

void TManagerLink::Update(uint32_t nowMs) {
    if (!window_) return;
    std::lock_guard lock(server_.StatusLock());
    SendText(TDediReport::drAlive, "IAMALIVE");
    const bool full = !fullSent_ || nowMs - lastFull_ > 3000;
    const auto state = int32_t(server_.Net().State());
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
    if (server_.Running() && server_.Listing() && server_.Hooks.MasterListing)
        server_.Hooks.MasterListing(true, false);
}

} // namespace kelm
