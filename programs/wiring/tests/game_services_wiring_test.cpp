// The game's services as the programs' wiring connects them: a campaign mission's archives linked
// by the mission load and unlinked by the game's close, the restart hint, the player's behaviour
// modes, the interface scripts' command button presses and film export, the scripts' speech
// waits, and the mission start's script preparation and description cache.
#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/hand_built_archive.h"
#include "core/sound/sound_system.h"
#include "core/startup/global_init.h"
#include "core/text/string_list.h"
#include "core/text/unicode_string_list.h"
#include "front/campaign_screen.h"
#include "front/script_files_lua.h"
#include "front/tests/test_game_folder.h"
#include "programs/wiring/game_services_wiring.h"
#include "programs/wiring/mission_start_wiring.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/compiler/driver.h"
#include "sail/runtime/threads.h"
#include "session/command/build_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/campaign_archives.h"
#include "session/mission/mission_load.h"

#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// The hook tables these tests wire, as they were before each test.
class GameServicesWiring : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared first, the tables can show only what the two wiring calls below bind, so a test
        // that finds a hook set knows where it came from. Clearing after the wiring would wipe
        // those bindings out.
        MissionLoadHooks = {};
        SessionHooks = {};
        EngineHooks = {};
        ScriptFilesHooks = {};
        MouseInputHooks = {};
        CampaignHooks = {};
        WireMissionStart();
        WireGameServices();
    }
    // GoogleTest calls this after the test body, also when an ASSERT has left it early.
    // SailSoundPlaying has no saved copy and simply goes back to null.
    void TearDown() override {
        MissionLoadHooks = saved_mission_load_;
        SessionHooks = saved_session_;
        EngineHooks = saved_engine_;
        ScriptFilesHooks = saved_script_files_;
        MouseInputHooks = saved_mouse_input_;
        CampaignHooks = saved_campaign_;
        SailSoundPlaying = nullptr;
        // GamePak goes here, while the folder holding its archive still exists: the fixture's
        // members are destroyed after TearDown.
        GamePak.reset();
        Sound.reset();
    }
    // The base archive with the pieces a test names, as the game's stack.
    void MountBase(const std::vector<test::TBody>& bodies) {
        test::WriteArchive(fs::path(folder.Str()) / "Data1.qvp", bodies);
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    }

    test::TestGameFolder folder;

private:
    // GoogleTest builds a new fixture for each test and runs these initialisers before SetUp, so
    // the copies hold the tables as they stood before the clearing.
    TMissionLoadHooks saved_mission_load_ = MissionLoadHooks;
    TSessionHooks saved_session_ = SessionHooks;
    TEngineHooks saved_engine_ = EngineHooks;
    TScriptFilesHooks saved_script_files_ = ScriptFilesHooks;
    TMouseInputHooks saved_mouse_input_ = MouseInputHooks;
    TCampaignHooks saved_campaign_ = CampaignHooks;
};

TEST_F(GameServicesWiring, ACampaignMissionsArchivesAreLinkedByTheLoadAndUnlinkedByTheClose) {
    MountBase({{"Texts\\base.txt", "base"}});
    test::WriteArchive(fs::path(folder.Str()) / "am05.QVP",
                       {{"Missions\\__am\\05\\map.txt", "map"}});
    using TMount = bool (*)(const std::string&, TAddRule);
    ASSERT_TRUE(MissionLoadHooks.mount_campaign_archive);
    // std::function::target gives a pointer only if the stored callable has exactly this type; a
    // lambda around the function would give null. Together with the next check this pins the hook
    // to the function itself.
    ASSERT_NE(MissionLoadHooks.mount_campaign_archive.target<TMount>(), nullptr);
    EXPECT_EQ(*MissionLoadHooks.mount_campaign_archive.target<TMount>(), &mount_campaign_archive);
    EXPECT_TRUE(MissionLoadHooks.mount_campaign_archive("am05", TAddRule::NewMissions));
    EXPECT_TRUE(DoesGamePakFileExist("Missions\\__am\\05\\map.txt"));
    // The game's close takes the mission's archives off the stack.
    ASSERT_TRUE(SessionHooks.free_game);
    SessionHooks.free_game();
    EXPECT_FALSE(GamePak->IsSubPakFile("am05"));
    EXPECT_TRUE(linked_campaign_archives().empty());
    // The close must leave the base archive mounted: the mission's link is undone, and base.txt is
    // still found.
    EXPECT_TRUE(DoesGamePakFileExist("Texts\\base.txt"));
}

TEST_F(GameServicesWiring, TheCampaignScreenFindsASavedGamesCampaignSave) {
    const fs::path save = fs::path(folder.Str()) / "GameSaves" / "one.qvp";
    // Of the CAMPAIGN line the hook returns the second value, Dm01-0$A, and not the Dm before it.
    test::WriteArchive(save, {{"description.txt", "MISSION __Dm\\01\r\nCAMPAIGN Dm Dm01-0$A\r\n"}});
    ASSERT_TRUE(CampaignHooks.GameSaveCampaign);
    EXPECT_EQ(CampaignHooks.GameSaveCampaign(save.string()), "Dm01-0$A");
    // A save that does not exist gives the text CHYBA, not an empty string, so a caller has to
    // compare with that word to notice the failure.
    EXPECT_EQ(CampaignHooks.GameSaveCampaign((save.parent_path() / "none.qvp").string()), "CHYBA");
}

TEST_F(GameServicesWiring, AQuickRestartOffersTheRestartHintOnce) {
    hint_strings = std::make_unique<TUnicodeStringList>();
    hint_strings->Add(u"COMMON HINT X RESTART");
    hint_strings->Add(u"Start again, from the quick save.");
    hint_strings->Add(u"---");
    std::vector<std::u16string> shown;
    const auto saved_add_hint = DisplayTextHooks.AddHint;
    // The recorder keeps a reference to the local shown, so the saved hook has to be put back
    // before the test returns; the fixture does not save DisplayTextHooks.
    DisplayTextHooks.AddHint = [&shown](const std::u16string& text, int32_t, int32_t, int32_t,
                                        int32_t) { shown.push_back(text); };
    // With no bit set no common hint counts as shown. The first restart sets 1 << 13, which is
    // 0x2000, and offers the text; the second finds the bit and adds nothing, so shown holds one
    // entry.
    common_hints = 0;
    was_quicksaved = false;
    DoQuickRestart();
    DoQuickRestart();
    // Common hint 14 is the restart's: its bit is the fourteenth, and it shows once.
    EXPECT_EQ(common_hints, 0x2000);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(u"Start again, from the quick save."), std::u16string::npos);
    DisplayTextHooks.AddHint = saved_add_hint;
    hint_strings.reset();
    common_hints = 0;
}

TEST_F(GameServicesWiring, SinglePlaysOptionsSetTheLocalSidesModes) {
    // The fixture restores hook tables but not these globals, so the test keeps its own copies.
    // Its checks are all EXPECT, which carry on after a mismatch, so the restoring lines at the
    // end are reached.
    const bool multiplayer = Multiplayer, running = GameRunning;
    const int32_t side = ktery_hrac;
    const TGameOptions options = GameOptions;
    Multiplayer = false;
    GameRunning = true;
    ktery_hrac = 3;
    GameOptions.PermanentStandGround = false;
    GameOptions.RunAwayWounded = true;
    GameOptions.RunAwayNonCombat = false;
    GameOptions.RunAwayVehicles = true;
    // These two modes start as the opposite of their options, so a false afterwards proves that
    // SetGameOptions wrote it. Index 3 is the local side set above.
    HoldFreeMode[3] = true;
    RunAwayNonCombatMode[3] = true;
    SetGameOptions();
    EXPECT_FALSE(HoldFreeMode[3]);
    EXPECT_TRUE(RunAwayWoundedMode[3]);
    EXPECT_FALSE(RunAwayNonCombatMode[3]);
    EXPECT_TRUE(RunAwayVehiclesMode[3]);
    Multiplayer = multiplayer;
    GameRunning = running;
    ktery_hrac = side;
    GameOptions = options;
}

TEST_F(GameServicesWiring, AScriptsButtonPressReachesTheKeyHandlerWithItsValues) {
    struct TCase {
        std::string command;
        int32_t number;
    };
    // The text counts as a number only if all of it is one: 12.7 loses its fraction and gives 12,
    // while 7 tanks gives 0 and not 7. 1e12 is beyond the int32_t range and also gives 0.
    const std::vector<TCase> cases = {{"12.7", 12}, {"-3", -3},     {"abc", 0},
                                      {"", 0},      {"7 tanks", 0}, {"1e12", 0}};
    // What the key handler was last given; it outlives the loop, as the handler is called after it.
    uint32_t key = 0;
    bool from_lua = false;
    std::array<int32_t, 8> values{};
    MouseInputHooks.CommandButton = [&](uint32_t k, uint8_t) {
        key = k;
        // The flag is copied during the call, because CommandFromLUA is true while the handler
        // runs and must be false again once the press returns.
        from_lua = CommandFromLUA;
        values = TargetableSAILValue;
        return true;
    };
    for (const TCase& c : cases) {
        key = 0;
        from_lua = false;
        values = {};
        const int32_t six[6] = {1, 2, 3, 4, 5, 6};
        ASSERT_TRUE(ScriptFilesHooks.CommButtonPress);
        EXPECT_TRUE(ScriptFilesHooks.CommButtonPress(57, c.command, six, true)) << c.command;
        EXPECT_EQ(key, 0xBB00u + 57) << c.command;
        EXPECT_TRUE(from_lua) << c.command;
        EXPECT_FALSE(CommandFromLUA) << c.command;
        // Slot 0 takes the parsed number, slots 1 to 6 the six values in order, and slot 7 the
        // final flag as 1 or 0. For 12.7 that is 12, 1, 2, 3, 4, 5, 6, 1.
        EXPECT_EQ(values, (std::array<int32_t, 8>{c.number, 1, 2, 3, 4, 5, 6, 1})) << c.command;
        EXPECT_EQ(CommPanelButton_CommandStr, c.command);
    }
    // The button's text keeps its first 50 characters.
    const int32_t none[6] = {};
    ScriptFilesHooks.CommButtonPress(58, std::string(60, 'x'), none, false);
    EXPECT_EQ(CommPanelButton_CommandStr, std::string(50, 'x'));
    EXPECT_EQ(TargetableSAILValue[7], 0);
}

TEST_F(GameServicesWiring, TheScriptsFilmExportIsTheFrontEndsExporter) {
    using TExport = bool (*)(const std::string&, const std::string&, bool);
    ASSERT_TRUE(ScriptFilesHooks.AsciiExport);
    ASSERT_NE(ScriptFilesHooks.AsciiExport.target<TExport>(), nullptr);
    EXPECT_EQ(*ScriptFilesHooks.AsciiExport.target<TExport>(), &ExportAsciiFilm);
}

TEST_F(GameServicesWiring, AScriptWaitsForItsSpeechWhileTheSoundSystemPlaysIt) {
    ASSERT_TRUE(SailSoundPlaying);
    EXPECT_FALSE(SailSoundPlaying(1)); // no sound system
    Sound = std::make_unique<TSoundSystem>();
    const int32_t line = Sound->SimulateSound(60000);
    EXPECT_TRUE(SailSoundPlaying(line));
    // Asked while line is still playing, so the answer is about the identifier given and not about
    // whether anything sounds.
    EXPECT_FALSE(SailSoundPlaying(-1));
    Sound->StopAll();
    EXPECT_FALSE(SailSoundPlaying(line));
}

TEST_F(GameServicesWiring, TheEnginesCloseForgetsTheMultiplayerDescriptions) {
    MultiDescWri = std::make_unique<TUnicodeStringList>();
    WasGameInit = true;
    CloseGameEngine();
    EXPECT_FALSE(MultiDescWri);
}

TEST_F(GameServicesWiring, EveryLoadPreparesAScriptThatHasNotStarted) {
    // A compiled script not yet started is prepared again: the library's state goes back to
    // its start.
    compiled = true;
    started = false;
    // dialogue_skipped serves as the marker: the test raises it by hand, and it drops only if
    // InitBefore resets the library's state. With compiled true and started false it must drop.
    dialogue_skipped = true;
    InitBefore();
    EXPECT_FALSE(dialogue_skipped);
    // Once started, the preparation leaves the running script alone.
    started = true;
    dialogue_skipped = true;
    InitBefore();
    EXPECT_TRUE(dialogue_skipped);
    // These flags are not among what the fixture restores, so they are put back by hand.
    started = false;
    compiled = false;
    dialogue_skipped = false;
}

} // namespace
} // namespace kelm
