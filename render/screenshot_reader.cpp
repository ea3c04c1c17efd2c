// The frame reader of the screenshots; see screenshot_reader.h.
#include "render/screenshot_reader.h"

#include "pictures/screenshot.h"
#include "render/ogl.h"
#include "render/renderer.h"

#include <epoxy/gl.h>

namespace kelm {

bool ReadScreenshotFrame(int32_t& width, int32_t& height, std::vector<uint8_t>& pixels,
                         int32_t bytesPerPixel) {
    if (!Renderer || !OGLContextCurrent() || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return false;
    width = Renderer->GetWidth();
    height = Renderer->GetHeight();
    if (width <= 0 || height <= 0) return false;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) *
                      static_cast<size_t>(bytesPerPixel),
                  0);
    // Errors left by earlier calls are not this read's (a lost context repeats its error, so
    // the drain is bounded).
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Rows packed without padding, as the screenshots lay them out.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, bytesPerPixel == 3 ? GL_BGR : GL_BGRA, GL_UNSIGNED_BYTE,
                 pixels.data());
    return glGetError() == GL_NO_ERROR;
}

} // namespace kelm
