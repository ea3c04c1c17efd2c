// The character-cell film reader over outside bytes, in both layouts and at both sizes; with a
// blank font picture of its own, so that the frames are drawn too.
#include "video/ascii_video.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

bool BlankFont() {
    static const bool loaded = [] {
        std::vector<uint8_t> bgra(size_t(128) * 210 * 4, 0);
        // A font of lit left columns: every glyph draws something.
        for (size_t y = 0; y < 210; ++y)
            bgra[y * 128 * 4 + 1] = 200;
        kelm::TASCIIFont font;
        kelm::ReadASCIIGlyphs(font, bgra.data(), 128, 210);
        kelm::InstallASCIIFont(std::move(font));
        return true;
    }();
    return loaded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BlankFont();
    for (bool twice : {false, true}) {
        kelm::ASCII_DOUBLE = twice;
        kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
        kelm::TASCII film(stream);
        for (int32_t f = 0; f < film.FrameCount() && f < 8 && film.Ready(); ++f)
            film.DrawFrame(f);
    }
    return 0;
}
