// A picture of a PNG series from strangers, taken into a frame: any bytes load or fail with
// EPicException, and the frame keeps its canvas size.
#include "core/text/errors.h"
#include "tools/content/png_image.h"
#include "tools/content/png_series.h"
#include "tools/content/smd.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::content::TPngImage png;
    kelm::content::TSMD doc(24, 16);
    doc.AddFrame(1);
    try {
        png.LoadFromBytes(data, size);
        kelm::content::ImportPNGIntoFrame(doc, 0, png, size % 2 == 0);
    } catch (const kelm::EPicException&) {
        return 0;
    }
    const auto& layer = doc.Frame(0)->Layers.at(1);
    if (layer.RGB16->size() != 24 * 16 || layer.Trans->size() != 24 * 16) __builtin_trap();
    if (kelm::content::GetSideColFromPNG(png, 24, 16).size() != 24 * 16) __builtin_trap();
    return 0;
}
