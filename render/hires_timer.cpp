// Frame timers; see hires_timer.h.
#include "render/hires_timer.h"

#include "platform/clock.h"

#include <cmath>

namespace kelm {

// Turns a replaceable tick counter into frame times in seconds and into frames per second. A
// refresh divides the ticks since the last one by the frequency; THiRes_Timer then adds that time
// to a ring of ten slices, which both rate methods only sum. SystemTimer is built during static
// initialization, so its first frame is measured from program start unless ResetRefresh is called.
THiRes_SimpleTimer::CounterFunc THiRes_SimpleTimer::Counter = platform::QueryPerformanceCounter;
THiRes_SimpleTimer::CounterFunc THiRes_SimpleTimer::Frequency = platform::QueryPerformanceFrequency;

std::unique_ptr<THiRes_Timer> SystemTimer = std::make_unique<THiRes_Timer>();
std::unique_ptr<THiRes_StopWatch> StopWatch = std::make_unique<THiRes_StopWatch>();
std::unique_ptr<TGame_Timer> Game_Timer = std::make_unique<TGame_Timer>();

THiRes_SimpleTimer::THiRes_SimpleTimer() {
    FFrequency = Frequency();
    if (FFrequency <= 0) FFrequency = 1;
    FTime = Counter();
    // Reset is virtual, but a base constructor only reaches its own: the derived constructors
    // reset themselves.
}

void THiRes_SimpleTimer::Refresh() {
    const int64_t q = Counter();
    if (q < FTime) FTime = q; // the counter went back: a frame of no time
    FFrameTime = static_cast<double>(q - FTime) / static_cast<double>(FFrequency);
    FTime = q;
    // FTime has already moved on, so time above one second is dropped, not carried over.
    if (FLimitTime && FFrameTime > 1.0) FFrameTime = 1.0;
}

void THiRes_SimpleTimer::ResetRefresh() {
    Reset();
    FTime = Counter();
    FFrameTime = 0;
}

THiRes_Timer::THiRes_Timer() {
    Reset();
}

void THiRes_Timer::Refresh() {
    THiRes_SimpleTimer::Refresh();
    ++FFrames;
    FFramesSec += FFrameTime;
    // A 0.35 s frame closes three slices: the first takes the frame count, the others 0.
    while (FFramesSec >= 0.1) {
        FFramesSec -= 0.1;
        for (int i = 9; i > 0; --i)
            FFrameSlices[i] = FFrameSlices[i - 1];
        FFrameSlices[0] = FFrames;
        FFrames = 0;
    }
}

void THiRes_Timer::Reset() {
    FFrames = 0;
    FFramesSec = 0;
    FFrameSlices.fill(0);
}

int32_t THiRes_Timer::GetFPS() const {
    int32_t sum = 0;
    for (int32_t s : FFrameSlices)
        sum += s;
    return sum;
}

int32_t THiRes_Timer::GetAverageFPS() const {
    // Starting at 1 avoids dividing by zero after a reset.
    int32_t n = 1;
    for (int i = 1; i < 10; ++i)
        if (FFrameSlices[i] != 0) ++n;
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(GetFPS()) * 10.0 / n));
}

} // namespace kelm
