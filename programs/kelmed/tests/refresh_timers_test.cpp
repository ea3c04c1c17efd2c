// The main window's background-refresh timers.
#include "editor/background_refresh.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "map/hex_map.h"
#include "programs/kelmed/refresh_timers.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// Runs the application's events until the timer has fired.
void until_fired(const QTimer* timer) {
    while (timer->isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST(RefreshTimers, RequestsStartTheirTimersAndTheEventsRunTheRefreshOnce) {
    map_create(6, 6);
    ClearHexChangeList();
    view_only_refresh = false;
    int rebuilt = 0;
    const auto wired = ground_image_hooks; // the program's own, back after
    ground_image_hooks.update_image256 = [&](const std::vector<THexCoord>&) { ++rebuilt; };
    {
        QObject owner;
        TRefreshTimers timers(&owner);
        for (QTimer* t :
             {timers.BackgroundRefreshTimer, timers.InfoLayerUpdate, timers.InfoLayerChangeTimer})
            EXPECT_EQ(t->interval(), 1);
        EXPECT_EQ(timers.BackgroundUpdateFull->interval(), 500);
        EXPECT_EQ(timers.nastav_vsechnoTimer->interval(), 500);

        // Two edits in a row: one refresh, after the events.
        HexChangeList.push_back(THexCoord{2, 2});
        request_background_refresh();
        request_background_refresh();
        EXPECT_EQ(rebuilt, 0);
        EXPECT_FALSE(HexChangeList.empty());
        until_fired(timers.BackgroundRefreshTimer);
        EXPECT_EQ(rebuilt, 1);
        EXPECT_TRUE(HexChangeList.empty());

        // Many changes: the view only, until the full update's timer starts the whole refresh.
        request_full_update();
        EXPECT_TRUE(view_only_refresh);
        EXPECT_TRUE(timers.BackgroundUpdateFull->isActive());
        restart_settle_timer();
        EXPECT_TRUE(timers.nastav_vsechnoTimer->isActive());
        info_changed = false;
        request_info_layer_change();
        until_fired(timers.InfoLayerChangeTimer);
        EXPECT_TRUE(info_changed);
    }
    // The owner gone, the requests run at once again.
    HexChangeList.push_back(THexCoord{2, 2});
    view_only_refresh = false;
    request_background_refresh();
    EXPECT_EQ(rebuilt, 2);
    ground_image_hooks = wired;
    ClearHexChangeList();
    map_kill(map);
    map = nullptr;
    hexes = nullptr;
    nodes = nullptr;
}

} // namespace
} // namespace kelm
