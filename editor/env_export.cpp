// The environment objects and their shadows exported as bitmaps.
#include "editor/env_export.h"

#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"
#include "core/diag/exception.h"
#include "editor/bmp_file.h"
#include "editor/layer_windows.h"
#include "map/hex_map.h"
#include "map/unit_placement.h"
#include "pictures/colour_formats.h"
#include "pictures/picset.h"
#include "pictures/view_geometry.h"
#include "rules/env_rules.h"
#include "rules/rule_blocks.h"
#include "rules/unit_table.h"

#include <array>

namespace kelm {

namespace {

// Draws the map's ground-type environment objects twice into one depth-buffered layer, first their
// colour pictures, then their shadows, and saves each pass as a bitmap. The pictures come through
// the editor_env_pictures hook, whose default fills one cache slot per environment type on first
// request and hands out raw pointers into it. Those pointers hold until env_pictures_free empties
// the slots. Both passes are finished before either file is written.
struct TLoadedEnv {
    bool tried = false;
    std::unique_ptr<TPicSet> colour, shadow;
    PPal palette;
};
// Indexed directly by the 1-based type number, hence the one extra element.
std::array<TLoadedEnv, maxenviroments + 1> loaded;

// A set from the archives, or nil when it is missing or damaged (the damage is logged).
std::unique_ptr<TPicSet> load_env_set(const std::string& file) {
    try {
        auto set = std::make_unique<TPicSet>(file);
        // An empty src_filename counts as a missing set and gives nil without a log entry; only an
        // exception is logged.
        if (set->src_filename.empty()) return nullptr;
        return set;
    } catch (const Exception& e) {
        DebugLog(LOG_GRERROR, file + ": " + e.what());
        return nullptr;
    }
}

TEnvPictures env_pictures_from_archives(int32_t type) {
    TLoadedEnv& slot = loaded[size_t(type)];
    if (!slot.tried) {
        // Set before loading, so a missing or damaged file is tried once, not again for every
        // object of the type.
        slot.tried = true;
        const std::string s = "enviroment\\" + defenviroments.enviroment_symbol + "-" +
                              defenviroments.enviroments[size_t(type)].name;
        slot.colour = load_env_set(s + ".gmz");
        // The palette has its own catch, so a bad one does not keep the shadow set from loading;
        // the colour pass then skips the type.
        try {
            slot.palette = TPICSET_load_palfile(s + ".p16");
        } catch (const Exception& e) {
            DebugLog(LOG_GRERROR, s + ".p16: " + e.what());
        }
        slot.shadow = load_env_set(s + ".gms");
    }
    return {slot.colour.get(), slot.palette ? slot.palette->data() : nullptr, slot.shadow.get()};
}

// The range test must come before the table lookup, since sada is the index into it.
bool on_the_ground(const tprekazka* o) {
    return o && o->sada >= 1 && o->sada <= maxenviroments &&
           defenviroments.enviroments[o->sada].ground_type;
}

// One pass over the ground's objects: the colour pictures, or the shadow pictures.
void draw_env_objects(tlayer* layer, bool shadows) {
    for (int32_t i = 1; i <= nprekazek && i <= maxprekazek; ++i) {
        const tprekazka* o = prekazky[size_t(i)];
        if (!on_the_ground(o)) continue;
        KELM_ASSERT(o->typ == env_single_tree || o->typ == env_boulder ||
                    o->typ == env_boulder_shadow);
        const tdefenviroment& e = defenviroments.enviroments[o->sada];
        int32_t x, y;
        hex_coordinates(o->xs, o->ys, x, y);
        const toffxy off = e.off_xy[o->cislo_v_sade];
        x += off.x + c_drawborder_x;
        y += off.y + c_drawborder_y;
        // Each object owns anim_count consecutive frames and its first is drawn: with anim_count
        // 4, object 3 gives 4 * 2 + 1 = 9. The product is taken in 64 bits, so the range check
        // below sees the true value.
        const int64_t frame = int64_t(e.anim_count) * (int64_t(o->cislo_v_sade) - 1) + 1;
        if (frame < 1 || frame > INT32_MAX) continue;
        // An empty hook gives no pictures, so the object is left out instead of the call throwing.
        const TEnvPictures pics =
            editor_env_pictures ? editor_env_pictures(o->sada) : TEnvPictures{};
        if (shadows) {
            // Shadows are drawn without a palette, so a type whose palette failed can still appear
            // in this pass.
            if (pics.shadow && frame <= pics.shadow->GetPics_count())
                pics.shadow->draw_picz(layer, x, y, int32_t(frame), nullptr, 32);
        } else if (pics.colour && pics.palette && frame <= pics.colour->GetPics_count()) {
            pics.colour->draw_picz(layer, x, y, int32_t(frame), pics.palette, 32);
        }
    }
}

// The layer copied into a fresh 16-bit bitmap of its size.
TEdBitmap layer_picture(const tlayer* layer) {
    TEdBitmap bitmap(layer->dx, layer->dy, PixForm565);
    PWin win = win_from_bitmap(bitmap);
    paste_layer2win(layer, win.get());
    free_bitmap_win(win);
    return bitmap;
}

} // namespace

std::function<TEnvPictures(int32_t type)> editor_env_pictures = env_pictures_from_archives;

// Clearing `tried` lets the next request load the type afresh. Pointers the default hook gave out
// earlier are dangling after this.
void env_pictures_free() {
    for (TLoadedEnv& slot : loaded) {
        slot.colour.reset();
        slot.shadow.reset();
        TPICSET_unload_palfile(slot.palette);
        slot.tried = false;
    }
}

// With "_e", "map.bmp" becomes "map_e.bmp" and "map" becomes "_emap".
std::string env_export_name(const std::string& file, const std::string& suffix) {
    const size_t dot = file.find('.');
    if (dot == std::string::npos) return suffix + file;
    return file.substr(0, dot) + suffix + file.substr(dot);
}

void export_ground_env(const std::string& file) {
    if (!map) throw Exception("No map is open");
    const int32_t w = map->maprect.Right - map->maprect.Left;
    const int32_t h = map->maprect.Bottom - map->maprect.Top;
    PLayer layer = create_zlayer(w, h, "tmp layer - export ground env");

    clear_layer(layer.get(), rgb_to_hicolor(0, 0, 255));
    clear_layer_zbuffer(layer.get(), 32);
    draw_env_objects(layer.get(), false);
    // The colours are copied out here because the same layer is cleared and reused for the
    // shadows.
    const TBmp24 colour = bmp24_from_16(layer_picture(layer.get()));

    clear_layer(layer.get(), 0xFFFF);
    // The depths of the colour pass must go too, or they would still be compared with the shadows
    // drawn next.
    clear_layer_zbuffer(layer.get(), 32);
    draw_env_objects(layer.get(), true);
    const TBmp8 shadows = bmp8_reduce(bmp24_from_16(layer_picture(layer.get())));

    save_bmp24(env_export_name(file, "_e"), colour);
    save_bmp8(env_export_name(file, "_s"), shadows);
}

} // namespace kelm
