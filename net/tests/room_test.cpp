// The room's pieces that every peer must compute alike: room codes, restriction strings, map
// descriptors and team resolution.
#include "core/diag/assertion.h"
#include "core/diag/exception.h"
#include "core/text/lang_texts.h"
#include "core/text/text_ids.h"
#include "core/text/wide_string.h"
#include "net/address.h"
#include "net/multi_map.h"
#include "net/restrictions.h"
#include "net/team_resolution.h"
#include "net/wait_for.h"

#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

// Checks the results that peers must work out alike from the same data: address codes, restriction
// bytes, parsed map descriptors and resolved teams. Parse turns descriptor text into the map data
// that the team tests play on. Those tests put players, a seed and a map into a TTeamInput and
// call RefreshTeamList, which fills a TMultiDef and returns a message with the ready state;
// ApplyResolvedColours then carries the colours over to the players. The message texts come from
// the shared Lang table, which the fixture replaces and restores. The last test feeds the list of
// awaited players with times of its own.
TEST(RoomCode, EncodesTheAddressAroundRandomDigitsAndDecodesBack) {
    const TNetAddr addr = MakeNetAddr(192, 168, 1, 2, 27963);
    for (int i = 0; i < 20; ++i) {
        const std::string code = GetWSAID(addr);
        ASSERT_EQ(code.size(), 20u);
        // The port comes first, low byte before high: 27963 is 6D3B in hex, so the code starts
        // with 3B6D. Digits 4 and 5 are random and skipped here.
        EXPECT_EQ(code.substr(0, 4), "3B6D");
        // The four address bytes stand last to first: 2, 1, 168, 192 give 02 01 A8 C0.
        EXPECT_EQ(code.substr(6, 8), "0201A8C0");
        EXPECT_EQ(code.substr(16, 4), "0002");
        EXPECT_EQ(WSAIDToWSA(code), addr) << code;
    }
    // Lower-case digits are digits too; the random ones do not matter.
    EXPECT_EQ(WSAIDToWSA("3b6d000201a8c0ff0002"), addr);
    // Twenty hex digits are required. XX stands where the digits are random and still fails, and
    // the last code is one digit too long.
    for (const char* bad : {"3B6DXX0201A8C0000002", "3B6D", "", "3B6D000201A8C00000020"})
        EXPECT_THROW(WSAIDToWSA(bad), Exception) << bad;
}

TEST(Restrictions, StringHoldsTheCountAndClearedBits) {
    // The string is the count in two bytes, low one first, then count / 8 + 1 bytes of flags with
    // entry 0 in the lowest bit. Here entry 2 is off: FF without bit 2 is FB. Bits beyond the
    // count stay set. The length 4 is given because the text holds a zero byte.
    EXPECT_EQ(MakeRestrictionString(10, "1101111111"), std::string("\x0A\x00\xFB\xFF", 4));
    EXPECT_EQ(MakeRestrictionString(0, ""), std::string("\x00\x00\xFF", 3));
    // Entry 8 lies in the second byte; a flag text shorter than the count leaves the rest on.
    EXPECT_EQ(MakeRestrictionString(9, "111111110"), std::string("\x09\x00\xFF\xFE", 4));
    EXPECT_EQ(MakeRestrictionString(16, "0"), std::string("\x10\x00\xFE\xFF\xFF", 5));

    const TRestrictions r = ReadRestrictions(MakeRestrictionString(10, "1101111110"));
    ASSERT_EQ(r.Count, 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(r.Allowed[size_t(i)], i != 2 && i != 9) << i;
    EXPECT_EQ(ReadRestrictions("").Count, 0);
    // A peer's count beyond its bytes reads the missing entries as allowed.
    const TRestrictions shortOne = ReadRestrictions(std::string("\xFF\x00\x00", 3));
    ASSERT_EQ(shortOne.Count, 255);
    EXPECT_FALSE(shortOne.Allowed[7]);
    EXPECT_TRUE(shortOne.Allowed[8]);
}

TUniSoubor Text(const std::u16string& text) {
    // FF FE is the byte order mark of little-endian UTF-16, so each character follows with its low
    // byte first.
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (const char16_t c : text) {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    TUniSoubor s;
    uni_soubor_from_bytes(s, bytes.data(), bytes.size());
    return s;
}

TMultiMapData Parse(const std::u16string& text, TMapReader reader = TMapReader::Room,
                    std::vector<std::pair<int32_t, int32_t>>* sent = nullptr) {
    TMultiMapData d;
    d.Reset(u"Random");
    TUniSoubor s = Text(text);
    // The file name is there for the error messages. The callback receives an option's index and
    // default value, which are dropped when the caller passes no list.
    ParseMultiDesc(s, "test.wri", reader, d, [&](int32_t i, int32_t v) {
        if (sent) sent->push_back({i, v});
    });
    return d;
}

// Both readers get this text. The option indices 0 and 5 leave a gap, so index, count and order
// can be told apart, and Swamp ends in x, which names no nation.
const std::u16string kDuel = uR"(NAME Duel
DESCRIPTION Two bases face each other. END_OF_DESCRIPTION
RULES Destroy the enemy. END_OF_RULES
GAMETYPE 2
CANSPECTATE TRUE
CHECKBOX 0 |3|Speed default TRUE slow fast
LISTBOX 5 Resources count 3 items Low Normal High default 1 few some many
TEAMS_DEFINITION
  TEAMS 2 2
  TEAM 1 West PLAYERS 1 2 POSITION 1 Hill ua
  TEAM 2 East PLAYERS 1 2 POSITION 2 River R POSITION 3 Swamp x
END_TEAMS_DEFINITION
)";

TEST(MapDescriptor, RoomReaderFillsMapTeamsAndSidesAndSendsDefaults) {
    std::vector<std::pair<int32_t, int32_t>> sent;
    const TMultiMapData d = Parse(kDuel, TMapReader::Room, &sent);
    EXPECT_EQ(d.MultiMap.Name, u"Duel");
    EXPECT_EQ(d.MultiMap.Description, u"Two bases face each other.");
    EXPECT_EQ(d.MultiMap.Rules, u"Destroy the enemy.");
    EXPECT_EQ(d.MultiMap.GameType, 2);
    EXPECT_TRUE(d.MultiMap.CanSpec);
    EXPECT_EQ(d.MultiMap.MapParamsCount, 5) << "the highest index, not a count";
    const TMapParam& speed = d.MultiMap.MapParams[0];
    EXPECT_EQ(speed._Type, 3);
    EXPECT_EQ(speed.Name, u"Speed");
    EXPECT_EQ(speed.Value, 1);
    EXPECT_EQ(speed.CheckBoxHints[1], u"fast");
    // Order follows the place in the text, 0 and 1, while the index picks the slot, 0 and 5.
    EXPECT_EQ(speed.Order, 0);
    const TMapParam& res = d.MultiMap.MapParams[5];
    EXPECT_EQ(res.ListBoxValues, (std::vector<std::u16string>{u"Low", u"Normal", u"High"}));
    EXPECT_EQ(res.ListBoxHints.size(), 3u);
    EXPECT_EQ(res.Value, 1);
    EXPECT_EQ(res.Order, 1);
    // Each pair is an option's index and its default, so TRUE goes out as 1.
    EXPECT_EQ(sent, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {5, 1}}));

    EXPECT_EQ(d.TeamCount, 2);
    EXPECT_EQ(d.SideCount, 3);
    EXPECT_EQ(d.CBSideCount, 4);
    EXPECT_EQ(d.TeamDef[0].SidesMin, 2);
    // The room reader renames entry 0 to a question mark; the Info reader below leaves the name
    // from Reset.
    EXPECT_EQ(d.TeamDef[0].Name, u"?");
    EXPECT_EQ(d.TeamDef[2].Name, u"East");
    EXPECT_TRUE(d.TeamDef[2].AssignedSides[2] && d.TeamDef[2].AssignedSides[3]);
    EXPECT_FALSE(d.TeamDef[2].AssignedSides[1]);
    EXPECT_TRUE(d.TeamDef[1].AssignedSides[9]) << "every team may hold spectators";
    EXPECT_TRUE(d.TeamDef[9].AssignedSides[9]);
    const TSideDef& hill = d.SideDef[1];
    EXPECT_EQ(hill.Name, u"Hill");
    // The letters u and a give nations 1 and 2 and r gives 3, in upper or lower case.
    EXPECT_TRUE(hill.Enabled && hill.Nations[1] && hill.Nations[2] && !hill.Nations[3]);
    EXPECT_TRUE(d.SideDef[2].Nations[3]);
    EXPECT_FALSE(d.SideDef[3].Enabled) << "no nation letter";
    EXPECT_EQ(d.SideDef[3].Name, u"Swamp");
    EXPECT_EQ(d.SideDef[9].Name, u"Spectators");
    EXPECT_TRUE(d.SideDef[9].Enabled);

    const TMultiMapData info = Parse(kDuel, TMapReader::Info);
    EXPECT_TRUE(info.MultiMap.MapParams[5].ListBoxHints.empty());
    EXPECT_EQ(info.TeamDef[0].Name, u"Random");
    EXPECT_FALSE(info.TeamDef[1].AssignedSides[9]);
}

TEST(MapDescriptor, LabelsCarryTheirTypeBetweenBars) {
    struct Case {
        const char16_t* label;
        int32_t type;
        const char16_t* name;
    } cases[] = {
        {u"|3|Speed", 3, u"Speed"}, {u"|x|Speed", 0, u"Speed"}, {u"|3x", 0, u"3x"},
        {u"|3", 1, u"|3"},          {u"Plain", 1, u"Plain"},
    };
    // Two bars with a number between them set the type; with something else between them the type
    // is 0. In |3x the single bar is cut off and the type is 0 too, while the two-character |3 and
    // a plain label keep their text and get type 1.
    for (const Case& c : cases) {
        const TMultiMapData d =
            Parse(std::u16string(u"CHECKBOX 1 ") + c.label + u" default FALSE a b");
        EXPECT_EQ(d.MultiMap.MapParams[1]._Type, c.type) << Utf16ToUtf8(c.label);
        EXPECT_EQ(d.MultiMap.MapParams[1].Name, c.name) << Utf16ToUtf8(c.label);
    }
}

TEST(MapDescriptor, BadDescriptorsFailWithTheirMessages) {
    struct Case {
        const char16_t* text;
        TMapReader reader;
        const char* message;
    } cases[] = {
        // A reserved index ends its entry: the label is read as the next keyword.
        {u"CHECKBOX 56 Label default TRUE a b", TMapReader::Room,
         "Unexpected identifier in MultiDesc: \"LABEL\"\rtest.wri"},
        {u"PLAYERS_MIN", TMapReader::Info, "Unexpected identifier in MultiDesc: \"PLAYERS_MIN\""},
        // A mission's description block belongs in its folder's description.txt, not here.
        {u"NAME Duel MISSION MAP map.txt END_OF_MISSION", TMapReader::Room,
         "Unexpected identifier in MultiDesc: \"MISSION\"\rtest.wri"},
        {u"MISSION", TMapReader::Info, "Unexpected identifier in MultiDesc: \"MISSION\""},
        {u"NUMEDIT 1 N min 0 max 9 default 1 x", TMapReader::Info, "NUMEDIT"},
        {u"DESCRIPTION words", TMapReader::Room, "Missing END_OF_DESCRIPTION"},
        {u"TEAMS_DEFINITION TEAM 1 A", TMapReader::Room, "Missing END_TEAMS_DEFINITION"},
        {u"CHECKBOX 1 L deflt TRUE a b", TMapReader::Room, "Expected 'default', but found 'deflt"},
        {u"TEAMS_DEFINITION TEAM 1 a TEAM 2 b TEAM 3 c TEAM 4 d TEAM 5 e TEAM 6 f TEAM 7 g "
         u"TEAM 8 h TEAM 1 i TEAM 2 j END_TEAMS_DEFINITION",
         TMapReader::Room, "Prekrocen pocet tymu na mape !"},
        {u"LISTBOX 1 L count 99999999 items", TMapReader::Room, "items"},
    };
    for (const Case& c : cases) {
        // Running through without an exception counts as a failure, so a count of 99999999 with no
        // items behind it also has to stop with an error.
        try {
            Parse(c.text, c.reader);
            ADD_FAILURE() << "no error for " << Utf16ToUtf8(c.text);
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << Utf16ToUtf8(c.text) << ": " << e.what();
        }
    }
    // The room reader takes the statistics keywords and number fields and ignores them.
    EXPECT_NO_THROW(Parse(u"PLAYERS_MIN NUMEDIT 1 N min 0 max 9 default 1 x"));
}

// Messages as "E<number>", so a test sees which rule spoke.
class TeamResolution : public ::testing::Test {
protected:
    void SetUp() override {
        // Lang is shared by the whole program, so the whole table is kept here and put back in
        // TearDown.
        saved = Lang;
        // The ready message is left out of the loop, since it gets its own text below and the loop
        // should not add its id as well.
        for (int32_t id = 860; id <= 900; ++id)
            if (id != TID_MultiMsg_Ready)
                Lang.LangData.push_back({uint32_t(id), u"E" + Utf8ToUtf16(std::to_string(id))});
        Lang.LangData.push_back({uint32_t(TID_MultiMsg_Ready), u"Ready"});
        for (int32_t n = 1; n <= 3; ++n)
            Lang.LangData.push_back(
                {uint32_t(TID_multi_nation1 + n - 1), u"N" + Utf8ToUtf16(std::to_string(n))});
        // Two teams of the duel map without spectators: sides 1 (US, AR) and 2 (RU) and 3 (all).
        map.Reset(u"Random");
        map = Parse(uR"(TEAMS_DEFINITION TEAM 1 West POSITION 1 Hill UA POSITION 3 Wood UAR
            TEAM 2 East POSITION 2 River R END_TEAMS_DEFINITION)");
        free.Reset(u"Random");
        free = Parse(u"TEAMS_DEFINITION POSITION 1 A UAR POSITION 2 B UAR END_TEAMS_DEFINITION");
    }
    void TearDown() override { Lang = saved; }

    // A 0 for colour, side or nation means random. Ready is set, so a refused room has another
    // cause unless the test clears it.
    static TMultiPlayer Player(const char* name, int team, int pos, int colour = 0, int side = 0,
                               int nation = 0) {
        TMultiPlayer p;
        p.Name = name;
        p.Team = int8_t(team);
        p.TeamPos = int8_t(pos);
        p.Color = int8_t(colour);
        p.Side = int8_t(side);
        p.Nation = int8_t(nation);
        p.Ready = true;
        return p;
    }
    // Passes no actions, so nothing is asked of the room, and the fixed seed makes the draws the
    // same in each run. The map is handed over by address and has to outlive the call.
    TTeamResult Run(const std::vector<TMultiPlayer>& players, const TMultiMapData& m,
                    TMultiDef& def, uint64_t seed = 77) {
        TTeamInput in;
        in.Players = players;
        in.RndSeed = seed;
        in.Map = &m;
        return RefreshTeamList(in, def, {});
    }
    // The first four characters are enough to name the rule: E882 stays whole, Ready becomes Read,
    // and any text behind the number is dropped.
    static std::string Message(const TTeamResult& r) {
        return Utf16ToUtf8(r.TeamErrStr).substr(0, 4);
    }

    TLang saved;
    TMultiMapData map, free;
};

TEST_F(TeamResolution, RulesAsATable) {
    struct Case {
        const char* what;
        std::vector<TMultiPlayer> players;
        bool teams;
        const char* message; // "E<n>" or "Read"
    } cases[] = {
        {"one team each, all random", {Player("a", 1, 0), Player("b", 2, 0)}, true, "Read"},
        {"two in one group", {Player("a", 1, 0), Player("b", 1, 0)}, true, "Read"},
        {"three groups on two sides",
         {Player("a", 0, 0), Player("b", 0, 1), Player("c", 0, 2)},
         false,
         "E882"},
        {"same colour", {Player("a", 1, 0, 3), Player("b", 2, 0, 3)}, true, "E869"},
        {"a nation the side does not allow",
         {Player("a", 2, 0, 0, 2, 1), Player("b", 1, 0)},
         true,
         "E868"},
        {"a side of the other team", {Player("a", 1, 0, 0, 2), Player("b", 2, 0)}, false, "E866"},
        {"one side twice", {Player("a", 0, 0, 0, 1), Player("b", 0, 1, 0, 1)}, false, "E867"},
        {"a lonely player", {Player("a", 1, 0)}, true, "E875"},
    };
    // Players with the same team and place form one group. Places 0, 1 and 2 without a team are
    // thus three groups, too many for the two positions of the free map, which gives E882.
    for (Case& c : cases) {
        TMultiDef def;
        // "a side of the other team" fixes team positions so no search hides the conflict.
        TTeamInput in;
        if (std::string(c.what) == "a side of the other team") {
            // Team 1 is tied to team definition 1 with positions 1 and 3, so player a's wish for
            // side 2 falls on the other team's side.
            in.TeamPositions[1] = 1;
            in.TeamPositions[2] = 2;
        }
        in.Players = c.players;
        in.RndSeed = 5;
        in.Map = c.teams || std::string(c.what) == "a side of the other team" ? &map : &free;
        const TTeamResult r = RefreshTeamList(in, def, {});
        EXPECT_EQ(Message(r), c.message) << c.what << ": " << Utf16ToUtf8(r.TeamErrStr);
        EXPECT_EQ(r.Ready, std::string(c.message) == "Read") << c.what;
        EXPECT_EQ(r.TeamErr, !r.Ready) << c.what;
        // A refused room publishes nothing: a caller finds empty colours and no colour of its own,
        // not half a result.
        if (!r.Ready) {
            for (size_t k = 1; k <= 9; ++k)
                EXPECT_EQ(def.Colors[k].PlayerCount, 0) << c.what << " colour " << k;
            EXPECT_EQ(def.YourColor, -1) << c.what;
        }
    }
}

TEST_F(TeamResolution, PublishesGroupsColoursSidesAndNations) {
    TMultiDef def;
    // Ann and Bob share team 1 and place 0, so they form one group; Bob's random colour gives way
    // to Ann's 4.
    const TTeamResult r =
        Run({Player("Ann", 1, 0, 4), Player("Bob", 1, 0), Player("Cy", 2, 0)}, map, def);
    ASSERT_TRUE(r.Ready) << Utf16ToUtf8(r.TeamErrStr);
    EXPECT_EQ(def.YourColor, 4) << "Ann's group keeps her colour";
    const TMultiDef::TColor& g = def.Colors[4];
    EXPECT_EQ(g.Name, u"Ann Bob");
    EXPECT_EQ(g.PlayerCount, 2);
    EXPECT_EQ(g.Players[0], 0);
    EXPECT_EQ(g.Players[1], 1);
    EXPECT_EQ(g.Players[2], -1);
    // The team positions were drawn: each team holds the sides of one team definition, and
    // the side's nations bound the drawn nation.
    int32_t total = 0;
    for (size_t c = 1; c <= 9; ++c) {
        const TMultiDef::TColor& col = def.Colors[c];
        if (col.PlayerCount == 0) continue;
        total += col.PlayerCount;
        ASSERT_GE(col.Position, 1);
        const TSideDef& s = map.SideDef[size_t(col.Position)];
        ASSERT_TRUE(col.Nation >= 1 && col.Nation <= 3);
        EXPECT_TRUE(s.Nations[size_t(col.Nation)]) << "colour " << c;
    }
    // No player is lost or counted twice: 2 from Ann's group and 1 for Cy.
    EXPECT_EQ(total, 3);
    EXPECT_EQ(def.Teams[1].SideCount, 1);
    EXPECT_EQ(def.Teams[2].SideCount, 1);
    EXPECT_EQ(def.Teams[1].Colors[0], 4);
    EXPECT_NE(def.Teams[1].Sides[0], def.Teams[2].Sides[0]);

    // Another peer with the same room data and seed draws the same.
    TMultiDef again;
    Run({Player("Ann", 1, 0, 4), Player("Bob", 1, 0), Player("Cy", 2, 0)}, map, again);
    for (size_t c = 1; c <= 9; ++c) {
        EXPECT_EQ(again.Colors[c].Position, def.Colors[c].Position);
        EXPECT_EQ(again.Colors[c].Nation, def.Colors[c].Nation);
        EXPECT_EQ(again.Colors[c].Players, def.Colors[c].Players);
    }
}

TEST_F(TeamResolution, AtTheStartEachPlayerPlaysItsResolvedColour) {
    TMultiDef def;
    def.PlayerCount = 3;
    // def holds a player table of its own, apart from the list given to Run; ApplyResolvedColours
    // writes the colours of the groups back into it.
    def.Players[0].Color = 4;
    def.Players[1].Color = 0;
    def.Players[2].Color = 0;
    // A slot no group lists keeps what it holds.
    def.Players[5].Color = 7;
    const TTeamResult r =
        Run({Player("Ann", 1, 0, 4), Player("Bob", 1, 0), Player("Cy", 2, 0)}, map, def);
    ASSERT_TRUE(r.Ready) << Utf16ToUtf8(r.TeamErrStr);
    ApplyResolvedColours(def);
    EXPECT_EQ(def.Players[0].Color, 4);
    EXPECT_EQ(def.Players[1].Color, 4) << "Bob shares Ann's group";
    const int32_t cy = def.Players[2].Color;
    // Cy asked for no colour, so one other than the taken 4 is drawn; the group of that colour
    // must name player 2 in return.
    ASSERT_TRUE(cy >= 1 && cy <= 9 && cy != 4) << cy;
    EXPECT_EQ(def.Colors[size_t(cy)].Players[0], 2);
    EXPECT_EQ(def.Players[5].Color, 7);
    // A group's entry outside the player table changes nothing.
    def.Colors[9].Players.fill(-1);
    def.Colors[9].Players[0] = 12;
    ApplyResolvedColours(def);
    EXPECT_EQ(def.Players[0].Color, 4);
    EXPECT_EQ(def.Players[2].Color, cy);
}

TEST_F(TeamResolution, ADrawnTeamPositionIgnoresTeamsWithoutPlayers) {
    // Team 2 holds position 2; teams 3 and 4 have no players but keep positions 1 and 2 from
    // an earlier map. Team 1 draws among the two positions of this map and must get 1.
    TTeamInput in;
    in.TeamPositions[2] = 2;
    in.TeamPositions[3] = 1;
    in.TeamPositions[4] = 2;
    in.Players = {Player("a", 1, 0), Player("b", 2, 0)};
    in.RndSeed = 11;
    in.Map = &map;
    TMultiDef def;
    TTeamResult r;
    ASSERT_NO_THROW(r = RefreshTeamList(in, def, {}));
    ASSERT_TRUE(r.Ready) << Utf16ToUtf8(r.TeamErrStr);
    const int32_t a = def.Colors[size_t(def.YourColor)].Position;
    EXPECT_TRUE(a == 1 || a == 3) << "team 1 plays the sides of team definition 1: " << a;
    EXPECT_EQ(def.Teams[2].SideCount, 1);
    EXPECT_EQ(def.Teams[2].Sides[0], 2) << "team 2 keeps the sides of team definition 2";
}

TEST_F(TeamResolution, MoreTeamsThanTheMapHasIsAnErrorOfTheRoom) {
    struct Case {
        const char* what;
        std::vector<TMultiPlayer> players;
        const TMultiMapData* map;
        const char* message;
    } cases[] = {
        {"three teams on a map of two",
         {Player("a", 1, 0), Player("b", 2, 0), Player("c", 3, 0)},
         &map,
         "E899 2"},
        {"a team on a map without teams", {Player("a", 1, 0), Player("b", 0, 0)}, &free, "E899 0"},
    };
    // The limit is the message's argument.
    for (TLangData& t : Lang.LangData)
        if (t.ID == uint32_t(TID_MultiMsg_Error_Most_Teams)) t.Data = u"E899 %s";
    for (const Case& c : cases) {
        TMultiDef def;
        TTeamResult r;
        ASSERT_NO_THROW(r = Run(c.players, *c.map, def)) << c.what;
        EXPECT_FALSE(r.Ready) << c.what;
        EXPECT_TRUE(r.TeamErr) << c.what;
        // The whole text is compared, not the first four characters, because the number of teams
        // the map has follows the code: 2 or 0.
        EXPECT_EQ(Utf16ToUtf8(r.TeamErrStr), c.message) << c.what;
        EXPECT_EQ(def.YourColor, -1) << c.what;
    }
}

TEST_F(TeamResolution, AColourOutsideTheNineIsDrawnAnew) {
    TMultiDef def;
    def.PlayerCount = 2;
    const TTeamResult r = Run({Player("a", 1, 0, 50), Player("b", 2, 0, -3)}, map, def);
    ASSERT_TRUE(r.Ready) << Utf16ToUtf8(r.TeamErrStr);
    ApplyResolvedColours(def);
    for (size_t p = 0; p < 2; ++p) {
        const int32_t c = def.Players[p].Color;
        // The drawn colour is 1 to 8, as 9 belongs to the spectators. 50 and -3 are treated like
        // 0, without an error.
        ASSERT_TRUE(c >= 1 && c <= 8) << "player " << p << " plays colour " << c;
        EXPECT_EQ(def.Colors[size_t(c)].Players[0], int32_t(p));
    }
    EXPECT_NE(def.Players[0].Color, def.Players[1].Color);
}

TEST_F(TeamResolution, RandomColoursAreAllDifferent) {
    TMultiMapData eight;
    std::u16string text = u"TEAMS_DEFINITION ";
    for (int s = 1; s <= 8; ++s)
        text += u"POSITION " + Utf8ToUtf16(std::to_string(s)) + u" S UAR ";
    eight = Parse(text + u"END_TEAMS_DEFINITION");
    std::vector<TMultiPlayer> players;
    players.reserve(8);
    // Different places keep the eight players in eight groups.
    for (int i = 0; i < 8; ++i)
        players.push_back(Player("p", 0, i));
    TMultiDef def;
    const TTeamResult r = Run(players, eight, def);
    ASSERT_TRUE(r.Ready) << Utf16ToUtf8(r.TeamErrStr);
    std::set<int32_t> sides;
    for (size_t c = 1; c <= 8; ++c) {
        // One player in each of the colours 1 to 8 means no colour was drawn twice; eight
        // different positions show the same for the sides.
        EXPECT_EQ(def.Colors[c].PlayerCount, 1) << c;
        sides.insert(def.Colors[c].Position);
    }
    EXPECT_EQ(sides.size(), 8u);
}

TEST_F(TeamResolution, ARandomNationOnASideWithoutNationsStaysRandom) {
    const TMultiMapData bare =
        Parse(u"TEAMS_DEFINITION POSITION 1 A UAR POSITION 2 B x END_TEAMS_DEFINITION");
    TMultiDef def;
    // Colours and sides are chosen, so just the nation is left to draw. Side 2 ends in x and
    // allows none, so its nation stays 0 and the room is still ready.
    const TTeamResult r = Run({Player("a", 0, 0, 1, 1), Player("b", 0, 1, 2, 2)}, bare, def);
    EXPECT_TRUE(r.Ready) << Utf16ToUtf8(r.TeamErrStr);
    EXPECT_EQ(def.Colors[2].Position, 2);
    EXPECT_EQ(def.Colors[2].Nation, 0);
    EXPECT_GE(def.Colors[1].Nation, 1);
}

TEST_F(TeamResolution, NotReadyAndSpectators) {
    TMultiDef def;
    std::vector<TMultiPlayer> players = {Player("a", 1, 0), Player("b", 2, 0)};
    players[1].Ready = false;
    EXPECT_EQ(Message(Run(players, map, def)), "E871");
    // A spectator takes no side: the room of two players and one spectator is ready, and the
    // spectator's own status asks for nothing more once it wears colour 9 at position 99.
    players[1].Ready = true;
    TMultiPlayer spec = Player("s", 1, 99, 9);
    spec.IsSpec = true;
    players.push_back(spec);
    TTeamInput in;
    in.Players = players;
    // Looks at the room from the spectator's program: 2 is its index in the list.
    in.MyPos = 2;
    in.Map = &map;
    std::vector<TCPParam> asked;
    TTeamActions act;
    act.ChangeParam = [&](TCPParam t, int32_t, int32_t, int32_t) { asked.push_back(t); };
    const TTeamResult r = RefreshTeamList(in, def, act);
    EXPECT_TRUE(r.Ready) << Utf16ToUtf8(r.TeamErrStr);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(def.YourColor, 9);
    // A player who left the spectators goes back to random colour, side and place.
    in.Players[2].IsSpec = false;
    // Colour 9 and place 99 are left over from the spectator's time, so three requests follow, in
    // this order.
    RefreshTeamList(in, def, act);
    EXPECT_EQ(asked, (std::vector<TCPParam>{TCPParam::CpMyColor, TCPParam::CpMySide,
                                            TCPParam::CpMyTeamAndPos}));
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

TEST(WaitFor, ListsThePlayersWaitedForAtMostEvery100Ms) {
    std::vector<TMultiPlayer> players(3);
    players[0].Name = "Host";
    players[1].Name = "Ann";
    players[2].Name = "Bob";
    // Ann has loaded, so in the Load state the list names just the host and Bob.
    players[1].Loaded = true;
    std::vector<std::string> sent;
    auto run = [&](const std::string& s) { sent.push_back(s); };
    auto quote = [](const std::string& s) { return "'" + s + "'"; };
    TWaitFor w;
    w.State = TGameState::Load;
    w.Show();
    // The time is passed in, so the test needs no clock. The 0 is the host's index, which earns
    // that player the "(server)" mark, and the numbers in the list count its entries: Bob gets 2
    // although he is the third player.
    w.Idle(1000, players, 0, quote, run);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "FROMQV_MULTIPLAYER_WAITFOR_LIST({PLAYERS={[1]='Host (server)',[2]='Bob',},"
                       "COUNT=2,});");
    w.Idle(1099, players, 0, quote, run);
    EXPECT_EQ(sent.size(), 1u) << "within 100 ms";
    // A change of what is waited for refreshes at once.
    w.State = TGameState::Game;
    // Just 50 ms after the last list, but the changed state does not wait. In the Game state a
    // player is listed once NoResponse is set, so this list is empty.
    w.Idle(1050, players, 0, quote, run);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], "FROMQV_MULTIPLAYER_WAITFOR_LIST({PLAYERS={},COUNT=0,});");
    players[2].NoResponse = true;
    // 101 ms after the list of 1050, so the limit is over.
    w.Idle(1151, players, 0, quote, run);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], "FROMQV_MULTIPLAYER_WAITFOR_LIST({PLAYERS={[1]='Bob',},COUNT=1,});");
    // Hiding forgets the state: the next refresh comes at once.
    w.Hide();
    EXPECT_FALSE(w.Visible);
    w.Idle(1152, players, 0, quote, run);
    EXPECT_EQ(sent.size(), 4u);
    w.State = TGameState::PeopleRoom;
    players[0].TeamReady = players[1].TeamReady = true;
    // In the room those without TeamReady are waited for, and index 2 makes Bob the server.
    w.Idle(1153, players, 2, quote, run);
    EXPECT_EQ(sent.back(),
              "FROMQV_MULTIPLAYER_WAITFOR_LIST({PLAYERS={[1]='Bob (server)',},COUNT=1,});");
}

} // namespace
} // namespace kelm
