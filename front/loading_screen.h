// The game's loading screen as the programs that start the engine see it: the loading form sets
// these while it exists; the editor shows it while the engine starts and hides it when its
// start-up is done. Empty: nothing is shown.
#pragma once

#include <functional>

namespace kelm {

struct TLoadingScreenHooks {
    std::function<void()> show, hide;
};
inline TLoadingScreenHooks LoadingScreenHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_LOADING_SCREEN_HOOKS_FIELDS(X)                                                        \
    X(TLoadingScreenHooks, show)                                                                   \
    X(TLoadingScreenHooks, hide)

} // namespace kelm
