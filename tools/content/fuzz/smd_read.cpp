// Sprite documents from strangers: any bytes load (or give an empty document) or fail with
// EReadException; what loads has its selected layers among its edited ones and writes back
// and reads again the same.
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
    // The editor draws on the selected layer, so it is always one the frame has.
    for (int32_t i = 0; i < doc.FrameCount(); ++i) {
        const TSMDFrame& f = *doc.Frame(i);
        if (f.Selected < 1 || f.Selected > f.Count || f.Layers.size() != size_t(f.Count) + 1)
            __builtin_trap();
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
