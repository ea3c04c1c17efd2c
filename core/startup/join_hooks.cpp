// The multiplayer layer's hooks for the start-up; see join_hooks.h.
#include "core/startup/join_hooks.h"

namespace kelm {

TJoinHooks& JoinHooks() {
    static TJoinHooks hooks;
    return hooks;
}

} // namespace kelm
