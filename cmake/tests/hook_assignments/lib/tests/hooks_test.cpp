// A test binds what it needs.
#include "lib/hooks.h"

void Bind() {
    kelm::LibHooks.run = kelm::Work;
}
