// The scripting layer's error channel; see serr.h.
#include "core/diag/serr.h"

namespace kelm {

bool SError_Allowed = true;
TSError_Callback SError_Callback = nullptr;

void SError(const std::string& type, const std::string& message, void* L) {
    if (SError_Allowed && SError_Callback) SError_Callback(type, message, L);
}

} // namespace kelm
