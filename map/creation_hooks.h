// The calls that creating units makes into other parts of the game: derived parameters,
// experience, bases, factory extensions and deposits, power, readiness, unit destruction, double
// lasers and time lapsers, the fog display, grass and smoke. All but the smoke trail and the free
// hex test start set to this library's own procedures (a test may put others in their place); those
// two are set by their owners when they start. An unset hook does nothing, finds nothing, or
// (readiness) counts the unit as ready.
#pragma once

#include "map/bases.h"
#include "map/experience.h"
#include "map/extensions.h"
#include "map/fog_of_war.h"
#include "map/grass.h"
#include "map/power.h"
#include "map/unit_stats.h"

#include <cstdint>
#include <functional>

namespace kelm {

class TQVUnit;
class TQVHuman;
class TQVVehicle;
class TQVBuilding;

// The unit state's own answers, which the hooks hold unless a test or another build replaces
// them: destruction with a dead-unit record, removal of every double-laser link, removal of a
// lapser field, readiness.
void destroy_unit_with_record(TQVUnit& unit);
void unlink_double_lasers_of(TQVUnit& unit);
void unplace_time_lapser_of(TQVUnit& unit);
bool unit_is_ready(const TQVUnit& unit);

struct TCreationHooks {
    // Derived parameters of a human, and of any unit.
    std::function<void(TQVHuman&)> update_human_parameters = kelm::update_human_parameters;
    std::function<void(TQVUnit&)> update_unit_parameters = kelm::update_unit_parameters;
    // Experience: skill levels from experiences, random experiences, a skipped mission.
    std::function<void(TQVHuman&)> update_skills = kelm::update_skills;
    std::function<void(TQVHuman&)> random_experiences = kelm::random_experiences;
    std::function<void(TQVHuman&, int32_t mission)> skip_mission = kelm::skip_mission;
    // Founds or attaches the base of a new building.
    std::function<void(TQVBuilding&)> find_base = kelm::find_base;
    // The nearest free extension place of a factory of the side (0 any): moves x, y and the
    // facing there and gives the factory.
    std::function<bool(int32_t& x, int32_t& y, int32_t& facing, TQVBuilding*& factory,
                       int32_t nation, int32_t side)>
        find_ext_pos = kelm::find_ext_pos;
    // The nearest oil or kelmite deposit known to the side (negative: any), within 4 hexes.
    std::function<bool(int32_t& x, int32_t& y, int32_t side)> find_oil_pos = kelm::find_oil_pos;
    std::function<bool(int32_t& x, int32_t& y, int32_t side)> find_sib_pos = kelm::find_sib_pos;
    // Re-links the side's factory extensions.
    std::function<void(int32_t side)> update_extensions = kelm::update_extensions;
    // Attaches every placed building without a base to one.
    std::function<void()> zarad_volne_budovy = kelm::zarad_volne_budovy;
    // Resolves the power balance of a base's pool (0: of every pool) and its markers.
    std::function<void(int32_t base)> resolve_power = kelm::resolve_power;
    std::function<bool(const TQVUnit&)> unit_ready = unit_is_ready;
    // Destroys a unit (with its dead-unit record).
    std::function<void(TQVUnit&)> destroy_unit = destroy_unit_with_record;
    std::function<void(TQVUnit&)> Unlink_DoubleLaser = unlink_double_lasers_of;
    std::function<void(TQVUnit&)> Unplace_TimeLapser = unplace_time_lapser_of;
    // Recomputes the fog display codes.
    std::function<void()> zmena_zobr_fogu = &kelm::zmena_zobr_fogu;
    // Tramples the grass under a unit.
    std::function<void(TQVUnit&)> slapni_na_travu = trample_under;
    // Whether a human could be put on the hex (terrain included).
    std::function<bool(int32_t x, int32_t y)> free_hex;
    // Starts a vehicle's smoke trail state.
    std::function<void(TQVVehicle&, int32_t, int32_t)> init_kour_vozidla;
};

inline TCreationHooks CreationHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_CREATION_HOOKS_FIELDS(X)                                                              \
    X(TCreationHooks, update_human_parameters)                                                     \
    X(TCreationHooks, update_unit_parameters)                                                      \
    X(TCreationHooks, update_skills)                                                               \
    X(TCreationHooks, random_experiences)                                                          \
    X(TCreationHooks, skip_mission)                                                                \
    X(TCreationHooks, find_base)                                                                   \
    X(TCreationHooks, find_ext_pos)                                                                \
    X(TCreationHooks, find_oil_pos)                                                                \
    X(TCreationHooks, find_sib_pos)                                                                \
    X(TCreationHooks, update_extensions)                                                           \
    X(TCreationHooks, zarad_volne_budovy)                                                          \
    X(TCreationHooks, resolve_power)                                                               \
    X(TCreationHooks, unit_ready)                                                                  \
    X(TCreationHooks, destroy_unit)                                                                \
    X(TCreationHooks, Unlink_DoubleLaser)                                                          \
    X(TCreationHooks, Unplace_TimeLapser)                                                          \
    X(TCreationHooks, zmena_zobr_fogu)                                                             \
    X(TCreationHooks, slapni_na_travu)                                                             \
    X(TCreationHooks, free_hex)                                                                    \
    X(TCreationHooks, init_kour_vozidla)

} // namespace kelm
