// The toolkit's drawing helpers; see gl_helpers.h.
#include "scene3d/gl_helpers.h"

#include "render/renderer.h"

#include <string>

namespace kelm {

uint32_t DefaultTexture() {
    return Renderer ? Renderer->FDefTex : 0;
}

uint32_t WhiteTexture() {
    return Renderer ? Renderer->FWhiteTex : 0;
}

uint32_t BlackTexture() {
    return Renderer ? Renderer->FBlackTex : 0;
}

std::string BackslashPath(std::string name) {
    for (char& c : name)
        if (c == '/') c = '\\';
    return name;
}

} // namespace kelm
