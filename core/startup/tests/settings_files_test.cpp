// The settings files: "kelm.ini" defaults and keys, "eset.ini" only when present and keeping
// switches for missing keys, and a mod's ini.
#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/globals.h"
#include "core/startup/settings_files.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

class SettingsFilesTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.Path();
        oldExeDir_ = ExeDir;
        SetExeDir(dir_.string() + "/");
        ResetSettingsGlobals();
        ResetSettingsFileValues();
        UseLogsInFinal = false;
    }
    void TearDown() override {
        SetExeDir(oldExeDir_);
        ResetSettingsGlobals();
        ResetSettingsFileValues();
    }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    test::TempFolder folder_;
    fs::path dir_;
    std::string oldExeDir_;
};

TEST_F(SettingsFilesTest, WithoutKelmIniEveryKeyHasItsDefault) {
    std::string clanbase = ClanbaseURL, master = MasterServer[0];
    ForceFullDraw = true;
    EnableNOVSYNC = false;
    LoadKelmIni();
    EXPECT_EQ(ForceInstLang, "");
    EXPECT_EQ(ForceDubbingLang, "");
    EXPECT_FALSE(ForceFullDraw);
    EXPECT_TRUE(EnableNOVSYNC);
    EXPECT_FALSE(EnableFPSCounter);
    EXPECT_TRUE(LimitMouse2);
    EXPECT_TRUE(LimitWithClipRect);
    EXPECT_FALSE(DisableMaster);
    EXPECT_EQ(ClanbaseURL, clanbase);
    EXPECT_EQ(MasterServer[0], master);
    EXPECT_FALSE(INIWindowed);
    EXPECT_EQ(IRCChannelName, kDefaultIRCChannelName);
    EXPECT_EQ(IRCHostName, kDefaultIRCHostName);
    EXPECT_EQ(ServerName, "");
    EXPECT_EQ(GlobalMyPort, -1);
    EXPECT_FALSE(UpdateServiceHost.empty()) << "the built-in update host";
}

TEST_F(SettingsFilesTest, KelmIniKeysSetTheirSwitches) {
    Write("KELM.INI", "[Main]\r\nLanguage=ger\r\nLanguage_Dubbing=pol\r\nForceFullDraw=1\r\n"
                      "EnableVSync=1\r\nEnableFPSCounter=5\r\nLimitMouse=0\r\nDisableMaster=1\r\n"
                      "ClanbaseURL=http://league.test/\r\nMasterServerURL=http://ms.test/\r\n"
                      "Windowed=1\r\nIRCChannelName=#test\r\nIRCHostName=irc.test\r\n"
                      "ServerName=A server name of more than twenty\r\nServerPort=2300\r\n"
                      "UpdateServiceHost= \r\n");
    LoadKelmIni();
    EXPECT_EQ(ForceInstLang, "GER");
    EXPECT_EQ(ForceDubbingLang, "POL");
    EXPECT_TRUE(ForceFullDraw);
    EXPECT_FALSE(EnableNOVSYNC);
    EXPECT_TRUE(EnableFPSCounter);
    EXPECT_FALSE(LimitMouse2);
    EXPECT_FALSE(LimitWithClipRect);
    EXPECT_TRUE(DisableMaster);
    EXPECT_EQ(ClanbaseURL, "http://league.test/");
    EXPECT_EQ(MasterServer[0], "http://ms.test/");
    EXPECT_TRUE(INIWindowed);
    EXPECT_EQ(IRCChannelName, "#test");
    EXPECT_EQ(IRCHostName, "irc.test");
    EXPECT_EQ(ServerName, "A server name of mor");
    EXPECT_EQ(GlobalMyPort, 2300);
    EXPECT_EQ(UpdateServiceHost, "") << "a blank host: no update check";
}

TEST_F(SettingsFilesTest, EsetIniIsReadOnlyWhenPresentAndKeepsSwitchesForMissingKeys) {
    SkipLogo = true;
    CenterWindow = true;
    QVResolution = "800 600";
    LoadKelmIni();
    EXPECT_TRUE(SkipLogo) << "no eset.ini: untouched";
    EXPECT_EQ(QVResolution, "800 600");
    EXPECT_FALSE(EngineOptions.SubtitlesAudio) << "no eset.ini: the engine's start value";

    Write("eset.ini", "[General]\nLog=1\nBorder=1\nCenterWindow=0\nResolution= 1280X1024 \n"
                      "Subtitles=0\nUseGameSpeedLock=0\nMoreMultiFPS=1\nForceScreenshots=1\n"
                      "CenterCameraForSibExplosion=0\n[Server]\nServer_AskTicksLimit=12\n"
                      "[Interface]\nUseClassicGUI=1\n");
    LoadKelmIni();
    EXPECT_TRUE(UseLogsInFinal);
    EXPECT_TRUE(SkipLogo) << "missing key: kept";
    EXPECT_TRUE(WindowBorder);
    EXPECT_FALSE(CenterWindow);
    EXPECT_EQ(QVResolution, "1280 1024");
    EXPECT_FALSE(EngineOptions.Subtitles);
    EXPECT_FALSE(UseGameSpeedLock);
    EXPECT_TRUE(MoreMultiFPS);
    EXPECT_TRUE(ForceScreenshots);
    EXPECT_FALSE(CenterCameraForSibExplosion);
    EXPECT_EQ(Server_AskTicksLimit, 40) << "never below 40";
    EXPECT_EQ(UseClassicGUI, 1);
    EXPECT_TRUE(EngineOptions.SubtitlesAudio) << "missing from an eset.ini: on";

    Write("eset.ini", "[Server]\nServer_AskTicksLimit=90\n[General]\nSubtitlesAudio=0\n");
    LoadKelmIni();
    EXPECT_EQ(Server_AskTicksLimit, 90);
    EXPECT_EQ(QVResolution, "1280 1024") << "no Resolution key: kept";
    EXPECT_FALSE(EngineOptions.SubtitlesAudio);
}

TEST_F(SettingsFilesTest, ModIniAndItsDefaults) {
    LoadModInfo((dir_ / "mods" / "none.ini").string());
    EXPECT_EQ(ModVerS, "1");
    EXPECT_FLOAT_EQ(ModVersion, 1.0f);
    EXPECT_EQ(ModName, "Unknown Name");
    EXPECT_EQ(ModMusic, "");
    EXPECT_FALSE(NewMainMenu);
    EXPECT_EQ(XichtBacks[0], "us-pozadi");
    EXPECT_EQ(XichtBacks[1], "pokus2-3");
    EXPECT_EQ(XichtBacks[2], "pozadi5");

    Write("mods/Big.ini", "[Main]\nMod_Ver=1.1a\nMod=Big Mod\nMod_Music=march\nNewMainMenu=1\n"
                          "XichtBack_US=a\nXichtBack_RU=b\nXichtBack_AR=c\n");
    LoadModInfo(dir_.string() + "/mods\\big.ini");
    EXPECT_EQ(ModVerS, "1.1a");
    EXPECT_FLOAT_EQ(ModVersion, 1.197f);
    EXPECT_DOUBLE_EQ(double(ModVerE), 1.197);
    EXPECT_EQ(ModName, "Big Mod");
    EXPECT_EQ(ModMusic, "march");
    EXPECT_TRUE(NewMainMenu);
    EXPECT_EQ(XichtBacks[0], "a");
    EXPECT_EQ(XichtBacks[2], "c");
}

// At start-up the error system is strict: a version text nobody can read must still give 0, not
// end the program with a crash report.
TEST_F(SettingsFilesTest, AnUnreadableModVersionReadsAsZeroEvenInStrictMode) {
    Write("mods/Odd.ini", "[Main]\nMod_Ver=.\nMod=Odd\n");
    EXPECT_EXIT(
        {
            ErrorSystemInit({"kelm"});
            StrictErrorSystem = true;
            LoadModInfo(dir_.string() + "/mods/Odd.ini");
            std::exit(ModVersion == 0.0f && ModName == "Odd" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace kelm
