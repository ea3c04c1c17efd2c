// Fuzzes the archive reader: trailers, footer and directory of the input taken as an archive,
// then every entry body it lists decoded by its storage kind. Reading may refuse the input with
// an error; it must never crash, read outside the input or allocate beyond what it holds.
#include "core/archive/pak_format.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    MemoryPakSource src(data, size);

    TExtraInfo info;
    ReadQVP2(src, info);
    if (int j = FindQVP3(src); j != 0) {
        ReadQVP3Data(src, j, info);
        ReadQVP3Official(src, j);
    }

    PakDirectory dir;
    try {
        ReadPakDirectory(src, "fuzz.QVP", dir);
    } catch (const Exception&) {
        return 0;
    }
    size_t decoded = 0;
    for (TPakItem& item : dir.Items) {
        // The reader promised these lie inside the input.
        std::vector<uint8_t> body(size_t(item.Size));
        if (!src.ReadAt(item.Pos, body.data(), body.size())) __builtin_trap();
        try {
            DecodePakBody(body, item, item.FileName);
        } catch (const Exception&) {
        }
        if (++decoded == 64) break;
    }
    return 0;
}
