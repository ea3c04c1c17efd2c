// Fuzzes the editor's ".wi" loader: any bytes give a water image with its waves or a reason,
// and a refused file leaves the loaded water image as it was.
#include "core/diag/exception.h"
#include "drawing/water_waves.h"
#include "editor/ground_image.h"
#include "pictures/layer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::waterimage = kelm::create_layer(3, 2, "before");
    const kelm::tlayer* before = kelm::waterimage.get();
    try {
        kelm::waterimage_load_bytes(data, size);
    } catch (const kelm::Exception&) {
        if (kelm::waterimage.get() != before) __builtin_trap();
        return 0;
    }
    const kelm::tlayer* w = kelm::waterimage.get();
    if (!w || w == before || w->dx <= 0 || w->dy <= 0) __builtin_trap();
    if (kelm::nproud < 0 || kelm::nproud > kelm::maxproud) __builtin_trap();
    // What loads is written back with the same rows.
    const std::vector<uint8_t> again = kelm::waterimage_bytes();
    if (again.size() < 12 + size_t(w->dy) * ((size_t(w->dx) + 1) & ~size_t(1)) * 2)
        __builtin_trap();
    kelm::waterimage.reset();
    kelm::grwater_closemap();
    return 0;
}
