// Sprite set files from strangers: any bytes load or fail with EReadException; what loads and
// fits a canvas converts to canvas buffers, and everything that loads writes back and reads
// again the same.
#include "core/text/errors.h"
#include "tools/content/gm_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm::content;
    TGM_File gm(GM_Type_Z);
    gm.SetLoadOneFrame(size > 0 && (data[0] & 1));
    try {
        gm.LoadFromBytes(data, size);
    } catch (const kelm::EReadException&) {
        return 0;
    }
    // The conversions refuse a canvas spread wider or higher than can be shown.
    if (gm.CanvasFits() && int64_t(gm.Width()) * gm.Height() <= (1 << 20)) {
        TGM_Palette pal{};
        TGM16_Palette pal16{};
        for (int32_t i = 0; i < gm.FrameCount(); ++i) {
            (void)gm.GetFrameRGB(i, pal);
            (void)gm.GetFrameRGB16(i, pal16);
            (void)gm.GetFrameTrans(i);
            (void)gm.GetFrameZBuffer(i);
            (void)gm.GetFrameSideCol(i);
        }
    }
    std::vector<uint8_t> out = gm.SaveToBytes();
    TGM_File again(GM_Type_Z);
    again.LoadFromBytes(out.data(), out.size());
    if (again.SaveToBytes() != out) __builtin_trap();
    return 0;
}
