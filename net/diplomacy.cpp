// The diplomacy matrix; see diplomacy.h.
#include "net/diplomacy.h"

#include "platform/clock.h"
#include "rules/game_data.h"
#include "session/game_clock.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"

#include <algorithm>

namespace kelm {

// Keeps a table of what each side has declared to each other side, and turns the local side's
// wishes into order messages. RequestState and AcceptState queue attitude orders and leave
// CurState alone; it changes when SetState is called. A request lies in the entry from the asking
// side to the asked one, where DiplomacyRequestState writes it and AcceptState looks for it.
// Readers get the two directions combined through GetDiplomacyState, so an agreed change needs an
// order for each direction.
const std::array<uint8_t, 3> ATT_Order1 = {1, 2, 0};
const std::array<uint8_t, 3> ATT_Order2 = {att_enemy, att_neutral, att_friend};

TSDiplomacy Diplomacy;

namespace {

bool ValidSide(int32_t side) {
    return side >= 0 && side <= 9;
}

bool ValidState(int32_t state) {
    return state >= 0 && state <= 2;
}

// Attitudes outside 0..2 (a script's or a damaged save's) rank as neutral.
uint8_t Rank(uint8_t state) {
    return state < 3 ? ATT_Order1[state] : ATT_Order1[att_neutral];
}

} // namespace

TSDiplomacy::TSDiplomacy()
    : Now([] { return platform::GetTickCount64(); }),
      QueueOrder([](const std::string& message) { msg_add(message, false); }) {
    Clear();
}

void TSDiplomacy::Clear() {
    for (auto& row : FData)
        row.fill(TDiplomacy_Info{});
}

TDiplomacy_Info& TSDiplomacy::At(int32_t Side1, int32_t Side2) {
    return FData[size_t(Side1)][size_t(Side2)];
}

const TDiplomacy_Info& TSDiplomacy::Entry(int32_t Side1, int32_t Side2) const {
    // Stands in for a side outside 0..9: its CurState of 0 ranks 1, so such a pair reads as
    // neutral.
    static const TDiplomacy_Info none;
    if (!ValidSide(Side1) || !ValidSide(Side2)) return none;
    return FData[size_t(Side1)][size_t(Side2)];
}

void TSDiplomacy::SetState(int32_t Side1, int32_t Side2, int32_t State) {
    // Values from 3 to 255 are stored as they come; Rank deals with them on reading.
    if (!ValidSide(Side1) || !ValidSide(Side2) || State < 0 || State > 255) return;
    At(Side1, Side2).CurState = uint8_t(State);
}

uint8_t TSDiplomacy::GetDiplomacyState(int32_t Side1, int32_t Side2) const {
    // Attitudes are compared by rank because their own numbers are not in order. With 1 declared
    // one way and 0 the other, the ranks are 2 and 1, the lower is 1, and the result is neutral.
    const uint8_t a = Rank(Entry(Side1, Side2).CurState);
    const uint8_t b = Rank(Entry(Side2, Side1).CurState);
    return ATT_Order2[std::min(a, b)];
}

void TSDiplomacy::QueueAttitude(int32_t Side1, int32_t Side2, int32_t State, uint8_t command) {
    TOrderMsg m;
    m.tick = std::max(tick, 0);
    m.type = order_replace;
    m.command = command;
    m.side1 = Side1;
    m.side2 = Side2;
    m.state = State;
    // A message that cannot be encoded is dropped without notice to the caller.
    if (const auto text = EncodeOrder(m)) QueueOrder(*text);
}

void TSDiplomacy::RequestState(int32_t Side, int32_t State) {
    const int32_t L = ktery_hrac;
    if (!ValidSide(L) || !ValidSide(Side) || Side == L) return;
    TDiplomacy_Info& e = At(L, Side);
    if (e.Timeout != 0) {
        // A request recorded at 1000 blocks new ones to this side up to 30999; at 31000 it has
        // expired and is cleared here, since no timer does it.
        if (int64_t(Now()) < e.Timeout) return; // a request is pending
        e.Timeout = 0;
        e.RequestState = NoDiplomacyRequest;
    }
    if (!ValidState(State) || State == GetDiplomacyState(L, Side)) return;
    // An equal rank has already returned above, so what does not go down here goes up and needs
    // the other side's consent.
    if (ATT_Order1[size_t(State)] < Rank(GetDiplomacyState(L, Side))) {
        QueueAttitude(L, Side, State, prikaz_Attitude);
        QueueAttitude(Side, L, State, prikaz_Attitude);
        return;
    }
    QueueAttitude(L, Side, State, prikaz_Diplomacy);
    e.RequestState = uint8_t(State);
    e.Timeout = int64_t(Now()) + DiplomacyRequestLife;
}

void TSDiplomacy::DiplomacyRequestState(int32_t Side1, int32_t Side2, int32_t State) {
    if (!ValidState(State) || !ValidSide(Side1) || !ValidSide(Side2)) return;
    if (Side1 == ktery_hrac) return; // the requester recorded it already
    TDiplomacy_Info& e = At(Side1, Side2);
    e.RequestState = uint8_t(State);
    e.Timeout = int64_t(Now()) + DiplomacyRequestLife;
    // Only the asked side's program tells its script; the others just record the request.
    if (Side2 == ktery_hrac && OrderHooks.RunLua)
        OrderHooks.RunLua("FROMQV_MULTI_DIPLOMACY_REQUEST({SIDE=" + std::to_string(Side1) +
                          ",STATE=" + std::to_string(State) + "})");
}

void TSDiplomacy::AcceptState(int32_t Side, int32_t State) {
    const int32_t L = ktery_hrac;
    if (!ValidState(State) || !ValidSide(Side) || !ValidSide(L) || Side == L) return;
    TDiplomacy_Info& e = At(Side, L);
    // The State must be the one requested, so an answer to an older, since replaced request does
    // nothing.
    if (e.RequestState != State || !(int64_t(Now()) < e.Timeout)) return;
    e.RequestState = NoDiplomacyRequest;
    e.Timeout = 0;
    // Both directions are set, because one left at a lower rank would still decide the result.
    QueueAttitude(L, Side, State, prikaz_Attitude);
    QueueAttitude(Side, L, State, prikaz_Attitude);
}

void TSDiplomacy::AlliedVictoryState(int32_t State) {
    const int32_t L = ktery_hrac;
    if (!ValidSide(L)) return;
    // The executor reads an order of a side to itself as the flag; 1 stands for any wish.
    if (allied_victory[size_t(L)] != (State != 0))
        QueueAttitude(L, L, State != 0 ? 1 : 0, prikaz_Attitude);
}

} // namespace kelm
