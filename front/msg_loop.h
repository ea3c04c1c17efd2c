// The main message loop: raises the errors worker threads left, turns a quit signal into
// SignalAppExit, and otherwise hands window messages to the main window procedure; with no
// message pending it runs the frame procedure and, when that says so, the idle step. It ends
// when the main window's quit message arrives.
#pragma once

#include "core/diag/thread_errors.h"
#include "platform/window.h"

#include <functional>

namespace kelm {

// The pending errors of the front end's threads.
extern TThreadErrorText WndProcException;
extern TThreadErrorText ExtrnExceptionMouse;
extern TThreadErrorText ExtrnExceptionMusic;
extern TThreadErrorText ExtrnExceptionMasterServer;

// Messages the main window procedure does not handle itself go here (the GUI desktop).
extern std::function<void(const platform::Message&)> MainWindowMessageHook;
// The idle step (every visible form's idle call and the frame-rate limiter).
extern std::function<void()> IdleProc;

// Registers the front end's error slots with the loop.
void RegisterFrontThreadErrors();
// WM_CLOSE starts the shutdown watchdog and ends the loop (WM_QUIT); everything else goes to
// MainWindowMessageHook.
void MainWndProc(const platform::Message& msg);
void MsgLoop();

} // namespace kelm
