// The game's window over SDL2; see window.h.
#include "platform/display/window.h"

#include "platform/display/desktop_clipboard.h"
#include "platform/utf.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace kelm::platform {

namespace {

// videoOk and wakeEvent are set once by InitVideo, for whichever thread comes first; call_once
// makes the others wait until both values are in place.
std::once_flag videoOnce;
bool videoOk = false;
uint32_t wakeEvent = 0;

void InitVideo() {
    std::call_once(videoOnce, [] {
        // SDL reads the hint while it starts, so it has to be set before SDL_InitSubSystem.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // the game handles SIGINT/SIGTERM itself
        // Once SDL video is up, text copied goes to the desktop.
        SetDesktopClipboardAccess(&SdlDesktopClipboard());
        // Mesa's software rasteriser starts a thread per core; the game's frames are small
        // work, which a few threads draw in time for far less processor time than many, each
        // woken for every frame. A count the user set stays.
        ::setenv("LP_NUM_THREADS", "2", 0);
        videoOk = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        // SDL returns the highest 32-bit number when it has no event type left; Post tests for
        // that before it uses wakeEvent.
        wakeEvent = SDL_RegisterEvents(1);
    });
}

// Several SDL keys may share one vk, such as both Shift keys, so a search from vk to key must look
// at every row.
struct KeyPair {
    int32_t sdl;
    uint32_t vk;
};

// One table from SDL key codes to the Windows virtual-key numbers that key bindings and the
// interface scripts compare against.
const KeyPair kKeys[] = {
    {SDLK_BACKSPACE, 0x08},
    {SDLK_TAB, 0x09},
    {SDLK_CLEAR, 0x0C},
    {SDLK_KP_CLEAR, 0x0C},
    {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},
    {SDLK_LSHIFT, 0x10},
    {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11},
    {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},
    {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},
    {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},
    {SDLK_END, 0x23},
    {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},
    {SDLK_UP, 0x26},
    {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},
    {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},
    {SDLK_0, 0x30},
    {SDLK_1, 0x31},
    {SDLK_2, 0x32},
    {SDLK_3, 0x33},
    {SDLK_4, 0x34},
    {SDLK_5, 0x35},
    {SDLK_6, 0x36},
    {SDLK_7, 0x37},
    {SDLK_8, 0x38},
    {SDLK_9, 0x39},
    {SDLK_a, 0x41},
    {SDLK_b, 0x42},
    {SDLK_c, 0x43},
    {SDLK_d, 0x44},
    {SDLK_e, 0x45},
    {SDLK_f, 0x46},
    {SDLK_g, 0x47},
    {SDLK_h, 0x48},
    {SDLK_i, 0x49},
    {SDLK_j, 0x4A},
    {SDLK_k, 0x4B},
    {SDLK_l, 0x4C},
    {SDLK_m, 0x4D},
    {SDLK_n, 0x4E},
    {SDLK_o, 0x4F},
    {SDLK_p, 0x50},
    {SDLK_q, 0x51},
    {SDLK_r, 0x52},
    {SDLK_s, 0x53},
    {SDLK_t, 0x54},
    {SDLK_u, 0x55},
    {SDLK_v, 0x56},
    {SDLK_w, 0x57},
    {SDLK_x, 0x58},
    {SDLK_y, 0x59},
    {SDLK_z, 0x5A},
    {SDLK_KP_0, 0x60},
    {SDLK_KP_1, 0x61},
    {SDLK_KP_2, 0x62},
    {SDLK_KP_3, 0x63},
    {SDLK_KP_4, 0x64},
    {SDLK_KP_5, 0x65},
    {SDLK_KP_6, 0x66},
    {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},
    {SDLK_KP_9, 0x69},
    {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},
    {SDLK_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_F1, 0x70},
    {SDLK_F2, 0x71},
    {SDLK_F3, 0x72},
    {SDLK_F4, 0x73},
    {SDLK_F5, 0x74},
    {SDLK_F6, 0x75},
    {SDLK_F7, 0x76},
    {SDLK_F8, 0x77},
    {SDLK_F9, 0x78},
    {SDLK_F10, 0x79},
    {SDLK_F11, 0x7A},
    {SDLK_F12, 0x7B},
    {SDLK_NUMLOCKCLEAR, 0x90},
    {SDLK_SCROLLLOCK, 0x91},
    {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},
    {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB},
    {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},
};

// With Num Lock off the keypad's digits and point are the navigation keys, and its 5 is the
// "clear" key, as on Windows.
const KeyPair kKeypadWithoutNumLock[] = {
    {SDLK_KP_0, 0x2D}, {SDLK_KP_1, 0x23}, {SDLK_KP_2, 0x28},      {SDLK_KP_3, 0x22},
    {SDLK_KP_4, 0x25}, {SDLK_KP_5, 0x0C}, {SDLK_KP_6, 0x27},      {SDLK_KP_7, 0x24},
    {SDLK_KP_8, 0x26}, {SDLK_KP_9, 0x21}, {SDLK_KP_PERIOD, 0x2E},
};

} // namespace

std::u16string TypedTextToUtf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        size_t length;
        if (DecodeUtf8(text, i, cp, length)) AppendUtf16(out, cp);
        // Bytes that do not decode add nothing but are still stepped over. This relies on
        // DecodeUtf8 setting a length of at least 1 on failure too; with 0 the loop would not end.
        i += length;
    }
    return out;
}

// Returns 0 for a key outside the table, and the event pump then makes no key message of it.
uint32_t VirtualKeyFromSdl(int32_t key) {
    for (const auto& k : kKeys)
        if (k.sdl == key) return k.vk;
    return 0;
}

uint32_t VirtualKeyFromSdl(int32_t key, uint16_t modifiers) {
    // The small table goes first only while Num Lock is off: keypad 8 then gives 0x26 and
    // otherwise 0x68. Keys missing from it, such as the keypad's plus, fall through to the main
    // table.
    if (!(modifiers & KMOD_NUM))
        for (const auto& k : kKeypadWithoutNumLock)
            if (k.sdl == key) return k.vk;
    return VirtualKeyFromSdl(key);
}

char16_t ControlCharFromSdl(int32_t key, uint16_t modifiers) {
    // Ctrl together with Alt types ordinary characters on some keyboard layouts (AltGr), so it
    // yields no control character.
    if (!(modifiers & KMOD_CTRL) || (modifiers & KMOD_ALT)) return 0;
    // SDL's letter codes are the lower-case ASCII codes, in one run: for v, 118 - 97 + 1 = 22.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<char16_t>(key - SDLK_a + 1);
    return 0;
}

// In milliseconds. The event pump does not use this value; it takes double clicks from SDL's own
// click count.
uint32_t GetDoubleClickTime() {
    return 500;
}

// Laid out like a Windows key state: 0x01 while the lock is on, 0x80 while the key is down, so
// 0x81 when both hold.
uint8_t CapsLockKeyState() {
    uint8_t state = (SDL_GetModState() & KMOD_CAPS) ? 0x01 : 0x00;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (keys && SDL_SCANCODE_CAPSLOCK < count && keys[SDL_SCANCODE_CAPSLOCK]) state |= 0x80;
    return state;
}

// The first call starts SDL video, whoever makes it. A failed start is remembered and not tried
// again.
bool DisplayAvailable() {
    InitVideo();
    return videoOk;
}

std::string DisplayName() {
    if (!DisplayAvailable()) return {};
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "?";
    // The X driver opens the display the environment names.
    if (name == "x11") {
        const char* display = std::getenv("DISPLAY");
        name += std::string(" ") + (display ? display : "?");
    }
    return name;
}

// Falls back to 1024 by 768 with no display or an unusable mode, so callers get a size above zero.
Point PrimaryScreenSize() {
    SDL_DisplayMode mode;
    if (DisplayAvailable() && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
        return {mode.w, mode.h};
    return {1024, 768};
}

// Takes SDL's button mask and modifiers as arguments instead of asking for the live state, so a
// message can describe the moment of its event.
uintptr_t MouseKeyFlags(uint32_t sdlButtons, uint16_t sdlModifiers) {
    uintptr_t flags = 0;
    if (sdlButtons & SDL_BUTTON(SDL_BUTTON_LEFT)) flags |= MK_LBUTTON;
    if (sdlButtons & SDL_BUTTON(SDL_BUTTON_RIGHT)) flags |= MK_RBUTTON;
    if (sdlButtons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) flags |= MK_MBUTTON;
    if (sdlModifiers & KMOD_SHIFT) flags |= MK_SHIFT;
    if (sdlModifiers & KMOD_CTRL) flags |= MK_CONTROL;
    return flags;
}

namespace {
// The modifier state of the last message taken from a window's queue; -1 before any.
std::atomic<int32_t> g_messageKeyState{-1};

// Shift is 1, Alt 2 and Ctrl 4, so Shift with Ctrl gives 5. ModifierKeys returns the same bits.
int32_t ModifierBits(uint16_t sdlModifiers) {
    return ((sdlModifiers & KMOD_SHIFT) ? 1 : 0) | ((sdlModifiers & KMOD_ALT) ? 2 : 0) |
           ((sdlModifiers & KMOD_CTRL) ? 4 : 0);
}
} // namespace

uint32_t ModifierKeys() {
    if (!DisplayAvailable()) return 0;
    // The state of the last message read wins over the live keyboard: a program that falls behind
    // would otherwise see a modifier as released before it handles the key pressed with it. The
    // live state serves until a message with a known state has been read.
    if (const int32_t synced = g_messageKeyState.load(); synced >= 0) return uint32_t(synced);
    const SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) ? 1u : 0u) | ((mod & KMOD_ALT) ? 2u : 0u) |
           ((mod & KMOD_CTRL) ? 4u : 0u);
}

bool KeyHeld(uint32_t virtualKey) {
    if (!DisplayAvailable()) return false;
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    if (!keys) return false;
    // Every key the number stands for (both Shift keys for VK_SHIFT, ...).
    for (const auto& k : kKeys) {
        if (k.vk != virtualKey) continue;
        // SDL's keyboard array is indexed by physical key, so the key code goes through the
        // current layout first. For 0x0D both Return and the keypad's Enter are tried.
        const SDL_Scancode code = SDL_GetScancodeFromKey(k.sdl);
        if (code > SDL_SCANCODE_UNKNOWN && code < count && keys[code]) return true;
    }
    return false;
}

// Finds the monitor that holds the point or, for a point outside them all, the nearest one. The
// result is an index into the list Monitors() returns, which has at least one entry.
int32_t MonitorAt(Point p) {
    const std::vector<MonitorInfo> list = Monitors();
    int32_t best = 0;
    int64_t bestDistance = INT64_MAX;
    for (size_t i = 0; i < list.size(); ++i) {
        const MonitorRect& r = list[i].Monitor;
        // The distance to the rectangle along one axis, 0 inside it. Right and Bottom lie one past
        // the last pixel, hence the + 1: with Right at 1920, x = 1919 is inside and x = 1920 is 1
        // away.
        const int64_t dx = p.x < r.Left ? r.Left - p.x : p.x >= r.Right ? p.x - r.Right + 1 : 0;
        const int64_t dy = p.y < r.Top ? r.Top - p.y : p.y >= r.Bottom ? p.y - r.Bottom + 1 : 0;
        // The squared distance is enough for comparing, and 64 bits leave room for the squares.
        const int64_t distance = dx * dx + dy * dy;
        // Strictly less, so the earlier monitor wins a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

std::vector<Point> DisplayModes() {
    std::vector<Point> modes;
    if (DisplayAvailable()) {
        // A negative count reports an error; the loop then does not run and the fallback below
        // fills the list.
        const int count = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode mode;
            // A size can appear more than once, because SDL also lists modes that differ only in
            // refresh rate or pixel format.
            if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
                modes.push_back({mode.w, mode.h});
        }
    }
    if (modes.empty()) modes.push_back(PrimaryScreenSize());
    return modes;
}

std::vector<MonitorInfo> Monitors() {
    std::vector<MonitorInfo> list;
    const int count = DisplayAvailable() ? SDL_GetNumVideoDisplays() : 0;
    for (int i = 0; i < count; ++i) {
        SDL_Rect bounds, usable;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        // The usable part leaves out areas such as task bars; where the system cannot tell, the
        // whole monitor counts as usable.
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
        MonitorInfo info;
        // SDL gives a position and a size, this rectangle wants edges: a monitor 1920 wide at x =
        // 1920 spans 1920 to 3840.
        info.Monitor = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
        info.Work = {usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
        info.Primary = i == 0;
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(i, &mode) == 0) info.RefreshRate = mode.refresh_rate;
        list.push_back(info);
    }
    // Without a display, one made-up primary monitor at the origin keeps the list from being
    // empty.
    if (list.empty()) {
        const Point size = PrimaryScreenSize();
        MonitorInfo info;
        info.Monitor = {0, 0, size.x, size.y};
        info.Work = info.Monitor;
        info.Primary = true;
        list.push_back(info);
    }
    return list;
}

std::unique_ptr<Window> Window::Create(const WindowOptions& options) {
    std::unique_ptr<Window> w(new Window());
    w->options_ = options;
    w->width_ = options.width;
    w->height_ = options.height;
    if (DisplayAvailable()) w->Recreate(0);
    // Without a system window the object can still serve as a message queue through Post, Peek and
    // Wait, but only if the caller agreed to that.
    if (!w->sdl_ && !options.allowHeadless) return nullptr;
    return w;
}

// Replaces the system window, as SDL wants flags like SDL_WINDOW_OPENGL at creation. Handles from
// NativeHandle die with the old window, while messages already queued stay. On failure sdl_ is
// null and the object goes on as a headless window.
bool Window::Recreate(uint32_t extraSdlFlags) {
    if (sdl_) SDL_DestroyWindow(sdl_);
    sdl_ = nullptr;
    sdlId_ = 0;
    // These counts describe one system window, so they start again with the new one.
    exposures_ = 0;
    hidings_ = 0;
    presses_ = 0;
    // visible_ and options_ hold what the setters last asked for, so the new window keeps its
    // title, size, border and visibility. The position is not kept; it is centred or left to the
    // system.
    Uint32 flags = (visible_ ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN) | extraSdlFlags;
    if (options_.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!options_.border) flags |= SDL_WINDOW_BORDERLESS;
    int pos = options_.centered ? SDL_WINDOWPOS_CENTERED : SDL_WINDOWPOS_UNDEFINED;
    sdl_ =
        SDL_CreateWindow(options_.title.c_str(), pos, pos, options_.width, options_.height, flags);
    if (sdl_) sdlId_ = SDL_GetWindowID(sdl_);
    return sdl_ != nullptr;
}

Window::~Window() {
    if (sdl_) SDL_DestroyWindow(sdl_);
}

// Wakes a waiting reader in two ways, because Wait blocks on the condition variable without a
// system window and inside SDL with one.
void Window::Post(const Message& msg) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(msg);
    }
    posted_.notify_all();
    if (sdl_ && wakeEvent != static_cast<uint32_t>(-1)) {
        SDL_Event e{};
        // The event carries nothing. It only ends SDL's wait, and the pump drops it in its default
        // case; the message itself is already in queue_.
        e.type = wakeEvent;
        SDL_PushEvent(&e);
    }
}

// Empties SDL's queue and turns events into messages. A case fills in m and the common end queues
// it; a message number left at 0 means there is nothing to queue.
void Window::PumpSystemEvents() {
    if (!sdl_) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        Message m;
        switch (e.type) {
        case SDL_QUIT:
            m.message = WM_CLOSE;
            break;
        case SDL_WINDOWEVENT:
            // Only the counters compare the window number; the messages below are made without it.
            if (e.window.windowID == sdlId_) {
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) ++exposures_;
                if (e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                    e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    ++hidings_;
            }
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                m.message = WM_CLOSE;
            else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
                m.message = WM_MOUSELEAVE;
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                m = {WM_ACTIVATEAPP, e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1u : 0u, 0};
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The stored size changes while pumping, so Width and Height may already be ahead
                // of a WM_SIZE that is still waiting in the queue.
                width_ = e.window.data1;
                height_ = e.window.data2;
                m = {WM_SIZE, 0, MakeLParam(width_, height_)};
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Mouse and text events do not bring the modifiers along, so the last key event's are
            // kept for them.
            heldMods_ = e.key.keysym.mod;
            if (uint32_t vk = VirtualKeyFromSdl(e.key.keysym.sym, e.key.keysym.mod))
                m = {e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, vk,
                     (e.key.repeat ? 0x40000001 : 1) |
                         ((e.key.keysym.mod & KMOD_ALT) ? kAltHeldBit : 0)};
            if (e.type == SDL_KEYDOWN) {
                // The control character follows its key down, as a Windows window gets it.
                if (char16_t ch = ControlCharFromSdl(e.key.keysym.sym, e.key.keysym.mod)) {
                    std::lock_guard lock(mutex_);
                    // m is about to be reused for the character, so the key message has to be
                    // queued here, with its key state, which the common end sets only on the
                    // message it queues itself.
                    if (m.message) {
                        m.keyState = ModifierBits(heldMods_);
                        queue_.push_back(m);
                    }
                    m = {WM_CHAR, ch, 1};
                }
            }
            break;
        case SDL_MOUSEMOTION:
            lastMouse_ = {e.motion.x, e.motion.y};
            // A motion event brings the full button mask, which also corrects the record if a
            // press or release was missed.
            heldButtons_ = e.motion.state;
            m = {WM_MOUSEMOVE, MouseKeyFlags(heldButtons_, heldMods_),
                 MakeLParam(e.motion.x, e.motion.y)};
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down && e.button.windowID == sdlId_) ++presses_;
            lastMouse_ = {e.button.x, e.button.y};
            uint32_t kind =
                e.button.button == SDL_BUTTON_LEFT     ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                : e.button.button == SDL_BUTTON_RIGHT  ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                : e.button.button == SDL_BUTTON_MIDDLE ? (down ? WM_MBUTTONDOWN : WM_MBUTTONUP)
                : e.button.button == SDL_BUTTON_X1 || e.button.button == SDL_BUTTON_X2
                    ? (down ? WM_XBUTTONDOWN : WM_XBUTTONUP)
                    : 0;
            // Goes into the high word of wParam: X2 gives 2 << 16, or 0x20000. The other buttons
            // leave it 0.
            const uintptr_t xButton = e.button.button == SDL_BUTTON_X1   ? 1
                                      : e.button.button == SDL_BUTTON_X2 ? 2
                                                                         : 0;
            const uint32_t bit = SDL_BUTTON(e.button.button);
            // Updated before the flags are built, so a press includes its own button and a release
            // no longer does: a lone left click sends MK_LBUTTON and then 0.
            heldButtons_ = down ? (heldButtons_ | bit) : (heldButtons_ & ~bit);
            // The second press of a double click is its own message.
            if (down && e.button.clicks >= 2 && kind == WM_LBUTTONDOWN) kind = WM_LBUTTONDBLCLK;
            if (down && e.button.clicks >= 2 && kind == WM_RBUTTONDOWN) kind = WM_RBUTTONDBLCLK;
            // A button with no Windows message leaves kind at 0 and is not queued, though it is
            // still recorded as held.
            if (kind)
                m = {kind, (xButton << 16) | MouseKeyFlags(heldButtons_, heldMods_),
                     MakeLParam(e.button.x, e.button.y)};
            break;
        }
        case SDL_TEXTINPUT: {
            // One WM_CHAR per UTF-16 unit of the typed text, as a Unicode window receives them.
            std::lock_guard lock(mutex_);
            // Queued directly, as one event can make several messages. m stays empty, so the
            // common end adds nothing.
            for (char16_t unit : TypedTextToUtf16(e.text.text))
                queue_.push_back({WM_CHAR, unit, 1, ModifierBits(heldMods_)});
            break;
        }
        case SDL_MOUSEWHEEL:
            // One notch is 120. For y = -2 the product is -240, and the unsigned shift leaves
            // 0xFF10 in the high word, which reads as -240 again in 16 bits. The position is that
            // of the last mouse event.
            m = {WM_MOUSEWHEEL,
                 (static_cast<uintptr_t>(static_cast<uint32_t>(e.wheel.y * 120) << 16)) |
                     MouseKeyFlags(heldButtons_, heldMods_),
                 MakeLParam(lastMouse_.x, lastMouse_.y)};
            break;
        default:
            break;
        }
        if (m.message) {
            // Taken now and not when the message is read, since further events in this same loop
            // may change heldMods_.
            m.keyState = ModifierBits(heldMods_);
            std::lock_guard lock(mutex_);
            queue_.push_back(m);
        }
    }
}

bool Window::Peek(Message& msg) {
    // Has to come before the lock, because the pump locks the same mutex for itself.
    PumpSystemEvents();
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    msg = queue_.front();
    queue_.pop_front();
    // From here on ModifierKeys answers for this message. A negative state means none is known and
    // leaves the earlier one in force.
    if (msg.keyState >= 0) g_messageKeyState = msg.keyState;
    return true;
}

bool Window::Wait(Message& msg, int timeoutMs) {
    using clock = std::chrono::steady_clock;
    // A fixed end point on a steady clock: repeated wake-ups do not stretch the wait, nor does a
    // change of the system time.
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (Peek(msg)) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        // Comes after the Peek, so a timeout of 0 still looks once. A remainder below one
        // millisecond rounds down to 0 and ends the wait.
        if (left.count() <= 0) return false;
        if (sdl_) {
            // The null pointer leaves the event in SDL's queue for the next Peek. Slices of at
            // most 50 ms bound the delay if Post could not push its wake event.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<int64_t>(left.count(), 50)));
        } else {
            std::unique_lock lock(mutex_);
            // The predicate is tested under the lock before sleeping, so a message posted since
            // the Peek above is not slept through.
            posted_.wait_for(lock, left, [this] { return !queue_.empty(); });
        }
    }
}

Point Window::CursorPos() const {
    if (sdl_) {
        int x = 0, y = 0, wx = 0, wy = 0;
        // Over the window the position of the last mouse event; the global query, which some X
        // servers answer from a stale cache, only for a mouse outside it.
        if (SDL_GetMouseFocus() == sdl_) {
            SDL_GetMouseState(&x, &y);
            return {x, y};
        }
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(sdl_, &wx, &wy);
        // Makes the screen position relative to the window; a mouse to the left of it or above it
        // gives negative values.
        return {x - wx, y - wy};
    }
    std::lock_guard lock(mutex_);
    return lastMouse_;
}

void Window::ShowCursor(bool show) {
    if (sdl_) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void Window::SetVisible(bool visible) {
    // Remembered even without a system window, so that Recreate applies it later.
    visible_ = visible;
    if (!sdl_) return;
    if (visible)
        SDL_ShowWindow(sdl_);
    else
        SDL_HideWindow(sdl_);
}

void Window::SetTitle(const std::string& title) {
    options_.title = title;
    if (sdl_) SDL_SetWindowTitle(sdl_, title.c_str());
}

void* Window::NativeHandle() const {
    return sdl_;
}

void SetNativeWindowTitle(void* nativeHandle, const std::string& title) {
    if (nativeHandle) SDL_SetWindowTitle(static_cast<SDL_Window*>(nativeHandle), title.c_str());
}

Point Window::Position() const {
    int x = 0, y = 0;
    if (sdl_) SDL_GetWindowPosition(sdl_, &x, &y);
    return {x, y};
}

void Window::SetPosition(int32_t x, int32_t y) {
    if (sdl_) SDL_SetWindowPosition(sdl_, x, y);
}

void Window::SetSize(int32_t width, int32_t height) {
    // options_ is what Recreate builds from, width_ and height_ are what the object reports. Both
    // change at once, without waiting for SDL's size event.
    options_.width = width;
    options_.height = height;
    width_ = width;
    height_ = height;
    if (sdl_) SDL_SetWindowSize(sdl_, width, height);
}

void Window::SetBorder(bool border) {
    options_.border = border;
    if (sdl_) SDL_SetWindowBordered(sdl_, border ? SDL_TRUE : SDL_FALSE);
}

bool Window::SetDisplayMode(int32_t width, int32_t height) {
    if (!sdl_) return false;
    SDL_DisplayMode wanted{};
    wanted.w = width;
    wanted.h = height;
    SDL_DisplayMode closest{};
    const int display = std::max(SDL_GetWindowDisplayIndex(sdl_), 0);
    // SDL returns null when no mode is large enough for the wanted size; the window is then left
    // as it was.
    if (!SDL_GetClosestDisplayMode(display, &wanted, &closest)) return false;
    if (SDL_SetWindowDisplayMode(sdl_, &closest) != 0) return false;
    // The mode is chosen before the switch, because SDL applies it to a window in real full
    // screen. options_ records the change only once everything has worked.
    if (SDL_SetWindowFullscreen(sdl_, SDL_WINDOW_FULLSCREEN) != 0) return false;
    options_.fullScreen = true;
    return true;
}

void Window::ResetDisplayMode(bool coverScreen) {
    if (!sdl_) return;
    options_.fullScreen = coverScreen;
    // The desktop variant covers the screen at the desktop's own resolution; 0 goes back to an
    // ordinary window.
    SDL_SetWindowFullscreen(sdl_, coverScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::Active() const {
    if (!sdl_) return false;
    return (SDL_GetWindowFlags(sdl_) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void Window::ConfineMouse(bool confine) {
    if (sdl_) SDL_SetWindowMouseGrab(sdl_, confine ? SDL_TRUE : SDL_FALSE);
}

// In screen coordinates, unlike CursorPos, and (0, 0) without a system window.
Point Window::GlobalCursorPos() const {
    int x = 0, y = 0;
    if (sdl_) SDL_GetGlobalMouseState(&x, &y);
    return {x, y};
}

void Window::SetGlobalCursorPos(int32_t x, int32_t y) {
    if (sdl_) SDL_WarpMouseGlobal(x, y);
}

int32_t Window::MonitorIndex() const {
    // SDL returns a negative number on failure, which becomes the first monitor.
    return sdl_ ? std::max(SDL_GetWindowDisplayIndex(sdl_), 0) : 0;
}

WindowReport Window::Report() const {
    WindowReport r;
    // A headless window gives the default report.
    if (!sdl_) return r;
    const Uint32 flags = SDL_GetWindowFlags(sdl_);
    // SDL can keep a minimised window flagged as shown, so both flags are needed.
    r.shown = (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_MINIMIZED) == 0;
    SDL_GetWindowPosition(sdl_, &r.at.x, &r.at.y);
    SDL_GetWindowSize(sdl_, &r.size.x, &r.size.y);
    // The counters advance only while Peek or Wait pumps events, so a report covers what has been
    // pumped so far.
    r.exposures = exposures_;
    r.hidings = hidings_;
    r.presses = presses_;
    return r;
}

} // namespace kelm::platform
