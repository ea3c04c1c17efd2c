// Message boxes through SDL2, standard error or the terminal, and the recording test double.
#include "platform/dialog.h"

#include "platform/ascii_text.h"
#include "platform/library.h"

#include <SDL.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace kelm::platform {

namespace {

std::mutex scriptMutex;
ScopedDialogScript* activeScript = nullptr;

const char* ButtonName(int32_t id) {
    switch (id) {
    case IDOK:
        return "OK";
    case IDCANCEL:
        return "Cancel";
    case IDABORT:
        return "Abort";
    case IDRETRY:
        return "Retry";
    case IDIGNORE:
        return "Ignore";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    }
    return "?";
}

bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

bool DisplayAvailable() {
    if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) return false;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
        return false;
    return true;
}

// The game separates a message's parts with CR (and CR LF); shown anywhere but a Windows box a
// bare CR would put the next part over the last one, so every break becomes a line feed.
std::string LineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void WriteToStderr(const std::string& rawText, const std::string& caption, uint32_t flags) {
    const std::string text = LineBreaks(rawText);
    const char* kind = "";
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        kind = "error: ";
        break;
    case MB_ICONWARNING:
        kind = "warning: ";
        break;
    }
    std::fprintf(stderr, "[%s] %s%s\n", caption.c_str(), kind, text.c_str());
    std::fflush(stderr);
}

// Asks on the terminal: the first letter of a button's name picks it; an empty line or the end
// of input takes the default.
int32_t AskOnTerminal(uint32_t flags) {
    std::vector<int32_t> buttons = DialogButtons(flags);
    int32_t def = DialogDefaultAnswer(flags);
    for (;;) {
        std::string prompt;
        for (int32_t b : buttons) {
            if (!prompt.empty()) prompt += "/";
            std::string name = ButtonName(b);
            prompt += b == def ? "[" + name + "]" : name;
        }
        std::fprintf(stderr, "%s? ", prompt.c_str());
        std::fflush(stderr);
        std::string line;
        if (!std::getline(std::cin, line)) return def;
        size_t p = line.find_first_not_of(" \t\r");
        if (p == std::string::npos) return def;
        const char c = AsciiLowerChar(line[p]);
        for (int32_t b : buttons)
            if (AsciiLowerChar(ButtonName(b)[0]) == c) return b;
    }
}

// SDL's message box, from the SDL the program's windows loaded or, in a program without windows
// (a command-line tool), loaded at its first box: such a program starts without SDL and the
// many libraries SDL needs. Null when SDL cannot be loaded.
using SdlShowMessageBoxFunction = int (*)(const SDL_MessageBoxData*, int*);
SdlShowMessageBoxFunction SdlShowMessageBox() {
    // Kept loaded to the process's end, as a box may come while the program ends.
    static const SharedLibrary* const sdl = SharedLibrary::Open("libSDL2-2.0.so.0").release();
    return sdl ? sdl->Function<SdlShowMessageBoxFunction>("SDL_ShowMessageBox") : nullptr;
}

int32_t ShowWithSdl(const std::string& text, const std::string& caption, uint32_t flags,
                    bool& shown) {
    std::vector<int32_t> buttons = DialogButtons(flags);
    int32_t def = DialogDefaultAnswer(flags);
    std::vector<SDL_MessageBoxButtonData> data;
    for (int32_t b : buttons) {
        SDL_MessageBoxButtonData d{};
        d.buttonid = b;
        d.text = ButtonName(b);
        if (b == def) d.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (b == IDCANCEL || (b == IDNO && buttons.size() == 2))
            d.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        data.push_back(d);
    }
    SDL_MessageBoxData box{};
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        box.flags = SDL_MESSAGEBOX_ERROR;
        break;
    case MB_ICONWARNING:
        box.flags = SDL_MESSAGEBOX_WARNING;
        break;
    default:
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        break;
    }
    box.title = caption.c_str();
    const std::string message = LineBreaks(text);
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    int hit = -1;
    const SdlShowMessageBoxFunction show = SdlShowMessageBox();
    shown = show && show(&box, &hit) == 0;
    // Closing the box without a button answers as Escape would.
    if (shown && hit < 0)
        hit = buttons.size() == 1 ? buttons[0] : (flags & 0xF) == MB_YESNO ? IDNO : IDCANCEL;
    return hit;
}

} // namespace

std::vector<int32_t> DialogButtons(uint32_t flags) {
    switch (flags & 0xF) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

int32_t DialogDefaultAnswer(uint32_t flags) {
    std::vector<int32_t> buttons = DialogButtons(flags);
    size_t index = (flags >> 8) & 0xF;
    return index < buttons.size() ? buttons[index] : buttons[0];
}

bool DialogsMustNotWait() {
    return EnvSet("CI") || EnvSet("KELM_NO_DIALOGS");
}

bool DialogReachesAPerson() {
    return !DialogsMustNotWait() &&
           (DisplayAvailable() || (isatty(STDIN_FILENO) && isatty(STDERR_FILENO)));
}

int32_t MessageBox(const std::string& text, const std::string& caption, uint32_t flags) {
    {
        std::lock_guard<std::mutex> lock(scriptMutex);
        if (activeScript) return activeScript->Answer(text, caption, flags);
    }
    if (!DialogsMustNotWait() && DisplayAvailable()) {
        bool shown = false;
        int32_t answer = ShowWithSdl(text, caption, flags, shown);
        if (shown) return answer;
    }
    WriteToStderr(text, caption, flags);
    if (DialogButtons(flags).size() > 1 && !DialogsMustNotWait() && isatty(STDIN_FILENO) &&
        isatty(STDERR_FILENO))
        return AskOnTerminal(flags);
    return DialogDefaultAnswer(flags);
}

ScopedDialogScript::ScopedDialogScript(std::deque<int32_t> answers) : answers_(std::move(answers)) {
    std::lock_guard<std::mutex> lock(scriptMutex);
    previous_ = activeScript;
    activeScript = this;
}

ScopedDialogScript::~ScopedDialogScript() {
    std::lock_guard<std::mutex> lock(scriptMutex);
    activeScript = previous_;
}

// Called with scriptMutex held.
int32_t ScopedDialogScript::Answer(const std::string& text, const std::string& caption,
                                   uint32_t flags) {
    int32_t answer = DialogDefaultAnswer(flags);
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    boxes_.push_back(RecordedDialog{text, caption, flags, answer});
    return answer;
}

} // namespace kelm::platform
