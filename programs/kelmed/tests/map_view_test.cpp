// The map view of the demo mission in the editor: the ground it shows with and without the map's
// ground sector file, the water image's depths under it, the fog of war over it in test play, and
// the Map Visual export of the view.
#include "core/startup/settings_files.h"
#include "drawing/frame_prepare.h"
#include "editor/draw_switches.h"
#include "editor/editor_drawing.h"
#include "editor/editor_session.h"
#include "editor/ground_image.h"
#include "editor/mission_writer.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/map_geometry.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "pictures/draw_data.h"
#include "pictures/ground_sectors.h"
#include "pictures/layer.h"
#include "pictures/view_geometry.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/export_commands.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/picture_commands.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/unit_table.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kelm {
namespace {

// Answers the export folder dialog with `folder` and "&Export".
class TViewPrompts : public test::TTestPrompts {
public:
    std::string folder;

protected:
    int answer_dialog(QDialog& dialog) override {
        if (auto* d = dynamic_cast<TFExportBmp*>(&dialog)) {
            d->EdPath->setText(QString::fromStdString(folder));
            d->Button2->click();
            return d->result();
        }
        return QDialog::Rejected;
    }
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

uint32_t u32(const std::string& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A 16-bit 5-6-5 bitmap as the exports write it: the headers and the three colour masks, then
// the rows bottom up, each padded to four bytes.
TEdBitmap read_bmp16(const std::string& path) {
    const std::string b = read_file(path);
    TEdBitmap out;
    if (b.size() < 66) {
        ADD_FAILURE() << path << " holds " << b.size() << " bytes";
        return out;
    }
    EXPECT_EQ(u32(b, 10), 66u);
    EXPECT_EQ(uint8_t(b[28]), 16);
    EXPECT_EQ(u32(b, 54), 0xF800u);
    const int32_t width = int32_t(u32(b, 18)), height = int32_t(u32(b, 22));
    const size_t stride = (size_t(width) * 2 + 3) / 4 * 4;
    if (b.size() != 66 + stride * size_t(height)) {
        ADD_FAILURE() << path << ": " << b.size() << " bytes for " << width << " x " << height;
        return out;
    }
    out.resize(width, height, true);
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(out.row(y), b.data() + 66 + size_t(height - 1 - y) * stride, size_t(width) * 2);
    return out;
}

class MapView : public test::EditorTest {
protected:
    void SetUp() override {
        test::make_solo_game_folder(folder_.Path());
        zoom = 1;
        // The world as its layers alone: no overlay, units, objects, grass or animations.
        EngineOptions.GroundAnimations = EngineOptions.Birds = EngineOptions.Flyes = false;
        ASSERT_NO_FATAL_FAILURE(start_editor(prompts_));
        window().resize(1100, 800);
        QApplication::processEvents();
        editor_open_mission("demo");
        ASSERT_NE(map, nullptr);
        druh_fogu = 1; // as the editor shows a mission it opens
        window().mission_changed();
        vypnout_info = vypnout_water_info = true;
        vypnout_jednotky = vypnout_prekazky = true;
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx)
                for (uint8_t* grass : {&nodes[ny][nx].trava1, &nodes[ny][nx].ftrava1})
                    *grass &= 0xF0;
    }
    void TearDown() override {
        test::EditorTest::TearDown();
        zoom = 1;
    }
    const TEdBitmap& frame() {
        draw_repaint();
        window().draw_frame();
        return window().view_bitmap;
    }

    // The engine's options and the Z-Buffer view switch, given back at the end.
    test::TKeptGlobals<TEngineOptions, bool> kept_{EngineOptions, show_objlayer_zbuffer};
    TViewPrompts prompts_;
};

// The demo names a ground sector file: the view shows its picture, as the game draws the ground
// from it, until "Disable GBI" lets it go and the editor's own terrain is drawn again.
TEST_F(MapView, AMapsGroundSectorFileIsTheGroundTheViewShows) {
    ASSERT_TRUE(grsec_ready());
    for (const int32_t k : {0, 1}) {
        // Away from the map's corner too: the sectors follow the view.
        if (k == 1) {
            mvr.x += 200;
            mvr.y += 100;
            NormalizeMvrXY();
        }
        const TEdBitmap& view = frame();
        PLayer sectors = create_zlayer(mvr.idx, mvr.idy, "sectors");
        clear_layer(sectors.get(), 0);
        grsec_draw_rect_at(sectors.get(), Rect(0, 0, mvr.idx, mvr.idy), mvr.x, mvr.y);
        ASSERT_LE(view.width, sectors->dx);
        size_t differ = 0;
        for (int32_t y = 0; y < view.height; ++y)
            for (int32_t x = 0; x < view.width; ++x)
                differ += view.row(y)[x] != sectors->row(y)[x];
        EXPECT_EQ(differ, 0u) << k;
    }
    const std::vector<uint16_t> with_sectors = frame().pixels;
    window().picture_commands->DisableG1Click();
    EXPECT_FALSE(grsec_ready());
    const std::vector<uint16_t> without = frame().pixels;
    size_t differ = 0;
    for (size_t i = 0; i < without.size(); ++i)
        differ += without[i] != with_sectors[i];
    EXPECT_GT(differ, without.size() / 2);
}

// Without ground sectors the ground's depth is the water image's: in the Z-Buffer view a water
// pixel shows its depth above the dry ground's 32, a pixel to fill once its depth as well, and
// the rest, off the image too, the dry ground's.
TEST_F(MapView, TheWaterImagesDepthsAreTheGroundsDepths) {
    window().picture_commands->DisableG1Click();
    mvr.x += 100;
    mvr.y += 50;
    NormalizeMvrXY();
    // A water image of half the map's width in bytes: the right half lies off it.
    const TRect& m = map->maprect;
    const int32_t width = (m.Right - m.Left) / 2;
    waterimage = create_layer((width + 1) / 2, m.Bottom - m.Top, "water");
    clear_layer(waterimage.get(), 0);
    // Bytes of the view's pixels (wx, wy) for wx, wy in 10..99: water 20 deep on the left, to fill
    // once with 5 on the right.
    auto byte_at = [&](int32_t wx, int32_t wy) {
        return water_byte(waterimage.get(), mvr.x + wx + 56, mvr.y + wy + 96);
    };
    for (int32_t wy = 10; wy < 100; ++wy)
        for (int32_t wx = 10; wx < 100; ++wx)
            *byte_at(wx, wy) = wx < 50 ? 128 + 20 : 64 + 5;
    show_objlayer_zbuffer = true;
    const TEdBitmap& view = frame();
    ASSERT_NE(zbuffertable[32], zbuffertable[52]);
    ASSERT_NE(zbuffertable[32], zbuffertable[37]);
    size_t differ = 0, water = 0;
    for (int32_t y = 0; y < view.height; ++y)
        for (int32_t x = 0; x < view.width; ++x) {
            const uint8_t* b = byte_at(x, y);
            const int32_t depth = !b ? 32 : *b == 128 + 20 ? 52 : *b == 64 + 5 ? 37 : 32;
            water += depth != 32;
            differ += view.row(y)[x] != zbuffertable[depth];
        }
    EXPECT_EQ(water, 90u * 90u);
    EXPECT_EQ(differ, 0u);
    waterimage.reset();
}

// Test play with the fog of war on draws the ground of the hexes the player sees as it is and
// that of the hexes never seen black; where both meet within one piece of the view, the fog's
// node masks part them, so every seen hex among seen ones still shows its ground at its centre
// and every hex never seen among its like is black there.
TEST_F(MapView, TestPlayDrawsTheFogsMasksBetweenSeenAndUnseenGround) {
    const TQVUnit* own = nullptr;
    for (int32_t n = 1; n <= njednotek && !own; ++n)
        if (jednotky[n] && jednotky[n]->placed && jednotky[n]->strana == ktery_hrac)
            own = jednotky[n];
    ASSERT_NE(own, nullptr);
    const test::TKeptGlobals<int32_t> fog{mission_fog_choice};
    mission_fog_choice = 0;
    // The play marks the hexes of the areas shown on the minimap: none is shown there.
    for (int32_t a = 1; a <= nareas; ++a)
        if (areas[size_t(a)]) areas[size_t(a)]->index_minimap = 0;
    window().GameTimer->stop();
    window().EnterGameMode();
    ASSERT_FALSE(edit_mode);
    int32_t px = 0, py = 0;
    hex_coordinates(own->xs, own->ys, px, py);
    mvr.x = px - mvr.dx / 2;
    mvr.y = py - mvr.dy / 2;
    NormalizeMvrXY();
    draw_repaint();
    draw_prepare();
    const tlayer* world = editor_final_layer();
    ASSERT_NE(world, nullptr);
    PLayer sectors = create_zlayer(mvr.idx, mvr.idy, "sectors");
    clear_layer(sectors.get(), 0);
    grsec_draw_rect_at(sectors.get(), Rect(0, 0, mvr.idx, mvr.idy), mvr.x, mvr.y);
    // A playable hex of one displayed fog with its six neighbours.
    auto alike = [](int32_t hx, int32_t hy, uint8_t f) {
        for (size_t d = 0; d < 7; ++d) {
            const int32_t x = hx + dxh[d], y = hy + dyh[d];
            if (invalid_hex(x, y) || hexes[y][x].typ < 1 || hexes[y][x].typ > 3 ||
                hexes[y][x].draw_fog != f)
                return false;
        }
        return true;
    };
    size_t seen = 0, unseen = 0, wrong = 0;
    for (int32_t hy = map->hminy; hy <= map->hmaxy; ++hy)
        for (int32_t hx = map->hminx[size_t(hy)]; hx <= map->hmaxx[size_t(hy)]; ++hx) {
            // The units are hidden, but for their marks on their own hexes.
            if (invalid_hex(hx, hy) || hexes[hy][hx].jedn) continue;
            hex_coordinates(hx, hy, px, py);
            const int32_t x = px - mvr.x, y = py - mvr.y;
            if (x < 0 || y < 0 || x >= mvr.idx || y >= mvr.idy) continue;
            const uint16_t shown = world->row(y)[x];
            if (alike(hx, hy, cfs_free)) {
                ++seen;
                wrong += shown != sectors->row(y)[x];
            } else if (alike(hx, hy, cfs_black)) {
                ++unseen;
                wrong += shown != 0;
            }
        }
    EXPECT_GT(seen, 20u);
    EXPECT_GT(unseen, 20u);
    EXPECT_EQ(wrong, 0u);
    window().LeaveGameMode();
}

// "Map Visual" writes the finished view of the whole map: at zoom 1 its pixels are the view's
// where the view lies, and at zoom 2 the bitmap is twice the map's size with the same picture
// at its top left; the view is as it was afterwards.
TEST_F(MapView, MapVisualIsTheViewOfTheWholeMap) {
    mvr.x += 300;
    mvr.y += 150;
    NormalizeMvrXY();
    const std::vector<uint16_t> before = frame().pixels;
    const TEdBitmap& view = window().view_bitmap;
    const tmapviewrect saved = mvr;
    prompts_.folder = folder_.Str() + "out";
    const TRect& m = map->maprect;
    const int32_t w = m.Right - m.Left, h = m.Bottom - m.Top;
    std::vector<TEdBitmap> pictures;
    for (const int32_t z : {1, 2}) {
        zoom = z;
        frame();
        window().export_commands->xxxx1Click();
        ASSERT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
        pictures.push_back(read_bmp16(folder_ / "out/demo_all_layers.bmp"));
        ASSERT_EQ(pictures.back().width, w * z);
        ASSERT_EQ(pictures.back().height, h * z);
        EXPECT_EQ(mvr.x, saved.x);
        EXPECT_EQ(mvr.y, saved.y);
        EXPECT_EQ(mvr.dx, saved.dx);
        EXPECT_EQ(mvr.idx, saved.dx * z);
    }
    size_t differ = 0;
    for (int32_t y = 0; y < view.height; ++y)
        for (int32_t x = 0; x < view.width; ++x)
            differ += pictures[0].row(saved.y - m.Top + y)[saved.x - m.Left + x] !=
                      before[size_t(y) * size_t(view.width) + size_t(x)];
    EXPECT_EQ(differ, 0u);
    differ = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            differ += pictures[1].row(y)[x] != pictures[0].row(y)[x];
    EXPECT_EQ(differ, 0u);
    zoom = 1;
    EXPECT_TRUE(frame().pixels == before);
}

} // namespace
} // namespace kelm
