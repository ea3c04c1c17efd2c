// A test helper binds what the tests need.
#pragma once

#include "lib/hooks.h"

inline void BindForTests() {
    kelm::LibSingle = kelm::Work;
}
