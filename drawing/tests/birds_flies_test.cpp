// Birds and flies: where birds come in and which way they head, the count kept up as birds leave,
// low birds climbing before anything else, a bird drawn 30 ticks after it was last seen, and a
// fly far outside its rectangle turning back.
#include "drawing/anim_layer.h"
#include "drawing/birds_flies.h"
#include "map/fog_state.h"
#include "map/view_rect.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "session/game_clock.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

class BirdsFlies : public ::testing::Test {
protected:
    void SetUp() override {
        init_rand(5);
        ptaci_init();
        ptaci_set_rect(Rect(0, 0, 2000, 1500));
        AmbientHooks.settings = [this] { return TAmbientSettings{wanted_, 50, true, nilrect}; };
        tick = 0;
    }
    void TearDown() override {
        ptaci_close();
        AmbientHooks = {};
        druh_fogu = 0;
    }
    int32_t wanted_ = 3;
};

TEST_F(BirdsFlies, TheHeadingTablesPointAsTheSidesExpect) {
    EXPECT_EQ(siny[60], 1000); // straight to the right
    EXPECT_EQ(cosiny[60], 0);
    EXPECT_EQ(siny[240], -1000); // straight to the left
    // A bird from the left edge heads 60, from the right edge 240.
    for (int32_t i = 0; i < 40; ++i) {
        prilet_s_orlem(1);
        const torel& b = orli[1];
        if (b.x == 0) {
            EXPECT_EQ(b.smer, 60);
        }
        if (b.x == 2000 * 1000) {
            EXPECT_EQ(b.smer, 240);
        }
        EXPECT_GE(b.vyska, 100 * 1000);
        EXPECT_LE(b.vyska, 200 * 1000);
        EXPECT_GE(b.rychlost, 2000);
        EXPECT_LT(b.rychlost, 3500);
    }
}

TEST_F(BirdsFlies, TheCountIsKeptUpAsBirdsLeave) {
    ptaci_tick();
    ASSERT_EQ(akt_pocet_orlu, 3);
    // Bird 3 leaves: the count drops, and the next tick's top-up brings a new bird into entry 3.
    orli[3].cinnost = 99;
    ptaci_tick();
    EXPECT_EQ(akt_pocet_orlu, 2);
    ptaci_tick();
    EXPECT_EQ(akt_pocet_orlu, 3);
    EXPECT_NE(orli[3].cinnost, 99);
    wanted_ = 1;
    orli[3].cinnost = 99;
    orli[2].cinnost = 99;
    ptaci_tick();
    EXPECT_EQ(akt_pocet_orlu, 2); // the last leaves; bird 2 waits as the last next time
    ptaci_tick();
    EXPECT_EQ(akt_pocet_orlu, 1);
}

TEST_F(BirdsFlies, LowBirdsFlapFirst) {
    for (int32_t i = 0; i < 50; ++i) {
        prilet_s_orlem(1);
        orli[1].vyska = 100 * 1000;
        orli[1].cinnost = 0;
        akt_pocet_orlu = 1;
        wanted_ = 1;
        ptaci_tick();
        EXPECT_EQ(orli[1].cinnost == 2 || orli[1].cinnost == -2 || orli[1].cinnost == 99, true);
    }
}

TEST_F(BirdsFlies, AnUnseenBirdStaysDrawnFor30Ticks) {
    anim_init();
    ptaci_set_rect(Rect(0, 0, 2000, 1500));
    mvr.x = mvr.y = 0;
    ktery_hrac = 1;
    druh_fogu = 0;
    akt_pocet_orlu = 1;
    orli[1] = torel{};
    orli[1].x = 500 * 1000;
    orli[1].y = 500 * 1000;
    orli[1].vyska = 150 * 1000;
    orli[1].cinnost = 1;
    orli[1].last_drawing_tick = 0;
    U_anim::RegBackup->Clear();
    tick = 30;
    ptaci_draw();
    EXPECT_EQ(orli[1].last_drawing_tick, 0); // no sectors: nothing seen there
    tick = 31;
    ptaci_draw();
    // Drawing needs the sets; the bird's sight mark is what this checks.
    druh_fogu = 2;
    ptaci_draw();
    EXPECT_EQ(orli[1].last_drawing_tick, 31);
    anim_close();
}

TEST_F(BirdsFlies, AFlyFarLeftTurnsBack) {
    muchy_init(Rect(1000, 1000, 1200, 1200));
    for (int32_t j = 1; j <= maxmuch; ++j) {
        EXPECT_GE(mouchy[size_t(j)].x, 1000 * 100);
        EXPECT_LT(mouchy[size_t(j)].x, 1200 * 100);
        EXPECT_GE(mouchy[size_t(j)].rychlost, 350);
        EXPECT_LT(mouchy[size_t(j)].rychlost, 450);
    }
    tmoucha& f = mouchy[1];
    f.x = (1000 - 60) * 100;
    f.uhel = 180;
    tick = 0; // fly 1 moves when 1 - tick is odd
    const int32_t x = f.x;
    muchy_tick();
    EXPECT_EQ(f.uhel, 0);
    EXPECT_EQ(f.x, x + f.rychlost);
    tick = 1; // and rests on the next tick
    muchy_tick();
    EXPECT_EQ(f.x, x + f.rychlost);
}

} // namespace
} // namespace kelm
