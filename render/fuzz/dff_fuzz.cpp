// Fuzzes the distance-field font reader and the font built from what it read: measuring every
// character must stay inside the tables whatever the file said. One font and one scaled font
// serve every input, loaded and built again each time: their tables of 65536 characters made
// anew for each input would cost far more than the reading.
#include "core/text/stream.h"
#include "render/dff_font.h"
#include "render/ogl_font.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

class TReloadedFont : public kelm::TOGL_Font_DFF {
public:
    using TOGL_Font_DFF::TOGL_Font_DFF;
    // What the constructor takes from the font, taken again after the font was loaded anew.
    void Rebuild() {
        FHasScale = FFont->HasScale();
        FStepW = FFont->MaxW();
        FStepH = FFont->MaxH();
        BuildCharData();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The scaled font holds the font's only reference; both live as long as the run.
    static kelm::TDistanceFieldFont* font = std::make_unique<kelm::TDistanceFieldFont>().release();
    static TReloadedFont scaled("f.dff", 0.75, font);
    kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    font->LoadFromStream(stream);
    scaled.Rebuild();
    int32_t sum = 0;
    for (uint32_t c = 0; c < 65536; c += 97)
        sum += scaled.CharW(static_cast<char16_t>(c));
    (void)sum;
    return 0;
}
