// The demo mission's map drawn into a software layer, as the game loads it: the mission read from
// the archives the build packs with the game's own hooks, so that its painted ground
// (groundbi\demo.gbi), its ground animation (the camp fire), its obstacles' sprite sets and its
// units' pictures and palettes come in through the loaders. Three scroll positions are drawn with
// the ground, the fire, the obstacles by the bottom edge of their pictures and a muzzle flash; the
// layer's colours and depths must come out the same on every run and match the checksums
// recorded here. The map's own grass, and grass laid on its nodes, is drawn from the packed grass
// pictures.
#include "core/archive/testing/game_file_hooks.h"
#include "drawing/anim_layer.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/kind_palettes.h"
#include "drawing/object_frame.h"
#include "drawing/object_layer.h"
#include "drawing/picture_tables.h"
#include "drawing/shared_sprites.h"
#include "drawing/sprite_tables.h"
#include "drawing/testing/frame_hooks.h"
#include "drawing/testing/object_drawing_hooks.h"
#include "drawing/tests/obstacle_order.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_sprites.h"
#include "drawing/weapons.h"
#include "map/fog_nodes.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/sight.h"
#include "map/unit_pictures.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/ground_anims.h"
#include "pictures/ground_sectors.h"
#include "pictures/palette_registry.h"
#include "pictures/rect.h"
#include "pictures/rect_manager.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "render/image_decoders.h"
#include "rules/building_rules.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/unit_classes.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "session/control/game_session.h"
#include "session/control/testing/session_hooks.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace kelm {
namespace {

class DemoMapGolden : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::BindGameFileHooks();
        game_ = std::make_unique<THeadlessGame>(KELM_GAME_DIR);
    }
    static void TearDownTestSuite() { game_.reset(); }

    void SetUp() override {
        ResetSoftGamma(); // the gamma table follows the colour format set for this test
        palette_registry_init();
        GroundAnimBitmapDecoder = DecodeGroundAnimBitmap;
        GroundSectorHooks.decode_png = DecodeGroundSectorPng;
        InstallObjectDrawing();
        init_gr();
        prepare_session(1);
        kelm::test::SetSessionHooks();
        InitSessionEngine();
        load_mission("demo", true);
        tick = 40;
        DrawTick = 3;
        vypnout_animace_stromu = false;
        mvr.dx = mvr.idx = 640;
        mvr.dy = mvr.idy = 480;
        mvr.zoom = 1;
        mvr_publish();
    }
    void TearDown() override {
        close_session();
        animground_kill_all();
        grsec_close();
        close_gr();
        free_registrations();
        palette_registry_done();
        MapFinishHooks = {};
        UnitPictureHooks = {};
        FreeUnitPicturesHook = nullptr;
        FogObjectHooks = {};
        UpdatePictureArraysHook = nullptr;
        ObjectDrawingHooks = {};
        DrawWorld.mvr = nullptr;
        vypnout_animace_stromu = true;
        tick = 0;
        DrawTick = 0;
        ResetSoftGamma();
    }

    // The view at (x, y): ground, the fire's first frame, the obstacles, a muzzle flash.
    std::pair<uint64_t, uint64_t> Draw(int32_t x, int32_t y) {
        mvr.x = x;
        mvr.y = y;
        PLayer layer = create_zlayer(640, 480, "golden");
        clear_layer(layer.get(), 0);
        grsec_draw_rect2(layer.get(), Rect(0, 0, 640, 480));
        const tanimground* fire = animground[0].get();
        if (fire && fire->frames > 0) {
            // The frame's part inside the view.
            const tlayer* frame = fire->items[0].src_image.get();
            const int32_t fx = fire->base_x - x, fy = fire->base_y - y;
            const TRect dest = Rect(std::max(fx, 0), std::max(fy, 0), std::min(fx + frame->dx, 640),
                                    std::min(fy + frame->dy, 480));
            if (dest.Left < dest.Right && dest.Top < dest.Bottom)
                paste_layer2layer_rect(
                    Rect(dest.Left - fx, dest.Top - fy, dest.Right - fx, dest.Bottom - fy), frame,
                    dest, layer.get());
        }
        test::DrawObstaclesBackToFront(layer.get(), [](auto&& draw) {
            for (int32_t i = 1; i <= nprekazek; ++i)
                draw(*prekazky[i]);
        });
        TRegPic flash("flash");
        kresli_vystrel_(flash, x + 320, y + 240, 1, 2, 9, 2, 60);
        flash.draw(layer.get());
        last_ = std::move(layer);
        return {test::LayerChecksum(*last_), test::LayerChecksum(*last_, true)};
    }

    PLayer last_;
    test::ScopedFormat f565_{true};
    static inline std::unique_ptr<THeadlessGame> game_;
};

TEST_F(DemoMapGolden, TheMissionBringsItsGroundFireObstaclesAndUnitPictures) {
    // The map named its ground and animation; the loaders gave every unit its sets and palettes.
    ASSERT_TRUE(grsec_ready());
    EXPECT_EQ(grsec_dx, 47);
    EXPECT_EQ(grsec_dy, 27);
    ASSERT_TRUE(animground[0]);
    EXPECT_EQ(animground[0]->frames, 4);
    EXPECT_EQ(animground[0]->ticksperframe, 35.0L / 6);
    EXPECT_EQ(animground[0]->base_x, 400);
    EXPECT_EQ(animground[0]->base_y, 190);
    EXPECT_GT(nprekazek, 0);
    int32_t humans = 0, vehicles = 0, buildings = 0;
    for (int32_t n = 1; n <= njednotek; ++n) {
        TQVUnit* u = jednotky[n];
        if (auto* h = dynamic_cast<TQVHuman*>(u)) {
            ++humans;
            EXPECT_TRUE(pg_lidi[h->narod][h->povolani][h->pohlavi]) << "unit " << n;
            EXPECT_TRUE(h->telopal) << "unit " << n;
        } else if (auto* v = dynamic_cast<TQVVehicle*>(u)) {
            ++vehicles;
            EXPECT_TRUE(pg_npodv[v->podvozek]) << "unit " << n;
            EXPECT_TRUE(v->podvpal) << "unit " << n;
        } else if (auto* b = dynamic_cast<TQVBuilding*>(u)) {
            ++buildings;
            EXPECT_TRUE(b->budpal) << "unit " << n;
        }
    }
    EXPECT_GT(humans, 0);
    EXPECT_GT(vehicles, 0);
    EXPECT_GT(buildings, 0);
    // The overlays' vehicle numbers, fire and smoke have their pictures.
    EXPECT_TRUE(pg_dummy_chars && pp_dummy_chars[1]);
    EXPECT_TRUE(pg_ohen_plamen);
    for (int32_t n = 1; n <= 3; ++n)
        EXPECT_TRUE(pg_kour[size_t(n)]) << "smoke kind " << n;
}

TEST_F(DemoMapGolden, ThreeScrollPositionsDrawTheSameLayerEveryRun) {
    struct Case {
        int32_t x, y;
        uint64_t colours, depths;
    };
    const Case cases[] = {
        {100, 0, 7016128055397966995ull, 11903879406098940803ull},
        {900, 300, 5034041840299018261ull, 11903879406098940803ull},
        {1800, 600, 3221625213789558098ull, 11903879406098940803ull},
    };
    for (const Case& c : cases) {
        const auto first = Draw(c.x, c.y);
        const auto again = Draw(c.x, c.y);
        EXPECT_EQ(first, again) << c.x << "," << c.y;
        EXPECT_EQ(first.first, c.colours) << c.x << "," << c.y;
        EXPECT_EQ(first.second, c.depths) << c.x << "," << c.y;
    }
    // The fire lies where the map put it: its first frame's middle pixel in the view at (100, 0).
    Draw(100, 0);
    const tlayer& frame = *animground[0]->items[0].src_image;
    EXPECT_EQ(last_->row(190 + 12)[400 - 100 + 16], frame.row(12)[16]);
}

// The map view's frame pipeline as the game wires it: ground, object and animation layers.
class DemoMapView : public DemoMapGolden {
protected:
    // The game's hooks as the suite's start set them: each test's end clears them.
    static void SetUpTestSuite() {
        DemoMapGolden::SetUpTestSuite();
        saved_ = std::make_unique<Saved>(Saved{MapFinishHooks, UnitPictureHooks,
                                               FreeUnitPicturesHook, FogObjectHooks,
                                               UpdatePictureArraysHook, ObjectDrawingHooks});
    }
    static void TearDownTestSuite() {
        saved_.reset();
        DemoMapGolden::TearDownTestSuite();
    }
    void SetUp() override {
        MapFinishHooks = saved_->map_finish;
        UnitPictureHooks = saved_->unit_pictures;
        FreeUnitPicturesHook = saved_->free_unit_pictures;
        FogObjectHooks = saved_->fog_objects;
        UpdatePictureArraysHook = saved_->update_picture_arrays;
        ObjectDrawingHooks = saved_->object_drawing;
        DemoMapGolden::SetUp();
        test::BindWorldFrameLayers();
        // The drawing starts with the engine, before a map: the ground sector store it resets is
        // given the map's file again, as the map reader does through the ground layer.
        mvr.x = mvr.y = 0;
        draw_init();
        ground_gbi_load("groundbi\\demo.gbi");
        draw_initmap();
        // The viewer's display codes, laid out here so that the pictures depend on the drawing
        // alone: seen around the first base, explored in a ring, never seen beyond.
        int32_t bx = 0, by = 0;
        hex_coordinates(23, 14, bx, by);
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
                int32_t px = 0, py = 0;
                hex_coordinates(x, y, px, py);
                const int64_t d2 = int64_t(px - bx) * (px - bx) + int64_t(py - by) * (py - by);
                set_zobrfog(x, y,
                            uint8_t(cfs_change | (d2 < 250 * 250   ? cfs_free
                                                  : d2 < 400 * 400 ? cfs_gray
                                                                   : cfs_black)));
            }
    }
    void TearDown() override {
        draw_close();
        FrameHooks = {};
        DemoMapGolden::TearDown();
    }
    struct Saved {
        TMapFinishHooks map_finish;
        decltype(UnitPictureHooks) unit_pictures;
        decltype(FreeUnitPicturesHook) free_unit_pictures;
        TFogObjectHooks fog_objects;
        decltype(UpdatePictureArraysHook) update_picture_arrays;
        TObjectDrawingHooks object_drawing;
    };
    static inline std::unique_ptr<Saved> saved_;

    std::pair<uint64_t, uint64_t> Frame(int32_t x, int32_t y) {
        mvr.x = x;
        mvr.y = y;
        draw_prepare();
        return {test::LayerChecksum(*get_it_obj()), test::LayerChecksum(*get_it_obj(), true)};
    }
};

TEST_F(DemoMapView, ThreeScrollPositionsDrawTheSameFrameEveryRun) {
    ASSERT_EQ(druh_fogu, 0) << "the demo shows its fog";
    ASSERT_GT(nregnodes, 0);
    int32_t seen = 0;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            seen += hexes[y][x].draw_fog == cfs_free;
    EXPECT_GT(seen, 0) << "ktery_hrac " << ktery_hrac << " tick " << tick;
    struct Case {
        int32_t x, y;
        uint64_t colours, depths;
    };
    const Case cases[] = {
        {100, 0, 6765813298974790592ull, 11903879406098940803ull},
        {300, 60, 13733494927282541964ull, 11903879406098940803ull},
        {200, 200, 9339087381831519102ull, 11903879406098940803ull},
    };
    for (const Case& c : cases) {
        draw_repaint();
        const auto first = Frame(c.x, c.y);
        // The frame counts the pictures it drew: the first at a new place draws all those in
        // view, the next only those of what changed.
        const int32_t pictures = pps;
        EXPECT_GT(pictures, 0) << c.x << "," << c.y;
        Frame(c.x, c.y);
        EXPECT_LT(pps, pictures) << c.x << "," << c.y;
        draw_repaint();
        const auto again = Frame(c.x, c.y);
        EXPECT_EQ(first, again) << c.x << "," << c.y;
        EXPECT_EQ(first.first, c.colours) << c.x << "," << c.y;
        EXPECT_EQ(first.second, c.depths) << c.x << "," << c.y;
        // The first base's surroundings: textured ground, seen, explored and black.
        std::set<uint16_t> colours;
        const tlayer& l = *get_it_obj();
        for (int32_t y = 0; y < l.dy; ++y)
            colours.insert(l.row(y), l.row(y) + l.dx);
        EXPECT_GE(colours.size(), 32u) << c.x << "," << c.y;
        EXPECT_TRUE(colours.count(0)) << c.x << "," << c.y;
    }
}

TEST_F(DemoMapView, TheLargestViewDrawsTheSameFrameEveryRun) {
    // 1920 x 1080 over most of the map, with pines on every other free hex of it: the depth-tested
    // pictures overlap each other many times over, and the fog's three kinds meet across the view.
    mvr.dx = mvr.idx = 1920;
    mvr.dy = mvr.idy = 1080;
    mvr_publish();
    std::set<std::pair<int32_t, int32_t>> taken;
    for (int32_t i = 1; i <= nprekazek; ++i)
        taken.insert({prekazky[size_t(i)]->xs, prekazky[size_t(i)]->ys});
    for (int32_t n = 1; n <= njednotek; ++n)
        if (jednotky[n] && jednotky[n]->placed) taken.insert({jednotky[n]->xs, jednotky[n]->ys});
    std::vector<tprekazka> pines;
    pines.reserve(size_t(maxprekazek));
    const int32_t own = nprekazek;
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
            if ((x + y) % 2 || taken.count({x, y}) || nprekazek >= maxprekazek) continue;
            tprekazka& t = pines.emplace_back();
            t.cislo = nprekazek + 1;
            t.sada = 1;
            t.typ = defenviroments.enviroments[1].envtype;
            t.cislo_v_sade = uint8_t(1 + (x * 3 + y) % 2);
            t.xs = x;
            t.ys = y;
            priprav_obrazky_prekazky(t);
            prekazky[size_t(++nprekazek)] = &t;
        }
    draw_repaint();
    const auto first = Frame(300, 100);
    draw_repaint();
    const auto again = Frame(300, 100);
    while (nprekazek > own)
        prekazky[size_t(nprekazek--)] = nullptr;
    EXPECT_EQ(first, again);
    EXPECT_EQ(first.first, 15994761909153846766ull);
    EXPECT_EQ(first.second, 10903499941441725315ull);
}

TEST_F(DemoMapView, AScrolledFrameEqualsAFreshOne) {
    // Small steps move the old picture and redraw the uncovered strips; the result must be the
    // picture drawn from scratch at the new place.
    Frame(100, 0);
    for (int32_t step = 1; step <= 5; ++step)
        Frame(100 + 24 * step, 6 * step);
    const auto scrolled = Frame(220, 30);
    // The bands the frame drew straight into the object layer are drawn into the ground layer
    // when it is read.
    ground_finish();
    const uint64_t ground_scrolled = test::LayerChecksum(*U_ground::layer);
    std::vector<uint16_t> before;
    for (int32_t y = 0; y < get_it_obj()->dy; ++y)
        before.insert(before.end(), get_it_obj()->row(y), get_it_obj()->row(y) + get_it_obj()->dx);
    draw_repaint();
    const auto fresh = Frame(220, 30);
    EXPECT_EQ(scrolled, fresh);
    ground_finish();
    EXPECT_EQ(ground_scrolled, test::LayerChecksum(*U_ground::layer));
    int32_t l = 9999, t = 9999, r = -1, b = -1, n = 0;
    for (int32_t y = 0; y < get_it_obj()->dy; ++y)
        for (int32_t x = 0; x < get_it_obj()->dx; ++x)
            if (before[size_t(y) * size_t(get_it_obj()->dx) + size_t(x)] !=
                get_it_obj()->row(y)[x]) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
                ++n;
            }
    EXPECT_EQ(n, 0) << l << "," << t << " - " << r << "," << b;
}

TEST_F(DemoMapView, APaletteChangedInPlaceBetweenFramesShowsInTheNext) {
    // A palette the view's obstacles are drawn through changes in place between two frames, as a
    // side's colours do: the next frame shows the new colours, and once they are put back the
    // frame is the first one again.
    draw_repaint();
    const auto first = Frame(100, 0);
    uint16_t* pal = nullptr;
    for (int32_t i = 1; i <= nprekazek && !pal; ++i) {
        const TRegPic* rp = prekazky[size_t(i)]->draw_rp;
        if (!rp || rp->fog == 2) continue;
        for (const auto& item : rp->pic_list)
            if (item->pic_type == 'Z' && item->pal) {
                pal = const_cast<uint16_t*>(item->pal);
                break;
            }
    }
    ASSERT_NE(pal, nullptr);
    const std::vector<uint16_t> kept(pal, pal + 512);
    for (int32_t k = 1; k < 512; ++k)
        pal[k] = uint16_t(pal[k] ^ 0x0821);
    draw_repaint();
    const auto changed = Frame(100, 0);
    std::copy(kept.begin(), kept.end(), pal);
    draw_repaint();
    const auto restored = Frame(100, 0);
    EXPECT_NE(changed.first, first.first);
    EXPECT_EQ(changed.second, first.second);
    EXPECT_EQ(restored, first);
}

TEST_F(DemoMapView, TheRememberedImagesAreWalkedFromTheFirstEntry) {
    // One remembered crate: the store holds it at index 0 and nfogobj is 1.
    fogobj_reset_all();
    auto crate = std::make_unique<tfogobj>();
    crate->typ = fogobj_crate;
    crate->x = 30;
    crate->y = 20;
    crate->Cratetype = 1;
    crate->stav1 = 2;
    fogobjs[0] = std::move(crate);
    nfogobj = 1;
    Frame(300, 60);
    // Drawing it gave the entry its two picture registrations back through the adapter.
    EXPECT_NE(fogobjs[0]->fb_draw_rp, nullptr);
    EXPECT_NE(fogobjs[0]->fb_draw_old_rp, nullptr);
    fogobjs[0].reset();
    nfogobj = 0;
}

TEST_F(DemoMapView, NeverSeenGroundIsBlackAndKeepsItsDepth) {
    // Nothing of the map's lower left corner has been seen at the start.
    Frame(0, 660);
    const tlayer& l = *get_it_obj();
    int64_t black = 0;
    for (int32_t y = 0; y < l.dy; ++y)
        for (int32_t x = 0; x < l.dx; ++x)
            black += l.row(y)[x] == 0;
    // All but the odd pixel of an obstacle's shadow.
    EXPECT_GE(black * 100, int64_t(l.dx) * l.dy * 99);
    EXPECT_NE(l.zrow(240)[320], 0) << "the ground's depth stays under the fog";
}

TEST_F(DemoMapView, TheFogCopyDrawnInBandsOfRowsEqualsOneCopy) {
    // Seen, explored and never-seen ground meet in the view: the copy is planned in pieces of
    // each fog type with masks for the mixed ones, and any cut into bands of rows must give the
    // pixels of the copy made at once.
    Frame(200, 100);
    const TRect view = Rect(mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy);
    const TRect lower = Rect(mvr.x + 60, mvr.y + 130, mvr.x + 200, mvr.y + mvr.idy);
    for (const TRect& r : {view, lower}) {
        PLayer whole = create_zlayer(mvr.idx, mvr.idy, "whole");
        ground_draw_rect(r, whole.get());
        const uint64_t colours = test::LayerChecksum(*whole);
        const uint64_t depths = test::LayerChecksum(*whole, true);
        for (int32_t rows : {1, 7, 48, 1000}) {
            PLayer banded = create_zlayer(mvr.idx, mvr.idy, "banded");
            const TGroundCopyPlan plan = ground_plan_rect(r);
            ASSERT_GT(plan.count, 0);
            for (int32_t top = r.Top; top < r.Bottom; top += rows)
                ground_draw_planned(plan, top, std::min(r.Bottom, top + rows), banded.get());
            EXPECT_EQ(test::LayerChecksum(*banded), colours)
                << r.Left << "," << r.Top << " / " << rows;
            EXPECT_EQ(test::LayerChecksum(*banded, true), depths)
                << r.Left << "," << r.Top << " / " << rows;
        }
    }
}

TEST_F(DemoMapView, TheGroundLeftForItsCopyComesOutTheSameHoweverItIsCopied) {
    // The view over the camp fire, whose patch goes over the sectors and under the grass: the
    // ground asked for is drawn whether it is copied a strip at a time in any order or not at all,
    // each pixel as in the whole frame's ground.
    draw_repaint();
    Frame(100, 0);
    const tanimground* fire = animground[0].get();
    ASSERT_TRUE(fire && fire->frames > 0);
    ASSERT_TRUE(rect_over_rect(Rect(fire->base_x, fire->base_y, fire->base_x + fire->base_dx,
                                    fire->base_y + fire->base_dy),
                               Rect(mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy)));
    ground_finish();
    tlayer& ground = *U_ground::layer;
    // The frame's ground holds the fire's picture of the tick over the sectors, where the grass
    // drawn over it leaves it to be seen: more of it than of any other of the fire's pictures.
    auto shown = [&](int32_t frame) {
        const tlayer& flame = *fire->items[size_t(frame)].src_image;
        int32_t n = 0;
        for (int32_t y = 0; y < flame.dy; ++y)
            for (int32_t x = 0; x < flame.dx; ++x)
                n += ground.row(fire->base_y - mvr.y + y)[fire->base_x - mvr.x + x] ==
                     flame.row(y)[x];
        return n;
    };
    EXPECT_GT(shown(fire->frame) * 4, fire->base_dx * fire->base_dy);
    for (int32_t f = 0; f < fire->frames; ++f)
        if (f != fire->frame) {
            EXPECT_GT(shown(fire->frame), shown(f)) << f;
        }
    const uint64_t colours = test::LayerChecksum(ground),
                   depths = test::LayerChecksum(ground, true);
    const TRect view = Rect(mvr.x, mvr.y, mvr.x + mvr.idx, mvr.y + mvr.idy);
    PLayer copied = create_zlayer(mvr.idx, mvr.idy, "copied");
    ground_draw_rect(view, copied.get());
    const uint64_t copy_colours = test::LayerChecksum(*copied);
    const uint64_t copy_depths = test::LayerChecksum(*copied, true);
    auto strip = [&](int32_t top, int32_t bottom) {
        return Rect(view.Left, view.Top + top, view.Right, view.Top + bottom);
    };
    struct Case {
        const char* name;
        std::vector<TRect> copies;
    };
    std::vector<TRect> upwards;
    for (int32_t bottom = mvr.idy; bottom > 0; bottom -= 30)
        upwards.push_back(strip(std::max(0, bottom - 30), bottom));
    const Case cases[] = {
        {"no copy", {}},
        {"strips from the bottom up", upwards},
        {"the fire's rows first, then the rest",
         {Rect(fire->base_x, fire->base_y, fire->base_x + 7, fire->base_y + 5), view}},
    };
    for (const Case& c : cases) {
        clear_layer(&ground, 0x1234);
        clear_layer_zbuffer(&ground, 7);
        rectman_newframe();
        ground_repaint();
        ground_prepare();
        PLayer into = create_zlayer(mvr.idx, mvr.idy, "into");
        for (const TRect& r : c.copies)
            ground_draw_rect(r, into.get());
        ground_finish();
        EXPECT_EQ(test::LayerChecksum(ground), colours) << c.name;
        EXPECT_EQ(test::LayerChecksum(ground, true), depths) << c.name;
        if (c.copies.empty()) continue;
        ground_draw_rect(c.copies.back(), into.get());
        EXPECT_EQ(test::LayerChecksum(*into), copy_colours) << c.name;
        EXPECT_EQ(test::LayerChecksum(*into, true), copy_depths) << c.name;
    }
}

TEST_F(DemoMapView, GroundDrawnStraightIntoTheObjectLayerIsInTheGroundLayerWhenRead) {
    // Frames drawn in full draw their ground straight into the object layer and leave the ground
    // layer as it was; a frame or a copy after them must never see that. The ground layer is
    // filled with a colour the ground does not have first, so that any of its rows read before
    // they are drawn shows, and every sequence is drawn both ways: the object layer of every frame,
    // a copy from the ground layer, and the ground layer at the end must be the same.
    struct Step {
        int32_t x, y;
        bool full;
    };
    struct Case {
        const char* name;
        std::vector<Step> frames;
        int32_t wider = 0;   // the view this much wider than the map: its sides have no sectors
        bool sectors = true; // the sectors draw the whole view
    };
    const Case cases[] = {
        {"a frame in full, then one of the changes only", {{100, 0, true}, {100, 0, false}}},
        {"a frame in full, then scrolled", {{100, 0, true}, {124, 6, false}, {124, 6, false}}},
        {"in full twice, then the changes only",
         {{200, 200, true}, {200, 200, true}, {200, 200, false}}},
        {"a frame in full, then a full one elsewhere", {{100, 0, true}, {300, 60, true}}},
        {"never seen in full, then the changes only",
         {{5000, 5000, true}, {5000, 5000, false}},
         0,
         false},
        {"a view wider than the map", {{0, 0, true}, {0, 0, true}, {0, 0, false}}, 1200, false},
    };
    const tmapviewrect saved = mvr;
    static constexpr uint16_t kJunk = 0x1234;
    auto junk_rows = [](const tlayer& l) {
        int32_t n = 0;
        for (int32_t y = 0; y < l.dy; ++y)
            n += std::count(l.row(y), l.row(y) + l.dx, kJunk) == l.dx;
        return n;
    };
    for (const Case& c : cases) {
        if (c.wider > 0) {
            const TRect& b = map->scrollable_rect;
            mvr.dx = mvr.idx = uint16_t(b.Right - b.Left + c.wider);
            mvr_publish();
        }
        std::vector<uint64_t> seen[2];
        for (const bool straight : {false, true}) {
            U_ground::ground_straight_into_copy = straight;
            Frame(c.frames.front().x, c.frames.front().y);
            ground_finish();
            clear_layer(U_ground::layer.get(), kJunk);
            clear_layer_zbuffer(U_ground::layer.get(), 7);
            // The object layer holds something else again: what a copy leaves unwritten shows.
            clear_layer(get_it_obj(), 0x4321);
            clear_layer_zbuffer(get_it_obj(), 9);
            std::vector<uint64_t>& sums = seen[straight];
            for (size_t i = 0; i < c.frames.size(); ++i) {
                if (c.frames[i].full) draw_repaint();
                const auto [colours, depths] = Frame(c.frames[i].x, c.frames[i].y);
                sums.push_back(colours);
                sums.push_back(depths);
                // The first frame drawn in full leaves the ground layer's rows as they were
                // only when its bands went straight into the object layer.
                if (i == 0 && c.sectors) {
                    EXPECT_EQ(junk_rows(*U_ground::layer) > 0, straight) << c.name;
                }
            }
            // A copy after the frames, and one of a band's rows only, part of the view's width,
            // from the ground asked for anew: each takes its rectangle alone.
            for (const TRect& part : {Rect(mvr.x + 40, mvr.y + 50, mvr.x + 300, mvr.y + 130),
                                      Rect(mvr.x + 40, mvr.y + 48, mvr.x + 300, mvr.y + 96)}) {
                PLayer copied = create_zlayer(mvr.idx, mvr.idy, "copied");
                ground_draw_rect(part, copied.get());
                sums.push_back(test::LayerChecksum(*copied));
                sums.push_back(test::LayerChecksum(*copied, true));
                rectman_newframe();
                ground_repaint();
                ground_prepare();
            }
            ground_finish();
            if (c.sectors) {
                EXPECT_EQ(junk_rows(*U_ground::layer), 0) << c.name;
            }
            sums.push_back(test::LayerChecksum(*U_ground::layer));
            sums.push_back(test::LayerChecksum(*U_ground::layer, true));
        }
        U_ground::ground_straight_into_copy = true;
        EXPECT_EQ(seen[0], seen[1]) << c.name;
        mvr.dx = saved.dx;
        mvr.idx = saved.idx;
        mvr_publish();
    }
}

TEST_F(DemoMapView, GroundLeftWaitingIsNotDrawnIntoALayerMadeAgain) {
    // A redraw asked for at one view size and not copied, then the view made smaller: the new
    // layer starts black with the ground's depth, as a new layer does.
    draw_repaint();
    Frame(100, 0);
    rectman_newframe();
    ground_repaint();
    ground_prepare();
    mvr.dx = mvr.idx = 320;
    mvr.dy = mvr.idy = 240;
    mvr_publish();
    ground_resize();
    ground_finish();
    const tlayer& ground = *U_ground::layer;
    ASSERT_EQ(ground.dx, 320);
    int64_t drawn = 0;
    for (int32_t y = 0; y < ground.dy; ++y)
        for (int32_t x = 0; x < ground.dx; ++x)
            drawn += ground.row(y)[x] != 0 || ground.zrow(y)[x] != 32;
    EXPECT_EQ(drawn, 0);
}

// The frame layer's pixels, row by row.
std::vector<uint16_t> FramePixels() {
    const tlayer& l = *get_it_obj();
    std::vector<uint16_t> out;
    for (int32_t y = 0; y < l.dy; ++y)
        out.insert(out.end(), l.row(y), l.row(y) + l.dx);
    return out;
}

TEST_F(DemoMapView, TheMapsOwnGrassIsDrawnWhereItsNodesCarryIt) {
    // The map grows green meadows by the first base, dry grass on the hills and reeds by the
    // pond. For each kind the view is put over the node of that kind nearest the first base;
    // taking that kind's grass off the nodes around the view must change the frame in the kind's
    // colours, only inside those nodes' picture areas and around the chosen node itself.
    int32_t bx = 0, by = 0;
    hex_coordinates(23, 14, bx, by);
    struct Case {
        const char* what;
        uint8_t type;
        bool yellow;
    };
    const Case cases[] = {{"green", 1, false}, {"dry", 2, true}, {"reed", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t best_nx = -1, best_ny = -1;
        int64_t best = INT64_MAX;
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx) {
                const tnode& n = nodes[ny][nx];
                if ((n.trava1 & 15) == 0 || n.objektek >> 1 != c.type) continue;
                EXPECT_EQ(n.ftrava1, n.trava1) << "the viewer starts with the map's grass";
                int32_t px = 0, py = 0;
                node2draw_xy(nx, ny, px, py);
                const int64_t d2 = int64_t(px - bx) * (px - bx) + int64_t(py - by) * (py - by);
                if (d2 < best) best = d2, best_nx = nx, best_ny = ny;
            }
        ASSERT_GE(best_nx, 0) << "the map has no grass of this kind";
        int32_t hx = 0, hy = 0;
        node_to_hex(best_nx, best_ny, hx, hy);
        if (c.type == 1) {
            // Where the view starts the first base sees green grass.
            EXPECT_EQ(hexes[hy][hx].draw_fog & ~cfs_change, cfs_free);
        }
        if (c.type == 3) {
            // Reeds grow at the water's edge: a corner of a hex next to water (terrain kind 4).
            bool water = false;
            for (int32_t y = hy - 2; y <= hy + 2; ++y)
                for (int32_t x = hx - 2; x <= hx + 2; ++x)
                    water |=
                        valid_hex(x, y) && vzdalenost(x, y, hx, hy) <= 2 && hexes[y][x].teren == 4;
            EXPECT_TRUE(water) << "reeds at " << hx << "," << hy << " far from water";
        }
        int32_t px = 0, py = 0;
        node2draw_xy(best_nx, best_ny, px, py);
        const int32_t vx = std::max(px - 320, 0) & ~1, vy = std::max(py - 240, 0) & ~1;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                set_zobrfog(x, y, uint8_t(cfs_change | cfs_free));
        draw_repaint();
        Frame(vx, vy);
        const std::vector<uint16_t> grown = FramePixels();

        // The kind's nodes whose pictures reach into the view lose their grass.
        const TRect view = Rect(vx, vy, vx + mvr.idx, vy + mvr.idy);
        struct Taken {
            tnode* node;
            uint8_t trava1;
            TRect area;
        };
        std::vector<Taken> taken;
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx) {
                tnode& n = nodes[ny][nx];
                TRect area;
                node2rect_fast(nx, ny, area);
                if ((n.ftrava1 & 15) == 0 || n.fobjektek >> 1 != c.type ||
                    !rect_over_rect(area, view))
                    continue;
                taken.push_back({&n, n.trava1, area});
            }
        for (const Taken& t : taken)
            t.node->trava1 = t.node->ftrava1 = uint8_t(t.trava1 & 0xF0);
        draw_repaint();
        Frame(vx, vy);
        const std::vector<uint16_t> bare = FramePixels();
        for (const Taken& t : taken)
            t.node->trava1 = t.node->ftrava1 = t.trava1;
        draw_repaint();
        Frame(vx, vy);
        EXPECT_EQ(FramePixels(), grown) << "the grass comes back with the nodes' grass";
        const int32_t width = get_it_obj()->dx;
        TRect chosen;
        node2rect_fast(best_nx, best_ny, chosen);
        int64_t count = 0, red = 0, green = 0, outside = 0, near_chosen = 0;
        for (size_t i = 0; i < grown.size(); ++i) {
            if (grown[i] == bare[i]) continue;
            ++count;
            red += (grown[i] >> 11) * 2; // five bits of red against six of green
            green += (grown[i] >> 5) & 63;
            const int32_t x = vx + int32_t(i % size_t(width)), y = vy + int32_t(i / size_t(width));
            const auto inside = [x, y](const TRect& r) {
                return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
            };
            near_chosen += inside(chosen);
            if (std::none_of(taken.begin(), taken.end(),
                             [&](const Taken& t) { return inside(t.area); }))
                ++outside;
        }
        EXPECT_GT(count, 300);
        EXPECT_EQ(outside, 0) << "grass pixels away from every grass node";
        EXPECT_GT(near_chosen, 0) << "no grass drawn around the chosen node";
        if (c.yellow)
            EXPECT_GT(red, green);
        else
            EXPECT_GT(green, red);
    }
}

TEST_F(DemoMapView, GrassOnTheNodesIsDrawnInItsKindsColoursAndShapes) {
    // A block of nodes by the first base, where the viewer sees, gets the thickest grass of one
    // kind and state as a map's node file carries it; the frame's pixels that differ from the
    // frame with the block bare are the grass the archives' pictures draw.
    int32_t bx = 0, by = 0;
    hex_coordinates(23, 14, bx, by);
    const int32_t cx = 2 * 23 - 14 + 1, cy = 23 + 14 + 1; // the hex's centre node
    const int32_t vx = std::max(bx - 320, 0) & ~1, vy = std::max(by - 240, 0) & ~1;
    std::vector<std::pair<tnode*, tnode>> block;
    for (int32_t ny = cy - 4; ny <= cy + 4; ++ny)
        for (int32_t nx = cx - 4; nx <= cx + 4; ++nx)
            if (valid_node(nx, ny)) block.push_back({&nodes[ny][nx], nodes[ny][nx]});
    ASSERT_GT(block.size(), 40u);
    const auto pixels = FramePixels;
    draw_repaint();
    Frame(vx, vy);
    const std::vector<uint16_t> shipped = pixels();
    const auto clear_block = [&] {
        for (const auto& [node, before] : block)
            node->trava1 = node->ftrava1 = 0;
        draw_repaint();
        Frame(vx, vy);
    };
    clear_block();
    const std::vector<uint16_t> bare = pixels();

    struct Case {
        const char* what;
        uint8_t type, upright;
        bool drawn, yellow;
    };
    struct Seen {
        int64_t count = 0, red = 0, green = 0;
        int32_t top = 9999, bottom = -1;
    };
    const Case cases[] = {
        {"green, standing", 1, 3, true, false},
        {"green, trampled", 1, 0, true, false},
        {"dry, standing", 2, 3, true, true},
        {"dry, trampled", 2, 0, true, true},
        {"reed, standing", 3, 3, true, false},
        {"reed, trampled (no pictures)", 3, 0, false, false},
    };
    std::vector<Seen> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [node, before] : block) {
            node->trava1 = node->ftrava1 = uint8_t(15 | (((node - block[0].first) & 1) << 4));
            node->trava2 = node->ftrava2 = uint8_t(c.upright << 6);
            node->objektek = node->fobjektek = uint8_t(c.type << 1);
            node->odstin = node->svetlost = 0;
        }
        draw_repaint();
        Frame(vx, vy);
        const std::vector<uint16_t> now = pixels();
        const int32_t width = get_it_obj()->dx;
        Seen& s = seen.emplace_back();
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == bare[i]) continue;
            ++s.count;
            s.red += (now[i] >> 11) * 2; // five bits of red against six of green
            s.green += (now[i] >> 5) & 63;
            s.top = std::min(s.top, int32_t(i / size_t(width)));
            s.bottom = std::max(s.bottom, int32_t(i / size_t(width)));
        }
        if (!c.drawn) {
            EXPECT_EQ(s.count, 0);
            continue;
        }
        EXPECT_GT(s.count, 300);
        if (c.yellow)
            EXPECT_GT(s.red, s.green);
        else
            EXPECT_GT(s.green, s.red);
    }
    clear_block();
    EXPECT_EQ(pixels(), bare) << "the grass goes with the nodes' grass";
    for (const auto& [node, before] : block)
        *node = before;
    draw_repaint();
    Frame(vx, vy);
    EXPECT_EQ(pixels(), shipped) << "the map's own grass comes back with its nodes";
    // Trampled grass lies lower than standing grass; reeds stand above the green grass.
    EXPECT_LT(seen[1].bottom - seen[1].top, seen[0].bottom - seen[0].top);
    EXPECT_LT(seen[3].bottom - seen[3].top, seen[2].bottom - seen[2].top);
    EXPECT_LT(seen[4].top, seen[0].top);
}

TEST_F(DemoMapView, GrassNodesDifferingInOneByteEachLookAsTheyDoAlone) {
    // The view stands at the map's top left corner, where rows of nodes begin at the map's edge.
    // Of two nodes of grass apart in it, one differs from the other in one byte its grass is drawn
    // from; drawn together, each must show as it does alone, whichever comes first.
    const int32_t vx = 0, vy = 0;
    const TRect view = Rect(vx, vy, vx + 640, vy + 480);
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
            set_zobrfog(x, y, uint8_t(cfs_change | cfs_free));
    std::vector<std::pair<tnode*, tnode>> saved;
    for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
        for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx) {
            tnode& n = nodes[ny][nx];
            saved.push_back({&n, n});
            n.trava1 = n.ftrava1 = 0;
        }
    // The node nearest to a point of the view, with its area in view pixels.
    struct Spot {
        tnode* node = nullptr;
        TRect area{};
    };
    const auto nearest = [&](int32_t x, int32_t y) {
        Spot s;
        int64_t best = INT64_MAX;
        for (int32_t ny = map->nminy; ny <= map->nmaxy; ++ny)
            for (int32_t nx = map->nminx[size_t(ny)]; nx <= map->nmaxx[size_t(ny)]; ++nx) {
                int32_t px = 0, py = 0;
                node2draw_xy(nx, ny, px, py);
                const int64_t d2 = int64_t(px - x) * (px - x) + int64_t(py - y) * (py - y);
                if (d2 >= best) continue;
                best = d2;
                s.node = &nodes[ny][nx];
                node2rect_fast(nx, ny, s.area);
            }
        s.area = Rect(s.area.Left - vx, s.area.Top - vy, s.area.Right - vx, s.area.Bottom - vy);
        return s;
    };
    int32_t tx = 0, ty = 0;
    node2draw_xy(map->nminx[size_t(map->nminy + 2)], map->nminy + 2, tx, ty);
    const Spot spots[2] = {nearest(std::max(tx, 60), std::max(ty, 40)), nearest(420, 330)};
    ASSERT_FALSE(rect_over_rect(spots[0].area, spots[1].area));
    for (const Spot& s : spots)
        ASSERT_TRUE(rect_over_rect(s.area, view));
    // The demo's grass has only its middle shade's palettes: each other shade is given colours
    // of its own here, so that a node's shade shows in its pixels.
    std::vector<PPal*> shaded;
    for (auto& type : pp_grass)
        for (auto& kind : type)
            for (TGrassPalettes& g : kind)
                for (int32_t h = 1; h <= 7; ++h)
                    for (int32_t b = 1; b <= 7; ++b) {
                        PPal& cell = g.cells[size_t(h)][size_t(b)];
                        if (!g.centre || cell) continue;
                        cell = std::make_unique<tpal>(*g.centre);
                        for (uint16_t& colour : *cell)
                            colour = uint16_t(colour ^ (h * 8 + b) << 5);
                        shaded.push_back(&cell);
                    }
    ASSERT_FALSE(shaded.empty());
    struct Bytes {
        uint8_t trava1, upright, type;
        int8_t hue, brightness;
    };
    const Bytes base = {15, 3, 1, 0, 0};
    const auto set = [](tnode* n, const Bytes& b) {
        n->trava1 = n->ftrava1 = b.trava1;
        n->trava2 = n->ftrava2 = uint8_t(b.upright << 6);
        n->objektek = n->fobjektek = uint8_t(b.type << 1);
        n->odstin = b.hue;
        n->svetlost = b.brightness;
    };
    const auto clear = [](tnode* n) { n->trava1 = n->ftrava1 = 0; };
    const auto frame = [&] {
        draw_repaint();
        Frame(vx, vy);
        return FramePixels();
    };
    const int32_t width = get_it_obj()->dx;
    const auto same_in = [&](const std::vector<uint16_t>& a, const std::vector<uint16_t>& b,
                             const TRect& r) {
        for (int32_t y = std::max(r.Top, 0); y < r.Bottom && y < int32_t(a.size()) / width; ++y)
            for (int32_t x = std::max(r.Left, 0); x < r.Right && x < width; ++x)
                if (a[size_t(y) * size_t(width) + size_t(x)] !=
                    b[size_t(y) * size_t(width) + size_t(x)])
                    return false;
        return true;
    };
    struct Case {
        const char* what;
        Bytes other;
    };
    const Case cases[] = {
        {"hue up", {15, 3, 1, 2, 0}},
        {"hue down", {15, 3, 1, -3, 0}},
        {"brighter", {15, 3, 1, 0, 3}},
        {"darker", {15, 3, 1, 0, -3}},
        {"trampled", {15, 0, 1, 0, 0}},
        {"dry", {15, 3, 2, 0, 0}},
        {"other variant", {15 | 1 << 4, 3, 1, 0, 0}},
        {"thinner", {6, 3, 1, 0, 0}},
    };
    // A node alone shows wherever it stands in the view, its corners and edges too.
    const std::vector<uint16_t> bare = frame();
    const std::pair<int32_t, int32_t> corners[] = {
        {636, 476}, {636, 240}, {320, 476}, {std::max(tx, 4), std::max(ty, 4)}, {636, 4}};
    for (const auto& [x, y] : corners) {
        SCOPED_TRACE("alone at " + std::to_string(x) + "," + std::to_string(y));
        const Spot s = nearest(x, y);
        set(s.node, base);
        EXPECT_FALSE(same_in(frame(), bare, s.area));
        clear(s.node);
    }
    for (const Case& c : cases)
        for (int32_t first = 0; first < 2; ++first) {
            SCOPED_TRACE(std::string(c.what) +
                         (first ? ", second node differs" : ", first node differs"));
            const Spot &same = spots[first], &other = spots[1 - first];
            set(same.node, base);
            clear(other.node);
            const std::vector<uint16_t> same_alone = frame();
            set(other.node, base);
            clear(same.node);
            const std::vector<uint16_t> other_as_base = frame();
            set(other.node, c.other);
            const std::vector<uint16_t> other_alone = frame();
            EXPECT_FALSE(same_in(other_alone, other_as_base, other.area)) << "the byte shows";
            set(same.node, base);
            const std::vector<uint16_t> both = frame();
            EXPECT_TRUE(same_in(both, same_alone, same.area));
            EXPECT_TRUE(same_in(both, other_alone, other.area));
            clear(same.node);
            clear(other.node);
        }
    for (const auto& [node, before] : saved)
        *node = before;
    for (PPal* cell : shaded)
        cell->reset();
    draw_repaint();
}

} // namespace
} // namespace kelm
