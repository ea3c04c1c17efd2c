// The front end's shutdown parts; see front_end.h.
#include "front/front_end.h"

#include "core/diag/debug_log.h"
#include "core/sound/sound_system.h"

namespace kelm {

TDXForm* ActiveForm = nullptr;

bool HideActiveForm() {
    if (!ActiveForm) return false;
    ActiveForm->Visible = false;
    ActiveForm = nullptr;
    return true;
}

void ForgetActiveForm() {
    ActiveForm = nullptr;
}

void Uklid(bool normalEnd) {
    if (!normalEnd) return;
    DebugLog(LOG_DX, "Desktop.Hide");
    if (Sound) Sound->SetSfxEnabled(false);
}

void FreeCustomTextures() {}

} // namespace kelm
