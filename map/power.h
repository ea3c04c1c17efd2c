// Power and map markers: whether a building has the staff, extensions and power to work, how much
// power it needs and gives, the resolution of a pool's balance (which plants run), the random
// powered test, and the marker list: deposits and teleport exits first, then the state markers
// (power warnings, missing staff or extensions, a vehicle waiting) rebuilt from the live units.
#pragma once

#include "rules/display_texts.h"

#include <cstdint>
#include <functional>

namespace kelm {

class TQVUnit;
class TQVBuilding;

// The working activities of buildings.
constexpr int32_t act_factory_construct = 23;
constexpr int32_t act_factory_inside = 24;
constexpr int32_t act_research = 26;
constexpr int32_t act_make_power = 28;
constexpr int32_t act_suspend = 29;
constexpr int32_t act_on_hold = 31;

// Marker types beside the deposits (spec_oil 1, spec_kelmium 2).
constexpr int8_t spec_PowerHigh = 3;
constexpr int8_t spec_PowerMed = 4;
constexpr int8_t spec_PowerLow = 5;
constexpr int8_t spec_PowerZero = 6;
constexpr int8_t spec_NeedScientist = 7;
constexpr int8_t spec_NeedMechanic = 8;
constexpr int8_t spec_NeedExtension = 9;
constexpr int8_t spec_TeleportExit = 10;
constexpr int8_t spec_TeleportExitNoPlaced = 11;
constexpr int8_t spec_VehicleInside = 12;
constexpr int8_t spec_NeedApeman = 13;

// While set, a factory's need switches its extensions on and off; otherwise it only reads them.
extern bool naostro;

// What the markers show the local player: the common hint of the marker's number.
struct TPowerHooks {
    std::function<void(int32_t hint)> Common_Hint = kelm::Common_Hint;
};
inline TPowerHooks PowerHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_POWER_HOOKS_FIELDS(X) X(TPowerHooks, Common_Hint)

bool can_work(const TQVBuilding* b);
bool can_work_plus(const TQVBuilding* b);
bool can_work_plus_power(TQVBuilding* b);
int32_t get_need(TQVBuilding& b);
int32_t get_needmax(const TQVBuilding& b);
int32_t get_prod(const TQVBuilding& b);
int32_t get_prodmax(const TQVBuilding& b);
int32_t run_exts(TQVBuilding& f);
void stop_exts(TQVBuilding& f);

// Resolves the pool of base n (0: every pool once) and rebuilds the markers; nothing while
// loading or for n above nbases.
void resolve_power(int32_t n);
// Whether a building of base n works this step: at random by the pool's percentage.
bool powered(int32_t n);
bool zeropower(int32_t n);
bool UnitPowered(const TQVUnit* u);

// The entries of the special-place table that stay: those before the first state marker that
// view_blackouts derives from the live units (deposits and teleport exits come first).
int32_t permanent_spec_count();
void clear_blackouts();
void view_blackouts();
bool Create_spec(int32_t x, int32_t y, int32_t type, int32_t side);
void Destroy_source(int32_t x, int32_t y, int32_t type);

// The maximum production of base n's pool (0 without one).
int32_t pool_prodmax(int32_t n);
// A teleport's exit field is destroyed with the source code.
void Destroy_teleport_exit(TQVBuilding& b, int32_t code);

} // namespace kelm
