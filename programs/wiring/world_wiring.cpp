// The shared game-world wiring; see world_wiring.h.
#include "programs/wiring/world_wiring.h"

#include "core/text/lang_texts.h"
#include "faces/bio_names.h"
#include "map/bases.h"
#include "map/drive_tests.h"
#include "map/face_portrait.h"
#include "map/map_areas.h"
#include "map/power.h"
#include "map/sight.h"
#include "map/terrain_costs.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "programs/wiring/unit_behaviour_wiring.h"
#include "rules/game_data.h"
#include "rules/script_events.h"
#include "rules/unit_state_hooks.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/threads.h"
#include "sail/runtime/unit_identifiers.h"
#include "session/mission/mission_load.h"
#include "units/path_search.h"

namespace kelm {

void WireMapState() {
    // core: the texts' ostrite mode asks for the campaign of the mission being played.
    GetMissCamp = _GetMissCamp;
    // map: bases and power.
    UnitStateHooks.zeropower = zeropower;
    UnitStateHooks.pool_prodmax = pool_prodmax;
    UnitStateHooks.pool_material = pool_material;
    UnitStateHooks.UnitPowered = [](const TQVUnit& u) { return UnitPowered(&u); };
    UnitStateHooks.can_change_base = may_move_to_base;
    UnitStateHooks.remove_base = remove_base;
    UnitStateHooks.resolve_power = [] { resolve_power(0); };
    UnitStateHooks.Destroy_source = Destroy_teleport_exit;
    // map: derived parameters, remote controllers and experience.
    UnitStateHooks.update_unit_parameters = [](TQVUnit& u) { update_unit_parameters(u); };
    UnitStateHooks.update_unit_parameters_simple = update_unit_parameters_simple;
    UnitStateHooks.UpdateRemoteCount = UpdateRemoteCount;
    UnitStateHooks.UpdateRemoteVehicles = UpdateRemoteVehicles;
    UnitStateHooks.update_jeuvnitrvidet = [](TQVUnit&) { update_jeuvnitrvidet(); };
    UnitStateHooks.add_experience = add_experience_of_kind;
    // map: sight, the see areas and the hidden cameras.
    UnitStateHooks.rozhledni_se_correctly = [](TQVUnit& u, bool add) {
        rozhledni_se_correctly(&u, add);
    };
    UnitStateHooks.reset_LOS = [](TQVUnit* not_placed) { reset_LOS(not_placed); };
    UnitStateHooks.unreg_see_area = [](int32_t x, int32_t y) { unreg_see_area(-1, x, y); };
    UnitStateHooks.Update_HiddenCameras = Update_HiddenCameras;
    UnitStateHooks.hidden_cameras_look = Seeing_HiddenCameras;
    // faces: the unit creators' portraits and names.
    random_face_hook = random_face_of;
    face_from_gallery_hook = face_from_gallery_of;
    face_background_iface_hook = face_background_of;
    face_critter_iface_hook = face_critter_of;
    // faces: a dead-unit record keeps the human's portrait, greyed.
    UnitStateHooks.dead_portrait = dead_portrait_of;
    BioGetName_hook = BioGetName;
}

void WireMissionWorld() {
    // map: blocking and movement costs around a hex, a vehicle's cost of a step.
    UnitStateHooks.nastav_blokovani_lokalne = nastav_blokovani_a_narocnosti;
    UnitStateHooks.narocnost_hexu_pro_auto = narocnost_hexu_vozidla;
    // map: the placement's move tests.
    zkus_jet1_hook = zkus_jet1_bez_jednotky;
    zkus_jet7_hook = zkus_jet7_na_miste;
    zkus_jet19_hook = zkus_jet19_na_miste;
    // units: the map's search information modes read the path search's record.
    search_info_hook = search_info;
    // session/mission: the script compiler's unit identifiers come from the loaded map's units.
    SailFillUnitIdentifiers = fill_unit_identifiers;
    // map: the script compiler reads the loaded map's area names as area numbers.
    SailFindArea = find_area_by_name;
    // rules and sail: the events the unit model raises reach the mission's scripts.
    ScriptEventHook = SAIL_eventArray;
    // map and units: the map's unit actions and creation checks as the unit simulation has them.
    WireUnitBehaviour();
}

} // namespace kelm
