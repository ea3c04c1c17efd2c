// The diplomacy matrix of a multiplayer game: per ordered pair of sides the attitude the first
// has declared to the second and a pending request. Two sides are friends only when both declared
// friendship, enemies when either declared war. A step towards war applies at once (two attitude
// orders); a step towards friendship is a request the other side must accept within 30 s. Every
// change travels as an order message, so every program applies it at the same tick; the order
// executor calls SetState and DiplomacyRequestState when such orders run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

struct TDiplomacy_Info {
    uint8_t CurState = 0;       // the attitude the first side declared to the second
    uint8_t RequestState = 255; // requested and not yet accepted; 255 for none
    int64_t Timeout = 0;        // 64-bit tick count (ms) when the request expires; 0 for none
};

// A request lives this long from the moment each program records it.
constexpr int64_t DiplomacyRequestLife = 30000;
constexpr uint8_t NoDiplomacyRequest = 255;

// Rank of an attitude from worst to best (enemy 0, neutral 1, friend 2) and back.
extern const std::array<uint8_t, 3> ATT_Order1;
extern const std::array<uint8_t, 3> ATT_Order2;

class TSDiplomacy {
public:
    TSDiplomacy();

    void Clear();
    void SetState(int32_t Side1, int32_t Side2, int32_t State);
    // The worse of the two declared attitudes between the sides.
    uint8_t GetDiplomacyState(int32_t Side1, int32_t Side2) const;
    // The local side asks for a new attitude to Side.
    void RequestState(int32_t Side, int32_t State);
    // A request order (Side1 asks Side2 for State) runs on this program.
    void DiplomacyRequestState(int32_t Side1, int32_t Side2, int32_t State);
    // The local side accepts Side's pending request.
    void AcceptState(int32_t Side, int32_t State);
    // The local side's wish for an allied victory.
    void AlliedVictoryState(int32_t State);

    const TDiplomacy_Info& Entry(int32_t Side1, int32_t Side2) const;

    // The 64-bit millisecond clock; the platform's by default, a test's own where set.
    std::function<uint64_t()> Now;
    // Queues an order message (the order queue's msg_add by default).
    std::function<void(const std::string& message)> QueueOrder;

private:
    TDiplomacy_Info& At(int32_t Side1, int32_t Side2);
    void QueueAttitude(int32_t Side1, int32_t Side2, int32_t State, uint8_t command);

    std::array<std::array<TDiplomacy_Info, 10>, 10> FData{};
};

// Made when the program starts, freed when it ends.
extern TSDiplomacy Diplomacy;

} // namespace kelm
