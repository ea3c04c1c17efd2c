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
#include "render/hires_timer.h"
#include "lua/lua_instance.h"
#include "render/ogl.h"

#include <epoxy/gl.h>

namespace kelm {

namespace {

bool firstFrame = true;

} // namespace

bool UIDrawTick() {
    // One frame through the renderer; the frame also refreshes the system timer. Without a
    // display there is nothing to draw but the clock still runs.
    if (OGL && OGL->IsCreated()) {
        if (firstFrame) {
            OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, true);
            OGL->QuadBegin2D(0, 0);
            firstFrame = false;
        }
        OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, true);
        OGL->QuadBegin2D(0, 0);
        glEnable(GL_BLEND);
        MainShaderUse();
        DefaultShaderUse();
        glDisable(GL_BLEND);
        OGL->EndFrame();
    } else {
        SystemTimer->Refresh();
    }
    LUAManager().Tick(SystemTimer->GetFPS(), SystemTimer->GetAverageFPS(),
                      SystemTimer->FrameTime());
    // Without a picture the loop waits for messages instead of spinning.
    return OGL && OGL->IsCreated();
}

void BindFrontEndSteps(TKelmInitSteps& s) {
    s.InitDirectDraw = InitDirectDraw;
    s.HideSystemCursor = [] {
        if (HlavniOknoHW) HlavniOknoHW->ShowCursor(false);
    };
    s.KGUIStart = KGUIStart;
    s.TESTBUILD_KGUI = [] { TESTBUILD_KGUI(ScrWidth, ScrHeight); };
    s.RefreshFrameTimers = [] { SystemTimer->ResetRefresh(); };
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
}

} // namespace kelm
