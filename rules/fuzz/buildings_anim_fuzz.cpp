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
    if (count < 0 || count > 2000) count = 0;
    FreedefBuildings_anim();
    maxbuildings = std::max<int32_t>(maxbuildings, count);
    UpdateArrays(true);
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
