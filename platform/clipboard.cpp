// The clipboard over SDL2, with a process-local store while SDL video is not running.
#include "platform/clipboard.h"

#include <SDL.h>
#include <mutex>

namespace kelm::platform {

namespace {

std::mutex localMutex;
std::string localText;
bool localHasText = false;

} // namespace

bool DesktopClipboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool SetClipboardText(const std::string& utf8) {
    if (DesktopClipboard() && SDL_SetClipboardText(utf8.c_str()) == 0) return true;
    std::lock_guard<std::mutex> lock(localMutex);
    localText = utf8;
    localHasText = true;
    return true;
}

std::string GetClipboardText() {
    if (DesktopClipboard()) {
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        SDL_free(text);
        return result;
    }
    std::lock_guard<std::mutex> lock(localMutex);
    return localHasText ? localText : std::string();
}

bool ClipboardHasText() {
    if (DesktopClipboard()) return SDL_HasClipboardText() == SDL_TRUE;
    std::lock_guard<std::mutex> lock(localMutex);
    return localHasText && !localText.empty();
}

} // namespace kelm::platform
