// The tick count from CLOCK_MONOTONIC, so changes of the wall clock never move it.
#include "platform/clock.h"

#include <cerrno>
#include <time.h>

namespace kelm::platform {

uint64_t GetTickCount64() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

uint32_t GetTickCount() {
    return static_cast<uint32_t>(GetTickCount64());
}

void Sleep(uint32_t milliseconds) {
    timespec ts{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal must not cut the sleep short.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

int64_t QueryPerformanceCounter() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t QueryPerformanceFrequency() {
    return 1000000000;
}

} // namespace kelm::platform
