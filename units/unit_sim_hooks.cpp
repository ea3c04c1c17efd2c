// The owners' procedures that the unit simulation's hooks hold by default, in the hooks' shapes.
#include "units/unit_sim_hooks.h"

#include "core/text/lang_texts.h"
#include "map/cargo.h"
#include "map/command_rules.h"
#include "map/double_lasers.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_predicates.h"
#include "rules/unit_services.h"
#include "units/unit_sim_calls.h"

#include <cstdlib>

namespace kelm::unit_sim_default {

// Adapts the simulation's hooks, which pass units by reference, to the game's procedures, which
// take pointers; these adapters add no rules of their own. The simulation reaches hooks through
// the small calls in kelm::sim, which test for an empty hook first. limit_hint differs: it builds
// a finished text and sends it on to two displays.
bool unit_ready_plus(const TQVUnit& unit) {
    return kelm::unit_ready_plus(&unit);
}
bool Unit_can_process_tick(TQVUnit& unit, bool new_tick) {
    return kelm::Unit_can_process_tick(&unit, new_tick);
}
bool unit_can_be_active(const TQVUnit& unit) {
    return kelm::unit_can_be_active(&unit);
}
bool unit_is_enemy(const TQVUnit& unit, const TQVUnit& other) {
    return kelm::unit_is_enemy(&unit, &other);
}
bool unit_is_stimulated(const TQVUnit& unit) {
    return Unit_is_Stimulated(&unit);
}
bool Unit_is_DoubleLaser(const TQVUnit& unit) {
    return kelm::Unit_is_DoubleLaser(&unit);
}
bool Unit_is_buldozer(const TQVUnit& unit) {
    return kelm::Unit_is_buldozer(&unit);
}
bool unit_is_time_lapser(const TQVUnit& unit) {
    return Unit_is_TimeLapser(&unit);
}
// Capturing is asked as a command with the building as its target, so the answer follows the
// command rules.
bool unit_can_capture_building(const TQVUnit& unit, const TQVUnit& building) {
    return UnitCanProcessCommand(&unit, &building, com_capture_building, false, false);
}
TQVUnit* vozidlo_tlaceno(const TQVUnit& vehicle) {
    return kelm::vozidlo_tlaceno(&vehicle);
}
void Process_DoubleLaser(TQVUnit& unit) {
    kelm::Process_DoubleLaser(&unit);
}
void Process_TimeLapser(TQVUnit& unit) {
    kelm::Process_TimeLapser(&unit);
}
void Update_cargo(TQVVehicle& vehicle) {
    kelm::Update_cargo(&vehicle);
}
int32_t get_upgrade_value(int32_t side, int32_t upgrade) {
    // The arguments change places: hook call (1, 36) becomes (36, 1). Both are int32_t, so the
    // compiler would not notice a mix-up. Without kelm:: the function would call itself endlessly.
    return kelm::get_upgrade_value(upgrade, side);
}
std::u16string LangGetString(int32_t text) {
    return kelm::LangGetString(text);
}
void SetInterfaceHint(int32_t side, int32_t text, int32_t ms, bool to_console) {
    kelm::SetInterfaceHint(side, text, ms, to_console);
}

} // namespace kelm::unit_sim_default

namespace kelm::sim {

void limit_hint(int32_t side, int32_t text, int32_t limit) {
    if (!UnitSimHooks.LangGetString) return;
    const std::u16string raw = UnitSimHooks.LangGetString(text);
    std::u16string shown;
    try {
        // A limit of -5 is shown as 5. INT32_MIN has no positive counterpart and std::abs would
        // overflow on it, so INT32_MAX is shown instead.
        shown = LangFormat(raw, {limit == INT32_MIN ? INT32_MAX : std::abs(limit)});
    } catch (const ELangFormatException&) {
        // A translation whose placeholders do not fit still says what happened.
        shown = raw;
    }
    if (side == ktery_hrac && DisplayTextHooks.AddHint)
        DisplayTextHooks.AddHint(shown, 10000, 0, -1, -1);
    // Called whatever the side, and directly, because the hook of this name takes a text number
    // and not a finished text.
    kelm::SetInterfaceHint(side, shown, 5000, false);
}

} // namespace kelm::sim
