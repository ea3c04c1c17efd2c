// What kelmlib connects: the only place in kelmlib that sets hooks.
#include "programs/kelmlib/wiring.h"

#include "programs/wiring/core_wiring.h"

namespace kelm {

void WireKelmlib() {
    // core: the logs and crash reports go to the writable folder.
    WireDiagnostics();
}

} // namespace kelm
