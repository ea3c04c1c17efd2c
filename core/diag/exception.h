// The project's exception base. Linux has no raise hook, so every exception the project raises
// derives from this class: it captures the call stack where it is made, which the error system
// (strict mode, crash reports) reads. Area exceptions (EReadException, EPakException, ...)
// derive from it and add nothing but their type.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace kelm {

class Exception : public std::exception {
public:
    explicit Exception(std::string message);

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }
    // Code addresses: where the exception was made, then up to 16 callers.
    const std::vector<uintptr_t>& Stack() const noexcept { return stack_; }

private:
    std::string message_;
    std::vector<uintptr_t> stack_;
};

// Called by every Exception constructor after the stack is captured; the error system installs
// it at start to record the stack and apply strict mode. Empty until then.
using ExceptionRaisedHook = void (*)(const Exception&);
extern ExceptionRaisedHook OnExceptionRaised;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_CORE_DIAG_EXCEPTION_SINGLE_HOOKS(X) X(kelm, OnExceptionRaised)

constexpr int MAX_STACK_LENGTH = 16;

} // namespace kelm
