// The map view's ground in dummy ground mode: a ground layer of the view's size that the dummy
// ground renderer fills, for the editor's drawing hooks, and the dummy textures loaded from the
// archives.
#pragma once

#include <cstdint>

namespace kelm {

struct tlayer;
struct TRect;

// The part of the map the view shows, in map pixels (the view rectangle mvr).
TRect view_rect();

// The dummy ground layer as the editor's drawing hooks take it: made anew at the view's size,
// filled on a full repaint, and the view's final layer (none before the first size). The textures
// are loaded by the graphics start (dummy_textures_load), once the rules are read and the pixel
// format is set.
void editor_ground_resize();
// The view moved by (sx, sy) map pixels, new origin minus old: the layer's picture moves with
// the map and the strips it uncovers wait to be drawn, each a pixel wider than the scroll.
void editor_ground_scroll(int32_t sx, int32_t sy);
// A full repaint draws the whole view (the waiting ground rectangles are dropped); otherwise
// the ground rectangles waiting in the rectangle manager are drawn again.
void editor_ground_prepare();
// The waiting ground rectangles drawn now (dropped while there is no layer).
void editor_ground_flush();
// A node's grass changed: its ground rectangle waits to be drawn again, the waiting ones drawn
// first when the list is crowded (a whole map's grass can change at once).
void editor_ground_grass_change(int32_t nx, int32_t ny);
tlayer* editor_ground_layer();
// Frees the layer, the ground image and the textures.
void editor_ground_done();

} // namespace kelm
