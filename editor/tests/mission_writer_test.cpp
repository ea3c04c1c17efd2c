// The mission writer's files and folder operations in a game folder of their own: the
// description's layout, the source lists, description-only saves, numbered and plain backups,
// removing and copying missions, and the folder tests.
#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/text/file_hooks.h"
#include "editor/mission_writer.h"
#include "pictures/draw_data.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/game_data.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "session/mission/mission_load.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// The writer takes its folders and the mission's settings from globals, so each test points them
// at its own temporary folder and sets them back afterwards. Without that, a save would go to the
// real game folder, or settings of one test would show up in the next one's description.
class MissionWriter : public ::testing::Test {
protected:
    void SetUp() override {
        saved_exe_ = ExeDir;
        // The text of the folder ends with a separator, since the paths are built by plain
        // appending.
        ExeDir = folder_.Str();
        UseMod = false;
        ModDir.clear();
        reset_settings();
        mission_name.clear();
    }
    void TearDown() override {
        ExeDir = saved_exe_;
        reset_settings();
        mission_name.clear();
        // A test may install a lambda that refers to its local variables; it has to go before
        // another test saves.
        mission_writer_warning = nullptr;
    }
    // Also called between the cases of a table, so it has to cover every setting that changes the
    // description or the source lists. A setting left out here would leak from one case into the
    // next.
    static void reset_settings() {
        mission_source_codes.clear();
        mission_libary_source_codes.clear();
        mission_campaign = 0;
        mission_number = 0;
        mission_author.clear();
        use_working_input_output = false;
        mission_input_file.clear();
        mission_output_file.clear();
        // The flag is the reverse of the word in the file: false writes ANIMTREES and true writes
        // nothing, so true belongs to the plain description.
        vypnout_animace_stromu = true;
        skirmish_single_xp = false;
    }
    std::string read(const std::string& name) const { return test::ReadFile(folder_ / name); }
    bool exists(const std::string& name) const { return fs::exists(folder_ / name); }

    // The test framework makes a new fixture object for each test, so no test sees the files of
    // another.
    test::TempFolder folder_;
    std::string saved_exe_;
};

TEST_F(MissionWriter, TheDescriptionAndTheSourceListsAreLaidOutWordByWord) {
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* description;
    };
    // Words are quoted only when they need it: John Doe and empty words get quotes, in.txt does
    // not. The two file names are written even when the switch is off, so the word count after the
    // keyword stays the same. The flags share one line with END_OF_MISSION, each followed by a
    // blank instead of a line break.
    const Case cases[] = {
        {"plain", [] {},
         "MISSION\r\n  MAP map.txt\r\n  TEXTS texts.txt\r\n  SOURCES sources.txt\r\n"
         "  CAMPAIGN 0 0\r\n  AUTOR \"\"\r\n  DISABLED_INPUT_OUTPUT \"\" \"\"\r\n"
         "END_OF_MISSION\r\n"},
        {"everything",
         [] {
             mission_libary_source_codes = {"lib1"};
             mission_campaign = 2;
             mission_number = 5;
             mission_author = "John Doe";
             use_working_input_output = true;
             mission_input_file = "in.txt";
             mission_output_file = "out.txt";
             vypnout_animace_stromu = false;
             skirmish_single_xp = true;
         },
         "MISSION\r\n  MAP map.txt\r\n  TEXTS texts.txt\r\n  SOURCES sources.txt\r\n"
         "  LIBARYSOURCES libarysources.txt\r\n  CAMPAIGN 2 5\r\n  AUTOR \"John Doe\"\r\n"
         "  ENABLED_INPUT_OUTPUT in.txt out.txt\r\n  ANIMTREES SKIRMISH_SINGLE_XP "
         "END_OF_MISSION\r\n"},
        {"one flag", [] { skirmish_single_xp = true; },
         "MISSION\r\n  MAP map.txt\r\n  TEXTS texts.txt\r\n  SOURCES sources.txt\r\n"
         "  CAMPAIGN 0 0\r\n  AUTOR \"\"\r\n  DISABLED_INPUT_OUTPUT \"\" \"\"\r\n"
         "  SKIRMISH_SINGLE_XP END_OF_MISSION\r\n"},
    };
    for (const Case& c : cases) {
        // Without the reset, "one flag" would still name the library list and the author of the
        // case before it.
        reset_settings();
        c.set();
        // With true only the description and the source lists are written, so no map has to be
        // loaded for these tests.
        save_mission("__AM\\One", true);
        EXPECT_EQ(read("Missions/__AM/One/description.txt"), c.description) << c.what;
    }
    // This list was written by the "everything" case and outlived the "one flag" save after it. A
    // library without a mark is listed as enabled.
    EXPECT_EQ(read("Missions/__AM/One/libarysources.txt"),
              "SOURCE_CODES\r\n  ENABLED lib1\r\nEND_OF_SOURCE_CODES\r\n");
    // Without libraries the old list stays on the disk, named no more.
    reset_settings();
    // The first character is a mark and is cut off: "+" gives ENABLED, and both "-" and the
    // unknown "*" give DISABLED.
    mission_source_codes = {"+main", "-old", "*odd"};
    save_mission("__AM\\One", true);
    EXPECT_EQ(read("Missions/__AM/One/sources.txt"),
              "SOURCE_CODES\r\n  ENABLED main\r\n  DISABLED old\r\n  DISABLED odd\r\n"
              "END_OF_SOURCE_CODES\r\n");
    EXPECT_TRUE(exists("Missions/__AM/One/libarysources.txt"));
    EXPECT_EQ(read("Missions/__AM/One/description.txt").find("LIBARY"), std::string::npos);
}

TEST_F(MissionWriter, ADescriptionOnlySaveLeavesTheMapAndWarnsOfNothing) {
    folder_.Put("Missions/__AM/One/map.txt", "old map");
    folder_.Put("Missions/__AM/One/nodes.bin", "old nodes");
    std::vector<std::string> warnings;
    mission_writer_warning = [&](const std::string& w) { warnings.push_back(w); };
    save_mission("__AM\\One", true);
    EXPECT_EQ(read("Missions/__AM/One/map.txt"), "old map");
    EXPECT_EQ(read("Missions/__AM/One/nodes.bin"), "old nodes");
    EXPECT_TRUE(warnings.empty());
    // No staging folder is left beside the mission.
    size_t entries = 0;
    // A staging folder would sit here as a sibling named .One.saving plus a process id, so the
    // mission must be the single entry.
    for (const auto& e : fs::directory_iterator(folder_ / "Missions/__AM")) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "One");
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(MissionWriter, AFolderThatCannotBeMadeStopsTheSaveWithItsName) {
    // A plain file in the place of the parent folder makes creating __AM/One fail on every
    // platform.
    folder_.Put("Missions/__AM", "a file where the group folder should be");
    try {
        save_mission("__AM\\One", true);
        FAIL() << "no error";
    } catch (const Exception& e) {
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the message.
        EXPECT_EQ(e.Message().rfind("save_mission: Can't create ", 0), 0u) << e.Message();
        EXPECT_NE(e.Message().find("__AM/One"), std::string::npos) << e.Message();
    }
    // A name that leads out of the missions folder is refused with an error type of its own.
    EXPECT_THROW(save_mission("..\\outside", true), EMissionError);
}

TEST_F(MissionWriter, BackupsGoToBackupOrTheNextVersion) {
    folder_.Put("Missions/__AM/One/map.txt", "v1");
    // The backup takes no name; it works on the mission named in this global.
    mission_name = "__AM\\One";
    backup_mission(true);
    const std::string tree = "BackupData/Mods/Missions/__AM/One/";
    EXPECT_EQ(read(tree + "Version 00/map.txt"), "v1");
    // Only names that end in a whole number count, in either case of the word: 09 and 10 do, "x"
    // and "1a" do not. The highest is 10, so the next backup is Version 11.
    for (const char* f : {"Version 09/x", "version 10/x", "Version x/x", "Version 1a/x"})
        folder_.Put(tree + f, "");
    backup_mission(true);
    EXPECT_EQ(read(tree + "Version 11/map.txt"), "v1");
    // A plain backup empties BACKUP first.
    folder_.Put(tree + "BACKUP/gone.txt", "deleted from the mission since");
    folder_.Put("Missions/__AM/One/sub/inner.txt", "folders are not copied");
    backup_mission(false);
    EXPECT_FALSE(exists(tree + "BACKUP/gone.txt"));
    EXPECT_EQ(read(tree + "BACKUP/map.txt"), "v1");
    EXPECT_FALSE(exists(tree + "BACKUP/sub"));
}

// With a mod chosen the missions are the mod's, also when the mod brings none of its own yet.
TEST_F(MissionWriter, AModsMissionsGoIntoTheMod) {
    // The game has missions of its own here, yet they must not draw the mod's path back to the
    // game folder.
    folder_.Put("Missions/_Skirmish/Game/map.txt", "map");
    folder_.Put("mods/demo/demo.qvp", "");
    UseMod = true;
    ModDir = "demo";
    EXPECT_EQ(missions_folder(), folder_.Str() + "mods/demo/Missions/");
    EXPECT_EQ(mission_folder("_Skirmish\\Mine"),
              folder_.Str() + "mods/demo/Missions/_Skirmish/Mine/");
    // Once the mod has such a folder, its spelling on the disk is used instead of the default one.
    folder_.Put("mods/demo/MISSIONS/x", "");
    EXPECT_EQ(missions_folder(), folder_.Str() + "mods/demo/MISSIONS/");
    UseMod = false;
    ModDir.clear();
    EXPECT_EQ(missions_folder(), folder_.Str() + "Missions/");
}

TEST_F(MissionWriter, RemovingCopyingAndFindingMissions) {
    folder_.Put("Missions/_Skirmish/Two/map.txt", "map");
    folder_.Put("Missions/_Skirmish/Two/main.src", "src");
    // The lookup ignores case in both parts of the name.
    EXPECT_TRUE(mission_folder_exists(folder_ / "Missions", "_skirmish\\TWO"));
    EXPECT_FALSE(mission_folder_exists(folder_ / "Missions", "_Skirmish\\Three"));
    copy_mission("_Skirmish\\Two", "_Skirmish\\Three");
    EXPECT_EQ(read("Missions/_Skirmish/Three/main.src"), "src");
    copy_mission("_Skirmish\\Three", "_Skirmish\\Three"); // onto itself: nothing to do
    EXPECT_EQ(read("Missions/_Skirmish/Three/map.txt"), "map");
    // Removing moves the files into REMOVED in the backup tree, so they can still be brought back.
    remove_mission("_Skirmish\\Two");
    EXPECT_FALSE(exists("Missions/_Skirmish/Two"));
    EXPECT_EQ(read("BackupData/Mods/Missions/_Skirmish/Two/REMOVED/map.txt"), "map");
    // A folder that still holds a subfolder is reported after its files were moved.
    folder_.Put("Missions/_Skirmish/Three/sub/x", "");
    EXPECT_THROW(remove_mission("_Skirmish\\Three"), Exception);
    EXPECT_TRUE(exists("BackupData/Mods/Missions/_Skirmish/Three/REMOVED/main.src"));

    struct Split {
        const char *name, *folder, *rest;
    };
    // The cut is at the first backslash, which stays with the folder, so "a\b\c" leaves "b\c" as
    // the rest. A name without one is put under "default\".
    for (const Split& s : {Split{"__AM\\x", "__AM\\", "x"}, Split{"solo", "default\\", "solo"},
                           Split{"a\\b\\c", "a\\", "b\\c"}}) {
        std::string folder, rest;
        split_mission_name(s.name, folder, rest);
        EXPECT_EQ(folder, s.folder);
        EXPECT_EQ(rest, s.rest);
    }
}

TEST_F(MissionWriter, ASaveCutShortIsFinishedOrClearedByTheNextSave) {
    // A staging folder beside the mission holds the next save's files. Whole (marked) ones of a
    // process that ended are moved in; unmarked ones are deleted; a running process's stay.
    struct Case {
        const char* what;
        const char* owner; // the process id in the folder's name
        bool complete;
        const char* map_after;
        bool stage_left;
    };
    // The table takes 999999999 as the id of a process that has ended and 1 as one still running.
    // Only the first two stages may therefore be touched, and of these only the marked one is
    // moved in.
    for (const Case& c : {Case{"cut short while moving in", "999999999", true, "staged", false},
                          Case{"cut short while writing", "999999999", false, "old", false},
                          Case{"another editor saving now", "1", true, "old", true}}) {
        SCOPED_TRACE(c.what);
        // Each case starts from its own folder; a stage left by one case would otherwise be
        // handled in the next.
        fs::remove_all(folder_ / "Missions");
        folder_.Put("Missions/__AM/One/map.txt", "old");
        const std::string stage = std::string("Missions/__AM/.One.saving") + c.owner + "/";
        folder_.Put(stage + "map.txt", "staged");
        if (c.complete) folder_.Put(stage + ".complete", "");
        // This save writes no map itself, so "staged" in map.txt can only come from the earlier
        // stage.
        save_mission("__AM\\One", true);
        EXPECT_EQ(read("Missions/__AM/One/map.txt"), c.map_after);
        EXPECT_EQ(exists(stage), c.stage_left);
        // The marker belongs to the stage and must not end up among the mission's files.
        EXPECT_FALSE(exists("Missions/__AM/One/.complete"));
        EXPECT_TRUE(exists("Missions/__AM/One/description.txt"));
    }
}

// What the writer puts into the description and the source lists, the game's own reader reads
// back field by field (a source whose mark is neither "+" nor "-" comes back disabled).
TEST_F(MissionWriter, TheGamesReaderReadsBackWhatTheWriterWrote) {
    // This variable differs from ExeDir in case alone and is a separate one. The fixture does not
    // handle it, so the test points it at the folder for the reader and restores it at the end.
    const std::string saved_exe_dir = EXEDir;
    EXEDir = folder_.Str();
    struct Case {
        const char* what;
        // The sources have a separate expected list because the mark can change on the way: "*odd"
        // is written as disabled and comes back as "-odd".
        std::vector<std::string> sources, libraries, sources_read;
        int32_t campaign, number;
        std::string author, input, output;
        bool input_output, no_tree_animation, single_xp;
    };
    // The second case mixes blanks, quotes and ampersands with an empty output name while the
    // switch is on. The third shows that the file names survive with the switch off.
    const Case cases[] = {
        {"empty", {}, {}, {}, 0, 0, "", "", "", false, true, false},
        {"words with blanks, quotes and ampersands",
         {"+main module", "-old", "*odd"},
         {"lib one", "lib2"},
         {"+main module", "-old", "-odd"},
         3,
         7,
         "Jo \"the\" & Co&",
         "in file.txt",
         "",
         true,
         false,
         true},
        {"switched off but named", {"+a"}, {}, {"+a"}, 6, 99, "A", "i", "o", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_settings();
        mission_source_codes = c.sources;
        mission_libary_source_codes = c.libraries;
        mission_campaign = c.campaign;
        mission_number = c.number;
        mission_author = c.author;
        mission_input_file = c.input;
        mission_output_file = c.output;
        use_working_input_output = c.input_output;
        vypnout_animace_stromu = c.no_tree_animation;
        skirmish_single_xp = c.single_xp;
        fs::remove_all(folder_ / "Missions");
        save_mission("__AM\\Round", true);
        reset_settings();
        // These values differ from those of each case, so the reader has to set them even when the
        // file says 0 or the switch is off. After the reset alone, a field that was skipped could
        // pass unnoticed.
        mission_campaign = mission_number = 1;
        use_working_input_output = !c.input_output;
        load_mission_description("__AM\\Round", false);
        EXPECT_EQ(mission_source_codes, c.sources_read);
        // Unlike the sources, libraries carry no mark and come back just as they were given.
        EXPECT_EQ(mission_libary_source_codes, c.libraries);
        EXPECT_EQ(mission_campaign, c.campaign);
        EXPECT_EQ(mission_number, c.number);
        EXPECT_EQ(mission_author, c.author);
        EXPECT_EQ(mission_input_file, c.input);
        EXPECT_EQ(mission_output_file, c.output);
        EXPECT_EQ(use_working_input_output, c.input_output);
        EXPECT_EQ(vypnout_animace_stromu, c.no_tree_animation);
        EXPECT_EQ(skirmish_single_xp, c.single_xp);
    }
    EXEDir = saved_exe_dir;
}

} // namespace
} // namespace kelm
