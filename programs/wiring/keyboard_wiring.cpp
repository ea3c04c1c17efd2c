// The keyboard state for the programs with a window; see keyboard_wiring.h.
#include "programs/wiring/keyboard_wiring.h"

#include "core/input/key_codes.h"
#include "platform/display/window.h"

namespace kelm {

void WireKeyboardState() {
    CapsLockState = platform::CapsLockKeyState;
}

} // namespace kelm
