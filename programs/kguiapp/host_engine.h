// The application host's engine: one window with the renderer, the GUI library and one Lua
// state, run by a loop that renders continuously (a 1 ms sleep between passes). The window's
// messages go to the GUI desktop; a GUI restart asked by the scripts closes and starts the GUI
// again and repeats the application library's GUI start.
#pragma once

#include "platform/display/window.h"

#include <cstdint>
#include <memory>

namespace kelm {

class TKGUIAPP_Engine {
public:
    TKGUIAPP_Engine() = default;
    ~TKGUIAPP_Engine();
    TKGUIAPP_Engine(const TKGUIAPP_Engine&) = delete;
    TKGUIAPP_Engine& operator=(const TKGUIAPP_Engine&) = delete;

    void Start(int32_t width, int32_t height);
    void Run();
    void Frame();
    // Hands every waiting message to the window procedure; a quit message sets the quit flag.
    int32_t PumpMessages();
    void CheckResize();
    void Shutdown();

    platform::Window* Window() const { return FWindow; }
    bool FQuit = false;

private:
    static void FreeScriptMedia();
    platform::Window* FWindow = nullptr;
    bool FStarted = false;
};

// The one engine of the program (null before the main block makes it).
extern std::unique_ptr<TKGUIAPP_Engine> Engine;
extern bool HostCursorVisible;
extern bool DisplayModeChanged;

// The window procedure: input to the GUI desktop (a double click is a press and a release).
void HostWndProc(const platform::Message& msg);

} // namespace kelm
