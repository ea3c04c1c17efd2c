// Building effects lists from strangers: any text parses or fails with the reader's assertion.
#include "core/diag/assertion.h"
#include "tools/content/building_anim_cfg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const auto list =
            kelm::content::ParseBuildingEffects(std::vector<uint8_t>(data, data + size), "fuzz");
        for (const auto& e : list)
            if (e.Mode < 0 || e.Mode > 2) __builtin_trap();
    } catch (const kelm::EAssertionFailed&) {
    }
    return 0;
}
