// The game's window and its message queue. The game talks to its window the way it always did:
// it posts and reads messages (WM_CLOSE, WM_KEYDOWN, ...) with their Windows numbers and virtual
// key codes. Behind it is an SDL2 window; where no display can be opened the window is headless
// and only the message queue exists, so the program still starts, runs its loop and ends on
// WM_CLOSE. Messages may be posted from any thread; they are read on the thread that made the
// window.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct SDL_Window;

namespace kelm::platform {

constexpr uint32_t WM_SIZE = 0x0005;
// wParam 1: the game's window became the active one, 0: another window did.
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
// The extra buttons: the high word of wParam is 1 for the first, 2 for the second.
constexpr uint32_t WM_XBUTTONDOWN = 0x020B;
constexpr uint32_t WM_XBUTTONUP = 0x020C;
// The mouse left the window's client area.
constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
// The second press of a double click comes as these instead of the button-down message.
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
// The mouse messages' wParam carries the buttons and keys held, as a Windows window gets them.
constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_RBUTTON = 0x0002;
constexpr uintptr_t MK_SHIFT = 0x0004;
constexpr uintptr_t MK_CONTROL = 0x0008;
constexpr uintptr_t MK_MBUTTON = 0x0010;
// The wParam key-state flags of a mouse message: the SDL button mask held after the event and
// the SDL modifier state.
uintptr_t MouseKeyFlags(uint32_t sdlButtons, uint16_t sdlModifiers);

// Bit of a key message's lParam: Alt was held (the context code of a Windows key message).
constexpr intptr_t kAltHeldBit = intptr_t{1} << 29;

struct Message {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    // The modifier keys held when the event happened (as ModifierKeys), -1 for a posted message.
    // Taking the message makes this the state ModifierKeys answers, as a Windows program's key
    // state follows the messages it has read.
    int32_t keyState = -1;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

// The low and high 16 bits of a message parameter, as the window procedures read them.
constexpr intptr_t MakeLParam(int32_t lo, int32_t hi) {
    return static_cast<intptr_t>((static_cast<uint32_t>(lo) & 0xFFFF) |
                                 ((static_cast<uint32_t>(hi) & 0xFFFF) << 16));
}

struct WindowOptions {
    std::string title = "Kelmfront";
    int32_t width = 1024;
    int32_t height = 768;
    bool fullScreen = false; // a borderless window covering the screen
    bool border = false;
    bool centered = true;
    bool allowHeadless = true; // no display: a window without a picture instead of a failure
};

class GLContext;

// What the system did with a window, for a log that has to tell why its picture never showed.
struct WindowReport {
    bool shown = false;     // mapped: neither hidden nor minimised
    Point at;               // its outer position on the desktop
    Point size;             // its client size as the system has it
    uint32_t exposures = 0; // times the system asked for its picture again
    uint32_t hidings = 0;   // times it was hidden or minimised
    uint32_t presses = 0;   // mouse button presses it received
};

class Window {
public:
    // Opens the window; without a display (and allowHeadless) a headless one. Returns null only
    // when the display exists but refuses the window and headless is not allowed.
    static std::unique_ptr<Window> Create(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Headless() const { return sdl_ == nullptr; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }

    // Thread-safe.
    void Post(const Message& msg);
    void Post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        Post(Message{message, wParam, lParam});
    }
    // The next message, without waiting; false when none is pending.
    bool Peek(Message& msg);
    // The next message, waiting at most timeoutMs; false when none came.
    bool Wait(Message& msg, int timeoutMs);
    // Mouse position in client coordinates.
    Point CursorPos() const;
    void ShowCursor(bool show);
    void SetTitle(const std::string& title);
    // The system's handle of the window (null for a headless one), for a library loaded at run
    // time that only receives handles.
    void* NativeHandle() const;
    // Shows or hides the window (a program that hosts the game's window hides it until it plays);
    // its messages still come and go while it is hidden.
    void SetVisible(bool visible);
    bool Visible() const { return visible_; }

    // The window's outer position on the desktop; (0, 0) for a headless window.
    Point Position() const;
    void SetPosition(int32_t x, int32_t y);
    // Changes the client size (the picture size) and whether the window has a caption.
    void SetSize(int32_t width, int32_t height);
    void SetBorder(bool border);
    // Full screen in the display mode nearest to the size: the screen's resolution changes, and
    // the system gives the desktop its own mode back when the window leaves full screen,
    // loses the input focus or closes. False when there is no display or no such mode.
    bool SetDisplayMode(int32_t width, int32_t height);
    // Back to the desktop's display mode, as a window of its size or covering the screen.
    void ResetDisplayMode(bool coverScreen);
    // Whether the window has the keyboard focus (the active window).
    bool Active() const;
    // Keeps the mouse inside the window's client area until released.
    void ConfineMouse(bool confine);
    // The mouse on the whole desktop, and moving it there.
    Point GlobalCursorPos() const;
    void SetGlobalCursorPos(int32_t x, int32_t y);
    // The monitor (an index into Monitors()) that holds most of the window.
    int32_t MonitorIndex() const;
    // Where the system window stands and what it went through; all zero for a headless one.
    WindowReport Report() const;

private:
    friend class GLContext;
    Window() = default;
    void PumpSystemEvents();
    // Makes the system window again with extra SDL flags (OpenGL needs its pixel format chosen
    // when the window is made); the message queue stays. False when the display refuses it.
    bool Recreate(uint32_t extraSdlFlags);

    WindowOptions options_;

    SDL_Window* sdl_ = nullptr;
    uint32_t sdlId_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<Message> queue_;
    Point lastMouse_;
    uint32_t heldButtons_ = 0; // the SDL button mask after the last mouse event
    uint16_t heldMods_ = 0;    // the SDL modifier state after the last key event
    bool visible_ = true;
    uint32_t exposures_ = 0;
    uint32_t hidings_ = 0;
    uint32_t presses_ = 0;
};

// Sets the caption of a window known only by its system handle (nothing for null).
void SetNativeWindowTitle(void* nativeHandle, const std::string& title);

// Whether a display can be opened (initialises SDL video on first use).
bool DisplayAvailable();
// The video driver and the display it talks to ("x11 :99"); empty without a display.
std::string DisplayName();
// The sizes of the primary display's modes (repeats possible); the screen size without a display.
std::vector<Point> DisplayModes();
struct MonitorRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};
struct MonitorInfo {
    MonitorRect Monitor; // desktop pixels
    MonitorRect Work;    // without the desktop's panels
    bool Primary = false;
    int32_t RefreshRate = 0; // Hz of the current mode; 0 unknown
};
// The monitors in the system's order; one of the screen's size without a display.
std::vector<MonitorInfo> Monitors();
// The primary screen's size; 1024 x 768 without a display.
Point PrimaryScreenSize();
// Typed text as the UTF-16 units WM_CHAR carries; malformed bytes are skipped.
std::u16string TypedTextToUtf16(const std::string& text);
// The Windows virtual-key code of an SDL key code (0 when it has none).
uint32_t VirtualKeyFromSdl(int32_t sdlKey);
// The same for a key event with its SDL modifier state: without Num Lock the keypad gives the
// navigation keys.
uint32_t VirtualKeyFromSdl(int32_t sdlKey, uint16_t sdlModifiers);
// The modifier keys held: bit 0 Shift, bit 1 Alt, bit 2 Ctrl (0 without a keyboard). Once a
// window's message has been taken, the state when that message's event happened; so a key and
// its modifiers read together even when the events come faster than the program takes them.
uint32_t ModifierKeys();
// Whether the key with the Windows virtual-key number is held now (false without a keyboard).
bool KeyHeld(uint32_t virtualKey);
// The monitor (an index into Monitors()) that holds the desktop point; the nearest one when
// none does.
int32_t MonitorAt(Point desktopPoint);
// The control character a Windows window receives as WM_CHAR for Ctrl with a letter key (Ctrl+C
// is 3, Ctrl+V 22, Ctrl+X 24): SDL sends no text for these. 0 for any other key or without
// Ctrl (or with Alt, which makes the key a shortcut of the system).
char16_t ControlCharFromSdl(int32_t sdlKey, uint16_t sdlModifiers);
// The longest time between two clicks of a double click, in milliseconds.
uint32_t GetDoubleClickTime();
// Caps Lock's Windows key state: bit 0 toggled on, bit 7 held down (0 without a keyboard).
uint8_t CapsLockKeyState();

} // namespace kelm::platform
