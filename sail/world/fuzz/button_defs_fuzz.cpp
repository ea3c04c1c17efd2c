// Fuzzes the reading of the button file "Interface\Buttons.txt": any bytes are read without a
// crash, and every icon keeps a picture place inside a sheet.
#include "sail/world/game_ui_defs.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::ReadButtonDefs(std::string(reinterpret_cast<const char*>(data), size));
    for (const kelm::TIconName& icon : kelm::IconNames)
        if (icon.X < 0 || icon.Y < 0 || (icon.W != 0 && icon.W != 18 && icon.W != 36))
            __builtin_trap();
    return 0;
}
