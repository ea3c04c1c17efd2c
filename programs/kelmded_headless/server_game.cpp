// The game the dedicated server runs for its room; see server_game.h.
#include "programs/kelmded_headless/server_game.h"

#include "core/startup/global_init.h"
#include "dedicated/room_teams.h"
#include "dedicated/server_core.h"
#include "net/lockstep.h"
#include "net/multi.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/multi_def.h"
#include "session/tick/game_tick.h"

namespace kelm::dedi {

namespace {

// A pass of the server's loop runs at most this many ticks, so a backlog never stops the room's
// work and the manager's heartbeat for long.
constexpr int32_t kTicksPerPass = 25;

bool Loaded = false;
// Told each tick's digest line, when set.
void (*TickDigest)(const std::string& line) = nullptr;

void play_tick() {
    DoGameTick();
    if (TickDigest) TickDigest(digest_line());
}

} // namespace

void StartServerEngine() {
    StartMultiplayerEngine();
}

void LoadServerGame() {
    CloseServerGame();
    Multiplayer = true;
    ResetLockstep();
    // The sides the players play and their behaviour modes come from the resolved colours, which
    // each player's room resolved from the same room data.
    if (Multi) ResolveRoomColours(Multi->Players(), Multi->MyPosition(), MultiDef);
    StartMultiplayerSession();
    Loaded = true;
    // The start tick runs before the host's first commands, as the game screen's does.
    play_tick();
}

int32_t StepServerGame(int32_t limit) {
    int32_t ran = 0;
    // Runs only the ticks whose commands have arrived, so a missing tick never blocks the loop.
    while (Loaded && ran < limit && Multi && Multi->QueuedTicks() > 0 && MultiWaitForTickHook()) {
        play_tick();
        ++ran;
    }
    return ran;
}

std::string ServerGameDigest() {
    return digest_line();
}

void CloseServerGame() {
    if (!Loaded) return;
    Loaded = false;
    CloseGame();
    Cmds.Clear();
}

void StopServerEngine() {
    CloseServerGame();
    CloseGameEngine();
    Multiplayer = false;
}

void InstallServerGame(TDedicatedServer& server, void (*report)(const std::string& line),
                       void (*digests)(const std::string& line)) {
    TickDigest = digests;
    server.Hooks.LoadGame = [report] {
        LoadServerGame();
        if (report)
            report("game " + MultiDef.MapName + " seed " +
                   std::to_string(uint32_t(MultiDef.RndSeed)));
    };
    server.Hooks.GameStep = [] { return StepServerGame(kTicksPerPass); };
    server.Hooks.CloseGame = [report] {
        if (Loaded && report) report("game ended: " + ServerGameDigest());
        CloseServerGame();
    };
}

} // namespace kelm::dedi
