// Fuzzes the wave editor's readers: a mission's "waves.dat" (any bytes give strokes, which the
// "Save" picture draws however far they reach), and a water bitmap made the water image with its
// waves (the first two bytes give its size, the rest its pixels): it loads or stops with an
// assertion, and what loads holds only water and depth flags and at most 256 bounded waves.
#include "core/diag/assertion.h"
#include "drawing/water_waves.h"
#include "editor/ground_image.h"
#include "editor/water_editor.h"
#include "pictures/layer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const std::vector<kelm::twavedef> strokes = kelm::waves_from_bytes(bytes);
    if (strokes.size() > 65535) __builtin_trap();
    kelm::TBmp24 mask(16, 12);
    const kelm::TBmp24 picture = kelm::water_strokes_picture(mask, strokes);
    if (picture.bgr.size() != mask.bgr.size()) __builtin_trap();

    if (size < 2) return 0;
    kelm::TBmp8 bitmap;
    bitmap.width = 2 + data[0] % 63;
    bitmap.height = 1 + data[1] % 64;
    bitmap.index.resize(size_t(bitmap.width) * size_t(bitmap.height));
    for (size_t p = 0; p < bitmap.index.size(); ++p)
        bitmap.index[p] = size > 2 ? data[2 + p % (size - 2)] : 0;
    try {
        kelm::water_load_image(bitmap);
    } catch (const kelm::EAssertionFailed&) {
        kelm::waterimage.reset();
        kelm::grwater_closemap();
        return 0;
    }
    const kelm::tlayer* w = kelm::waterimage.get();
    if (!w || w->dx != bitmap.width / 2 || w->dy != bitmap.height) __builtin_trap();
    for (int32_t y = 0; y < w->dy; ++y)
        for (int32_t x = 0; x < 2 * w->dx; ++x)
            if (w->surface[ptrdiff_t(y) * w->pitch + x] & 63) __builtin_trap();
    if (kelm::nproud < 0 || kelm::nproud > kelm::maxproud) __builtin_trap();
    for (int32_t s = 1; s <= kelm::nproud; ++s)
        if (kelm::proud[size_t(s)].data.size() > 16384) __builtin_trap();
    kelm::waterimage.reset();
    kelm::grwater_closemap();
    return 0;
}
