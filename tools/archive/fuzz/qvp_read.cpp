// Archives from outside through the packer's reader: trailer, footer and directory are checked
// against the real size of the file, and every entry it accepts can be read.
#include "platform/fuzz/fuzz_temp.h"
#include "tools/archive/qvp.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (kelm::fuzz::RunFolder().Path().empty()) return 0;
    static const std::string path = kelm::fuzz::RunFolder().Path() + "/archive.qvp";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    try {
        kelm::TQVP qvp;
        if (qvp.OpenArchive(path) && qvp.DirectoryRead)
            for (size_t i = 0; i < qvp.Items.size(); ++i)
                (void)qvp.ReadStored(i);
    } catch (const kelm::Exception&) {
    }
    return 0;
}
