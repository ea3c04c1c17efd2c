// Game sessions of the demo mission, headless: start, pause, resume, restart and end; the game
// options per side; the multiplayer start; spawning; the mouse's scroll directions.
#include "core/archive/active_folders.h"
#include "core/archive/pak_format.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "core/text/lang_texts.h"
#include "core/text/unicode_string_list.h"
#include "core/text/wide_string.h"
#include "map/cargo.h"
#include "map/hex_map.h"
#include "map/unit_actions.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/screenshot.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/gameinit.h"
#include "rules/people_rules.h"
#include "rules/random_streams.h"
#include "rules/task_lists.h"
#include "rules/unit_lookups.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/campaign/camp_save.h"
#include "sail/compiler/driver.h"
#include "sail/world/objectives.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/control/saved_game.h"
#include "session/control/testing/session_hooks.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/multi_def.h"
#include "session/orders/global_orders.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/replay.h"
#include "session/orders/task_list_ops.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace kelm {
namespace {

// Plays sessions of the demo mission without a display and checks the global state they leave. One
// THeadlessGame serves the whole suite; SetUp resets the state and binds the hooks for a test, and
// TearDown closes the game and puts hooks and globals back. The tests drive the session through
// its own entry points, such as LoadGame, DoGameTick, DoScrollTick and order texts, and replace
// single hooks with lambdas that record the calls. Units are named by their number in the demo's
// table, so a change to that mission can upset the expected numbers.
class Session : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        test::BindGameFileHooks();
        game_ = std::make_unique<THeadlessGame>(kelm::test::BuiltGameDir());
    }
    static void TearDownTestSuite() { game_.reset(); }

protected:
    // The order matters: the tick hooks are emptied before the session is prepared,
    // SetSessionHooks fills them again, and the fixture's three recorders come last so that
    // neither SetSessionHooks nor InitSessionEngine can replace them.
    void SetUp() override {
        ResetUnitSimState();
        ResetGameTickState();
        GameTickHooks = {};
        prepare_session(1);
        kelm::test::SetSessionHooks();
        InitSessionEngine();
        OrderHooks.RunLua = [this](const std::string& s) { lua.push_back(s); };
        SessionHooks.CommonHint = [this](int32_t h) { hints.push_back(h); };
        SessionHooks.SaveReplay = [this] { ++replays_saved; };
    }
    void TearDown() override {
        // Closed first, while the hooks are still bound, because closing calls the script and
        // replay recorders. Those capture the fixture, so the hooks are emptied here, before it is
        // destroyed.
        CloseGame();
        close_session();
        SessionHooks = {};
        InputHooks = {};
        OrderHooks = {};
        GameTickHooks = {};
        UnitSimHooks = {};
        MultiDef = {};
        Multiplayer = false;
        GameRunning = false;
        ResetGameClock();
        current_camp_save.clear();
        akt_camp.clear();
        current_answer = 0;
        replay_mode = false;
        center_on_unit = 0;
        center_on_x = center_on_y = -1;
        scroll_dir_x = scroll_dir_y = scroll_dir_mx = scroll_dir_my = 0;
        LastWheelDif = 0;
    }
    // Unit numbers start at 1. A number past the current count gives null, so a test can ask for a
    // unit that has gone without reading a stale slot.
    static TQVUnit* unit(int32_t n) { return n <= njednotek ? jednotky[n] : nullptr; }

    std::vector<std::string> lua;
    std::vector<int32_t> hints;
    int replays_saved = 0;

private:
    static inline std::unique_ptr<THeadlessGame> game_;
};

TEST_F(Session, StartsPausesResumesRestartsAndEnds) {
    LoadGame("demo");
    ASSERT_TRUE(GameRunning);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(tick, 0);
    // Kept to compare after the restart, which has to bring back the same number of units.
    const int32_t units = njednotek;
    ASSERT_NE(unit(5), nullptr);
    for (int i = 0; i < 20; ++i)
        DoGameTick();
    EXPECT_EQ(tick, 20);

    // Paused: no ticks run, and the frame step executes orders at once.
    bool paused = true;
    GameTickHooks.GamePaused = [&] { return paused; };
    // An order text as the queue takes it: tick 20, the move letter, a count of one unit, unit 5,
    // and the hex 30,20 as target.
    msg_add("000020>M0001:0005 to:0030,0020 ", false);
    // The frame step runs the queued order while the tick stays at 20; a game tick would have
    // moved it on.
    DoDrawTick();
    ASSERT_NE(unit(5)->ukol, nullptr);
    EXPECT_EQ(unit(5)->ukol->druh, ukoljed);
    EXPECT_EQ(tick, 20);
    paused = false;
    for (int i = 0; i < 5; ++i)
        DoGameTick();
    EXPECT_EQ(tick, 25) << "resumed";

    // A restart reloads the mission by name; orders do not survive it.
    msg_add("000025>S0001:0005", true);
    DoRestart();
    EXPECT_TRUE(GameRunning);
    EXPECT_EQ(tick, 0);
    EXPECT_EQ(njednotek, units);
    EXPECT_EQ(unit(5)->ukol, nullptr) << "the reloaded unit has no order";
    EXPECT_TRUE(order_queue.empty());
    EXPECT_EQ(hints, std::vector<int32_t>{14}) << "the same mission again";

    CloseGame();
    EXPECT_FALSE(GameRunning);
    EXPECT_EQ(map, nullptr);
    EXPECT_EQ(njednotek, 0);
    // The recorder has run since the mission was first loaded, so this one pair of calls, like the
    // one saved replay below, stands for the load, the restart and the close together.
    EXPECT_EQ(lua,
              (std::vector<std::string>{"FROMQV_MAP_END();", "FROMQV_WEATHER_SET(0,0,true);"}));
    EXPECT_EQ(replays_saved, 1);
    CloseGame();
    EXPECT_EQ(lua.size(), 2u) << "without a map closing does nothing";

    // Quick restart without a quick save only offers the hint.
    was_quicksaved = false;
    // With the flag off there is no quick save to return to: no game starts, and a second hint 14
    // joins the restart's.
    DoQuickRestart();
    EXPECT_FALSE(GameRunning);
    EXPECT_EQ(hints, (std::vector<int32_t>{14, 14}));
}

// A re-seeding recorded during play is longer than an order message when its seeds are long; the
// session's tick carries it out whole at its tick, as if the script had re-seeded there.
TEST_F(Session, AReplaysLongReseedingTakesEffectAtItsTick) {
    std::string seeds;
    // Each seed has 11 characters and a semicolon. For 22 streams that is 264, and with the six
    // digits of the tick and the two characters "&R" it is 272, past the 255 the assertion names.
    // The lowest, -2000000022, still fits 32 bits.
    for (int32_t n = 1; n <= kRandStreams; ++n)
        seeds += std::to_string(-2000000000 - n) + ";";
    ASSERT_GT(6 + 2 + seeds.size(), 255u);
    // The opening record gives all three runs the same seeds, so any difference at the end comes
    // from the second re-seeding.
    std::string start = "E&R";
    for (int32_t n = 1; n <= kRandStreams; ++n)
        start += std::to_string(1000 + n) + ";";
    enum class Run { none, replay, by_hand };
    test::TempFolder folder;
    ReplaysFolder = folder.Path().string() + "/";
    // Plays one run to tick 6 and returns the seeds it ends with. The replay is written as a real
    // file, packed the way the game stores it, so that the reading of the file is tested along
    // with the order.
    const auto seeds_after = [&](Run run) {
        // The file the interface named plays once the mission is loaded, as in the game.
        TReplayStringList records;
        records.Add(start);
        if (run == Run::replay) records.Add("000003&R" + seeds);
        const std::vector<uint8_t> raw = TReplaySystem::SaveStrings(records);
        const std::vector<uint8_t> file = DeflateZlib(raw.data(), raw.size(), 9);
        std::ofstream(ReplaysFolder + "played", std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        ReplayFilename = "played";
        LoadGame("demo");
        EXPECT_TRUE(ReplayPlaying);
        while (tick < 6) {
            // The run by hand re-seeds at tick 3 just before that tick runs, the moment the
            // recorded order has to match.
            if (run == Run::by_hand && tick == 3) globalni_prikaz('R', seeds);
            RunGameTick();
        }
        // Slot 0 of the seed table is not a stream, so the copy starts at 1.
        std::vector<int32_t> out(randomseeds + 1, randomseeds + 1 + kRandStreams);
        CloseGame();
        // Cleared by hand because the next run loads a new replay and checks that this flag comes
        // on again.
        ReplayPlaying = false;
        return out;
    };
    const std::vector<int32_t> none = seeds_after(Run::none);
    const std::vector<int32_t> replay = seeds_after(Run::replay);
    EXPECT_NE(replay, none) << "the re-seeding was carried out";
    // Equal seeds need both the full list and the right tick: a cut list would leave some streams
    // on their old seeds, and a different tick would leave the streams that were drawn from at
    // another point.
    EXPECT_EQ(replay, seeds_after(Run::by_hand)) << "at its tick";
    ReplaysFolder.clear();
}

TEST_F(Session, OnlyTheLoadOfAPlayersSaveMarksTheMissionSaved) {
    std::vector<std::string> read;
    SessionHooks.load_game = [&](const std::string& name) { read.push_back(name); };
    const std::pair<const char*, bool> cases[] = {
        {"my base", true}, {"___tmp", false}, {"___interrupt", false}};
    for (const auto& [name, saved] : cases) {
        SCOPED_TRACE(name);
        // Set to the opposite of the expected value, so the check cannot pass on a flag the load
        // left alone.
        sejvovano = !saved;
        LoadSavedGame(name);
        EXPECT_EQ(read.back(), name);
        EXPECT_EQ(sejvovano, saved);
        EXPECT_TRUE(GameRunning);
    }
    sejvovano = true;
    LoadGame("demo");
    EXPECT_FALSE(sejvovano) << "a mission started afresh";
}

// A game with an input file saves the script's data as "input.txt" inside the archive; starting
// the loaded game reads it back from there, so the archive is still linked at that moment.
TEST_F(Session, ALoadedSavesInputFileIsReadableWhenTheGameStarts) {
    test::TempFolder folder;
    const std::string kept_profiles = ProfilesPath;
    ProfilesPath = folder.Path().string() + "/UserProfiles/";
    // Stands in for the script's data with a short marker that the load below can recognise.
    SavedGameHooks.save_global_data = [](const std::string& file) {
        std::ofstream(file, std::ios::binary) << "GLOBAL_DATA";
    };
    LoadGame("demo");
    // Naming an input file is what makes this a game with script data to save; the file itself is
    // not opened here.
    current_input = "Campaigns\\Am\\Start.txt";
    ASSERT_TRUE(save_game("with input", "")) << LastSaveError;
    CloseGame();
    SessionHooks.load_game = [](const std::string& name) {
        load_game_archive_linked(GameSavesFolder() + name + ".qvp");
    };
    std::vector<std::pair<std::string, std::string>> read;
    SessionHooks.load_global_data = [&](int32_t, const std::string& file) {
        std::vector<uint8_t> bytes;
        // Reads through the game's file hooks and not from disk, which finds the file only while
        // the archive is linked. A failed read is recorded as "(missing)", so it shows up in the
        // comparison.
        const bool found = GameFileHooks.ReadFile && GameFileHooks.ReadFile(file, false, bytes);
        read.emplace_back(file, found ? std::string(bytes.begin(), bytes.end()) : "(missing)");
    };
    LoadSavedGame("with input");
    EXPECT_TRUE(GameRunning);
    EXPECT_EQ(read,
              (std::vector<std::pair<std::string, std::string>>{{"input.txt", "GLOBAL_DATA"}}));
    // A file of the archive that can no longer be found shows that the link lasted just for the
    // start of the game.
    EXPECT_FALSE(GameFileHooks.Exists("description.txt")) << "the archive is unlinked after";
    CloseGame();
    SavedGameHooks = {};
    current_input.clear();
    // TearDown does not restore this path, and the folder it pointed to is deleted with the test.
    ProfilesPath = kept_profiles;
}

TEST_F(Session, GameOptionsApplyToTheLocalSideOrToEachSidesFirstPlayer) {
    // The last four values match the four modes checked below, in their order: hold ground off,
    // wounded on, non-combatants off, vehicles on.
    GameOptions = {true, false, true, false, true};
    ktery_hrac = 2;
    SetGameOptions();
    EXPECT_TRUE(HoldFreeMode[2]) << "not running: the engine's defaults stay";
    LoadGame("demo");
    ktery_hrac = 2; // the mission sets the local side
    SetGameOptions();
    EXPECT_FALSE(HoldFreeMode[2]);
    EXPECT_TRUE(RunAwayWoundedMode[2]);
    EXPECT_FALSE(RunAwayNonCombatMode[2]);
    EXPECT_TRUE(RunAwayVehiclesMode[2]);

    Multiplayer = true;
    // Two players share side 3 with opposite settings, so the result shows which of them counted.
    MultiDef.PlayerCount = 2;
    MultiDef.Players[0].Color = 3;
    MultiDef.Players[0].Settings = {0, 1, 1, 0};
    MultiDef.Players[1].Color = 3;
    MultiDef.Players[1].Settings = {1, 0, 0, 1};
    SetGameOptions();
    EXPECT_FALSE(HoldFreeMode[3]) << "the side's first player decides";
    EXPECT_TRUE(RunAwayWoundedMode[3]);
    EXPECT_TRUE(RunAwayNonCombatMode[3]);
    EXPECT_FALSE(RunAwayVehiclesMode[3]);
    // Side 2 was set to the opposite by the single-player part above. In multiplayer a side with
    // no player goes back to the defaults, hold ground on and running away off.
    EXPECT_TRUE(HoldFreeMode[2]) << "a side without players holds ground";
    EXPECT_FALSE(RunAwayWoundedMode[2]);
}

TEST_F(Session, AMultiplayerGameLoadsTheMapsFolder) {
    std::vector<std::string> loaded;
    SessionHooks.load_mission = [&](const std::string& name) { loaded.push_back(name); };
    MultiDef.MapName = "Arena";
    // Multiplayer is still off at this point, so the start refuses before any mission is asked
    // for.
    EXPECT_THROW(StartMultiplayerGame(), Exception) << "outside multiplayer";
    Multiplayer = true;
    SyncLostCount = 3;
    StartMultiplayerGame();
    // Just the part before the backslash names the folder to load, so both starts ask for the same
    // mission.
    MultiDef.MapName = "Arena\\Big";
    MultiDef.YourColor = 4;
    StartMultiplayerGame();
    EXPECT_EQ(loaded, (std::vector<std::string>{"_Multiplayer\\Arena", "_Multiplayer\\Arena"}));
    // Left at 3 above, so a zero shows that a new game forgets the lost synchronisation of the one
    // before; -1 stands for no tick.
    EXPECT_EQ(SyncLostCount, 0);
    EXPECT_EQ(SyncLostTick, -1);
    EXPECT_EQ(ktery_hrac, 4);
}

TEST_F(Session, SpawnedHumansStandNearThePoint) {
    LoadGame("demo");
    const int32_t before = njednotek;
    // Three humans of side 2 around the hex 40,30. The new units take the next numbers in the
    // table, which is why the loop can start after the old count.
    SpawnUnit(1, 3, 40, 1, 2, 30);
    ASSERT_EQ(njednotek, before + 3);
    for (int32_t n = before + 1; n <= njednotek; ++n) {
        const TQVUnit* u = unit(n);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->FTyp, jednclovek);
        EXPECT_EQ(u->strana, 2);
        // The humans cannot all stand on one hex, so the check allows up to three hexes in either
        // direction.
        EXPECT_LE(std::abs(u->xs - 40), 3);
        EXPECT_LE(std::abs(u->ys - 30), 3);
    }
}

TEST_F(Session, WorkshopsFactoriesAndLabsAfterTheFirstUnitTakeOnlyTheirOwnCommands) {
    LoadGame("demo");
    // Known by their kind: the demo's unit 2 is a factory (type 4, kind 3), unit 3 a solar plant
    // (type 6, the number of the lab kind, kind 27).
    const auto* factory = as_building(unit(2));
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(get_kind(factory->druh), bud_factory);
    ASSERT_EQ(as_building(unit(3))->druh, 6);
    // The list holds a human, the factory, the solar plant and another human, in that order, so
    // the factory is met after the first unit and the units behind it still have to get the order.
    zpracuj_novy_prikaz("000000>M0004:0005,0002,0003,0006 to:0030,0020 ");
    EXPECT_EQ(unit(2)->ukol, nullptr) << "a factory in the list does not move";
    EXPECT_NE(unit(3)->ukol, nullptr) << "a solar plant is no factory or lab";
    ASSERT_NE(unit(5)->ukol, nullptr);
    ASSERT_NE(unit(6)->ukol, nullptr);
    EXPECT_EQ(unit(6)->ukol->druh, ukoljed);
    // Removes the order left by the move, so that it does not carry on into the next step.
    destroy_unit_tasks(unit(3));
    zpracuj_novy_prikaz("000000>j0003:0005,0002,0006 comb:0001 0001 0003 0002 ");
    ASSERT_NE(unit(2)->ukol, nullptr) << "construction is a factory's own command";
    EXPECT_EQ(unit(2)->ukol->druh, ukolkonstruuj);
    // The four numbers of the order are packed two to a parameter, the first in the low byte: 1
    // and 1 give 257, 3 and 2 give 515.
    EXPECT_EQ(unit(2)->ukol->param1, 1 + 256 * 1);
    EXPECT_EQ(unit(2)->ukol->param2, 3 + 256 * 2);
    // The same order reaches the human in front of the factory, who is given a wait in the
    // building and not the construction.
    EXPECT_EQ(unit(5)->ukol->druh, ukolcekejvbudove);
}

TEST_F(Session, DefaultActionsOnAUnitFollowWhatTheUnitCanDo) {
    LoadGame("demo");
    TQVUnit* man = unit(5);
    TQVUnit* enemy = unit(17);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(man->strana, enemy->strana);
    // The letter D leaves the choice of action to the game, which decides by the target; unit 17
    // belongs to another side.
    zpracuj_novy_prikaz("000000>D0001:0005 unit:0017 ");
    ASSERT_NE(man->ukol, nullptr);
    EXPECT_EQ(man->ukol->druh, ukolutok) << "the default action on an enemy is an attack";
    EXPECT_EQ(man->ukol->cilobj, enemy);
    zpracuj_novy_prikaz("000000>m0001:0005 unit:0006 ");
    EXPECT_EQ(man->ukol->druh, ukoljed) << "a move to a friend";
    EXPECT_EQ(man->ukol->cilobj, unit(6));
    // Recycling needs the attitude 1 of the unit's side to the target's.
    attitudes[man->strana][enemy->strana] = 0;
    zpracuj_novy_prikaz("000000>Q0001:0005 unit:0017 ");
    EXPECT_NE(man->ukol->druh, ukolRecycle);
    attitudes[man->strana][enemy->strana] = 1;
    zpracuj_novy_prikaz("000000>Q0001:0005 unit:0017 ");
    EXPECT_EQ(man->ukol->druh, ukolRecycle);
}

TEST_F(Session, TheViewScrollsTowardsAPointAndJumpsOnALongWay) {
    // Without a map the view is not clamped.
    mvr.x = mvr.y = 0;
    mvr.dx = mvr.dy = 100;
    current_speed = 4; // 35 ticks per second: 30 ms per tick
    // The counter adds up the pixels scrolled and starts at 0 here, so that the first step can be
    // read off it directly.
    center_counter = 0;
    EXPECT_FALSE(CenterViewScrolling(1000, 0));
    // Distance (950, -50), rounded 951: 30 x 500 x 950 / 951000 is 14; the y step rounds to 0.
    EXPECT_EQ(mvr.x, 14);
    EXPECT_EQ(mvr.y, 0);
    EXPECT_EQ(center_counter, 14);
    // 195 and another step of 14 make 209, past the limit, so this call jumps where the one before
    // scrolled.
    center_counter = 195;
    EXPECT_FALSE(CenterViewScrolling(1000, 0));
    EXPECT_EQ(center_counter, 0) << "past 200 the counter starts again";
    // The view is 100 pixels wide and high, so a centre at (1000, 0) puts its corner at (950,
    // -50), and the distance is measured from there. The tolerance covers rounding to whole
    // pixels.
    const double left = std::hypot(950.0 - mvr.x, -50.0 - mvr.y);
    EXPECT_NEAR(left, 40.0, 1.5) << "the view jumped to 40 pixels from the target";
    mvr.x = 950;
    mvr.y = -50;
    EXPECT_TRUE(CenterViewScrolling(1000, 0)) << "already there";
    EXPECT_EQ(center_counter, 0);
}

TEST_F(Session, ADriverGetsOutWithItsHomeByWhoOrderedTheVehicle) {
    LoadGame("demo");
    auto* man = as_human(unit(5));
    auto* car = as_vehicle(unit(11));
    ASSERT_NE(car, nullptr);
    // The path search's move test stands in as: a free hex costs 25.
    zkus_jet1_hook = [](int32_t x, int32_t y, int32_t) { return hexes[y][x].jedn ? -1 : 25; };
    // Both ways of ordering the vehicle run on the same pair: the man has got out by the end of
    // the first pass and gets in again for the second.
    for (const bool by_player : {false, true}) {
        SCOPED_TRACE(by_player);
        enter_vehicle(*man, *car);
        ASSERT_EQ(car->driver, man);
        car->odhrace = by_player;
        ktery_hrac = car->strana; // the local player's own vehicle
        Vystup_z_vozidla(*car);
        EXPECT_EQ(car->driver, nullptr);
        EXPECT_EQ(man->jeuvnitr, nullptr);
        EXPECT_TRUE(man->placed);
        if (by_player) {
            // After an order from the player the man's new home is the hex he stands on.
            EXPECT_EQ(std::pair(man->domovx, man->domovy), std::pair(man->xs, man->ys));
        } else {
            // An x of -1 is no hex: it says that the y holds a unit number, here that of the
            // vehicle he left.
            EXPECT_EQ(man->domovx, -1) << "back to this vehicle";
            EXPECT_EQ(man->domovy, car->cislo);
        }
    }
    // The hook is a global that TearDown does not clear, so it would stay for the tests that
    // follow.
    zkus_jet1_hook = nullptr;
}

TEST_F(Session, AnAttackOnAHumanInsideAVehicleAimsAtTheVehicle) {
    LoadGame("demo");
    auto* man = as_human(unit(5));
    auto* car = as_vehicle(unit(11));
    enter_vehicle(*man, *car);
    // The order names the man by his number, yet the task has to hold the vehicle he sits in.
    zpracuj_novy_prikaz("000000>A0001:0017 unit:0005 ");
    ASSERT_NE(unit(17)->ukol, nullptr);
    EXPECT_EQ(unit(17)->ukol->druh, ukolutok);
    EXPECT_EQ(unit(17)->ukol->cilobj, car);
}

TEST_F(Session, TheMouseScrollsAtTheEdgesAndTheWheelStaysWithinBounds) {
    LoadGame("demo");
    // The window is 800 by 600: the first point touches the left and top edges, 799 is the last
    // column, and the middle belongs to no edge and has to stop the scrolling again.
    CheckForMouseScroll(0, 0, 800, 600);
    EXPECT_EQ(scroll_dir_mx, -1);
    EXPECT_EQ(scroll_dir_my, -1);
    CheckForMouseScroll(799, 300, 800, 600);
    EXPECT_EQ(scroll_dir_mx, 1);
    CheckForMouseScroll(400, 300, 800, 600);
    EXPECT_EQ(scroll_dir_mx, 0);
    EXPECT_EQ(scroll_dir_my, 0);
    LastWheelDif = 0;
    std::vector<std::pair<int32_t, int32_t>> passed;
    InputHooks.MouseChange = [&](uint32_t, int32_t x, int32_t y) { passed.emplace_back(x, y); };
    GameMouse(0, 10, 20, 120);
    // One notch of 120 moves the counter by 6 the other way. The mouse position is still passed on
    // to the interface.
    EXPECT_EQ(LastWheelDif, -6);
    EXPECT_EQ(passed, (std::vector<std::pair<int32_t, int32_t>>{{10, 20}}));
    for (int i = 0; i < 10; ++i)
        GameMouse(0, 10, 20, 120);
    // Eleven notches would give -66, but the counter is held at -24.
    EXPECT_EQ(LastWheelDif, -24);
    for (int i = 0; i < 20; ++i)
        GameMouse(0, 10, 20, -120);
    // Twenty notches back add 120 to -24, which would be 96; the upper bound holds it at 24.
    EXPECT_EQ(LastWheelDif, 24);
}

TEST_F(Session, TheEngineStartsAndClosesItsServicesInOrder) {
    std::vector<std::string> seen;
    // Builds a service whose start and end each write a line to the shared list, so one comparison
    // covers which services ran and in what order. The name is captured by value because the
    // lambdas outlive this call.
    auto service = [&](const char* name) {
        return TEngineService{[&seen, name] { seen.push_back(std::string(name) + " on"); },
                              [&seen, name] { seen.push_back(std::string(name) + " off"); }};
    };
    EngineHooks.minimap = service("minimap");
    EngineHooks.sound = service("sound");
    EngineHooks.graphics = service("graphics");
    EngineHooks.movement = service("movement");
    EngineHooks.mouse = service("mouse");
    EngineHooks.drawing = service("drawing");
    EngineHooks.explosions = service("explosions");
    EngineHooks.free_multi_descriptions = [&] { seen.emplace_back("descriptions"); };
    const SetLoadingPhaseProc old_phase = SetLoadingPhase;
    // Static so that the lambda below can reach the list without capturing anything.
    static std::vector<std::string>* phases = nullptr;
    phases = &seen;
    SetLoadingPhase = [](int32_t id) { phases->push_back("phase " + std::to_string(id)); };
    const int32_t buildings = nbuildings;
    ASSERT_GT(buildings, 0);
    // From here to the queued order, state is left over from an earlier game on purpose: the start
    // has to bring the view, the modes and the queue back to their beginnings.
    mvr.x = 300;
    mvr.dx = 640;
    mvr.zoom = 2;
    HoldFreeMode[4] = false;
    RunAwayVehiclesMode[4] = true;
    msg_add("000000>S0001:0005", false);
    // Has to be set before the start, since it decides which name lists are read.
    JapMode = true;

    InitGameEngine();
    EXPECT_EQ(seen, (std::vector<std::string>{"phase 429", "minimap on", "sound on", "phase 425",
                                              "graphics on", "movement on", "mouse on",
                                              "drawing on", "explosions on"}));
    EXPECT_TRUE(WasGameInit);
    EXPECT_EQ(nbuildings, buildings) << "the rules were read";
    EXPECT_EQ(GameInit_LastMode, GameInit_CurrentMode());
    ASSERT_NE(PlaceholderWindow, nullptr);
    EXPECT_EQ(PlaceholderWindow->dx, 100);
    EXPECT_EQ(PlaceholderWindow->dy, 100);
    // The view takes the size of the placeholder window, from its top left corner and without
    // zoom.
    EXPECT_EQ(std::tuple(mvr.x, mvr.y, mvr.dx, mvr.dy, mvr.zoom), std::tuple(0, 0, 100, 100, 1));
    EXPECT_TRUE(order_queue.empty());
    EXPECT_TRUE(HoldFreeMode[4]);
    EXPECT_FALSE(RunAwayVehiclesMode[4]);
    for (const auto* list :
         {&BNames, &CharNames, &KelmOstrWri, &CharSurNames, &CharMaleNames, &CharFemaleNames})
        EXPECT_NE(*list, nullptr) << "every list is read (empty where the archives lack it)";

    seen.clear();
    CloseGameEngine();
    // The closing order is not the reverse of the start: sound goes first and the explosions last,
    // with the map descriptions freed in between. A service that relies on another has to fit both
    // lists.
    EXPECT_EQ(seen, (std::vector<std::string>{"sound off", "drawing off", "mouse off",
                                              "graphics off", "movement off", "minimap off",
                                              "descriptions", "explosions off"}));
    EXPECT_FALSE(WasGameInit);
    EXPECT_EQ(nbuildings, 0) << "the rules were freed";
    EXPECT_EQ(PlaceholderWindow, nullptr);
    EXPECT_EQ(BNames, nullptr);
    EXPECT_EQ(CharFemaleNames, nullptr);
    seen.clear();
    // The close goes by WasGameInit, which the first close has turned off.
    CloseGameEngine();
    EXPECT_TRUE(seen.empty()) << "a closed engine closes nothing";

    JapMode = false;
    // Started again for two reasons: to see the lists without the Japanese mode, and to bring back
    // the rules that the close freed.
    InitGameEngine();
    EXPECT_EQ(CharSurNames, nullptr) << "the Japanese lists only in the Japanese text mode";
    // The suite's other tests play on the rules the engine keeps.
    SetLoadingPhase = old_phase;
    EngineHooks = {};
    // The flag is cleared by hand, and just the window and the lists are freed, because
    // CloseGameEngine would free the rules as well.
    WasGameInit = false;
    ClosePlaceholderWindow();
    FreeNameLists();
}

TEST_F(Session, ACampaignSaveStartsTheMissionItsAnswerLeadsTo) {
    std::vector<std::string> loaded, campaigns;
    std::vector<std::pair<std::string, int32_t>> asked;
    // The second value marks a campaign's start file, the third is the highest answer the save
    // allows.
    std::map<std::string, TCampSaveView> saves = {
        {"amsave3", {"AmSave3", false, 2}},
        {"amstart", {"AmStart", true, 3}},
        {"ruone", {"RuOne", false, 1}},
    };
    SessionHooks.load_mission = [&](const std::string& name) { loaded.push_back(name); };
    std::vector<std::pair<int32_t, std::string>> data;
    SessionHooks.clear_global_data = [&] { data.clear(); };
    SessionHooks.load_global_data = [&](int32_t set, const std::string& file) {
        data.emplace_back(set, file);
    };
    SessionHooks.read_campaign = [&](const std::string& code) { campaigns.push_back(code); };
    SessionHooks.camp_save = [&](const std::string& file) -> std::optional<TCampSaveView> {
        // Looks the save up in lower case and without what follows the first dot, so the tests can
        // write the name as the game does, with its ending.
        std::string key = AsciiLower(file.substr(0, file.find('.')));
        const auto it = saves.find(key);
        return it == saves.end() ? std::nullopt : std::optional(it->second);
    };
    SessionHooks.next_mission = [&](const std::string& fname, int32_t answer) {
        asked.emplace_back(fname, answer);
        // The mission name shows the answer it was asked with: answer 2 gives am06, answer 1 gives
        // am05.
        return TCampMissionView{fname == "RuOne" ? "ru02" : "am0" + std::to_string(4 + answer),
                                answer};
    };

    struct Case {
        const char* file;
        int32_t answer;
        bool forced;
        const char* campaign_read; // "" when the loaded one stays
        int32_t current_answer;
        const char* mission;
        const char* input; // after the profile's folder when it begins with "\"
    };
    const std::string profile = ProfilesPath + Utf16ToUtf8(Profile());
    const Case cases[] = {
        {"AmSave3.txt", 7, false, "Am", 2, "__Am\\am06", "\\CampaignSaves\\AmSave3.txt"},
        {"AmStart.txt", 0, false, "", 1, "__Am\\am05", "Campaigns\\Am\\Start.txt"},
        {"AmSave3.txt", 1, false, "", 1, "__Am\\am05", "\\CampaignSaves\\AmSave3.txt"},
        {"RuOne.txt", 3, false, "Ru", 1, "__Ru\\ru02", "\\CampaignSaves\\RuOne.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        campaigns.clear();
        // A mission started from a campaign save must not inherit an output name, so one is
        // planted for the load to clear.
        current_output = "left over";
        LoadSavedCampaign(c.file, c.answer, c.forced);
        EXPECT_EQ(campaigns, std::string(c.campaign_read).empty()
                                 ? std::vector<std::string>{}
                                 : std::vector<std::string>{c.campaign_read});
        EXPECT_EQ(current_answer, c.current_answer);
        EXPECT_EQ(loaded.back(), c.mission);
        EXPECT_EQ(mission_name, c.mission);
        EXPECT_EQ(mission_subcampaign, c.current_answer);
        // A leading backslash in the table marks a path under the profile's folder; a start file
        // lies with the campaign and is taken as it is.
        const std::string input = c.input[0] == '\\' ? profile + c.input : std::string(c.input);
        EXPECT_EQ(current_input, input);
        // Characters 2 and 3 of "__Am\am06" are the campaign's code, which leads to
        // "Campaigns\Am\Start.txt".
        const std::string start =
            std::string("Campaigns\\") + c.mission[2] + c.mission[3] + "\\Start.txt";
        // The order counts: set 0 is the save's data and set 1 the campaign's start data. An exact
        // match also shows that the data of the previous row was cleared.
        EXPECT_EQ(data, (std::vector<std::pair<int32_t, std::string>>{{0, input}, {1, start}}))
            << "the save's data, then the campaign's start data";
        EXPECT_TRUE(current_output.empty());
        EXPECT_TRUE(GameRunning);
        EXPECT_EQ(tick, 0);
    }
    EXPECT_EQ(current_camp_save, "RuOne");

    // Forced: the answer stays what it was.
    current_answer = 3;
    LoadSavedCampaign("RuOne.txt", 1, true);
    // The answer passed in was 1 and RuOne allows no more than 1, yet the question is asked with
    // 3: a forced load neither takes the new answer nor limits the old one.
    EXPECT_EQ(asked.back(), (std::pair<std::string, int32_t>("RuOne", 3)));

    // A restart of a campaign mission loads the same mission with the same answer.
    DoOpenCampaignFile("AmSave3", 2);
    // The count before the restart shows that exactly one further load took place.
    const size_t before = loaded.size();
    DoRestart();
    ASSERT_EQ(loaded.size(), before + 1);
    EXPECT_EQ(loaded.back(), "__Am\\am06");
    EXPECT_EQ(asked.back(), (std::pair<std::string, int32_t>("AmSave3", 2)));
    EXPECT_EQ(hints, std::vector<int32_t>{14});

    // A save that is not there is an error, and the running mission stays.
    EXPECT_THROW(LoadSavedCampaign("AmGone.txt", 1, false), Exception);
    EXPECT_EQ(loaded.size(), before + 1);
    EXPECT_EQ(current_camp_save, "AmSave3");
    EXPECT_TRUE(GameRunning);
    EXPECT_FALSE(data.empty());
    // The close needs a map to close.
    SessionHooks.load_mission = nullptr;
    LoadGame("demo");
    ASSERT_NE(map, nullptr);
    data.emplace_back(0, "read by the script");
    CloseGame();
    EXPECT_TRUE(data.empty()) << "a closed game keeps no global data";
}

TEST_F(Session, TheMultiplayerDefinitionIsDumpedInColumnsOfThree) {
    // All fields get a value of their own or a filler of -1, so a column in the wrong place would
    // show in the expected text.
    auto& c = MultiDef.Colors[1];
    c.Nation = 2;
    c.Team = 1;
    c.Position = 3;
    c.Handicap = 0;
    c.PlayerCount = 1;
    c.Players.fill(-1);
    c.Players[0] = 0;
    MultiDef.Teams[1].SideCount = 1;
    MultiDef.Teams[1].Sides.fill(-1);
    MultiDef.Teams[1].Sides[0] = 3;
    MultiDef.Teams[1].Colors.fill(-1);
    MultiDef.Teams[1].Colors[0] = 1;
    MultiDef.MapParams[0] = 120;
    MultiDef.MapParams[59] = 1;
    const std::vector<std::string> lines = MultiDefDump();
    // Nine colours of one line, nine teams of three lines, then the end mark, an empty line, a
    // title and the parameters: 40 lines.
    ASSERT_EQ(lines.size(), 9u + 3u * 9u + 4u);
    // Colour 1 comes first, so the dump counts from 1 and leaves entry 0 out. The five numbers are
    // nation, team, position, handicap and player count.
    EXPECT_EQ(lines[0], "MultiDef.Colors[   1 ]   2    1    3    0    1  Players:    0   -1   -1 "
                        "  -1   -1   -1   -1   -1   -1   -1   -1   -1 ");
    EXPECT_EQ(lines[9], "SideCount:    1 ");
    EXPECT_EQ(lines[10], "   3   -1   -1   -1   -1   -1   -1   -1   -1 ");
    EXPECT_EQ(lines[11], "   1   -1   -1   -1   -1   -1   -1   -1   -1 ");
    EXPECT_EQ(lines[36], "END OF DumpMultiDef");
    EXPECT_EQ(lines[37], "");
    EXPECT_EQ(lines[38], "MultiMap.MapParams");
    EXPECT_EQ(lines[39].substr(0, 10), " 120    0 ");
    // Each of the 60 parameters takes five characters, four for the number and a space, so the
    // last one starts at 295.
    EXPECT_EQ(lines[39].size(), 60u * 5u);
    EXPECT_EQ(lines[39].substr(59 * 5), "   1 ");
}

TEST_F(Session, ScrollingFollowsKeysMouseAndWheelAtTheFramesPace) {
    // Without a map the view is not clamped and the mouse edges are not read.
    std::vector<std::pair<int32_t, int32_t>> moved;
    InputHooks.ViewMoved = [&](int32_t dx, int32_t dy) { moved.emplace_back(dx, dy); };
    bool hidden = false;
    InputHooks.InterfaceHidden = [&] { return hidden; };
    struct Case {
        const char* what;
        int32_t ms, key_x, key_y, mouse_x, wheel;
        bool replay;
        int32_t dx, dy, wheel_after;
    };
    // The step is 2 x ((ms x 500 div 1000) div 2): 15 ms gives 6, 40 ms 20, a replay's 29 ms 14.
    const Case cases[] = {
        {"a key", 15, 1, 0, 0, 0, false, 6, 0, 0},
        {"key and mouse add", 40, -1, 1, -1, 0, false, -40, 20, 0},
        {"the wheel", 15, 0, 0, 0, -6, false, 0, -12, -4},
        {"the wheel's last", 15, 0, 0, 0, 1, false, 0, 12, 0},
        {"replay speed", 1000, 1, 0, 0, 0, true, 14, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mvr.x = mvr.y = 1000;
        moved.clear();
        scroll_dir_x = c.key_x;
        scroll_dir_y = c.key_y;
        scroll_dir_mx = c.mouse_x;
        scroll_dir_my = 0;
        LastWheelDif = c.wheel;
        replay_mode = c.replay;
        DoScrollTick(c.ms);
        EXPECT_EQ(mvr.x - 1000, c.dx);
        EXPECT_EQ(mvr.y - 1000, c.dy);
        EXPECT_EQ(LastWheelDif, c.wheel_after);
        EXPECT_EQ(moved, (std::vector<std::pair<int32_t, int32_t>>{{c.dx, c.dy}}));
        EXPECT_EQ(center_counter, 0);
    }
    replay_mode = false;
    hidden = true;
    scroll_dir_x = scroll_dir_my = 1;
    DoScrollTick(40);
    // The view stays where the last row left it, at 1000 + 14. The directions are cleared as well,
    // so scrolling does not start by itself when the interface comes back.
    EXPECT_EQ(std::pair(mvr.x, mvr.y), std::pair(1014, 1000)) << "a hidden interface scrolls not";
    EXPECT_EQ(scroll_dir_x, 0);
    EXPECT_EQ(scroll_dir_my, 0);
    EXPECT_FALSE(DoScrollTick2());
}

TEST_F(Session, CentringOnAUnitOrAHexComesBeforeScrollingAndEndsWhenTheViewStops) {
    LoadGame("demo");
    const TQVUnit* man = unit(5);
    int32_t px = 0, py = 0;
    // Turns the unit's hex into pixels, the point the middle of the view has to reach.
    hex_coordinates(man->xs, man->ys, px, py);
    for (const bool on_unit : {true, false}) {
        SCOPED_TRACE(on_unit);
        mvr.x = mvr.y = 0;
        // Brings the corner inside the map's limits, so that the first step starts from a position
        // the view can really have.
        NormalizeMvrXY();
        if (on_unit) {
            center_on_unit = 5;
        } else {
            center_on_x = man->xs;
            center_on_y = man->ys;
        }
        scroll_dir_x = 1; // the keys wait while the view centres
        int frames = 0;
        // Centring ends by clearing its target, which is what the loop waits for. The limit of
        // 1000 frames turns a view that never arrives into a failed check and not an endless loop.
        while ((center_on_unit != 0 || center_on_x >= 0) && frames < 1000) {
            DoScrollTick(15);
            ++frames;
        }
        EXPECT_LT(frames, 1000);
        // More than one frame means the view moved there in steps and did not jump at once.
        EXPECT_GT(frames, 1);
        EXPECT_EQ(center_on_x, -1);
        EXPECT_EQ(center_on_y, -1);
        EXPECT_TRUE(CenterViewScrolling(px, py)) << "the view stands where centring left it";
        // The view moves in whole pixels, so its middle may be off by up to two.
        EXPECT_LE(std::abs(mvr.x + mvr.dx / 2 - px), 2);
        EXPECT_LE(std::abs(mvr.y + mvr.dy / 2 - py), 2);
        const int32_t x = mvr.x;
        DoScrollTick(15);
        // The key direction set before centring is still there and now gives the usual 6 pixels
        // for 15 ms.
        EXPECT_EQ(mvr.x, x + 6) << "with no target the keys scroll again";
    }
    // A hex off the map is dropped.
    center_on_x = 5000;
    center_on_y = 5000;
    EXPECT_FALSE(CenterOnTarget());
    EXPECT_EQ(center_on_x, -1);
}

TEST_F(Session, CentringInAReplayRunsAtTheReplaysSpeed) {
    mvr.x = mvr.y = 0;
    mvr.dx = mvr.dy = 100;
    center_counter = 0;
    current_speed = 0;  // 20 ticks per second: 51 ms, a step of 24
    replay_mode = true; // 35 ticks per second: 30 ms, a step of 14
    EXPECT_FALSE(CenterViewScrolling(1000, 0));
    EXPECT_EQ(mvr.x, 14);
    // Position and counter go back to 0, so the two calls differ in nothing but the replay mode,
    // and the second runs at the speed the player chose.
    replay_mode = false;
    mvr.x = 0;
    center_counter = 0;
    EXPECT_FALSE(CenterViewScrolling(1000, 0));
    EXPECT_EQ(mvr.x, 24);
}

TEST_F(Session, ReturnAndBackspaceStopTheSpeechInSinglePlayThenTheInterfaceTakesTheKey) {
    int stopped = 0;
    std::vector<uint32_t> down, up;
    std::vector<int32_t> events;
    // What the interface answers: true means it has dealt with the key. The rows change it.
    bool handled = true;
    InputHooks.StopSpeech = [&] { ++stopped; };
    InputHooks.game_key_down = [&](uint32_t key, uint32_t) {
        down.push_back(key);
        return handled;
    };
    InputHooks.game_key_up = [&](uint32_t key, uint32_t) {
        up.push_back(key);
        return handled;
    };
    UnitSimHooks.sail_event = [&](int32_t n, const std::vector<int32_t>&) { events.push_back(n); };
    struct Case {
        uint32_t key;
        bool multi, handled;
        int stops;
        bool skipped;
        uint32_t after;
    };
    const Case cases[] = {
        {0x0D, false, true, 1, false, 0},     // Return: speech stopped, key handled
        {0x08, false, false, 1, true, 0x08},  // Backspace: the dialogue skipped too
        {0x0D, true, true, 0, false, 0},      // multiplayer: only the interface
        {0x41, false, false, 0, false, 0x41}, // another key, not handled: it stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Multiplayer = c.multi;
        handled = c.handled;
        stopped = 0;
        events.clear();
        dialogue_skipped = false;
        uint32_t key = c.key;
        // The key is passed by reference. When the interface has handled it the value becomes 0,
        // otherwise it stays for whoever looks at it next.
        GameKeyDown(key, 0);
        EXPECT_EQ(stopped, c.stops);
        EXPECT_EQ(dialogue_skipped, c.skipped);
        // Skipping a dialogue also sends event 22 to the script; where nothing is skipped the
        // script hears nothing.
        EXPECT_EQ(events, c.skipped ? std::vector<int32_t>{22} : std::vector<int32_t>{});
        // The interface gets the key even when it has already stopped the speech.
        EXPECT_EQ(down.back(), c.key);
        EXPECT_EQ(key, c.after);
        key = c.key;
        GameKeyUp(key, 0);
        EXPECT_EQ(up.back(), c.key);
        EXPECT_EQ(key, c.after);
    }
}

TEST_F(Session, SpawnedHumansHaveTheSpawnLevelInEverySkill) {
    LoadGame("demo");
    for (const int32_t level : {1, 3}) {
        TQVHuman* h = create_standard_SpawnUnit(40, 30, 3, 1, 2, level, 2);
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->povolani, 2);
        // These two attributes stay at 10 for both levels: the level goes into the skills and not
        // into them.
        EXPECT_EQ(h->attr[1], 10);
        EXPECT_EQ(h->attr[2], 10);
        // Skills are numbered from 1, so slot 0 is not checked.
        for (int32_t s = 1; s <= nskills; ++s)
            EXPECT_EQ(h->bskills[static_cast<size_t>(s)], level) << s;
    }
}

TEST_F(Session, AnEngineerUnloadsAtTheNearestStoreOfItsSide) {
    LoadGame("demo");
    TQVHuman* engineer = as_human(unit(6));
    ASSERT_NE(engineer, nullptr);
    ASSERT_TRUE(unit_can_carry(engineer));
    const TQVUnit* depot = unit(1);
    // The result and the task are listed apart because true does not mean that a task was given:
    // with empty hands there is nothing to do and the call still succeeds.
    struct Case {
        const char* what;
        int32_t unit, carried, material, side;
        bool forced, result, task;
    };
    const Case cases[] = {
        {"a soldier carries nothing", 5, 0, 0, 1, true, false, false},
        {"empty hands", 6, 0, 0, 1, false, true, false},
        {"an artefact stays", 6, 10, mat_artefact, 1, false, true, false},
        {"a load goes home", 6, 10, 0, 1, false, true, true},
        {"forced with empty hands", 6, 0, 0, 1, true, true, true},
        {"no store of the side", 6, 10, 0, 3, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQVHuman* h = as_human(unit(c.unit));
        // The rows reuse the same engineer, so a task from the row before would spoil the checks
        // for none.
        destroy_unit_tasks(h);
        h->koliknese = c.carried;
        h->conese = c.material;
        const int32_t side = h->strana;
        // The side is changed just for the call, so that the search for a store goes by it, and
        // put back before the next row.
        h->strana = c.side;
        EXPECT_EQ(TryUnloadCargo(*h, c.forced), c.result);
        h->strana = side;
        if (!c.task) {
            EXPECT_EQ(h->ukol, nullptr);
            continue;
        }
        ASSERT_NE(h->ukol, nullptr);
        EXPECT_EQ(h->ukol->druh, ukolvyloznekam);
        // The task leads to the hex of unit 1, the side's store. It names a place and no target
        // unit, hence the empty object below.
        EXPECT_EQ(std::pair(h->ukol->cilxs, h->ukol->cilys), std::pair(depot->xs, depot->ys));
        EXPECT_EQ(h->ukol->cilobj, nullptr);
    }
}

} // namespace
} // namespace kelm

namespace kelm {
namespace {

// A script's change of map carried the global data over in the profile's temporary saves, and the
// open campaign save: the new map reads the data and goes on in that campaign save, and the next
// load carries nothing.
TEST_F(Session, AChangeOfMapCarriesTheGlobalDataAndTheCampaignSave) {
    // Static: the game closed in TearDown still calls the hooks that fill them.
    static std::vector<std::pair<int32_t, std::string>> data;
    static std::vector<std::pair<std::string, int32_t>> asked;
    data.clear();
    asked.clear();
    SessionHooks.clear_global_data = [] { data.clear(); };
    SessionHooks.load_global_data = [](int32_t set, const std::string& file) {
        data.emplace_back(set, file);
    };
    // Answers to the one name with its ending, so the test also shows that the carried name gets
    // ".txt" added before the lookup.
    SessionHooks.camp_save = [](const std::string& file) -> std::optional<TCampSaveView> {
        if (file != "AmSave3.txt") return std::nullopt;
        return TCampSaveView{"AmSave3", false, 2};
    };
    SessionHooks.next_mission = [](const std::string& fname, int32_t answer) {
        asked.emplace_back(fname, answer);
        return TCampMissionView{"am07", 4};
    };
    // The file a change of map leaves the global data in; the new mission has to take it as its
    // input.
    const std::string tmp = ProfilesPath + Utf16ToUtf8(Profile()) + "\\TempSaves\\tmp.txt";
    akt_camp = "Am";
    // These three settings are what a script's change of map leaves behind: the data is stored,
    // the campaign save is named and the next map is requested.
    tmp_global_data_saved = true;
    carried_campaign_save = "AmSave3";
    change_map_request = "demo";
    LoadGame("demo");
    ASSERT_TRUE(GameRunning);
    EXPECT_EQ(current_input, tmp);
    EXPECT_EQ(current_camp_save, "AmSave3");
    EXPECT_EQ(mission_subcampaign, 4);
    // The campaign is asked with answer 1, though the save would allow 2, and the 4 in the reply
    // becomes the subcampaign checked above.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, int32_t>>{{"AmSave3", 1}}));
    const std::vector<std::pair<int32_t, std::string>> read = {{0, tmp},
                                                               {1, "Campaigns\\Am\\Start.txt"}};
    EXPECT_EQ(data, read);
    // The flag and the request are used up by the load; left standing, they would hand the same
    // data to the next map too.
    EXPECT_FALSE(tmp_global_data_saved);
    EXPECT_TRUE(change_map_request.empty());

    // The next map loads by itself.
    carried_campaign_save.clear();
    LoadGame("demo");
    EXPECT_TRUE(current_input.empty());
    EXPECT_TRUE(current_camp_save.empty());
    EXPECT_TRUE(data.empty());
    // TearDown does not reset this number, which the first load set to 4.
    mission_subcampaign = 0;
}

// A mission's map may hold shades below 0, which draw from the part of the grass palette that
// explosions blacken: a loaded mission starts with none of them, the others kept. The demo's map
// holds shades -1, 0 and 1.
TEST_F(Session, ALoadedMissionStartsWithNoShadeBelowZero) {
    LoadGame("demo");
    ASSERT_NE(map, nullptr);
    std::map<int32_t, int32_t> shades;
    // Rows differ in width, so the bounds in x are looked up for each row.
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[ny]; nx <= map->nmaxx[ny]; ++nx)
            ++shades[nodes[ny][nx].odstin];
    // The map is sorted by shade, so its first key is the lowest one in use; a -1 left over would
    // come before the 0.
    EXPECT_EQ(shades.begin()->first, 0);
    // Shade 1 is still present, so the load did not simply flatten all shades to 0.
    EXPECT_GT(shades[1], 0);
}

// After a mission is loaded the music plays the tracks of the campaign's nation: the one the
// campaign names, else that of the first three campaigns by their index, else every nation's.
TEST_F(Session, TheMusicPlaysTheNationOfTheCampaign) {
    const struct {
        int32_t music, campaign, nation;
    } cases[] = {
        {4, 0, 4}, {0, 2, 0}, {-1, 1, 1}, {-1, 2, 2}, {-1, 3, 3}, {-1, 4, 0}, {-1, 0, 0},
    };
    int32_t nation = 99;
    SessionHooks.set_music_nation = [&nation](int32_t n) { nation = n; };
    const int32_t kept_music = campaign.music;
    const int32_t kept_campaign = mission_campaign;
    for (const auto& c : cases) {
        campaign.music = c.music;
        mission_campaign = c.campaign;
        // 99 is no expected result, so a call that fails to reach the hook shows up, also in the
        // rows that expect 0.
        nation = 99;
        reset_tick_and_context();
        EXPECT_EQ(nation, c.nation) << "music " << c.music << ", campaign " << c.campaign;
    }
    // Both values are globals the fixture does not reset, and the hook holds a reference to a
    // local variable, so all three are put back here.
    campaign.music = kept_music;
    mission_campaign = kept_campaign;
    SessionHooks.set_music_nation = nullptr;
}

} // namespace
} // namespace kelm
