// Frame timers over the high-resolution counter. THiRes_SimpleTimer gives the time between two
// refreshes (cut to one second unless LimitTime is off, so a stall does not throw animations
// ahead); THiRes_Timer also counts frames in tenth-of-a-second slices for the frame-rate display.
// SystemTimer is the program's frame clock: the renderer refreshes it at the start of each frame
// and the Lua tick, the debug triangle and the interface timing read its last frame time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace kelm {

class THiRes_SimpleTimer {
public:
    // The counter every timer reads; tests replace it to control time.
    using CounterFunc = int64_t (*)();
    static CounterFunc Counter;
    static CounterFunc Frequency;

    THiRes_SimpleTimer();
    virtual ~THiRes_SimpleTimer() = default;

    virtual void Refresh();
    virtual void Reset() {}
    void ResetRefresh();

    double FrameTime() const { return FFrameTime; }
    bool LimitTime() const { return FLimitTime; }
    void SetLimitTime(bool value) { FLimitTime = value; }

protected:
    int64_t FFrequency = 1;
    int64_t FTime = 0;
    double FFrameTime = 0;
    bool FLimitTime = true;
};

class THiRes_Timer : public THiRes_SimpleTimer {
public:
    THiRes_Timer();
    void Refresh() override;
    void Reset() override;
    // Frames of the last second (the ten newest slices).
    int32_t GetFPS() const;
    // The slices scaled up to a full second while fewer than ten are filled after a reset.
    int32_t GetAverageFPS() const;
    const std::array<int32_t, 10>& Slices() const { return FFrameSlices; }

private:
    double FFramesSec = 0;
    int32_t FFrames = 0;
    std::array<int32_t, 10> FFrameSlices{};
};

// Kept for the game's fixed-tick timer and stop watch; they carry no behaviour of their own.
class TGame_Timer {
public:
    TGame_Timer() { Reset(); }
    void Reset() {
        FState = {};
        FExtraTime = 0;
    }

private:
    std::array<uint8_t, 10> FState{};
    uint32_t FExtraTime = 0;
};

class THiRes_StopWatch {};

extern std::unique_ptr<THiRes_Timer> SystemTimer;
extern std::unique_ptr<THiRes_StopWatch> StopWatch;
extern std::unique_ptr<TGame_Timer> Game_Timer;

} // namespace kelm
