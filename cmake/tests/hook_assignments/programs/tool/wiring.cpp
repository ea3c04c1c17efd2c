// A program's wiring sets the hooks.
#include "lib/hooks.h"

void WireTool() {
    kelm::LibHooks.run = kelm::Work;
    kelm::LibSingle = kelm::Work;
}
