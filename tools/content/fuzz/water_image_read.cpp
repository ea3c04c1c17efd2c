// Water images from strangers: any bytes load or fail with EPicException, and what loads cuts
// into a ground of the matching size.
#include "core/text/errors.h"
#include "tools/content/ground_sectors_tool.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::content::TWaterImage w;
    try {
        w = kelm::content::ReadWaterImage(data, size);
    } catch (const kelm::EPicException&) {
        return 0;
    }
    if (w.Pixels.size() != size_t(w.Width) * size_t(w.Height) || w.Flow.size() < 4)
        __builtin_trap();
    kelm::content::TGroundSectorTool tool;
    tool.NewGB(kelm::content::FlatGround(112, 48));
    tool.NewWI(w);
    if (tool.BuildFile({}, false).empty()) __builtin_trap();
    return 0;
}
