// The dedicated server's team resolution; see room_teams.h.
#include "dedicated/room_teams.h"

#include "core/archive/pak_stacks.h"
#include "core/diag/debug_log.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "core/text/uni_soubor.h"
#include "net/team_resolution.h"
#include "session/multi_def.h"

#include <exception>

namespace kelm {

TMultiMapData LoadRoomMap(const std::string& mapName, bool league) {
    TMultiMapData map;
    map.Reset(LangGetString(TID_Multi_Random));
    const std::string file = GamePakLocalize(MultiDescFileName(mapName, league));
    if (!DoesGamePakFileExist(file)) return map;
    TUniSoubor text;
    otevri_soubor(text, file, false);
    if (text.Len <= 0) return map;
    try {
        // The server sends the map's defaults itself from its game list.
        ParseMultiDesc(text, file, TMapReader::Room, map, {});
    } catch (const std::exception& e) {
        DebugLog(LOG_DX, std::string("Multiplayer: ") + e.what());
        map.Reset(LangGetString(TID_Multi_Random));
    }
    zavri_soubor(text);
    return map;
}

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
