// The multiplayer layer as the dedicated server drives it: the room it hosts on the program's own
// host, with the server's own client in slot 0. The product form (MakeMultiDediNet) runs the
// game's host and client (net/); the tests drive the server through a scripted stand-in.
#pragma once

#include "net/address.h"
#include "net/wire_messages.h"
#include "net/wire_protocol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

// One player slot of the room as the server sees it (the multiplayer definition's slot).
struct TDediPlayer {
    bool Present = false;
    bool OutOfGame = false;
    bool Ready = false;
    bool NoResponse = false;
    bool HostMark = false;
    bool Spectator = false;
    uint64_t SteamID = 0; // 0 for none
    std::string Name;
    int32_t Colour = 0;
    uint16_t PLID = 0;
    TNetAddr Addr;
};

class TDediNet {
public:
    virtual ~TDediNet() = default;

    // The own client's state: NotConnected while no room is hosted.
    virtual TGameState State() const = 0;
    virtual bool Joined() const = 0;
    // Slot 0 is the server's own; the count of slots is the player count.
    virtual std::vector<TDediPlayer> Players() const = 0;
    // Changes whenever the player list changes, and whenever the map or its parameters change.
    virtual uint64_t PlayerListVersion() const = 0;
    virtual uint64_t MapVersion() const = 0;
    // The own client's room work, once per room step (it agrees to every team set-up: the server
    // plays no side); returns the room messages that arrived since the last step, in order.
    virtual std::vector<TChatMsg> RoomStep() = 0;
    // The room's status text.
    virtual std::string RoomText() const = 0;
    // Whether the room's team set-up is wrong, so that no game may start.
    virtual bool TeamError() const = 0;
    // " TickQueue: <n>, CmdsToSend: <n>".
    virtual std::string QueueText() const = 0;
    virtual bool Paused() const = 0;

    // Ends any room of this program, then hosts a new one and joins it; false when the port
    // cannot be bound.
    virtual bool Host(int32_t port, const std::string& password, const std::string& name) = 0;
    // The UDP port the hosted room listens on (the system's choice when it was hosted on port
    // 0); 0 while no room is hosted.
    virtual uint16_t ListeningPort() const = 0;
    // Leaves the room and stops the host.
    virtual void Leave() = 0;
    virtual void ChangeParam(TCPParam type, int32_t v1, int32_t v2, int32_t v3,
                             const std::string& text) = 0;
    virtual void SendAllChat(const std::string& text) = 0;
    virtual void SendChatTo(int32_t position, const std::string& text) = 0;
    // Asks the host to start the game (the own client confirms the teams first).
    virtual void StartGame() = 0;
    // The host drops the player with this PLID from the running game.
    virtual void PlayerQuit(uint16_t plid, TMultiMsgType reason) = 0;
    virtual void SetLoaded(bool on) = 0;
    virtual void Unpause() = 0;
    // Takes the game ticks that have arrived; how many were taken.
    virtual int32_t TakeTicks() = 0;
    // The client that acts as the room's host beside the server (a player position, -1 for
    // none), as the host keeps it; a change shows in the player list.
    virtual int32_t ClientHost() const = 0;
    virtual void SetClientHost(int32_t position) = 0;
    // Whether the room is locked against joining.
    virtual bool RoomLocked() const = 0;
    // The player IDs of the clients the host added since the last call, in order.
    virtual std::vector<uint16_t> TakeAddedClients() = 0;
};

// The game's host and client (net/). The host's name is cut to what the room shows.
std::unique_ptr<TDediNet> MakeMultiDediNet();

// The host added a player: the server of MakeMultiDediNet that runs now takes it in with
// TakeAddedClients. The program's wiring points the host's ServerClientAdded here.
void DediClientAdded(uint16_t plid);

} // namespace kelm
