// The end of a program file from outside: the packed data's footer, directory and names, and
// every entry it lists. Nothing may crash, hang or allocate beyond what the bytes hold.
#include "core/archive/exe_pack.h"

#include <cstdint>
#include <vector>

using namespace kelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TEXEFileSystem files;
    if (!files.Open(std::make_unique<TMemoryExeSource>(std::vector<uint8_t>(data, data + size))))
        return 0;
    for (int32_t i = 0; i < files.Count(); ++i)
        files.Extract(i);
    if (!files.Names().empty()) files.Find(files.Names().front());
    return 0;
}
