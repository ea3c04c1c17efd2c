// Interval timers of the dedicated server, stepped by the server tick.
#include "dedicated/event_timer.h"

#include <algorithm>

namespace kelm {

TEventTimer::TEventTimer(TEventTimerSystem* system, std::function<void()> callback, bool enabled,
                         double interval)
    : system_(system), callback_(std::move(callback)), enabled_(enabled), interval_(interval) {
    if (system_) system_->Register(this);
}

TEventTimer::~TEventTimer() {
    if (system_) system_->Unregister(this);
}

void TEventTimer::SetEnabled(bool value) {
    if (value == enabled_) return;
    elapsed_ = 0;
    enabled_ = value;
}

void TEventTimer::Step(double s) {
    if (!enabled_) return;
    elapsed_ += s;
    if (!(elapsed_ > interval_)) return;
    elapsed_ -= interval_;
    if (elapsed_ > interval_) elapsed_ = 0;
    if (callback_) callback_();
}

void TEventTimerSystem::Register(TEventTimer* timer) {
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void TEventTimerSystem::Unregister(TEventTimer* timer) {
    const auto it = std::find(timers_.begin(), timers_.end(), timer);
    if (it != timers_.end()) timers_.erase(it);
}

void TEventTimerSystem::Tick(double seconds) {
    // A callback may not add or remove timers, only enable or disable them; indexes stay valid.
    for (size_t i = 0; i < timers_.size(); ++i)
        timers_[i]->Step(seconds);
}

} // namespace kelm
