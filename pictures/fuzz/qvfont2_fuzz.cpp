// Fuzzes the bitmap font reader: any bytes either give a font or are refused with an error, and
// every glyph of a font that loads holds exactly its W x H pixels. One font serves every input
// (each load starts by clearing it), as the game reuses its fonts.
#include "pictures/qvfont2.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    static TQVFont font;
    try {
        font.LoadFromMemory(data, size, true, "fuzz");
    } catch (const Exception&) {
        return 0;
    }
    for (uint32_t ch = 0; ch < 65536; ++ch)
        if (const TQVFontChar* g = font.Glyph(uint16_t(ch)))
            if (g->Data.size() != size_t(g->W) * g->H) __builtin_trap();
    return 0;
}
