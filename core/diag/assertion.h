// Assertion failures of the program: an exception whose message names the assertion text, the
// source file (from its "current" folder on, when it lies in one) and the line.
#pragma once

#include "core/diag/exception.h"

#include <string>

namespace kelm {

class EAssertionFailed : public Exception {
    using Exception::Exception;
};

// "%s (%s, line %d)"; an empty text becomes "Assertion failed".
std::string AssertionMessage(const std::string& text, const std::string& file, int line);
// The file name cut to the part from the last separator of its "current" folder on (found without
// regard to letter case, either separator); whole when it holds no such folder.
std::string AssertionFileName(const std::string& file);
[[noreturn]] void AssertionFailure(const std::string& text, const char* file, int line);
// An assertion the program goes on after: the message, as AssertionMessage gives it, is written
// to the engine log.
void AssertionReport(const std::string& text, const char* file, int line);

} // namespace kelm

// The program's own assertions; always checked, in every build.
#define KELM_ASSERT(cond)                                                                          \
    do {                                                                                           \
        if (!(cond)) ::kelm::AssertionFailure("Assertion failure", __FILE__, __LINE__);            \
    } while (0)
