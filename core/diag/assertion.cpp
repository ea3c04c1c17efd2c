// Assertion failure texts; see assertion.h.
#include "core/diag/assertion.h"

#include "core/diag/debug_log.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <cctype>

namespace kelm {

// Builds assertion texts with a shortened source path, then either throws them or logs them.
std::string AssertionFileName(const std::string& file) {
    std::string lower = platform::AsciiLower(file);
    std::replace(lower.begin(), lower.end(), '/', '\\');
    auto pos = lower.find("\\current\\");
    // The search runs on a lowered copy but the cut is made in the original, so its case and
    // separators survive: in "C:\Src\Current\Core\a.cpp" the match is at 6 and the result, from
    // 14, is "\Core\a.cpp".
    if (pos == std::string::npos) return file;
    // From the separator that closes the "current" folder on.
    return file.substr(pos + 8);
}

std::string AssertionMessage(const std::string& text, const std::string& file, int line) {
    return (text.empty() ? std::string("Assertion failed") : text) + " (" +
           AssertionFileName(file) + ", line " + std::to_string(line) + ")";
}

void AssertionFailure(const std::string& text, const char* file, int line) {
    throw EAssertionFailed(AssertionMessage(text, file ? file : "", line));
}

void AssertionReport(const std::string& text, const char* file, int line) {
    DebugLog(LOG_ENGINE, AssertionMessage(text, AssertionFileName(file ? file : ""), line), true);
}

} // namespace kelm
