// The mission's preview picture "_P.png": the top-left 256 by 200 pixels of the 32-bit minimap,
// which the mission browser shows beside the mission's name.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

// Draws the 32-bit minimap of the open map and gives its pixels (0x00RRGGBB), rows of `width`
// pixels; false when there is none. Set by the minimap's drawing; unset, no preview is written.
extern std::function<bool(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height)>
    mission_minimap32;

// The game's 32-bit minimap drawn in full (made ready on first use), its pixels with red and
// blue exchanged into 0x00RRGGBB: the editor's `mission_minimap32`.
bool game_minimap32(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height);

constexpr int32_t mission_preview_width = 256;
constexpr int32_t mission_preview_height = 200;

// The preview's pixels (0x00RRGGBB, 256 by 200) from the minimap, drawn twice so that it shows
// the map as it is now; black where the minimap is smaller. False without a minimap.
bool mission_preview_pixels(std::vector<uint32_t>& out);
// "<missions folder><mission>/_P.png".
std::string mission_preview_path(const std::string& mission);

} // namespace kelm
