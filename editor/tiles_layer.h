// The tiles layer: an optional picture in map pixels (its pixel (x, y) lies at map point
// (x, y)), laid over the ground of the map view wherever the ground is redrawn, below the
// objects.
#pragma once

#include "editor/bmp_file.h"
#include "pictures/layer.h"
#include "pictures/rect.h"

namespace kelm {

// The tiles layer, or nil.
extern PLayer tiles_layer;

// Replaces the tiles layer with a 16-bit layer of the picture's size named "Tiles_Layer", each
// row converted from the picture's 24-bit row (the picture decoded from a PNG file).
void tiles_layer_from_png(const TBmp24& picture);
// With a tiles layer: the rectangle (map pixels) clipped to the view and that part of the tiles
// layer copied onto the map view's final layer.
void tiles_layer_draw(const TRect& rect);

} // namespace kelm
