// The game's own window framework beside the Lua-driven GUI: a tree of rectangular controls
// rooted in the one desktop, forms as the desktop's children with a stack of covered (disabled)
// forms, a control that can capture the mouse, and the message loop with its idle step. The
// same loop, entered again, runs a modal form. The game screen and the invisible placeholder
// forms behind modal Lua dialogs are forms; everything else on screen is the GUI library's.
// All of it runs on the main thread.
#pragma once

#include "core/diag/thread_errors.h"
#include "core/input/key_codes.h"
#include "platform/display/window.h"
#include "session/game_clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelm {

enum class TDXEventType : uint8_t {
    evLDown = 0,
    evRDown = 1,
    evLUp = 2,
    evRUp = 3,
    evMove = 4,
    evMouseLeave = 5,
    evMouseEnter = 6,
    evKeydown = 7,
    evKeyUp = 8,
    evCharDown = 9,
    evNothing = 10,
    evWheel = 11,
};

// Shift-state bits of an event: the keyboard's modifier bits (ssShift, ssAlt, ssCtrl), then the
// mouse's.
constexpr uint32_t ssLeft = 8;
constexpr uint32_t ssRight = 16;
constexpr uint32_t ssMiddle = 32;
constexpr uint32_t ssDouble = 64;

// Window messages and mouse-key flags the framework reads besides those of
// platform/display/window.h.
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uintptr_t MK_LBUTTON = 0x0001;
constexpr uintptr_t MK_RBUTTON = 0x0002;
constexpr uintptr_t MK_SHIFT = 0x0004;
constexpr uintptr_t MK_CONTROL = 0x0008;
constexpr uintptr_t MK_MBUTTON = 0x0010;

struct TDXEvent {
    TDXEventType Typ = TDXEventType::evNothing;
    bool IsMouseEv = false;
    bool MouseInside = false;
    int32_t X = 0;
    int32_t Y = 0;
    platform::Point Pt;
    uint32_t Klav = 0; // virtual key, or the character of evCharDown
    uint32_t ShiftState = 0;
    int32_t WheelDif = 0;
};

class TDXControl {
public:
    using TNotify = std::function<void(TDXControl* sender)>;

    // A control is made with Create (which runs the virtual Init); an owner of null is allowed
    // only for the desktop.
    template <class T, class... Args>
    static std::unique_ptr<T> Create(TDXControl* owner, int32_t left, int32_t top, int32_t width,
                                     int32_t height, Args&&... args) {
        std::unique_ptr<T> control(new T(std::forward<Args>(args)...));
        control->Attach(owner, left, top, width, height);
        return control;
    }
    virtual ~TDXControl();
    TDXControl(const TDXControl&) = delete;
    TDXControl& operator=(const TDXControl&) = delete;

    bool FVisible = true;
    std::vector<TDXControl*> SubControls; // creation order; the last is the topmost
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool Enabled = true;
    TDXControl* Owner = nullptr;
    TNotify PostPaint, PostShow, PostHide;
    std::function<bool(TDXEvent& event)> PreHandleEvent;
    int32_t DrawPasses = 0;

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void SetVisible(bool visible);
    int32_t AbsLeft() const;
    int32_t AbsTop() const;
    bool HandleMsg(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void InternalIdle();
    // Hides the control, runs Done and takes it out of its owner's children (children stay).
    void Free();

    virtual void Init() {}
    virtual void Done() {}
    virtual void Invalidate() { DrawPasses = 2; }
    virtual void Paint() {}
    virtual bool HandleEvent(TDXEvent& /*event*/) { return false; }
    virtual void Idle() {}
    virtual void DoOGLPaint() {}
    virtual void InternalPaint();
    virtual void InternalOGLPaint();
    virtual bool IsForm() const { return false; }

protected:
    TDXControl() = default;

private:
    void Attach(TDXControl* owner, int32_t left, int32_t top, int32_t width, int32_t height);
    void Unlink();
    bool HandleKeyMsg(uint32_t message, uintptr_t wParam);
    bool HandleMouseMsg(uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool freed_ = false;
};

class TDXForm : public TDXControl {
public:
    bool NormInitPassed = false;
    bool IsModal = false;
    int32_t ModalResult = 0;
    bool ESCAllowed = false;
    std::function<void(TDXForm* form)> InternalShowModalHook;

    void Init() override;
    void Paint() override {}
    bool HandleEvent(TDXEvent& event) override;
    bool IsForm() const override { return true; }

    virtual void FormCreate() { ESCAllowed = true; }
    virtual void FormShow() {}
    virtual void FormHide() {}
    virtual void FormKeyDown(uint32_t /*key*/, uint32_t /*shift*/) {}
    virtual void FormKeyUp(uint32_t /*key*/, uint32_t /*shift*/) {}
    virtual void FormCommand(int32_t /*command*/) {}
    virtual int32_t ShowModal();
};

class TDXDesktop : public TDXControl {
public:
    void Paint() override {}
    void InternalPaint() override;
};

extern std::unique_ptr<TDXDesktop> Desktop;
extern TDXForm* ActiveForm;
extern std::vector<TDXForm*> DisabledForms;
extern TDXControl* MouseOwner;
extern platform::Point FakePt;
extern platform::Point LastMousePos;
extern bool FormKeyDownResult;
// The idle step the next modal form takes over (and clears) as it starts: a caller's hand-over
// to one form, not a program's hook, so the census does not walk it.
extern std::function<void(TDXForm* form)> NewShowModalHook;

// The pending errors of the main thread's window procedure and the master-server thread.
extern TThreadErrorText WndProcException;
extern TThreadErrorText ExtrnExceptionMasterServer;
// Registers the front end's error slots with the loop, the window procedure's first.
void RegisterFrontThreadErrors();

// Hooks of the game session the framework touches: single play or not, the pause flag, the
// stop of the map's edge scrolling, the map cursor reset of a modal loop, and whether the
// selected mod asks for the new main menu.
extern std::function<bool()> IsMultiplayerHook;
// The pause flag GamePaused is the session clock's (session/game_clock.h).
extern std::function<void()> StopEdgeScrollHook;
extern std::function<void()> ResetCursorHook;
extern std::function<bool()> NewMainMenuHook;
// The game screen: idled even when covered, and whether it is shown (for the idle sleep).
extern TDXForm* GameScreenForm;

// The loop's idle step after a frame (forms' idle, tick counter, the frame-rate limiter).
void IdleProc();
// The message loop: dlg null for the program's main loop, a form for a modal loop.
void MsgLoop(TDXForm* dlg = nullptr);
// The milliseconds the loop's latest pass went on waiting for a message because a paused single
// game's picture stood still (see MsgLoop); 0 when it did not. Time that moves the map by the
// clock leaves it out: it was spent waiting, not scrolling.
extern uint32_t StillWaitedMs;
// The window procedure the loop hands every message to; set by the main window.
extern std::function<void(const platform::Message& msg)> MainWndProcHook;
// Whether credits are running (no extra sleep of UseAdditionalSleep then).
extern std::function<bool()> TitlesRunningHook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_FRONT_DX_CONTROLS_SINGLE_HOOKS(X)                                                     \
    X(kelm, IsMultiplayerHook)                                                                     \
    X(kelm, StopEdgeScrollHook)                                                                    \
    X(kelm, ResetCursorHook)                                                                       \
    X(kelm, NewMainMenuHook)                                                                       \
    X(kelm, MainWndProcHook)                                                                       \
    X(kelm, TitlesRunningHook)

} // namespace kelm
