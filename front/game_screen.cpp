// The game screen; see game_screen.h.
#include "front/game_screen.h"

#include "core/diag/debug_log.h"
#include "core/startup/app_exit.h"
#include "core/startup/kelm_init.h"
#include "front/main_window.h"
#include "lua/game_lua.h"
#include "platform/clock.h"
#include "render/hires_timer.h"
#include "session/game_clock.h"

#include <cmath>

namespace kelm {

std::unique_ptr<TGameScreen> GameScreen;
TGameLoopHooks GameLoopHooks;
std::string change_map_request;
bool GamePausedByUser = false;
bool SynchroTicks = false;
bool DisableGameScreenIdle = false;
int32_t MultiTickLength = 29;
uint32_t next_tick = 0;
std::function<uint32_t()> GameLoopClock = [] { return platform::GetTickCount(); };
std::function<void(uint32_t ms)> GameLoopSleep = [](uint32_t ms) { platform::Sleep(ms); };

namespace {

bool GameWasPaused = false;
double ScrollTickTime = 0;
constexpr int32_t ScrollSpeed = 10;

bool InMultiplayer() {
    return IsMultiplayerHook && IsMultiplayerHook();
}

} // namespace

int32_t TickTimeOfSpeed(int32_t speed) {
    if (speed < 0 || speed > 7) speed = 4;
    return static_cast<int32_t>(std::lround(1000.0 / game_speeds[speed]));
}

bool TGameWindow::HandleEvent(TDXEvent& event) {
    if (event.IsMouseEv) {
        MouseX = event.X;
        MouseY = event.Y;
    }
    return event.IsMouseEv;
}

void TGameScreen::FormCreate() {
    TDXForm::FormCreate();
    Enabled = true;
    CanDraw = false;
    GameWindow = TDXControl::Create<TGameWindow>(this, 0, 0, Width, 0);
}

void TGameScreen::Done() {
    GameWindow.reset();
}

void TGameScreen::FormShow() {
    CanDraw = true;
    if (GameWindow) {
        GameWindow->Height = Height;
        GameWindow->FullDrawCount = 2;
    }
}

void TGameScreen::FormHide() {
    CanDraw = false;
}

void TGameScreen::ToggleHud() {
    HUDVIS = !HUDVIS;
    if (GameWindow) GameWindow->FullDrawCount = 2;
}

int32_t TGameScreen::TickSchedule() {
    static int32_t skipped = 0;
    const bool multi = InMultiplayer();
    uint32_t now = GameLoopClock();
    if (static_cast<int32_t>(now - next_tick) < 0) {
        if (multi && !MoreMultiFPS)
            GameLoopSleep(10);
        else if (SystemTimer && SystemTimer->GetAverageFPS() >= 200)
            GameLoopSleep(1);
        now = GameLoopClock();
    }
    if (tick <= 3) {
        next_tick = now;
        skipped = 0;
    }
    int32_t tickTime = TickTimeOfSpeed(current_speed);
    if (Timedemo) tickTime = 1;
    if (multi) tickTime = MultiTickLength;
    int32_t ran = 0;
    if (static_cast<int32_t>(now - next_tick) >= 0) {
        for (;;) {
            if (FPSTimer) FPSTimer->RefreshTick(false);
            uint32_t waited = 0;
            if (multi && GameLoopHooks.MultiWaitForTick) {
                const uint32_t before = GameLoopClock();
                if (!GameLoopHooks.MultiWaitForTick()) break;
                waited = GameLoopClock() - before;
            }
            next_tick += static_cast<uint32_t>(tickTime) + waited;
            if (GameLoopHooks.DoGameTick) GameLoopHooks.DoGameTick();
            ++ran;
            if (end_of_mission != 0) return ran;
            if (FirstGameTick) {
                if (HlavniOknoHW) HlavniOknoHW->ShowCursor(false);
                FirstGameTick = false;
                DebugLog(LOG_DX, "Game screen: first game tick");
            }
            const uint32_t akt_tick = GameLoopClock();
            if (static_cast<int32_t>(akt_tick - next_tick) < 0 || SynchroTicks || Timedemo) break;
            if (++skipped > max_skipped) {
                // The backlog is dropped: at most 16 ticks run in one pass.
                next_tick = akt_tick;
                break;
            }
        }
    }
    skipped = 0;
    return ran;
}

void TGameScreen::Idle() {
    if (!GameRunning) {
        if (FPSTimer) FPSTimer->RefreshTick(true);
        return;
    }
    if (GameWindow) GameWindow->FullDrawCount = 2;
    if (Enabled && end_of_mission != 0) {
        if (GameLoopHooks.CloseGame) GameLoopHooks.CloseGame();
        GameRunning = false;
        Hide();
        if (GameLoopHooks.LeaveGameHook) GameLoopHooks.LeaveGameHook();
        return;
    }
    if (InMultiplayer() && !Enabled && end_of_mission != 0 && ActiveForm && ActiveForm->FVisible &&
        ActiveForm->IsModal) {
        ActiveForm->ModalResult = 486;
        return;
    }
    if (!change_map_request.empty()) {
        const std::string map = std::move(change_map_request);
        change_map_request.clear();
        if (GameLoopHooks.ChangeMap) GameLoopHooks.ChangeMap(map);
        return;
    }
    if (DisableGameScreenIdle) {
        if (FPSTimer) FPSTimer->RefreshTick(true);
        return;
    }
    if (GamePaused) GameWasPaused = true;
    if (GameWasPaused && !GamePaused) {
        GameWasPaused = false;
        next_tick = GameLoopClock();
    }
    int32_t ran = 0;
    if (!GamePaused) ran = TickSchedule();
    // The map scrolls in steps of 10 ms of frame time, each step told 15 ms.
    ScrollTickTime += (FPSTimer ? FPSTimer->FrameTime() : 0) * 1000.0;
    while (ScrollTickTime >= ScrollSpeed) {
        if (GameLoopHooks.DoScrollTick) GameLoopHooks.DoScrollTick(ScrollSpeed + ScrollSpeed / 2);
        ScrollTickTime -= ScrollSpeed;
    }
    if (FVisible && (ran > 0 || GamePaused) && GameLoopHooks.DoDrawTick) GameLoopHooks.DoDrawTick();
    const uint32_t now = GameLoopClock();
    if (now - PoslST > 300) {
        PoslST = now;
        if (GameLoopHooks.SoundTick) GameLoopHooks.SoundTick();
    }
    if (GameLoopHooks.RefreshInterface) GameLoopHooks.RefreshInterface();
    KGUI_SpeedChange();
}

void KGUI_SpeedChange() {
    static int32_t lastSent = -1;
    if (current_speed == lastSent) return;
    lastSent = current_speed;
    if (LUAScript) LUAScript->ToLua("FROMQV_SETSPEED(7," + std::to_string(current_speed) + ")");
}

void TGameScreen::FormCommand(int32_t command) {
    switch (command) {
    case 927: // pause
        if (!InMultiplayer()) {
            GamePaused = !GamePaused;
            GamePausedByUser = GamePaused;
        }
        break;
    case 592: // back to the menus
        if (GameLoopHooks.CloseGame) GameLoopHooks.CloseGame();
        GameRunning = false;
        Hide();
        if (GameLoopHooks.LeaveGameHook) GameLoopHooks.LeaveGameHook();
        break;
    default:
        break;
    }
}

void StartGameScreen() {
    if (!GameScreen) return;
    GameRunning = true;
    end_of_mission = 0;
    GameScreen->FirstGameTick = true;
    GameScreen->FirstDrawTick = true;
    next_tick = GameLoopClock();
    GameScreen->Show();
    DebugLog(LOG_DX, "Game screen started");
}

} // namespace kelm
