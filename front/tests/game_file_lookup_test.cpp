// The game's includes and pictures: archives before loose files, the map marker, the folder
// markers of pictures and the other extensions of a missing one.
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/tests/pak_fixture.h"
#include "core/startup/game_folders.h"
#include "front/game_file_lookup.h"
#include "lua/game_lua.h"
#include "lua/lua_instance.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <lua5.2/lua.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary game folder with one archive, a few loose scripts and an open Lua
// instance. The lookups work through globals, so SetUp fills ExeDir, RealProfile, GamePak and
// LUAScript, and TearDown clears or restores them for the next test.
class GameFileLookupTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.Path();
        // The closing slash matters, as later paths are made by plain joining, such as game_ +
        // "lua".
        game_ = (dir_ / "game").string() + "/";
        fs::create_directories(game_ + "lua");
        oldExeDir_ = ExeDir;
        SetExeDir(game_);
        // Matches the Player folder of the packed face.png, which the %profile% case needs.
        RealProfile = u"Player";
        test::PackArchive(dir_, game_, "Data1",
                          {{"lua\\both.lua", "FROM = 'archive'"},
                           {"lua\\broken.lua", "FROM = 'broken'\r\nerror('stops here')"},
                           {"Missions\\first\\map.lua", "FROM = 'map'"},
                           {"interface\\pic.dds", "dds bytes"},
                           {"preview.tga", "preview bytes"},
                           {"UserProfiles\\normal\\Player\\face.png", "face bytes"},
                           {"missions\\first\\LoadImg.tga", "load image"}});
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        // Same name as an archive entry but another value, so FROM tells which of the two copies
        // ran.
        std::ofstream(game_ + "lua/both.lua") << "FROM = 'plain'";
        std::ofstream(game_ + "lua/plain.lua") << "FROM = 'plain only'";
        LUAScript = std::make_unique<TLUA>();
        LUAScript->Open();
    }
    // The archives are freed here, before the folder_ member is destroyed and its files go with
    // it.
    void TearDown() override {
        LUAScript.reset();
        FreeGamePaks();
        RealProfile.clear();
        SetExeDir(oldExeDir_);
    }
    // Returns the FROM global left by the last script and sets it back to nil, so a lookup that
    // runs nothing reads as <nil> and not as the previous case's value. The text is copied before
    // the pop, since Lua only guarantees the pointer while the value is on the stack.
    std::string From() {
        lua_State* L = LUAScript->Lua();
        lua_getglobal(L, "FROM");
        const char* text = lua_tostring(L, -1);
        std::string value = text ? text : "<nil>";
        lua_pop(L, 1);
        lua_pushnil(L);
        lua_setglobal(L, "FROM");
        return value;
    }
    static std::string Text(const std::unique_ptr<TStream>& stream) {
        if (!stream) return "<none>";
        std::string text(static_cast<size_t>(stream->Size()), '\0');
        stream->SetPosition(0);
        stream->Read(text.data(), static_cast<int32_t>(text.size()));
        return text;
    }
    test::TempFolder folder_;
    fs::path dir_;
    std::string game_, oldExeDir_;
};

TEST_F(GameFileLookupTest, IncludesComeFromTheArchivesFirstAndMapScriptsOnlyFromThem) {
    struct Case {
        std::string name;
        bool found;
        std::string from;
    };
    const Case cases[] = {
        {"both", true, "archive"},
        {"plain", true, "plain only"},
        {"missing", false, "<nil>"},
        {"%map%Missions\\first\\map", true, "map"},
        {"%map%Missions/first/%MAP%map", true, "map"},
        // The marker is looked for in exact lower case: this is an ordinary name under lua.
        {"%MAP%Missions\\first\\map", false, "<nil>"},
        // A map script is never a plain file.
        {"%map%plain", false, "<nil>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QV_Include(c.name), c.found) << c.name;
        EXPECT_EQ(From(), c.from) << c.name;
    }
    // A failing archive script is found, reported under its entry's name, and the game goes on.
    std::vector<std::string> errors;
    // Set only after the table of cases, so the single error expected below belongs to broken.lua.
    LUAScript->FErrorCallback = [&errors](const std::string& message) {
        errors.push_back(message);
    };
    // True means the script was found, not that it ran to its end.
    EXPECT_TRUE(QV_Include("broken"));
    // The assignment before the failing line keeps its effect.
    EXPECT_EQ(From(), "broken");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("lua\\broken.lua"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("stops here"), std::string::npos) << errors[0];
}

TEST_F(GameFileLookupTest, PicturesFollowTheirMarkersAndTryTheOtherExtensions) {
    struct Case {
        std::string name;
        std::string body;
        std::string named;
    };
    // The third field is the name after the call, which the loader rewrites to the one it last
    // tried. For PIC.JPG only the extension changes, giving PIC.dds, and the entry pic.dds still
    // matches despite the different case.
    const Case cases[] = {
        {"pic.dds", "dds bytes", "pic.dds"},
        {"pic.png", "dds bytes", "pic.dds"},
        {"PIC.JPG", "dds bytes", "PIC.dds"},
        {"%custom%preview.tga", "preview bytes", "%custom%preview.tga"},
        {"%CUSTOM%preview.png", "preview bytes", "%CUSTOM%preview.tga"},
        {"%profile%\\face.png", "face bytes", "%profile%\\face.png"},
        {"%missions%\\first\\LoadImg.tga", "load image", "%missions%\\first\\LoadImg.tga"},
        // Nothing under any extension: no stream, and the name keeps the last one tried.
        {"nothing.png", "<none>", "nothing.jpeg"},
    };
    for (const Case& c : cases) {
        // A fresh copy, because the loader changes its argument and c.name is still needed for the
        // failure messages.
        std::string name = c.name;
        EXPECT_EQ(Text(QV_TextureLoader(name)), c.body) << c.name;
        EXPECT_EQ(name, c.named) << c.name;
    }
}

} // namespace
} // namespace kelm
