// Fuzzes the building animation file reader: any bytes, read against a building table of the
// size the file claims (so the reader goes past the count check). A read ends in an error or in
// phases within their bounds; what was read writes back to bytes that read back the same.
#include "core/diag/exception.h"
#include "rules/building_anim.h"
#include "rules/building_rules.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    std::vector<uint8_t> bytes(data, data + size);
    int32_t count = size >= 6 ? static_cast<int16_t>(data[4] | data[5] << 8) : 0;
    // A small table keeps the runs fast; the reader's bounds are the same for any size.
    if (count < 0 || count > 200) count = 0;
    FreedefBuildings_anim();
    if (static_cast<int32_t>(defbuildings.buildings.size()) <= count) {
        maxbuildings = std::max(maxbuildings, count);
        UpdateArrays(false);
    }
    nbuildings = count;
    try {
        if (read_defbuildings_anim_bytes(bytes)) {
            const std::vector<uint8_t> once = write_defbuildings_anim_bytes();
            FreedefBuildings_anim();
            if (!read_defbuildings_anim_bytes(once)) __builtin_trap();
            if (write_defbuildings_anim_bytes() != once) __builtin_trap();
        }
    } catch (const Exception&) {
    }
    FreedefBuildings_anim();
    return 0;
}
