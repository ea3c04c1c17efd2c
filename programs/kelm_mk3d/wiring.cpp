// What kelm_mk3d connects: the only place in kelm_mk3d that sets hooks.
#include "programs/kelm_mk3d/wiring.h"

#include "programs/wiring/core_wiring.h"

namespace kelm {

void WireKelmMk3d() {
    // core: the logs and crash reports go to the writable folder.
    WireDiagnostics();
}

} // namespace kelm
