// Team resolution of a room: the player list, the team positions and the room seed, with the
// current map's teams and sides, become groups (one per side; several players may share one),
// are checked against the map's limits, and every random choice (colour, team position, side,
// nation) is drawn from random stream 22 seeded with the room seed. Every peer runs it on its
// own copy of the room data, so all of them draw the same choices without sending them. When
// everything fits, the result is published into the game definition's colours and teams, from
// which the game is started; otherwise they stay reset and the message says why.
#pragma once

#include "net/multi.h"
#include "net/multi_map.h"
#include "session/multi_def.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

// What one run reads.
struct TTeamInput {
    std::vector<TMultiPlayer> Players; // at most 12
    int32_t MyPos = 0;
    std::array<uint8_t, 10> TeamPositions{}; // per team; 0 = random
    uint64_t RndSeed = 0;
    const TMultiMapData* Map = nullptr;
};

// What one run does besides its result: the own status it asks the host to change, the faces
// of the sides' owners it brings up to date, and each message it shows (also the empty one of
// every search attempt). Each may be empty.
struct TTeamActions {
    std::function<void(TCPParam type, int32_t v1, int32_t v2, int32_t v3)> ChangeParam;
    std::function<void(int32_t owner)> UpdateFace;
    std::function<void(const std::u16string& text, bool isError)> ShowTeamError;
};

struct TTeamResult {
    bool Ready = false;        // the room is complete: the game may start
    bool TeamErr = false;      // the last message is an error
    std::u16string TeamErrStr; // that message ("Ready" of a successful run)
};

// Runs team resolution and writes Def's YourColor, Colors and Teams (reset on failure).
TTeamResult RefreshTeamList(const TTeamInput& In, TMultiDef& Def, const TTeamActions& Act);

// The team resolution of a client's copy of the room: the player list on the room's map, team
// positions and seed (`params`, as the host sent them), the map's descriptor read again only
// when the map changed.
class TRoomTeamResolver {
public:
    TTeamResult Resolve(const std::vector<TMultiPlayer>& players, int32_t myPos,
                        const TReplyMapParams& params, TMultiDef& def, const TTeamActions& act);
    // The descriptor of the room's map.
    const TMultiMapData& Map(const TReplyMapParams& params);

private:
    std::optional<TMultiMapData> map_;
    std::string mapName_;
    bool league_ = false;
};

// At the game's start on every peer: each player listed in a resolved colour group of Def.Colors
// plays that colour, in place of the colour the player chose in the room.
void ApplyResolvedColours(TMultiDef& Def);

} // namespace kelm
