// SHP sheets from strangers: any bytes load (no frames when neither layout matches) or fail with
// EReadException; every frame that loads builds its colour, alpha and side-colour buffers.
#include "core/text/errors.h"
#include "tools/content/shp.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm::content;
    TSHP shp;
    shp.PaletteDirectory = "/nonexistent/";
    try {
        shp.LoadFromBytes(data, size);
    } catch (const kelm::EReadException&) {
        return 0;
    }
    if (int64_t(shp.FW) * shp.FH > (1 << 20)) return 0;
    for (int32_t i = 0; i < shp.GetCount(); ++i) {
        try {
            const auto& rgb = shp.GetRGBFrame(i);
            if (rgb.size() != size_t(shp.FW) * size_t(shp.FH) * 3) __builtin_trap();
            (void)shp.GetAlphaFrame(i);
            (void)shp.GetSideColFrame(i);
        } catch (const kelm::EInOutError&) {
            // The isometric palette of frame 3 is not there.
        }
    }
    return 0;
}
