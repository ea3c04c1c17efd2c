// A program's main block sets a hook its wiring should.
#include "lib/hooks.h"

int main() {
    kelm::LibSingle = kelm::Work;
    return 0;
}
