// The settings the interface scripts change and read: values, refusals, storage, GUI restarts.
#include "core/archive/pak_globals.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/startup/language_choice.h"
#include "core/text/ini_file.h"
#include "front/mouse_limit.h"
#include "front/script_settings.h"
#include "kgui/kgui_start.h"
#include "lua/game_lua.h"
#include "lua/lua_register.h"
#include "lua/tests/lua_test_support.h"
#include "lua/tests/support/lua_wiring.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// The interface's Lua state with the settings functions, a game folder of its own, the screen
// at 1024 x 768 in English, covering the screen, without vertical sync, counter or mouse limit.
class SpecialSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = {ExeDir,           ScrWidth,          ScrHeight,        ForceInstLang,
                 ForceDubbingLang, LangSignature,     LangSignature2,   LangDirExt,
                 WindowFullScreen, EnableNOVSYNC,     EnableFPSCounter, DisableFpsCounter,
                 LimitMouse2,      LimitWithClipRect, LangDirExt2};
        ExeDir = folder.Str();
        ScrWidth = 1024;
        ScrHeight = 768;
        ForceInstLang.clear();
        ForceDubbingLang.clear();
        LangSignature.clear();
        LangSignature2.clear();
        LangDirExt = LangDirExt2 = "\\";
        WindowFullScreen = true;
        EnableNOVSYNC = true;
        EnableFPSCounter = false;
        DisableFpsCounter = true;
        LimitMouse2 = LimitWithClipRect = false;
        KGUI_Restart_Check(true);
        InstallGameLuaApi();
        BindSpecialSettingsLua();
        LUAScript = std::make_unique<TLUA>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors.push_back(m); };
        LUAScript->Open();
        // The scripts' frame-rate counter, emptied when the counter is switched.
        Run("function FROMQV_FPSCOUNTER(text) counter = text end");
    }
    void TearDown() override {
        LUAScript.reset();
        LUA_CustomRegister = nullptr;
        KGUI_Restart_Check(true);
        std::tie(ExeDir, ScrWidth, ScrHeight, ForceInstLang, ForceDubbingLang, LangSignature,
                 LangSignature2, LangDirExt, WindowFullScreen, EnableNOVSYNC, EnableFPSCounter,
                 DisableFpsCounter, LimitMouse2, LimitWithClipRect, LangDirExt2) = saved;
        EXPECT_TRUE(errors.empty()) << errors[0];
    }
    void Run(const std::string& chunk) { LUAScript->ToLua(chunk); }
    std::string Eval(const std::string& e) { return test::LuaEvalText(*LUAScript, e); }
    std::string Ini(const char* file, const char* section, const char* key) {
        return TIniFile(folder / file).ReadString(section, key, "<none>");
    }
    bool RestartAsked() { return KGUI_Restart_Check(false); }

    test::TempFolder folder;
    std::tuple<std::string, int32_t, int32_t, std::string, std::string, std::string, std::string,
               std::string, bool, bool, bool, bool, bool, bool, std::string>
        saved;
    std::vector<std::string> errors;
};

TEST_F(SpecialSettingsTest, TheCurrentResolutionChangesNothing) {
    Run("QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_RESOLUTION, '1024x768')");
    EXPECT_FALSE(std::filesystem::exists(folder / "eset.ini"));
    EXPECT_FALSE(RestartAsked());
    // No "x", or a size no window can have: nothing either.
    Run("QV_SPECIAL_SETTINGS_SET(0, '800 600')");
    Run("QV_SPECIAL_SETTINGS_SET(0, '100x100')");
    EXPECT_EQ(ScrWidth, 1024);
    EXPECT_FALSE(std::filesystem::exists(folder / "eset.ini"));
    EXPECT_FALSE(RestartAsked());
}

TEST_F(SpecialSettingsTest, ResolutionAndLanguageInOneCallAreStoredWithOneRestart) {
    Run("QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_RESOLUTION, '800X600', "
        "SETTING_SPECIAL_TEXTLANG, 'ger')");
    EXPECT_EQ(ScrWidth, 800);
    EXPECT_EQ(ScrHeight, 600);
    EXPECT_EQ(Ini("eset.ini", "General", "Resolution"), "800X600");
    EXPECT_EQ(Ini("kelm.ini", "Main", "Language"), "GER");
    EXPECT_EQ(LangSignature, "#GER");
    EXPECT_EQ(LangSignature2, "#GER");
    EXPECT_TRUE(RestartAsked());
    EXPECT_EQ(Eval("QV_SPECIAL_SETTINGS_GET(SETTING_SPECIAL_RESOLUTION)"), "800x600");
    EXPECT_EQ(Eval("QV_SPECIAL_SETTINGS_GET(SETTING_SPECIAL_TEXTLANG)"), "GER");

    // English again: stored as ENG, the signatures cleared.
    Run("QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_TEXTLANG, 'eng')");
    EXPECT_EQ(Ini("kelm.ini", "Main", "Language"), "ENG");
    EXPECT_EQ(ForceInstLang, "ENG");
    EXPECT_EQ(LangSignature, "");
    EXPECT_EQ(LangSignature2, "");
}

TEST_F(SpecialSettingsTest, TextsThatWouldBreakTheSettingsFileOrLeaveTheFoldersAreRefused) {
    // Each a value a script may give: a line break would write keys of its own into the file,
    // a language code names folders.
    const char* const calls[] = {
        "QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_RESOLUTION, '800x600\\n[Main]\\nWindowed=1')",
        "QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_TEXTLANG, 'GER\\nWindowed=1')",
        "QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_TEXTLANG, '..\\\\..\\\\X')",
        "QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_AUDIOLANG, 'A/B')",
        "QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_AUDIOLANG, 'ABCDEFGHI')",
    };
    for (const char* call : calls) {
        Run(call);
        EXPECT_FALSE(std::filesystem::exists(folder / "eset.ini")) << call;
        EXPECT_FALSE(std::filesystem::exists(folder / "kelm.ini")) << call;
        EXPECT_FALSE(RestartAsked()) << call;
    }
    EXPECT_EQ(ScrWidth, 1024);
    EXPECT_EQ(ForceInstLang, "");
    EXPECT_EQ(LangSignature, "");
    EXPECT_EQ(LangDirExt, "\\");
    EXPECT_EQ(LangDirExt2, "\\");
}

TEST_F(SpecialSettingsTest, SwitchesAreStoredAndReadBack) {
    // Each row: the Lua call, then the stored key of kelm.ini, its value and the setting read
    // back.
    struct Row {
        const char* call;
        const char* key;
        const char* stored;
        const char* get;
        const char* value;
        bool restart;
    } rows[] = {
        {"QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_WINDOWED, true)", "Windowed", "1",
         "SETTING_SPECIAL_WINDOWED", "true", true},
        {"QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_VSYNC, true)", "EnableVSync", "1",
         "SETTING_SPECIAL_VSYNC", "true", false},
        {"QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_FPS, true)", "EnableFPSCounter", "1",
         "SETTING_SPECIAL_FPS", "true", false},
        {"QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_LIMITMOUSE, true)", "LimitMouse", "1",
         "SETTING_SPECIAL_LIMITMOUSE", "true", false},
        {"QV_SPECIAL_SETTINGS_SET(SETTING_SPECIAL_AUDIOLANG, 'cze')", "Language_Dubbing", "CZE",
         "SETTING_SPECIAL_AUDIOLANG", "CZE", true},
        // A last unpaired argument and unknown numbers are passed over.
        {"QV_SPECIAL_SETTINGS_SET(9, true, SETTING_SPECIAL_LIMITMOUSE, false, 3)", "LimitMouse",
         "0", "SETTING_SPECIAL_LIMITMOUSE", "false", false},
    };
    for (const Row& row : rows) {
        Run(row.call);
        EXPECT_EQ(Ini("kelm.ini", "Main", row.key), row.stored) << row.call;
        EXPECT_EQ(Eval(std::string("QV_SPECIAL_SETTINGS_GET(") + row.get + ")"), row.value)
            << row.call;
        EXPECT_EQ(RestartAsked(), row.restart) << row.call;
        KGUI_Restart_Check(true);
    }
    EXPECT_FALSE(WindowFullScreen);
    EXPECT_FALSE(EnableNOVSYNC);
    EXPECT_FALSE(DisableFpsCounter);
    EXPECT_EQ(LangDirExt, ".CZE\\");
    EXPECT_EQ(LangDirExt2, ".CZE\\");
    EXPECT_FALSE(LimitWithClipRect);
    EXPECT_EQ(Eval("QV_SPECIAL_SETTINGS_GET(42)"), "false");
}

TEST(MouseLimit, ACursorOnAnotherMonitorGoesTwoPixelsInsideTheWindowsMonitor) {
    const platform::MonitorRect left{0, 0, 1920, 1080}, right{1920, 0, 3840, 1080},
        above{0, -1080, 1920, 0};
    struct Row {
        platform::Point cursor;
        platform::MonitorRect cursorMonitor, windowMonitor;
        platform::Point expected;
    } rows[] = {
        // Leaving the window's monitor to the right: 2 pixels inside its right edge.
        {{2000, 500}, right, left, {1918, 500}},
        // To the left: 2 pixels inside its left edge.
        {{100, 300}, left, right, {1922, 300}},
        // Upwards: the vertical edge only.
        {{700, -40}, above, left, {700, 2}},
        // On the window's monitor: where it is.
        {{10, 10}, left, left, {10, 10}},
    };
    for (const Row& row : rows) {
        const platform::Point p =
            LimitedCursorPos(row.cursor, row.cursorMonitor, row.windowMonitor);
        EXPECT_EQ(p.x, row.expected.x) << row.cursor.x << "," << row.cursor.y;
        EXPECT_EQ(p.y, row.expected.y) << row.cursor.x << "," << row.cursor.y;
    }
}

} // namespace
} // namespace kelm
