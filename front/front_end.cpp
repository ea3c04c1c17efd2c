// The front end's shutdown parts; see front_end.h.
#include "front/front_end.h"

#include "core/diag/debug_log.h"
#include "core/sound/sound_system.h"
#include "front/dx_controls.h"

namespace kelm {

bool HideActiveForm() {
    if (!ActiveForm) return false;
    TDXForm* form = ActiveForm;
    form->IsModal = false;
    form->Hide();
    // A form that would not hide is forgotten, so the shutdown cannot loop on it.
    if (ActiveForm == form) ActiveForm = nullptr;
    return true;
}

void ForgetActiveForm() {
    ActiveForm = nullptr;
}

void Uklid(bool normalEnd) {
    if (!normalEnd) return;
    DebugLog(LOG_DX, "Desktop.Hide");
    if (Desktop) Desktop->Hide();
    if (Sound) Sound->SetSfxEnabled(false);
}

} // namespace kelm
