// Sprite documents from strangers: any bytes load (or give an empty document) or fail with
// EReadException; what loads writes back and reads again the same.
#include "core/text/errors.h"
#include "tools/content/smd.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm::content;
    TSMD doc(3, 3);
    doc.SetOneFrame(size > 10 && (data[10] & 1));
    try {
        doc.LoadFromBytes(data, size);
    } catch (const kelm::EReadException&) {
        return 0;
    }
    if (doc.FrameCount() > 0 && doc.PlaneSize() <= (1 << 16)) {
        (void)doc.GetFrameRGB(0);
        (void)doc.MakePalette(true, true, data[0] & 1, false);
    }
    std::vector<uint8_t> out = doc.SaveToBytes();
    TSMD again(0, 0);
    again.LoadFromBytes(out.data(), out.size());
    if (again.SaveToBytes() != out) __builtin_trap();
    return 0;
}
