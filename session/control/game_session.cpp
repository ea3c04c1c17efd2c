// Game session control: engine share, session start and end, restarts, options, spawning and
// the mouse's scroll directions.
#include "session/control/game_session.h"

#include "core/diag/exception.h"
#include "core/startup/global_init.h"
#include "core/startup/reg_tree.h"
#include "map/creation_checks.h"
#include "map/creation_hooks.h"
#include "map/hex_map.h"
#include "map/unit_creators.h"
#include "map/view_rect.h"
#include "platform/clock.h"
#include "rules/contacts.h"
#include "rules/game_data.h"
#include "rules/gameinit.h"
#include "rules/random_streams.h"
#include "rules/unit_create.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/compiler/driver.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/mission_load.h"
#include "session/mission/unit_records.h"
#include "session/multi_def.h"
#include "session/orders/order_executor.h"
#include "session/orders/order_queue.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_state.h"

#include <algorithm>
#include <cmath>

namespace kelm {

std::string current_input, current_output;
int32_t current_answer = 0;
std::string akt_camp;
int32_t mission_subcampaign = 0;
int32_t center_on_unit = 0, center_on_x = -1, center_on_y = -1, center_counter = 0;
int32_t scroll_dir_x = 0, scroll_dir_y = 0, scroll_dir_mx = 0, scroll_dir_my = 0;
int32_t LastWheelDif = 0;

namespace {

void call(const std::function<void()>& f) {
    if (f) f();
}

void lua(const std::string& statement) {
    if (OrderHooks.RunLua) OrderHooks.RunLua(statement);
}

void set_side_modes(int32_t side, bool hold, bool wounded, bool noncombat, bool vehicles) {
    const auto s = static_cast<size_t>(side);
    HoldFreeMode[s] = hold;
    RunAwayWoundedMode[s] = wounded;
    RunAwayNonCombatMode[s] = noncombat;
    RunAwayVehiclesMode[s] = vehicles;
}

} // namespace

void InitSessionEngine() {
    msg_init();
    InstallOrderHooks();
    GameTickHooks.SetGameOptions = SetGameOptions;
    mvr.x = mvr.y = 0;
    mvr.dx = mvr.dy = mvr.idx = mvr.idy = 100;
    mvr.zoom = 1;
    for (int32_t side = 0; side <= 9; ++side)
        set_side_modes(side, true, false, false, false);
}

void InitBefore() {
    init_side_fog();
    init_techs();
    init_attitudes();
    init_specs();
    init_kontakt();
    current_input.clear();
    current_output.clear();
    center_on_x = center_on_y = -1;
    center_on_unit = 0;
    end_of_mission = 0;
    call(SessionHooks.reset_for_load);
    call(SessionHooks.PrepareToRun);
}

void reset_tick_and_context() {
    tick = 0;
    init_kontakt();
    for (int32_t n = 1; n <= njednotek; ++n)
        if (TQVUnit* u = jednotky[n]) u->macro = 0;
}

void TickClearedAfterLoad() {
    call(SessionHooks.clear_effects);
}

void InitGame() {
    NormalizeMvrXY();
    msg_init();
    end_of_mission = 0;
    ActiveUnit = nullptr;
    init_mikro();
    GameRunning = true;
}

void CloseGame() {
    if (!map) return;
    lua("FROMQV_MAP_END();");
    lua("FROMQV_WEATHER_SET(0,0,true);");
    if (OrderQueueHooks.ReplayPlaying && OrderQueueHooks.ReplayPlaying())
        call(SessionHooks.StopReplayPlaying);
    else
        call(SessionHooks.SaveReplay);
    GameRunning = false;
    call(SessionHooks.free_game);
    close_session();
    msg_init();
    call(SessionHooks.UICloseGame);
    call(SessionHooks.EdCloseGame);
}

void LoadGame(const std::string& mission) {
    TickWillBeCleared = true;
    // A restart is a new load: what the previous game left goes first.
    if (map) close_session();
    InitBefore();
    if (SessionHooks.load_mission)
        SessionHooks.load_mission(mission);
    else
        load_mission(mission, true);
    mission_name = mission;
    if (use_working_input_output) {
        current_input = "Missions\\" + mission + "\\" + mission_input_file + ".txt";
        current_output = "Missions\\" + mission + "\\" + mission_output_file + ".txt";
    }
    reset_tick_and_context();
    TickClearedAfterLoad();
    InitGame();
    call(SessionHooks.EdOpenGame);
    TickWillBeCleared = false;
}

void StartSingleGame(const std::string& mission) {
    // The units of a previous game refer to the rules' tables: they go before the rules do.
    close_session();
    Multiplayer = false;
    free_gameinit();
    read_gameinit();
    prepare_session(static_cast<int32_t>(platform::GetTickCount() & 0x7fffffff));
    LoadGame(mission);
}

void RunGameTick() {
    DoGameTick();
}

void LoadSavedGame(const std::string& save) {
    InitBefore();
    if (SessionHooks.load_game) SessionHooks.load_game(save);
    InitGame();
    call(SessionHooks.EdOpenGame);
}

void DoRestart() {
    const std::string name = mission_name;
    if (SessionHooks.in_campaign && SessionHooks.in_campaign() && SessionHooks.reopen_campaign)
        SessionHooks.reopen_campaign(current_answer);
    else
        LoadGame(name);
    if (mission_name == name && SessionHooks.CommonHint) SessionHooks.CommonHint(14);
}

void DoQuickRestart() {
    if (was_quicksaved) LoadSavedGame("___tmp");
    if (SessionHooks.CommonHint) SessionHooks.CommonHint(14);
}

void StartMultiplayerGame() {
    chybnymultiplayercrc = nullptr;
    mcrc.reset();
    SyncLostCount = SyncLostChance = 0;
    DebugLogsDumped = false;
    SyncLostTick = -1;
    if (!Multiplayer) throw Exception("Tak se rozhodni, jestli to je nebo neni multiplayer");
    std::string name = MultiDef.MapName;
    if (name.find('\\') == std::string::npos) name += '\\';
    const std::string folder = name.substr(0, name.rfind('\\'));
    LoadGame("_Multiplayer\\" + folder);
    init_rand(static_cast<int32_t>(static_cast<uint32_t>(MultiDef.RndSeed)));
    ktery_hrac = MultiDef.YourColor;
}

void LoadGameOptions() {
    GameOptions.AutoMissionObjectives =
        GameOpt ? GameOpt->ReadBool("GO_AutoMissionObjectives", true) : true;
    GameOptions.PermanentStandGround =
        GameOpt ? GameOpt->ReadBool("GO_PermanentStandGround", true) : true;
    GameOptions.RunAwayWounded = GameOpt ? GameOpt->ReadBool("GO_RunAwayWounded", false) : false;
    GameOptions.RunAwayNonCombat = GameOpt ? GameOpt->ReadBool("GO_RunAwayNonCombat", true) : true;
    GameOptions.RunAwayVehicles = GameOpt ? GameOpt->ReadBool("GO_RunAwayVehicles", false) : false;
}

void SaveGameOptions() {
    if (!GameOpt) return;
    GameOpt->WriteBool("GO_AutoMissionObjectives", GameOptions.AutoMissionObjectives);
    GameOpt->WriteBool("GO_PermanentStandGround", GameOptions.PermanentStandGround);
    GameOpt->WriteBool("GO_RunAwayWounded", GameOptions.RunAwayWounded);
    GameOpt->WriteBool("GO_RunAwayNonCombat", GameOptions.RunAwayNonCombat);
    GameOpt->WriteBool("GO_RunAwayVehicles", GameOptions.RunAwayVehicles);
}

void SetGameOptions() {
    if (!GameRunning) return;
    if (!Multiplayer) {
        const TGameOptions& o = GameOptions;
        if (SessionHooks.SetLocalModes)
            SessionHooks.SetLocalModes(o.PermanentStandGround, o.RunAwayWounded, o.RunAwayNonCombat,
                                       o.RunAwayVehicles);
        else if (ktery_hrac >= 0 && ktery_hrac <= 9)
            set_side_modes(ktery_hrac, o.PermanentStandGround, o.RunAwayWounded, o.RunAwayNonCombat,
                           o.RunAwayVehicles);
        return;
    }
    for (int32_t side = 1; side <= 9; ++side) {
        const TMultiDef::TPlayer* first = nullptr;
        for (int32_t p = 0; p < std::clamp(MultiDef.PlayerCount, 0, 12) && !first; ++p)
            if (MultiDef.Players[static_cast<size_t>(p)].Color == side)
                first = &MultiDef.Players[static_cast<size_t>(p)];
        if (!first) {
            set_side_modes(side, true, false, false, false);
            continue;
        }
        set_side_modes(side, first->Settings[0] != 0, first->Settings[1] != 0,
                       first->Settings[2] != 0, first->Settings[3] != 0);
    }
}

TQVHuman* create_standard_SpawnUnit(int32_t x, int32_t y, int32_t radius, int32_t nation,
                                    int32_t side, int32_t level, int32_t cls) {
    (void)level; // the standard record gives every spawned human the same attributes
    if (!map) return nullptr;
    for (int32_t attempt = 0; attempt < 100; ++attempt) {
        thumancreate r;
        r.unitcr.nplaced = true;
        r.unitcr.sm = static_cast<uint8_t>(rand_create(6));
        r.unitcr.side = side;
        r.unitcr.nnat = static_cast<uint8_t>(nation);
        r.unitcr.nhp = 1000;
        r.npoh = 1;
        r.npov = static_cast<uint8_t>(cls);
        r.nattr = {0, 10, 10};
        r.herec = '@';
        if (radius < 0) {
            r.unitcr.x =
                map->hminx[0] + rand_create(std::max(1, map->hmaxx[0] - map->hminx[0] + 1));
            r.unitcr.y = map->hminy + rand_create(std::max(1, map->hmaxy - map->hminy + 1));
        } else {
            r.unitcr.x = x - radius + rand_create(2 * radius + 1);
            r.unitcr.y = y - radius + rand_create(2 * radius + 1);
        }
        if (!can_create_human(r)) continue;
        TQVHuman* h = create_human(r, false);
        if (!h) continue;
        if (CreationHooks.slapni_na_travu) CreationHooks.slapni_na_travu(*h);
        if (UnitStateHooks.update_unit_parameters) UnitStateHooks.update_unit_parameters(*h);
        return h;
    }
    return nullptr;
}

void SpawnUnit(int32_t cls, int32_t count, int32_t x, int32_t nation, int32_t side, int32_t y) {
    for (int32_t i = 0; i < count; ++i)
        create_standard_SpawnUnit(x, y, 3, nation, side, 1, cls);
}

bool CenterViewScrolling(int32_t px, int32_t py) {
    const int32_t speed = game_speeds[std::clamp(current_speed, 0, 7)];
    const int32_t ms = static_cast<int32_t>(std::lround(1000.0 / speed)) + 1;
    const int64_t dx = int64_t{px} - mvr.dx / 2 - mvr.x;
    const int64_t dy = int64_t{py} - mvr.dy / 2 - mvr.y;
    const int64_t d =
        std::max<int64_t>(1, std::llround(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
    auto step_of = [&](int64_t dist) {
        const int64_t s = std::llabs(int64_t{ms} * 500 * dist / (d * 1000));
        return s - s % 2;
    };
    int64_t sx = step_of(dx), sy = step_of(dy);
    center_counter += static_cast<int32_t>(std::max(sx, sy));
    if (center_counter > 200) {
        center_counter = 0;
        if (d > 400) {
            // A long way: jump to 40 pixels from the target.
            sx = std::llabs(dx) - std::llabs(dx) * 40 / d;
            sy = std::llabs(dy) - std::llabs(dy) * 40 / d;
        }
    }
    const int32_t old_x = mvr.x, old_y = mvr.y;
    mvr.x += static_cast<int32_t>(dx < 0 ? -std::min(sx, -dx) : std::min(sx, dx));
    mvr.y += static_cast<int32_t>(dy < 0 ? -std::min(sy, -dy) : std::min(sy, dy));
    NormalizeMvrXY();
    if (mvr.x == old_x && mvr.y == old_y) {
        center_counter = 0;
        return true;
    }
    return false;
}

void CheckForMouseScroll(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!map) return;
    const int32_t mx = x < 3 ? -1 : (x > width - 4 && x <= width + 2 ? 1 : 0);
    const int32_t my = y < 3 ? -1 : (y > height - 4 && y <= height + 2 ? 1 : 0);
    if (mx == 0 && my == 0) {
        scroll_dir_mx = scroll_dir_my = 0;
        return;
    }
    if (mx) scroll_dir_mx = mx;
    if (my) scroll_dir_my = my;
}

void GameMouseWheel(int32_t wheel) {
    const int32_t step = static_cast<int32_t>(std::lround(wheel * 6.0 / 120.0));
    LastWheelDif = std::clamp(LastWheelDif - step, -24, 24);
}

} // namespace kelm
