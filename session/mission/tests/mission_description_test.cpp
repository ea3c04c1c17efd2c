// The mission description and mission loading: keywords, the source lists, the choice of the map
// form, the errors in the description's own words, and names from descriptions that would leave
// the game's folders. The missions are plain folders below a temporary game folder.
#include "core/archive/testing/game_file_hooks.h"
#include "core/startup/global_init.h"
#include "core/text/file_hooks.h"
#include "pictures/draw_data.h"
#include "rules/game_data.h"
#include "rules/game_globals.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "session/mission/mission_load.h"
#include "session/mission/tests/mission_fixture.h"

namespace kelm::test {
namespace {

// Writes small description.txt files into a temporary game folder, loads them and compares the
// resulting globals, error texts and map with what is expected. The fixture points EXEDir at that
// folder and resets the file hooks, so a test needs only mission() to put a description in place
// and describe() to read it and get the error text back. Results land in globals that outlive a
// single load, so a test that changes a flag sets it back itself, and calls prepare_session before
// a further load that must start without a map.
class MissionDescription : public MissionTest {
protected:
    // The base SetUp has to run first, because folder() builds on the temporary directory made
    // there. EXEDir is saved before it is replaced, so that TearDown can put it back.
    void SetUp() override {
        MissionTest::SetUp();
        saved_exe_dir_ = EXEDir;
        EXEDir = folder();
        ResetGameFileHooks();
    }
    // Undoes SetUp in reverse. The base class binds the file hooks once per suite and not per
    // test, so they are bound again here, and the base TearDown comes last because it deletes the
    // folder EXEDir pointed to.
    void TearDown() override {
        EXEDir = saved_exe_dir_;
        kelm::test::BindGameFileHooks();
        MissionTest::TearDown();
    }
    void mission(const std::string& name, const std::string& description) {
        write_file(folder() + "Missions/" + name + "/description.txt", description);
    }
    // The error of reading the description, or "".
    std::string describe(const std::string& name, bool with_map = false) {
        // Loading reports failure by throwing, and turning the exception into a string lets a test
        // compare success and failure alike: "" means the load ran to its end.
        try {
            load_mission_description(name, with_map);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    std::string saved_exe_dir_;
};

TEST_F(MissionDescription, ReadsItsKeywords) {
    // The source list is given inline here. ENABLED a is kept as "+a" and DISABLED b as "-b", so a
    // single list holds both the names and their state, in the order written.
    mission("m1", "MISSION\n  AUTOR \"A B\"\n  CAMPAIGN 1 5\n  TEXTS t\n"
                  "  ENABLED_INPUT_OUTPUT in.txt out.txt\n  COMPILED x\n  UNCOMPILED\n"
                  "  ANIMTREES\n  SKIRMISH_SINGLE_XP\n  SOURCE_CODES ENABLED a DISABLED b "
                  "END_OF_SOURCE_CODES\nEND_OF_MISSION\n");
    ASSERT_EQ(describe("m1"), "");
    EXPECT_EQ(mission_name, "m1");
    EXPECT_EQ(mission_author, "A B");
    EXPECT_EQ(mission_campaign, 1);
    EXPECT_EQ(mission_number, 5);
    EXPECT_FALSE(skirmish) << "a campaign mission is no skirmish";
    EXPECT_EQ(mission_input_file, "in.txt");
    EXPECT_EQ(mission_output_file, "out.txt");
    EXPECT_TRUE(use_working_input_output);
    // ANIMTREES clears this flag, whose sense is the reverse of the keyword's: true would mean the
    // tree animation is off.
    EXPECT_FALSE(vypnout_animace_stromu);
    EXPECT_TRUE(skirmish_single_xp);
    EXPECT_EQ(mission_source_codes, (std::vector<std::string>{"+a", "-b"}));
    skirmish_single_xp = false;
}

TEST_F(MissionDescription, SkirmishNameWinsOverTheCampaign) {
    // The same CAMPAIGN 1 5 made m1 no skirmish, so only the mission's name can account for the
    // different result here.
    mission("_skirmish_x", "MISSION CAMPAIGN 1 5 END_OF_MISSION");
    ASSERT_EQ(describe("_skirmish_x"), "");
    EXPECT_TRUE(skirmish);
    skirmish = false;
}

TEST_F(MissionDescription, SourceListFiles) {
    // Both keywords name the same file, which shows that the two lists treat it differently: the
    // sources keep the + or - mark, while the library sources keep the bare names, the disabled b
    // among them.
    mission("m2", "MISSION SOURCES list.txt LIBARYSOURCES list.txt END_OF_MISSION");
    write_file(folder() + "Missions/m2/list.txt",
               "SOURCE_CODES\n  ENABLED a\n  DISABLED b\nEND_OF_SOURCE_CODES\n");
    ASSERT_EQ(describe("m2"), "");
    EXPECT_EQ(mission_source_codes, (std::vector<std::string>{"+a", "-b"}));
    EXPECT_EQ(mission_libary_source_codes, (std::vector<std::string>{"a", "b"}));

    write_file(folder() + "Missions/m2/list.txt", "SOMETHING ELSE");
    mission("m3", "MISSION SOURCES list.txt END_OF_MISSION");
    // The first word decides whether the file is a list at all, and a wrong one is no error. The
    // load of m2 left "+a" and "-b" in the global list, so finding it empty also shows that a new
    // description does not inherit the old list.
    write_file(folder() + "Missions/m3/list.txt", "NOT_A_LIST ENABLED a");
    ASSERT_EQ(describe("m3"), "");
    EXPECT_TRUE(mission_source_codes.empty()) << "a file not starting SOURCE_CODES gives none";
}

TEST_F(MissionDescription, ErrorsInTheDescriptionsWords) {
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"unknown keyword", "MISSION\n\n  SPEED 3\nEND_OF_MISSION",
         "DESCRIPTION: END_OF_MISSION expected but 'SPEED' found at 3"},
        {"no end marker", "MISSION\n  ANIMTREES\n",
         "DESCRIPTION: END_OF_MISSION expected but end of file found at 3"},
        {"a value cut off", "MISSION\n  AUTOR",
         "DESCRIPTION: END_OF_MISSION expected but end of file found at 2"},
        {"inline list", "MISSION SOURCE_CODES ENABLED a\nWHATEVER b END_OF_SOURCE_CODES",
         "DESCRIPTION: END_OF_SOURCE_CODES expected but 'WHATEVER' found at 2"},
        {"inline list without end", "MISSION SOURCE_CODES ENABLED a",
         "DESCRIPTION: END_OF_SOURCE_CODES expected but end of file found at 1"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "bad" + std::to_string(++n);
        mission(name, c.text);
        EXPECT_EQ(describe(name), c.message) << c.name;
    }
    // A missing file and an empty one give the same message, with the path spelled with
    // backslashes whatever the platform.
    EXPECT_EQ(describe("none"), "Missions\\none\\description.txt is empty or doesn`t exist");
    mission("empty", "");
    EXPECT_EQ(describe("empty"), "Missions\\empty\\description.txt is empty or doesn`t exist");
}

TEST_F(MissionDescription, NamesThatLeaveTheGamesFoldersAreRefused) {
    // None of the named files is created, so the expected message can only come from checking the
    // name itself. Each message quotes the name as the description spells it, and its first words
    // tell which keyword held it.
    const struct {
        const char* description;
        const char* message;
    } cases[] = {
        {"MISSION MAP ../../etc/map.txt END_OF_MISSION",
         "Map '../../etc/map.txt' is not a path below the game's folders"},
        {"MISSION MAP /etc/map.txt END_OF_MISSION",
         "Map '/etc/map.txt' is not a path below the game's folders"},
        {"MISSION TEXTS C:\\texts END_OF_MISSION",
         "Texts 'C:\\texts' is not a path below the game's folders"},
        {"MISSION SOURCES ..\\list.txt END_OF_MISSION",
         "Source list '..\\list.txt' is not a path below the game's folders"},
        {"MISSION SOURCE_CODES ENABLED ../../x END_OF_SOURCE_CODES END_OF_MISSION",
         "Source '../../x' is not a path below the game's folders"},
        {"MISSION ENABLED_INPUT_OUTPUT in.txt /tmp/out.txt END_OF_MISSION",
         "Output file '/tmp/out.txt' is not a path below the game's folders"},
        {"MISSION DISABLED_INPUT_OUTPUT \\\\server\\in.txt out END_OF_MISSION",
         "Input file '\\\\server\\in.txt' is not a path below the game's folders"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string name = "p" + std::to_string(++n);
        mission(name, c.description);
        // The map must be asked for, since a load without it skips the MAP name and the first two
        // cases would then pass unnoticed.
        EXPECT_EQ(describe(name, true), c.message) << c.description;
    }
    // The mission's own name is checked before its description is looked for, otherwise the answer
    // would be the "is empty or doesn`t exist" message.
    EXPECT_EQ(describe("../p1"), "Mission '../p1' is not a path below the game's folders");
    EXPECT_EQ(describe("/tmp/x"), "Mission '/tmp/x' is not a path below the game's folders");
}

TEST_F(MissionDescription, BinaryMapPreferredOverTheNamedTextMap) {
    // A text map that would fail if read, and a binary map of another size: the binary wins.
    mission("bin", "MISSION MAP map.txt END_OF_MISSION");
    write_file(folder() + "Missions/bin/map.txt", "GARBAGE");
    write_file(folder() + "src/map.txt", "MAIN_DEFINITIONS SIZE 20 16 END_OF_MAIN_DEFINITIONS");
    // The binary form is made by loading a good text map from another folder and saving it beside
    // the garbage one. The session is then prepared afresh, so that the map checked below comes
    // from the description.
    load_map_as(folder("src"), "map.txt", false);
    save_map_as(folder("Missions/bin"), "map.bin2", true);
    prepare_session(1);
    ASSERT_EQ(describe("bin", true), "");
    ASSERT_NE(map, nullptr);
    // Both row bounds are inclusive, hence the + 1: SIZE 20 16 gives 16 rows.
    EXPECT_EQ(map->hmaxy - map->hminy + 1, 16);

    // Without a binary form the named text map is read.
    mission("txt", "MISSION MAP map.txt END_OF_MISSION");
    // The size differs from the binary map's, so 18 rows cannot be left over from the load before.
    write_file(folder() + "Missions/txt/map.txt",
               "MAIN_DEFINITIONS SIZE 22 18 END_OF_MAIN_DEFINITIONS");
    prepare_session(1);
    ASSERT_EQ(describe("txt", true), "");
    EXPECT_EQ(map->hmaxy - map->hminy + 1, 18);

    // Without the map the description skips the name.
    prepare_session(1);
    ASSERT_EQ(describe("bin", false), "");
    EXPECT_EQ(map, nullptr);
}

// Campaign archives: the one named after the mission (missions filter) and, from the map's ground
// image, its data archive (ground images filter), both outside multiplayer only and only for the
// names of campaign archives.
TEST_F(MissionDescription, CampaignArchivesOfTheMissionAndItsGroundImage) {
    std::vector<std::pair<std::string, TAddRule>> mounted;
    // The hook only records what it is asked to mount, in order. Its answer of false does not make
    // the description fail.
    MissionLoadHooks.mount_campaign_archive = [&mounted](const std::string& n, TAddRule r) {
        mounted.emplace_back(n, r);
        return false;
    };
    mission("_Am05_cont2", "MISSION MAP map.txt END_OF_MISSION");
    write_file(folder() + "Missions/_Am05_cont2/map.txt",
               "MAIN_DEFINITIONS SIZE 12 10 MAP_GBI am05.gbi END_OF_MAIN_DEFINITIONS");
    mission("xx", "MISSION MAP map.txt END_OF_MISSION");
    write_file(folder() + "Missions/xx/map.txt",
               "MAIN_DEFINITIONS SIZE 12 10 MAP_GBI xx05.gbi END_OF_MAIN_DEFINITIONS");

    ASSERT_EQ(describe("_Am05_cont2", true), "");
    EXPECT_EQ(ReqPak1, "am05");
    // The second name comes from the ground image: am05.gbi gives am05_data. The first comes from
    // the mission's name, where _Am05_cont2 gives am05 in lower case.
    EXPECT_EQ(ReqPak2, "am05_data");
    const std::vector<std::pair<std::string, TAddRule>> both{{"am05", TAddRule::NewMissions},
                                                             {"am05_data", TAddRule::NewGrounds}};
    EXPECT_EQ(mounted, both);

    mounted.clear();
    prepare_session(1);
    ASSERT_EQ(describe("xx", true), "");
    // The archive's name is still recorded for an image outside the campaigns; only the mounting
    // is left out.
    EXPECT_EQ(ReqPak2, "xx05_data");
    EXPECT_TRUE(mounted.empty());

    // The same mission that mounted two archives above is loaded again, so the game mode is the
    // only difference. The flag is global and is set back before the check.
    Multiplayer = true;
    prepare_session(1);
    ASSERT_EQ(describe("_Am05_cont2", true), "");
    Multiplayer = false;
    EXPECT_TRUE(mounted.empty()) << "a multiplayer game mounts nothing for the mission's name";
    // The hook refers to the local list, so it must not outlive the test.
    MissionLoadHooks.mount_campaign_archive = nullptr;
}

TEST_F(MissionDescription, PathCheck) {
    // An empty name passes, and two dots are harmless inside a longer name such as x..y.
    for (const char* good : {"", "a", "a/b.txt", "a\\b", "x..y"})
        EXPECT_TRUE(safe_mission_path(good)) << good;
    // Both slashes count as separators on every platform. A drive letter is refused even without a
    // slash after it, as in C:a.
    for (const char* bad : {"..", "a/../b", "a\\..\\b", "/a", "\\a", "C:a", "c:\\a", "\\\\s\\a"})
        EXPECT_FALSE(safe_mission_path(bad)) << bad;
}

} // namespace
} // namespace kelm::test
