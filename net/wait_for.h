// The wait-for-players list: the names of the players a multiplayer game waits for (while teams
// get ready, while the map loads, and when some players stop answering during play), handed to
// the interface's Lua, which draws the dialog. The room shows and hides it (ConnLostForm) and
// calls Idle while it is shown; a refresh runs at most every 100 ms, at once after a change of
// what is waited for.
#pragma once

#include "net/multi.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TWaitFor {
public:
    std::vector<std::string> Lst;             // the names waited for
    TGameState State = TGameState::Undef;     // PeopleRoom, Load or Game
    TGameState PrevState = TGameState::Undef; // of the last refresh; Undef refreshes at once
    uint32_t LastUpdate = 0;
    uint32_t LastSide = 0;
    bool Visible = false;

    void Show() { Visible = true; }
    void Hide() {
        Visible = false;
        PrevState = TGameState::Undef;
    }
    // The refresh at Now: in player order the players the state waits for (PeopleRoom: not
    // team-ready; Load: not loaded; Game: not answering), the one at ServerPlayer with
    // " (server)"; then "FROMQV_MULTIPLAYER_WAITFOR_LIST({PLAYERS={...},COUNT=n,});" to RunLua,
    // each name quoted by Quote.
    void Idle(uint32_t Now, const std::vector<TMultiPlayer>& Players, int32_t ServerPlayer,
              const std::function<std::string(const std::string&)>& Quote,
              const std::function<void(const std::string&)>& RunLua);
};

// Made by the start-up.
extern std::unique_ptr<TWaitFor> ConnLostForm;

} // namespace kelm
