// Fuzzes the preview sprite sheet reader: any bytes give frames that fit the common picture, or
// a reason, never reading past the input or allocating what the bytes ask for unchecked.
#include "core/text/errors.h"
#include "editor/sprite_sheet.h"
#include "editor/water_editor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    kelm::TGM_File sheet;
    sheet.FLoadOneFrame = size % 2 == 1;
    try {
        sheet.LoadFromStream(bytes);
    } catch (const kelm::EPicException&) {
        if (sheet.GetFrameCount() != 0) __builtin_trap();
        return 0;
    }
    if (int64_t{sheet.FW} * sheet.FH > kelm::sprite_sheet_max_pixels) __builtin_trap();
    const std::vector<uint8_t> palette = kelm::read_palette565(bytes);
    for (int32_t n = 0; n < sheet.GetFrameCount() && n < 4; ++n) {
        if (sheet.GetFrameRGB(n, palette).size() != size_t(sheet.FW) * size_t(sheet.FH) * 3)
            __builtin_trap();
        if (sheet.GetFrameTrans(n).size() != size_t(sheet.FW) * size_t(sheet.FH)) __builtin_trap();
    }
    return 0;
}
