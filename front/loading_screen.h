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

} // namespace kelm
