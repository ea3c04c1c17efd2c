// The ground image and the water image of the editor.
#include "editor/ground_image.h"

#include "core/archive/pak_stacks.h"
#include "core/text/errors.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/water_waves.h"
#include "editor/dummy_ground.h"
#include "editor/ground_view.h"
#include "editor/water_editor.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/ground_sectors.h"
#include "pictures/palette_registry.h"
#include "pictures/view_geometry.h"
#include "pictures/water_image_file.h"
#include "platform/atomic_file.h"

#include <algorithm>

namespace kelm {

// Renders the view's ground into bitmaps and builds, updates, loads and saves the 256-colour
// ground image and the water image. A rendering sets the drawing switches, draws a layer of the
// size held in mvr and converts it through a 16-bit bitmap to 24 bits; generating the ground image
// runs the same path with mvr widened to the whole map. The loaders and the generator fill a local
// image and move it into place last, so an exception on the way leaves the old image standing.
// Painting depends on shared state (map, mvr, ground_image_mode and the switches), so code that
// changes these for one rendering has to put them back.
PLayer waterimage;

namespace {

constexpr uint16_t kGroundDepth = 32;

// The three switches of a rendering, put back on every path out.
class TSwitches {
public:
    // The switches hide things, so what is wanted goes in negated: terrain = true makes
    // vypnout_teren false. The initializer list takes the old values before the body overwrites
    // them.
    TSwitches(bool terrain, bool grass_and_objects)
        : teren_(vypnout_teren), miniobj_(vypnout_miniobj), prekazky_(vypnout_prekazky) {
        vypnout_teren = !terrain;
        vypnout_miniobj = !grass_and_objects;
        vypnout_prekazky = !grass_and_objects;
    }
    ~TSwitches() {
        vypnout_teren = teren_;
        vypnout_miniobj = miniobj_;
        vypnout_prekazky = prekazky_;
    }
    // A copy's destructor would put the old values back a second time, possibly in the middle of
    // another rendering.
    TSwitches(const TSwitches&) = delete;
    TSwitches& operator=(const TSwitches&) = delete;

private:
    bool teren_, miniobj_, prekazky_;
};

TBmp24 render_bitmap(bool terrain) {
    // Terrain and grass exclude each other here, so the two exports show separate parts of the
    // same view. The object has to exist before ground_render_view reads the switches, and it
    // lasts until the return.
    TSwitches switches(terrain, !terrain);
    PLayer ground = ground_render_view();
    TEdBitmap bitmap(ground->dx, ground->dy, PixForm565);
    PWin win = win_from_bitmap(bitmap);
    paste_layer2win(ground.get(), win.get());
    free_bitmap_win(win);
    TBmp24 picture = bmp24_from_16(bitmap);
    draw_registration_marks(picture, false);
    return picture;
}

// The view's size when the caller has set none: the whole map.
void whole_map_view() {
    const TRect& m = map->maprect;
    mvr.x = m.Left;
    mvr.y = m.Top;
    // The view's sizes are 16 bits wide, so the casts hold for map rectangles up to 65535 pixels a
    // side.
    mvr.idx = uint16_t(m.Right - m.Left);
    mvr.idy = uint16_t(m.Bottom - m.Top);
}

PPal palette_from_bgr(const std::vector<uint8_t>& bgr) {
    auto pal = std::make_unique<tpal>();
    pal->fill(0);
    // Colours come as three bytes: blue, green, red. A short table leaves the remaining entries at
    // 0: 30 bytes set entries 0 to 9, since entry 10 would need byte 32.
    for (size_t i = 0; i < 256 && 3 * i + 2 < bgr.size(); ++i)
        (*pal)[i] = rgb_to_hicolor(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i]);
    prepare_fogpal(pal.get());
    return pal;
}

void replace_image(PLayer256 image) {
    // The registration has to go first, because the assignment below frees the old image together
    // with its palette. A null image is allowed and leaves none.
    if (U_ground::image256 && U_ground::image256->pal)
        FreePaletteRegs(U_ground::image256->pal.get());
    U_ground::image256 = std::move(image);
}

} // namespace

tlayer* ground_get_waterimage() {
    return waterimage.get();
}

uint8_t* water_byte(tlayer* w, int32_t x, int32_t y) {
    // x counts bytes and the layer's pixels are 16 bits wide, so a layer with dx = 100 takes x
    // from 0 to 199. Callers rely on the null result instead of clipping their own rectangles.
    if (x < 0 || y < 0 || y >= w->dy || x >= 2 * w->dx) return nullptr;
    return w->surface + ptrdiff_t(y) * w->pitch + x;
}

void ground_water_depth(tlayer* layer, const TRect& r) {
    TRect v;
    translate_tomvr(r, v);
    tlayer* w = waterimage.get();
    for (int32_t y = v.Top; y < v.Bottom; ++y) {
        // The pointer starts at v.Left, which is why the loop below writes to x - v.Left.
        uint16_t* z = layer_getzline(layer, y) + v.Left;
        // The water image lies in the ground sectors' space.
        const int32_t wy = y + mvr.y + GrSecShiftY;
        for (int32_t x = v.Left; x < v.Right; ++x) {
            // A layer pixel becomes a map pixel by adding the view's origin, then an image column
            // by adding the shift: with mvr.x = 300, layer column 10 reads byte column 310 +
            // GrSecShiftX.
            const uint8_t* b = w ? water_byte(w, x + mvr.x + GrSecShiftX, wy) : nullptr;
            z[x - v.Left] = b ? water_byte_depth(*b) : kGroundDepth;
        }
    }
}

void ground_paint_terrain(tlayer* layer, const TRect& view) {
    ground_paint_terrain(layer, view, view);
}

void ground_paint_terrain(tlayer* layer, const TRect& view, const TRect& area) {
    // The layer stays as it was, so the callers clear it to black beforehand.
    if (vypnout_teren) return;
    const tlayer256* image = U_ground::image256.get();
    if (ground_image_mode && image && map) {
        // The image is placed by its own corner relative to the view's: map Left 0 and view Left
        // 300 paste it at -300. `area` plays no part here; the layer's clip rectangle limits the
        // paste.
        paste_layer2562layer_clipxy(
            map->maprect.Left - view.Left, map->maprect.Top - view.Top, image,
            image->pal ? image->pal->data() : U_ground::image_palette, layer);
        return;
    }
    draw_dummy_setlayer(layer);
    draw_dummy_rect(area);
    // The dummy renderer keeps its target between calls. It must not go on pointing at a layer
    // that its caller frees, such as the one ground_render_view makes.
    draw_dummy_setlayer(editor_ground_layer());
}

PLayer ground_render_view() {
    // An empty view still gives a layer of 1 by 1.
    PLayer ground = create_zlayer(std::max<int32_t>(mvr.idx, 1), std::max<int32_t>(mvr.idy, 1),
                                  "ground render");
    clear_layer(ground.get(), 0);
    clear_layer_zbuffer(ground.get(), kGroundDepth);
    const TRect view = view_rect();
    ground_paint_terrain(ground.get(), view);
    if (!vypnout_miniobj) {
        // The game's grass drawing paints into the ground layer; it is lent this one.
        std::swap(U_ground::layer, ground);
        try {
            draw_miniobj(view);
        } catch (...) {
            // At this point `ground` holds the game's layer. Without the swap, unwinding would
            // destroy that layer and leave the rendering in its place.
            std::swap(U_ground::layer, ground);
            throw;
        }
        std::swap(U_ground::layer, ground);
    }
    return ground;
}

TBmp24 ground_terrain_bitmap() {
    return render_bitmap(true);
}

TBmp24 ground_objects_bitmap() {
    return render_bitmap(false);
}

void ground_save_terrain_bitmap(const std::string& file) {
    // The picture is finished before the saving starts, so a rendering that throws does not touch
    // the file.
    save_bmp24(file, ground_terrain_bitmap());
}

void ground_save_objects_bitmap(const std::string& file) {
    save_bmp24(file, ground_objects_bitmap());
}

TBmp8 ground_image256_bmp8() {
    const tlayer256* image = U_ground::image256.get();
    if (!image) throw Exception("There is no ground image");
    TBmp8 picture;
    picture.width = image->dx;
    picture.height = image->dy;
    picture.index.resize(size_t(image->dx) * size_t(image->dy));
    const uint16_t* pal = image->pal ? image->pal->data() : U_ground::image_palette;
    picture.palette_bgr.resize(256 * 3);
    for (size_t i = 0; i < 256; ++i) {
        uint8_t r = 0, g = 0, b = 0;
        hicolor_to_rgb(pal[i], r, g, b);
        // The same byte order as palette_from_bgr reads.
        picture.palette_bgr[3 * i] = b;
        picture.palette_bgr[3 * i + 1] = g;
        picture.palette_bgr[3 * i + 2] = r;
    }
    for (int32_t y = 0; y < image->dy; ++y) {
        const uint8_t* row = image->row(y);
        // The picture's rows are packed, row y starting at y * dx, while the image's rows are
        // reached through row().
        uint8_t* out = picture.index.data() + size_t(y) * size_t(image->dx);
        for (int32_t x = 0; x < image->dx; ++x)
            out[x] = uint8_t(row[x] + 1);
    }
    return picture;
}

void ground_save_image256(const std::string& file) {
    save_bmp8(file, ground_image256_bmp8());
}

void ground_image_generate() {
    if (!map) throw Exception("No map is open");
    const bool mode = ground_image_mode;
    const tmapviewrect saved = mvr;
    // In image mode ground_paint_terrain would paste the present ground image instead of drawing
    // the terrain afresh.
    ground_image_mode = false;
    TBmp24 picture;
    try {
        whole_map_view();
        picture = ground_terrain_bitmap();
    } catch (...) {
        mvr = saved;
        ground_image_mode = mode;
        throw;
    }
    // View and mode are put back before the colour reduction, so an exception in the steps below
    // finds them restored.
    mvr = saved;
    ground_image_mode = mode;
    const TBmp8 reduced = bmp8_reduce(picture);
    PLayer256 image = create_layer256(reduced.width, reduced.height, "ground image (gen)");
    image->pal = palette_from_bgr(reduced.palette_bgr);
    for (int32_t y = 0; y < reduced.height; ++y)
        std::copy_n(reduced.index.data() + size_t(y) * size_t(reduced.width), reduced.width,
                    image->row(y));
    replace_image(std::move(image));
    U_ground::ground_layer_dummy_bitmap = false;
}

bool ground_image_load(const TBmp8& picture) {
    if (!map) return false;
    const TRect& m = map->maprect;
    if (picture.width != m.Right - m.Left || picture.height != m.Bottom - m.Top) return false;
    // The row copies below read width * height bytes, so a shorter index table has to be refused
    // before anything is made.
    if (picture.index.size() != size_t(picture.width) * size_t(picture.height)) return false;
    PLayer256 image = create_layer256(picture.width, picture.height, "ground image (load)");
    image->pal = palette_from_bgr(picture.palette_bgr);
    // This has to come before the move, which empties `image`. The registration is undone by
    // replace_image when the next image comes or the map closes.
    registry_palette(image->pal.get(), 1, 0, "Terrain", 0);
    for (int32_t y = 0; y < picture.height; ++y)
        std::copy_n(picture.index.data() + size_t(y) * size_t(picture.width), picture.width,
                    image->row(y));
    replace_image(std::move(image));
    U_ground::ground_layer_dummy_bitmap = false;
    ground_set_image_mode(true);
    return true;
}

void ground_update_image256(const std::vector<THexCoord>& changed) {
    if (!map) return;
    const TRect& m = map->maprect;
    tlayer256* image = U_ground::image256.get();
    // An image of another size belongs to another map rectangle, so single hexes cannot mend it
    // and the whole image is made again.
    if (!image || image->dx != m.Right - m.Left || image->dy != m.Bottom - m.Top) {
        ground_create_image256();
        U_ground::ground_layer_dummy_bitmap = true;
    } else {
        for (const THexCoord& h : changed)
            if (valid_hex(h.X, h.Y)) ground_image256_draw_hex(image, h.X, h.Y);
    }
    U_ground::ground_image_mode = true;
}

void ground_image_set_mode(bool image_mode) {
    // The image is made before the mode is set, because image mode is granted only when an image
    // exists afterwards.
    if (image_mode && !U_ground::image256) {
        ground_create_image256();
        U_ground::ground_layer_dummy_bitmap = true;
    }
    U_ground::ground_image_mode = image_mode && U_ground::image256;
    // ground_paint_terrain reads this flag, not the one in U_ground, so both have to carry the
    // same value.
    ground_image_mode = U_ground::ground_image_mode;
}

void waterimage_load_bitmap(TEdBitmap& bitmap) {
    // Each 16-bit pixel of the layer holds two water bytes, so two columns are the least that give
    // a layer. A width of 101 gives dx = 50, which is 100 byte columns.
    if (bitmap.width < 2 || bitmap.height < 1) throw EPicException("The water bitmap is too small");
    PWin win = win_from_bitmap(bitmap);
    PLayer layer = create_layer(bitmap.width / 2, bitmap.height, "water image (load)");
    try {
        paste_win2layer(win.get(), layer.get());
    } catch (...) {
        // The window is given back by hand on both paths.
        free_bitmap_win(win);
        throw;
    }
    free_bitmap_win(win);
    waterimage = std::move(layer);
}

std::vector<uint8_t> waterimage_bytes() {
    if (!waterimage) return {};
    TWaterImage w;
    w.Width = waterimage->dx;
    w.Height = waterimage->dy;
    w.Pixels.resize(size_t(w.Width) * size_t(w.Height));
    for (int32_t y = 0; y < w.Height; ++y) {
        const uint8_t* row = waterimage->surface + ptrdiff_t(y) * waterimage->pitch;
        // Two byte columns make one 16-bit pixel, low byte first: 5 and 130 give 5 + 130 * 256 =
        // 33285. waterimage_load_bytes splits them in the same order.
        for (int32_t x = 0; x < w.Width; ++x)
            w.Pixels[size_t(y) * size_t(w.Width) + size_t(x)] =
                uint16_t(row[2 * x] | row[2 * x + 1] << 8);
    }
    w.Flow = water_save_waves();
    return WriteWaterImage(w);
}

void waterimage_save(const std::string& file) {
    if (!waterimage) return;
    const std::vector<uint8_t> bytes = waterimage_bytes();
    platform::WriteFileAtomically(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void waterimage_load_bytes(const uint8_t* data, size_t size) {
    const TWaterImage w = ReadWaterImage(data, size);
    PLayer layer = create_layer(w.Width, w.Height, "waterimage load");
    for (int32_t y = 0; y < w.Height; ++y) {
        uint8_t* row = layer->surface + ptrdiff_t(y) * layer->pitch;
        for (int32_t x = 0; x < w.Width; ++x) {
            const uint16_t p = w.Pixels[size_t(y) * size_t(w.Width) + size_t(x)];
            row[2 * x] = uint8_t(p & 0xFF);
            row[2 * x + 1] = uint8_t(p >> 8);
        }
    }
    // The wave reader checks every stream; the water image changes only with waves it took.
    water_load_proud(w.Flow.data(), w.Flow.size());
    waterimage = std::move(layer);
    // The repaint follows the move, so it works with the new water image.
    ground_repaint();
}

bool waterimage_load(const std::string& file) {
    const auto bytes = GamePakGetMemAndReadFile(file);
    if (!bytes) return false;
    waterimage_load_bytes(bytes->data(), bytes->size());
    return true;
}

void ground_gbi_unload() {
    U_ground::grsec_loaded_name.clear();
    grsec_close();
    ground_repaint();
}

int64_t ground_image_memory() {
    if (grsec_ready()) return grsec_allocated;
    if (U_ground::image256) return U_ground::image256->allocated;
    return -1;
}

void ground_image_closemap() {
    replace_image(nullptr);
    ground_closemap();
}

void ground_image_done() {
    replace_image(nullptr);
    waterimage.reset();
    U_ground::ground_layer_dummy_bitmap = false;
    // Both mode flags are cleared together, as ground_image_set_mode keeps them equal.
    U_ground::ground_image_mode = false;
    ground_image_mode = false;
}

} // namespace kelm
