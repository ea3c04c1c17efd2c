// The animation layer's effects wiring; see effects_wiring.h.
#include "programs/wiring/effects_wiring.h"

#include "drawing/anim_layer.h"
#include "drawing/birds_flies.h"
#include "drawing/effects_common.h"
#include "drawing/explosions.h"
#include "drawing/frame_prepare.h"
#include "drawing/lasers.h"
#include "drawing/map_marks.h"
#include "drawing/projectiles.h"
#include "drawing/sparkles.h"
#include "drawing/warps.h"
#include "drawing/water_waves.h"
#include "map/craters.h"
#include "map/creation_hooks.h"
#include "map/vehicle_smoke.h"
#include "pictures/back_registration.h"
#include "rules/unit_state_hooks.h"
#include "session/command/build_orders.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/control/game_engine.h"
#include "session/control/game_session.h"
#include "session/mission/map_stream.h"
#include "session/orders/task_list_ops.h"
#include "units/unit_sim_hooks.h"

namespace kelm {

namespace {

// The placement preview as the command and cursor logic holds it; both parts of a two-part
// building take its second type.
TPlacementPreview placement_preview() {
    TPlacementPreview p;
    p.zobr = ghost_shown;
    p.main = {ghost_hx, ghost_hy, ghost_kind, ghost_dir};
    p.multi = ghost_multi;
    p.part1 = {ghost_hx1, ghost_hy1, ghost_multi_type, ghost_dir1};
    p.part2 = {ghost_hx2, ghost_hy2, ghost_multi_type, ghost_dir2};
    p.PassableExit = PassableExit;
    for (size_t i = 1; i < p.CanBuildExtension.size() && i < ext_slots.size(); ++i)
        p.CanBuildExtension[i] = {ext_slots[i].xs, ext_slots[i].ys, ext_slots[i].CanBuild};
    return p;
}

} // namespace

void WireWorldEffects() {
    // drawing: the warps the teleports start, the double lasers' links, the explosions' tables
    // and pictures with the engine and the frame.
    vybuch_warp = vybuch_teleport;
    UnitStateHooks.DrawDoubleLaser_UpDate = DrawDoubleLaser_UpDate;
    UnitStateHooks.DrawDoubleLaser_Delete = DrawDoubleLaser_Delete;
    FrameHooks.explosions_clear = vybuch_clear;
    EngineHooks.explosions.init = InitVybuchy;
    EngineHooks.explosions.close = CloseVybuchy;
    // A loaded mission starts with no shot, explosion, beam or time-lapser sparkle.
    SessionHooks.clear_effects = [] {
        strely_init();
        vybuch_clear();
        lapser_clear();
        laser_clear();
    };
    // map: the crater an explosion leaves where it bursts.
    EffectHooks.fleky_create_new = fleky_create_new;
    // drawing: the water waves with the map's wave settings (each program loads the streams).
    RegBackWavePainter = rp_water_draw_vlnka;
    WaterHooks.settings = [] {
        return TWaveSettings{kolik_tekoucich_vlnek, barva_vlnky1, koef_vlnky1};
    };
    // map: a damaged vehicle's smoke, started when it is made and thickened by its damage.
    CreationHooks.init_kour_vozidla = init_kour_vozidla;
    UnitSimHooks.smoke = vehicle_smoke_tick;
    // drawing: the birds and flies the map asks for.
    AmbientHooks.settings = [] {
        TAmbientSettings s{eagles_requested, small_bird_probability, kreslit_muchy, nilrect};
        if (muchy_dx > 0 && muchy_dy > 0)
            s.fly_rect = Rect(muchy_x, muchy_y, muchy_x + muchy_dx, muchy_y + muchy_dy);
        return s;
    };
    // drawing: the animation layer's stages of the effects, sparkles, waves, flies and birds.
    AnimStageHooks.effects_init = effects_init;
    AnimStageHooks.effects_close = effects_close;
    AnimStageHooks.effects_initbefore = effects_clear;
    AnimStageHooks.water_initmap = grwater_initmap;
    AnimStageHooks.flies_area = [](TRect& area) {
        if (!kreslit_muchy) return false;
        if (muchy_dx > 0 && muchy_dy > 0)
            area = Rect(muchy_x, muchy_y, muchy_x + muchy_dx, muchy_y + muchy_dy);
        return true;
    };
    AnimStageHooks.flies_start = muchy_init;
    AnimStageHooks.birds_start = ptaci_set_rect;
    AnimStageHooks.water_draw = water_draw_animation;
    AnimStageHooks.shots_draw = [] {
        laser_draw();
        dlaser_draw();
        strely_draw();
        vybuch_draw();
    };
    AnimStageHooks.time_lapser_draw = lapser_draw;
    AnimStageHooks.sparkles_draw = sibcont_draw;
    AnimStageHooks.warps_draw = warp_draw;
    AnimStageHooks.birds_draw = ptaci_draw;
    AnimStageHooks.water_tick = water_do_animation;
    AnimStageHooks.flies_tick = muchy_tick;
    AnimStageHooks.explosions_tick = vybuch_tick;
    AnimStageHooks.projectiles_tick = strely_tick;
    AnimStageHooks.lasers_tick = laser_tick;
    AnimStageHooks.time_lapser_tick = lapser_tick;
    AnimStageHooks.sparkles_tick = sibcont_tick;
    AnimStageHooks.double_lasers_tick = dlaser_tick;
    AnimStageHooks.warps_tick = warp_tick;
    AnimStageHooks.birds_tick = ptaci_tick;
    // drawing: the map-bound marks: the order-target markers the orders start and the frame
    // advances, the map markers, areas and waypoint flags, and the placement preview of the
    // command and cursor logic.
    FrameHooks.selanim_init = animsel_init;
    FrameHooks.selanim_close = animsel_close;
    FrameHooks.selanim_tick = animsel_tick;
    InterfaceOrderHooks.animsel_add = [](int32_t kind, int32_t mx, int32_t my, int32_t hx,
                                         int32_t hy, TQVUnit* anchor) {
        animsel_add(mx, my, hx, hy, anchor, kind);
    };
    AnimStageHooks.markers_draw = anim_draw_marks;
    AnimStageHooks.areas_draw = animdraw_areas;
    MapMarkHooks.placement = placement_preview;
}

} // namespace kelm
