// What the unit state code (predicates, look-ups, destruction, actions, cargo, double lasers,
// commands) reads of, and asks of, the parts of the game that own bases and power, the unit
// logic's per-side summary, the command panel, the selection, drawing, sound, sight and the
// computer players. Each hook is set by its owner when it starts; an unset hook does nothing,
// answers "no" (or "none"), or where said, answers the neutral value that keeps the game going.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;
struct TXichtPortret;

// The unit logic's per-side summary, zeroed and rebuilt by the unit tick every tick and read
// between ticks by the minimap, the command panel, vehicle limits and invisibility.
constexpr int32_t MaxDoubleLasers = 50;
struct TMikroItem {
    bool OptoLab = false, CompLab = false, SibLab = false, BioLab = false, Factory = false;
    bool SelectedHold = false, SelectedFree = false, CrateEffect = false,
         KelmiteExplosionEffect = false;
    int32_t Computers = 0, RemoteVehicles = 0, SpecProfessions = 0;
    std::array<bool, 4> Nations{};
    int32_t DoubleLasersCount = 0;
    std::array<TQVUnit*, MaxDoubleLasers + 1> DoubleLasers{}; // entries 1..50; 0 unused
};
// Whether some side owns a double laser.
struct TGlobalParams {
    bool DoubleLaserExist = false;
};
extern std::array<TMikroItem, 10> MikroParams;
extern TGlobalParams GlobalParams;

// Per side: the hold/free-mode order, and the running-away modes set from the game options.
extern std::array<bool, 10> HoldFreeMode;
extern std::array<uint8_t, 10> RunAwayWoundedMode, RunAwayNonCombatMode, RunAwayVehiclesMode;

// One entry of the attack queue as the time-shifting rule reads it.
struct TQueuedAttack {
    int32_t typ = 0;
    int32_t cas = 0;
    int32_t xh = 0, yh = 0;
    int32_t odkoho_strana = 0;
};

struct TUnitStateHooks {
    // Bases and power: a base without power, its pool's maximum production, a pool's amount of
    // a material (1..3), whether a unit is powered, whether a building may join another base.
    std::function<bool(int32_t base)> zeropower;
    std::function<int32_t(int32_t base)> pool_prodmax;
    std::function<int32_t(int32_t base, int32_t material)> pool_material;
    std::function<bool(const TQVUnit&)> UnitPowered;
    std::function<bool(const TQVBuilding& target, int32_t base)> can_change_base;
    // Removes the base whose main building this is (nothing for any other building).
    std::function<void(TQVBuilding&)> remove_base;
    std::function<void()> resolve_power;
    // A teleport's exit field is destroyed (with its source code 10).
    std::function<void(TQVBuilding&, int32_t code)> Destroy_source;

    // The command panel's script answer on a change of profession: -3 no decision, -2 allow,
    // -1 refuse, anything else the new class.
    std::function<int32_t(const TQVHuman&, const TQVUnit* building, int32_t new_class)>
        canChangeProfession;
    // The attack queue, in queue order.
    std::function<std::vector<TQueuedAttack>()> attacks;

    // Derived parameters and experience.
    std::function<void(TQVUnit&)> update_unit_parameters;
    std::function<void(TQVUnit&)> update_unit_parameters_simple;
    std::function<bool(TQVHuman&)> UpdateRemoteCount;
    std::function<void(TQVHuman&)> UpdateRemoteVehicles;
    std::function<void(TQVUnit&)> update_jeuvnitrvidet;
    // Experience of a kind (0: capturing a vehicle) for the human.
    std::function<void(TQVHuman&, int32_t kind, int32_t amount)> add_experience;
    // A line of the dialogue log about the unit, of a log type and action.
    std::function<void(const TQVUnit*, const std::u16string& text, int32_t type, int32_t action)>
        DialogLog;

    // Sight: a unit's sight in (true) or out, with both hexes; the sight of every unit rebuilt
    // (the unit counted as not placed); a sight area unregistered; hidden cameras refreshed.
    std::function<void(TQVUnit&, bool add)> rozhledni_se_correctly;
    std::function<void(TQVUnit* not_placed)> reset_LOS;
    std::function<void(int32_t x, int32_t y)> unreg_see_area;
    std::function<void()> Update_HiddenCameras;
    std::function<void(int32_t x, int32_t y, int32_t radius, bool add)> hidden_cameras_look;
    // Terrain: blocking and movement costs recomputed around a hex; a vehicle's movement cost.
    std::function<void(int32_t x, int32_t y, int32_t radius)> nastav_blokovani_lokalne;
    std::function<int32_t(int32_t x, int32_t y, int32_t dir, int32_t movement)>
        narocnost_hexu_pro_auto;

    // Drawing: pictures and palettes released or renewed, faces, the object layer told what
    // left, the double-laser beams.
    std::function<void(TQVUnit&)> release_palettes;
    std::function<void(TQVUnit&)> recolour;
    std::function<void(TQVUnit&)> DestroyFaceList;
    // A copy of a portrait marked dead, for a dead-unit record.
    std::function<std::shared_ptr<TXichtPortret>(const TXichtPortret&)> dead_portrait;
    std::function<void(int32_t old_number, int32_t new_number)> TransferFace;
    std::function<void(TQVUnit&)> obj_draw_jednotka_opustila_mapu;
    std::function<void(void* corpse)> obj_draw_mrtvola_chcipla;
    std::function<void(int32_t flag)> obj_draw_bflag_chcipla;
    std::function<void(void* obstacle)> obj_draw_prekazka_chcipla;
    std::function<void(void* corpse)> prepare_corpse_pictures;
    std::function<void(int32_t flag)> prepare_bflag_pictures;
    std::function<void(TQVUnit&, TQVUnit&)> DrawDoubleLaser_UpDate;
    std::function<void(TQVUnit&, TQVUnit&)> DrawDoubleLaser_Delete;

    // Sound, interface and debriefing.
    std::function<void(TQVUnit&)> zrus_zvuky_jednotky;
    std::function<void(const std::u16string& line, int32_t x, int32_t y)> DialogLogDead;
    std::function<void(int32_t side, int32_t event)> debriefing_event;
    // Selection: the unit was the active or selected unit and is gone (cursor and command reset).
    std::function<void(TQVUnit&)> selection_lost;
    std::function<void()> selection_panel_changed;
    // The whole selection cleared; one unit selected.
    std::function<void()> deselect_all;
    std::function<void(TQVUnit&)> SelectUnit;

    // Computer players: a captured vehicle handed to the capturing human's macro.
    std::function<void(int32_t macro, TQVUnit& vehicle)> Mc_capture;
    // Unit logic: the phase count of an animation of the unit (1 when unset); prepares the
    // activity just set; the craters cleared.
    std::function<int32_t(const TQVUnit&, int32_t animation)> anim_nfazi;
    std::function<void(TQVUnit&)> priprav_cinnost;
    std::function<void()> fleky_clear;
};

inline TUnitStateHooks UnitStateHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_UNIT_STATE_HOOKS_FIELDS(X)                                                            \
    X(TUnitStateHooks, zeropower)                                                                  \
    X(TUnitStateHooks, pool_prodmax)                                                               \
    X(TUnitStateHooks, pool_material)                                                              \
    X(TUnitStateHooks, UnitPowered)                                                                \
    X(TUnitStateHooks, can_change_base)                                                            \
    X(TUnitStateHooks, remove_base)                                                                \
    X(TUnitStateHooks, resolve_power)                                                              \
    X(TUnitStateHooks, Destroy_source)                                                             \
    X(TUnitStateHooks, canChangeProfession)                                                        \
    X(TUnitStateHooks, attacks)                                                                    \
    X(TUnitStateHooks, update_unit_parameters)                                                     \
    X(TUnitStateHooks, update_unit_parameters_simple)                                              \
    X(TUnitStateHooks, UpdateRemoteCount)                                                          \
    X(TUnitStateHooks, UpdateRemoteVehicles)                                                       \
    X(TUnitStateHooks, update_jeuvnitrvidet)                                                       \
    X(TUnitStateHooks, add_experience)                                                             \
    X(TUnitStateHooks, DialogLog)                                                                  \
    X(TUnitStateHooks, rozhledni_se_correctly)                                                     \
    X(TUnitStateHooks, reset_LOS)                                                                  \
    X(TUnitStateHooks, unreg_see_area)                                                             \
    X(TUnitStateHooks, Update_HiddenCameras)                                                       \
    X(TUnitStateHooks, hidden_cameras_look)                                                        \
    X(TUnitStateHooks, nastav_blokovani_lokalne)                                                   \
    X(TUnitStateHooks, narocnost_hexu_pro_auto)                                                    \
    X(TUnitStateHooks, release_palettes)                                                           \
    X(TUnitStateHooks, recolour)                                                                   \
    X(TUnitStateHooks, DestroyFaceList)                                                            \
    X(TUnitStateHooks, dead_portrait)                                                              \
    X(TUnitStateHooks, TransferFace)                                                               \
    X(TUnitStateHooks, obj_draw_jednotka_opustila_mapu)                                            \
    X(TUnitStateHooks, obj_draw_mrtvola_chcipla)                                                   \
    X(TUnitStateHooks, obj_draw_bflag_chcipla)                                                     \
    X(TUnitStateHooks, obj_draw_prekazka_chcipla)                                                  \
    X(TUnitStateHooks, prepare_corpse_pictures)                                                    \
    X(TUnitStateHooks, prepare_bflag_pictures)                                                     \
    X(TUnitStateHooks, DrawDoubleLaser_UpDate)                                                     \
    X(TUnitStateHooks, DrawDoubleLaser_Delete)                                                     \
    X(TUnitStateHooks, zrus_zvuky_jednotky)                                                        \
    X(TUnitStateHooks, DialogLogDead)                                                              \
    X(TUnitStateHooks, debriefing_event)                                                           \
    X(TUnitStateHooks, selection_lost)                                                             \
    X(TUnitStateHooks, selection_panel_changed)                                                    \
    X(TUnitStateHooks, deselect_all)                                                               \
    X(TUnitStateHooks, SelectUnit)                                                                 \
    X(TUnitStateHooks, Mc_capture)                                                                 \
    X(TUnitStateHooks, anim_nfazi)                                                                 \
    X(TUnitStateHooks, priprav_cinnost)                                                            \
    X(TUnitStateHooks, fleky_clear)

} // namespace kelm
