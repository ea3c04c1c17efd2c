// Fuzzes the multiplayer map descriptor reader with both readers: any bytes either read whole or
// fail with the reader's own exception, never reading past the text, and every count, index,
// team and side stays within its table.
#include "core/diag/exception.h"
#include "net/multi_map.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const kelm::TMapReader reader : {kelm::TMapReader::Room, kelm::TMapReader::Info}) {
        kelm::TUniSoubor text;
        kelm::uni_soubor_from_bytes(text, data, size);
        kelm::TMultiMapData d;
        d.Reset(u"Random");
        int32_t sent = 0;
        try {
            kelm::ParseMultiDesc(text, "fuzz.wri", reader, d, [&](int32_t index, int32_t) {
                if (index < 0 || index >= kelm::MaxMapParams) std::abort();
                ++sent;
            });
        } catch (const kelm::Exception&) {
            continue;
        }
        if (d.MultiMap.MapParamsCount < 0 || d.MultiMap.MapParamsCount >= kelm::MaxMapParams)
            std::abort();
        if (d.TeamCount > 9 || d.SideCount > 9) std::abort();
    }
    return 0;
}
