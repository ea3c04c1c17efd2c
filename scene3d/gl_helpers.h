// What the toolkit's drawing shares: the renderer's built-in textures and the game's file names.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The renderer's textures; 0 without a renderer.
uint32_t DefaultTexture();
uint32_t WhiteTexture();
uint32_t BlackTexture();
inline uint32_t WhiteIfZero(uint32_t t) {
    return t ? t : WhiteTexture();
}
inline uint32_t BlackIfZero(uint32_t t) {
    return t ? t : BlackTexture();
}
// Unbinds the vertex array, the buffers and the program a toolkit drawing used, so that the
// renderer's own drawing finds the state it leaves itself.
void LeaveDrawState();
// "/" becomes "\" (the game's file names).
std::string BackslashPath(std::string name);

} // namespace kelm
