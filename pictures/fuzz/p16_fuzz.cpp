// Fuzzes the palette reader: any bytes give a palette record of 512 colours, or the assertion
// for a file too short, in both colour formats.
#include "core/diag/exception.h"
#include "pictures/colour_formats.h"
#include "pictures/palette_registry.h"
#include "pictures/picset.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    for (bool f565 : {true, false}) {
        PixForm565 = f565;
        ResetSoftGamma();
        try {
            PPal pal = TPICSET_palette_from_image(data, size);
            registry_palette(pal.get(), 6, 0, "fuzz", 0);
            prepare_placepal(pal.get());
            FreePalette(pal, true);
        } catch (const Exception&) {
        }
    }
    return 0;
}
