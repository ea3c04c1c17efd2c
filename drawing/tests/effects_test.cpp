// Projectiles, explosions, laser beams, double lasers and warps: their flight and life from the
// worked cases, what they queue on the animation layer, their saved-game sections read back field
// by field and drawn the same, golden pictures per kind, and hostile sections refused.
#include "core/diag/exception.h"
#include "core/text/keyword_stream.h"
#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/explosions.h"
#include "drawing/kind_palettes.h"
#include "drawing/lasers.h"
#include "drawing/projectiles.h"
#include "drawing/shared_sprites.h"
#include "drawing/warps.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/sprite_file.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/game_data.h"
#include "rules/media_rules.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/game_clock.h"
#include "units/attacks.h"
#include "units/testing/sim_world.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelm {
namespace {

// A set of n 3 x 3 pictures, picture i in colour index i (palette sets) or colour 0x0421 x i
// (sets drawn without a palette), anchored at their centre; `extra` adds the attachment points.
PPicSet SetOf(int32_t n, bool palette, const std::vector<uint8_t>& extra = {}, uint8_t see = 0) {
    const uint8_t typ = see ? see : palette ? 'X' : 'A';
    std::vector<TSpritePicture> pics;
    for (int32_t i = 1; i <= n; ++i) {
        test::Pixels px(9, typ == 'A' ? test::APix(8, uint16_t(0x0421 * i)) : i % 256);
        if (typ == 'T') // a see-through picture takes pixels of its own area, shifted by i
            for (size_t k = 0; k < px.size(); ++k)
                px[k] = int32_t((k + size_t(i)) % px.size());
        TSpritePicture p = test::Picture(typ, px, 3, 3, -1, -1);
        if (!extra.empty()) p.extra = extra;
        pics.push_back(p);
    }
    auto file = WriteSpriteFile(typ, false, pics);
    auto set = std::make_unique<TPicSet>("test", 1);
    set->load_picfile_image("test", file.data(), file.size());
    if (typ == 'T') { // the work buffer a loaded see-through set gets
        set->tr_buffer = std::make_unique<uint16_t[]>(9);
        set->tr_size = 18;
    }
    return set;
}

PPal PalOf(uint16_t base) {
    auto p = std::make_unique<tpal>();
    for (size_t i = 0; i < p->size(); ++i)
        (*p)[i] = uint16_t(base + 7 * i);
    return p;
}

std::vector<uint8_t> Words(std::initializer_list<int16_t> words) {
    std::vector<uint8_t> b;
    for (int16_t w : words)
        b.push_back(uint8_t(w)), b.push_back(uint8_t(uint16_t(w) >> 8));
    return b;
}

class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<test::TSimWorld>(40, 40);
        mvr.x = 0;
        mvr.y = 0;
        mvr_.x = 0;
        mvr_.y = 0;
        mvr_.dx = mvr_.idx = 600;
        mvr_.dy = mvr_.idy = 500;
        DrawWorld.mvr = [this] { return &mvr_; };
        tick = 0;
        anim_init();
        effects_init(); // the stage the game binds to the animation layer's start
        strely_init();
        effects_assertions = 0;
        effects_last_assertion.clear();
        ktery_hrac = 1;
        druh_fogu = 2;
        // Explosion set k may serve kind k only; 8 pictures, speed 1.
        ndefExplosions = 13;
        for (int32_t k = 1; k <= 13; ++k) {
            defExplosion[size_t(k)] = tdefexplosion{};
            defExplosion[size_t(k)].speed = 1;
            defExplosion[size_t(k)].types[size_t(k)] = true;
            pg_exploze[size_t(k)] = SetOf(8, false);
        }
        for (size_t i = 0; i < pg_rakety.size(); ++i)
            pg_rakety[i] = SetOf(72, true, Words({-1, -1, 2, 3, 4, 5, 6, 7}));
        for (size_t i = 0; i < pp_rakety.size(); ++i)
            pp_rakety[i] = PalOf(uint16_t(0x100 * (i + 1)));
        size_t k = 0;
        for (TSidePalettes* t : {&pp_kelmitovka_u, &pp_kelmitovka_r, &pp_projektil_wurocket,
                                 &pp_projektil_wrrocket, &pp_projektil_warocket}) {
            for (size_t s = 0; s < t->size(); ++s)
                (*t)[s] = PalOf(uint16_t(0x1000 + 0x40 * s + 0x400 * k));
            ++k;
        }
        pg_projektil_end = SetOf(144, false);
        pg_srock_end = SetOf(72, false);
        pg_oblacky = SetOf(5, false);
        pg_plamenomet = SetOf(16, false);
        pg_dlaser = SetOf(3, false);
        pg_warp = SetOf(10, false, {}, 'T');
        for (auto& s : pg_sib_new)
            s = SetOf(2, false);
        layer_ = create_zlayer(600, 500, "effects");
    }
    void TearDown() override {
        effects_close();
        anim_close();
        DrawWorld.mvr = nullptr;
        for (auto& s : pg_exploze)
            s.reset();
        for (auto& s : pg_rakety)
            s.reset();
        for (auto& s : pg_sib_new)
            s.reset();
        free_kind_palettes();
        for (auto& p : pp_rakety)
            p.reset();
        pg_projektil_end.reset();
        pg_srock_end.reset();
        pg_oblacky.reset();
        pg_plamenomet.reset();
        pg_dlaser.reset();
        pg_warp.reset();
        ndefExplosions = 0;
        druh_fogu = 0;
        EffectHooks = {};
        world_.reset();
    }
    // The pictures of one frame, painted on a cleared layer; its checksum.
    uint64_t Frame() {
        clear_layer(layer_.get(), 0);
        clear_layer_zbuffer(layer_.get(), 0);
        U_anim::RegBackup->Clear();
        U_anim::RegBackup->SetLayer(layer_.get());
        effects_draw();
        items_ = U_anim::RegBackup->Fitem_list.size();
        U_anim::RegBackup->Backup();
        U_anim::RegBackup->Paint();
        return test::LayerChecksum(*layer_) ^ (test::LayerChecksum(*layer_, true) * 31);
    }
    // Laser styles 1..n of 408 segment pictures and 4 end pictures.
    static void Styles(int32_t n) {
        pg_laser.clear();
        pg_laser_end.clear();
        pg_laser.emplace_back();
        pg_laser_end.emplace_back();
        for (int32_t i = 1; i <= n; ++i) {
            pg_laser.push_back(SetOf(408, false));
            pg_laser_end.push_back(SetOf(4, false));
        }
        nlaserstyles = n;
    }
    TStrela& Shot(int32_t mode, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t z_add,
                  int32_t start, int32_t stop) {
        TStrela& s = strely[size_t(find_empty_slot())];
        s.set_new(x0, y0, 0, x1, y1, 0, z_add, start, stop, mode, 0, true);
        s.valid = true;
        return s;
    }
    std::unique_ptr<test::TSimWorld> world_;
    TMvr mvr_;
    PLayer layer_;
    size_t items_ = 0;
    test::TempFolder folder_{"effects"};
};

TEST_F(Effects, ProjectileFlightFollowsTheWorkedCases) {
    // A mortar shell at mid-flight: 85 pixels above the straight line and 85 higher.
    TStrela& mortar = Shot(2, 0, 0, 100, 0, 85, 0, 10);
    tick = 5;
    mortar.update();
    EXPECT_EQ(mortar.x, 50);
    EXPECT_EQ(mortar.y, -85);
    EXPECT_EQ(mortar.z, 85);
    // Straight to the right without an arc: heading 90.
    TStrela& right = Shot(3, 0, 0, 100, 0, 0, 0, 10);
    right.update();
    EXPECT_EQ(right.smer, 90);
    EXPECT_EQ(right.x, 50);
    // A flame: at the muzzle first, then at the target with the whole spread and 60 of lift.
    tick = 0;
    TStrela& flame = Shot(5, 0, 0, 100, 50, 10, 0, 10);
    flame.rozpx = 40;
    flame.rozpy = -20;
    flame.update();
    EXPECT_EQ(flame.x, 0);
    EXPECT_EQ(flame.y, 0);
    tick = 10;
    flame.update();
    EXPECT_EQ(flame.x, 120);
    EXPECT_EQ(flame.y, 50 - 5 - 60);
    EXPECT_EQ(flame.z, -5 - 60);
    // Smoke puff j stays empty while the rocket has flown fewer than j ticks.
    TStrela& rocket = Shot(7, 0, 0, 200, 0, 10, 0, 20);
    tick = 3;
    rocket.update();
    for (int32_t j = 1; j <= cnobl; ++j)
        EXPECT_EQ(rocket.obl[size_t(j)].x == c_obl_empty, j > 3) << "puff " << j;
    // Each direction quadrant; atan(1) is 45 degrees.
    struct Dir {
        int32_t dx, dy, smer;
    };
    for (const Dir& d : {Dir{-50, 50, 270 - 45}, Dir{-50, -50, 45 + 270}, Dir{50, 50, 45 + 90},
                         Dir{50, -50, 90 - 45}}) {
        TStrela& s = Shot(1, 0, 0, d.dx, d.dy, 0, 0, 10);
        tick = 3;
        s.update();
        EXPECT_EQ(s.smer, d.smer) << d.dx << "," << d.dy;
    }
}

TEST_F(Effects, ProjectileArrivalStartsItsImpact) {
    TQVVehicle car;
    car.FTyp = jednvozidlo;
    const int32_t hx = world_->cx(), hy = world_->cy();
    std::vector<std::pair<int32_t, int32_t>> torn;
    EffectHooks.vyrvi_travu_kolem_nodu = [&](int32_t nx, int32_t ny) { torn.push_back({nx, ny}); };
    struct Case {
        int32_t effect;
        bool car;
        int32_t kind;
    };
    // The set column: a mortar impact off water uses the sets of kind 4.
    for (const Case& c : {Case{1, false, 2}, Case{1, true, 13}, Case{2, false, 4},
                          Case{2, true, 13}, Case{3, false, 9}, Case{4, false, 11}}) {
        vybuch_clear();
        hexes[hy][hx].jedn = c.car ? &car : nullptr;
        hexes[hy][hx].teren = 1;
        tick = 100;
        // Zero flight: drawn at its end for one tick, the impact on the next.
        TStrela& s = Shot(1, 0, 0, 40, 40, 10, 100, 100);
        s.set_after_effect(hx, hy, c.effect, 6);
        s.update();
        EXPECT_TRUE(s.valid);
        EXPECT_EQ(s.x, 40);
        tick = 101;
        s.update();
        EXPECT_FALSE(s.valid);
        EXPECT_TRUE(exp_table[0].valid) << c.effect;
        EXPECT_EQ(exp_table[0].sada, c.kind) << c.effect << (c.car ? " on a vehicle" : "");
    }
    hexes[hy][hx].jedn = nullptr;
    EXPECT_EQ(torn.size(), 6u);
    TStrela& off = Shot(1, 0, 0, 4, 4, 10, 0, 5);
    off.set_after_effect(-5, 2, 1, 6);
    EXPECT_EQ(off.after_effect, -1);
    EXPECT_EQ(effects_last_assertion, "neplatny hex, efektu dopadu strely");
}

TEST_F(Effects, ShotsAboveLandedOnesFlyAndShowAndTheFreedSlotsAreTakenFirst) {
    strely_init();
    tick = 0;
    // Three shells: the first two land after tick 2, the one in the third slot flies on to 8.
    TStrela& a = Shot(1, 0, 0, 100, 0, 10, 0, 2);
    TStrela& b = Shot(1, 0, 40, 100, 40, 10, 0, 2);
    TStrela& c = Shot(1, 0, 80, 300, 80, 10, 0, 8);
    ASSERT_EQ(&c, &strely[2]);
    for (tick = 1; tick <= 3; ++tick)
        strely_tick();
    EXPECT_FALSE(a.valid);
    EXPECT_FALSE(b.valid);
    ASSERT_TRUE(c.valid);
    // On its straight line: the target less the part of the way still to fly.
    EXPECT_EQ(c.x, 300 - 5 * 300 / 8);
    Frame();
    EXPECT_GT(items_, 0u);
    strely_tick();
    EXPECT_EQ(c.x, 300 - 4 * 300 / 8);
    // A new shot takes the first free slot; the one above it still flies.
    EXPECT_EQ(find_empty_slot(), 0);
    for (tick = 5; tick <= 9; ++tick)
        strely_tick();
    EXPECT_FALSE(c.valid);
    Frame();
    EXPECT_EQ(items_, 0u);
    // After the top slot landed, the table shows nothing and a shot in a high slot still flies.
    for (int32_t i = 0; i < 5; ++i)
        Shot(1, 0, 80, 100, 80, 10, 9, 9 + 20 * i).jevidet = i == 4;
    tick = 30;
    strely_tick();
    EXPECT_FALSE(strely[0].valid);
    EXPECT_TRUE(strely[4].valid);
    EXPECT_EQ(strely[4].x, 100 - (89 - 30) * 100 / 80);
    Frame();
    EXPECT_GT(items_, 0u);
    strely_init();
    Frame();
    EXPECT_EQ(items_, 0u);
}

TEST_F(Effects, AShotPicksItsKindAndAFullTableShowsNothing) {
    TQVHuman h;
    h.FTyp = jednclovek;
    h.cislo = 5;
    h.strana = 3;
    h.narod = 2;
    h.placed = true;
    h.hlaven_draw_x = 300;
    h.hlaven_draw_y = 200;
    struct Case {
        int32_t typ, mode, effect, z_add, projektil;
    };
    const int32_t hx = world_->cx(), hy = world_->cy();
    for (const Case& c :
         {Case{typutoku_bazuka, 1, 1, 10, 0}, Case{typutoku_minomet, 2, 2, 85, 0},
          Case{typutoku_raketomet, 9, 4, 10, 3}, Case{typutoku_multiarrow, 3, -1, 10, 0},
          Case{typutoku_flame, 5, -1, 10, 0}, Case{typutoku_TimeShifting, 1, 3, 10, 0},
          Case{typutoku_KelmiteRocket, 6, -1, 85, 3}}) {
        strely_init();
        strely_jednotka_vystrelila(h, 12, hx, hy, 6, c.typ, false);
        const TStrela& s = strely[0];
        ASSERT_TRUE(s.valid) << c.typ;
        EXPECT_EQ(s.mode, c.mode) << c.typ;
        EXPECT_EQ(s.after_effect, c.effect) << c.typ;
        EXPECT_EQ(s.z_add, c.z_add) << c.typ;
        EXPECT_EQ(s.projektil, c.projektil) << c.typ;
        EXPECT_EQ(s.owner, 5);
        EXPECT_EQ(s.stop - s.start, 12);
    }
    strely_init();
    h.narod = 4;
    strely_jednotka_vystrelila(h, 12, hx, hy, 6, typutoku_raketomet, false);
    EXPECT_FALSE(strely[0].valid);
    EXPECT_EQ(effects_last_assertion, "narod neni us,ru,ar!");
    strely_jednotka_vystrelila(h, 12, hx, hy, 6, typutoku_close, false);
    EXPECT_EQ(effects_last_assertion, "neznamy typ utoku pri registrovani nove strely");
    for (TStrela& s : strely)
        s.valid = true;
    strely_jednotka_vystrelila(h, 12, hx, hy, 6, typutoku_bazuka, false);
    EXPECT_EQ(effects_last_assertion, "nelze zaregistrovat strelu, too many");
    strely_init();
}

TEST_F(Effects, ExplosionsPickSetsCratersAndHide) {
    std::vector<int32_t> craters;
    EffectHooks.fleky_create_new = [&](int32_t, int32_t, int32_t, int32_t t) {
        craters.push_back(t);
    };
    std::vector<std::string> sounds;
    EffectHooks.zvuk_vybuchu = [&](const std::string& f, int32_t, int32_t, bool) {
        sounds.push_back(f);
    };
    NazvyVybuchu[2] = {"a.wav"};
    const int32_t hx = world_->cx(), hy = world_->cy();
    // A gun impact on water (terrain 4): a set of kind 3, flat, no crater.
    hexes[hy][hx].teren = 4;
    vybuch_generuj(hx, hy, 2, c_vybuch_dopadu_dela_nebo_bazuky, 1, 0, false);
    EXPECT_EQ(exp_table[0].sada, 3);
    EXPECT_EQ(exp_table[0].styl, 0);
    EXPECT_TRUE(craters.empty());
    EXPECT_EQ(sounds, std::vector<std::string>{"GunHit\\a.wav"});
    hexes[hy][hx].teren = 1;
    vybuch_generuj(hx, hy, 2, c_vybuch_dopadu_dela_nebo_bazuky, 0, 0, false);
    EXPECT_EQ(exp_table[1].sada, 2);
    EXPECT_EQ(exp_table[1].styl, 1);
    EXPECT_EQ(craters, std::vector<int32_t>{1});
    // On a fogged, empty hex: the crater stays, nothing is shown.
    druh_fogu = 0;
    hexes[hy][hx].draw_fog = 2;
    vybuch_clear();
    vybuch_generuj(hx, hy, 6, c_vybuch_miny, 1, 0, false);
    EXPECT_FALSE(exp_table[0].valid);
    EXPECT_EQ(craters.back(), 2);
    vybuch_generuj(hx, hy, 6, c_kelmitova_svine, 1, 0, true);
    EXPECT_TRUE(exp_table[0].valid);
    druh_fogu = 2;
    // Kind 6 and kinds outside 1..13.
    vybuch_clear();
    for (int32_t kind : {6, 0, 14}) {
        vybuch_generuj(hx, hy, 6, kind, 1, 0, false);
        EXPECT_FALSE(exp_table[0].valid);
        EXPECT_EQ(effects_last_assertion, "vybuchy: neznamy typ vybuchu pri pozadavku na novy");
    }
    // A full table: nothing heard, nothing shown.
    for (int32_t i = 0; i < cexp; ++i)
        vybuch_generuj(hx, hy, 6, c_vybuch_vozidla, 1, 0, false);
    sounds.clear();
    const size_t before = craters.size();
    vybuch_generuj(hx, hy, 6, c_vybuch_dopadu_dela_nebo_bazuky, 1, 0, false);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(craters.size(), before);
    NazvyVybuchu[2].clear();
}

TEST_F(Effects, ExplosionFramesAdvanceStaggeredAndEnd) {
    const int32_t hx = world_->cx(), hy = world_->cy();
    // Slot 0 with a set of speed 1 and 8 pictures: every third tick, frames 1..8, then freed.
    vybuch_generuj(hx, hy, 6, c_vybuch_vozidla, 1, 0, false);
    std::vector<int32_t> frames;
    for (tick = 0; tick < 40 && exp_table[0].valid; ++tick) {
        vybuch_tick();
        frames.push_back(exp_table[0].frame);
    }
    EXPECT_EQ(frames.size(), 25u); // freed at tick 24, the first advancing tick after frame 8
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[3], 2);
    EXPECT_EQ(frames[21], 8);
    // The kelmite bomb: a step every 4 ticks, freed when the frame reaches 30.
    vybuch_clear();
    vybuch_generuj(hx, hy, 6, c_kelmitova_svine, 1, 0, true);
    int32_t t = 0;
    for (tick = 0; exp_table[0].valid && tick < 1000; ++tick, ++t)
        vybuch_tick();
    EXPECT_EQ(t, 118); // frame 30 at tick 116, freed at 117
}

TEST_F(Effects, LaserBeamsGrowThinAndLeave) {
    TQVHuman shooter;
    shooter.FTyp = jednclovek;
    shooter.cislo = 7;
    shooter.placed = true;
    shooter.hlaven_draw_x = 100;
    shooter.hlaven_draw_y = 100;
    jednotky[7] = &shooter;
    // Three styles of 408 segments each, with end pictures.
    Styles(3);
    laser_new2(7, 100, 180, 0, 10, 1);
    ASSERT_EQ(nlaseru, 1);
    // Time 10: stages 1 at acttime 1, 3 at 5; then full length with the end picture.
    std::vector<size_t> items;
    for (int32_t a = 1; a <= 9; ++a) {
        laser_tick();
        Frame();
        items.push_back(items_);
    }
    EXPECT_EQ(items[0], 2u);  // 16 of 80 pixels: two segments
    EXPECT_EQ(items[4], 10u); // half: 80 pixels, 10 segments
    EXPECT_EQ(items[5], 11u); // full length and the end picture
    laser_tick();
    EXPECT_EQ(nlaseru, 0);
    // Removing beam 0 of three moves beam 2 into entry 0.
    for (int32_t time : {2, 10, 20})
        laser_new2(7, 100, 180, 0, time, 1);
    laser_tick();
    laser_tick();
    ASSERT_EQ(nlaseru, 2);
    EXPECT_EQ(las[0].time, 20);
    EXPECT_EQ(las[1].time, 10);
    jednotky[7] = nullptr;
}

TEST_F(Effects, LaserSegmentChains) {
    Styles(3);
    struct Case {
        int32_t dx, dy;
        std::vector<std::pair<int32_t, int32_t>> at; // segment positions
    };
    const Case cases[] = {
        {0, -20, {{50, 50}, {50, 42}, {50, 34}}}, // L = -24: three segments up
        {20, 0, {{50, 50}, {58, 50}}},            // L = 17: two segments right
        {-16, 4, {{50, 50}, {42, 51}}},           // L = -9, k = 2: steps 1 and 1
    };
    for (const Case& c : cases) {
        U_anim::RegBackup->Clear();
        U_anim::RegBackup->SetLayer(layer_.get());
        zobr_laser(50, 50, 0, c.dx, c.dy, 2, 1);
        std::vector<std::pair<int32_t, int32_t>> at;
        for (const auto& item : U_anim::RegBackup->Fitem_list)
            at.push_back({item->x, item->y});
        EXPECT_EQ(at, c.at) << c.dx << "," << c.dy;
    }
    // A vertical beam's segment codes: slope 0, vertical, upwards, first then not.
    EXPECT_EQ(laser_segment(0, false, true, true, 1, pg_laser[1].get()), 8 + 34 + 68 + 1);
    EXPECT_EQ(laser_segment(9, false, true, true, 1, pg_laser[1].get()), 0);
    EXPECT_EQ(laser_segment(0, true, true, true, 4, pg_laser[1].get()), 0);
}

TEST_F(Effects, DoubleLaserPulseRunsBackAndForth) {
    TQVHuman a, b;
    int32_t id = -1;
    dlaser_new(id, 15, 1, &a, &b);
    ASSERT_EQ(id, 0);
    dlaser_addpoint(id, 0, 0);
    dlaser_addpoint(id, 27, 36); // 45 long
    EXPECT_EQ(dlas[0].time, 3);
    std::vector<int32_t> pos;
    for (int32_t i = 0; i < 8; ++i) {
        pos.push_back(dlas[0].actpos);
        dlaser_tick();
    }
    EXPECT_EQ(pos, (std::vector<int32_t>{0, 1, 2, 2, 1, 0, 0, 1}));
    EXPECT_EQ(find_id(&a, &b), 0);
    EXPECT_EQ(find_id(&b, &a), -1);
    Frame();
    EXPECT_EQ(items_, 5u);
    dlaser_del(0);
    EXPECT_EQ(ndlaseru, 0);
}

TEST_F(Effects, WarpsLiveTheirTime) {
    warp_new(10, 10, 3);
    warp_new(20, 20, 1);
    warp_tick();
    ASSERT_EQ(nwarpu, 1);
    EXPECT_EQ(warp[0].x, 10);
    warp_tick();
    warp_tick();
    EXPECT_EQ(nwarpu, 0);
    for (int32_t i = 0; i <= cmaxwarpu; ++i)
        warp_new(1, 1, 5);
    EXPECT_EQ(nwarpu, cmaxwarpu);
    EXPECT_EQ(effects_assertions, 1);
}

void ExpectSameProjectile(const TStrela& a, const TStrela& b) {
    const std::vector<int32_t> fa = {
        a.mode,         a.start,    a.stop,     a.tleft,    a.z_add, a.smer,
        a.after_effect, a.after_hx, a.after_hy, a.after_sm, a.rozpx, a.rozpy,
        a.projektil,    a.jevidet,  a.x,        a.y,        a.z,     a.x0,
        a.y0,           a.z0,       a.x1,       a.y1,       a.z1};
    const std::vector<int32_t> fb = {
        b.mode,         b.start,    b.stop,     b.tleft,    b.z_add, b.smer,
        b.after_effect, b.after_hx, b.after_hy, b.after_sm, b.rozpx, b.rozpy,
        b.projektil,    b.jevidet,  b.x,        b.y,        b.z,     b.x0,
        b.y0,           b.z0,       b.x1,       b.y1,       b.z1};
    EXPECT_EQ(fa, fb);
    for (size_t j = 1; j <= size_t(cnobl); ++j) {
        EXPECT_EQ(a.obl[j].x, b.obl[j].x) << "puff " << j;
        EXPECT_EQ(a.obl[j].y, b.obl[j].y) << "puff " << j;
        EXPECT_EQ(a.obl[j].z, b.obl[j].z) << "puff " << j;
    }
}

// Projectiles of every kind in flight, explosions of three styles and the kelmite bomb, two
// beams, a double laser and a warp, advanced a few ticks.
void Populate(test::TSimWorld& world) {
    const int32_t hx = world.cx(), hy = world.cy();
    for (int32_t mode = 1; mode <= 9; ++mode) {
        TStrela& s = strely[size_t(find_empty_slot())];
        s.set_new(40 * mode, 300, 5, 40 * mode + 60, 120 + 3 * mode, 5, mode == 2 ? 85 : 10, 0,
                  12 + mode, mode, mode >= 4 && mode != 5 ? mode - 3 : 0, true);
        if (mode == 1) s.set_after_effect(hx, hy, 1, 3);
        s.valid = true;
    }
    vybuch_generuj(hx, hy, 1, c_vybuch_vozidla, 1, 0, false);
    vybuch_generuj(hx, hy, 2, c_vybuch_budova, 2, 0, false);
    vybuch_generuj(hx, hy, 6, c_vybuch_zasah_raketou_small, 1, 0, false);
    vybuch_generuj(hx - 1, hy, 6, c_kelmitova_svine, 1, 0, true);
    laser_new2(7, 400, 60, 0, 12, 1);
    laser_new2(7, 250, 420, 0, 30, 2);
    for (tick = 0; tick < 6; ++tick)
        effects_tick();
}

TEST_F(Effects, SectionsSaveAndLoadFieldByFieldAndDrawTheSame) {
    TQVHuman shooter;
    shooter.FTyp = jednclovek;
    shooter.cislo = 7;
    shooter.placed = true;
    shooter.hlaven_draw_x = 330;
    shooter.hlaven_draw_y = 240;
    jednotky[7] = &shooter;
    Styles(3);
    for (bool binary : {false, true}) {
        effects_clear();
        std::vector<int32_t> seeds(std::begin(randomseeds), std::end(randomseeds));
        Populate(*world_);
        const uint64_t before = Frame();
        const size_t items_before = items_;
        std::vector<TStrela> flying;
        for (const TStrela& s : strely)
            if (s.valid) flying.push_back(s);
        const auto explosions = exp_table;
        const auto beams = las;
        const int32_t nbeams = nlaseru;
        ASSERT_EQ(flying.size(), 9u);
        ASSERT_EQ(nbeams, 2);
        bin = binary;
        const std::string file = folder_ / (binary ? "fx.bin" : "fx.txt");
        openwr(file);
        strely_section_save();
        vybuch_section_save();
        laser_section_save();
        closewr();
        effects_clear();
        strely[5].valid = true; // the reader empties the table first
        openrd(file);
        ASSERT_EQ(rdc(), C_MISSILES);
        strely_section_load();
        ASSERT_EQ(rdc(), C_EXPLOSIONS);
        vybuch_section_load();
        ASSERT_EQ(rdc(), C_LASER_EFECTS);
        laser_section_load();
        closerd();
        bin = false;
        size_t k = 0;
        for (const TStrela& s : strely)
            if (s.valid) ExpectSameProjectile(s, flying[k++]);
        EXPECT_EQ(k, flying.size());
        for (size_t j = 0; j < size_t(cexp); ++j) {
            ASSERT_EQ(exp_table[j].valid, explosions[j].valid) << j;
            if (!explosions[j].valid) continue;
            EXPECT_EQ(exp_table[j].hx, explosions[j].hx);
            EXPECT_EQ(exp_table[j].sm, explosions[j].sm);
            EXPECT_EQ(exp_table[j].sada, explosions[j].sada);
            EXPECT_EQ(exp_table[j].frame, explosions[j].frame);
            EXPECT_EQ(exp_table[j].styl, explosions[j].styl);
        }
        ASSERT_EQ(nlaseru, nbeams);
        for (size_t j = 0; j < size_t(nbeams); ++j) {
            std::array<int32_t, 10> a{}, b{};
            laser_save_getone(int32_t(j), a);
            las[j] = beams[j];
            laser_save_getone(int32_t(j), b);
            EXPECT_EQ(a, b) << "beam " << j;
        }
        EXPECT_EQ(Frame(), before) << (binary ? "binary" : "text");
        EXPECT_EQ(items_, items_before);
        // And they go on alike: one more tick from the loaded state draws as from the kept one.
        effects_tick();
        const uint64_t loaded_next = Frame();
        effects_clear();
        std::copy(seeds.begin(), seeds.end(), std::begin(randomseeds));
        Populate(*world_);
        effects_tick();
        EXPECT_EQ(Frame(), loaded_next);
    }
    jednotky[7] = nullptr;
}

// One picture per kind, each on an empty layer: projectile modes 1..9 (with the flame, the
// exhaust and the smoke), explosions flat, above and below, the kelmite bomb, a beam growing and
// fading, a double laser and a warp.
TEST_F(Effects, GoldenPicturesPerKind) {
    TQVHuman shooter;
    shooter.FTyp = jednclovek;
    shooter.cislo = 7;
    shooter.placed = true;
    shooter.hlaven_draw_x = 200;
    shooter.hlaven_draw_y = 200;
    jednotky[7] = &shooter;
    Styles(3);
    std::vector<std::pair<std::string, uint64_t>> got;
    for (int32_t mode = 1; mode <= 9; ++mode) {
        effects_clear();
        tick = 0;
        TStrela& s = Shot(mode, 100, 300, 260, 140, 30, 0, 12);
        s.projektil = mode >= 4 ? 2 : 0;
        for (tick = 0; tick < 5; ++tick)
            strely_tick();
        got.push_back({"projectile " + std::to_string(mode), Frame()});
    }
    const int32_t hx = world_->cx(), hy = world_->cy();
    struct Exp {
        const char* name;
        int32_t kind, styl, sm;
    };
    for (const Exp& e : {Exp{"explosion flat", c_vybuch_vozidla, 0, 6},
                         Exp{"explosion above", c_vybuch_budova, 1, 2},
                         Exp{"explosion below", c_vybuch_mala_budova, 2, 4},
                         Exp{"kelmite bomb", c_kelmitova_svine, 0, 6}}) {
        effects_clear();
        vybuch_generuj(hx, hy, e.sm, e.kind, e.styl, 3, true);
        got.push_back({e.name, Frame()});
    }
    effects_clear();
    laser_new2(7, 330, 260, 0, 10, 2);
    for (int32_t i = 0; i < 3; ++i)
        laser_tick();
    got.push_back({"laser growing", Frame()});
    for (int32_t i = 0; i < 4; ++i)
        laser_tick();
    got.push_back({"laser fading", Frame()});
    effects_clear();
    int32_t id = -1;
    dlaser_new(id, 15, 1, &shooter, nullptr);
    dlaser_addpoint(id, 100, 100);
    dlaser_addpoint(id, 190, 160);
    dlaser_addpoint(id, 250, 100);
    for (int32_t i = 0; i < 4; ++i)
        dlaser_tick();
    got.push_back({"double laser", Frame()});
    effects_clear();
    warp_new(300, 200, 8);
    for (int32_t i = 0; i < 5; ++i)
        warp_tick();
    got.push_back({"warp", Frame()});
    const std::vector<std::pair<std::string, uint64_t>> golden = {
        {"projectile 1", 0xf66f682327f855faull},
        {"projectile 2", 0xb3739c06479466b6ull},
        {"projectile 3", 0xee742b8f7239d3fbull},
        {"projectile 4", 0x08ea88f4c9a0e536ull},
        {"projectile 5", 0x154058630101b713ull},
        {"projectile 6", 0x3dceb3982334b2b2ull},
        {"projectile 7", 0xa91d78e2a80eaf77ull},
        {"projectile 8", 0x541b03aaff8f4edbull},
        {"projectile 9", 0xfb9a0cb4b3d509bfull},
        {"explosion flat", 0x2a912083d14e371full},
        {"explosion above", 0x5d0757e95b134d6full},
        {"explosion below", 0x0a7d48fbcf4443cfull},
        {"kelmite bomb", 0x09530af1d5025070ull},
        {"laser growing", 0x192d324143997b11ull},
        {"laser fading", 0xe989ffd9a7e7ebd7ull},
        {"double laser", 0xee85a93533d7b973ull},
        {"warp", 0xccd7137a557bcf5eull},
    };
    EXPECT_EQ(got, golden);
    jednotky[7] = nullptr;
}

// A section is read into a test file and its error, or "" when it loads.
std::string LoadText(const test::TempFolder& folder, const std::string& text, void (*reader)()) {
    // A fresh name each time: the game's file layer keeps what it learnt of a name.
    static int32_t n = 0;
    const std::string file = folder / ("hostile" + std::to_string(++n) + ".txt");
    test::WriteFile(file, text);
    bin = false;
    openrd(file);
    std::string error;
    try {
        rdc();
        reader();
    } catch (const Exception& e) {
        error = e.what();
    }
    closerd();
    return error;
}

TEST_F(Effects, HostileSectionsAreRefused) {
    const std::string params = "PARAMS 1 0 10 3 10 90 -1 -1 -1 0 5 -5 0 1 ";
    const std::string draw = "DRAW 1 2 3 4 5 6 7 8 9 ";
    struct Case {
        std::string text;
        void (*reader)();
        std::string error; // a part of the message; empty: it loads
    };
    const Case cases[] = {
        {"MISSILES ONE_MISSILE " + params + draw +
             "SMOKE_ELEMENTS 0 END_OF_ONE_MISSILE END_OF_MISSILES",
         strely_section_load, ""},
        {"MISSILES ONE_MISSILE PARAMS 0 0 10 3 10 90 -1 -1 -1 0 5 -5 0 1 END_OF_ONE_MISSILE "
         "END_OF_MISSILES",
         strely_section_load, "out of range 1..9"},
        {"MISSILES ONE_MISSILE PARAMS 4 0 10 3 10 90 -1 -1 -1 0 5 -5 10 1 END_OF_ONE_MISSILE "
         "END_OF_MISSILES",
         strely_section_load, "out of range 0..9"},
        {"MISSILES ONE_MISSILE PARAMS 1 0 10 3 10 90 1 5 5 7 5 -5 0 1 END_OF_ONE_MISSILE "
         "END_OF_MISSILES",
         strely_section_load, "out of range 0..6"},
        {"MISSILES ONE_MISSILE " + params + "SMOKE_ELEMENTS 11 END_OF_ONE_MISSILE END_OF_MISSILES",
         strely_section_load, "out of range 0..10"},
        {"MISSILES ONE_MISSILE DRAW 1 2 3 4 5 6 7 8 2000000000 END_OF_ONE_MISSILE END_OF_MISSILES",
         strely_section_load, "out of range"},
        {"MISSILES ONE_MISSILE " + params, strely_section_load, "Unexpected keyword"},
        {"EXPLOSIONS PARAMS 20 20 6 1 3 1 END_OF_EXPLOSIONS", vybuch_section_load, ""},
        {"EXPLOSIONS PARAMS 20 20 9 1 3 1 END_OF_EXPLOSIONS", vybuch_section_load,
         "out of range 0..6"},
        {"EXPLOSIONS PARAMS 20 20 6 1 300 1 END_OF_EXPLOSIONS", vybuch_section_load,
         "out of range 0..255"},
        {"EXPLOSIONS PARAMS 20 20 6 51 3 1 END_OF_EXPLOSIONS", vybuch_section_load,
         "out of range -1..50"},
        {"EXPLOSIONS PARAMS -4 20 6 1 3 1 END_OF_EXPLOSIONS", vybuch_section_load, "off the map"},
        {"LASER_EFECTS PARAMS 1 2 3 4 5 6 10 -1 0 1 END_OF_LASER_EFECTS", laser_section_load, ""},
        {"LASER_EFECTS PARAMS 1 2 3 4 5 6 1 -1 0 1 END_OF_LASER_EFECTS", laser_section_load,
         "out of range 2.."},
        {"LASER_EFECTS PARAMS 1 2 3 4 5 6 10 -1 11 1 END_OF_LASER_EFECTS", laser_section_load,
         "out of range 0..10"},
        {"LASER_EFECTS PARAMS 1 2 3 4 5 6 10 20001 0 1 END_OF_LASER_EFECTS", laser_section_load,
         "out of range -1..20000"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadText(folder_, c.text, c.reader);
        if (c.error.empty())
            EXPECT_EQ(error, "") << c.text;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
    // More explosions than the table holds: 100 kept, then the load's own report.
    std::string many = "EXPLOSIONS ";
    for (int32_t i = 0; i <= cexp; ++i)
        many += "PARAMS 20 20 6 1 3 1 ";
    EXPECT_EQ(LoadText(folder_, many + "END_OF_EXPLOSIONS", vybuch_section_load), "");
    EXPECT_EQ(effects_last_assertion, "load,nelze zaregistrovat novy vybuch. priliz mnoho!");
    // Beams beyond 100 are ignored.
    std::string beams = "LASER_EFECTS ";
    for (int32_t i = 0; i <= cmaxlaseru; ++i)
        beams += "PARAMS 1 2 3 4 5 6 10 -1 0 1 ";
    EXPECT_EQ(LoadText(folder_, beams + "END_OF_LASER_EFECTS", laser_section_load), "");
    EXPECT_EQ(nlaseru, cmaxlaseru);
}

} // namespace
} // namespace kelm
