// The mission preview's pixels.
#include "editor/mission_preview.h"

#include "drawing/minimap.h"
#include "editor/mission_writer.h"

namespace kelm {

// Turns the 32-bit minimap into the fixed-size picture of a mission. The drawing is reached
// through this replaceable function, for which game_minimap32 is the game's own version;
// mission_preview_pixels calls it and crops or pads the result.
std::function<bool(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height)>
    mission_minimap32;

bool game_minimap32(std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) {
    if (LayerMinimap32.empty()) init_minimap32();
    draw_minimap32(true);
    // Callers read rows of cMinimapW pixels, so a layer too small for the full size counts as no
    // minimap.
    if (LayerMinimap32.size() < size_t(cMinimapW) * cMinimapH) return false;
    width = cMinimapW;
    height = cMinimapH;
    pixels.resize(LayerMinimap32.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = LayerMinimap32[i];
        // The lowest and third bytes change places and the top byte is dropped: 0x00112233 becomes
        // 0x00332211.
        pixels[i] = ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    return true;
}

bool mission_preview_pixels(std::vector<uint32_t>& out) {
    if (!mission_minimap32) return false;
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    // The first drawing brings the minimap up to date; the second shows it settled.
    if (!mission_minimap32(pixels, width, height)) return false;
    if (!mission_minimap32(pixels, width, height)) return false;
    // Dividing avoids an overflowing product: 59999 pixels at width 300 make 199 whole rows, too
    // few for height 200.
    if (width <= 0 || height <= 0 || pixels.size() / size_t(width) < size_t(height)) return false;
    out.assign(size_t(mission_preview_width) * mission_preview_height, 0);
    for (int32_t y = 0; y < std::min(height, mission_preview_height); ++y)
        for (int32_t x = 0; x < std::min(width, mission_preview_width); ++x)
            out[size_t(y) * mission_preview_width + size_t(x)] =
                pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFFu;
    return true;
}

std::string mission_preview_path(const std::string& mission) {
    return mission_folder(mission) + "_P.png";
}

} // namespace kelm
