// The main window's rules without a display: caption, error bar, layer panel, view layout,
// scrolling, centring and the saved settings.
#include "core/startup/reg_tree.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "map/hex_map.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/scoped_registry.h"
#include "platform/tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Pins the caption's wording for missing parts, since each part of it may be empty.
TEST(EditorCaption, NamesModProfileCampaignDifficultyAndMap) {
    struct Case {
        TCaptionParts parts;
        const char* caption;
    };
    // An empty mod reads None and difficulties 1 to 3 read easy, medium and hard, while 0 leaves
    // the word out but keeps its space and colon. The map name decides about "No Map Loaded": the
    // first row has a folder and still reads so. With a name, folder and name are joined as they
    // stand.
    const Case cases[] = {
        {{"1.12.8", "", "Player", "camp1", 2, "/g/Missions/", ""},
         " Kelmfront Ed v1.12.8 - [Mod: None Profile: Player - camp1 medium: No Map Loaded]"},
        {{"1.12.8", "MyMod", "Ann", "", 3, "/g/mods/MyMod/Missions/", "_Skirmish\\Demo"},
         " Kelmfront Ed v1.12.8 - [Mod: MyMod Profile: Ann -  hard: /g/mods/MyMod/Missions/"
         "_Skirmish\\Demo]"},
        {{"2.0", "X", "P", "c", 0, "", ""},
         " Kelmfront Ed v2.0 - [Mod: X Profile: P - c : No Map Loaded]"},
        {{"2.0", "X", "P", "c", 1, "", ""},
         " Kelmfront Ed v2.0 - [Mod: X Profile: P - c easy: No Map Loaded]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editor_caption(c.parts), c.caption);
}

TEST(EditorErrorBar, BlinksTenTimesThenRestsAndClearsAfterASuccess) {
    TErrorBar bar;
    // The message is a mailbox with three meanings: "nil" holds nothing new, an empty text reports
    // a success, and anything else is a new error. step takes an error out by writing "nil" back.
    std::string mesg = "nil";
    bar.step(mesg);
    EXPECT_EQ(bar.text(), "Last Error: None");
    EXPECT_FALSE(bar.red());

    mesg = "Not enough space";
    bar.step(mesg);
    EXPECT_EQ(mesg, "nil"); // taken
    EXPECT_EQ(bar.text(), "Last Error: Not enough space");
    EXPECT_TRUE(bar.red());
    // The first step, done above, was red; from there odd steps are red and even ones are not, so
    // the tenth ends on the plain colour. The message stays "nil" throughout, which shows that the
    // blinking needs no further input.
    for (int32_t i = 2; i <= 10; ++i) {
        bar.step(mesg);
        EXPECT_EQ(bar.red(), i % 2 == 1) << i;
    }
    EXPECT_EQ(bar.blinks(), 10);
    bar.step(mesg); // rests in the button colour, text kept
    EXPECT_FALSE(bar.red());
    EXPECT_EQ(bar.text(), "Last Error: Not enough space");

    // A new error restarts the blinking.
    mesg = "Other";
    // The count starts again at 1 although the earlier error had used up its ten blinks.
    bar.step(mesg);
    EXPECT_TRUE(bar.red());
    EXPECT_EQ(bar.blinks(), 1);
    // A later success (an empty message) clears the bar.
    mesg.clear();
    // An empty message is different from "nil": "nil" leaves the last error standing, the empty
    // one removes it, even in the middle of blinking.
    bar.step(mesg);
    EXPECT_EQ(bar.text(), "Last Error: None");
    EXPECT_FALSE(bar.red());
}

// Fixture for the layer panel, which works on global switches alone and needs no map or window.
// The switches are reset before the editing state is set up and once more afterwards, so hidden
// layers do not leak into other tests.
class LayerPanel : public ::testing::Test {
protected:
    void SetUp() override {
        reset_draw_switches();
        init_editing_state();
    }
    void TearDown() override { reset_draw_switches(); }
};

TEST_F(LayerPanel, StartsOnTheTerrainLayerWithWaterHidden) {
    // The vypnout switches have the opposite sense to layer_visible: true means hidden. The water
    // layer, number 7, is hidden from the start, which is enough for any_layer_hidden.
    EXPECT_EQ(active_layer, 2);
    EXPECT_FALSE(vypnout_vysky);
    EXPECT_FALSE(vypnout_info);
    EXPECT_TRUE(vypnout_water_info);
    EXPECT_TRUE(any_layer_hidden());
}

TEST_F(LayerPanel, ClickingAHiddenLayerMakesItActiveAndVisible) {
    // The second argument stands for the Alt key. A plain press turns this one layer's visibility
    // over and keeps layer_visible and its switch in step.
    layer_visibility_press(3, false);
    EXPECT_FALSE(layer_visible[3]);
    EXPECT_TRUE(vypnout_miniobj);
    // Clicking the box does two things at once, so the active layer cannot be one the user does
    // not see.
    layer_box_click(3);
    EXPECT_EQ(active_layer, 3);
    EXPECT_TRUE(layer_visible[3]);
    EXPECT_FALSE(vypnout_miniobj);
}

TEST_F(LayerPanel, AltPressShowsALayerAloneOrAllAgain) {
    // Each switch follows its layer.
    const std::pair<int32_t, bool*> switches[] = {{1, &vypnout_vysky},     {2, &vypnout_teren},
                                                  {3, &vypnout_miniobj},   {4, &vypnout_prekazky},
                                                  {5, &vypnout_jednotky},  {6, &vypnout_info},
                                                  {7, &vypnout_water_info}};
    layer_visibility_press(2, true);
    for (auto [n, flag] : switches)
        EXPECT_EQ(*flag, n != 2) << n;
    // The flag is cleared by hand, so that finding it set below proves that this press asked for
    // the repaint and not an earlier one.
    draw_full_repaint = false;
    layer_visibility_press(2, true); // already alone: all seven shown
    for (auto [n, flag] : switches)
        EXPECT_FALSE(*flag) << n;
    EXPECT_TRUE(draw_full_repaint);
    EXPECT_FALSE(any_layer_hidden());
    // With all layers shown, a plain press hides layer 5. Layer 2 is visible but not alone then,
    // so the next Alt press must isolate it and not show everything.
    layer_visibility_press(5, false);
    layer_visibility_press(2, true); // not alone: alone again
    for (auto [n, flag] : switches)
        EXPECT_EQ(*flag, n != 2) << n;
    show_all_layers();
    EXPECT_FALSE(any_layer_hidden());
}

TEST(EditorViewLayout, ImageIsEvenAndTwoPixelsSmallerThanTheSpaceLeft) {
    // The bars take 16 pixels, which leaves 641 - 16 = 625 and 481 - 16 = 465. Two less is 623 and
    // 463, rounded down to the even 622 and 462. The bars keep the unrounded 625 and 465.
    const TViewLayout l = view_layout(0, 0, 641, 481, 16, 16);
    EXPECT_EQ(l.image_width, 622);
    EXPECT_EQ(l.image_height, 462);
    EXPECT_EQ(l.hbar_y, 465);
    EXPECT_EQ(l.hbar_width, 625);
    EXPECT_EQ(l.vbar_x, 625);
    EXPECT_EQ(l.vbar_height, 465);
    // The space left is 10 - 16 = -6, which must come out as 0.
    EXPECT_EQ(view_layout(0, 0, 10, 10, 16, 16).image_width, 0); // never negative
}

TEST(EditorScrolling, ByAShareOfTheRange) {
    // The fields are minimum, maximum and position. With a 300 panel the range is 100 + 1600 =
    // 1700 and one percent is 17, so 5 percent moves 85: 500 becomes 415 or 585. Directions 0 and
    // 2 go down, 1 and 3 go up. Larger steps stop at the ends: 500 - 850 becomes -100, and 500 +
    // 1700 becomes 1600, which is the maximum less the panel.
    const TScrollState bar{-100, 1900, 500};
    struct Case {
        TScrollState bar;
        int32_t direction, percent;
        bool moves;
        int32_t position;
    };
    // Step = percent x ((|min| + |max - panel|) div 100) = percent x 17 with a 300 panel.
    const Case cases[] = {
        {bar, 0, 0, false, 0},
        {bar, 1, 101, false, 0},
        {bar, 4, 5, false, 0},
        {bar, 0, 5, true, 415},
        {bar, 1, 5, true, 585},
        {bar, 2, 50, true, -100},
        {bar, 3, 100, true, 1600},
        {{-100, 1900, -100}, 0, 5, false, 0},
        {{-100, 1900, 1600}, 1, 5, false, 0},
    };
    // Percentages of 0 and 101 and direction 4 are refused, and so is a move from a position
    // already at its end.
    for (const Case& c : cases) {
        int32_t position = 0;
        EXPECT_EQ(scroll_view_percent(c.bar, c.direction, c.percent, 300, position), c.moves)
            << c.direction << " " << c.percent;
        // The position is compared only after a move; the zeros in the refused rows are fillers,
        // not expected results.
        if (c.moves) {
            EXPECT_EQ(position, c.position) << c.direction << " " << c.percent;
        }
    }
}

TEST(EditorScrolling, CentresOnAHexOfTheMap) {
    map_create(6, 6);
    nodes[5][3].vyska = 8; // centre node of hex (2, 2)
    // The 7s are markers: a value still at 7 after the call was not written.
    int32_t h = 7, v = 7;
    EXPECT_TRUE(centre_view_on_hex(2, 2, 400, 300, h, v));
    // The centre at (28, 36) is raised by the node's height of 8 and then moved by half the 400 x
    // 300 panel, which gives -172 and -122. Negative positions are valid, since the map rectangle
    // itself begins below zero.
    EXPECT_EQ(h, 28 - 200);
    EXPECT_EQ(v, 36 - 8 - 150);
    h = v = 7;
    // A hex outside the map must return false and leave the caller's scroll position as it was.
    EXPECT_FALSE(centre_view_on_hex(0, 5, 400, 300, h, v)); // row 5 starts at column 3
    EXPECT_EQ(h, 7);
    map_kill(map);
    map = nullptr;
    hexes = nullptr;
    nodes = nullptr;
}

// Plays two editor runs in one process: read the defaults, change and write, wipe the variables,
// read again.
TEST(EditorSettings, ClosingWritesWhatTheNextStartReads) {
    // A registry of the test's own, fresh whatever ran before it.
    const test::TempFolder folder;
    const test::ScopedRegistryFile registry(folder / "registry.ini");
    // The difficulty is a game-wide global, so its value from before the test is kept and put back
    // at the end.
    const uint8_t difficulty = game_difficulty;
    // Dropping the settings object makes the next read open the registry set up above, not one
    // that an earlier test left open.
    EditorOpt.reset();
    TWindowMarks marks = read_editor_settings();
    EXPECT_TRUE(marks.minimap);
    EXPECT_FALSE(marks.grass);
    EXPECT_EQ(export_bitmaps_path, "");
    export_bitmaps_path = "/tmp/exports";
    game_difficulty = 3;
    test_campaign = "camp2";
    write_editor_settings("_Skirmish\\Demo", u"Player");
    EXPECT_EQ(EditorOpt->ReadString("last_map", ""), "_Skirmish\\Demo");
    EXPECT_EQ(EditorOpt->ReadWideString(u"profile", u""), u"Player");
    // The variables are given other values before the second read, so that the expected ones can
    // come only from the stored settings.
    export_bitmaps_path.clear();
    game_difficulty = 1;
    test_campaign.clear();
    EditorOpt.reset();
    read_editor_settings();
    EXPECT_EQ(export_bitmaps_path, "/tmp/exports");
    EXPECT_EQ(game_difficulty, 3);
    EXPECT_EQ(test_campaign, "camp2");
    // The object is dropped while the test's registry still exists; the registry and then its
    // folder go at the end of the scope, in reverse order of their declaration.
    EditorOpt.reset();
    export_bitmaps_path.clear();
    test_campaign.clear();
    game_difficulty = difficulty;
}

} // namespace
} // namespace kelm
