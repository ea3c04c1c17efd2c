// The player's commands on a small simulation world: humans of the local side 1 on a flat map,
// the order queue read back as texts, the selection, groups, history and cursor reset, and a
// clock the test moves.
#pragma once

#include "map/hex_map.h"
#include "map/sectors.h"
#include "pictures/view_geometry.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/game_clock.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"
#include "units/testing/sim_world.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kelm::test {

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSimWorld::LoadDemoRules();
        world = std::make_unique<TSimWorld>(40, 40);
        ktery_hrac = 1;
        sectors_update();
        tick = 100;
        msg_init();
        reset_selection();
        mouse_prepare();
        MouseInputHooks = {};
        MouseInputHooks.TickCount = [this] { return clock_ms; };
        MouseInputHooks.ViewOrigin = [](int32_t& x, int32_t& y) { x = y = 0; };
        InterfaceOrderHooks = {};
        SelectionHooks = {};
    }
    void TearDown() override {
        reset_selection();
        MouseInputHooks = {};
        msg_init();
        sectors_close();
        world.reset();
    }

    // A human of side `side` at the hex with its foot point at (px, py) of the map picture.
    TQVHuman* human(int32_t x, int32_t y, int32_t px = 0, int32_t py = 0, int32_t side = 1) {
        TQVHuman* h = world->AddHuman(x, y, side);
        h->draw_x = px;
        h->draw_y = py;
        return h;
    }
    // Every hex shown as seen (the fog drawing marks them so in the game).
    static void clear_fog() {
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                sectors_set_zobrfog(x, y, 1);
    }
    // The queued order texts, emptying the queue.
    static std::vector<std::string> orders() {
        std::vector<std::string> texts;
        texts.reserve(order_queue.size());
        for (const tmsg& m : order_queue)
            texts.push_back(m.body);
        msg_init();
        return texts;
    }
    static void select(std::initializer_list<TQVUnit*> units) {
        for (TQVUnit* u : units)
            SetSelected(u, 1);
    }

    std::unique_ptr<TSimWorld> world;
    uint32_t clock_ms = 10000;
};

// The mouse moved onto the hex (hx, hy), with `buttons` held.
inline void point_at(int32_t hx, int32_t hy, uint8_t buttons = 0) {
    int32_t px = 0, py = 0;
    hex_coordinates(hx, hy, px, py);
    MouseChange(px, py, buttons);
}

} // namespace kelm::test
