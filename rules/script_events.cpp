// The script event hook's storage; constant-initialised, so the engine's setting it during
// static initialisation never races its definition.
#include "rules/script_events.h"

namespace kelm {

constinit TScriptEventHook ScriptEventHook = nullptr;

} // namespace kelm
