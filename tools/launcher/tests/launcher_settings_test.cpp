// The launcher's settings: the two ini files and the registry values, the language file, the
// resolution list and the lists the scripts receive; also the mod list.
#include "core/text/ini_file.h"
#include "platform/registry.h"
#include "tools/launcher/launcher_lua.h"
#include "tools/launcher/launcher_settings.h"
#include "tools/launcher/tests/launcher_fixture.h"

namespace kelm::test {
namespace {

// A language file of two languages, English first, each with the texts given.
std::string Qvsf() {
    // Encodes a text as its count of UTF-16 units in two bytes, low byte first, then each unit in
    // the same order. "ENG" becomes 03 00 45 00 4E 00 47 00: the count is 3 units, not 6 bytes.
    auto wide = [](const std::u16string& s) {
        std::string out;
        out += char(s.size() & 0xFF);
        out += char(s.size() >> 8);
        for (char16_t c : s) {
            out += char(c & 0xFF);
            out += char(c >> 8);
        }
        return out;
    };
    std::string out = "QVSF";
    // The number of languages in two bytes. The explicit length is needed because the constructor
    // would otherwise stop at the zero byte.
    out += std::string("\x02\x00", 2);
    // The double quotes are part of the second name, so the list test can see whether they survive
    // the way into Lua.
    const std::pair<std::u16string, std::u16string> languages[] = {{u"English", u"ENG"},
                                                                   {u"\"Česky\"", u"CZE"}};
    for (const auto& [name, code] : languages) {
        // After name and code comes the number of texts, 2, in four bytes; it must match the texts
        // appended next.
        out += wide(name) + wide(code) + std::string("\x02\x00\x00\x00", 4);
        out += wide(u"Play " + code) + wide(u"Quit " + code);
    }
    return out;
}

// Loading drops 800x600 and sorts the rest, so in the tests resolution 0 is 1024x768 and
// resolution 1 is 1280x1024.
const std::vector<std::pair<int32_t, int32_t>> kModes = {{800, 600}, {1280, 1024}, {1024, 768}};

class SettingsTest : public LauncherFolder {
protected:
    void SetUp() override {
        LauncherFolder::SetUp();
        // The key lies outside the temporary folder, so the base class does not remove it; values
        // stored by an earlier test would otherwise be loaded.
        platform::RegDeleteKey(TLauncherRegistry::kKey);
    }
    // Builds a new object from the files and the registry as they stand, so loading after a Set
    // shows what was really stored.
    TLauncherSettings Load() {
        TLauncherSettings s;
        s.Load(Dir(), kModes);
        return s;
    }
    std::string Ini(const std::string& file, const std::string& section, const std::string& key) {
        return TIniFile(Dir() + file).ReadString(section, key, "<none>");
    }
};

TEST_F(SettingsTest, ResolutionListKeepsLargeModesOnceSortedAsText) {
    // As text, 1024x1024 comes before 1024x768 because '1' sorts before '7'. 1920x700 is wide
    // enough but fails on its height.
    EXPECT_EQ(TLauncherSettings::BuildResolutionList(
                  {{800, 600}, {1024, 768}, {1024, 768}, {1280, 1024}, {1024, 1024}, {1920, 700}}),
              (std::vector<std::string>{"1024x1024", "1024x768", "1280x1024"}));
    EXPECT_EQ(TLauncherSettings::BuildResolutionList({{800, 600}, {1024, 768}, {1024, 768}}),
              std::vector<std::string>{"1024x768"});
}

TEST_F(SettingsTest, LanguageFromTheIniByShortNameIgnoringCase) {
    Write("kelm.qvsf", Qvsf());
    // "xx" matches no short name and falls back to language 0.
    const std::pair<const char*, int32_t> cases[] = {{"eng", 0}, {"cze", 1}, {"CZE", 1}, {"xx", 0}};
    for (const auto& [code, language] : cases) {
        Write("kelm.ini", std::string("[Main]\nLanguage=") + code + "\n");
        TLauncherSettings s = Load();
        EXPECT_EQ(s.Language(), language) << code;
        EXPECT_EQ(s.Get(SETTING_LANGUAGE).Number, language);
        EXPECT_EQ(s.Text(0), language == 0 ? "Play ENG" : "Play CZE");
    }
}

TEST_F(SettingsTest, LanguageNumbersOutsideTheTableAreRefused) {
    Write("kelm.qvsf", Qvsf());
    TLauncherSettings s = Load();
    EXPECT_TRUE(s.SetLanguage(1));
    for (int32_t bad : {2, -1, 1000000})
        EXPECT_FALSE(s.SetLanguage(bad)) << bad;
    // The 7 is refused, but Set saves all the same. That save is what brings language 1, so far
    // only in memory, into the file as CZE.
    s.Set(SETTING_LANGUAGE, 7, false);
    EXPECT_EQ(s.Language(), 1);
    EXPECT_EQ(Ini("kelm.ini", "Main", "Language"), "CZE");
    EXPECT_EQ(s.Text(2), "");
    EXPECT_EQ(s.Text(-1), "");
}

TEST_F(SettingsTest, AMissingLanguageFileIsNoErrorAndAShortOneKeepsWhatWasRead) {
    TLauncherSettings s = Load();
    EXPECT_EQ(s.Languages().Languages.size(), 0u);
    EXPECT_EQ(s.Text(0), "");
    const std::string full = Qvsf();
    // The three missing bytes belong to the last text, "Quit CZE": its final unit and half of the
    // one before. The first language is complete and must stay readable.
    Write("kelm.qvsf", full.substr(0, full.size() - 3));
    EXPECT_NO_THROW(s = Load());
    ASSERT_GE(s.Languages().Languages.size(), 1u);
    EXPECT_EQ(s.Text(1), "Quit ENG");
}

TEST_F(SettingsTest, RendererIsTheStoredValueMinusOne) {
    Write("eset.ini", "[Graphics]\nUseOpenGL=1\n");
    TLauncherSettings s = Load();
    EXPECT_EQ(s.Get(SETTING_RENDERER).Number, 0);
    EXPECT_TRUE(s.Get(SETTING_RENDERER).IsNumber);
    // Setting 2 is stored as 2 + 1 = 3, the reverse of the read above, where a stored 1 gives 0.
    s.Set(SETTING_RENDERER, 2, true);
    EXPECT_EQ(Ini("eset.ini", "Graphics", "UseOpenGL"), "3");
}

TEST_F(SettingsTest, AnUnknownSettingGivesZeroAndStillSavesBothFiles) {
    TLauncherSettings s = Load();
    EXPECT_TRUE(s.Get(42).IsNumber);
    EXPECT_EQ(s.Get(42).Number, 0);
    // Loading alone must not create the file, so its presence afterwards is the work of Set.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "kelm.ini"));
    s.Set(42, 1, true);
    // This test writes no language file, so ENG is the short name saved while the language table
    // is empty.
    EXPECT_EQ(Ini("kelm.ini", "Main", "Language"), "ENG");
    EXPECT_EQ(Ini("eset.ini", "OpenGL", "UseKGUI"), "1");
    EXPECT_EQ(Ini("eset.ini", "General", "Subtitles"), "1");
}

TEST_F(SettingsTest, BooleanSettingsTheirFilesAndTheRegistry) {
    Write("eset.ini", "[General]\nLog=1\nSkip=1\n[Other]\nKeep=me\n");
    TLauncherSettings s = Load();
    struct Case {
        int32_t setting;
        const char* file;
        const char* section;
        const char* key;
    } cases[] = {
        {SETTING_WINDOWED, "kelm.ini", "Main", "Windowed"},
        {SETTING_VSYNC, "kelm.ini", "Main", "EnableVSync"},
        {SETTING_SUBTITLES, "eset.ini", "General", "Subtitles"},
        {SETTING_SINGLERES, "eset.ini", "OpenGL", "SingleResolution"},
        {SETTING_KGUI, "eset.ini", "OpenGL", "UseKGUI"},
        {SETTING_FPSCOUNTER, "kelm.ini", "Main", "EnableFPSCounter"},
    };
    // Each setting is given both values, so a Set without effect fails in one of the two rounds,
    // whatever the setting began as.
    for (const bool value : {true, false}) {
        for (const Case& c : cases) {
            s.Set(c.setting, 0, value);
            EXPECT_FALSE(s.Get(c.setting).IsNumber);
            EXPECT_EQ(s.Get(c.setting).Truth, value) << c.key;
            EXPECT_EQ(Ini(c.file, c.section, c.key), value ? "1" : "0") << c.key;
        }
    }
    // What the launcher does not use, and what it reads only to write it back, survives.
    EXPECT_EQ(Ini("eset.ini", "General", "Log"), "1");
    // By now both files have been saved twelve times, six settings in two rounds, so repeated
    // saves keep foreign sections too.
    EXPECT_EQ(Ini("eset.ini", "Other", "Keep"), "me");
    EXPECT_EQ(Ini("eset.ini", "General", "Skip"), "1");
    s.Set(SETTING_SUBTITLES, 0, false);
    // The default passed is true, so a false answer can only come from a stored value.
    EXPECT_FALSE(TLauncherRegistry().ReadBool("EO_VidTit", true));
}

TEST_F(SettingsTest, ResolutionFromTheRegistryTheIniAndTheDesktop) {
    // The desktop's size when nothing is stored (1024 x 768 without a display).
    TLauncherSettings s = Load();
    EXPECT_EQ(s.Resolutions(), (std::vector<std::string>{"1024x768", "1280x1024"}));
    s.Set(SETTING_RESOLUTION, 1, false);
    // The registry holds the index in the list, while the ini file holds the resolution's text.
    EXPECT_EQ(TLauncherRegistry().ReadString("ResDet2011", ""), "1");
    EXPECT_EQ(Ini("eset.ini", "General", "Resolution"), "1280x1024");
    EXPECT_EQ(Load().Get(SETTING_RESOLUTION).Number, 1);
    // The ini's text wins over the registry when it is in the list.
    Write("eset.ini", "[General]\nResolution=1024X768\n");
    // The registry still holds 1 from the Set above, so 0 can only come from the ini text, which
    // is matched although its X is a capital.
    EXPECT_EQ(Load().Get(SETTING_RESOLUTION).Number, 0);
    // Numbers outside the list, and a stored value that is no number, are not taken.
    Write("eset.ini", "[General]\nResolution=640x480\n");
    TLauncherRegistry().WriteString("ResDet2011", "abc");
    s = Load();
    // With nothing usable stored, the result depends on the desktop of the machine, so only the
    // range of the two-entry list is checked.
    EXPECT_GE(s.Get(SETTING_RESOLUTION).Number, 0);
    EXPECT_LT(s.Get(SETTING_RESOLUTION).Number, 2);
    const int32_t before = s.Get(SETTING_RESOLUTION).Number;
    // 2 is one past the end of the list, the smallest number that must be refused.
    s.Set(SETTING_RESOLUTION, 2, false);
    EXPECT_EQ(s.Get(SETTING_RESOLUTION).Number, before);
    // The value is still no number, so the refused Set put no index there. Unreadable text gives
    // -1 and not the default; only the missing name below takes its default.
    EXPECT_EQ(TLauncherRegistry().ReadInteger("ResDet2011", 0), -1);
    EXPECT_EQ(TLauncherRegistry().ReadInteger("Missing", 5), 5);
}

TEST_F(SettingsTest, ListsReachTheScriptsAsTables) {
    Write("kelm.qvsf", Qvsf());
    TLauncherSettings s = Load();
    // The receiving function is defined in front of the list text, so running the chunk calls it
    // at once. Lua counts from 1: LIST[2] is language 1.
    const std::string langs =
        LuaValue("function FROMAPP_LANGLIST(t) x = t.COUNT .. '|' .. t.LIST[1].NAME .. '|' .. "
                 "t.LIST[2].NAME .. '|' .. t.LIST[2].SHORTNAME end " +
                     s.LanguageListText(),
                 "x");
    EXPECT_EQ(langs, "2|English|\"Česky\"|CZE");
    const std::string res = LuaValue(
        "function FROMAPP_RESOLUTIONLIST(t) x = t.COUNT .. '|' .. t.LIST[1] .. '|' .. t.LIST[2] "
        "end " +
            s.ResolutionListText(),
        "x");
    EXPECT_EQ(res, "2|1024x768|1280x1024");
}

TEST_F(SettingsTest, ModListHoldsModsWithTheirFolderAndDisplayName) {
    Write("mods/alpha.ini", "[Main]\nMod=Alpha \"the first\" \\ mod\n");
    std::filesystem::create_directories(dir_ / "mods/alpha");
    // "beta" has a description but no folder and is left out. "gamma" has both but no Mod key, so
    // its folder name serves as the display name.
    Write("mods/beta.ini", "[Main]\nMod=Beta\n");
    Write("mods/gamma.ini", "[Other]\nX=1\n");
    std::filesystem::create_directories(dir_ / "mods/gamma");
    const std::string text = ModListText(Dir());
    const std::string seen =
        LuaValue("function FROMDLL_MODLIST(t) x = t.COUNT for k = 1, t.COUNT do "
                 "x = x .. '|' .. t.MODS[k].DIR .. '=' .. t.MODS[k].NAME end end " +
                     text,
                 "x");
    EXPECT_EQ(seen, "2|alpha=Alpha 'the first' \\ mod|gamma=gamma");
    // A folder without mods still gives a complete call with an empty table.
    EXPECT_EQ(ModListText(Dir() + "none/"), "FROMDLL_MODLIST({MODS={},COUNT=0});");
    // A description file far beyond any description is not read: the folder name shows.
    Write("mods/huge.ini", "[Main]\nMod=Huge\n" + std::string(70000, ';') + "\n");
    std::filesystem::create_directories(dir_ / "mods/huge");
    EXPECT_NE(ModListText(Dir()).find("DIR=\"huge\",NAME=\"huge\""), std::string::npos);
}

} // namespace
} // namespace kelm::test
