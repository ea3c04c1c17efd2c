// The game report of a hosted Internet game; see online_services.h.
#include "core/startup/globals.h"
#include "net/http_handler.h"
#include "net/multi.h"
#include "net/online_services.h"
#include "net/server.h"
#include "session/multi_def.h"

#include <algorithm>

namespace kelm {

namespace {

// Builds the form fields that describe a hosted game's players, colours, teams and map from
// MultiDef. AddGameData walks the players once and appends one item per player to several ";"
// lists, so the item at a given place in each of them belongs to the same player. Colour groups
// hold player indices and team groups hold colour numbers, both joined by "|". Most lists pass
// through AddParamSL, which drops the final separator before the value is encoded into Data.
void AddParamSL(std::string& Data, const std::string& Name, const std::string& Value) {
    POSTData_AddParam(Data, Name, StripLast(';', Value));
}

// A colour group's or team group's members: each followed by "|"; the group goes into the list
// without its final "|", followed by ";".
std::string GroupList(const std::vector<std::string>& Groups) {
    // An empty group still adds its ";", so a group's place in the list gives its number. The
    // groups "0|2|" and "" give "0|2;;", which AddParamSL then sends as "0|2;".
    std::string out;
    for (const std::string& g : Groups)
        out += StripLast('|', g) + ";";
    return out;
}

// Gives 0 when no server is running or it does not know the player.
uint64_t SteamIdOf(uint16_t Plid) {
    TClientInfo entry;
    return ServerThread && ServerThread->FindPlayer(Plid, entry) ? entry.SteamID : 0;
}

} // namespace

// Removes one character at most, so empty items at the end of a list survive.
std::string StripLast(char Q, const std::string& Value) {
    return !Value.empty() && Value.back() == Q ? Value.substr(0, Value.size() - 1) : Value;
}

std::string SplitBefore(const std::string& Text, char Sep) {
    const size_t at = Text.find(Sep);
    if (at == std::string::npos) return Text;
    std::string out = Text.substr(0, at);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

std::string SplitAfter(const std::string& Text, char Sep) {
    const size_t at = Text.find(Sep);
    if (at == std::string::npos) return Text;
    size_t from = at + 1;
    while (from < Text.size() && Text[from] == ' ')
        ++from;
    return Text.substr(from);
}

// Players are listed under their colours, so the colour is found by searching colours 1 to 8 for
// the player's index; the first match wins. The result 0 means no colour.
int32_t FindPlayerColour(int32_t Position) {
    for (int32_t c = 1; c <= 8; ++c) {
        const auto& col = MultiDef.Colors[size_t(c)];
        const int32_t n = std::clamp(col.PlayerCount, 0, int32_t(col.Players.size()));
        for (int32_t k = 0; k < n; ++k)
            if (col.Players[size_t(k)] == Position) return c;
    }
    return 0;
}

void AddGameData(std::string& Data) {
    // The count is held to the table's size, so the loops below stay inside Players.
    const int32_t count = std::clamp(MultiDef.PlayerCount, 0, int32_t(MultiDef.Players.size()));
    std::string names, nations, spectators, comps, teams, plids, avatars, steam, ips, colours,
        positions;
    std::vector<std::string> colourGroups(10);
    for (int32_t x = 0; x < count; ++x) {
        const auto& p = MultiDef.Players[size_t(x)];
        const int32_t c = FindPlayerColour(x);
        // Without a colour this refers to entry 0, which is why each use of col below first checks
        // c.
        const auto& col = MultiDef.Colors[size_t(c)];
        names += p.Name + ";";
        // A colour's nation takes precedence over the player's own.
        nations += std::to_string(c >= 1 ? col.Nation : p.Nation) + ";";
        // Flags are written as "-1" for true and "0" for false.
        spectators += std::string(p.IsSpec ? "-1" : "0") + ";";
        comps += std::string(p.IsComp ? "-1" : "0") + ";";
        teams += std::to_string(p.Team) + ";";
        plids += std::to_string(p.PLID) + ";";
        // The avatar's parts are joined by "|", since ";" already separates the players.
        std::string avatar = std::to_string(p.AvatarSex);
        for (const uint8_t part : p.Avatar)
            avatar += "|" + std::to_string(part);
        avatars += avatar + ";";
        // The id is written as a signed number, so one of 2^63 or more would appear negative.
        steam += std::to_string(int64_t(SteamIdOf(p.PLID))) + ";";
        ips += (p.HasIpv4 ? std::to_string(p.Ipv4[0]) + "." + std::to_string(p.Ipv4[1]) + "." +
                                std::to_string(p.Ipv4[2]) + "." + std::to_string(p.Ipv4[3])
                          : std::string("127.0.0.1")) +
               ";";
        if (c >= 1) colourGroups[size_t(c)] += std::to_string(x) + "|";
        colours += std::to_string(c) + ";";
        positions += std::to_string(c >= 1 ? col.Position : -1) + ";";
    }
    std::vector<std::string> teamGroups(10);
    for (size_t c = 1; c <= 9; ++c) {
        const auto& col = MultiDef.Colors[c];
        if (col.PlayerCount <= 0) continue;
        // A negative team goes to group 0 and one above 9 to group 9, which keeps the index within
        // the ten groups. Colours 1 and 3 in team 2 make that group "1|3|".
        const size_t team = col.Team < 0 ? 0 : size_t(std::min(col.Team, 9));
        teamGroups[team] += std::to_string(c) + "|";
    }
    // Counts the teams 1 to 8 that have at least one player, each once: players in teams 1, 1, 3
    // and 0 give 2.
    int32_t teamCount = 0;
    for (int32_t t = 1; t <= 8; ++t)
        for (int32_t x = 0; x < count; ++x)
            if (MultiDef.Players[size_t(x)].Team == t) {
                ++teamCount;
                break;
            }
    std::string settings;
    for (const int32_t v : MultiDef.MapParams)
        settings += std::to_string(v) + ";";
    const bool league = Multi && Multi->LeagueGame();
    // Without the hook the four texts are empty, but their fields are still sent.
    const std::array<std::string, 4> texts =
        OnlineServiceHooks.MapReportTexts
            ? OnlineServiceHooks.MapReportTexts(MultiDef.MapName, league)
            : std::array<std::string, 4>{};
    const size_t me = size_t(std::clamp(MultiDef.PlayersMyPos, 0, 11));
    POSTData_AddParam(Data, "STATS_PLAYER_COUNT", std::to_string(MultiDef.PlayerCount));
    POSTData_AddParam(Data, "STATS_HOST_PLID", std::to_string(MultiDef.Players[me].PLID));
    AddParamSL(Data, "STATS_NAMES", names);
    AddParamSL(Data, "STATS_NATIONS", nations);
    AddParamSL(Data, "STATS_POSITIONS", positions);
    AddParamSL(Data, "STATS_COLOURS", colours);
    // Group 0 is left out, so the first item is colour 1; the team list below starts with team 0.
    AddParamSL(Data, "STATS_COLOUR_ARRAY",
               GroupList(std::vector<std::string>(colourGroups.begin() + 1, colourGroups.end())));
    AddParamSL(Data, "STATS_ISSPEC", spectators);
    AddParamSL(Data, "STATS_ISCOMP", comps);
    AddParamSL(Data, "STATS_IPS", ips);
    AddParamSL(Data, "STATS_TEAMS", teams);
    AddParamSL(Data, "STATS_TEAM_COLOURS", GroupList(teamGroups));
    AddParamSL(Data, "STATS_PLIDS", plids);
    POSTData_AddParam(Data, "STATS_TEAMCOUNT", std::to_string(teamCount));
    POSTData_AddParam(Data, "STATS_MAPNAME", SplitBefore(MultiDef.MapName, '\\'));
    POSTData_AddParam(Data, "STATS_GAMETYPE", SplitAfter(MultiDef.MapName, '\\'));
    AddParamSL(Data, "STATS_SETTINGS", settings);
    AddParamSL(Data, "STATS_SETTINGS_NAMES", texts[0]);
    POSTData_AddParam(Data, "STATS_ISCLANBASE", league ? "-1" : "0");
    POSTData_AddParam(Data, "STATS_DESCRIPTION", texts[1]);
    POSTData_AddParam(Data, "STATS_RULES", texts[2]);
    POSTData_AddParam(Data, "STATS_NAME", texts[3]);
    // This list and the avatars keep their final ";", as they do not go through AddParamSL.
    POSTData_AddParam(Data, "STATS_STEAMID", steam);
    POSTData_AddParam(Data, "STATS_AVATARS", avatars);
    StatsGameLaunched = 2;
}

} // namespace kelm
