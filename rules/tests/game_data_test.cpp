/*
 * Tests the helpers that reset and query the game's global state: technologies, attitudes, fog,
 * multiplayer players, debriefing sides, change flags and interface hints. The helpers work on
 * globals, so each test sets those it needs, calls the helper and reads the globals or the answer.
 * The fixture fills the player table on request and puts back the multiplayer, unit, hint and
 * skirmish globals after each test. The technology, attitude, fog and debriefing tables are not
 * put back, so a test that depends on them has to initialise them itself.
 */
#include "core/startup/global_init.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "rules/unit_classes.h"
#include "session/multi_def.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

class GameData : public ::testing::Test {
protected:
    // Runs after the test body has ended, also when an expectation failed. A test that changes a
    // further global must reset it here, or later tests inherit the value.
    void TearDown() override {
        Multiplayer = false;
        MultiDef = TMultiDef{};
        ktery_hrac = 0;
        // ActiveUnit may point at a unit local to the test body, which no longer exists at this
        // point.
        ActiveUnit = SelectedUnit = nullptr;
        info_zmeneno = ikony_zmeneny = false;
        // The callback holds a reference to a string local to its test, so it must not outlive
        // that test.
        SIH_Proc = nullptr;
        skirmish = false;
        skirmish_single_xp = false;
    }
    // Each row is name, side, alive, dedi, comp. Rows go into the table from entry 0 and switch
    // multiplayer on; fields not listed keep their values. The length is not checked, so the rows
    // must fit the table.
    void players(std::initializer_list<std::tuple<const char*, int, bool, bool, bool>> ps) {
        Multiplayer = true;
        MultiDef.PlayerCount = 0;
        for (const auto& [name, side, alive, dedi, comp] : ps) {
            auto& p = MultiDef.Players[MultiDef.PlayerCount++];
            p.Name = name;
            p.Color = side;
            p.Alive = alive;
            p.IsDedi = dedi;
            p.IsComp = comp;
        }
    }
};

TEST_F(GameData, ResetHelpers) {
    // Set beforehand so that the false expected after init_techs proves a reset and not just an
    // untouched entry.
    techs[3][2].res = true;
    init_techs();
    EXPECT_FALSE(techs[1][0].def);
    EXPECT_TRUE(techs[1][1].def);
    EXPECT_TRUE(techs[200][9].enab);
    EXPECT_FALSE(techs[3][2].res);
    EXPECT_TRUE(restricts[40][0]);
    init_attitudes();
    EXPECT_EQ(attitudes[0][0], att_friend);
    // Index 0 is neutral towards the others in both directions, the others are enemies of each
    // other, and each is a friend to itself.
    EXPECT_EQ(attitudes[0][4], att_neutral);
    EXPECT_EQ(attitudes[4][0], att_neutral);
    EXPECT_EQ(attitudes[3][3], att_friend);
    EXPECT_EQ(attitudes[3][4], att_enemy);
    EXPECT_TRUE(allied_victory[5]);
    nspecs = 7;
    specs[1].typ = spec_oil;
    init_specs();
    EXPECT_EQ(nspecs, 0);
    EXPECT_EQ(specs[1].typ, 0);
    init_side_fog();
    EXPECT_FALSE(side_act[0]);
    EXPECT_FALSE(fog_act[0]);
    EXPECT_EQ(side_fog[0], 0);
    EXPECT_EQ(side_fog[7], 7);
    EXPECT_TRUE(side_act[9]);
}

TEST_F(GameData, ClassPictureFolders) {
    EXPECT_EQ(Getpov_fnames(1), "sol");
    EXPECT_EQ(Getpov_fnames(8), "mor");
    EXPECT_EQ(Getpov_fnames(12), "zad");
    // 13 and 21 give an empty name, while 0 and 22, at the ends of the tested range, fall back to
    // "sol".
    EXPECT_EQ(Getpov_fnames(13), "");
    EXPECT_EQ(Getpov_fnames(17), "bom");
    EXPECT_EQ(Getpov_fnames(21), "");
    EXPECT_EQ(Getpov_fnames(22), "sol");
    EXPECT_EQ(Getpov_fnames(0), "sol");
}

TEST_F(GameData, MultiplayerPlayerQueries) {
    // Without multiplayer the side number itself is returned, so these calls must come before
    // players().
    EXPECT_EQ(get_multiplayer_player_Num(4), 4);
    EXPECT_EQ(get_multiplayer_player_Sex(4), 4);
    EXPECT_FALSE(get_multiplayer_player_IsSpec(9));
    // Side 3 is shared by two living players, side 5 has a computer player, and side 9 has only a
    // player who is not alive.
    players({{"A", 3, true, true, false},
             {"X", 5, true, false, true},
             {"B", 3, true, true, false},
             {"S", 9, false, false, false}});
    MultiDef.Players[1].AvatarSex = 1;
    EXPECT_EQ(get_multiplayer_player_name(3), u"A + B");
    EXPECT_EQ(get_multiplayer_player_name(6), u"-");
    EXPECT_EQ(get_multiplayer_player_Num(3), 1);
    // The answer is the place in the table counted from 1: X is entry 1, so 2. Side 6 has no
    // player and still gets 1.
    EXPECT_EQ(get_multiplayer_player_Num(5), 2);
    EXPECT_EQ(get_multiplayer_player_Num(6), 1);
    // The stored AvatarSex is returned plus one, 1 becoming 2, which leaves 0 for a side without a
    // player.
    EXPECT_EQ(get_multiplayer_player_Sex(5), 2);
    EXPECT_EQ(get_multiplayer_player_Sex(6), 0);
    EXPECT_TRUE(get_multiplayer_player_IsSpec(9));
    EXPECT_FALSE(get_multiplayer_player_IsSpec(3));
    EXPECT_TRUE(get_multiplayer_player_IsDedi(3));
    EXPECT_FALSE(get_multiplayer_player_IsDedi(5));
    EXPECT_FALSE(get_multiplayer_player_IsDedi(9)); // nobody alive plays it
    // Entry 2 is B. A is still dedicated, so one living player who is not is enough to turn the
    // answer for side 3 to false.
    MultiDef.Players[2].IsDedi = false;
    EXPECT_FALSE(get_multiplayer_player_IsDedi(3));
    EXPECT_TRUE(get_multiplayer_player_IsComp(5));
    EXPECT_FALSE(get_multiplayer_player_IsComp(3));
    // A player count from a peer beyond the table reads only the table.
    MultiDef.PlayerCount = 1000;
    EXPECT_EQ(get_multiplayer_player_Num(6), 1);
}

TEST_F(GameData, DebriefingSides) {
    ktery_hrac = 2;
    InitDebriefingSides();
    for (int j = 0; j <= 9; ++j)
        EXPECT_EQ(LogSides[j], j == 2) << j;
    Multiplayer = true;
    // Giving side 4 a nation brings it in. Side 2 stays as the player's own, and side 9 is
    // expected although no nation is set for it here.
    MultiDef.Colors[4].Nation = 1;
    InitDebriefingSides();
    EXPECT_TRUE(LogSides[2]);
    EXPECT_TRUE(LogSides[4]);
    EXPECT_TRUE(LogSides[9]);
    EXPECT_FALSE(LogSides[5]);
}

TEST_F(GameData, ChangeFlagsAndHints) {
    TQVUnit a, b;
    info_zmeneno_test(&a, true);
    EXPECT_FALSE(info_zmeneno);
    ActiveUnit = &a;
    // The flag only decides whether ikony_zmeneny is raised as well; info_zmeneno is raised for
    // the active unit either way.
    info_zmeneno_test(&a, false);
    EXPECT_TRUE(info_zmeneno);
    EXPECT_FALSE(ikony_zmeneny);
    info_zmeneno_test(&a, true);
    EXPECT_TRUE(ikony_zmeneny);
    info_zmeneno_test(nullptr, true);

    std::u16string got;
    SIH_Proc = [&](const std::u16string& t, int32_t, bool) { got = t; };
    ktery_hrac = 3;
    // Hints for another side are dropped while ktery_hrac is 3; with 0, as below, hints for any
    // side get through.
    SetInterfaceHint(4, u"no", 10, false);
    EXPECT_EQ(got, u"");
    SetInterfaceHint(3, u"yes", 10, false);
    EXPECT_EQ(got, u"yes");
    ktery_hrac = 0;
    SetInterfaceHint(7, u"all", 10, false);
    EXPECT_EQ(got, u"all");

    skirmish = true;
    EXPECT_TRUE(skirmish_XP_UseMulti());
    skirmish_single_xp = true;
    EXPECT_FALSE(skirmish_XP_UseMulti());
}

} // namespace
} // namespace kelm
