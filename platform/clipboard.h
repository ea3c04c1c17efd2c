// The clipboard. Text is UTF-8: while the game's window is up it is the desktop's clipboard (the
// display installs it, platform/display/window.h); before that, and in headless runs, the text is
// kept inside the process so that copy and paste between the game's own fields still work.
// Pictures: platform/qt/clipboard_image.h.
#pragma once

#include <string>

namespace kelm::platform {

bool SetClipboardText(const std::string& utf8);
// Empty when the clipboard holds no text.
std::string GetClipboardText();
bool ClipboardHasText();
// Whether the text goes to the desktop's clipboard (a display is up), not the process's own.
bool DesktopClipboard();

// The desktop's clipboard as the display reaches it; each call may be made from any thread.
struct DesktopClipboardAccess {
    bool (*Available)() = nullptr; // whether the desktop can be reached now
    bool (*SetText)(const std::string& utf8) = nullptr;
    std::string (*GetText)() = nullptr;
    bool (*HasText)() = nullptr;
};
// Installs the desktop's clipboard (nullptr: the process's own only) and returns the one it
// replaces. The access must outlive every clipboard call.
const DesktopClipboardAccess* SetDesktopClipboardAccess(const DesktopClipboardAccess* access);

} // namespace kelm::platform
