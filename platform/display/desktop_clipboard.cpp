// The desktop's clipboard over SDL2 video; see desktop_clipboard.h.
#include "platform/display/desktop_clipboard.h"

#include <SDL.h>

namespace kelm::platform {

namespace {

bool Available() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool SetText(const std::string& utf8) {
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string GetText() {
    // SDL hands over its own copy, which must go back through SDL_free; the string takes the bytes
    // first, and a null becomes an empty text.
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

bool HasText() {
    return SDL_HasClipboardText() == SDL_TRUE;
}

// The functions are matched by position, so their order matters.
const DesktopClipboardAccess kAccess{Available, SetText, GetText, HasText};

} // namespace

const DesktopClipboardAccess& SdlDesktopClipboard() {
    return kAccess;
}

} // namespace kelm::platform
