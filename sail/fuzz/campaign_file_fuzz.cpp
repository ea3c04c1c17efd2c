// Fuzzes the missions-file reader: any bytes give a campaign definition or a read error, with
// every mission number, answer and count inside the record's range.
#include "core/diag/exception.h"
#include "sail/campaign/camp_save.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    tcampaign c;
    try {
        read_campaign_bytes(c, data, size, false);
        read_campaign_bytes(c, data, size, true);
    } catch (const Exception&) {
        return 0;
    }
    for (const tcampmission& m : c.missions) {
        if (m.nnext < 0 || m.nnext > 3) std::abort();
        for (int32_t n : m.nextm)
            if (n < 0 || n > kCampMissionMax) std::abort();
    }
    return 0;
}
