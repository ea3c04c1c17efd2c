// Fuzzes the colour profile reader: any text either parses into rules or stops with the text
// reader's error, and a profile that parses is applied to a registered palette.
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "pictures/color_profile.h"
#include "pictures/colour_formats.h"
#include "pictures/palette_registry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
std::vector<uint8_t> g_text;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    g_text.assign(data, data + size);
    GameFileHooks.Exists = [](const std::string&) { return true; };
    GameFileHooks.AssignTextFile = [](TTextFile& txt, const std::string& name) {
        txt.AssignMemory(name, g_text);
    };
    PixForm565 = true;
    try {
        read_coldefs("fuzz.txt", true, false);
    } catch (const Exception&) {
        Clear_coldef_list();
        destroy_coldefs();
        return 0;
    }
    PPal pal = std::make_unique<tpal>();
    for (int i = 0; i < 512; ++i)
        (*pal)[i] = uint16_t(i * 131);
    registry_palette(pal.get(), 1 + int32_t(size % 10), 2, "fuzz ident", 3);
    FreePalette(pal, true);
    Clear_coldef_list();
    destroy_coldefs();
    return 0;
}
