// PNG files of 8-bit RGBA pictures, written the way the game keeps pictures it was given (the
// players' avatars): rows top to bottom, red, green, blue and alpha per pixel.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The PNG bytes of a w x h picture of w * h * 4 bytes; empty when it cannot be encoded.
std::string EncodePNG_RGBA(const uint8_t* rgba, uint32_t w, uint32_t h);

} // namespace kelm
