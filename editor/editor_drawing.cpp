// Drawing the map view in the editor and the whole-map exports.
#include "editor/editor_drawing.h"

#include "core/diag/exception.h"
#include "drawing/frame_prepare.h"
#include "editor/bmp_file.h"
#include "editor/draw_switches.h"
#include "editor/overlay.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/rect_manager.h"
#include "rules/game_data.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace kelm {

// Each frame runs through draw_prepare, which derives the inner size from the view size and the
// zoom, chooses between a full repaint and a scroll, and lets the hooks draw. draw_final_to_window
// then copies the finished layer into the window and lays the overlay over it. Changes are found
// by comparing the global view rectangle mvr with the size and position remembered from the frame
// before. The whole-map exports borrow mvr for a while, so what was sized or drawn for them has to
// be made again once the view is back.
TEditorDrawHooks editor_draw_hooks;
int32_t zoom = 1;
TFrameRedraw frame_redraw;

namespace {

PLayer own_final;
int32_t last_idx = -1, last_idy = -1;
bool table_ready = false;

// The depth view's colours, grey by the depth byte, filled on its first use.
void make_zbuffer_table() {
    if (table_ready) return;
    // Only the low byte of the depth picks the grey, so the shades repeat every 256 steps: depths
    // 5 and 261 look the same.
    for (int32_t d = 0; d < 65536; ++d) {
        const uint8_t v = uint8_t(d & 0xFF);
        zbuffertable[d] = rgb_to_hicolor(v, v, v);
    }
    table_ready = true;
}

// The vypnout_ flags hide a layer when true, so the overlay shows as soon as one of the two is
// off, and only in edit mode.
bool overlay_shown() {
    return edit_mode && (!vypnout_info || !vypnout_water_info);
}

// A view size times the zoom; a size past the 16-bit fields is refused.
uint16_t inner_size(int32_t size, const char* what) {
    // A zoom of 0 counts as 1. At zoom 8 a size of 8191 gives 65528 and passes, while 8192 gives
    // 65536 and raises the exception instead of wrapping to 0 in the cast.
    const int32_t inner = size * (zoom ? zoom : 1);
    if (inner < 0 || inner > 65535)
        throw Exception(std::string("The map view is too large at this zoom (") + what + " " +
                        std::to_string(inner) + " pixels)");
    return uint16_t(inner);
}

// The view set to the whole map for the length of an export; restored on every path out.
class TWholeMapView {
public:
    TWholeMapView() : saved_(mvr) {
        // Raised before mvr is touched, so nothing needs restoring although the destructor will
        // not run. Only the position is set here; each export sets the size fields it needs
        // itself.
        if (!map) throw Exception("No map is open");
        mvr.x = map->maprect.Left;
        mvr.y = map->maprect.Top;
    }
    ~TWholeMapView() { mvr = saved_; }
    TWholeMapView(const TWholeMapView&) = delete;
    TWholeMapView& operator=(const TWholeMapView&) = delete;
    static uint16_t width() { return uint16_t(map->maprect.Right - map->maprect.Left); }
    static uint16_t height() { return uint16_t(map->maprect.Bottom - map->maprect.Top); }

private:
    tmapviewrect saved_;
};

void need(const std::function<void(const std::string&)>& hook, const char* what) {
    if (!hook) throw Exception(std::string("The ground drawing is not available for ") + what);
}

// Call this after TWholeMapView has gone out of scope: the ground layer takes its size from mvr,
// which must hold the normal view again.
void ground_back() {
    if (editor_draw_hooks.ground_resize) editor_draw_hooks.ground_resize();
    if (editor_draw_hooks.ground_prepare) editor_draw_hooks.ground_prepare();
    if (editor_draw_hooks.objdraw_prepare) editor_draw_hooks.objdraw_prepare();
}

} // namespace

tlayer* editor_final_layer() {
    if (editor_draw_hooks.final_layer) return editor_draw_hooks.final_layer();
    // Null until draw_prepare has made the layer, and again after editor_drawing_done.
    return own_final.get();
}

void draw_prepare() {
    // The counters are cleared before any hook runs, because the layers add their redrawn
    // rectangles during this preparation.
    frame_redraw = {};
    count_frame();
    mvr.zoom = uint8_t(zoom);
    mvr.idx = inner_size(mvr.dx, "width");
    mvr.idy = inner_size(mvr.dy, "height");
    // Up to 65,535 squared: the statistics take the size from the view itself.
    totaldrawsize = int32_t(std::min<int64_t>(int64_t{mvr.idx} * mvr.idy, INT32_MAX));
    // The frame's rectangles begin here: a resize or a scroll below adds to them.
    rectman_newframe();
    // The remembered size starts at -1, which no 16-bit size can equal, so the first frame always
    // makes the layers.
    if (mvr.idx != last_idx || mvr.idy != last_idy) {
        last_idx = mvr.idx;
        last_idy = mvr.idy;
        draw_full_repaint = true;
        if (editor_draw_hooks.resize_layers) {
            editor_draw_hooks.resize_layers();
        } else {
            // An empty view still gets a layer of at least 1 by 1.
            own_final = create_zlayer(std::max<int32_t>(mvr.idx, 1), std::max<int32_t>(mvr.idy, 1),
                                      "editor final layer");
            clear_layer(own_final.get(), 0);
        }
    } else {
        const int32_t sx = mvr.x - last_x, sy = mvr.y - last_y;
        if (sx || sy) {
            // Scrolling pays only while the shift stays under four fifths of the view on both
            // axes. For an inner width of 1000, a shift of 799 (3995 < 4000) scrolls and one of
            // 800 repaints everything, as does a missing scroll hook.
            if (std::abs(sx) * 5 < mvr.idx * 4 && std::abs(sy) * 5 < mvr.idy * 4 &&
                editor_draw_hooks.scroll_layers)
                editor_draw_hooks.scroll_layers(sx, sy);
            else
                draw_full_repaint = true;
        }
    }
    last_x = mvr.x;
    last_y = mvr.y;
    if (editor_draw_hooks.prepare_layers) editor_draw_hooks.prepare_layers();
    // Cleared only after prepare_layers has run, so the request is still visible to the hook; if
    // the hook throws, it stays set for the next frame.
    draw_full_repaint = false;
    if (overlay_shown() && info_changed) overlay_draw();
    if (editor_draw_hooks.update_minimap) editor_draw_hooks.update_minimap();
}

std::string frame_statistics(int32_t rate, const TFrameRedraw& redraw, int32_t joins,
                             int64_t view_pixels) {
    // Whole percent, rounded down: 11520 of 96000 pixels give 12. Overlapping rectangles count in
    // full each, so the share can pass 100. An empty view gives 0 instead of a division by zero.
    const int64_t share = view_pixels > 0 ? redraw.pixels * 100 / view_pixels : 0;
    return std::to_string(rate) + " fps, " + std::to_string(redraw.rects) + " drect pf, " +
           std::to_string(joins) + " opt steps," + std::to_string(share) + "%, " +
           std::to_string(redraw.pixels * rate) + " pps";
}

std::string renderer_statistics() {
    return frame_statistics(fps, frame_redraw, U_rectman::opt_steps, int64_t{mvr.idx} * mvr.idy);
}

void draw_repaint_prepare() {
    draw_full_repaint = true;
    draw_prepare();
}

void draw_final_to_window(twin* win) {
    if (!win) return;
    tlayer* frame = editor_final_layer();
    if (!frame) return;
    // The depth view returns early, so it is neither reduced for the zoom nor covered by the
    // overlay.
    if (show_objlayer_zbuffer) {
        make_zbuffer_table();
        paste_layer2win_table(frame, win, zbuffertable);
        return;
    }
    switch (mvr.zoom) {
    case 2:
        layer_zoomout2x(frame, win);
        break;
    case 4:
        layer_zoomout4x(frame, win);
        break;
    case 8:
        layer_zoomout8x(frame, win);
        break;
    default:
        paste_layer2win(frame, win);
        break;
    }
    // Pasted after the reduction, straight onto the window, so the overlay itself is not shrunk
    // with the frame.
    if (overlay_shown()) overlay_paste(*win);
}

void export_ground_bitmap(const std::string& file) {
    need(editor_draw_hooks.save_terrain_bitmap, "the ground bitmap");
    // Checked up front although it is used last, so a missing hook stops the export before the
    // view changes or a file is written.
    need(editor_draw_hooks.save_image256, "the ground bitmap");
    {
        TWholeMapView view;
        mvr.idx = TWholeMapView::width();
        mvr.idy = TWholeMapView::height();
        if (editor_draw_hooks.ground_resize) editor_draw_hooks.ground_resize();
        editor_draw_hooks.save_terrain_bitmap(file);
    }
    ground_back();
    editor_draw_hooks.save_image256(file);
}

void export_objects_bitmap(const std::string& file) {
    need(editor_draw_hooks.save_objects_bitmap, "the objects bitmap");
    {
        TWholeMapView view;
        mvr.idx = TWholeMapView::width();
        mvr.idy = TWholeMapView::height();
        if (editor_draw_hooks.ground_resize) editor_draw_hooks.ground_resize();
        editor_draw_hooks.save_objects_bitmap(file);
    }
    ground_back();
}

void export_info_bitmap(const std::string& file) {
    {
        TWholeMapView view;
        mvr.idx = TWholeMapView::width();
        mvr.idy = TWholeMapView::height();
        overlay_export_bitmap(file);
    }
    // The export drew the overlay for the whole map; this draws it again for the restored view.
    overlay_draw();
}

void export_map_visual(const std::string& file) {
    {
        TWholeMapView view;
        // dx and dy are set here, not idx and idy, because draw_prepare computes the inner size
        // from them and would overwrite it.
        mvr.dx = TWholeMapView::width();
        mvr.dy = TWholeMapView::height();
        draw_repaint_prepare();
        draw_prepare();
        TEdBitmap bitmap(mvr.idx, mvr.idy, PixForm565);
        PWin win = win_from_bitmap(bitmap);
        // Pasted directly and not through draw_final_to_window, so the file gets the layer
        // unreduced and without the overlay.
        paste_layer2win(editor_final_layer(), win.get());
        free_bitmap_win(win);
        save_bmp16(file, bitmap);
    }
    draw_repaint_prepare();
    draw_prepare();
}

void export_ground_image256(const std::string& file) {
    need(editor_draw_hooks.save_image256, "the ground image");
    editor_draw_hooks.save_image256(file);
}

void editor_drawing_done() {
    own_final.reset();
    // Forgetting the size makes the next draw_prepare build a new layer in place of the one just
    // freed.
    last_idx = last_idy = -1;
    last_x = last_y = 0;
}

} // namespace kelm
