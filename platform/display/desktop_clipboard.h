// The desktop's clipboard over SDL2 video; the window installs it when it brings SDL video up.
#pragma once

#include "platform/clipboard.h"

namespace kelm::platform {

const DesktopClipboardAccess& SdlDesktopClipboard();

} // namespace kelm::platform
