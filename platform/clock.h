// The millisecond tick count and sleeping. GetTickCount is a 32-bit count of milliseconds from a
// monotonic clock; it wraps after about 49.7 days, and every caller compares ticks by unsigned
// difference so the wrap does no harm.
#pragma once

#include <cstdint>

namespace kelm::platform {

uint32_t GetTickCount();
// The same clock in full 64 bits, for intervals that may outlive a wrap.
uint64_t GetTickCount64();
void Sleep(uint32_t milliseconds);
// The high-resolution counter for frame times: ticks of a monotonic clock, and ticks per second.
int64_t QueryPerformanceCounter();
int64_t QueryPerformanceFrequency();

} // namespace kelm::platform
