// The display start and end; see display.h.
#include "front/display.h"

#include "core/diag/debug_log.h"
#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "front/app_quit.h"
#include "front/dx_controls.h"
#include "front/fps_limiter.h"
#include "front/game_sound.h"
#include "render/ogl.h"

#include <algorithm>

namespace kelm {

// Brings up the renderer, window and desktop control, adapts them when settings change and takes
// them down again. The start goes from renderer to window to context and then to the controls and
// mouse pictures; the end releases the texture and controls before the context. The functions
// share the window through HlavniOknoHW, which may be null, and NeedFullScreenReset pairs
// SetDisplayMode with ResetDisplayMode.
bool NeedFullScreenReset = false;

namespace {

// Whether the window has a caption: only a window that does not cover the screen.
bool Captioned() {
    return WindowBorder && !WindowFullScreen;
}

} // namespace

void InitDirectDraw() {
    CreateOpenGL(0.1, 40000.0, 45.0);
    platform::WindowOptions options;
    options.title = AppTitle.empty() ? "Kelmfront" : AppTitle;
    options.width = ScrWidth;
    options.height = ScrHeight;
    options.fullScreen = VOkne && WindowFullScreen;
    options.border = WindowBorder;
    options.centered = true;
    platform::Window* window = nullptr;
    OGL->CreateWindow(options, window);
    // Stored before the display mode is changed, because SetDisplayMode does nothing without it.
    HlavniOknoHW = window;
    if (window)
        OGL->Init(window, SetPFD(PFD_GAME_FLAGS, 32, 16, 0), ScrWidth, ScrHeight,
                  static_cast<uint8_t>(QV_MultiSample));
    // A window that covers the screen changes the screen to its own size.
    if (VOkne && WindowFullScreen) SetDisplayMode(ScrWidth, ScrHeight);
    if (OGL->IsCreated()) {
        OGL->SetVSync(!EnableNOVSYNC);
        OGL->BeginFrame(0x4100, false);
        OGL->EndFrame();
    }
    DebugLog(LOG_DX, "InitDirectDraw: " + std::to_string(ScrWidth) + "x" +
                         std::to_string(ScrHeight) +
                         (HlavniOknoHW && HlavniOknoHW->Headless() ? " (no display)" : "") +
                         (OGL->IsCreated()
                              ? " on " + platform::DisplayName() + "; " + OGL->PresentationReport()
                              : std::string()));
    Inicializace(HlavniOknoHW);
    InicializaceSfx();
    InitDXSurfaces();
    // Made after InitDXSurfaces, which therefore has no desktop to invalidate on this first run.
    Desktop = TDXControl::Create<TDXDesktop>(nullptr, 0, 0, ScrWidth, ScrHeight);
    Desktop->Show();
    // The mouse texture exists only with a created context, so MouseSurf stays null without one.
    if (OGL->IsCreated()) MouseSurf = std::make_unique<TOGL_Texture>();
    InitMouses();
    SetMouseIm(0);
}

int32_t InitDXSurfaces() {
    DebugLog(LOG_DX, "(Re)initializing primary & back surfaces.");
    DebugLog(LOG_DX, std::string(VOkne ? "Running in window. ReqScrDim:"
                                       : "Running in FullScreen mode. ReqScrDim:") +
                         std::to_string(ScrWidth) + "x" + std::to_string(ScrHeight));
    if (Desktop) Desktop->Invalidate();
    return 0;
}

void KillMainWindow() {
    // Cleared first, so nothing reaches the window through it during the teardown; the window to
    // destroy is taken from OGL instead.
    HlavniOknoHW = nullptr;
    // The texture goes while its context still exists.
    MouseSurf.reset();
    Desktop.reset();
    if (OGL) {
        platform::Window* window = OGL->Window();
        // The context goes before its window.
        OGL->Finish();
        OGL->KillWindow(window);
        DestroyOpenGL();
    }
}

void SetDisplayMode(int32_t width, int32_t height) {
    // The desktop's own size: the screen is (or goes back) as the desktop has it.
    const platform::Point screen = platform::PrimaryScreenSize();
    // On a 1920x1080 desktop a request for 1920x1080 thus changes no mode and only undoes an
    // earlier change.
    if (width == screen.x && height == screen.y) {
        ResetDisplayMode();
        return;
    }
    if (!HlavniOknoHW) return;
    // Set before the attempt, so even a refused mode is followed by a reset later.
    NeedFullScreenReset = true;
    if (!HlavniOknoHW->SetDisplayMode(width, height))
        DebugLog(LOG_DX, "SetDisplayMode: no display mode of " + std::to_string(width) + "x" +
                             std::to_string(height));
}

void ResetDisplayMode() {
    if (!NeedFullScreenReset) return;
    // Cleared first, so a second call does nothing until SetDisplayMode sets it again.
    NeedFullScreenReset = false;
    if (HlavniOknoHW) HlavniOknoHW->ResetDisplayMode(VOkne && WindowFullScreen);
}

int32_t ChangeCoopLevel() {
    platform::Window* window = HlavniOknoHW;
    // The screen's mode is settled first, since the placing below measures the screen.
    if (WindowFullScreen)
        SetDisplayMode(ScrWidth, ScrHeight);
    else
        ResetDisplayMode();
    if (window) {
        window->SetBorder(Captioned());
        if (VOkne && !WindowFullScreen) {
            window->SetSize(ScrWidth, ScrHeight);
            // Centred when asked, and when the new size would reach past the screen where the
            // window stands.
            const platform::Point screen = platform::PrimaryScreenSize();
            const platform::Point at = window->Position();
            // On a screen 1920 wide, a window at x 200 and 1800 wide would end at 2000, so it
            // moves to (1920 - 1800) / 2 = 60. A window larger than the screen is placed at 0, not
            // at a negative position that would hide its caption.
            if (CenterWindow || at.x + ScrWidth > screen.x || at.y + ScrHeight > screen.y)
                window->SetPosition(std::max((screen.x - ScrWidth) / 2, 0),
                                    std::max((screen.y - ScrHeight) / 2, 0));
        }
    }
    if (OGL) OGL->Resize(ScrWidth, ScrHeight);
    if (Desktop) {
        // The new size goes in before InitDXSurfaces invalidates the desktop, so the redraw covers
        // the new area.
        Desktop->Width = ScrWidth;
        Desktop->Height = ScrHeight;
    }
    return InitDXSurfaces();
}

void SetBPPEnd() {
    // Must run before KillMainWindow: without the window ResetDisplayMode clears the flag but
    // restores nothing.
    if (WindowFullScreen) ResetDisplayMode();
}

} // namespace kelm
