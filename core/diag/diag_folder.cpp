// The folder of the logs and crash reports; see diag_folder.h.
#include "core/diag/diag_folder.h"

namespace kelm {

TDiagFolderHook DiagFolderHook = nullptr;

std::string DiagFolder() {
    return DiagFolderHook ? DiagFolderHook() : std::string();
}

} // namespace kelm
