// The fight's hooks and its assertion report.
#include "units/combat_hooks.h"

#include "core/diag/assertion.h"
#include "core/diag/debug_log.h"

namespace kelm {

// Counts the fight's failed assertions and passes each formatted message to a replaceable hook, by
// default the engine log; the count rises even when the hook is empty.
int32_t combat_assertions = 0;

void combat_default::assertion_report(const std::string& message) {
    DebugLog(LOG_ENGINE, message, true);
}

void combat_assertion(const std::string& text, const char* file, int line) {
    ++combat_assertions;
    if (CombatHooks.assertion_report)
        CombatHooks.assertion_report(AssertionMessage(text, AssertionFileName(file), line));
}

} // namespace kelm
