// The display start and end; see display.h.
#include "front/display.h"

#include "core/diag/debug_log.h"
#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "front/game_sound.h"
#include "render/ogl_renderer.h"

namespace kelm {

void InitDirectDraw() {
    platform::WindowOptions options;
    options.title = AppTitle.empty() ? "Kelmfront" : AppTitle;
    options.width = ScrWidth;
    options.height = ScrHeight;
    options.fullScreen = VOkne && WindowFullScreen;
    options.border = WindowBorder;
    options.centered = true;
    Renderer = std::make_unique<TOGL>(options);
    HlavniOknoHW = Renderer->Window();
    DebugLog(LOG_DX, "InitDirectDraw: " + std::to_string(ScrWidth) + "x" +
                         std::to_string(ScrHeight) +
                         (HlavniOknoHW && HlavniOknoHW->Headless() ? " (no display)" : ""));
    Inicializace(HlavniOknoHW);
    InicializaceSfx();
}

void KillMainWindow() {
    HlavniOknoHW = nullptr;
    if (Renderer) {
        Renderer->KillWindow();
        Renderer.reset();
    }
}

void SetBPPEnd() {}

} // namespace kelm
