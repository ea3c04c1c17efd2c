// The background refreshes after map edits.
#include "editor/background_refresh.h"

#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/terraform.h"
#include "editor/undo_store.h"
#include "map/hex_map.h"
#include "map/terrain_costs.h"

namespace kelm {

// Carries out the refreshes that follow map edits, through pairs of a request and an event. A
// request calls its timer procedure if one is set and otherwise runs the event directly. The main
// event recomputes terrain, brings the ground image up to date from HexChangeList, redraws the
// overlay and empties the list. view_only_refresh is shared between them: a full update request
// sets it, and the full update event clears it before asking for the refresh of the whole map.
TRefreshTimerProcs refresh_timer_procs;
TGroundImageHooks ground_image_hooks;
bool ground_image_mode = false;

void ground_set_image_mode(bool image_mode) {
    if (image_mode && !ground_image_hooks.set_image_mode) image_mode = false;
    // The owner may refuse image mode (no image can be made): it clears the mode again.
    ground_image_mode = image_mode;
    // Called after the flag is stored, so that a refusal made inside the hook is not overwritten.
    if (ground_image_hooks.set_image_mode) ground_image_hooks.set_image_mode(image_mode);
}
bool update_ground_when_changed = true;

namespace {

// More changed hexes than this rebuild the whole ground image.
constexpr size_t whole_image_above = 10000;

void request(const std::function<void()>& timer, void (*now)()) {
    if (timer)
        timer();
    else
        now();
}

} // namespace

void request_background_refresh() {
    request(refresh_timer_procs.background_refresh, background_refresh_now);
}

// Until full_update_now clears the flag, a background refresh covers the view only. Without a
// timer, the flag is cleared again within this call and the whole map is refreshed.
void request_full_update() {
    view_only_refresh = true;
    request(refresh_timer_procs.full_update, full_update_now);
}

void restart_settle_timer() {
    request(refresh_timer_procs.settle, settle_now);
}

void request_info_layer_update() {
    request(refresh_timer_procs.info_layer_update, info_layer_update_now);
}

void request_info_layer_change() {
    request(refresh_timer_procs.info_layer_change, info_layer_change_now);
}

void background_refresh_now() {
    if (!map) {
        // The list is emptied without a map too, so its hexes do not reach a later refresh.
        ClearHexChangeList();
        return;
    }
    if (view_only_refresh)
        refresh_terraform_view();
    else
        refresh_terraform_map();
    if (update_ground_when_changed) {
        // The list grows before it is measured, so the limit applies to the grown list; exactly
        // 10000 hexes still go through update_image256.
        grow_hex_change_list();
        if (HexChangeList.size() > whole_image_above) {
            if (ground_image_hooks.create_image256) ground_image_hooks.create_image256();
        } else if (ground_image_hooks.update_image256) {
            ground_image_hooks.update_image256(HexChangeList);
        }
    }
    draw_info_changed();
    // Comes last because update_image256 is handed this list. It also runs when ground updates are
    // switched off.
    ClearHexChangeList();
}

void full_update_now() {
    view_only_refresh = false;
    request_background_refresh();
}

void info_layer_update_now() {
    draw_info_changed();
    if (map) selection_to_nodes();
}

void info_layer_change_now() {
    draw_info_changed();
}

void settle_now() {
    if (map) nastav_vsechno();
}

} // namespace kelm
