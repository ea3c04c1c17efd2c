// The clipboard. Text is UTF-8: while the game's window (SDL video) is up it is the desktop's
// clipboard; before that, and in headless runs, the text is kept inside the process so that copy
// and paste between the game's own fields still work. Pictures: platform/qt/clipboard_image.h.
#pragma once

#include <string>

namespace kelm::platform {

bool SetClipboardText(const std::string& utf8);
// Empty when the clipboard holds no text.
std::string GetClipboardText();
bool ClipboardHasText();
// Whether the text goes to the desktop's clipboard (a display is up), not the process's own.
bool DesktopClipboard();

} // namespace kelm::platform
