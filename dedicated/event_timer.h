// Interval timers of the dedicated server. They advance only when the server's tick advances
// them (TEventTimerSystem::Tick with the seconds elapsed), so every callback runs on the main
// thread, in the order the timers were registered, and a test can drive them with any clock.
#pragma once

#include <functional>
#include <vector>

namespace kelm {

class TEventTimerSystem;

class TEventTimer {
public:
    // Registers the timer with `system` (none: a free-standing timer that nothing ticks).
    TEventTimer(TEventTimerSystem* system, std::function<void()> callback, bool enabled,
                double interval);
    ~TEventTimer();
    TEventTimer(const TEventTimer&) = delete;
    TEventTimer& operator=(const TEventTimer&) = delete;

    // A change restarts the interval; setting the same value keeps the elapsed time.
    void SetEnabled(bool value);
    // Enables without touching the elapsed time.
    void Enable() { enabled_ = true; }
    bool Enabled() const { return enabled_; }
    double Interval() const { return interval_; }
    double Elapsed() const { return elapsed_; }

    // One step of s seconds: fires at most once and drops a backlog of more than one interval.
    void Step(double s);

private:
    TEventTimerSystem* system_;
    std::function<void()> callback_;
    bool enabled_;
    double interval_;
    double elapsed_ = 0;
};

class TEventTimerSystem {
public:
    void Register(TEventTimer* timer);
    void Unregister(TEventTimer* timer);
    // Every registered timer's step, in registration order.
    void Tick(double seconds);

private:
    std::vector<TEventTimer*> timers_;
};

} // namespace kelm
