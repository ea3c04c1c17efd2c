// Unit overlays: the bar pictures of values, and the pictures a selected vehicle registers in the
// animation layer's backup list (frame by kind and attitude, health, driver and fuel bars).
#include "drawing/anim_layer.h"
#include "drawing/frame_prepare.h"
#include "drawing/shared_sprites.h"
#include "drawing/unit_drawing.h"
#include "drawing/unit_overlays.h"
#include "map/fog_state.h"
#include "map/view_rect.h"
#include "pictures/sprite_file.h"
#include "pictures/tests/pictures_test_util.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/vehicle_smoke.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kelm {
namespace {

PPicSet SetOf(int32_t n) {
    const std::vector<TSpritePicture> pics(static_cast<size_t>(std::max(n, 0)),
                                           test::Picture('X', test::Pixels(4, 1), 2, 2));
    auto file = WriteSpriteFile('X', false, pics);
    auto set = std::make_unique<TPicSet>("test", 1);
    set->load_picfile_image("test", file.data(), file.size());
    return set;
}

// The frame, bar and fuel pictures of the selection and a layer the overlays register on, for
// one test; all released at its end.
struct TSelectionDrawing {
    TSelectionDrawing() {
        pg_selekce[0] = SetOf(44);
        pg_selekce[1] = SetOf(42);
        pg_selekce[2] = SetOf(123);
        anim_init();
        layer = create_zlayer(200, 200, "overlays");
        U_anim::RegBackup->SetLayer(layer.get());
        mvr.x = mvr.y = 0;
    }
    ~TSelectionDrawing() {
        anim_close();
        for (auto& s : pg_selekce)
            s.reset();
    }
    TSelectionDrawing(const TSelectionDrawing&) = delete;
    TSelectionDrawing& operator=(const TSelectionDrawing&) = delete;
    PLayer layer;
};

TEST(UnitOverlays, BarPictures) {
    struct Case {
        int32_t v, m, w, picture;
    };
    const Case cases[] = {
        {0, 1000, 40, 1},    {1, 1000, 40, 2},  {1000, 1000, 40, 41}, {500, 1000, 40, 21},
        {999, 1000, 20, 21}, {10, 1000, 20, 2}, {80, 80, 80, 81},     {0, 0, 20, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bar_picture(c.v, c.m, c.w), c.picture) << c.v << "/" << c.m << " of " << c.w;
}

TEST(UnitOverlays, ASelectedHostileVehicleWithDriverAndFuel) {
    const TSelectionDrawing drawing;
    const int32_t saved_side = ktery_hrac;
    ktery_hrac = 1;
    attitudes[1][2] = 2;
    TQVHuman driver;
    driver.health = 500;
    driver.maxhealth = 1000;
    TQVVehicle v;
    v.strana = 2;
    v.health = 1;
    v.maxhealth = 1000;
    v.selected = 1;
    v.SelectedCount = 1;
    v.driver = &driver;
    v.maxfuel = 100;
    v.fuel = 50;
    v.motor = 2;
    v.draw_x = 100;
    v.draw_y = 100;
    anim_draw_vozidlo_sel(v);
    std::vector<int32_t> pids;
    for (const auto& item : U_anim::RegBackup->Fitem_list)
        pids.push_back(item->pid);
    // Frame 3 + fuel 4 + driver 8 + hostile 22 + not active 1; health 1 of 1000 is picture 2;
    // the driver's half health; fuel 50 % of an engine other than oil: 20 + 83.
    EXPECT_EQ(pids, (std::vector<int32_t>{38, 2, 11, 103}));
    ktery_hrac = saved_side;
    attitudes[1][2] = 0;
}

// While a script's in-game video runs, a selected unit shows neither its frame nor its bars.
TEST(UnitOverlays, AnInGameVideoHidesTheOverlaysOfSelectedUnits) {
    const TSelectionDrawing drawing;
    TQVHuman h;
    h.health = h.maxhealth = 1000;
    h.selected = 1;
    h.SelectedCount = 1;
    h.draw_x = h.draw_y = 100;
    TQVVehicle v;
    v.health = v.maxhealth = 1000;
    v.selected = 1;
    v.SelectedCount = 1;
    v.draw_x = v.draw_y = 100;
    for (const bool video : {false, true}) {
        FrameHooks.ingame_video = [video] { return video; };
        U_anim::RegBackup->Clear();
        anim_draw_clovek_sel(h);
        anim_draw_vozidlo_sel(v);
        // Without the video: the human's bar and frame, the vehicle's frame and bar.
        EXPECT_EQ(U_anim::RegBackup->Fitem_list.size(), video ? 0U : 4U) << "video " << video;
    }
    FrameHooks.ingame_video = nullptr;
}

TEST(UnitOverlays, ACargoVehicleOutOfOilShowsItsBoxesAndTheFuelSymbol) {
    pg_selekce[0] = SetOf(44);
    pg_selekce[2] = SetOf(123);
    pg_selekce[4] = SetOf(4);
    pg_znacky[13] = SetOf(3); // logo_benzin
    anim_init();
    PLayer layer = create_zlayer(200, 200, "overlays");
    U_anim::RegBackup->SetLayer(layer.get());
    mvr.x = mvr.y = 0;
    const int32_t saved_side = ktery_hrac;
    const uint8_t saved_fog = druh_fogu;
    ktery_hrac = 1;
    druh_fogu = 1; // the player sees everything
    const uint8_t saved_size = defvehicles.weapons[7].cargo_size;
    defvehicles.weapons[7].cargo_size = 10;
    TQVVehicle v;
    v.strana = 1;
    v.health = v.maxhealth = 1000;
    v.selected = 1;
    v.SelectedCount = 1;
    v.zbran = 7;
    v.motor = 1;
    v.maxfuel = 100;
    v.out_of_fuel = true;
    // Kind 4: 14 % gives 1 box; kind 1: 50 % gives 5; kind 2: 44 % gives 4 (rounded, 10 in all).
    v.Kolik_ceho_veze[4] = 14;
    v.Kolik_ceho_veze[1] = 50;
    v.Kolik_ceho_veze[2] = 44;
    v.Kolik_ceho_veze[3] = 100;
    v.draw_x = 100;
    v.draw_y = 100;
    anim_draw_vozidlo_sel(v);
    std::vector<std::pair<int32_t, int32_t>> boxes;
    int32_t fuel_symbols = 0;
    for (const auto& item : U_anim::RegBackup->Fitem_list) {
        if (item->pic == pg_selekce[4].get()) boxes.push_back({item->pid, item->x});
        if (item->pic == pg_znacky[13].get()) ++fuel_symbols;
    }
    // Frame 3 + cargo 2 + fuel 4 + not active 1 = 10 first; boxes 3 pixels apart from X - 14.
    EXPECT_EQ(U_anim::RegBackup->Fitem_list.front()->pid, 10);
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {4, 86},  {1, 89},  {1, 92},  {1, 95},  {1, 98},
        {1, 101}, {2, 104}, {2, 107}, {2, 110}, {2, 113}};
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(fuel_symbols, 1);
    defvehicles.weapons[7].cargo_size = saved_size;
    ktery_hrac = saved_side;
    druh_fogu = saved_fog;
    anim_close();
    for (auto& s : pg_selekce)
        s.reset();
    pg_znacky[13].reset();
}

TEST(UnitOverlays, AVehiclesNumberIsDrawnInDigits) {
    // Shown whether or not the vehicle is selected; digit d is picture d + 1, 10 pixels above
    // the origin, hundreds 8 pixels left of the tens, tens left of the units.
    pg_dummy_chars = SetOf(26);
    anim_init();
    PLayer layer = create_zlayer(200, 200, "overlays");
    U_anim::RegBackup->SetLayer(layer.get());
    mvr.x = mvr.y = 0;
    using Digits = std::vector<std::pair<int32_t, int32_t>>; // picture, x
    struct Case {
        int16_t number;
        Digits digits;
    };
    const Case cases[] = {
        {0, {}},
        {-3, {}},
        {7, {{8, 100}}},
        {10, {{2, 100}, {1, 108}}},
        {42, {{5, 100}, {3, 108}}},
        {105, {{2, 92}, {1, 100}, {6, 108}}},
        {999, {{10, 92}, {10, 100}, {10, 108}}},
        {1234, {{3, 92}, {4, 100}, {5, 108}}},
    };
    for (const Case& c : cases) {
        U_anim::RegBackup->Clear();
        TQVVehicle v;
        v.health = v.maxhealth = 1000;
        v.cislicko = c.number;
        v.draw_x = 100;
        v.draw_y = 100;
        anim_draw_vozidlo_sel(v);
        Digits digits;
        for (const auto& item : U_anim::RegBackup->Fitem_list)
            if (item->pic == pg_dummy_chars.get()) {
                digits.push_back({item->pid, item->x});
                EXPECT_EQ(item->y, 90) << c.number;
                EXPECT_EQ(item->z, -200) << c.number;
            }
        EXPECT_EQ(digits, c.digits) << c.number;
    }
    anim_close();
    pg_dummy_chars.reset();
}

TEST(UnitOverlays, AVehiclesSmokeIsDrawnNewestFirst) {
    // The ring from begi 13 to endi 2 wraps; puffs waiting (anim 0) or of no kind are left out.
    for (int32_t n = 1; n <= 3; ++n)
        pg_kour[size_t(n)] = SetOf(16);
    anim_init();
    PLayer layer = create_zlayer(200, 200, "overlays");
    U_anim::RegBackup->SetLayer(layer.get());
    mvr.x = -40;
    mvr.y = -60;
    tkour k;
    k.begi = 13;
    k.endi = 2;
    k.prvky[13] = {5000, 9000, 0, 0, 1, 3};
    k.prvky[14] = {-150, 4099, 0, 0, 2, 0}; // an emitter that waits
    k.prvky[0] = {-150, 4099, 0, 0, 3, 7};
    k.prvky[1] = {1234, 5678, 0, 0, 4, 2}; // no such kind
    k.prvky[5] = {100, 100, 0, 0, 1, 9};   // outside the ring
    struct Item {
        const TPicSet* set;
        int32_t pid, x, y;
        bool operator==(const Item&) const = default;
    };
    auto items = [] {
        std::vector<Item> list;
        for (const auto& item : U_anim::RegBackup->Fitem_list)
            list.push_back({item->pic, item->pid, item->x, item->y});
        return list;
    };
    kresli_kour(k);
    // Hundredths truncated: -150 is -1, 4099 is 40; then the view origin and 23 pixels up.
    const std::vector<Item> expected = {{pg_kour[3].get(), 7, -1 + 40, 40 + 60 - 23},
                                        {pg_kour[1].get(), 3, 50 + 40, 90 + 60 - 23}};
    EXPECT_EQ(items(), expected);
    // A damaged ring draws nothing.
    U_anim::RegBackup->Clear();
    k.begi = 20;
    kresli_kour(k);
    EXPECT_TRUE(items().empty());
    anim_close();
    for (auto& s : pg_kour)
        s.reset();
}

} // namespace
} // namespace kelm
