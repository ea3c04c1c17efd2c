// The map view's layers for the editor's drawing hooks: the game's ground, object and animation
// layers with the editor's terrain under the objects, and a ground layer of the view's own that
// the dummy ground renderer fills (the view without the game's drawing).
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

// The map view drawn by the game's layers, for the editor's drawing hooks: the ground layer
// (its terrain the editor's, below), the object layer and the animation layer, made anew at the
// view's size (made first when there are none) with a full redraw; the view moved by (sx, sy) map
// pixels, new origin minus old, the layers' pictures moving with the map; and the frame prepared
// in the game's order: the animations taken off, the ground, the objects, the animations again.
void editor_view_resize();
void editor_view_scroll(int32_t sx, int32_t sy);
void editor_view_prepare();
// The dummy ground of ground rectangle r (map pixels, inside the view) into the game's ground
// layer; a ground rectangle drawn, counted as redrawn in the frame.
void editor_view_terrain(tlayer* layer, const TRect& r);
void editor_view_ground_drawn(const TRect& r);
// Frees the layer, the ground image and the textures.
void editor_ground_done();

} // namespace kelm
