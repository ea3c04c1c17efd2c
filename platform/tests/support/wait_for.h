// Waiting in a test for what another thread or process does: polls `done` every 5 ms until it
// holds or `ms` milliseconds have passed.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <functional>

namespace kelm::test {

// Whether `done` came to hold within `ms` milliseconds.
inline bool WaitFor(const std::function<bool()>& done, uint32_t ms) {
    const uint32_t start = platform::GetTickCount();
    while (!done()) {
        if (platform::GetTickCount() - start > ms) return false;
        platform::Sleep(5);
    }
    return true;
}

} // namespace kelm::test
