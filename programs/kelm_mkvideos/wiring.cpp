// What kelm_mkvideos connects: the only place in kelm_mkvideos that sets hooks.
#include "programs/kelm_mkvideos/wiring.h"

#include "programs/wiring/core_wiring.h"

namespace kelm {

void WireKelmMkvideos() {
    // core: the logs and crash reports go to the writable folder.
    WireDiagnostics();
}

} // namespace kelm
