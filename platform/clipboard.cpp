// The clipboard: the desktop's through the installed access, else a process-local store.
#include "platform/clipboard.h"

#include <atomic>
#include <mutex>

namespace kelm::platform {

namespace {

// Each call decides afresh which store serves it, and nothing carries text from one store to the
// other. localMutex guards localText and localHasText only; the installed access is swapped
// through an atomic pointer, and its functions run without that lock.
std::mutex localMutex;
std::string localText;
bool localHasText = false;
std::atomic<const DesktopClipboardAccess*> desktop{nullptr};

// The desktop's clipboard when it is installed and reachable now, else null.
const DesktopClipboardAccess* Desktop() {
    // Loaded once, so the tests and the returned pointer concern the same access even if another
    // thread swaps it meanwhile.
    const DesktopClipboardAccess* access = desktop.load();
    return access && access->Available && access->Available() ? access : nullptr;
}

} // namespace

const DesktopClipboardAccess* SetDesktopClipboardAccess(const DesktopClipboardAccess* access) {
    return desktop.exchange(access);
}

bool DesktopClipboard() {
    return Desktop() != nullptr;
}

bool SetClipboardText(const std::string& utf8) {
    // When the desktop's SetText returns false, the text falls through to the local store, so
    // every path returns true.
    if (const DesktopClipboardAccess* access = Desktop(); access && access->SetText(utf8))
        return true;
    std::lock_guard<std::mutex> lock(localMutex);
    localText = utf8;
    localHasText = true;
    return true;
}

std::string GetClipboardText() {
    if (const DesktopClipboardAccess* access = Desktop()) return access->GetText();
    std::lock_guard<std::mutex> lock(localMutex);
    return localHasText ? localText : std::string();
}

bool ClipboardHasText() {
    if (const DesktopClipboardAccess* access = Desktop()) return access->HasText();
    std::lock_guard<std::mutex> lock(localMutex);
    // A stored empty string counts as no text.
    return localHasText && !localText.empty();
}

} // namespace kelm::platform
