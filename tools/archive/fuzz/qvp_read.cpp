// Archives from outside through the packer's reader: trailer, footer and directory are checked
// against the real size of the file, and every entry it accepts can be read.
#include "tools/archive/qvp.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/kelm_fuzz_qvp_" + std::to_string(getpid()) + ".qvp";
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
