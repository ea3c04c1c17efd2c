// The project's exception base; see exception.h.
#include "core/diag/exception.h"

#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <utility>

namespace kelm {

ExceptionRaisedHook OnExceptionRaised = nullptr;

namespace {

// Frames inside this constructor (or an interceptor of backtrace in sanitizer builds) are not
// the raise point.
bool InsideExceptionConstructor(void* address) {
    Dl_info info{};
    return dladdr(address, &info) && info.dli_sname &&
           std::strncmp(info.dli_sname, "_ZN4kelm9ExceptionC", 19) == 0;
}

} // namespace

Exception::Exception(std::string message) : message_(std::move(message)) {
    // Keep the raise point and at most 16 callers above it.
    constexpr int kExtra = 4;
    void* frames[MAX_STACK_LENGTH + 1 + kExtra];
    int n = backtrace(frames, MAX_STACK_LENGTH + 1 + kExtra);
    // Start after the last frame of this constructor among the first few; frame 0 is this
    // constructor even where its name cannot be looked up.
    int first = 1;
    for (int i = 0; i < n && i < kExtra; ++i)
        if (InsideExceptionConstructor(frames[i])) first = i + 1;
    // Every kept frame is a return address; one byte back lies inside the call itself, so a
    // caller whose last instruction is a call that never returns is still named as itself.
    for (int i = first; i < n && static_cast<int>(stack_.size()) <= MAX_STACK_LENGTH; ++i)
        stack_.push_back(reinterpret_cast<uintptr_t>(frames[i]) - 1);
    if (OnExceptionRaised) OnExceptionRaised(*this);
}

} // namespace kelm
