// The main window's procedure and the frame procedure; see main_window.h.
#include "front/main_window.h"

#include "core/diag/debug_log.h"
#include "core/sound/sound_system.h"
#include "core/startup/app_exit.h"
#include "core/startup/cpu_usage.h"
#include "core/startup/global_init.h"
#include "core/startup/global_routines.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/startup/lang_load.h"
#include "core/startup/profile.h"
#include "core/text/custom_save.h"
#include "drawing/object_layer.h"
#include "front/app_quit.h"
#include "front/custom_settings.h"
#include "front/dx_controls.h"
#include "front/fake_forms.h"
#include "front/fps_limiter.h"
#include "front/game_screen.h"
#include "front/game_sound.h"
#include "front/interface_actions.h"
#include "front/mouse_limit.h"
#include "front/saved_game_list.h"
#include "front/sequence.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_start.h"
#include "kgui/kgui_window_input.h"
#include "lua/game_lua.h"
#include "net/lockstep.h"
#include "net/multi.h"
#include "net/steam.h"
#include "pictures/screenshot.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "render/frame_digest.h"
#include "render/ogl.h"
#include "session/game_clock.h"
#include "sound/game_music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>

namespace kelm {

bool KGUI_Do_Quit = false;
bool DoGameScreenCommand = false;
int32_t GameScreenCommand = 0;
bool KGUIRestartRequested = false;
bool JOINROOM_AFTER_KGUI_RESTART = false;
bool IgnoreKeyboard = false;
bool g_bActive = true;
bool KGUI_IS_RESTARTING = false;
std::unique_ptr<TTickTimerSystem> FPSTimer;
std::string FPSSTR;
bool ShowMemStat = false;
std::function<bool(uint32_t key)> CommandPanelShortcutHook;
std::vector<std::function<void(double frameTime)>> FrameServiceHooks;
std::function<void()> KGUIRestartHook;
std::function<void(uint32_t ms)> FirstFrameLogHook;
std::function<void()> ToggleHudHook;
std::function<int32_t()> GameTickHook;

namespace {

// Virtual keys the window procedure looks at.
constexpr uint32_t VK_CANCEL = 0x03;
constexpr uint32_t VK_TAB = 0x09;
constexpr uint32_t VK_RETURN = 0x0D;
constexpr uint32_t VK_X = 0x58;
constexpr uint32_t VK_MENU = 0x12;
constexpr uint32_t VK_LEFT = 0x25;
constexpr uint32_t VK_UP = 0x26;
constexpr uint32_t VK_RIGHT = 0x27;
constexpr uint32_t VK_DOWN = 0x28;
constexpr uint32_t VK_SPACE = 0x20;
constexpr uint32_t VK_PRIOR = 0x21;
constexpr uint32_t VK_NEXT = 0x22;
constexpr uint32_t VK_F6 = 0x75;
constexpr uint32_t VK_F7 = 0x76;
constexpr uint32_t VK_F8 = 0x77;
constexpr uint32_t VK_F10 = 0x79;
constexpr uint32_t VK_F11 = 0x7A;
constexpr uint32_t VK_F12 = 0x7B;

// The program's start, for the start-up time of the first frame.
const uint64_t kProgramStart = platform::GetTickCount64();
bool firstFrameLogged = false;
// A logging run notes what became of the frames every so often: a picture that never reaches
// the screen shows in the log as frames not presented, a hidden window or a context drawing
// elsewhere. While a game runs it notes too how much of the map view the frames drew again: a
// still screen draws only what moves, and a frame that draws more costs time though every
// picture comes out the same.
constexpr uint64_t kFrameReportMs = 10000;
uint64_t lastFrameReportMs = 0;
uint64_t reportedPresented = 0, reportedKept = 0, reportedLeftOut = 0;
U_objdraw::TRedrawTotals reportedRedraw;

// A report covers one of these alone: the state's change ends the report's period.
enum class TFramePeriod { NoGame, Running, Paused };
TFramePeriod reportedPeriod = TFramePeriod::NoGame;

TFramePeriod CurrentFramePeriod() {
    if (!GameRunning) return TFramePeriod::NoGame;
    return GamePaused ? TFramePeriod::Paused : TFramePeriod::Running;
}

// "12.3": tenths of a whole, rounded down.
std::string Tenths(int64_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void ReportFrames(uint64_t now) {
    if (!LogsEnabled || !UseLogsInFinal || !OGL) return;
    const std::string when = lastFrameReportMs == 0
                                 ? "up to the first menu frame"
                                 : "in the last " + std::to_string(now - lastFrameReportMs) + " ms";
    const uint64_t presented = OGL->FramesPresented(), kept = OGL->FramesKeptInFrameBuffer(),
                   leftOut = FrameDigest.LeftOutCount();
    DebugLog(LOG_DX, "Frames " + when + ": " + std::to_string(presented - reportedPresented) +
                         " presented, " + std::to_string(kept - reportedKept) +
                         " kept in a frame buffer, " + std::to_string(leftOut - reportedLeftOut) +
                         " left out as still; " + OGL->PresentationReport());
    const U_objdraw::TRedrawTotals& redraw = U_objdraw::redrawn_totals;
    if (reportedPeriod != TFramePeriod::NoGame) {
        const int64_t frames = redraw.frames - reportedRedraw.frames,
                      rects = redraw.rects - reportedRedraw.rects,
                      pixels = redraw.pixels - reportedRedraw.pixels,
                      view = redraw.view_pixels - reportedRedraw.view_pixels;
        std::string line = "Map view " + when +
                           (reportedPeriod == TFramePeriod::Paused ? ", paused: " : ", running: ") +
                           std::to_string(frames) + " frames drew " + std::to_string(rects) +
                           " rectangles again";
        if (frames > 0)
            line += ", " + Tenths(rects * 10 / frames) + " a frame, " +
                    std::to_string(pixels / frames) + " of the view's " +
                    std::to_string(view / frames) + " pixels a frame";
        DebugLog(LOG_DX, line);
    }
    reportedPresented = presented;
    reportedKept = kept;
    reportedLeftOut = leftOut;
    reportedRedraw = redraw;
    reportedPeriod = CurrentFramePeriod();
    lastFrameReportMs = now;
}

bool QuadInit = false;
uint32_t TimePoslClear = 0;
// The memory statistics last shown by the frame counter, and when they were gathered.
std::string MemStatText;
uint32_t MemStatTime = 0;

std::string Padded(int64_t value, size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), '0');
    return text;
}

// The window's accelerators: Alt+X closes the window (not while a modal form waits for its
// answer); Alt+Enter does nothing. True when the key was one of them.
bool Accelerator(const platform::Message& msg) {
    if (!(msg.lParam & platform::kAltHeldBit)) return false;
    switch (msg.wParam) {
    case VK_X:
        if (ActiveForm && ActiveForm->IsModal) return false;
        if (HlavniOknoHW) HlavniOknoHW->Post(platform::WM_CLOSE);
        return true;
    case VK_RETURN:
        return true;
    default:
        return false;
    }
}

void HandleKeyDown(const platform::Message& msg) {
    if (Accelerator(msg)) return;
    const uint32_t key = static_cast<uint32_t>(msg.wParam);
    const bool mapShown = GameScreenForm && GameScreenForm->FVisible;
    const bool focus = KGUIDesktop && KGUI_KeyboardEle;
    if (!focus && mapShown && CommandPanelShortcutHook && CommandPanelShortcutHook(key)) return;
    KGUI_WindowMessage(msg);
    if (IgnoreKeyboard) return;
    // Tab held with an arrow key nudges the window 8 pixels that way.
    if (key >= VK_LEFT && key <= VK_DOWN && platform::KeyHeld(VK_TAB)) {
        if (HlavniOknoHW) {
            const platform::Point at = HlavniOknoHW->Position();
            const int32_t dx = key == VK_LEFT ? -8 : key == VK_RIGHT ? 8 : 0;
            const int32_t dy = key == VK_UP ? -8 : key == VK_DOWN ? 8 : 0;
            HlavniOknoHW->SetPosition(at.x + dx, at.y + dy);
        }
        return;
    }
    const uint32_t mods = platform::ModifierKeys();
    const bool ctrl = (mods & 4u) != 0, alt = (mods & 2u) != 0;
    if (ctrl && !alt) {
        switch (key) {
        case VK_F8:
            // The game screen's interface toggle belongs to the game screen's keys.
            if (!DeveloperMode && ToggleHudHook) ToggleHudHook();
            return;
        case VK_CANCEL:
            platform::FatalAppExit("Bye!");
        case VK_F11:
            if (LUAScript) LUAScript->ToLuaQueue("FROMQV_F11_TOGGLE();");
            return;
        case VK_F12:
            ScreenshotKey(true);
            return;
        default:
            break;
        }
    }
    switch (key) {
    case VK_F6:
    case VK_F7:
        return;
    case VK_F8:
        if (Desktop) Desktop->Invalidate();
        return;
    case VK_F12:
        ScreenshotKey(false);
        return;
    default:
        if (!Desktop) return;
        if (replay_mode && key != VK_F10 && key != VK_PRIOR && key != VK_NEXT && key != VK_SPACE)
            return;
        Desktop->HandleMsg(msg.message, msg.wParam, msg.lParam);
        return;
    }
}

} // namespace

uint32_t TTickTimerSystem::RefreshTick(bool noTick) {
    const int64_t now = Counter();
    if (FoldTimeTicks == 0) FoldTimeTicks = now;
    TickTime += static_cast<double>(now - FoldTimeTicks) / static_cast<double>(Frequency());
    FoldTimeTicks = now;
    if (!noTick) ++Ticks;
    if (TickTime >= 1.0) {
        TickTime -= 1.0;
        TicksL = Ticks;
        Ticks = 0;
        if (TickTime >= 1.0) TickTime = 0; // a stall
    }
    return Ticks;
}

std::string FrameCounterText(int32_t frames_per_second, int32_t averageFps, uint32_t ticksPerSecond,
                             int32_t gameTick, const TFrameCounterExtras& extras) {
    std::string text;
    // The text is a short string: each part is cut to its 255 characters as it is added.
    const auto add = [&text](const std::string& part) {
        text += part;
        if (text.size() > 255) text.resize(255);
    };
    add("FPS: " + Padded(frames_per_second, 4) + " AFPS: " + Padded(averageFps, 4) +
        " TPS: " + Padded(ticksPerSecond, 4));
    if (extras.cpuUsage)
        add(" CPU: " + Padded(std::lrint(std::clamp(*extras.cpuUsage, 0.0f, 1e6f)), 3) + "%");
    add(" tck: " + Padded(gameTick, 4));
    add(extras.multiplayer);
    add(extras.memory);
#if defined(KELM_DEBUG_BUILD) && KELM_DEBUG_BUILD
    add(" !!!FULL DEBUG MODE!!!");
#endif
    return text;
}

void UpdateFPSText() {
    const uint32_t now = platform::GetTickCount();
    if (now == TimePoslClear) return;
    if (now - TimePoslClear > 2000) TimePoslClear = now;
    try {
        TFrameCounterExtras extras;
        if (aCounter) extras.cpuUsage = wsGetCpuUsage(aCounter.get(), now);
        if (Multiplayer) extras.multiplayer = MultiDebugString;
        if (ShowMemStat) {
            // The statistics are gathered at most every two seconds and repeated between.
            if (MemStatText.empty() || now - MemStatTime >= 2000) {
                MemStatText = TM ? TM->GetAlocated() : TMemoryStatus().GetAlocated();
                MemStatTime = now;
            }
            extras.memory = MemStatText;
        }
        FPSSTR = FrameCounterText(
            SystemTimer ? SystemTimer->GetFPS() : 0, SystemTimer ? SystemTimer->GetAverageFPS() : 0,
            FPSTimer ? FPSTimer->GetTicks() : 0, GameTickHook ? GameTickHook() : 0, extras);
    } catch (...) {
        // The counter is a courtesy; a failure keeps the last text.
    }
}

void QV_SetCursorPos() {
    TKGUI_Element* cursor = KGUIDesktop ? KGUIDesktop->FCursor : nullptr;
    if (!cursor) return;
    if (HlavniOknoHW) LastMousePos = HlavniOknoHW->CursorPos();
    // Without a cursor picture the element would draw as a plain square: the system's arrow
    // stays in its place then.
    const bool picture = MouseSurf && MouseSurf->TextureID() != 0;
    cursor->SetVisible(picture && !KGUI_HideMouse);
    if (!picture) return;
    if (cursor->FTextures[0].ID != static_cast<int32_t>(MouseSurf->TextureID())) {
        cursor->SetTextureID(MouseSurf->TextureID(), MouseSurf->W(), MouseSurf->H(),
                             MouseSurf->AW(), MouseSurf->AH());
        cursor->SetWidth(MouseSurf->W());
        cursor->SetHeight(MouseSurf->H());
    }
    cursor->SetXYWH(LastMousePos.x - CrXOfs, LastMousePos.y - CrYOfs, cursor->FW, cursor->FH);
}

void MainWndProc(const platform::Message& msg) {
    switch (msg.message) {
    case platform::WM_CLOSE:
        // A modal form is ended by its own answer, not by closing the window.
        if (ActiveForm && ActiveForm->IsModal) return;
        DebugLog(LOG_DX, "wm_close");
        BeginAutoShutdown();
        if (HlavniOknoHW) HlavniOknoHW->Post(platform::WM_QUIT);
        return;
    case platform::WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        HandleKeyDown(msg);
        return;
    case platform::WM_KEYUP:
    case WM_SYSKEYUP:
        KGUI_WindowMessage(msg);
        if (!IgnoreKeyboard && Desktop) Desktop->HandleMsg(msg.message, msg.wParam, msg.lParam);
        return;
    case platform::WM_ACTIVATEAPP:
        g_bActive = msg.wParam == 1 || msg.wParam == 2 || VOkne;
        // An Alt held while another window took the focus is released.
        if (g_bActive && HlavniOknoHW) HlavniOknoHW->Post(platform::WM_KEYUP, VK_MENU, 0);
        return;
    case platform::WM_MOUSELEAVE:
        MouseTracked = false;
        if (LimitMouse) DoLimitMouse(HlavniOknoHW);
        return;
    case platform::WM_CHAR:
        if (msg.wParam > 0xFFFF) return;
        KGUI_WindowMessage(msg);
        if (!IgnoreKeyboard && Desktop) Desktop->HandleMsg(msg.message, msg.wParam, msg.lParam);
        return;
    default:
        break;
    }
    if (msg.message >= platform::WM_MOUSEMOVE && msg.message <= platform::WM_XBUTTONUP) {
        if (LimitMouse) MouseTracked = true;
        LastMousePos = {static_cast<int32_t>(static_cast<uint32_t>(msg.lParam) & 0xFFFF),
                        static_cast<int32_t>((static_cast<uint32_t>(msg.lParam) >> 16) & 0xFFFF)};
        const bool gui = KGUIDesktop != nullptr;
        // A press or release over no element of the GUI reaches the forms (the game's map).
        const bool taken = KGUI_WindowMessage(msg);
        if ((!gui || !taken || msg.message == platform::WM_MOUSEMOVE) && Desktop)
            Desktop->HandleMsg(msg.message, msg.wParam, msg.lParam);
    }
}

TGuiRestartSteps GuiRestartSteps;

void GuiRestartStopMusic() {
    DisableMenuMusic = true;
    if (Sound) Sound->StopAll();
    MusicTick(true);
    DisableMenuMusic = false;
    KGUI_HideMouse = false;
}

void GuiRestartReload() {
    LoadCustomSettings(false);
    InitLang();
    InicializaceSfx();
    CustomSaveManager().Clear();
}

void GuiRestartSwitchProfile() {
    SwitchProfile(Profile2(), u"");
}

bool UIDrawTick() {
    if (KGUI_Do_Quit) {
        KGUI_Do_Quit = false;
        SignalAppExit();
        return false;
    }
    if (DoGameScreenCommand) {
        DoGameScreenCommand = false;
        if (GameScreenForm) GameScreenForm->FormCommand(GameScreenCommand);
    }
    // The scripts' multiplayer switch: the client's socket opens or closes between frames.
    if (NeedMultiRunningChanged) {
        NeedMultiRunningChanged = false;
        if (NewMultiRunning != multi_running && Multi) {
            if (NewMultiRunning) {
                if (Multi->InitMulti()) multi_running = true;
            } else {
                Multi->DoneMulti();
                multi_running = false;
            }
        }
    }
    if (FPSTimer) FPSTimer->Refresh();
    if (Desktop) Desktop->InternalPaint();
    UpdateFPSText();
    // Asked by the console (kgui_debug) or through the GUI library (the settings, a mod).
    if (KGUIRestartRequested || KGUI_Restart_Check(false)) {
        // The scripts' dialogs go with their GUI; while a dialog's loop still runs, the restart
        // waits for it to end.
        if (FakeForms_ForceClose()) {
            KGUIRestartRequested = true;
            return true;
        }
        KGUIRestartRequested = false;
        // The saved-game list's previews wait in elements of the GUI that goes.
        SSaveGames.FSaves.clear();
        SSaveGames.FLoadTextures.clear();
        // A running game ends first: the GUI it draws into goes.
        if (GameRunning && GameScreenForm) {
            end_of_mission = -4;
            KGUI_IS_RESTARTING = true;
            GameScreenForm->Idle();
            KGUI_IS_RESTARTING = false;
        }
        // The sequence plays on an element of the GUI that goes.
        SequenceFile.reset();
        if (LUAScript) LUAScript->ToLua("FROMQV_KGUI_RESTART();");
        if (OGL && OGL->IsCreated()) {
            // One black frame while the GUI is made again.
            OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, true);
            OGL->QuadBegin2D(0, 0);
            DrawColouredQuadRGBA(0, 0, static_cast<float>(ScrWidth), static_cast<float>(ScrHeight),
                                 0, 0, 0, 1);
            OGL->EndFrame();
        }
        KGUI_HideMouse = false;
        if (GuiRestartSteps.GuiRestartStopMusic) GuiRestartSteps.GuiRestartStopMusic();
        if (GuiRestartSteps.GuiRestartReload) GuiRestartSteps.GuiRestartReload();
        if (KGUIRestartHook) KGUIRestartHook();
        if (FPSTimer) {
            FPSTimer->Refresh();
            FPSTimer->Refresh();
        }
        if (GuiRestartSteps.GuiRestartSwitchProfile) GuiRestartSteps.GuiRestartSwitchProfile();
        return true;
    }
    // The join the mod switch interrupted goes on in the new mod's GUI.
    if (JOINROOM_AFTER_KGUI_RESTART) {
        JOINROOM_AFTER_KGUI_RESTART = false;
        if (Multi && !multi_running && Multi->InitMulti()) multi_running = true;
        if (LUAScript) LUAScript->ToLua(JoinStatement());
    }
    const bool drawing = OGL && OGL->IsCreated();
    // A picture that stands still is not drawn again until something changes (see
    // render/frame_digest.h); the clock and everything after the picture run on. The game
    // screen's map tells of its own changes: a frame that would upload them is drawn.
    if (drawing && QuadInit && !MapPictureWaiting() &&
        FrameDigest.MaySkip(platform::GetTickCount64())) {
        SystemTimer->Refresh();
        FrameDigest.Skipped(SystemTimer->FrameTime());
        if (LimitMouse2) DoLimitMouse2();
    } else if (drawing) {
        if (!QuadInit) {
            OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, true);
            OGL->QuadBegin2D(0, 0);
            QuadInit = true;
        }
        OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, true);
        OGL->QuadBegin2D(0, 0);
        glEnable(GL_BLEND);
        MainShaderUse();
        if (Desktop) Desktop->InternalOGLPaint();
        if (LimitMouse2) DoLimitMouse2();
        if (HlavniOknoHW) LastMousePos = HlavniOknoHW->CursorPos();
        if (KGUIDesktop) KGUIDesktop->Draw(false);
        DefaultShaderUse();
        glDisable(GL_BLEND);
        OGL->EndFrame();
    } else if (SystemTimer) {
        // Without a picture the clock still runs.
        SystemTimer->Refresh();
    }
    // The first frame after the GUI started and ran its start script: the menu's.
    if (!firstFrameLogged && LUAScript && LUAScript->IsOpen()) {
        firstFrameLogged = true;
        const uint32_t ms = static_cast<uint32_t>(platform::GetTickCount64() - kProgramStart);
        DebugLog(LOG_TIMES, "First menu frame after " + std::to_string(ms) + " ms");
        if (FirstFrameLogHook) FirstFrameLogHook(ms);
        ReportFrames(platform::GetTickCount64());
    } else if (firstFrameLogged && drawing && LogsEnabled && UseLogsInFinal) {
        const uint64_t now = platform::GetTickCount64();
        if (now - lastFrameReportMs >= kFrameReportMs || CurrentFramePeriod() != reportedPeriod)
            ReportFrames(now);
    }
    const double frameTime = SystemTimer ? SystemTimer->FrameTime() : 0.0;
    // The GUI's hover hint shows once the pointer has rested long enough on its element.
    if (KGUIDesktop) KGUIDesktop->ActiveHintTimer(frameTime);
    LUAManager().Tick(SystemTimer ? SystemTimer->GetFPS() : 0,
                      SystemTimer ? SystemTimer->GetAverageFPS() : 0, frameTime);
    for (const auto& service : FrameServiceHooks)
        if (service) service(frameTime);
    if (!DisableFpsCounter && LUAScript)
        LUAScript->ToLua("FROMQV_FPSCOUNTER(" + TLUA::SafeAnsiString(FPSSTR) + ")");
    Steam_RunFrame(frameTime);
    if (!SteamFirstFrame && IsSteamInitialized) {
        SteamFirstFrame = true;
        if (LUAScript) LUAScript->ToLua("FROMQV_STEAM_FIRSTFRAME();");
    }
    // Without a picture the loop waits for messages instead of spinning.
    return drawing;
}

} // namespace kelm
