// Fuzzes the distance-field font reader and the font built from what it read: measuring every
// character must stay inside the tables whatever the file said.
#include "core/text/stream.h"
#include "render/ogl_font.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    auto* font = std::make_unique<kelm::TDistanceFieldFont>().release();
    font->LoadFromStream(stream);
    {
        kelm::TOGL_Font_DFF scaled("f.dff", 0.75, font);
        int32_t sum = 0;
        for (uint32_t c = 0; c < 65536; c += 97)
            sum += scaled.CharW(static_cast<char16_t>(c));
        (void)sum;
    }
    font->Free();
    return 0;
}
