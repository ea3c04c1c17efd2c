// The window framework and the message loop; see dx_controls.h.
#include "front/dx_controls.h"

#include "core/diag/exception.h"
#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "front/app_quit.h"
#include "front/fps_limiter.h"
#include "front/main_window.h"
#include "platform/clock.h"
#include "render/frame_digest.h"
#include "render/hires_timer.h"

#include <algorithm>
#include <stdexcept>

namespace kelm {

std::unique_ptr<TDXDesktop> Desktop;
TDXForm* ActiveForm = nullptr;
std::vector<TDXForm*> DisabledForms;
TDXControl* MouseOwner = nullptr;
platform::Point FakePt;
platform::Point LastMousePos;
bool FormKeyDownResult = false;
std::function<void(TDXForm* form)> NewShowModalHook;
TThreadErrorText WndProcException;
TThreadErrorText ExtrnExceptionMasterServer;
uint32_t StillWaitedMs = 0;
std::function<bool()> IsMultiplayerHook;
std::function<void()> StopEdgeScrollHook;
std::function<void()> ResetCursorHook;
std::function<bool()> NewMainMenuHook;
TDXForm* GameScreenForm = nullptr;
std::function<void(const platform::Message& msg)> MainWndProcHook;
std::function<bool()> TitlesRunningHook;

namespace {

bool PrevPainted = false;

// With nothing to draw (the program is ending), the loop still looks for a quit signal this
// often.
constexpr int kWaitSliceMs = 100;
constexpr int kLeftOutWaitMs = 5;
// A paused single game runs nothing on its own but the pictures' timed changes (a marker's
// cycle, a flag's waving), each of which makes a frame that is drawn. Once its picture has stood
// still this long, longer than those cycles, the loop's passes wait for a message for up to
// kStillPassMs from their start (see WaitWhileStill) instead of running as often as the
// frame-rate limit lets them.
constexpr uint64_t kStillSpellMs = 1000;
// A message ends the wait at once; a change that nothing tells of (a timed picture after a long
// still spell) shows at most this late, well within the second that the frame digest lets a
// still picture go undrawn.
constexpr uint64_t kStillPassMs = 100;

bool PausedSingleGame() {
    return GameRunning && GamePaused && GameScreenForm && GameScreenForm->FVisible &&
           !(IsMultiplayerHook && IsMultiplayerHook());
}

// After a pass begun at begunMs whose frame was left out: while a paused single game's picture
// has stood still for kStillSpellMs, waits for a message until kStillPassMs after the pass's
// start; true with a message in msg.
bool WaitWhileStill(platform::Window& window, platform::Message& msg, uint64_t begunMs) {
    const uint64_t now = platform::GetTickCount64();
    if (!FrameDigest.LeftOut() || now - FrameDigest.ChangedMs() < kStillSpellMs ||
        now - begunMs >= kStillPassMs || !PausedSingleGame())
        return false;
    const bool got = window.Wait(msg, static_cast<int>(kStillPassMs - (now - begunMs)));
    StillWaitedMs = static_cast<uint32_t>(platform::GetTickCount64() - now);
    return got;
}

uint32_t KeyShiftState() {
    const uint32_t keys = platform::ModifierKeys();
    return ((keys & 1u) ? uint32_t{ssShift} : 0u) | ((keys & 2u) ? uint32_t{ssAlt} : 0u) |
           ((keys & 4u) ? uint32_t{ssCtrl} : 0u);
}

bool Contains(const TDXControl* c, int32_t x, int32_t y) {
    const int32_t l = c->AbsLeft(), t = c->AbsTop();
    return x >= l && y >= t && x < l + c->Width && y < t + c->Height;
}

} // namespace

void RegisterFrontThreadErrors() {
    // The window procedure's slot is checked before every other.
    std::vector<TThreadErrorSlot>& slots = ThreadErrorSlots();
    auto registered = [&](TThreadErrorText* slot) {
        return std::any_of(slots.begin(), slots.end(),
                           [&](const TThreadErrorSlot& s) { return s.slot == slot; });
    };
    if (!registered(&WndProcException))
        slots.insert(slots.begin(), TThreadErrorSlot{"WndProc", "WndProc: ", &WndProcException});
    if (!registered(&ExtrnExceptionMasterServer))
        RegisterThreadErrorSlot("Master Server thread",
                                "MasterServer thread error:  ", &ExtrnExceptionMasterServer);
}

void TDXControl::Attach(TDXControl* owner, int32_t left, int32_t top, int32_t width,
                        int32_t height) {
    if (!owner && !dynamic_cast<TDXDesktop*>(this))
        throw std::logic_error("TDXControl: only the desktop has no owner");
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    Owner = owner;
    // Forms start hidden, other controls visible.
    FVisible = !(owner && owner == Desktop.get());
    Enabled = true;
    if (owner) owner->SubControls.push_back(this);
    Init();
}

TDXControl::~TDXControl() {
    Unlink();
}

void TDXControl::Unlink() {
    if (MouseOwner == this) MouseOwner = nullptr;
    if (ActiveForm == this) ActiveForm = nullptr;
    DisabledForms.erase(std::remove(DisabledForms.begin(), DisabledForms.end(), this),
                        DisabledForms.end());
    if (Owner) {
        auto& list = Owner->SubControls;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        Owner = nullptr;
    }
    for (TDXControl* child : SubControls)
        child->Owner = nullptr;
    SubControls.clear();
}

void TDXControl::Free() {
    if (freed_) return;
    freed_ = true;
    Hide();
    Done();
    Unlink();
}

void TDXControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    if (auto* form = dynamic_cast<TDXForm*>(this)) {
        if (!form->NormInitPassed)
            throw Exception("TDXForm: Init must not be overridden; put the set-up into "
                            "FormCreate");
        if (!visible && form->IsModal)
            throw Exception("TDXForm: a modal form is ended by setting ModalResult, not by "
                            "hiding it");
    }
    FVisible = visible;
    (Owner ? Owner : this)->Invalidate();
    if (Owner && Owner == Desktop.get()) {
        auto* form = static_cast<TDXForm*>(this);
        if (visible) {
            if (ActiveForm) {
                ActiveForm->Enabled = false;
                DisabledForms.push_back(ActiveForm);
            }
            ActiveForm = form;
        } else if (ActiveForm == form) {
            ActiveForm = nullptr;
            if (!DisabledForms.empty()) {
                ActiveForm = DisabledForms.back();
                DisabledForms.pop_back();
                ActiveForm->Enabled = true;
            }
        } else {
            DisabledForms.erase(std::remove(DisabledForms.begin(), DisabledForms.end(), form),
                                DisabledForms.end());
        }
    }
    if (!visible && PostHide) PostHide(this);
    if (visible && PostShow) PostShow(this);
}

int32_t TDXControl::AbsLeft() const {
    int32_t x = 0;
    for (const TDXControl* c = this; c; c = c->Owner)
        x += c->Left;
    return x;
}

int32_t TDXControl::AbsTop() const {
    int32_t y = 0;
    for (const TDXControl* c = this; c; c = c->Owner)
        y += c->Top;
    return y;
}

bool TDXControl::HandleMsg(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case platform::WM_KEYDOWN:
    case platform::WM_KEYUP:
    case platform::WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return HandleKeyMsg(message, wParam);
    default:
        break;
    }
    if (message >= platform::WM_MOUSEMOVE && message <= platform::WM_MOUSEWHEEL)
        return HandleMouseMsg(message, wParam, lParam);
    return false;
}

bool TDXControl::HandleKeyMsg(uint32_t message, uintptr_t wParam) {
    TDXEvent event;
    event.Typ = message == platform::WM_KEYDOWN || message == WM_SYSKEYDOWN
                    ? TDXEventType::evKeydown
                : message == platform::WM_CHAR ? TDXEventType::evCharDown
                                               : TDXEventType::evKeyUp;
    event.Klav = static_cast<uint32_t>(wParam);
    event.ShiftState = KeyShiftState();
    // A child may go away while it handles the message: the list is copied.
    const std::vector<TDXControl*> children = SubControls;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->FVisible && (*it)->Enabled && (*it)->HandleMsg(message, wParam, 0)) return true;
    return HandleEvent(event);
}

bool TDXControl::HandleMouseMsg(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const int32_t px = static_cast<int32_t>(static_cast<uint32_t>(lParam) & 0xFFFF);
    const int32_t py = static_cast<int32_t>((static_cast<uint32_t>(lParam) >> 16) & 0xFFFF);
    if (this == Desktop.get()) LastMousePos = {px, py};
    FakePt = {px, py};
    TDXEvent event;
    event.IsMouseEv = true;
    switch (message) {
    case platform::WM_MOUSEMOVE:
        event.Typ = TDXEventType::evMove;
        break;
    case platform::WM_LBUTTONDOWN:
        event.Typ = TDXEventType::evLDown;
        break;
    case platform::WM_LBUTTONUP:
        event.Typ = TDXEventType::evLUp;
        break;
    case WM_LBUTTONDBLCLK:
        event.Typ = TDXEventType::evLDown;
        event.ShiftState |= ssDouble;
        break;
    case platform::WM_RBUTTONDOWN:
        event.Typ = TDXEventType::evRDown;
        break;
    case platform::WM_RBUTTONUP:
        event.Typ = TDXEventType::evRUp;
        break;
    case WM_RBUTTONDBLCLK:
        event.Typ = TDXEventType::evRDown;
        event.ShiftState |= ssDouble;
        break;
    case platform::WM_MOUSEWHEEL:
        event.Typ = TDXEventType::evWheel;
        event.WheelDif = static_cast<int16_t>((static_cast<uint32_t>(wParam) >> 16) & 0xFFFF);
        break;
    default:
        return false; // the middle button and anything else
    }
    if (wParam & MK_SHIFT) event.ShiftState |= ssShift;
    if (wParam & MK_CONTROL) event.ShiftState |= ssCtrl;
    if (wParam & MK_LBUTTON) event.ShiftState |= ssLeft;
    if (wParam & MK_RBUTTON) event.ShiftState |= ssRight;
    if (wParam & MK_MBUTTON) event.ShiftState |= ssMiddle;
    if (platform::ModifierKeys() & 2u) event.ShiftState |= ssAlt;
    auto place = [&](const TDXControl* c) {
        event.X = px - c->AbsLeft();
        event.Y = py - c->AbsTop();
        event.Pt = {event.X, event.Y};
    };
    place(this);
    if (MouseOwner && MouseOwner->FVisible && MouseOwner->Enabled) {
        if (this != Desktop.get()) return false;
        place(MouseOwner);
        event.MouseInside = event.X >= 0 && event.X < MouseOwner->Width && event.Y >= 0 &&
                            event.Y < MouseOwner->Height;
        MouseOwner->HandleEvent(event);
        return true;
    }
    if (MouseOwner) MouseOwner = nullptr;
    event.MouseInside = Contains(this, px, py);
    if (PreHandleEvent && PreHandleEvent(event)) return true;
    const std::vector<TDXControl*> children = SubControls;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TDXControl* child = *it;
        if (child->FVisible && child->Enabled && Contains(child, px, py) &&
            child->HandleMsg(message, wParam, lParam))
            return true;
    }
    event.MouseInside = Contains(this, px, py);
    return HandleEvent(event);
}

void TDXControl::InternalPaint() {
    if (!FVisible) return;
    if (Owner && Owner == Desktop.get() && PrevPainted) Invalidate();
    if (DrawPasses == 0) {
        const std::vector<TDXControl*> children = SubControls;
        for (TDXControl* child : children)
            child->InternalPaint();
        return;
    }
    --DrawPasses;
    PrevPainted = true;
    try {
        Paint();
    } catch (...) {
        // One failed paint is forgiven; the second attempt's failure goes on.
        Paint();
    }
    if (PostPaint) PostPaint(this);
    const std::vector<TDXControl*> children = SubControls;
    for (TDXControl* child : children) {
        child->Invalidate();
        child->InternalPaint();
    }
}

void TDXDesktop::InternalPaint() {
    PrevPainted = false;
    TDXControl::InternalPaint();
}

void TDXControl::InternalOGLPaint() {
    if (!FVisible) return;
    DoOGLPaint();
    const std::vector<TDXControl*> children = SubControls;
    for (TDXControl* child : children)
        child->InternalOGLPaint();
}

void TDXControl::InternalIdle() {
    Idle();
    const std::vector<TDXControl*> children = SubControls;
    for (TDXControl* child : children)
        if (child->FVisible) child->InternalIdle();
}

void TDXForm::Init() {
    FormCreate();
    PostShow = [this](TDXControl*) { FormShow(); };
    PostHide = [this](TDXControl*) { FormHide(); };
    NormInitPassed = true;
}

bool TDXForm::HandleEvent(TDXEvent& event) {
    if (event.Typ == TDXEventType::evKeydown) {
        FormKeyDownResult = false;
        FormKeyDown(event.Klav, event.ShiftState);
        return FormKeyDownResult || (Owner && Owner == Desktop.get());
    }
    if (event.Typ == TDXEventType::evKeyUp) FormKeyUp(event.Klav, event.ShiftState);
    return false;
}

int32_t TDXForm::ShowModal() {
    InternalShowModalHook = std::move(NewShowModalHook);
    NewShowModalHook = nullptr;
    const bool wasPaused = GamePaused;
    GamePaused = !(IsMultiplayerHook && IsMultiplayerHook());
    if (StopEdgeScrollHook) StopEdgeScrollHook();
    ModalResult = 0;
    Show();
    if (ModalResult == 0) {
        IsModal = true;
        try {
            MsgLoop(this);
        } catch (...) {
            IsModal = false;
            throw;
        }
        IsModal = false;
    }
    const int32_t result = ModalResult;
    GamePaused = wasPaused;
    Hide();
    return result;
}

void IdleProc() {
    if (Desktop) {
        const std::vector<TDXControl*> forms = Desktop->SubControls;
        for (TDXControl* c : forms) {
            if (!c->FVisible) continue;
            if (c->Enabled || c == GameScreenForm || (NewMainMenuHook && NewMainMenuHook()))
                c->InternalIdle();
        }
    }
    if (!GameScreenForm || !GameScreenForm->FVisible) {
        if (FPSTimer) FPSTimer->RefreshTick(true);
        if ((SystemTimer ? SystemTimer->FrameTime() : 0.0) <= 0.005) platform::Sleep(1);
    }
    if (FPSLimiter) FPSLimiter->Limit();
}

void MsgLoop(TDXForm* dlg) {
    while (!dlg || dlg->ModalResult == 0) {
        RaisePendingThreadErrors();
        if (TakeQuitSignal()) SignalAppExit();
        platform::Window* window = HlavniOknoHW;
        if (!window) return; // no main window: nothing can ever close it
        platform::Message msg;
        bool got = window->Peek(msg);
        if (!got) {
            const uint64_t begun = platform::GetTickCount64();
            if (UIDrawTickProc && UIDrawTickProc()) {
                IdleProc();
                // The pass's idle step has taken the wait of the pass before.
                StillWaitedMs = 0;
                if (dlg && dlg->InternalShowModalHook) dlg->InternalShowModalHook(dlg);
                if (UseAdditionalSleep && !(TitlesRunningHook && TitlesRunningHook()))
                    platform::Sleep(1);
                // A frame left out without a limit to sleep to waits for the next message, no
                // longer than the shortest game tick.
                if (FrameDigest.LeftOut() && !(FPSLimiter && FPSLimiter->GetFPSLimit() > 0))
                    got = window->Wait(msg, kLeftOutWaitMs);
                if (!got) got = WaitWhileStill(*window, msg, begun);
            } else {
                got = window->Wait(msg, kWaitSliceMs);
            }
            if (dlg && ResetCursorHook) ResetCursorHook();
        }
        if (!got) continue;
        if (msg.message == platform::WM_QUIT) {
            // A modal loop hands the quit on to the loops outside it.
            if (dlg) window->Post(platform::WM_QUIT);
            return;
        }
        // A message may change the picture: the next frame is drawn.
        FrameDigest.Wake();
        if (MainWndProcHook) MainWndProcHook(msg);
    }
}

} // namespace kelm
