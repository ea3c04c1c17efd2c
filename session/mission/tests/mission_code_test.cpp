// Where a mission's script comes from at load: the compiled code in the archives, or its sources.
// With a mod in use, a compiled code of the mission in the main game archive is not the code of
// the mod's sources: the sources are compiled.
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/archive/testing/hand_built_archive.h"
#include "platform/tests/support/temp_folder.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/code.h"
#include "sail/runtime/threads.h"
#include "session/mission/mission_load.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace kelm {
namespace {

namespace fs = std::filesystem;

void code_test_write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string code_test_read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class MissionCode : public ::testing::Test {
protected:
    void SetUp() override {
        saved_exe_ = ExeDir;
        SetExeDir(folder_.Str());
        test::BindGameFileHooks();
        UseMod = false;
        // The main game's compiled code of mission m, whose one module variable is from_game.
        const fs::path work = fs::path(folder_.Str()) / "work";
        code_test_write(work / "main.src", "var from_game;\n");
        mission_source_codes = {"+main"};
        mission_libary_source_codes.clear();
        TSailCompileSetup setup;
        setup.missionFolder = work.string();
        ASSERT_TRUE(compile_and_link_mission(setup));
        test::WriteArchive(fs::path(folder_.Str()) / "Data1.qvp",
                           {{"Missions\\m\\description.txt", ""},
                            {"Missions\\m\\code.bin", code_test_read(work / "code.bin")}});
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        // The mod's own mission m: its sources only.
        const fs::path mod = fs::path(folder_.Str()) / "mods" / "x" / "Missions" / "m";
        code_test_write(mod / "description.txt", "");
        code_test_write(mod / "main.src", "var from_mod;\n");
        CloseSAIL();
    }
    void TearDown() override {
        CloseSAIL();
        UseMod = false;
        GamePak_Dir.reset();
        GamePak.reset();
        mission_source_codes.clear();
        mission_name.clear();
        GameFileHooks = {};
        SetExeDir(saved_exe_);
    }
    // The module variables of the script the mission loaded.
    static std::vector<std::string> module_variables() {
        mission_name = "m";
        load_mission_script("m");
        return loaded_names[2];
    }
    static bool names(const std::vector<std::string>& vars, const std::string& name) {
        return std::any_of(vars.begin(), vars.end(),
                           [&](const std::string& v) { return v.find(name) != std::string::npos; });
    }

    test::TempFolder folder_;
    std::string saved_exe_;
};

TEST_F(MissionCode, TheArchivesCompiledCodeWinsWithoutAMod) {
    const std::vector<std::string> vars = module_variables();
    EXPECT_TRUE(compiled);
    EXPECT_TRUE(names(vars, "from_game"));
}

TEST_F(MissionCode, WithAModTheMainGamesCompiledCodeIsIgnoredAndTheSourcesCompiled) {
    UseMod = true;
    ModDir = "x";
    GamePak_Dir = std::make_unique<TPak>("GamePak", "mods\\x", "");
    const std::vector<std::string> vars = module_variables();
    EXPECT_TRUE(compiled);
    EXPECT_TRUE(names(vars, "from_mod"));
    EXPECT_FALSE(names(vars, "from_game"));
}

} // namespace
} // namespace kelm
