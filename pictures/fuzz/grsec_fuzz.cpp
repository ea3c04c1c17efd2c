// Fuzzes the ground sector reader: any bytes are loaded (or refused) without a fault, and a
// loaded ground is then drawn whole into a layer with depth values.
#include "core/diag/exception.h"
#include "pictures/ground_sectors.h"
#include "pictures/view_geometry.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    static TMvr view = [] {
        TMvr m;
        m.x = -56;
        m.y = -96;
        return m;
    }();
    static PLayer layer = create_zlayer(224, 192, "fuzz");
    DrawWorld.mvr = [] { return &view; };
    try {
        if (grsec_load_image("fuzz", data, size)) {
            grsec_draw_rect2(layer.get(), Rect(0, 0, 224, 192));
            (void)grsec_get_water_xy(0, 0);
        }
    } catch (const Exception&) {
    }
    grsec_close();
    return 0;
}
