// What kelm_mkbldanim connects: the only place in kelm_mkbldanim that sets hooks.
#include "programs/kelm_mkbldanim/wiring.h"

#include "programs/wiring/core_wiring.h"

namespace kelm {

void WireKelmMkbldanim() {
    // core: the logs and crash reports go to the writable folder; the rules source is a plain
    // file, which the text readers' disk defaults read.
    WireDiagnostics();
}

} // namespace kelm
