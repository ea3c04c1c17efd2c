// The kelmite and time-lapser sparkles: their ageing and removal order, the sampling walk over
// the map's hex numbers and its ends, which hexes qualify (sight, kelmite reach, time slowing),
// the pictures drawn over a sparkle's life, and the time-lapser sparkles' saved-game section.
#include "core/diag/exception.h"
#include "core/text/keyword_stream.h"
#include "core/text/keywords.h"
#include "drawing/anim_layer.h"
#include "drawing/effects_common.h"
#include "drawing/shared_sprites.h"
#include "drawing/sparkles.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "pictures/sprite_file.h"
#include "pictures/tests/pictures_test_util.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/temp_folder.h"
#include "rules/game_constants.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "units/attacks.h"
#include "units/testing/sim_world.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace kelm {
namespace {

// One queued picture: its set, picture number and view position, and whether it has a palette.
struct TItem {
    // Compared by address, so two items are equal only when they use the same set object.
    const TPicSet* pic = nullptr;
    int32_t pid = 0, x = 0, y = 0;
    bool pal = false;
    bool operator==(const TItem&) const = default;
};

// The map is 40 hexes a row, 40 rows: numbers 0..1599.
constexpr int32_t kCols = 40, kRows = 40;
// Pictures per set: the time lapser's three sets, the kelmite's two.
constexpr int32_t kLapserPics[] = {2, 3, 5};
constexpr int32_t kSibcontPics[] = {2, 4};

// Each test starts on a fresh world where every hex is in sight and none is slowed, with no attack
// queued. A test has to slow hexes or queue a contamination itself before a tick can make a
// sparkle. The state used is global, so TearDown has to undo what SetUp and the tests change.
class Sparkles : public ::testing::Test {
protected:
    void SetUp() override {
        world_ = std::make_unique<test::TSimWorld>(kCols, kRows);
        mvr.x = 0;
        mvr.y = 0;
        mvr_.dx = mvr_.idx = 600;
        mvr_.dy = mvr_.idy = 500;
        // The lambda holds the fixture's address, so TearDown has to unset it before the fixture
        // is destroyed.
        DrawWorld.mvr = [this] { return &mvr_; };
        anim_init();
        effects_init();
        effects_assertions = 0;
        ktery_hrac = 1;
        druh_fogu = 2;
        // The rule values are kept before any test overwrites them, and TearDown puts them back,
        // so that a test's ranges do not leak into the next one.
        min_limit_ = TimeLapser_MinLimit;
        contamination_range_ = Contamination_Range;
        explosion_range_ = KelmiteExplosion_Contamination_Range;
        // The slowing values 4, 5 and 40 in the qualifying test are chosen around this limit.
        TimeLapser_MinLimit = 5;
        for (size_t i = 0; i < std::size(kLapserPics); ++i)
            pg_lapser[i] = test::NumberedPictures(kLapserPics[i]);
        for (size_t i = 0; i < std::size(kSibcontPics); ++i)
            pg_sibcont[i] = test::NumberedPictures(kSibcontPics[i]);
        // These counts decide how many sets a new sparkle can choose from. Setting them to 0 is
        // how several tests stop new sparkles while old ones go on ageing.
        nlapser_gma = int32_t(std::size(kLapserPics));
        nsibcont_gma = int32_t(std::size(kSibcontPics));
        utoky.clear();
        EachHex([](thex& h, int32_t, int32_t) {
            h.TimeShifting = 0;
            h.TimeShiftingCount = 0;
            h.draw_fog = 1;
        });
        layer_ = create_zlayer(600, 500, "sparkles");
    }
    void TearDown() override {
        effects_close();
        anim_close();
        DrawWorld.mvr = nullptr;
        for (auto& s : pg_lapser)
            s.reset();
        for (auto& s : pg_sibcont)
            s.reset();
        nlapser_gma = nsibcont_gma = 0;
        utoky.clear();
        TimeLapser_MinLimit = min_limit_;
        Contamination_Range = contamination_range_;
        KelmiteExplosion_Contamination_Range = explosion_range_;
        druh_fogu = 0;
        world_.reset();
    }
    // Takes each row's own first and last column, because the rows need not begin at the same
    // hex_x.
    template <typename F> static void EachHex(F&& f) {
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                f(hexes[y][x], x, y);
    }
    // A count of 1 is enough by itself: TimeShifting stays 0, below the limit, and the hex still
    // qualifies.
    static void SlowEveryHex() {
        EachHex([](thex& h, int32_t, int32_t) { h.TimeShiftingCount = 1; });
    }
    // The pictures one drawing queues.
    std::vector<TItem> Drawn(void (*draw)()) {
        // The queue is emptied first, so the result holds this drawing's pictures alone, in the
        // order they were queued.
        U_anim::RegBackup->Clear();
        U_anim::RegBackup->SetLayer(layer_.get());
        draw();
        std::vector<TItem> out;
        for (const auto& i : U_anim::RegBackup->Fitem_list)
            out.push_back({i->pic, i->pid, i->x, i->y, i->pal != nullptr});
        return out;
    }
    // A copy of all the random streams' states. Together with SetSeeds it lets a test rewind,
    // repeat the draws it expects from a tick and compare where the streams end up.
    static std::vector<int32_t> Seeds() {
        return std::vector<int32_t>(std::begin(randomseeds), std::end(randomseeds));
    }
    static void SetSeeds(const std::vector<int32_t>& s) {
        std::copy(s.begin(), s.end(), std::begin(randomseeds));
    }
    static tutok Attack(uint8_t typ, int32_t x, int32_t y) {
        tutok a;
        a.typ = typ;
        a.xh = x;
        a.yh = y;
        a.cas = 100;
        return a;
    }
    std::unique_ptr<test::TSimWorld> world_;
    TMvr mvr_;
    PLayer layer_;
    int32_t min_limit_ = 0, contamination_range_ = 0, explosion_range_ = 0;
};

// Each kind's table, count and tick, so that the rules they share are checked on both.
struct TKind {
    // The pointers lead straight to the modules' global tables, so a test can plant sparkles
    // without going through a tick.
    const char* name;
    std::array<tsparkle, 300>* stars;
    int32_t* n;
    void (*tick)();
};
const TKind kKinds[] = {
    {"time lapser", &U_lapser::stars, &U_lapser::nstars, lapser_tick},
    {"kelmite", &U_sibcont::stars, &U_sibcont::nstars, sibcont_tick},
};

// Sparkles are planted by hand and then ticked once. The tag in draw_x does not change with age,
// so it tells which sparkle ended up in which slot.
TEST_F(Sparkles, AgeingGoesFromTheLastAndRemovesAFinishedOneByMovingTheLastIntoItsSlot) {
    struct Case {
        std::vector<int32_t> frames; // before the tick; sparkle k is tagged k by its draw_x
        std::vector<int32_t> tags;   // after it, in table order
        std::vector<int32_t> after;  // their count-downs
    };
    // Traced for {7, 0, 0, 9}: the 9 becomes 8; slot 2 has run out and takes the 8; slot 1 has run
    // out and takes it again; the 7 becomes 6. That leaves tags 0 and 3 with 6 and 8. Going from
    // the front would have moved the 9 down before it was aged.
    const Case cases[] = {
        {{4}, {0}, {3}},
        {{1, 0}, {0}, {0}},
        // The last, already aged, fills the first's slot.
        {{0, 3, 0}, {1}, {2}},
        {{0, 5, 2}, {2, 1}, {1, 4}},
        {{0, 0, 0}, {}, {}},
        {{7, 0, 0, 9}, {0, 3}, {6, 8}},
    };
    // No new sparkle: no hex is slowed and no contamination is queued.
    for (const TKind& k : kKinds) {
        for (const Case& c : cases) {
            *k.n = 0;
            for (size_t i = 0; i < c.frames.size(); ++i) {
                tsparkle& s = (*k.stars)[(*k.n)++];
                s = tsparkle{};
                s.draw_x = int32_t(i);
                s.frame = uint8_t(c.frames[i]);
            }
            k.tick();
            // A fatal check, since the loop below reads as many slots as the case expects. The
            // pointer difference is the case's index.
            ASSERT_EQ(*k.n, int32_t(c.tags.size())) << k.name << " case " << &c - cases;
            for (size_t i = 0; i < c.tags.size(); ++i) {
                EXPECT_EQ((*k.stars)[i].draw_x, c.tags[i]) << k.name << " slot " << i;
                EXPECT_EQ((*k.stars)[i].frame, c.after[i]) << k.name << " slot " << i;
            }
        }
    }
}

// The expected table is built by replaying the tick's random draws from the same seeds, so the
// draws here must keep the exact order of those in the walk.
TEST_F(Sparkles, TheWalkVisitsEveryStepthHexNumberRowByRowUntilARowBeyondTheMap) {
    SlowEveryHex();
    for (int32_t round = 0; round < 5; ++round) {
        // With an empty table the tick has nothing to age, so what it holds afterwards comes from
        // this walk alone.
        lapser_clear();
        const std::vector<int32_t> seeds = Seeds();
        lapser_tick();
        const std::vector<int32_t> after = Seeds();
        // The draws in their order: the step, the start, then a set for each hex taken.
        SetSeeds(seeds);
        // rand_dranim(50) yields 0 to 49, hence a step of 250 to 299. With step 250 and start 10
        // the walk takes 10, 260, 510 and so on to 1510, seven hexes; 1760 would be row 44 and
        // ends it.
        const int32_t step = rand_dranim(50) + 250;
        const int32_t start = rand_dranim(step);
        ASSERT_GE(step, 250);
        ASSERT_LE(step, 299);
        std::vector<tsparkle> expected;
        for (int32_t pos = start; pos / kCols < kRows; pos += step) {
            tsparkle s;
            s.hex_y = pos / kCols;
            // The remainder is an offset within the row, not a column: number 260 is row 6, 20
            // hexes to the right of that row's hminx.
            s.hex_x = map->hminx[size_t(s.hex_y)] + pos % kCols;
            // Drawn once for each hex taken, between one position and the next. Drawing the sets
            // beforehand or afterwards would break the match only if other draws came between, but
            // skipping one shifts all that follow.
            s.sada = uint8_t(rand_dranim(3));
            // The longest count-down for the chosen set. Set 2 has 5 pictures, so at 4 ticks a
            // picture it starts at 5 * 4 - 1 = 19.
            s.frame = uint8_t(kLapserPics[s.sada] * U_lapser::c_speed - 1);
            hex_coordinates(s.hex_x, s.hex_y, s.draw_x, s.draw_y);
            expected.push_back(s);
        }
        // Equal end states catch a surplus or missing draw even when the sparkles themselves
        // agree.
        EXPECT_EQ(Seeds(), after) << "no draw more or less than the walk's";
        ASSERT_EQ(U_lapser::nstars, int32_t(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const tsparkle& got = U_lapser::stars[i];
            const tsparkle& want = expected[i];
            EXPECT_EQ(got.hex_x, want.hex_x) << i;
            EXPECT_EQ(got.hex_y, want.hex_y) << i;
            EXPECT_EQ(got.draw_x, want.draw_x) << i;
            EXPECT_EQ(got.draw_y, want.draw_y) << i;
            EXPECT_EQ(got.sada, want.sada) << i;
            EXPECT_EQ(got.frame, want.frame) << i;
        }
    }
    // SetUp zeroed this counter, so it covers all five rounds.
    EXPECT_EQ(effects_assertions, 0);
}

TEST_F(Sparkles, TheWalkStopsAtThreeHundredAndAFullTableTakesNoLoadedOne) {
    SlowEveryHex();
    // Each tick takes at least five hexes of the 1,600 (steps below 300).
    for (int32_t i = 0; i < 297; ++i)
        lapser_load_store(i, 0, 0, 200);
    // The 297 loaded sparkles and five new ones would make 302, so the walk has to stop after its
    // third. The count-down of 200 keeps any loaded one from running out meanwhile.
    lapser_tick();
    EXPECT_EQ(U_lapser::nstars, U_lapser::cmax_stars);
    const tsparkle last = U_lapser::stars[299];
    // Loading into a full table is silently ignored; the values differ from the last slot's so
    // that an overwrite would show.
    lapser_load_store(-5, -6, 1, 7);
    EXPECT_EQ(U_lapser::nstars, U_lapser::cmax_stars);
    EXPECT_EQ(U_lapser::stars[299].draw_x, last.draw_x);
    EXPECT_EQ(U_lapser::stars[299].frame, last.frame);
    // Full, the tick ages the table; the walk draws its step and start and ends at once.
    const std::vector<int32_t> seeds = Seeds();
    lapser_tick();
    EXPECT_EQ(U_lapser::nstars, U_lapser::cmax_stars);
    // Loaded with 200 and aged by two ticks.
    EXPECT_EQ(U_lapser::stars[0].frame, 198);
    const std::vector<int32_t> after = Seeds();
    SetSeeds(seeds);
    // The inner call is the step and the outer one the start within it. No set is drawn, because
    // no hex is taken.
    rand_dranim(rand_dranim(50) + 250);
    EXPECT_EQ(Seeds(), after);
}

TEST_F(Sparkles, WithoutPictureSetsNoSparkleIsMadeAndNothingIsDrawn) {
    SlowEveryHex();
    // Both kinds get all else they need, slowed hexes and a source with a wide range, so that the
    // missing sets alone can be what holds them back.
    utoky.push_front(Attack(typutoku_Contamination, 20, 20));
    Contamination_Range = 100;
    nlapser_gma = nsibcont_gma = 0;
    const std::vector<int32_t> seeds = Seeds();
    for (int32_t i = 0; i < 20; ++i) {
        lapser_tick();
        sibcont_tick();
    }
    EXPECT_EQ(U_lapser::nstars, 0);
    EXPECT_EQ(U_sibcont::nstars, 0);
    EXPECT_EQ(Seeds(), seeds) << "the drawing animations' stream is not drawn from";
}

TEST_F(Sparkles, AHexQualifiesWhenSeenAndSlowedEnough) {
    struct Case {
        const char* what;
        uint8_t fog_kind;
        int32_t player;
        uint8_t draw_fog; // 1: in sight (class 0); 2: remembered (class 1)
        int16_t shifting;
        uint8_t shifting_count;
        bool made;
    };
    // Either condition is enough for slowing: TimeShifting of at least 5, or a shift count above
    // 0. A remembered hex counts only for player 9 or with fog kind 1 or 2, even when it is
    // strongly slowed.
    const Case cases[] = {
        {"in sight, at the limit", 0, 1, 1, 5, 0, true},
        {"in sight, above the limit", 0, 1, 1, 40, 0, true},
        {"in sight, below the limit", 0, 1, 1, 4, 0, false},
        {"in sight, a shift counted", 0, 1, 1, 0, 1, true},
        {"in sight, nothing slows", 0, 1, 1, 0, 0, false},
        {"remembered only", 0, 1, 2, 40, 1, false},
        {"remembered, by the observer", 0, 9, 2, 40, 1, true},
        {"remembered, fog display off", 1, 1, 2, 40, 1, true},
        {"remembered, fog off", 2, 1, 2, 40, 1, true},
    };
    for (const Case& c : cases) {
        lapser_clear();
        druh_fogu = c.fog_kind;
        ktery_hrac = c.player;
        EachHex([&](thex& h, int32_t, int32_t) {
            h.draw_fog = c.draw_fog;
            h.TimeShifting = c.shifting;
            h.TimeShiftingCount = c.shifting_count;
        });
        // One tick is enough: every hex has the same state and a walk with steps below 300 always
        // meets some of the 1,600.
        lapser_tick();
        EXPECT_EQ(U_lapser::nstars > 0, c.made) << c.what;
    }
}

TEST_F(Sparkles, KelmiteSparklesLieWithinTheRangeOfAQueuedContamination) {
    struct Case {
        const char* what;
        uint8_t typ;
        int32_t contamination_range, explosion_range;
        int32_t reach; // hexes around the source that may sparkle; -1 none
    };
    // The first two cases swap the ranges 6 and 2, so reading the wrong one would give a reach of
    // 2. The last two have both ranges at 6, which shows that the attack's type alone rules them
    // out.
    const Case cases[] = {
        {"contamination", typutoku_Contamination, 6, 2, 6},
        {"a blast's contamination", typutoku_KelmiteExplosion_Contamination, 2, 6, 6},
        {"a kelmite blast itself", typutoku_KelmiteExplosion, 6, 6, -1},
        {"a time slow-down field", 21, 6, 6, -1},
    };
    const int32_t sx = 20, sy = 20;
    for (const Case& c : cases) {
        sibcont_clear();
        utoky.clear();
        utoky.push_front(Attack(c.typ, sx, sy));
        Contamination_Range = c.contamination_range;
        KelmiteExplosion_Contamination_Range = c.explosion_range;
        int32_t made = 0, inside = 0;
        // One hex or none of the 1,600 per tick (steps of 1,750 or more): many ticks.
        for (int32_t t = 0; t < 3000; ++t) {
            sibcont_tick();
            // Those made in this tick: the others are older by a tick at least.
            for (int32_t i = 0; i < U_sibcont::nstars; ++i) {
                const tsparkle& s = U_sibcont::stars[size_t(i)];
                // A new sparkle still has its set's full count-down: 2 * 10 - 1 = 19 for set 0, 4
                // * 10 - 1 = 39 for set 1. An older one of set 1 also passes 19, but it is
                // compared with 39 and so is not counted twice.
                if (s.frame != kSibcontPics[s.sada] * U_sibcont::c_speed - 1) continue;
                ++made;
                // The differences can be negative, as with a sparkle right of or below the source,
                // and rvzd is indexed with them as they are.
                if (rvzd[sx - s.hex_x][sy - s.hex_y] / 86 <= c.reach) ++inside;
            }
        }
        if (c.reach < 0) {
            EXPECT_EQ(made, 0) << c.what;
            EXPECT_EQ(U_sibcont::ncont, 0) << c.what;
        } else {
            EXPECT_GT(made, 0) << c.what;
            EXPECT_EQ(inside, made) << c.what;
            // The source list still holds the last tick's find, so its stored distance can be
            // checked after the loop.
            ASSERT_EQ(U_sibcont::ncont, 1) << c.what;
            EXPECT_EQ(U_sibcont::cont[0].dist, c.reach) << c.what;
        }
    }
}

TEST_F(Sparkles, TenSourcesAreTakenFromTheQueueHeadAndNoneLeavesNoNewSparkles) {
    Contamination_Range = 3;
    KelmiteExplosion_Contamination_Range = 7;
    // Pushed to the front: the queue's head is the last pushed, (11, 1).
    for (int32_t i = 0; i < 12; ++i)
        utoky.push_front(
            Attack(i % 2 ? typutoku_KelmiteExplosion_Contamination : typutoku_Contamination, i, 1));
    // Pushed last, this one stands at the very head. It has to be passed over without using up one
    // of the ten places.
    utoky.push_front(Attack(typutoku_TimeLapser, 30, 30));
    sibcont_tick();
    ASSERT_EQ(U_sibcont::ncont, U_sibcont::cmax_cont);
    for (int32_t j = 0; j < U_sibcont::cmax_cont; ++j) {
        // Slot 0 holds the source pushed as 11 and slot 9 the one pushed as 2; those pushed as 1
        // and 0 no longer fit. Odd numbers are blast contaminations with range 7, even ones plain
        // with range 3.
        const int32_t i = 11 - j;
        EXPECT_EQ(U_sibcont::cont[size_t(j)].x, i) << j;
        EXPECT_EQ(U_sibcont::cont[size_t(j)].y, 1) << j;
        EXPECT_EQ(U_sibcont::cont[size_t(j)].dist, i % 2 ? 7 : 3) << j;
    }
    // The queue emptied: the sparkles there run out and no new one comes.
    utoky.clear();
    sibcont_clear();
    // The values are the drawing position, the hex, the set and the count-down, here 5.
    U_sibcont::stars[0] = tsparkle{1, 2, 3, 4, 0, 5};
    U_sibcont::nstars = 1;
    for (int32_t t = 0; t < 5; ++t)
        sibcont_tick();
    // A count-down of 0 is still a living sparkle: five ticks bring 5 to 0, and the sixth removes
    // it.
    ASSERT_EQ(U_sibcont::nstars, 1);
    EXPECT_EQ(U_sibcont::stars[0].frame, 0);
    // The first of these ticks removes the sparkle, so the table is already empty at t = 0. The
    // rest show that it stays so.
    for (int32_t t = 0; t < 200; ++t) {
        sibcont_tick();
        EXPECT_EQ(U_sibcont::nstars, 0) << t;
        EXPECT_EQ(U_sibcont::ncont, 0);
    }
}

TEST_F(Sparkles, ASparkleShowsItsPicturesFromTheLastToTheFirst) {
    // Both offsets are non-zero and differ in sign, so a swapped or wrongly signed one shows: 200
    // - 30 = 170 and 150 + 12 = 162.
    mvr.x = 30;
    mvr.y = -12;
    struct Case {
        const char* name;
        std::array<tsparkle, 300>* stars;
        int32_t* n;
        void (*tick)();
        void (*draw)();
        const std::array<PPicSet, maxlapser + 1>* sets;
        int32_t sada, pics, speed;
    };
    const Case cases[] = {
        {"time lapser", &U_lapser::stars, &U_lapser::nstars, lapser_tick, lapser_draw, &pg_lapser,
         1, kLapserPics[1], 4},
        {"kelmite", &U_sibcont::stars, &U_sibcont::nstars, sibcont_tick, sibcont_draw, &pg_sibcont,
         1, kSibcontPics[1], 10},
    };
    nlapser_gma = nsibcont_gma = 0; // drawn, but no new one made
    for (const Case& c : cases) {
        // A fresh sparkle's count-down: pictures times speed, less one.
        (*c.stars)[0] = tsparkle{200, 150, 0, 0, uint8_t(c.sada), uint8_t(c.pics * c.speed - 1)};
        *c.n = 1;
        std::vector<int32_t> shown;
        // The bound lies three ticks beyond the expected life, so a sparkle that lived too long
        // would add surplus pictures and fail the comparison instead of looping on.
        for (int32_t t = 0; t < c.pics * c.speed + 3; ++t) {
            const std::vector<TItem> items = Drawn(c.draw);
            if (items.empty()) break;
            ASSERT_EQ(items.size(), 1u) << c.name;
            EXPECT_EQ(items[0].pic, (*c.sets)[size_t(c.sada)].get()) << c.name;
            EXPECT_EQ(items[0].x, 200 - 30) << c.name;
            EXPECT_EQ(items[0].y, 150 + 12) << c.name;
            EXPECT_FALSE(items[0].pal) << c.name;
            shown.push_back(items[0].pid);
            c.tick();
        }
        // For the time lapser's 3 pictures at speed 4 the count-down runs from 11 to 0, giving
        // picture 3 four times, then 2 four times, then 1 four times.
        std::vector<int32_t> want;
        for (int32_t p = c.pics; p >= 1; --p)
            want.insert(want.end(), size_t(c.speed), p);
        EXPECT_EQ(shown, want) << c.name;
    }
    // Several sparkles are drawn in table order; a set not loaded draws nothing.
    U_lapser::nstars = 0;
    lapser_load_store(60, 20, 0, 0);
    // Set 7 was never loaded by SetUp, so this middle sparkle has to leave no item and must not
    // stop the one after it.
    lapser_load_store(40, 50, 7, 3);
    lapser_load_store(70, 80, 2, 9);
    // Count-down 0 shows picture 0 / 4 + 1 = 1, and count-down 9 shows 9 / 4 + 1 = 3.
    EXPECT_EQ(Drawn(lapser_draw),
              (std::vector<TItem>{{pg_lapser[0].get(), 1, 60 - 30, 20 + 12, false},
                                  {pg_lapser[2].get(), 3, 70 - 30, 80 + 12, false}}));
}

// A section is read from a test file; its error, or "" when it loads.
std::string LoadSection(const test::TempFolder& folder, const std::string& text) {
    // Gives each call a file name of its own within the run.
    static int32_t n = 0;
    const std::string file = folder / ("lapser" + std::to_string(++n) + ".txt");
    test::WriteFile(file, text);
    bin = false;
    openrd(file);
    std::string error;
    try {
        // The caller reads the section's opening keyword; lapser_section_load begins after it.
        EXPECT_EQ(rdc(), C_LAPSER_EFECTS);
        lapser_section_load();
    } catch (const Exception& e) {
        // The message is kept and the function runs on, so the reader is closed after a refused
        // section too and the next call can open its file.
        error = e.what();
    }
    closerd();
    return error;
}

TEST_F(Sparkles, TheTimeLapserSectionKeepsEachSparklesPlaceSetAndCountDown) {
    test::TempFolder folder{"sparkles"};
    SlowEveryHex();
    for (bool binary : {false, true}) {
        lapser_clear();
        for (int32_t t = 0; t < 6; ++t)
            lapser_tick();
        // Extreme values on purpose: a position off the map, the last loaded set and the largest
        // count-down a byte can hold. The position also serves to find this sparkle again later.
        lapser_load_store(-40, 1999, 2, 255);
        const int32_t n = lapser_save_getn();
        ASSERT_GT(n, 1);
        std::vector<std::array<int32_t, 4>> kept(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            auto& k = kept[size_t(i)];
            lapser_save_getone(i, k[0], k[1], k[2], k[3]);
        }
        // A loaded sparkle is appended, so it is the last in the table.
        EXPECT_EQ(kept.back(), (std::array<int32_t, 4>{-40, 1999, 2, 255}));
        // Taken before saving and compared after loading, so that the picture order is covered as
        // well as the four stored numbers.
        const std::vector<TItem> drawn = Drawn(lapser_draw);
        bin = binary;
        const std::string file = folder / (binary ? "l.bin" : "l.txt");
        openwr(file);
        lapser_section_save();
        closewr();
        lapser_clear();
        lapser_load_store(1, 1, 1, 1); // the reader empties the table first
        openrd(file);
        ASSERT_EQ(rdc(), C_LAPSER_EFECTS);
        lapser_section_load();
        closerd();
        bin = false;
        ASSERT_EQ(lapser_save_getn(), n);
        for (int32_t i = 0; i < n; ++i) {
            std::array<int32_t, 4> got{};
            lapser_save_getone(i, got[0], got[1], got[2], got[3]);
            EXPECT_EQ(got, kept[size_t(i)]) << (binary ? "binary " : "text ") << i;
        }
        EXPECT_EQ(Drawn(lapser_draw), drawn);
        // A loaded sparkle goes on counting down from its saved value.
        nlapser_gma = 0;
        // With the set count at 0 the tick only ages the table, so no new sparkle can mix with the
        // loaded ones.
        lapser_tick();
        bool found = false;
        for (int32_t i = 0; i < lapser_save_getn(); ++i) {
            int32_t x = 0, y = 0, s = 0, f = 0;
            lapser_save_getone(i, x, y, s, f);
            // Looked up by its position, not its slot, because removals during the tick may have
            // moved it.
            if (x != -40 || y != 1999) continue;
            found = true;
            EXPECT_EQ(s, 2);
            EXPECT_EQ(f, 254);
        }
        EXPECT_TRUE(found);
        // The next round's ticks need the sets again to make sparkles.
        nlapser_gma = int32_t(std::size(kLapserPics));
    }
    // The text form, line by line.
    lapser_clear();
    lapser_load_store(3, -4, 1, 9);
    const std::string file = folder / "form.txt";
    bin = false;
    openwr(file);
    lapser_section_save();
    closewr();
    const std::string text = test::ReadFile(file);
    EXPECT_NE(text.find("LAPSER_EFECTS"), std::string::npos) << text;
    // The order on the line is x, y, set, count-down, the same as the arguments of
    // lapser_load_store.
    EXPECT_NE(text.find("PARAMS 3 -4 1 9"), std::string::npos) << text;
    EXPECT_NE(text.find("END_OF_LAPSER_EFECTS"), std::string::npos) << text;
}

TEST_F(Sparkles, AHostileTimeLapserSectionIsRefused) {
    test::TempFolder folder{"sparkles-hostile"};
    struct Case {
        std::string text;
        std::string error; // a part of the message; empty: it loads
    };
    // Both ends of the ranges are tried: set 7 and count-down 255 load, while 8, 256 and -1 do
    // not. Set 7 is accepted although no pictures are loaded for it. In the case with three
    // numbers, the end keyword is met where the fourth is expected.
    const Case cases[] = {
        {"LAPSER_EFECTS END_OF_LAPSER_EFECTS", ""},
        {"LAPSER_EFECTS PARAMS 10 20 7 255 END_OF_LAPSER_EFECTS", ""},
        {"LAPSER_EFECTS PARAMS 10 20 8 3 END_OF_LAPSER_EFECTS", "out of range 0..7"},
        {"LAPSER_EFECTS PARAMS 10 20 -1 3 END_OF_LAPSER_EFECTS", "out of range 0..7"},
        {"LAPSER_EFECTS PARAMS 10 20 1 256 END_OF_LAPSER_EFECTS", "out of range 0..255"},
        {"LAPSER_EFECTS PARAMS 10 20 1 -1 END_OF_LAPSER_EFECTS", "out of range 0..255"},
        {"LAPSER_EFECTS PARAMS 2000000000 20 1 3 END_OF_LAPSER_EFECTS", "out of range"},
        {"LAPSER_EFECTS PARAMS 10 20 1 END_OF_LAPSER_EFECTS", "is not a valid integer value"},
        {"LAPSER_EFECTS EXPLOSIONS END_OF_LAPSER_EFECTS", "Unexpected keyword"},
        {"LAPSER_EFECTS PARAMS 10 20 1 3", "Unexpected keyword"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadSection(folder, c.text);
        if (c.error.empty())
            EXPECT_EQ(error, "") << c.text;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
    // More than the table holds: 300 kept, the rest ignored.
    std::string many = "LAPSER_EFECTS ";
    // Runs from 0 to 305, making 306 entries, each with its own number as x.
    for (int32_t i = 0; i <= U_lapser::cmax_stars + 5; ++i)
        many += "PARAMS " + std::to_string(i) + " 0 0 1 ";
    EXPECT_EQ(LoadSection(folder, many + "END_OF_LAPSER_EFECTS"), "");
    EXPECT_EQ(lapser_save_getn(), U_lapser::cmax_stars);
    int32_t x = 0, y = 0, s = 0, f = 0;
    // Finding 299 in the last slot shows that the first 300 entries were kept and later ones did
    // not replace them.
    lapser_save_getone(U_lapser::cmax_stars - 1, x, y, s, f);
    EXPECT_EQ(x, U_lapser::cmax_stars - 1);
}

TEST_F(Sparkles, TheLayersStartAndTheMapResetEmptyBothTables) {
    // The order matters: effects_init directly follows effects_close, so that effects_clear and
    // then TearDown find the effects started again.
    for (void (*reset)() : {effects_close, effects_init, effects_clear}) {
        // Both tables are filled anew for each function, so none of them passes merely because the
        // one before had emptied them.
        lapser_load_store(1, 2, 0, 5);
        U_sibcont::stars[0] = tsparkle{1, 2, 3, 4, 0, 5};
        U_sibcont::nstars = 1;
        reset();
        EXPECT_EQ(U_lapser::nstars, 0);
        EXPECT_EQ(U_sibcont::nstars, 0);
    }
}

} // namespace
} // namespace kelm
