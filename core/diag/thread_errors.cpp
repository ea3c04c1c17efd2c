// Errors of worker threads; see thread_errors.h.
#include "core/diag/thread_errors.h"

#include "core/diag/error_system.h"
#include "core/diag/exception.h"

#include <algorithm>

namespace kelm {

// Holds one text only: a second error set before the first is taken replaces it.
void TThreadErrorText::Set(const std::string& text) {
    std::lock_guard lock(mutex_);
    text_ = text;
}

std::optional<std::string> TThreadErrorText::Take() {
    std::lock_guard lock(mutex_);
    // An optional that was moved from still holds a value, so without the reset the next Take
    // would return a leftover string as a new error.
    auto out = std::move(text_);
    text_.reset();
    return out;
}

std::optional<std::string> TThreadErrorText::Peek() const {
    std::lock_guard lock(mutex_);
    return text_;
}

std::vector<TThreadErrorSlot>& ThreadErrorSlots() {
    static std::vector<TThreadErrorSlot> slots;
    return slots;
}

void RegisterThreadErrorSlot(const std::string& name, const std::string& prefix,
                             TThreadErrorText* slot) {
    // The slot's address decides: registering it again, even under another name, changes nothing
    // and keeps its first place.
    auto& slots = ThreadErrorSlots();
    if (std::none_of(slots.begin(), slots.end(), [&](const auto& s) { return s.slot == slot; }))
        slots.push_back({name, prefix, slot});
}

// Raises at most one error per call and empties that slot before throwing; later slots keep theirs
// for the next call.
void RaisePendingThreadErrors() {
    for (const auto& s : ThreadErrorSlots())
        if (auto text = s.slot->Take()) {
            // The fault lies on the worker thread: the main thread's stack would only mislead.
            IgnoreNextErrorStack = true;
            throw Exception(s.prefix + *text);
        }
}

} // namespace kelm
