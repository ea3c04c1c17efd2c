// Fuzzes the ".anim" side-file reader: any bytes give an animation of at least one frame at a
// speed of at least one frame a second, with a frame size that is the file's (when positive) or
// the texture's.
#include "core/text/stream.h"
#include "render/kgui_textures.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    kelm::TKGUI_Texture texture;
    texture.Width = 64;
    texture.Height = 32;
    kelm::LoadAnim(stream, texture);
    const auto& a = texture.Anim;
    if (a.FPS < 1 || a.Frames < 1 || a.W < 1 || a.H < 1) __builtin_trap();
    return 0;
}
