// OpenGL contexts for the game's window. The renderer asks for a pixel format the way the game
// always did (colour, depth and stencil bits, double buffering, a sample count for
// multisampling); SDL2 finds a matching configuration when the window is made, so choosing a
// format here means making the window with it. A format the driver cannot give is refused, never
// silently weakened, so the renderer's own fall-backs (halving the samples, the plain format)
// decide what the player gets. Entry points come from libepoxy, which reads them from whatever
// context is current.
#pragma once

#include "platform/display/window.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelm::platform {

struct GLPixelFormat {
    int32_t colorBits = 32;
    int32_t depthBits = 16;
    int32_t stencilBits = 0;
    bool doubleBuffer = true;
    int32_t samples = 0; // 0: no multisampling
};

// Whether the display can make OpenGL windows at all (false with no display, or a video driver
// without OpenGL such as SDL's dummy one).
bool GLAvailable();

// Whether a window of this format can be made and given a context, tried on a hidden window of
// its own that is destroyed again.
bool GLFormatAvailable(const GLPixelFormat& format);

class GLContext {
public:
    // Makes the window again with the format and creates a context on it, current on this
    // thread. Null when the format cannot be had (the window is then without OpenGL).
    static std::unique_ptr<GLContext> Create(Window& window, const GLPixelFormat& format);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    void MakeCurrent();
    void SwapBuffers();
    // The swap interval: false when the driver has no control over it.
    bool SetSwapInterval(int32_t interval);
    bool HasSwapControl() const { return swapControl_; }
    int32_t SwapInterval() const;
    // Samples of the default frame buffer as the driver made it.
    int32_t Samples() const;
    // Whether this thread draws with this context into its window's current system window.
    bool CurrentOnItsWindow() const;

private:
    GLContext() = default;
    Window* window_ = nullptr;
    void* context_ = nullptr;
    bool swapControl_ = false;
};

// The last error the system reported for a failed window or context.
std::string LastGLError();

} // namespace kelm::platform
