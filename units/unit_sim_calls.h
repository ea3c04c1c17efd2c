// The unit simulation's calls through its hooks with their defaults, so that the procedures read
// as the game's logic does: ready(unit), exclamation(...), sail_event(...).
#pragma once

#include "rules/unit_state_hooks.h"
#include "units/unit_sim_hooks.h"

#include <vector>

namespace kelm::sim {

inline bool ready(const TQVUnit& u) {
    return UnitSimHooks.unit_ready ? UnitSimHooks.unit_ready(u) : true;
}
inline bool ready_plus(const TQVUnit& u) {
    return UnitSimHooks.unit_ready_plus ? UnitSimHooks.unit_ready_plus(u) : ready(u);
}
inline bool is_enemy(const TQVUnit& a, const TQVUnit& b) {
    return UnitSimHooks.unit_is_enemy ? UnitSimHooks.unit_is_enemy(a, b) : a.strana != b.strana;
}
inline bool stimulated(const TQVUnit& u) {
    return UnitSimHooks.unit_is_stimulated && UnitSimHooks.unit_is_stimulated(u);
}
inline void exclamation(int32_t kind, TQVUnit& u, int32_t ex, int32_t param, bool force) {
    if (UnitSimHooks.ProcessExclamation) UnitSimHooks.ProcessExclamation(kind, u, ex, param, force);
}
inline void event(int32_t number, const std::vector<int32_t>& args) {
    if (UnitSimHooks.sail_event) UnitSimHooks.sail_event(number, args);
}
inline void hint(int32_t side, int32_t text, int32_t ms) {
    if (UnitSimHooks.SetInterfaceHint) UnitSimHooks.SetInterfaceHint(side, text, ms, false);
}
// A refusal at one of the side's limits (vehicles, professions): the text formatted with the
// limit's absolute value, a game hint of 10 s and an interface hint of 5 s for the local side.
void limit_hint(int32_t side, int32_t text, int32_t limit);
inline void destroy(TQVUnit& u) {
    if (UnitSimHooks.destroy_unit) UnitSimHooks.destroy_unit(u);
}
// The unit model's derived parameters after a change of class, fuel or cargo.
inline void update_parameters(TQVUnit& u) {
    if (UnitStateHooks.update_unit_parameters) UnitStateHooks.update_unit_parameters(u);
}
inline void add_task_front(TQVUnit& u, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                           bool player) {
    if (UnitSimHooks.pridej_okamzity_ukol)
        UnitSimHooks.pridej_okamzity_ukol(u, kind, x, y, target, player);
}
inline void replace_tasks(TQVUnit& u, ttaskkind kind, int32_t x, int32_t y, TQVUnit* target,
                          bool player) {
    if (UnitSimHooks.nahrad_ukoly_novym)
        UnitSimHooks.nahrad_ukoly_novym(u, kind, x, y, target, player);
}

} // namespace kelm::sim
