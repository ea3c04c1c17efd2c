// One frame of the largest map view, 1920 x 1080, drawn in software: the ground of sectors
// (full-resolution pictures and copies of them) pasted over the whole view, then 2,000 trees in
// view (the demo pine from the packed archives) prepared (registrations swapped, pictures chosen,
// compared with the previous frame) and drawn with their shadows through the depth buffer. The
// reference is a plain copy of one 1920 x 1080 layer into another in the same process; the Time
// column of the frame is the time to prepare and draw one frame (the goal is under 4 ms).
//
// BM_MapViewFrame draws the game's own frame of the demo mission as the game loads it: the frame
// preparation with the ground, object and animation layers over the mission's painted ground
// sectors, grass, obstacles and units, pines added on the view's hexes up to 2,000 objects in
// view, and the fog of war mixed over the view (seen, explored and never-seen hexes), so that the
// ground is copied both whole and through the node fog mask. Every frame is redrawn in full, the
// most a frame can cost; its counter "ratio_to_copy" is its time over a plain copy of the colours
// and depths of one 1920 x 1080 layer into another in the same process.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "drawing/anim_layer.h"
#include "drawing/frame_prepare.h"
#include "drawing/ground_layer.h"
#include "drawing/object_frame.h"
#include "drawing/object_layer.h"
#include "drawing/obstacles.h"
#include "drawing/sprite_tables.h"
#include "drawing/testing/frame_hooks.h"
#include "drawing/testing/object_drawing_hooks.h"
#include "map/fog_objects.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/testing/map_state_hooks.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "pictures/draw_data.h"
#include "pictures/ground_anims.h"
#include "pictures/ground_sectors.h"
#include "pictures/layer.h"
#include "pictures/palette_registry.h"
#include "pictures/view_geometry.h"
#include "render/image_decoders.h"
#include "rules/env_rules.h"
#include "rules/unit_table.h"
#include "session/control/game_session.h"
#include "session/control/testing/session_hooks.h"
#include "session/game_clock.h"
#include "session/mission/headless.h"
#include "session/mission/mission_load.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

using namespace kelm;

constexpr int32_t W = 1920, H = 1080;

// A ground file of full-resolution sectors covering the view and more; every fourth sector a
// copy of sector 0.
std::vector<uint8_t> GroundFile(int32_t w, int32_t h) {
    std::vector<uint8_t> b;
    auto i32 = [&](int32_t v) {
        for (int k = 0; k < 4; ++k)
            b.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    };
    for (int32_t v : {1, 56, 48, w, h})
        i32(v);
    for (int32_t c = 0; c < 256; ++c)
        b.push_back(uint8_t(c)), b.push_back(uint8_t(c >> 3));
    for (int32_t s = 0; s < w * h; ++s) {
        if (s % 4 == 3) {
            b.push_back(4);
            b.push_back(0), b.push_back(0);
        } else {
            b.push_back(1);
            for (int32_t i = 0; i < 56 * 48; ++i)
                b.push_back(uint8_t(i + s));
        }
        i32(1234);
    }
    i32(5678);
    i32(0);
    i32(6666);
    return b;
}

struct TWorld {
    TMapGeometry map;
    TMvr view;
    PLayer layer;
    std::vector<tprekazka> trees;

    TWorld() {
        PixForm565 = true;
        palette_registry_init();
        SetExeDir(KELM_BUILT_GAME_DIR);
        GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
        map.hminy = 0;
        map.hmaxy = MapHexRows - 1;
        for (int32_t y = 0; y < MapHexRows; ++y)
            map.hminx[size_t(y)] = 0, map.hmaxx[size_t(y)] = 400;
        map.nminy = 0;
        map.nmaxy = MapNodeRows - 1;
        map.inminx = 0;
        map.inmaxx = 800;
        for (int32_t y = 0; y < MapNodeRows; ++y)
            map.nminx[size_t(y)] = 0, map.nmaxx[size_t(y)] = 800;
        map.vyska = [](int32_t, int32_t) { return uint8_t(0); };
        map.nodetype = [](int32_t, int32_t) { return uint8_t(1); };
        DrawWorld.map = [this] { return &map; };
        view.x = 1000;
        view.y = 400;
        view.dx = view.idx = W;
        view.dy = view.idy = H;
        DrawWorld.mvr = [this] { return &view; };
        auto ground = GroundFile((view.x + W + 56) / 56 + 2, (view.y + H + 96) / 48 + 2);
        grsec_load_image("bench", ground.data(), ground.size());
        layer = create_zlayer(W, H, "bench");
        defenviroments.enviroment_symbol = "env";
        tdefenviroment& pine = defenviroments.enviroments[1];
        pine.name = "Pine";
        pine.envtype = env_single_tree;
        pine.anim_count = 4;
        pine.count = 2;
        vypnout_animace_stromu = false;
        // 2,000 trees on the hexes of the view, 50 columns by 40 rows.
        trees.resize(2000);
        for (int32_t i = 0; i < 2000; ++i) {
            tprekazka& t = trees[size_t(i)];
            t.sada = 1;
            t.typ = env_single_tree;
            t.cislo_v_sade = uint8_t(1 + i % 2);
            t.ys = 25 + i / 50;
            t.xs = 40 + (i % 50) + t.ys / 2;
            t.draw_rp = new_registration("tree");
            t.draw_old_rp = new_registration("tree");
        }
        priprav_obrazky_prekazky(trees[0]);
        ObjectDrawingHooks.predraw_prekazka_ = predraw_prekazka_at_;
    }
    ~TWorld() {
        close_nacteni_prekazek();
        free_registrations();
        grsec_close();
        FreeGamePaks();
        DrawWorld = TDrawWorldHooks();
    }
};

void BM_ReferenceLayerCopy(benchmark::State& state) {
    PLayer a = create_layer(W, H, "a"), b = create_layer(W, H, "b");
    for (auto _ : state) {
        paste_layer2layer(a.get(), b.get());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReferenceLayerCopy)->Unit(benchmark::kMillisecond);

void BM_PrepareAndDrawFrame(benchmark::State& state) {
    TWorld w;
    if (!pg_prostredi[1]) {
        state.SkipWithError("enviroment\\env-Pine is not in the built archives");
        return;
    }
    int32_t tick_now = 0;
    for (auto _ : state) {
        ++tick_now;
        DrawTick = tick_now;
        grsec_draw_rect2(w.layer.get(), Rect(0, 0, W, H));
        for (tprekazka& t : w.trees)
            prep_prekazka_(t, 0);
        for (tprekazka& t : w.trees)
            draw_obj_(w.layer.get(), *t.draw_rp);
        benchmark::ClobberMemory();
    }
    state.counters["objects"] = double(w.trees.size());
}
BENCHMARK(BM_PrepareAndDrawFrame)->Unit(benchmark::kMillisecond);

// The demo mission as the game loads it (its painted ground sectors, grass, ground animation,
// obstacles and units with their sprite sets and palettes), with pines added on the view's hexes
// up to 2,000 objects in view, and the fog seen around the first base, explored in a ring and
// never seen beyond.
class TDemoFrame {
public:
    // The rules are read through the archive stacks, bound as the game binds them.
    TDemoFrame() : game_((test::BindGameFileHooks(), KELM_BUILT_GAME_DIR)) {
        ResetSoftGamma();
        PixForm565 = true;
        palette_registry_init();
        GroundAnimBitmapDecoder = DecodeGroundAnimBitmap;
        GroundSectorHooks.decode_png = DecodeGroundSectorPng;
        InstallObjectDrawing();
        init_gr();
        prepare_session(1);
        kelm::test::SetMapStateHooks();
        kelm::test::SetSessionHooks();
        InitSessionEngine();
        load_mission("demo", true);
        tick = 40;
        DrawTick = 3;
        vypnout_animace_stromu = false;
        mvr.x = 300;
        mvr.y = 100;
        mvr.dx = mvr.idx = W;
        mvr.dy = mvr.idy = H;
        mvr.zoom = 1;
        mvr_publish();
        test::BindWorldFrameLayers();
        draw_init();
        ground_gbi_load("groundbi\\demo.gbi");
        draw_initmap();
        int32_t bx = 0, by = 0;
        hex_coordinates(23, 14, bx, by);
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
                int32_t px = 0, py = 0;
                hex_coordinates(x, y, px, py);
                const int64_t d2 = int64_t(px - bx) * (px - bx) + int64_t(py - by) * (py - by);
                set_zobrfog(x, y,
                            uint8_t(cfs_change | (d2 < 600 * 600   ? cfs_free
                                                  : d2 < 900 * 900 ? cfs_gray
                                                                   : cfs_black)));
            }
        // Pines on every other free hex whose middle lies in the view, until 2,000 objects.
        auto in_view = [](int32_t x, int32_t y) {
            int32_t px = 0, py = 0;
            hex_coordinates(x, y, px, py);
            return px >= mvr.x && py >= mvr.y && px < mvr.x + W && py < mvr.y + H;
        };
        std::set<std::pair<int32_t, int32_t>> taken;
        for (int32_t i = 1; i <= nprekazek; ++i)
            taken.insert({prekazky[size_t(i)]->xs, prekazky[size_t(i)]->ys});
        for (int32_t n = 1; n <= njednotek; ++n)
            if (jednotky[n] && jednotky[n]->placed)
                taken.insert({jednotky[n]->xs, jednotky[n]->ys});
        int32_t objects = 0;
        for (const auto& [x, y] : taken)
            objects += in_view(x, y);
        const int32_t own = nprekazek;
        pines_.reserve(2000);
        for (int32_t y = map->hminy; y <= map->hmaxy && objects < 2000; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)] && objects < 2000;
                 ++x) {
                if ((x + y) % 2 || taken.count({x, y}) || !in_view(x, y)) continue;
                tprekazka& t = pines_.emplace_back();
                t.cislo = nprekazek + 1;
                t.sada = 1;
                t.typ = defenviroments.enviroments[1].envtype;
                t.cislo_v_sade = uint8_t(1 + (x * 3 + y) % 2);
                t.xs = x;
                t.ys = y;
                priprav_obrazky_prekazky(t);
                prekazky[size_t(++nprekazek)] = &t;
                ++objects;
            }
        added_ = nprekazek - own;
        for (int32_t y = map->hminy; y <= map->hmaxy && !fog_hx_; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)] && !fog_hx_; ++x) {
                int32_t px = 0, py = 0;
                hex_coordinates(x, y, px, py);
                if (px >= mvr.x + W / 2 && py >= mvr.y + H / 2) fog_hx_ = x, fog_hy_ = y;
            }
    }
    ~TDemoFrame() {
        for (int32_t i = 0; i < added_; ++i)
            prekazky[size_t(nprekazek--)] = nullptr;
        draw_close();
        FrameHooks = {};
        close_session();
        animground_kill_all();
        grsec_close();
        close_gr();
        free_registrations();
        palette_registry_done();
        DrawWorld.mvr = nullptr;
    }
    // One frame drawn in full, the most a frame can cost.
    void Frame() {
        draw_repaint();
        draw_prepare();
    }
    // A hex in the middle of the view seen, or explored again, as a unit walking by makes it:
    // the fog over the nodes is found and painted anew in the next frame.
    void ToggleFog() {
        seen_ = !seen_;
        set_zobrfog(fog_hx_, fog_hy_, uint8_t(cfs_change | (seen_ ? cfs_free : cfs_gray)));
    }

private:
    THeadlessGame game_;
    std::vector<tprekazka> pines_;
    int32_t added_ = 0;
    int32_t fog_hx_ = 0, fog_hy_ = 0;
    bool seen_ = false;
};

// The fastest a frame's pixels can be made: the colours and depths of one 1920 x 1080 layer copied
// into another.
double CopyReferenceMs() {
    PLayer a = create_zlayer(W, H, "a"), b = create_zlayer(W, H, "b");
    const size_t bytes = size_t(W) * H * sizeof(uint16_t);
    constexpr int kCopies = 200;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kCopies; ++i) {
        std::memcpy(b->row(0), a->row(0), bytes);
        std::memcpy(b->zrow(0), a->zrow(0), bytes);
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
               .count() /
           kCopies;
}

// Draws the demo frame once to warm it, then once an iteration (each after one hex's fog changed
// when toggle_fog), and gives the time over the plain copy.
void RunDemoFrames(benchmark::State& state, bool toggle_fog) {
    TDemoFrame world;
    if (!grsec_ready() || !pg_prostredi[1]) {
        state.SkipWithError("the demo map's ground or pines are not in the built archives");
        return;
    }
    const double reference_ms = CopyReferenceMs();
    world.Frame();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (toggle_fog) world.ToggleFog();
        world.Frame();
        benchmark::ClobberMemory();
    }
    const double frame_ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() /
        double(state.iterations());
    state.counters["objects"] = double(U_objdraw::nregobj2);
    state.counters["copy_ms"] = reference_ms;
    state.counters["ratio_to_copy"] = frame_ms / reference_ms;
}

void BM_MapViewFrame(benchmark::State& state) {
    RunDemoFrames(state, false);
}
BENCHMARK(BM_MapViewFrame)->Unit(benchmark::kMillisecond);

// The same frame when one hex of the view changed its fog since the last, as a frame finds it
// whenever a unit's sight changed: the mask of fog over the nodes is made again.
void BM_MapViewFrameFogChanged(benchmark::State& state) {
    RunDemoFrames(state, true);
}
BENCHMARK(BM_MapViewFrameFogChanged)->Unit(benchmark::kMillisecond);

} // namespace
