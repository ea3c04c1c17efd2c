// The built-in variables of the multiplayer set-up, read by a script over a resolved room: three
// players on sides 1 and 2, a spectator side 9 that has a team, and teams whose sides lie
// partly outside 1..8.
#include "core/startup/global_init.h"
#include "sail/world/tests/world_fixture.h"
#include "session/multi_def.h"

namespace kelm::test {
namespace {

// Fills the global MultiDef with a small room and checks what the mp_ variables make of it. SetUp
// saves the previous MultiDef, marks the colours as unset, then fills sides and teams through
// side() and team(); TearDown puts the copy back and leaves multiplayer. One test reads the room,
// the other assigns a variable and looks for the change in SELECTMSG.
class MultiplayerVariablesTest : public WorldScriptTest {
protected:
    void SetUp() override {
        WorldScriptTest::SetUp();
        saved = std::make_unique<TMultiDef>(MultiDef);
        MultiDef = TMultiDef{};
        Multiplayer = true;
        const std::pair<const char*, int32_t> players[] = {{"Ann", 1}, {"Bob", 2}, {"Cid", 2}};
        const int32_t nations[] = {1, 3, 2};
        for (size_t i = 0; i < 3; ++i) {
            MultiDef.Players[i].Name = players[i].first;
            MultiDef.Players[i].Color = players[i].second;
            MultiDef.Players[i].Nation = nations[i];
        }
        MultiDef.PlayerCount = 3;
        // A side left at -1 reads as 0 in the script's lists of teams, nations and positions.
        for (TMultiDef::TColor& c : MultiDef.Colors)
            c.Nation = c.Team = c.Position = -1;
        side(1, 1, 1, 4, 1);
        side(2, 3, 2, 2, 2);
        // Side 9 is given nation 1, team 2 and position 7, yet the lists show 0 for all three; its
        // player count of 1 does come through.
        side(9, 1, 2, 7, 1);
        team(1, {1});
        team(2, {2, 9});
        team(3, {9}); // no side of 1..8: left out
        MultiDef.YourColor = 2;
        MultiDef.GameType = 4;
        MultiDef.PeopleNum = 5;
        SELECTMSG = false;
    }
    void TearDown() override {
        MultiDef = *saved;
        Multiplayer = false;
        SELECTMSG = false;
        WorldScriptTest::TearDown();
    }
    static void side(size_t s, int32_t nation, int32_t t, int32_t position, int32_t players) {
        TMultiDef::TColor& c = MultiDef.Colors[s];
        c.Nation = nation;
        c.Team = t;
        c.Position = position;
        c.PlayerCount = players;
    }
    static void team(size_t t, std::initializer_list<int32_t> sides) {
        TMultiDef::TTeam& e = MultiDef.Teams[t];
        e.Sides.fill(-1);
        e.SideCount = int32_t(sides.size());
        size_t k = 0;
        for (const int32_t s : sides)
            e.Sides[k++] = s;
    }

    std::unique_ptr<TMultiDef> saved;
};

TEST_F(MultiplayerVariablesTest, ScriptsReadTheRoomsSetUp) {
    const Log out =
        Eval({"multi_players", "mp_game_type", "mp_player_side", "mp_player_team", "mp_people",
              "mp_names", "mp_nations", "mp_teams", "mp_sides_teams", "mp_sides_nations",
              "mp_sides_positions", "mp_sides_players_counts", "mp_sides_players_names"});
    // In the mp_sides_ lists side s is at place s - 1. Bob and Cid share side 2, so their names
    // are joined; a side no player is on gives "-".
    EXPECT_EQ(out,
              (Log{"3", "4", "2", "2", "5", "---", "[1,3,2]", "[[1],[2]]", "[1,2,0,0,0,0,0,0,0]",
                   "[1,3,0,0,0,0,0,0,0]", "[4,2,0,0,0,0,0,0,0]", "[1,2,0,0,0,0,0,0,1]",
                   R"(["Ann","Bob + Cid","-","-","-","-","-","-","-"])"}));
}

TEST_F(MultiplayerVariablesTest, SelectionReportsAreTheScriptsSwitch) {
    // The statements run first, so DebugLog gives 0 before the assignment and the expression gives
    // 1 after it.
    const Log out = Eval({"mp_selectmsg"}, "  DebugLog(mp_selectmsg);\n  mp_selectmsg := 1;\n");
    EXPECT_EQ(out, (Log{"0", "1"}));
    EXPECT_TRUE(SELECTMSG);
}

} // namespace
} // namespace kelm::test
