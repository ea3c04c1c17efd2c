// The toolkit's drawing helpers; see gl_helpers.h.
#include "scene3d/gl_helpers.h"

#include "render/renderer.h"

#include <epoxy/gl.h>
#include <string>

namespace kelm {

// Supplies the renderer's built-in textures, resets OpenGL bindings after a drawing and converts
// file names.
uint32_t DefaultTexture() {
    return Renderer ? Renderer->FDefTex : 0;
}

uint32_t WhiteTexture() {
    return Renderer ? Renderer->FWhiteTex : 0;
}

uint32_t BlackTexture() {
    return Renderer ? Renderer->FBlackTex : 0;
}

void LeaveDrawState() {
    // The vertex array goes first: it owns the element buffer binding, so clearing that earlier
    // would strip its indices.
    if (Renderer && Renderer->VersionAtLeast30()) glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

std::string BackslashPath(std::string name) {
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

} // namespace kelm
