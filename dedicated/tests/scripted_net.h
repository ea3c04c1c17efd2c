// A scripted multiplayer layer for the dedicated server's tests: the test sets the room (state,
// players, versions, messages) and reads back everything the server asked of it.
#pragma once

#include "dedicated/dedi_net.h"

#include <string>
#include <vector>

namespace kelm::test {

// Carries both halves of a test's exchange with the server: inputs the test sets, such as State,
// Players and Incoming, and records of what the server asked for, such as Params, ToAll and
// Hosted. TScriptedNet answers from it and writes back into it without keeping state of its own,
// so a change made between two ticks shows in the net's next answer. Room builds the player list,
// and Host calls it with 0, so players have to be set after hosting. The records grow until the
// test clears them or assigns a fresh room.
struct TScriptedRoom {
    TGameState State = TGameState::NotConnected;
    bool Joined = false;
    std::vector<TDediPlayer> Players;
    uint64_t PlayerVersion = 1, MapVersion = 1;
    std::vector<TChatMsg> Incoming;
    bool Paused = false;
    bool TeamError = false;
    bool HostFails = false;
    int32_t TicksArriving = 0;
    int32_t ClientHost = -1;
    std::vector<int32_t> HostChoices; // every change of the client host, in order
    bool Locked = false;
    std::vector<uint16_t> Added;

    struct TParam {
        TCPParam Type;
        int32_t V1, V2;
        std::string Text;
    };
    std::vector<TParam> Params;
    std::vector<std::string> ToAll;
    std::vector<std::pair<int32_t, std::string>> ToOne;
    std::vector<std::pair<uint16_t, TMultiMsgType>> Quits;
    int32_t Hosted = 0, Left = 0, Starts = 0, Unpauses = 0;
    bool Loaded = false;
    int32_t HostedPort = 0;
    std::string HostedPassword, HostedName;

    // Slot 0 is the server, the others players named P1, P2, ... with PLIDs 101, 102, ...
    void Room(int32_t players, bool ready = true) {
        Players.clear();
        TDediPlayer server;
        server.Present = true;
        server.Name = "SERVER";
        server.Colour = 9;
        server.PLID = 100;
        Players.push_back(server);
        for (int32_t i = 1; i <= players; ++i) {
            TDediPlayer p;
            p.Present = true;
            p.Ready = ready;
            p.Name = "P" + std::to_string(i);
            p.Colour = i;
            p.PLID = uint16_t(100 + i);
            Players.push_back(p);
        }
        // PlayerListVersion reports this number, so a rebuilt list counts as a change. A test that
        // edits Players directly leaves it as it was.
        ++PlayerVersion;
    }
};

class TScriptedNet : public TDediNet {
public:
    explicit TScriptedNet(TScriptedRoom& room) : r(room) {}
    TGameState State() const override { return r.State; }
    bool Joined() const override { return r.Joined; }
    std::vector<TDediPlayer> Players() const override { return r.Players; }
    uint64_t PlayerListVersion() const override { return r.PlayerVersion; }
    uint64_t MapVersion() const override { return r.MapVersion; }
    std::vector<TChatMsg> RoomStep() override {
        std::vector<TChatMsg> m;
        // The swap hands each message over once; the next call finds nothing until the test adds
        // more.
        m.swap(r.Incoming);
        return m;
    }
    std::string RoomText() const override { return "room text"; }
    bool TeamError() const override { return r.TeamError; }
    std::string QueueText() const override { return " TickQueue: 3, CmdsToSend: 0"; }
    bool Paused() const override { return r.Paused; }
    bool Host(int32_t port, const std::string& password, const std::string& name) override {
        // Counted before the failure check, so Hosted gives attempts. A failed one also records
        // port, password and name, but leaves State and Joined alone.
        ++r.Hosted;
        r.HostedPort = port;
        r.HostedPassword = password;
        r.HostedName = name;
        if (r.HostFails) return false;
        r.State = TGameState::ChatRoom;
        r.Joined = true;
        r.Room(0);
        return true;
    }
    uint16_t ListeningPort() const override { return r.Joined ? uint16_t(r.HostedPort) : 0; }
    void Leave() override {
        ++r.Left;
        r.State = TGameState::NotConnected;
        r.Joined = false;
        r.Players.clear();
    }
    void ChangeParam(TCPParam type, int32_t v1, int32_t v2, int32_t,
                     const std::string& t) override {
        r.Params.push_back({type, v1, v2, t});
    }
    void SendAllChat(const std::string& text) override { r.ToAll.push_back(text); }
    void SendChatTo(int32_t pos, const std::string& text) override {
        r.ToOne.emplace_back(pos, text);
    }
    // Counts the call and leaves State as it is, so a test moves the room on to Load or Game
    // itself.
    void StartGame() override { ++r.Starts; }
    void PlayerQuit(uint16_t plid, TMultiMsgType reason) override {
        r.Quits.emplace_back(plid, reason);
    }
    void SetLoaded(bool on) override { r.Loaded = on; }
    void Unpause() override { ++r.Unpauses; }
    int32_t TakeTicks() override {
        const int32_t n = r.TicksArriving;
        r.TicksArriving = 0;
        return n;
    }
    int32_t ClientHost() const override { return r.ClientHost; }
    void SetClientHost(int32_t position) override {
        // Choosing the current host again records nothing. From -1, the calls 1, 1, 2 leave {1, 2}
        // in HostChoices and raise PlayerVersion by two.
        if (position == r.ClientHost) return;
        r.ClientHost = position;
        r.HostChoices.push_back(position);
        ++r.PlayerVersion;
    }
    bool RoomLocked() const override { return r.Locked; }
    std::vector<uint16_t> TakeAddedClients() override {
        std::vector<uint16_t> a;
        a.swap(r.Added);
        return a;
    }

private:
    // A reference, so the room must outlive the net and the server that owns it.
    TScriptedRoom& r;
};

} // namespace kelm::test
