// The renderer object; see ogl_renderer.h.
#include "render/ogl_renderer.h"

namespace kelm {

std::unique_ptr<TOGL> Renderer;

TOGL::TOGL(const platform::WindowOptions& options) : window_(platform::Window::Create(options)) {}

void TOGL::KillWindow() {
    window_.reset();
}

} // namespace kelm
