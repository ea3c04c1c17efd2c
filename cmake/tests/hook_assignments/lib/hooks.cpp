// Sets its own hooks twice, and names them in ways that set nothing.
#include "lib/hooks.h"

namespace kelm {

TLibHooks LibHooks;
TProc LibSingle = Work;

void Work() {}

void Install() {
    LibHooks.run = Work;
    if (!LibSingle) LibSingle = Work;
}

bool Unset() {
    // LibSingle = Work is what the wiring does.
    const char* text = "LibHooks.run = Work";
    return LibSingle == nullptr && LibHooks.run != nullptr && text;
}

} // namespace kelm
