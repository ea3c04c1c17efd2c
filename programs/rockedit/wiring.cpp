// What rockedit connects: the only place in rockedit that sets hooks.
#include "programs/rockedit/wiring.h"

#include "programs/wiring/core_wiring.h"

namespace kelm {

void WireRockedit() {
    // core: the logs and crash reports go to the writable folder; the rules come through the
    // archive stacks.
    WireDiagnostics();
    WireGameFiles();
}

} // namespace kelm
