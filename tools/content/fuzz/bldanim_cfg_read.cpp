// Building animation configurations from strangers: any text loads or fails with the reader's
// assertion, and what loads writes both files.
#include "core/diag/assertion.h"
#include "tools/content/building_anim_cfg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::content::TBuildingAnimTable t;
    t.SetBuildings({"a", "b", "c"});
    for (int32_t b = 1; b <= 3; ++b)
        t.Building(b).last_phase = b * 3;
    try {
        t.LoadCfgBytes(std::vector<uint8_t>(data, data + size), "fuzz");
    } catch (const kelm::EAssertionFailed&) {
        return 0;
    }
    if (t.SaveBinBytes().size() < 8 || t.SaveCfgText().empty()) __builtin_trap();
    return 0;
}
