// Fuzz target: the update service's version list and digest list, and the choice of a patch
// from what the list gave.
#include "tools/updater/version_list.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto list = kelm::updater::ParseVersionList(text)) {
        // Every pair came from two lines of the input, each at least its line end.
        if ((list->Stable.size() + list->Beta.size()) * 2 > size) std::abort();
        const auto pair = kelm::updater::ChoosePatchPair(list->Stable, list->LatestUpdater);
        if (pair && !(pair->Lowest <= list->LatestUpdater && list->LatestUpdater < pair->Target))
            std::abort();
    }
    for (const auto& [name, digest] : kelm::updater::ParseDigestList(text))
        if (digest.size() != 64 || name.empty()) std::abort();
    return 0;
}
