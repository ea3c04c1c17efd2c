// The character-cell films' font picture and its PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// 128 x 210 pixels of red, green, blue, top row first.
bool DrawAsciiFont(const std::string& fontFile, std::vector<uint8_t>& rgb, int32_t& w, int32_t& h);
bool WritePng(const std::string& file, const std::vector<uint8_t>& rgb, int32_t w, int32_t h);

} // namespace kelm
