// The dedicated server's room on the game's own host and client (net/): the host runs on the
// configured port in this program, and the server's client, the program's client (Multi), joins
// it over loopback, so the game's lockstep takes the ticks of the game the server runs.
#include "core/diag/debug_log.h"
#include "core/text/wide_string.h"
#include "dedicated/dedi_net.h"
#include "net/multi.h"
#include "net/server.h"
#include "net/team_resolution.h"
#include "platform/clock.h"
#include "session/multi_def.h"

#include <mutex>
#include <optional>

namespace kelm {

namespace {

// FNV-1a over the fields a change of which restarts a countdown.
struct THash {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    void Add(int64_t v) { Add(&v, sizeof v); }
    void Add(const std::string& s) {
        Add(int64_t(s.size()));
        Add(s.data(), s.size());
    }
};

// The player IDs the host added, from its thread to the server's.
struct TAddedClients {
    std::mutex Lock;
    std::vector<uint16_t> PLIDs;
};

// The list of the server that runs now: the host's hook (DediClientAdded) files into it.
std::mutex CurrentLock;
std::shared_ptr<TAddedClients> Current;

class TMultiDediNet : public TDediNet {
public:
    TMultiDediNet() : added_(std::make_shared<TAddedClients>()) {
        std::lock_guard lock(CurrentLock);
        Current = added_;
    }
    ~TMultiDediNet() override {
        Leave();
        std::lock_guard lock(CurrentLock);
        if (Current == added_) Current.reset();
    }
    TMultiDediNet(const TMultiDediNet&) = delete;
    TMultiDediNet& operator=(const TMultiDediNet&) = delete;

    TGameState State() const override {
        return multi_ ? multi_->State() : TGameState::NotConnected;
    }
    bool Joined() const override { return multi_ && multi_->Joined(); }

    std::vector<TDediPlayer> Players() const override {
        std::vector<TDediPlayer> out;
        if (!multi_) return out;
        // The host's own entries add what the player list does not carry.
        const std::vector<TClientInfo> clients =
            ServerThread ? ServerThread->ClientsCopy() : std::vector<TClientInfo>{};
        for (const TMultiPlayer& p : multi_->Players()) {
            TDediPlayer d;
            d.Present = true;
            d.OutOfGame = !p.Alive;
            d.Ready = p.Ready;
            d.NoResponse = p.NoResponse;
            d.HostMark = p.IsDediHost;
            d.Name = p.Name;
            d.Colour = p.Color;
            d.PLID = p.PLID;
            d.Addr = p.Addr;
            for (const TClientInfo& c : clients)
                if (c.PLID == p.PLID) {
                    d.Spectator = c.IsSpec;
                    d.SteamID = c.SteamID;
                    d.Present = c.Alive && !c.Dead;
                }
            out.push_back(std::move(d));
        }
        return out;
    }

    uint64_t PlayerListVersion() const override {
        THash h;
        if (!multi_) return h.h;
        for (const TMultiPlayer& p : multi_->Players()) {
            h.Add(p.PLID);
            h.Add(p.Name);
            for (int64_t v : {int64_t(p.Nation), int64_t(p.Team), int64_t(p.TeamPos),
                              int64_t(p.Side), int64_t(p.Color), int64_t(p.IsSpec)})
                h.Add(v);
        }
        return h.h;
    }

    uint64_t MapVersion() const override {
        return multi_ ? uint64_t(uint32_t(multi_->MapParams().rMapVersion)) : 0;
    }

    std::vector<TChatMsg> RoomStep() override {
        if (!multi_) return {};
        CheckTeams();
        const std::vector<TChatMsg> all = multi_->RoomMessages();
        if (all.size() < taken_) taken_ = 0;
        std::vector<TChatMsg> fresh(all.begin() + std::ptrdiff_t(taken_), all.end());
        taken_ = all.size();
        return fresh;
    }

    std::string RoomText() const override { return multi_ ? multi_->StatusText() : ""; }
    bool TeamError() const override { return teamError_; }
    std::string QueueText() const override {
        if (!multi_) return " TickQueue: 0, CmdsToSend: 0";
        return " TickQueue: " + std::to_string(multi_->LastTaken() + 1) +
               ", CmdsToSend: " + std::to_string(multi_->OwnPending());
    }
    bool Paused() const override { return multi_ && multi_->PausedByHost(); }

    bool Host(int32_t port, const std::string& password, const std::string& name) override {
        Leave();
        Multi = std::make_unique<TMulti>();
        multi_ = Multi.get();
        multi_->MyName = "SERVER";
        taken_ = 0;
        nextTick_ = 0;
        checked_.reset();
        teamError_ = false;
        if (!multi_->InitMulti()) return false;
        TServerSetup setup;
        setup.Password = password;
        setup.ServerName = name.substr(0, PlayerNameCapacity);
        setup.HostUser = "SERVER";
        setup.Port = port;
        // The room is the mod's the server started with: it joins its own room with that mod,
        // and a player without it is turned away.
        SetActiveMod(setup);
        SetActiveMod(multi_->JoinSetup);
        if (!multi_->CreateServer(setup, port, Sleep)) return false;
        // The server plays no side: it watches as the room's dedicated spectator, always ready,
        // so the players' team resolution counts it neither as a side nor as a player to wait
        // for.
        multi_->ChangeParam(TCPParam::CpMyIsSpec, 1, 1, 0, 0, "");
        multi_->ChangeParam(TCPParam::CpMyTeamAndPos, 0, 99, 0, 0, "");
        multi_->ChangeParam(TCPParam::CpMyReady, 1, 0, 0, 0, "");
        return true;
    }

    uint16_t ListeningPort() const override {
        return multi_ && ServerThread ? _ServerAddr.Port() : uint16_t(0);
    }

    void Leave() override {
        if (!multi_) return;
        multi_->LeaveServer(Sleep);
        ServerStop();
        multi_->DoneMulti();
        multi_ = nullptr;
        Multi.reset();
    }

    void ChangeParam(TCPParam type, int32_t v1, int32_t v2, int32_t v3,
                     const std::string& text) override {
        if (multi_) multi_->ChangeParam(type, v1, v2, v3, 0, text);
    }
    void SendAllChat(const std::string& text) override {
        if (multi_) multi_->SendAllChatMsg(text);
    }
    void SendChatTo(int32_t position, const std::string& text) override {
        if (multi_) multi_->SendChatTo({position}, text);
    }
    void StartGame() override {
        if (!multi_) return;
        multi_->ConfirmTeams();
        multi_->StartGame(false);
    }
    void PlayerQuit(uint16_t plid, TMultiMsgType reason) override {
        if (ServerThread) ServerThread->PlayerQuit(plid, reason);
    }
    void SetLoaded(bool on) override {
        if (multi_) multi_->SetLoaded(on);
    }
    void Unpause() override {
        if (multi_) multi_->SendUnPause();
    }
    int32_t TakeTicks() override {
        if (!multi_) return 0;
        int32_t n = 0;
        std::vector<std::string> orders;
        while (multi_->TakeTick(nextTick_, orders)) {
            ++nextTick_;
            ++n;
            orders.clear();
        }
        return n;
    }

    int32_t ClientHost() const override { return ServerThread ? ServerThread->DediHost() : -1; }
    void SetClientHost(int32_t position) override {
        if (ServerThread) ServerThread->SetDediHost(position);
    }
    bool RoomLocked() const override { return multi_ && multi_->MapParams().rServerLocked; }
    std::vector<uint16_t> TakeAddedClients() override {
        std::lock_guard lock(added_->Lock);
        std::vector<uint16_t> taken;
        taken.swap(added_->PLIDs);
        return taken;
    }

private:
    static void Sleep(uint32_t ms) { platform::Sleep(ms); }

    // The room's team check, as every player's room makes it, again whenever the player list or
    // the map changed: a room whose teams do not resolve reports a team error, and only a
    // resolved player list is confirmed to the host.
    void CheckTeams() {
        int32_t nm = 0;
        const std::vector<TMultiPlayer> players = multi_->Players(nm);
        const TReplyMapParams params = multi_->MapParams();
        const std::pair<int32_t, int32_t> versions{nm, params.rMapVersion};
        if (checked_ == versions) return;
        checked_ = versions;
        TTeamActions act;
        TMulti* multi = multi_;
        act.ChangeParam = [multi](TCPParam t, int32_t v1, int32_t v2, int32_t v3) {
            multi->ChangeParam(t, v1, v2, v3, 0, "");
        };
        // Nothing is published: the game the server starts resolves its colours again from the
        // room as it is then.
        TMultiDef scratch;
        const TTeamResult r = teams_.Resolve(players, multi_->MyPosition(), params, scratch, act);
        teamError_ = r.TeamErr;
        DebugLog(LOG_DX, "Multiplayer: teams: " + Utf16ToUtf8(r.TeamErrStr));
        if (r.Ready) multi_->ConfirmTeams(nm);
    }

    std::shared_ptr<TAddedClients> added_;

    TMulti* multi_ = nullptr; // the program's client while a room is hosted
    size_t taken_ = 0;
    int32_t nextTick_ = 0;
    // The player-list and map versions the teams were last checked at.
    std::optional<std::pair<int32_t, int32_t>> checked_;
    TRoomTeamResolver teams_;
    bool teamError_ = false;
};

} // namespace

void DediClientAdded(uint16_t plid) {
    std::shared_ptr<TAddedClients> added;
    {
        std::lock_guard lock(CurrentLock);
        added = Current;
    }
    if (!added) return;
    std::lock_guard lock(added->Lock);
    added->PLIDs.push_back(plid);
}

std::unique_ptr<TDediNet> MakeMultiDediNet() {
    return std::make_unique<TMultiDediNet>();
}

} // namespace kelm
