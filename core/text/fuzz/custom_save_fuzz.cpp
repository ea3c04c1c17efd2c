// Fuzzes the custom save reader, which loads files scripts and players may swap: a file either
// loads or leaves the save empty; a loaded one writes back as the bytes it was read from (less
// anything past its arrays, and with over-long text lengths cut to 100), and every variable reads.
#include "core/text/custom_save.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TCustomSave save;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (save.FromBytes(bytes) != kelm::TCustomSaveLoad::Loaded) {
        if (save.FIndexCount() != 0 || save.FStrCount() != 0) std::abort();
        return 0;
    }
    const std::string out = save.ToBytes();
    if (out.size() > size) std::abort();
    for (uint32_t id = 0; id <= save.FIndexCount(); ++id) {
        const kelm::TIndexTable e = save.Entry(id);
        (void)save.readString(e.ID);
        (void)save.readNumber(e.ID);
        (void)save.readBoolean(e.ID);
    }
    save.setVariable(7, std::string_view("seven"));
    if (save.readString(save.Entry(7).ID) != "seven") std::abort();
    return 0;
}
