// Fuzzes the binary keyword reader with files made elsewhere: the first input byte picks the
// ".bin" or ".bin2" form, the rest is the file. Each keyword byte chooses the next item kind to
// read, so every reading primitive meets every length; the only way out is a clean error or the
// end byte.
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "core/text/keyword_stream.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
std::vector<uint8_t> g_file;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static bool installed = [] {
        kelm::GameFileHooks.ReadFile = [](const std::string&, bool, std::vector<uint8_t>& out) {
            out = g_file;
            return true;
        };
        return true;
    }();
    (void)installed;
    g_file.assign(data + 1, data + size);
    kelm::bin = true;
    kelm::openrd((data[0] & 1) ? "fuzz.bin2" : "fuzz.bin");
    try {
        for (size_t items = 0; items <= size; ++items) {
            int32_t k = kelm::rdc();
            if (k == kelm::C_END_OF_MAP_FILE) break;
            switch (k % 9) {
            case 0:
                kelm::rdi();
                break;
            case 1:
                kelm::rdr();
                break;
            case 2:
                kelm::rds();
                break;
            case 3:
                kelm::rdl();
                break;
            case 4:
                kelm::rdh();
                break;
            case 5:
                kelm::rdch();
                break;
            case 6:
                kelm::brdws();
                break;
            case 7:
                kelm::begr();
                while (!kelm::endr())
                    kelm::getv();
                break;
            default:
                kelm::rdb();
                break;
            }
        }
    } catch (const kelm::Exception&) {
    }
    kelm::closerd();
    kelm::bin = false;
    return 0;
}
