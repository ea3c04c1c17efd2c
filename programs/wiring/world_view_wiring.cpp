// The shared world view wiring; see world_view_wiring.h.
#include "programs/wiring/world_view_wiring.h"

#include "core/diag/exe_map.h"
#include "drawing/object_layer.h"
#include "drawing/sprite_tables.h"
#include "drawing/unit_palettes.h"
#include "drawing/unit_recolour.h"
#include "kgui/kgui_start.h"
#include "map/fog_objects.h"
#include "map/fog_state.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "render/ogl_rect.h"
#include "rules/game_data.h"
#include "rules/unit_state_hooks.h"
#include "session/mission/unit_records.h"

namespace kelm {

void WireWorldView() {
    // drawing: a unit that goes gives up its palettes; one that changes side or host, or a tamed
    // tiger, takes its side's colours again.
    UnitStateHooks.release_palettes = free_unit_palettes;
    UnitStateHooks.recolour = prebarvi_jednotku;
    // drawing: a building remembered under the fog draws with copies of its palettes.
    FogObjectHooks.copy_palette = [](const TUnitPalette* palette, const std::string&) {
        return copy_unit_palette(palette).release();
    };
    // session/mission and drawing: a loaded building's turret weapon gets its pictures and the
    // building its weapon palette.
    PrepareTurretWeaponHook = [](TQVBuilding& building) {
        priprav_obrazky_zbrane(building.zbran);
        priprav_paletu_pro_zbran_budovy(building);
    };
    // pictures and drawing: the object layer drops the units' redraw flags once a frame has
    // registered them.
    DrawWorld.clear_unit_changes = obj_clear_unit_changes;
    // pictures and map: the drawing reads the fog kind, the viewing side and the sides' fog
    // groups, so that an invisible enemy stays unseen and a fog switched off greys nothing.
    DrawWorld.fog = [] {
        TFogSides sides;
        sides.druh_fogu = druh_fogu;
        sides.ktery_hrac = ktery_hrac;
        sides.side_fog = side_fog;
        return sides;
    };
    // render and map: the map view's dirty rectangle is clamped to the view's inner size.
    OGLRectViewSize = [](int32_t& width, int32_t& height) {
        width = mvr.idx;
        height = mvr.idy;
    };
    // core and kgui: a test build shows its stamp at the desktop's bottom.
    ShowTestBuildLabel = KGUI_ShowTestBuildLabel;
}

} // namespace kelm
