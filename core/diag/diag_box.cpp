// Message boxes of the diagnostics; see diag_box.h.
#include "core/diag/diag_box.h"

#include "platform/dialog.h"

namespace kelm {

// Picks the platform icon for the kind, with anything but Information and Warning shown as an
// error, and opens a task-modal box with just an OK button.
void ShowDiagBox(const std::string& caption, const std::string& text, DiagBoxKind kind) {
    uint32_t icon = kind == DiagBoxKind::Information ? platform::MB_ICONINFORMATION
                    : kind == DiagBoxKind::Warning   ? platform::MB_ICONWARNING
                                                     : platform::MB_ICONERROR;
    platform::MessageBox(text, caption, platform::MB_OK | icon | platform::MB_TASKMODAL);
}

} // namespace kelm
