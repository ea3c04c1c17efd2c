// What kelm_sail's compiling half connects at its start: its one place that sets hooks.
#include "programs/kelm_sail/compiler_wiring.h"

#include "programs/wiring/core_wiring.h"

namespace kelm::sailtool {

void WireKelmSailCompiler() {
    // core: the logs and crash reports go to the writable folder.
    WireDiagnostics();
}

} // namespace kelm::sailtool
