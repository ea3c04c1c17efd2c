// Game sessions of the demo mission, headless: start, pause, resume, restart and end; the game
// options per side; the multiplayer start; spawning; the mouse's scroll directions.
#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "map/hex_map.h"
#include "map/unit_actions.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "rules/game_data.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/multi_def.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/orders/task_list_ops.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_hooks.h"
#include "units/unit_sim_state.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace kelm {
namespace {

class Session : public ::testing::Test {
public:
    static void SetUpTestSuite() { game_ = std::make_unique<THeadlessGame>(KELM_BUILT_GAME_DIR); }
    static void TearDownTestSuite() { game_.reset(); }

protected:
    void SetUp() override {
        ResetUnitSimState();
        ResetGameTickState();
        GameTickHooks = {};
        prepare_session(1);
        InitSessionEngine();
        OrderHooks.RunLua = [this](const std::string& s) { lua.push_back(s); };
        SessionHooks.CommonHint = [this](int32_t h) { hints.push_back(h); };
        SessionHooks.SaveReplay = [this] { ++replays_saved; };
    }
    void TearDown() override {
        CloseGame();
        close_session();
        SessionHooks = {};
        OrderHooks = {};
        GameTickHooks = {};
        UnitSimHooks = {};
        MultiDef = {};
        Multiplayer = false;
        GameRunning = false;
        ResetGameClock();
    }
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
    const int32_t units = njednotek;
    ASSERT_NE(unit(5), nullptr);
    for (int i = 0; i < 20; ++i)
        DoGameTick();
    EXPECT_EQ(tick, 20);

    // Paused: no ticks run, and the frame step executes orders at once.
    bool paused = true;
    GameTickHooks.GamePaused = [&] { return paused; };
    msg_add("000020>M0001:0005 to:0030,0020 ", false);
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
    EXPECT_EQ(lua,
              (std::vector<std::string>{"FROMQV_MAP_END();", "FROMQV_WEATHER_SET(0,0,true);"}));
    EXPECT_EQ(replays_saved, 1);
    CloseGame();
    EXPECT_EQ(lua.size(), 2u) << "without a map closing does nothing";

    // Quick restart without a quick save only offers the hint.
    was_quicksaved = false;
    DoQuickRestart();
    EXPECT_FALSE(GameRunning);
    EXPECT_EQ(hints, (std::vector<int32_t>{14, 14}));
}

TEST_F(Session, GameOptionsApplyToTheLocalSideOrToEachSidesFirstPlayer) {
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
    EXPECT_TRUE(HoldFreeMode[2]) << "a side without players holds ground";
    EXPECT_FALSE(RunAwayWoundedMode[2]);
}

TEST_F(Session, AMultiplayerGameLoadsTheMapsFolder) {
    std::vector<std::string> loaded;
    SessionHooks.load_mission = [&](const std::string& name) { loaded.push_back(name); };
    MultiDef.MapName = "Arena";
    EXPECT_THROW(StartMultiplayerGame(), Exception) << "outside multiplayer";
    Multiplayer = true;
    SyncLostCount = 3;
    StartMultiplayerGame();
    MultiDef.MapName = "Arena\\Big";
    MultiDef.YourColor = 4;
    StartMultiplayerGame();
    EXPECT_EQ(loaded, (std::vector<std::string>{"_Multiplayer\\Arena", "_Multiplayer\\Arena"}));
    EXPECT_EQ(SyncLostCount, 0);
    EXPECT_EQ(SyncLostTick, -1);
    EXPECT_EQ(ktery_hrac, 4);
}

TEST_F(Session, SpawnedHumansStandNearThePoint) {
    LoadGame("demo");
    const int32_t before = njednotek;
    SpawnUnit(1, 3, 40, 1, 2, 30);
    ASSERT_EQ(njednotek, before + 3);
    for (int32_t n = before + 1; n <= njednotek; ++n) {
        const TQVUnit* u = unit(n);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->FTyp, jednclovek);
        EXPECT_EQ(u->strana, 2);
        EXPECT_LE(std::abs(u->xs - 40), 3);
        EXPECT_LE(std::abs(u->ys - 30), 3);
    }
}

TEST_F(Session, WorkshopsFactoriesAndLabsAfterTheFirstUnitTakeOnlyTheirOwnCommands) {
    LoadGame("demo");
    const auto* lab = as_building(unit(3));
    ASSERT_NE(lab, nullptr);
    ASSERT_EQ(lab->druh, 6) << "the demo's unit 3 is a lab";
    zpracuj_novy_prikaz("000000>M0003:0005,0003,0006 to:0030,0020 ");
    EXPECT_EQ(unit(3)->ukol, nullptr) << "a lab in the list does not move";
    ASSERT_NE(unit(5)->ukol, nullptr);
    ASSERT_NE(unit(6)->ukol, nullptr);
    EXPECT_EQ(unit(6)->ukol->druh, ukoljed);
    zpracuj_novy_prikaz("000000>i0003:0005,0003,0006 tech:0004 ");
    ASSERT_NE(unit(3)->ukol, nullptr) << "research is a lab's own command";
    EXPECT_EQ(unit(3)->ukol->druh, ukolzkoumej);
    EXPECT_EQ(unit(3)->ukol->param1, 4);
    EXPECT_EQ(unit(5)->ukol->druh, ukolcekejvbudove);
}

TEST_F(Session, DefaultActionsOnAUnitFollowWhatTheUnitCanDo) {
    LoadGame("demo");
    TQVUnit* man = unit(5);
    TQVUnit* enemy = unit(17);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(man->strana, enemy->strana);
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
    center_counter = 0;
    EXPECT_FALSE(CenterViewScrolling(1000, 0));
    // Distance (950, -50), rounded 951: 30 x 500 x 950 / 951000 is 14; the y step rounds to 0.
    EXPECT_EQ(mvr.x, 14);
    EXPECT_EQ(mvr.y, 0);
    EXPECT_EQ(center_counter, 14);
    center_counter = 195;
    EXPECT_FALSE(CenterViewScrolling(1000, 0));
    EXPECT_EQ(center_counter, 0) << "past 200 the counter starts again";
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
            EXPECT_EQ(std::pair(man->domovx, man->domovy), std::pair(man->xs, man->ys));
        } else {
            EXPECT_EQ(man->domovx, -1) << "back to this vehicle";
            EXPECT_EQ(man->domovy, car->cislo);
        }
    }
    zkus_jet1_hook = nullptr;
}

TEST_F(Session, AnAttackOnAHumanInsideAVehicleAimsAtTheVehicle) {
    LoadGame("demo");
    auto* man = as_human(unit(5));
    auto* car = as_vehicle(unit(11));
    enter_vehicle(*man, *car);
    zpracuj_novy_prikaz("000000>A0001:0017 unit:0005 ");
    ASSERT_NE(unit(17)->ukol, nullptr);
    EXPECT_EQ(unit(17)->ukol->druh, ukolutok);
    EXPECT_EQ(unit(17)->ukol->cilobj, car);
}

TEST_F(Session, TheMouseScrollsAtTheEdgesAndTheWheelStaysWithinBounds) {
    LoadGame("demo");
    CheckForMouseScroll(0, 0, 800, 600);
    EXPECT_EQ(scroll_dir_mx, -1);
    EXPECT_EQ(scroll_dir_my, -1);
    CheckForMouseScroll(799, 300, 800, 600);
    EXPECT_EQ(scroll_dir_mx, 1);
    CheckForMouseScroll(400, 300, 800, 600);
    EXPECT_EQ(scroll_dir_mx, 0);
    EXPECT_EQ(scroll_dir_my, 0);
    LastWheelDif = 0;
    GameMouseWheel(120);
    EXPECT_EQ(LastWheelDif, -6);
    for (int i = 0; i < 10; ++i)
        GameMouseWheel(120);
    EXPECT_EQ(LastWheelDif, -24);
    for (int i = 0; i < 20; ++i)
        GameMouseWheel(-120);
    EXPECT_EQ(LastWheelDif, 24);
}

} // namespace
} // namespace kelm
