// The map cursor's picture (see map_cursor.h).
#include "drawing/map_cursor.h"

#include "drawing/kind_palettes.h"
#include "drawing/shared_sprites.h"
#include "pictures/layer.h"

#include <algorithm>

namespace kelm {

namespace {

constexpr int32_t kCursorSize = 64;

// The loaded picture set and colour table of a cursor set; false when the data lacks it. The
// cursor state counts its sets from 1 (1 the default cursor), the sprite slots from 0 (0
// "default"): set n is slot n - 1.
bool cursor_pictures(int32_t set, int32_t colour, int32_t type, const TPicSet*& pics,
                     const tpal*& pal) {
    if (set < 1 || set > maxcursors || colour < 0 || colour > 4) return false;
    const size_t slot = size_t(set - 1);
    pics = pg_kurzory[slot].get();
    pal = pp_kurzory[slot][size_t(colour)].get();
    return pics && pal && type >= 1 && type <= pics->GetPics_count() && pics->GetPic(type);
}

} // namespace

bool draw_map_cursor(int32_t set, int32_t colour, int32_t type, uint16_t* pixels) {
    if (!pixels) return false;
    std::fill(pixels, pixels + kCursorSize * kCursorSize, uint16_t(0));
    if (set < 1) return true;
    const TPicSet* pics = nullptr;
    const tpal* pal = nullptr;
    if (!cursor_pictures(set, colour, type, pics, pal)) {
        // A cursor the game's data lacks shows the default one rather than none.
        type = 1;
        if (!cursor_pictures(1, colour, type, pics, pal) && !cursor_pictures(1, 0, type, pics, pal))
            return false;
    }
    // Drawn only when the cursor changes shape: a layer of its own each time.
    PLayer layer = create_layer(kCursorSize, kCursorSize, "mouse");
    pics->draw_pic(layer.get(), 31, 31, type, pal->data());
    for (int32_t y = 0; y < kCursorSize; ++y)
        std::copy(layer->row(y), layer->row(y) + kCursorSize, pixels + y * kCursorSize);
    kill_layer(layer);
    return true;
}

} // namespace kelm
