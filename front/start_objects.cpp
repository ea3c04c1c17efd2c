// The front end's start objects (see start_objects.h).
#include "front/start_objects.h"

#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/language_choice.h"
#include "core/startup/mod_qvps.h"
#include "drawing/object_frame.h"
#include "faces/interface/unit_faces.h"
#include "front/comm_panel.h"
#include "front/custom_particles.h"
#include "front/dialogs_init.h"
#include "front/particle_lua.h"
#include "pictures/screenshot.h"
#include "platform/qt/clipboard_image.h"
#include "render/image_decoders.h"
#include "rules/custom_animation.h"

namespace kelm {

// Holds the font name for the text layer, hands screenshot pixels to the desktop's clipboard and
// runs the front end's cleanup calls in one fixed sequence at the end of the run.
std::string TextLayerFontName;

// TextLayerFontName is empty until this has run. JapMode is read at the moment of the call, so a
// later change of it needs another call.
void ChooseTextLayerFont() {
    TextLayerFontName = JapMode ? "fonts\\Arial Unicode MS 12,0" : "fonts\\ADMUI3Lg10x10";
}

void CopyScreenshotToClipboard(int32_t width, int32_t height, const std::vector<uint8_t>& bgra) {
    platform::SetClipboardImage({width, height, bgra});
}

void FreeStartObjects() {
    FreeCustomParticleLUA();
    FreeCustomAnimations();
    free_registrations();
    CommPanelFree();
    FreeDialogs();
    UnloadModQVPs();
}

} // namespace kelm
