#include "core/diag/exception.h"

#include <execinfo.h>
#include <utility>

namespace kelm {

ExceptionRaisedHook OnExceptionRaised = nullptr;

Exception::Exception(std::string message) : message_(std::move(message)) {
    // Frame 0 is this constructor; keep the raise point and at most 16 callers above it.
    void* frames[MAX_STACK_LENGTH + 2];
    int n = backtrace(frames, MAX_STACK_LENGTH + 2);
    for (int i = 1; i < n; ++i)
        stack_.push_back(reinterpret_cast<uintptr_t>(frames[i]));
    if (OnExceptionRaised) OnExceptionRaised(*this);
}

} // namespace kelm
