// The tiles layer over the map view's ground.
#include "editor/tiles_layer.h"

#include "core/diag/exception.h"
#include "editor/editor_drawing.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"

namespace kelm {

// Keeps one optional picture as a layer and pastes the part of it that lies in view onto the map
// view's final layer. Loading builds the layer in the 16-bit format that PixForm565 selects;
// drawing does nothing until a layer has been loaded.
PLayer tiles_layer;

void tiles_layer_from_png(const TBmp24& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bgr.size() != size_t(picture.width) * size_t(picture.height) * 3)
        throw Exception("The tiles picture is empty or damaged");
    PLayer layer = create_layer(picture.width, picture.height, "Tiles_Layer");
    for (int32_t y = 0; y < picture.height; ++y)
        (PixForm565 ? Copy24to16
                    : Copy24to15)(picture.bgr.data() + size_t(y) * size_t(picture.width) * 3,
                                  layer->row(y), picture.width);
    // Replaced only after every row is converted, so a rejected picture leaves the former layer in
    // place.
    tiles_layer = std::move(layer);
}

void tiles_layer_draw(const TRect& rect) {
    if (!tiles_layer) return;
    tlayer* frame = editor_final_layer();
    if (!frame) return;
    TRect r = rect;
    croptomvr(r);
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    const TRect dest{r.Left - mvr.x, r.Top - mvr.y, r.Right - mvr.x, r.Bottom - mvr.y};
    paste_layer2layer_rect(r, tiles_layer.get(), dest, frame);
}

} // namespace kelm
