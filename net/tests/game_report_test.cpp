// The game report a host adds to its unlisting post when its Internet game starts: players,
// colours, teams, nations, addresses, avatars and the map's settings.
#include "net/http_handler.h"
#include "net/online_services.h"
#include "net/tests/web_peer.h"
#include "session/multi_def.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

using test::FormField;
using test::FormNames;

// AddGameData reads the program-wide MultiDef and appends form fields to a string. The test fills
// MultiDef, checks the field names and then their values, and resets the globals at both ends so
// that other tests don't inherit them.
TEST(GameReport, PlayersColoursAndTeamsAsTheStatisticsServiceReadsThem) {
    MultiDef = TMultiDef{};
    StatsGameLaunched = 0;
    MultiDef.PlayerCount = 3;
    // Ann, at index 0, is the local player, and her PLID 100 is expected as the host's.
    MultiDef.PlayersMyPos = 0;
    MultiDef.MapName = "Desert duel \\ Deathmatch";
    const struct {
        const char* name;
        int32_t nation, team;
        uint16_t plid;
        bool ipv4, spec, comp;
    } players[] = {{"Ann", 1, 1, 100, true, false, false},
                   {"Bob", 2, 2, 101, false, false, true},
                   {"Eve", 3, 0, 102, true, true, false}};
    for (size_t i = 0; i < 3; ++i) {
        auto& p = MultiDef.Players[i];
        p.Name = players[i].name;
        p.Nation = players[i].nation;
        p.Team = players[i].team;
        p.PLID = players[i].plid;
        p.HasIpv4 = players[i].ipv4;
        p.Ipv4 = {192, 168, 1, uint8_t(10 + i)};
        p.IsSpec = players[i].spec;
        p.IsComp = players[i].comp;
        p.AvatarSex = 1;
        // Each byte equals its index, so a byte out of place would show. The report puts AvatarSex
        // first: 1, then 0 to 13.
        for (size_t k = 0; k < p.Avatar.size(); ++k)
            p.Avatar[k] = uint8_t(k);
    }
    // Ann and Bob play colours 2 and 4; the spectator Eve is in colour 9, which is not searched.
    auto colour = [](size_t c, int32_t player, int32_t nation, int32_t team, int32_t position) {
        auto& col = MultiDef.Colors[c];
        col.PlayerCount = 1;
        // A colour group refers to its player by index in MultiDef.Players, not by PLID.
        col.Players[0] = player;
        col.Nation = nation;
        col.Team = team;
        col.Position = position;
    };
    // The colours' nations 5 and 6 differ from the players' own 1 and 2, which shows which of the
    // two is reported.
    colour(2, 0, 5, 1, 3);
    colour(4, 1, 6, -1, 6);
    colour(9, 2, 7, 2, 9);
    // The first and last of the 60 parameters are set, so a list cut short or shifted would fail.
    MultiDef.MapParams[0] = 7;
    MultiDef.MapParams[59] = -2;
    std::string data;
    AddGameData(data);
    EXPECT_EQ(StatsGameLaunched, 2);
    // The vectors are compared element by element, so the order of the fields is fixed as well as
    // their names.
    EXPECT_EQ(
        FormNames(data),
        (std::vector<std::string>{"STATS_PLAYER_COUNT", "STATS_HOST_PLID",   "STATS_NAMES",
                                  "STATS_NATIONS",      "STATS_POSITIONS",   "STATS_COLOURS",
                                  "STATS_COLOUR_ARRAY", "STATS_ISSPEC",      "STATS_ISCOMP",
                                  "STATS_IPS",          "STATS_TEAMS",       "STATS_TEAM_COLOURS",
                                  "STATS_PLIDS",        "STATS_TEAMCOUNT",   "STATS_MAPNAME",
                                  "STATS_GAMETYPE",     "STATS_SETTINGS",    "STATS_SETTINGS_NAMES",
                                  "STATS_ISCLANBASE",   "STATS_DESCRIPTION", "STATS_RULES",
                                  "STATS_NAME",         "STATS_STEAMID",     "STATS_AVATARS"}));
    // True flags are written as -1 and false ones as 0. Eve is in none of the searched colours, so
    // she gets colour 0 and position -1. The Steam IDs and avatars keep a separator after the last
    // entry, while the other player lists end without one.
    const struct {
        const char *field, *value;
    } expected[] = {
        {"STATS_PLAYER_COUNT", "3"},
        {"STATS_HOST_PLID", "100"},
        {"STATS_NAMES", "Ann;Bob;Eve"},
        {"STATS_NATIONS", "5;6;3"}, // the colour's nation; the spectator's own
        {"STATS_POSITIONS", "3;6;-1"},
        {"STATS_COLOURS", "2;4;0"},
        {"STATS_COLOUR_ARRAY", ";0;;1;;;;;"}, // colours 1..9; group 9 stays empty
        {"STATS_ISSPEC", "0;0;-1"},
        {"STATS_ISCOMP", "0;-1;0"},
        {"STATS_IPS", "192.168.1.10;127.0.0.1;192.168.1.12"},
        {"STATS_TEAMS", "1;2;0"},
        // Teams 0..9: colour 4's negative team counts as 0, colour 9 is in team 2.
        {"STATS_TEAM_COLOURS", "4;2;9;;;;;;;"},
        {"STATS_PLIDS", "100;101;102"},
        {"STATS_TEAMCOUNT", "2"},
        {"STATS_MAPNAME", "Desert duel"},
        {"STATS_GAMETYPE", "Deathmatch"},
        {"STATS_ISCLANBASE", "0"},
        {"STATS_STEAMID", "0;0;0;"},
        {"STATS_AVATARS", "1|0|1|2|3|4|5|6|7|8|9|10|11|12|13;1|0|1|2|3|4|5|6|7|8|9|10|11|12|13;"
                          "1|0|1|2|3|4|5|6|7|8|9|10|11|12|13;"},
    };
    // FormField returns the value still encoded, so the expected text is encoded before the
    // comparison.
    for (const auto& e : expected)
        EXPECT_EQ(FormField(data, e.field), Encode(e.value)) << e.field;
    // Builds 7, then 58 zeros for parameters 1 to 58, then -2, with no separator at the end.
    std::string settings = "7;";
    for (int i = 1; i < 59; ++i)
        settings += "0;";
    settings += "-2";
    EXPECT_EQ(FormField(data, "STATS_SETTINGS"), Encode(settings));
    MultiDef = TMultiDef{};
    StatsGameLaunched = 0;
}

TEST(GameReport, TheHelpersCutAsTheReportsNeed) {
    EXPECT_EQ(StripLast(';', "a;b;"), "a;b");
    // Without a trailing separator nothing is cut, so the last character of the data is not lost.
    EXPECT_EQ(StripLast(';', "a;b"), "a;b");
    EXPECT_EQ(StripLast(';', ""), "");
    // Blanks next to the separator go with it on either side.
    EXPECT_EQ(SplitBefore("map  \\ type", '\\'), "map");
    EXPECT_EQ(SplitAfter("map  \\  type", '\\'), "type");
    // With no separator both helpers return the whole text, and its blanks stay: the trimming
    // belongs to the split.
    EXPECT_EQ(SplitBefore("whole ", '\\'), "whole ");
    EXPECT_EQ(SplitAfter(" whole", '\\'), " whole");
}

} // namespace
} // namespace kelm
