// Message boxes of the diagnostics; see diag_box.h.
#include "core/diag/diag_box.h"

#include <cstdio>

namespace kelm {

void ShowDiagBox(const std::string& caption, const std::string& text, DiagBoxKind) {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
}

} // namespace kelm
