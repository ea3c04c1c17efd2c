// The wait-for-players list; see wait_for.h.
#include "net/wait_for.h"

namespace kelm {

std::unique_ptr<TWaitFor> ConnLostForm;

void TWaitFor::Idle(uint32_t Now, const std::vector<TMultiPlayer>& Players, int32_t ServerPlayer,
                    const std::function<std::string(const std::string&)>& Quote,
                    const std::function<void(const std::string&)>& RunLua) {
    // Zeroing LastUpdate switches off the time limit below for this call. Hide sets PrevState to
    // Undef, so the first call after showing the list again also lands here.
    if (State != PrevState) LastUpdate = 0;
    PrevState = State;
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x54 it is 100,
    // which refreshes.
    if (LastUpdate != 0 && Now - LastUpdate <= 99) return;
    LastUpdate = Now;
    Lst.clear();
    for (size_t i = 0; i < Players.size(); ++i) {
        const TMultiPlayer& p = Players[i];
        // In a state other than these three nobody is waited for, and Lua receives an empty list
        // with COUNT=0.
        const bool waited = State == TGameState::PeopleRoom ? !p.TeamReady
                            : State == TGameState::Load     ? !p.Loaded
                            : State == TGameState::Game     ? p.NoResponse
                                                            : false;
        // The suffix joins the name before quoting, so it ends up inside the Lua string.
        if (waited) Lst.push_back(p.Name + (int32_t(i) == ServerPlayer ? " (server)" : ""));
    }
    std::string entries;
    for (size_t i = 0; i < Lst.size(); ++i)
        entries += "[" + std::to_string(i + 1) + "]=" + (Quote ? Quote(Lst[i]) : Lst[i]) + ",";
    if (RunLua)
        RunLua("FROMQV_MULTIPLAYER_WAITFOR_LIST({PLAYERS={" + entries +
               "},COUNT=" + std::to_string(Lst.size()) + ",});");
}

} // namespace kelm
