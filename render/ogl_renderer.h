// The renderer object. Its window is the game's main window; the OpenGL context, shaders and
// frame drawing come with the renderer itself. For now it owns the window and nothing else.
#pragma once

#include "platform/window.h"

#include <memory>

namespace kelm {

class TOGL {
public:
    // Opens the main window; headless without a display.
    explicit TOGL(const platform::WindowOptions& options);
    platform::Window* Window() const { return window_.get(); }
    // Destroys the window when there is one.
    void KillWindow();

private:
    std::unique_ptr<platform::Window> window_;
};

extern std::unique_ptr<TOGL> Renderer;

} // namespace kelm
