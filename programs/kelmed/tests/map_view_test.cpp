// The map view of the demo mission in the editor: the ground it shows with and without the map's
// ground sector file.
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
    test::TTestPrompts prompts_;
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

} // namespace
} // namespace kelm
