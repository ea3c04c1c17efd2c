// The application host's engine; see host_engine.h.
#include "programs/kguiapp/host_engine.h"

#include "core/diag/debug_log.h"
#include "front/textures/custom_textures.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_start.h"
#include "kgui/kgui_window_input.h"
#include "lua/game_lua.h"
#include "platform/clock.h"
#include "programs/kguiapp/custom_saves_lua.h"
#include "programs/kguiapp/dll_bridge.h"
#include "programs/kguiapp/host_lua.h"
#include "render/hires_timer.h"
#include "render/ogl.h"
#include "render/renderer.h"
#include "sound/oal_sound_system.h"
#include "video/ogl_video.h"

#include <epoxy/gl.h>

namespace kelm {

// Drives the application host from window creation to shutdown. Start sets up the renderer, sound,
// video and GUI and hands the library its callbacks; Run then alternates between window messages
// and frames until FQuit is set. A frame draws the desktop, restarts the GUI if asked, and passes
// the frame time to the scripts, hints and films. Shutdown takes everything down in an order that
// keeps each part alive while others still need it.
std::unique_ptr<TKGUIAPP_Engine> Engine;
bool HostCursorVisible = true;
bool DisplayModeChanged = false;

namespace {

// Renderer parameters of the host: a double-buffered window of 32-bit colour and 16-bit depth.
constexpr uint32_t kHostPixelFlags = 37;

// Turns a double click into a full press and release with the same parameters, so the GUI sees an
// ordinary click at the same spot.
void ForwardWithButton(const platform::Message& msg, uint32_t down, uint32_t up) {
    KGUI_WindowMessage({down, msg.wParam, msg.lParam});
    KGUI_WindowMessage({up, msg.wParam, msg.lParam});
}

} // namespace

void HostWndProc(const platform::Message& msg) {
    // Input that arrives before the desktop exists or after it is closed is dropped.
    if (!KGUIDesktop) return;
    switch (msg.message) {
    case platform::WM_LBUTTONDBLCLK:
        ForwardWithButton(msg, platform::WM_LBUTTONDOWN, platform::WM_LBUTTONUP);
        return;
    case platform::WM_RBUTTONDBLCLK:
        ForwardWithButton(msg, platform::WM_RBUTTONDOWN, platform::WM_RBUTTONUP);
        return;
    // The middle button is not the scripts'.
    case platform::WM_MBUTTONDOWN:
    case platform::WM_MBUTTONUP:
        return;
    default:
        KGUI_WindowMessage(msg);
    }
}

TKGUIAPP_Engine::~TKGUIAPP_Engine() {
    Shutdown();
}

void TKGUIAPP_Engine::Start(int32_t width, int32_t height) {
    CreateOpenGL(0.1, 40000.0, 45.0);
    platform::WindowOptions options;
    options.title = "kguiapp";
    options.width = width;
    options.height = height;
    options.border = false;
    options.centered = false;
    OGL->CreateWindow(options, FWindow);
    if (!FWindow) return;
    FWindow->SetPosition(0, 0);
    FWindow->SetTitle("KGUI SDK v1.0");
    OGL->Init(FWindow, SetPFD(kHostPixelFlags, 32, 16, 0), width, height, 0);
    if (OGL->IsCreated()) OGL->SetVSync(false);
    // Set only once there is a window, since Shutdown does nothing without it.
    FStarted = true;
    // Without a sound device the scripts' sounds stay silent.
    OALInitialization();
    CreateVideoManager();
    // The library receives the host's callbacks before its start export runs, and that export runs
    // only after KGUIStart has set up the GUI it builds on.
    AppLibrary.DLL_SEND_BRIDGE(HostRunLua, HostRegisterLuaFunction, HostPumpMessages,
                               FWindow->NativeHandle(), FWindow->NativeHandle());
    KGUIStart(OGL->GetWidth(), OGL->GetHeight(), false);
    AppLibrary.DLL_KGUI_START();
    FWindow->SetVisible(true);
    // A timer that already exists is kept.
    if (!SystemTimer) SystemTimer = std::make_unique<THiRes_Timer>();
    DebugLog(LOG_DX, "kguiapp: started " + std::to_string(width) + "x" + std::to_string(height));
}

// What the scripts of a closed GUI made: their films, sounds and textures.
void TKGUIAPP_Engine::FreeScriptMedia() {
    // Either manager may be missing, for example when there is no sound device.
    if (OGL_Video_Manager) OGL_Video_Manager->Clear();
    if (OALSoundSystem) OALSoundSystem->Clear();
    FreeCustomTextures();
    ForgetHostTextures();
}

void TKGUIAPP_Engine::Run() {
    while (!FQuit && FWindow) {
        try {
            PumpMessages();
            // Checked again after the messages so that no frame is drawn once the window was told
            // to close.
            if (FQuit) break;
            Frame();
        } catch (const std::exception& e) {
            // A fault that passed the error system costs one pass, not the program.
            DebugLog(LOG_GRERROR, std::string("kguiapp: ") + e.what());
        }
        // The pause lies outside the try block, so a fault that returns in every pass does not
        // turn the loop into a busy one.
        platform::Sleep(1);
    }
}

int32_t TKGUIAPP_Engine::PumpMessages() {
    if (!FWindow) return 0;
    platform::Message msg;
    while (FWindow->Peek(msg)) {
        if (msg.message == platform::WM_QUIT || msg.message == platform::WM_CLOSE) {
            // Closing only sets the flag; the remaining messages are still drained, and the window
            // itself lives until Shutdown.
            FQuit = true;
            continue;
        }
        HostWndProc(msg);
    }
    return 0;
}

void TKGUIAPP_Engine::Frame() {
    if (OGL && OGL->IsCreated()) {
        OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, true);
        OGL->QuadBegin2D(0, 0);
        if (KGUIDesktop) {
            glEnable(GL_BLEND);
            MainShaderUse();
            KGUIDesktop->Draw(false);
            DefaultShaderUse();
            glDisable(GL_BLEND);
        }
        OGL->QuadEnd2D();
        OGL->EndFrame();
    } else if (SystemTimer) {
        // Without a working renderer no frame is drawn, so the timer is advanced here to keep time
        // running for the scripts below.
        SystemTimer->Refresh();
    }
    // The restart waits until the frame has ended, so the desktop is not replaced while it is
    // being drawn. The old scripts' media are freed before the new GUI starts, or the new scripts'
    // own would be freed with them.
    if (KGUI_Restart_Check(true)) {
        HostCursorVisible = true;
        FreeScriptMedia();
        KGUIStart(OGL->GetWidth(), OGL->GetHeight(), false);
        AppLibrary.DLL_KGUI_START();
    }
    const double frameTime = SystemTimer ? SystemTimer->FrameTime() : 0.0;
    LUAManager().Tick(SystemTimer ? SystemTimer->GetFPS() : 0,
                      SystemTimer ? SystemTimer->GetAverageFPS() : 0, frameTime);
    if (KGUIDesktop) KGUIDesktop->ActiveHintTimer(frameTime);
    if (OGL_Video_Manager) OGL_Video_Manager->Idle(frameTime);
    if (OALSoundSystem) OALSoundSystem->Tick();
}

void TKGUIAPP_Engine::CheckResize() {
    if (!FWindow || !OGL) return;
    const int32_t w = FWindow->Width(), h = FWindow->Height();
    // Nothing happens while the sizes agree, so the script variables are set only on a real
    // change; 800 x 600 runs "ScrWidth=800;ScrHeight=600;".
    if (OGL->GetWidth() == w && OGL->GetHeight() == h) return;
    OGL->Resize(w, h);
    if (KGUIDesktop) {
        KGUIDesktop->SetWidth(w);
        KGUIDesktop->SetHeight(h);
        HostRunLua(
            ("ScrWidth=" + std::to_string(w) + ";ScrHeight=" + std::to_string(h) + ";").c_str());
    }
}

void TKGUIAPP_Engine::Shutdown() {
    if (!FStarted) return;
    // Cleared first, so the destructor's call after an explicit Shutdown returns at once.
    FStarted = false;
    FreeScriptMedia();
    KGUIClose();
    if (LUAScript) LUAScript->Close();
    // The saves go after the Lua state is closed, because scripts may use their handles until
    // then.
    ResetCustomSaves();
    FreeVideoManager();
    OALFinalization();
    // The display mode is restored while the window still exists, as the call goes through it.
    if (DisplayModeChanged && FWindow) FWindow->ResetDisplayMode(false);
    DisplayModeChanged = false;
    if (OGL) {
        // The window is fetched before Finish and destroyed after it, so the renderer ends while
        // its window is still there.
        platform::Window* window = OGL->Window();
        OGL->Finish();
        OGL->KillWindow(window);
        DestroyOpenGL();
    }
    FWindow = nullptr;
}

} // namespace kelm
