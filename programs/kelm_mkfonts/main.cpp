// kelm_mkfonts: makes the demo game's fonts from an outline font at build time.
//   kelm_mkfonts <font.ttf> <pixel size> <out.dff> [<out QVFONT2 file>]
// The distance-field font holds printable ASCII and Latin-1; the QVFONT2 file the same glyphs as
// plain coverage bitmaps.
#include "platform/atomic_file.h"
#include "platform/process.h"
#include "render/dff_writer.h"
#include "tools/fonts/font_writers.h"
#include "tools/fonts/glyph_raster.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Written beside the target and renamed, so a failed build never leaves half a font.
    try {
        kelm::platform::WriteFileAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const kelm::platform::FileWriteError&) {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr,
                     "usage: kelm_mkfonts <font.ttf> <pixel size> <out.dff> [<out.qvf2>]\n");
        return kelm::platform::kExitFatal;
    }
    try {
        std::vector<uint16_t> chars;
        for (uint16_t c = 32; c < 127; ++c)
            chars.push_back(c);
        for (uint16_t c = 160; c < 256; ++c)
            chars.push_back(c);
        const int size = kelm::tools::ParsePixelSize(argv[2]);
        const auto glyphs = kelm::tools::RenderGlyphs(argv[1], size, chars);
        const auto dff = kelm::tools::BuildDistanceField(glyphs, 4);
        if (!WriteFile(argv[3], kelm::WriteDFF(dff))) {
            std::fprintf(stderr, "kelm_mkfonts: cannot write %s\n", argv[3]);
            return kelm::platform::kExitFatal;
        }
        if (argc > 4 && !WriteFile(argv[4], kelm::WriteQVFont(kelm::tools::BuildQVFont(glyphs)))) {
            std::fprintf(stderr, "kelm_mkfonts: cannot write %s\n", argv[4]);
            return kelm::platform::kExitFatal;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelm_mkfonts: %s\n", e.what());
        return kelm::platform::kExitFatal;
    }
    return kelm::platform::kExitNormal;
}
