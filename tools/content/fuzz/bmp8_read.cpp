// 8-bit BMP ground pictures from strangers: any bytes load or fail with EPicException.
#include "core/text/errors.h"
#include "tools/content/ground_sectors_tool.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::content::TGround256 g;
    try {
        g = kelm::content::ReadBmp8(data, size);
    } catch (const kelm::EPicException&) {
        return 0;
    }
    if (g.Pixels.size() != size_t(g.Width) * size_t(g.Height)) __builtin_trap();
    return 0;
}
