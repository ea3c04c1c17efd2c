// The map's answers for tests; see map_state_hooks.h.
#include "map/testing/map_state_hooks.h"

#include "faces/bio_names.h"
#include "map/bases.h"
#include "map/drive_tests.h"
#include "map/face_portrait.h"
#include "map/power.h"
#include "map/sight.h"
#include "map/terrain_costs.h"
#include "map/unit_placement.h"
#include "map/unit_stats.h"
#include "rules/unit_state_hooks.h"

namespace kelm::test {

// Binds the map's functions into the shared UnitStateHooks and the separate face and name hooks.
// Since h is a reference, each assignment changes the global at once, and members not named here,
// such as the two that SetTerrainHooks fills, keep what they held.
void SetMapStateHooks() {
    TUnitStateHooks& h = UnitStateHooks;
    h.zeropower = zeropower;
    h.pool_prodmax = pool_prodmax;
    h.pool_material = pool_material;
    h.UnitPowered = [](const TQVUnit& u) { return UnitPowered(&u); };
    h.can_change_base = may_move_to_base;
    h.remove_base = remove_base;
    h.resolve_power = [] { resolve_power(0); };
    h.Destroy_source = Destroy_teleport_exit;
    h.update_unit_parameters = [](TQVUnit& u) { update_unit_parameters(u); };
    h.update_unit_parameters_simple = update_unit_parameters_simple;
    h.UpdateRemoteCount = UpdateRemoteCount;
    h.UpdateRemoteVehicles = UpdateRemoteVehicles;
    // The hook hands over a unit but the map function takes none, so the argument is dropped.
    h.update_jeuvnitrvidet = [](TQVUnit&) { update_jeuvnitrvidet(); };
    h.add_experience = add_experience_of_kind;
    h.rozhledni_se_correctly = [](TQVUnit& u, bool add) { rozhledni_se_correctly(&u, add); };
    h.reset_LOS = [](TQVUnit* not_placed) { reset_LOS(not_placed); };
    // The hook carries a position only; the leading -1 is the same for every call.
    h.unreg_see_area = [](int32_t x, int32_t y) { unreg_see_area(-1, x, y); };
    h.Update_HiddenCameras = Update_HiddenCameras;
    h.hidden_cameras_look = Seeing_HiddenCameras;
    random_face_hook = random_face_of;
    face_from_gallery_hook = face_from_gallery_of;
    face_background_iface_hook = face_background_of;
    face_critter_iface_hook = face_critter_of;
    BioGetName_hook = BioGetName;
}

// Shares no target with SetMapStateHooks, so the two may run in either order. Emptying
// UnitStateHooks later drops the first two bindings but not the zkus_ ones, which are separate
// globals.
void SetTerrainHooks() {
    UnitStateHooks.nastav_blokovani_lokalne = nastav_blokovani_a_narocnosti;
    UnitStateHooks.narocnost_hexu_pro_auto = narocnost_hexu_vozidla;
    zkus_jet1_hook = zkus_jet1_bez_jednotky;
    zkus_jet7_hook = zkus_jet7_na_miste;
    zkus_jet19_hook = zkus_jet19_na_miste;
}

} // namespace kelm::test
