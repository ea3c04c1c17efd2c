// What bldedit connects: the only place in bldedit that sets hooks.
#include "programs/bldedit/wiring.h"

#include "programs/wiring/core_wiring.h"

namespace kelm {

void WireBldedit() {
    // core: the logs and crash reports go to the writable folder; the rules come through the
    // archive stacks.
    WireDiagnostics();
    WireGameFiles();
}

} // namespace kelm
