// Fuzz target: the updater's appended package, read from a file holding the input, and every
// entry it lists extracted.
#include "tools/updater/update_pak.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = "/tmp/kelm_update_pak_fuzz_" + std::to_string(getpid());
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    kelm::updater::TUpdatePak pak(file);
    for (const auto& e : pak.Entries()) {
        if (e.DataOffset < 0 || static_cast<uint64_t>(e.DataOffset + e.StoredSize) > size)
            std::abort();
        (void)pak.Extract(e.Name);
    }
    std::remove(file.c_str());
    return 0;
}
