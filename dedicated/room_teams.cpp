// The dedicated server's team resolution; see room_teams.h.
#include "dedicated/room_teams.h"

#include "net/team_resolution.h"
#include "session/multi_def.h"

namespace kelm {

bool ResolveRoomColours(const std::vector<TMultiPlayer>& players, int32_t myPos, TMultiDef& def) {
    const TMultiMapData map = LoadRoomMap(def.MapName, def.ClanbaseUsed);
    TTeamInput in;
    in.Players = players;
    in.MyPos = myPos;
    in.TeamPositions = def.TeamPositions;
    in.RndSeed = def.RndSeed;
    in.Map = &map;
    // The server's own status in the room (its spectator slot) is set when it hosts: the
    // resolution asks nothing of the host here.
    // A room that does not resolve leaves the definition as it was (a resolution that fails
    // resets its colours).
    TMultiDef resolved = def;
    if (!RefreshTeamList(in, resolved, TTeamActions{}).Ready) return false;
    def.YourColor = resolved.YourColor;
    def.Colors = resolved.Colors;
    def.Teams = resolved.Teams;
    ApplyResolvedColours(def);
    return true;
}

} // namespace kelm
