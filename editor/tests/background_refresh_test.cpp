// The background refreshes after map edits.
#include "editor/background_refresh.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "map/hex_map.h"
#include "rules/hex_math.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

class BackgroundRefresh : public ::testing::Test {
protected:
    void SetUp() override {
        map_create(6, 6);
        ClearHexChangeList();
        info_changed = false;
        view_only_refresh = false;
        update_ground_when_changed = true;
        ground_image_hooks.create_image256 = [this] { ++whole; };
        ground_image_hooks.update_image256 = [this](const std::vector<THexCoord>& hexes) {
            ++partial;
            listed = hexes.size();
        };
    }
    void TearDown() override {
        ground_image_hooks = {};
        refresh_timer_procs = {};
        update_ground_when_changed = true;
        view_only_refresh = false;
        ClearHexChangeList();
        map_kill(map);
        map = nullptr;
        hexes = nullptr;
        nodes = nullptr;
    }
    int whole = 0, partial = 0;
    size_t listed = 0;
};

TEST_F(BackgroundRefresh, TheGroundImageIsRebuiltForTheChangedHexesOrWholly) {
    struct Case {
        size_t changed; // hexes listed before the refresh
        bool update;    // "Update Ground When Changed"
        int whole, partial;
        size_t listed; // hexes handed to the partial rebuild
    };
    const Case cases[] = {
        {1, true, 0, 1, 5},         // hex (2, 2) and its four row and column neighbours
        {1, false, 0, 0, 0},        // the ground image left alone
        {10001, true, 1, 0, 0},     // too many: the whole image
        {10000, true, 0, 1, 10000}, // 10000 is not grown and still partial
    };
    for (const Case& c : cases) {
        whole = partial = 0;
        listed = 0;
        update_ground_when_changed = c.update;
        for (size_t i = 0; i < c.changed; ++i)
            HexChangeList.push_back(THexCoord{2, 2});
        info_changed = false;
        request_background_refresh(); // no timers: at once
        EXPECT_EQ(whole, c.whole) << c.changed << c.update;
        EXPECT_EQ(partial, c.partial) << c.changed << c.update;
        EXPECT_EQ(listed, c.listed) << c.changed << c.update;
        EXPECT_TRUE(info_changed);
        EXPECT_TRUE(HexChangeList.empty());
    }
}

TEST_F(BackgroundRefresh, ManyChangesRefreshTheViewUntilTheFullUpdateFires) {
    int full = 0, refreshes = 0;
    refresh_timer_procs.full_update = [&] { ++full; };
    refresh_timer_procs.background_refresh = [&] { ++refreshes; };
    request_full_update();
    request_full_update();
    EXPECT_EQ(full, 2); // each change restarts the timer
    EXPECT_TRUE(view_only_refresh);
    full_update_now(); // the timer fires
    EXPECT_FALSE(view_only_refresh);
    EXPECT_EQ(refreshes, 1);

    // Without timers the whole chain runs at once.
    refresh_timer_procs = {};
    HexChangeList.push_back(THexCoord{1, 1});
    request_full_update();
    EXPECT_FALSE(view_only_refresh);
    EXPECT_TRUE(HexChangeList.empty());
    EXPECT_EQ(partial, 1);
}

TEST_F(BackgroundRefresh, InfoLayerUpdateCopiesTheSelectionToTheNodes) {
    hexes[2][2].selected = 1;
    int32_t nx = 0, ny = 0;
    hex_to_node_with_dir(2, 2, 6, nx, ny);
    ASSERT_EQ(nodes[ny][nx].selected, 0);
    info_changed = false;
    request_info_layer_update();
    EXPECT_TRUE(info_changed);
    EXPECT_EQ(nodes[ny][nx].selected, 1);
    info_changed = false;
    request_info_layer_change();
    EXPECT_TRUE(info_changed);
}

} // namespace
} // namespace kelm
