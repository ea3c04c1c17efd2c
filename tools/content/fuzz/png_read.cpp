// PNG pictures from strangers: any bytes load or fail with EPicException.
#include "core/text/errors.h"
#include "tools/content/png_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::content::TPngImage png;
    try {
        png.LoadFromBytes(data, size);
    } catch (const kelm::EPicException&) {
        return 0;
    }
    if (png.Pixels().size() != size_t(png.Width()) * png.Height() * 4) __builtin_trap();
    return 0;
}
