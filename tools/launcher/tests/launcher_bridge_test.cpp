// The launcher library's bridge: the quoting of names into Lua, the command line, the start
// text of each GUI start, starting the game with "-launch" (with and without Steam), and the
// program starts of the Lua functions.
#include "platform/dialog.h"
#include "tools/launcher/launcher_programs.h"
#include "tools/launcher/steam_tool.h"
#include "tools/launcher/tests/launcher_fixture.h"

#include <cstdlib>

namespace kelm::test {
namespace {

using BridgeTest = LauncherFolder;

// Every text reaches the script exactly as it was, whatever it holds.
TEST_F(BridgeTest, QuotedNamesReadBackExactlyInLua) {
    const std::string cases[] = {
        "Demo mod",
        "He said \"hi\"",
        "back\\slash\\",
        "two\nlines\r",
        "end\"); os.exit(1) --",
        "tab\tand\x01control",
        "\\\"",
        "",
        "Čeština",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(LuaValue("x=" + BridgeQuote(text), "x"), text) << BridgeQuote(text);
    EXPECT_EQ(BridgeQuote("a\"b"), "\"a\\\"b\"");
    EXPECT_EQ(LuaValue("x=" + BridgeQuoteWide(u"Čeština \"x\""), "x"), "Čeština \"x\"");
}

TEST_F(BridgeTest, CommandLineSwitchesAndKeptArguments) {
    struct Case {
        std::vector<std::string> arguments;
        bool modLauncher;
        std::vector<std::string> extra;
        std::string startText;
    } cases[] = {
        {{"kelm"}, false, {}, ""},
        {{"kelm", "-ModLauncher", "x", "y"}, true, {"x", "y"}, "FROMDLL_MODLAUNCHER()"},
        {{"kelm", "SKIP", "Mod Name"}, false, {"SKIP", "Mod Name"}, "FROMDLL_LAUNCHGAME()"},
        {{"kelm", "-MODLAUNCHER"}, true, {}, "FROMDLL_MODLAUNCHER()"},
    };
    for (const Case& c : cases) {
        Launcher = TLauncherState{};
        Launcher.LauncherDir = Dir();
        ParseLauncherCommandLine(c.arguments);
        EXPECT_EQ(Launcher.ModLauncherFlag, c.modLauncher) << c.arguments.size();
        EXPECT_EQ(Launcher.ExtraArgs, c.extra);
        EXPECT_FALSE(Launcher.GameStarted);
        EXPECT_EQ(KGuiStartText(), c.startText);
        // The flags stay, so a GUI restart runs the same text again.
        EXPECT_EQ(KGuiStartText(), c.startText);
    }
    Launcher.ExtraArgs = {"x", "y"};
    EXPECT_EQ(ExtraArgsText(), " x y");
}

TEST_F(BridgeTest, LaunchWithoutSteamStartsTheGameAtOnce) {
    AddRecorder(kGameProgram);
    ParseLauncherCommandLine({"kelm", "-LAUNCH", "-ModLauncher", "x", "y"});
    EXPECT_EQ(RecordedArguments(kGameProgram), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(Launcher.GameStarted);
    EXPECT_FALSE(Launcher.LaunchFlag);
    EXPECT_EQ(KGuiStartText(), "AddSingleUseTimer(0.1,\"kgui_debug(1)\")");
}

TEST_F(BridgeTest, LaunchWithSubscribedItemsLeavesTheStartToTheScripts) {
    AddRecorder(kGameProgram);
    std::filesystem::copy_file(KELM_TEST_STEAM_WRAPPER, dir_ / kSteamWrapperFile);
    Write(kSteamApiFile, "");
    setenv("KELM_TEST_STEAM_INIT", "1", 1);
    setenv("KELM_TEST_SUBSCRIBED", "3", 1);
    ParseLauncherCommandLine({"kelm", "-launch"});
    EXPECT_FALSE(Launcher.GameStarted);
    EXPECT_TRUE(Launcher.LaunchFlag);
    EXPECT_EQ(KGuiStartText(), "FROMDLL_LAUNCHGAME()");
    EXPECT_FALSE(SteamToolIsStarted()) << "the wrapper is stopped again";
    ::usleep(100000);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "kelmfull.args"));
    // No subscribed items: the game starts at once.
    setenv("KELM_TEST_SUBSCRIBED", "0", 1);
    ParseLauncherCommandLine({"kelm", "-launch"});
    EXPECT_TRUE(Launcher.GameStarted);
    EXPECT_EQ(RecordedArguments(kGameProgram), std::vector<std::string>{});
    unsetenv("KELM_TEST_STEAM_INIT");
    unsetenv("KELM_TEST_SUBSCRIBED");
}

TEST_F(BridgeTest, SteamWrapperStartsOnlyBesideTheSteamLibrary) {
    std::filesystem::copy_file(KELM_TEST_STEAM_WRAPPER, dir_ / kSteamWrapperFile);
    setenv("KELM_TEST_STEAM_INIT", "1", 1);
    EXPECT_FALSE(SteamToolStart(Dir(), true)) << "no Steam library beside the host";
    EXPECT_TRUE(SteamToolStart(Dir(), false)) << "the uploader's start does not ask";
    SteamToolStop();
    setenv("KELM_TEST_STEAM_INIT", "0", 1);
    Write(kSteamApiFile, "");
    EXPECT_FALSE(SteamToolStart(Dir(), true)) << "a wrapper whose start fails";
    EXPECT_EQ(QVSteam_GetNumSubscribedItems(), 0u);
    unsetenv("KELM_TEST_STEAM_INIT");
}

TEST_F(BridgeTest, SelectedGameStartsWithTheKeptArgumentsAndTheMod) {
    AddRecorder(kGameProgram);
    Launcher.ExtraArgs = {"-x"};
    Launcher.ModToLaunch = "demo";
    LaunchSelectedGame();
    EXPECT_EQ(RecordedArguments(kGameProgram), (std::vector<std::string>{"-x", "mod", "demo"}));
    EXPECT_EQ(ran_, std::vector<std::string>{"kgui_debug(1)"});
}

TEST_F(BridgeTest, ArgumentsAreNeverReadByAShell) {
    AddRecorder(kGameProgram);
    Launcher.ModToLaunch = "x; touch pwned $(id)";
    LaunchSelectedGame();
    EXPECT_EQ(RecordedArguments(kGameProgram),
              (std::vector<std::string>{"mod", "x; touch pwned $(id)"}));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

TEST_F(BridgeTest, AProgramThatCannotStartIsReported) {
    platform::ScopedDialogScript boxes;
    EXPECT_FALSE(StartProgramQuoted(Dir() + "kelmed"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "Unable to run \"" + Dir() + "kelmed\" - Error: No such file or directory");
    EXPECT_EQ(std::string(ToolProgram(0)), "kelmed");
    EXPECT_EQ(std::string(ToolProgram(4)), "pakbrowse");
    EXPECT_EQ(std::string(ToolProgram(5)), "");
    EXPECT_EQ(std::string(ToolProgram(-1)), "");
}

} // namespace
} // namespace kelm::test
