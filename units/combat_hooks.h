// What the fight asks of the parts of the game above the simulation or beside it: the visible
// shots and explosions of the object drawing, the field effects of explosions (space and time
// shifting, burning and the kelmite blast), the weapon and special sounds, the cursor, hints,
// the view and the game speed, and the pushing of a unit. Each is set by the part that owns the
// answer; an empty one does nothing. The assertion report starts set to its owner's procedure (a
// line of the engine log, counted), so `CombatHooks = {}` restores it.
//
// The remarks of units and the script events go through the unit simulation's own hooks.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

class TQVUnit;
class TQVBuilding;
class TQVVehicle;
struct tutok;

// Remarks and script events raised by the fight, numbered as the voices and the script
// engine number them.
constexpr int32_t at_under_attack = 7;
constexpr int32_t ex_hit = 17, ex_hit75 = 18, ex_hit50 = 19, ex_deposit_destroyed = 30,
                  ex_deposit_contaminated = 31;
constexpr int32_t SE_UnitGoesToRed = 1, SE_UnitDestroyed = 2, SE_UnitKamikazed = 3,
                  SE_UnitGoesToSleep = 4, SE_KelmiteRocketExploded = 12,
                  SE_KelmiteDepositDestroyed = 20, SE_SpontaneousTeleported = 45,
                  SE_UnitGoesFromRed = 59, SE_UnitDestroyed_Extra = 70;

// Special sounds of units, by name.
enum class TCombatSound : uint8_t {
    MastodontAttack,
    TigerAttack,
    ApemanAttack,
    NobleAttack,
    VakomysDeath,
    LimTeleportation,
};

namespace combat_default {
// The engine's assertion report: a line of the engine log; the fight goes on without the act.
void assertion_report(const std::string& message);
} // namespace combat_default

struct TCombatHooks {
    // --- Object drawing. ---
    // The visible projectile of a shot: attacker, flight time, target hex and node, projectile
    // type (-1 the attacker's own), barrel (1 first, 2 second).
    std::function<void(TQVUnit& attacker, int32_t time, int32_t x, int32_t y, int32_t node,
                       int32_t projectile, int32_t barrel)>
        strely_jednotka_vystrelila;
    // An explosion of a kind at a hex and node; style 1 plain, forced even when not seen.
    std::function<void(int32_t x, int32_t y, int32_t node, int32_t kind, int32_t style,
                       bool forced)>
        vybuch_generuj;

    // --- Field effects of explosions. ---
    // The blast on the hexes around a unit or a hex (the unit may be none).
    std::function<void(TQVUnit* unit, int32_t x, int32_t y)> ExplosionEffect_on_hexes;
    // Space shifting around a hex with the push percentage, caused by the record's attacker.
    std::function<void(int32_t x, int32_t y, int32_t percent, const tutok& record)> space_shifting;
    // The hexes within the radius become time-shifted (registered) or normal again.
    std::function<void(int32_t x, int32_t y, int32_t radius, int32_t side)> Register_TimeShifting;
    std::function<void(int32_t x, int32_t y, int32_t radius)> Unregister_TimeShifting;
    // One phase of a kelmite blast on the units and hexes around the record's hex.
    std::function<void(tutok& record, int32_t phase)> KelmiteRocketEffect;
    // The oil-barrel explosion of a payload at a hex.
    std::function<void(int32_t x, int32_t y, const tutok& record)> DoOilBarrelAttack;
    // Whether the map object on a hex can burn; set it burning (the flame's form, or the
    // kamikaze's).
    std::function<bool(int32_t x, int32_t y)> CanBeBurned;
    std::function<void(int32_t x, int32_t y)> BurnEnvironment2, BurnEnvironment;
    // The grass around a node torn up (an exploding charge).
    std::function<void(int32_t nx, int32_t ny)> vyrvi_travu_kolem_nodu;
    // The movement costs in a circle around a hex after a blast; all the maps at its end.
    std::function<void(int32_t x, int32_t y, int32_t radius)> spocti_narocnosti_v_kruhu;
    std::function<void()> rebuild_maps;

    // --- Sound. ---
    std::function<void(TQVUnit& unit, bool on)> weapon_sound;
    std::function<void(TQVUnit& unit, TCombatSound sound)> special_sound;
    // Whether the unit's special sound is playing now.
    std::function<bool(TQVUnit& unit)> special_sound_playing; // [false]
    std::function<void(TQVBuilding& building)> aktualizuj_zvuk_budovy;

    // --- Interface. ---
    // The unit under the cursor went down: the cursor state to normal, the pending command
    // cleared, and the active unit forgotten when asked.
    std::function<void(bool forget_active)> cursor_unit_down;
    // The hex and node under a pixel of the map (a volley's arrow); false off the map.
    std::function<bool(int32_t px, int32_t py, int32_t& hx, int32_t& hy, int32_t& node)>
        find_hex_and_node;
    // The view centred on a hex (the kelmite blast).
    std::function<void(int32_t x, int32_t y)> centre_view_on;
    // The in-game film of the kelmite blast starts (speed remembered and set to 0) or ends.
    std::function<void(bool on)> kelmite_film;
    // A forced remark allowed (around the remark of a unit that just went down), and back.
    std::function<void(bool on)> SpecEnableExclamations;
    // A unit the kelmite blast destroyed outright, logged for the debriefing with the side that
    // caused it.
    std::function<void(TQVUnit& unit, int32_t side)> LogUnitKilled;

    // --- Other parts of the simulation. ---
    // Pushes a unit a number of hexes in a direction (the limited teleport).
    std::function<void(TQVUnit& unit, int32_t direction, int32_t distance)> ShiftUnit;
    // The base's aggressive buildings listed again after its depot was repaired.
    std::function<void(int32_t base)> zarad_agresivne_budovy;

    // The engine's assertion report for a fault of the fight's own state; nothing is done.
    std::function<void(const std::string& message)> assertion_report =
        combat_default::assertion_report;
};

inline TCombatHooks CombatHooks;

// The fields of the table, for the programs' wiring census.
#define KELM_COMBAT_HOOKS_FIELDS(X)                                                                \
    X(TCombatHooks, strely_jednotka_vystrelila)                                                    \
    X(TCombatHooks, vybuch_generuj)                                                                \
    X(TCombatHooks, ExplosionEffect_on_hexes)                                                      \
    X(TCombatHooks, space_shifting)                                                                \
    X(TCombatHooks, Register_TimeShifting)                                                         \
    X(TCombatHooks, Unregister_TimeShifting)                                                       \
    X(TCombatHooks, KelmiteRocketEffect)                                                           \
    X(TCombatHooks, DoOilBarrelAttack)                                                             \
    X(TCombatHooks, CanBeBurned)                                                                   \
    X(TCombatHooks, BurnEnvironment2)                                                              \
    X(TCombatHooks, BurnEnvironment)                                                               \
    X(TCombatHooks, vyrvi_travu_kolem_nodu)                                                        \
    X(TCombatHooks, spocti_narocnosti_v_kruhu)                                                     \
    X(TCombatHooks, rebuild_maps)                                                                  \
    X(TCombatHooks, weapon_sound)                                                                  \
    X(TCombatHooks, special_sound)                                                                 \
    X(TCombatHooks, special_sound_playing)                                                         \
    X(TCombatHooks, aktualizuj_zvuk_budovy)                                                        \
    X(TCombatHooks, cursor_unit_down)                                                              \
    X(TCombatHooks, find_hex_and_node)                                                             \
    X(TCombatHooks, centre_view_on)                                                                \
    X(TCombatHooks, kelmite_film)                                                                  \
    X(TCombatHooks, SpecEnableExclamations)                                                        \
    X(TCombatHooks, LogUnitKilled)                                                                 \
    X(TCombatHooks, ShiftUnit)                                                                     \
    X(TCombatHooks, zarad_agresivne_budovy)                                                        \
    X(TCombatHooks, assertion_report)

// Reports an assertion of the fight through the hook (counted in combat_assertions).
void combat_assertion(const std::string& text, const char* file, int line);
extern int32_t combat_assertions;

} // namespace kelm
