// The global data kept between missions: its file written, read back and written again the same,
// its errors, and the campaign built-ins as a script meets them.
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/game_data.h"
#include "rules/unit_table.h"
#include "sail/world/battle_flags_scores.h"
#include "sail/world/campaign_builtins.h"
#include "sail/world/global_data.h"
#include "session/multi_def.h"
#include "world_fixture.h"

#include <fstream>
#include <sstream>

namespace kelm::test {
namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class GlobalDataTest : public WorldScriptTest {
protected:
    TempFolder dir;
    void SetUp() override {
        WorldScriptTest::SetUp();
        init_global_data();
    }
    void TearDown() override {
        destroy_global_data();
        WorldScriptTest::TearDown();
    }
    std::string Put(const std::string& name, const std::string& text) {
        return dir.Put(name, text);
    }
};

TEST_F(GlobalDataTest, FileIsWrittenReadBackAndWrittenAgainTheSame) {
    tvalue v;
    set_int(v, -7);
    add_variable_to_global_data("count", v, 0);
    set_string(v, "two words");
    add_variable_to_global_data("Choice", v, 0);
    set_string(v, "");
    add_variable_to_global_data("empty", v, 0);
    set_real(v, 2.5);
    add_variable_to_global_data("ratio", v, 0);
    // A list holding a list is written nested.
    tvalue inner, outer;
    empty_list(outer);
    add_int_at_end(inner, 1);
    add_int_at_end(inner, 2);
    add_item_at_end(outer, inner);
    tvalue s;
    set_string(s, "x");
    add_item_at_end(outer, s);
    tvalue u;
    add_item_at_end(outer, u);
    add_variable_to_global_data("nested", outer, 0);
    // Replacing under another letter case says the name existed.
    set_int(v, 3);
    EXPECT_TRUE(add_variable_to_global_data("COUNT", v, 0));
    global_store(0).savedcharacters["Team"].push_back(tcharacterlist{});
    tcharacterlist c;
    c.alive = true;
    c.hc.njmeno = "Anna Kel";
    c.hc.npoh = 2;
    c.hc.npov = 4;
    c.hc.unitcr.nnat = 1;
    c.hc.nattr = {0, 12, 9};
    c.hc.nbsk = {0, 1, 2, 3, 4};
    c.hc.nzad = {0, 100, 200, 300, 400};
    c.hc.nlastmission = 3;
    c.hc.herec = 'A';
    c.hc.nimp = 50;
    c.hc.nagres = -5;
    c.hc.nrandomseed = 1234;
    c.hc.Voice = 2;
    c.hc.ntypxichtu = 1;
    c.hc.ngalery = "heroes";
    c.hc.ncxichtu = 7;
    global_store(0).savedcharacters["Team"].push_back(c);

    const std::string first = dir / "a.txt", second = dir / "b.txt";
    save_global_data(first, 0, false);
    const std::string text = read_file(first);
    EXPECT_NE(text.find("VARIABLES 5"), std::string::npos) << text;
    EXPECT_NE(text.find("Choice S \"two words\""), std::string::npos) << text;
    EXPECT_NE(text.find("count I 3"), std::string::npos) << text;
    EXPECT_NE(text.find("nested L 3"), std::string::npos) << text;
    EXPECT_NE(text.find("  L 2"), std::string::npos) << text;
    EXPECT_NE(text.find("VOICE 2 GALLERY heroes 7"), std::string::npos) << text;
    EXPECT_NE(text.find("Team 2"), std::string::npos) << text;
    load_global_data(first, 1);
    save_global_data(second, 1, false);
    EXPECT_EQ(read_file(second), text);
    // The dead entry counts for indexing but not for the size.
    EXPECT_EQ(get_global_character_set_size("team", 1), 1);
    thumancreate hc;
    hc.unitcr.side = 4;
    ASSERT_TRUE(copy_global_character_parametres("Team", hc, 2, 1));
    EXPECT_EQ(hc.njmeno, "Anna Kel");
    EXPECT_EQ(hc.unitcr.side, 4);
    EXPECT_EQ(hc.unitcr.nhp, 1000);
    EXPECT_EQ(hc.ngalery, "heroes");
    EXPECT_EQ(hc.nzad[4], 400);
    EXPECT_LT(hc.unitcr.sm, 6);
    ASSERT_TRUE(copy_global_character_parametres("Team", hc, 1, 1));
    EXPECT_EQ(hc.njmeno, "");
    EXPECT_FALSE(copy_global_character_parametres("Team", hc, 3, 1));
    tvalue got;
    ASSERT_TRUE(get_global_variable("NESTED", got, 1));
    EXPECT_EQ(to_string(got), to_string(outer));
}

// Strings of any bytes a script can make come back whole, and the values after them keep theirs:
// line breaks, double quotes, a lone quote, blanks at the ends.
TEST_F(GlobalDataTest, StringsOfAnyBytesReadBackWhole) {
    const std::vector<std::string> texts = {"a\nb",     "line\r\nnext\r", "say \"hi\"",   "\"",
                                            " padded ", "back\\slash",    "\"two words\""};
    tvalue v;
    for (size_t i = 0; i < texts.size(); ++i) {
        set_string(v, texts[i]);
        add_variable_to_global_data("s" + std::to_string(i), v, 0);
    }
    set_int(v, 42);
    add_variable_to_global_data("after", v, 0);
    const std::string file = dir / "strings.txt";
    save_global_data(file, 0, false);
    load_global_data(file, 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        tvalue got;
        ASSERT_TRUE(get_global_variable("s" + std::to_string(i), got, 1)) << i;
        EXPECT_EQ(got.text().chars, texts[i]) << i;
    }
    tvalue got;
    ASSERT_TRUE(get_global_variable("after", got, 1));
    EXPECT_EQ(got.intval, 42);
}

TEST_F(GlobalDataTest, ProfileSavesArePackedAndReadFromTheirArchive) {
    ResetGameFileHooks();
    const std::string saved_profiles = ProfilesPath;
    ProfilesPath = dir.Str() + "UserProfiles/";
    const std::string file = ProfilesPath + "Player/CampaignSaves/am01.txt";
    tvalue v;
    set_int(v, 42);
    add_variable_to_global_data("answer", v, 0);
    // A loose file and an older archive of the name are replaced by the new archive.
    dir.Put("UserProfiles/Player/CampaignSaves/am01.txt", "VARIABLES 0 CHARACTERS 0 END");
    save_global_data(file, 0, true);
    const std::filesystem::path folder = dir.Path() / "UserProfiles/Player/CampaignSaves";
    EXPECT_TRUE(std::filesystem::exists(folder / "am01.qvp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "am01.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "temp"));
    // A loose file beside the archive is not what is read.
    dir.Put("UserProfiles/Player/CampaignSaves/am01.txt", "VARIABLES 1 answer I 7 END");
    load_global_data(file, 1);
    tvalue back;
    ASSERT_TRUE(get_global_variable("answer", back, 1));
    EXPECT_EQ(to_int(back), 42);
    // Outside the profiles, or without packing, the file is written loose.
    save_global_data(dir / "loose.txt", 0, true);
    save_global_data(ProfilesPath + "Player/plain.txt", 0, false);
    EXPECT_TRUE(std::filesystem::exists(dir / "loose.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "loose.qvp"));
    EXPECT_TRUE(std::filesystem::exists(folder.parent_path() / "plain.txt"));
    // The game's own names, with "\\" between their folders, reach the same places.
    save_global_data(ProfilesPath + "Player\\CampaignSaves\\am02.txt", 0, true);
    EXPECT_TRUE(std::filesystem::exists(folder / "am02.qvp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "temp"));
    load_global_data(ProfilesPath + "Player\\CampaignSaves\\am02.txt", 1);
    ASSERT_TRUE(get_global_variable("answer", back, 1));
    EXPECT_EQ(to_int(back), 42);
    ProfilesPath = saved_profiles;
}

TEST_F(GlobalDataTest, ReadingErrorsAndOddWords) {
    struct Case {
        std::string text;
        std::string error; // empty: reads without error
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"VARIABLES 1 a Q END", ""},
        {"VARIABLES 1 a I x END", "a number expected instead of \"x\""},
        {"VARIABLES 2147483647 a I 1", "the file ends inside"},
        {"CHARACTERS 1 s 1 DEFINE HUMAN 1 300 1 END_OF_DEFINE END", "HUMAN value 300"},
        {"CHARACTERS 1 s 1 DEFINE NAME x", "END_OF_DEFINE expected"},
        {"CHARACTERS 1 s 1 ALIVE END", "DEFINE or DEAD expected"},
        {"CHARACTERS 1 s -1 END", "a negative count"},
        {"STUFF END", "VARIABLES, CHARACTERS or END expected"},
    };
    int32_t k = 0;
    for (const Case& c : cases) {
        const std::string path = Put("g" + std::to_string(++k) + ".txt", c.text);
        try {
            load_global_data(path, 0);
            EXPECT_EQ(c.error, "") << c.text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << c.text << ": " << e.what();
            EXPECT_FALSE(c.error.empty()) << c.text << ": " << e.what();
        }
    }
    // Lists nested beyond the bound are refused, not recursed into.
    std::string deep = "VARIABLES 1 a ";
    for (int i = 0; i < kMaxListDepth + 5; ++i)
        deep += "L 1 ";
    EXPECT_THROW(load_global_data(Put("d.txt", deep + "I 1 END"), 0), Exception);
    // A missing file leaves the store empty.
    set_int(global_store(0).savedvalues["x"], 1);
    load_global_data(dir / "none.txt", 0);
    EXPECT_TRUE(global_store(0).savedvalues.empty());
    // A write that cannot be made names both paths and leaves no file.
    const std::string blocked = Put("file", "x") + "/sub/g.txt";
    try {
        save_global_data(blocked, 0, false);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("save_global_data() - <"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("> - <" + blocked + "> : "), std::string::npos);
    }
}

TEST_F(GlobalDataTest, CharacterSetsKeepOnlyLivingHumans) {
    TQVHuman* a = world->AddHuman(world->cx(), world->cy());
    TQVHuman* dead = world->AddHuman(world->cx() + 1, world->cy());
    dead->health = 0;
    a->jmeno = "Bor";
    a->typxichtu = 1;
    a->galery = "g";
    a->cxichtu = 3;
    const std::string list =
        "[" + std::to_string(a->cislo) + ", " + std::to_string(dead->cislo) + ", 19999]";
    const Log out =
        Eval({"SaveCharacters(" + list + ", 'Crew')", "CheckCharacterSet('crew')",
              "TestCharacters('CREW')", "SaveCharacters([], 'Crew')", "CheckCharacterSet('Crew')",
              "DeleteCharacters('Crew')", "DeleteCharacters('Crew')", "TestCharacters('Crew')"});
    EXPECT_EQ(out, (Log{"0", "1", "1", "1", "0", "1", "0", "0"}));
}

TEST_F(GlobalDataTest, ValuesMedalsAndResults) {
    const Log out =
        Eval({"SaveVariable([1, 'a'], 'Key')", "SaveVariable(5, 'KEY')", "TestVariable('key')",
              "LoadVariable('key', 9)", "LoadVariable('other', 9)", "DeleteVariable('Key')",
              "DeleteVariable('Key')", "CreateOneCharacterFromSet('none', 0)",
              "PrepareCharacter('none')", "MultiplayerSideAlive(0)", "MultiplayerSideAlive(10)"},
             "  AddMedal('m1', 2);\n  AddMedal('m2', 0);\n  AddMedal('m3', -3);\n"
             "  YouLost('trap');\n");
    EXPECT_EQ(out, (Log{"0", "1", "1", "5", "9", "1", "0", "0", "0", "0", "0"}));
    ASSERT_EQ(SAILGainedMedals.listcount(), 1);
    ASSERT_EQ(SAILMissingMedals.listcount(), 2);
    EXPECT_EQ(to_int(list_items(list_items(SAILMissingMedals)[0])[1]), 1);
    EXPECT_EQ(to_int(list_items(list_items(SAILMissingMedals)[1])[1]), 3);
    ASSERT_TRUE(sail_mission_result());
    EXPECT_EQ(*sail_mission_result(), std::make_pair(-1, std::string("trap")));
    Eval({"0"}, "  YouWin;\n");
    EXPECT_EQ(*sail_mission_result(), std::make_pair(1, std::string()));
    // The library reset before a script first runs empties the medals and the result.
    InitSailFunctions();
    EXPECT_FALSE(sail_mission_result());
    EXPECT_EQ(gained_medal_count(), 0);
    Eval({"0"}, "  YouLost('x');\n  YouWin;\n");
    EXPECT_EQ(*sail_mission_result(), std::make_pair(1, std::string()));
    Eval({"0"}, "  YouWinInMultiplayer;\n");
    EXPECT_EQ(sail_mission_result()->first, 11);
    Eval({"0"}, "  YouLostInMultiplayer;\n");
    EXPECT_EQ(sail_mission_result()->first, 10);
    Eval({"0"}, "  YouDidSomethingExtraordinary;\n");
    EXPECT_EQ(sail_mission_result()->first, 2);
    set_next_mission(2);
    EXPECT_EQ(SetNextMission_answer, 3);
    EXPECT_TRUE(SetNextMissionUsed);
    EXPECT_EQ(*sail_mission_result(), std::make_pair(1, std::string()));
    EXPECT_THROW(set_next_mission(0), Exception);
    MultiDef.Colors[3].PlayerCount = 2;
    MultiDef.Colors[3].Players = {4, 5};
    MultiDef.Players[5].Alive = true;
    EXPECT_TRUE(multiplayer_side_alive(3));
    MultiDef.Players[5].Alive = false;
    EXPECT_FALSE(multiplayer_side_alive(3));
}

TEST_F(GlobalDataTest, MultiplayerPlayerCounts) {
    const TMultiDef saved = MultiDef;
    const int32_t savedSide = ktery_hrac;
    // Slots: 0 me (side 1, team 1), 1 friend (side 2, team 1), 2 and 3 enemies of team 2
    // (sides 3, 4), 4 a dead enemy of team 3 (side 5), 5 a spectator who chose team 4. The teams
    // are the players' own; the sides' team entries are left at 0.
    MultiDef.PlayerCount = 6;
    MultiDef.PlayersMyPos = 0;
    const int32_t sides[] = {1, 2, 3, 4, 5, 9};
    const int32_t teams[] = {1, 1, 2, 2, 3, 4};
    for (int32_t i = 0; i < 6; ++i) {
        TMultiDef::TPlayer& p = MultiDef.Players[size_t(i)];
        p.Color = sides[i];
        p.Alive = i != 4;
        p.Team = teams[i];
        p.IsSpec = i == 5;
    }
    ktery_hrac = 1;
    // A team counts once however many players it has; a dead player's team still counts, a
    // spectator's does not.
    EXPECT_EQ(Eval({"[IAmSpec, PlayerCount, EnemyCount, TeamsCount, FriendsCount]"}),
              (Log{"[0,3,2,2,1]"}));
    // The local slot watches while the local side is 9, and when its own flag is set.
    ktery_hrac = 9;
    EXPECT_EQ(Eval({"IAmSpec"}), (Log{"1"}));
    ktery_hrac = 1;
    MultiDef.Players[0].IsSpec = true;
    EXPECT_EQ(Eval({"IAmSpec"}), (Log{"1"}));
    ktery_hrac = savedSide;
    MultiDef = saved;
}

} // namespace
} // namespace kelm::test
