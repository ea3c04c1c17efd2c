// Drawing the map view at the editor's zoom and the whole-map exports.
#include "core/diag/exception.h"
#include "editor/draw_switches.h"
#include "editor/editor_drawing.h"
#include "editor/overlay.h"
#include "editor/tests/file_bytes.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/game_data.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using test::read_file;
using test::u32;

// Fixture with a 6 x 6 map and a 40 x 30 view, the smallest setting in which a frame, an overlay
// and a whole-map export can all be made. The map, view, zoom, switches and hooks are globals
// shared by the process, so TearDown puts back the ones a later test would otherwise inherit.
class EditorDrawing : public ::testing::Test {
protected:
    // The layers come up first and go down last, around the map and the bitmaps made in between.
    // Just dx and dy of the view are given; idx and idy stay 0 until draw_prepare derives them
    // from the zoom.
    void SetUp() override {
        layers_init();
        // The 5-6-5 pixel form is fixed here because the colour masks expected in the exported
        // file (0xF800, 0x07E0, 0x001F) belong to that form.
        PixForm565 = true;
        reset_draw_switches();
        map_create(6, 6); // map rectangle (-56, -96) to (210, 186): 266 x 282
        mvr = tmapviewrect{};
        mvr.dx = 40;
        mvr.dy = 30;
        zoom = 1;
        edit_mode = true;
    }
    void TearDown() override {
        // The hooks go first: a test may have stored closures that refer to its own local
        // variables, and those are gone by the time TearDown runs.
        editor_draw_hooks = {};
        editor_drawing_done();
        free_bitmap_win(overlay_view_win);
        free_bitmap_win(overlay_win);
        map_kill(map);
        // The three map pointers are cleared by hand together, so that nothing run afterwards can
        // reach the killed map through one of them.
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
        edit_mode = false;
        zoom = 1;
        reset_draw_switches();
        layers_done();
    }
};

TEST(EditorFrameStatistics, TheStatusLineJoinsRateRectanglesJoinsShareAndPixelRate) {
    struct Case {
        int32_t fps, rects;
        int64_t pixels;
        int32_t joins;
        int64_t view;
        const char* text;
    };
    // The percentage is pixels x 100 / view and the last figure is pixels x fps: 17920 pixels give
    // 1792000 / 307200 = 5 and 17920 x 30 = 537600. The row with a view of 0 pins that the share
    // becomes 0 instead of a division by zero.
    const Case cases[] = {
        // A 640 x 480 view redrawn whole, 25 frames a second.
        {25, 1, 307200, 0, 307200, "25 fps, 1 drect pf, 0 opt steps,100%, 7680000 pps"},
        // Strips of 16 x 480 and 640 x 16 (one rectangle joined away): 5.8 %, rounded down.
        {30, 2, 7680 + 10240, 1, 307200, "30 fps, 2 drect pf, 1 opt steps,5%, 537600 pps"},
        // A still frame, and no view yet.
        {60, 0, 0, 0, 307200, "60 fps, 0 drect pf, 0 opt steps,0%, 0 pps"},
        {0, 0, 0, 0, 0, "0 fps, 0 drect pf, 0 opt steps,0%, 0 pps"},
    };
    for (const Case& c : cases) {
        TFrameRedraw redraw;
        redraw.rects = c.rects;
        redraw.pixels = c.pixels;
        EXPECT_EQ(frame_statistics(c.fps, redraw, c.joins, c.view), c.text);
    }
}

TEST_F(EditorDrawing, TheFrameIsReducedByTheZoomAndTheOverlayLaidOver) {
    zoom = 2;
    draw_prepare();
    EXPECT_EQ(mvr.zoom, 2);
    // The frame is drawn at view size times zoom, 40 x 2 by 30 x 2, and reduced only when it goes
    // to the window.
    EXPECT_EQ(mvr.idx, 80);
    EXPECT_EQ(mvr.idy, 60);
    tlayer* frame = editor_final_layer();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->dx, 80);
    // Each frame pixel gets its own value: x stays below 100, so y * 100 + x + 1 names one
    // position, and the + 1 keeps it from being 0. A wrong row or column in the reduction
    // therefore shows up as a wrong number.
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 80; ++x)
            frame->row(y)[x] = uint16_t(y * 100 + x + 1);
    // The overlay: one pixel at the view's top-left.
    overlay_create();
    overlay_bitmap.row(100)[41] = 0xABCD;
    TEdBitmap view(40, 30, true);
    PWin win = win_from_bitmap(view);
    draw_final_to_window(win.get());
    // The reduction picks one frame pixel and does not average: view (0, 0) is exactly frame (0,
    // 0), where the mean of the 2 x 2 block 1, 2, 101, 102 would be about 51. View (2, 1) is frame
    // (4, 2), that is 205.
    EXPECT_EQ(view.row(0)[0], 1);
    EXPECT_EQ(view.row(1)[2], 2 * 100 + 4 + 1);
    // Without the overlay this view pixel comes from frame (2, 0), whose value is 2 + 1 = 3. The
    // later checks for 3 thus mean that the overlay was left out.
    EXPECT_EQ(view.row(0)[1], 0xABCD);
    // The overlay is left out when both the Info and the Water layer are hidden, and outside
    // edit mode.
    vypnout_info = true;
    // Setting the Info switch is enough here, because the water layer already counts as hidden
    // after the fixture's reset; the next test has to show it explicitly.
    draw_final_to_window(win.get());
    EXPECT_EQ(view.row(0)[1], 3);
    vypnout_info = false;
    edit_mode = false;
    draw_final_to_window(win.get());
    EXPECT_EQ(view.row(0)[1], 3);
    // The depth view shows grey by depth and never the overlay.
    edit_mode = true;
    // Edit mode is on and Info is shown again, so the overlay would put 0xABCD on this pixel if
    // the depth view did not suppress it. The depth is set in column 1, the same column as the
    // view pixel checked, and not in column 2 where the zoomed colours are read.
    show_objlayer_zbuffer = true;
    frame->zrow(0)[1] = 0x0080;
    draw_final_to_window(win.get());
    EXPECT_EQ(view.row(0)[1], rgb_to_hicolor(0x80, 0x80, 0x80));
    draw_final_to_window(nullptr); // nothing without a window
}

// Pins that draw_prepare fills the overlay when edit mode is on, the change flag is set and at
// least one of the Info and Water layers is shown.
TEST_F(EditorDrawing, TheOverlayIsRedrawnOnlyWhenChangedAndShown) {
    vypnout_water_info = false;
    // A water level on one hex gives the overlay something to draw; the check for non-zero pixels
    // below depends on there being some content.
    hexes[2][2].hladina = 3;
    mvr.x = 0;
    mvr.y = 0;
    struct Case {
        bool edit, changed, info_hidden, water_hidden, drawn;
    };
    // The fourth row hides Info alone and still expects drawing; the last one hides both layers
    // and expects none. The second and third rows each take away one of the other two conditions.
    const Case cases[] = {
        {true, true, false, false, true},   {true, false, false, false, false},
        {false, true, false, false, false}, {true, true, true, false, true},
        {true, true, true, true, false},
    };
    for (const Case& c : cases) {
        // Each round starts from a blank bitmap, so a non-zero pixel must come from this round's
        // draw_prepare and not from the row before. The switches are set afterwards, so that
        // draw_prepare sees the row's own values.
        overlay_create();
        edit_mode = c.edit;
        info_changed = c.changed;
        vypnout_info = c.info_hidden;
        vypnout_water_info = c.water_hidden;
        draw_prepare();
        bool any = false;
        for (uint16_t p : overlay_bitmap.pixels)
            any |= p != 0;
        EXPECT_EQ(any, c.drawn) << c.edit << c.changed << c.info_hidden << c.water_hidden;
    }
}

// At zoom 4 the prepared frame would be 160 x 120, yet the file must be 266 x 282, the map
// rectangle from -56 to 210 and from -96 to 186.
TEST_F(EditorDrawing, InfoExportHasTheMapSizeAtAnyZoomAndRestoresTheView) {
    zoom = 4;
    mvr.x = 10;
    mvr.y = 20;
    draw_prepare();
    // The copy is taken after draw_prepare, because idx has no meaningful value to compare before
    // that call.
    const tmapviewrect before = mvr;
    test::TempFolder folder;
    export_info_bitmap(folder / "m_info.bmp");
    const std::string bytes = read_file(folder / "m_info.bmp");
    // A BMP starts with a 14-byte and a 40-byte header, 54 together; the width is at byte 18 and
    // the height at byte 22.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(u32(bytes, 18), 266u);
    EXPECT_EQ(u32(bytes, 22), 282u);
    EXPECT_EQ(mvr.x, before.x);
    EXPECT_EQ(mvr.dx, before.dx);
    EXPECT_EQ(mvr.idx, before.idx);
}

TEST_F(EditorDrawing, MapVisualIsTheMapSizeTimesTheZoom) {
    zoom = 2;
    draw_prepare();
    const tmapviewrect before = mvr;
    test::TempFolder folder;
    export_map_visual(folder / "m_all_layers.bmp");
    const std::string bytes = read_file(folder / "m_all_layers.bmp");
    // Twelve bytes of colour masks follow the 54 header bytes, so the pixels begin at byte 66.
    ASSERT_GE(bytes.size(), 66u);
    EXPECT_EQ(u32(bytes, 18), 532u);
    EXPECT_EQ(u32(bytes, 22), 564u);
    EXPECT_EQ(uint8_t(bytes[28]), 16);
    EXPECT_EQ(u32(bytes, 30), 3u); // colour masks follow
    EXPECT_EQ(u32(bytes, 54), 0xF800u);
    EXPECT_EQ(u32(bytes, 58), 0x07E0u);
    EXPECT_EQ(u32(bytes, 62), 0x001Fu);
    // A row is 532 x 2 = 1064 bytes, already a multiple of four, so no padding enters the size.
    EXPECT_EQ(bytes.size(), 66u + 532u * 2u * 564u);
    EXPECT_EQ(mvr.dx, before.dx);
    EXPECT_EQ(mvr.idx, before.idx);
    // The drawing layer itself has to be back at the view's 80 pixels, not just the numbers in
    // mvr; otherwise the next frame would be drawn into a layer of the export's size.
    EXPECT_EQ(editor_final_layer()->dx, before.idx);
}

TEST_F(EditorDrawing, GroundExportsUseTheMapSizeThenBringTheGroundBack) {
    // The hooks log their name with the frame size in force at the moment of the call, so one list
    // checks both the order of the steps and the size each step sees.
    std::vector<std::string> calls;
    auto note = [&](const std::string& what) {
        // The name is captured by copy because the parameter refers to a temporary that ends with
        // the call, while the closure lives on in the hooks; the log is captured by reference so
        // that all hooks write to the same list.
        return [&calls, what] {
            calls.push_back(what + " " + std::to_string(mvr.idx) + "x" + std::to_string(mvr.idy));
        };
    };
    auto note_file = [&](const std::string& what) {
        return [&calls, what](const std::string& file) {
            calls.push_back(what + " " + file + " " + std::to_string(mvr.idx) + "x" +
                            std::to_string(mvr.idy));
        };
    };
    // Without the ground drawing the exports refuse.
    EXPECT_THROW(export_ground_bitmap("m.bmp"), Exception);
    EXPECT_THROW(export_objects_bitmap("m_obj.bmp"), Exception);
    EXPECT_THROW(export_ground_image256("m.bmp"), Exception);
    editor_draw_hooks.ground_resize = note("resize");
    editor_draw_hooks.ground_prepare = note("ground");
    editor_draw_hooks.objdraw_prepare = note("objects");
    editor_draw_hooks.save_terrain_bitmap = note_file("terrain");
    editor_draw_hooks.save_objects_bitmap = note_file("objbmp");
    editor_draw_hooks.save_image256 = note_file("image256");
    zoom = 2;
    // The log is not emptied after this call, so the expected list, which opens with the export's
    // own resize, also shows that preparing a frame calls none of these hooks.
    draw_prepare();
    export_ground_bitmap("m.bmp");
    // The terrain is saved at the map's own size, whatever the zoom. The view's 80 x 60 is then
    // restored and the ground and objects are prepared again, and the 256-colour image is written
    // after that, at the view's size.
    const std::vector<std::string> expected{"resize 266x282", "terrain m.bmp 266x282",
                                            "resize 80x60",   "ground 80x60",
                                            "objects 80x60",  "image256 m.bmp 80x60"};
    EXPECT_EQ(calls, expected);
    calls.clear();
    export_objects_bitmap("m_obj.bmp");
    // The objects export restores the view in the same order but writes no 256-colour image.
    const std::vector<std::string> expected_objects{"resize 266x282", "objbmp m_obj.bmp 266x282",
                                                    "resize 80x60", "ground 80x60",
                                                    "objects 80x60"};
    EXPECT_EQ(calls, expected_objects);
}

} // namespace
} // namespace kelm
