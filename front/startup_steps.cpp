// The front end's start-up bindings; see startup_steps.h.
#include "front/startup_steps.h"

#include "core/diag/crash_report.h"
#include "core/diag/exe_map.h"
#include "core/startup/app_exit.h"
#include "front/display.h"
#include "front/front_end.h"
#include "front/game_screen.h"
#include "front/msg_loop.h"
#include "front/start_objects.h"
#include "kgui/kgui_start.h"
#include "lua/profile_script.h"
#include "net/multi.h"
#include "render/lua_instance.h"

#include <chrono>

namespace kelm {

namespace {

std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();

} // namespace

bool UIDrawTick() {
    auto now = std::chrono::steady_clock::now();
    double frameTime = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    LUAManager().Tick(0, 0, frameTime);
    return false;
}

void BindFrontEndSteps(TKelmInitSteps& s) {
    s.InitDirectDraw = InitDirectDraw;
    s.HideSystemCursor = [] {
        if (HlavniOknoHW) HlavniOknoHW->ShowCursor(false);
    };
    s.KGUIStart = KGUIStart;
    s.TESTBUILD_KGUI = [] { TESTBUILD_KGUI(ScrWidth, ScrHeight); };
    s.RefreshFrameTimers = [] { lastFrame = std::chrono::steady_clock::now(); };
    s.CreateGameScreen = [](int32_t w, int32_t h) {
        GameScreen = std::make_unique<TGameScreen>(w, h);
    };
    s.RunLua = [](const std::string& statement) {
        if (LUAScript) LUAScript->ToLua(statement);
    };
    s.MsgLoop = MsgLoop;
    s.HideActiveForm = HideActiveForm;
    s.ForgetActiveForm = ForgetActiveForm;
    s.Uklid = Uklid;
    s.FreeGameScreen = [] { GameScreen.reset(); };
    s.KGUIClose = KGUIClose;
    s.CloseMainLua = [] {
        if (LUAScript) LUAScript->Close();
    };
    s.FreeCustomTextures = FreeCustomTextures;
    s.KillWindow = KillMainWindow;
    s.SetBPPEnd = SetBPPEnd;
}

void FrontModuleInitialization() {
    if (!LUAScript) LUAScript = std::make_unique<TLuaInstance>();
    // Every profile switch from now on reaches the interface scripts.
    InstallProfileScripts();
    RegisterFrontThreadErrors();
    UIDrawTickProc = UIDrawTick;
    SetBPPEndProc = SetBPPEnd;
    BindFrontEndSteps(KelmInitSteps());
    InstallFrontStartHooks();
    // The crash report shows the multiplayer object's state.
    CrashGameInfoHooks.push_back([](TCrashGameInfo& g) {
        if (Multi) g.Joined = Multi->Joined();
    });
}

} // namespace kelm
