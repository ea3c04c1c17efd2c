// The editor's background refreshes after map edits: the derived terrain recomputed (of the
// view only while a drag goes on, else of the whole map), the 256-colour ground image rebuilt
// for the hexes that changed, the overlay redrawn, and the selection copied to the nodes.
//
// The main window runs each refresh from a timer, so that many edits in a row cost one refresh;
// the requests below go to those timers. Without timers (tests, tools) a request runs the
// refresh at once.
#pragma once

#include "map/terrain_preparation.h"

#include <functional>
#include <vector>

namespace kelm {

// The timers that run the refreshes (set by the main window).
struct TRefreshTimerProcs {
    std::function<void()> background_refresh; // BackgroundRefreshTimer: 1 ms
    std::function<void()> full_update;        // BackgroundUpdateFull: 500 ms after the last
    std::function<void()> settle;             // nastav_vsechnoTimer: 500 ms after the last
    std::function<void()> info_layer_update;  // InfoLayerUpdate: 1 ms
    std::function<void()> info_layer_change;  // InfoLayerChangeTimer: 1 ms
};
extern TRefreshTimerProcs refresh_timer_procs;

// The 256-colour ground image, rebuilt wholly or for the listed hexes, and the ground drawn from
// it (image mode on) or by the dummy ground renderer (set by the ground image's owner; without
// them the image is left alone and the dummy ground draws).
struct TGroundImageHooks {
    std::function<void()> create_image256;
    std::function<void(const std::vector<THexCoord>& hexes)> update_image256;
    std::function<void(bool image_mode)> set_image_mode;
};
extern TGroundImageHooks ground_image_hooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_GROUND_IMAGE_HOOKS_FIELDS(X)                                                          \
    X(TGroundImageHooks, create_image256)                                                          \
    X(TGroundImageHooks, update_image256)                                                          \
    X(TGroundImageHooks, set_image_mode)

// The ground is drawn from the ground image (true) or by the dummy ground renderer (false, the
// "Dummy Ground Mode" of the view menu).
extern bool ground_image_mode;
// Switches the mode; image mode needs the ground image's owner and stays off without it (the
// owner's hook turns `ground_image_mode` off again when it has no image to draw).
void ground_set_image_mode(bool image_mode);

// "Update Ground When Changed" (checked at start).
extern bool update_ground_when_changed;

// Requests: each starts (or restarts) its timer.
void request_background_refresh();
// For operations that change many hexes: refreshes of the view only until, 500 ms after the
// last such change, one refresh of the whole map.
void request_full_update();
void restart_settle_timer();
void request_info_layer_update();
void request_info_layer_change();

// The timers' events.
void background_refresh_now();
void full_update_now();
void info_layer_update_now();
void info_layer_change_now();
void settle_now();

} // namespace kelm
