// The end of a program file from outside (a library of another maker, a damaged download):
// the trailer index, the address map, the stamp, and the same bytes as a linker text map.
// Nothing may crash, hang or allocate beyond what the bytes hold.
#include "core/diag/exe_map.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace kelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryExeSource source(std::vector<uint8_t>(data, data + size));
    TEXEINDEX index;
    EXEI_LOAD(source, true, index);
    EXEI_GET(EXEI_TYP_EXEMAP, index);
    TTESTBUILD_HEADER stamp;
    if (TESTBUILD_LOAD(source, stamp)) TESTBUILD_STRING(stamp);
    TEXEMap::TestHeader(source);
    SizeWithoutTrailer(source);
    TEXEMap map;
    if (map.LoadMapEXE(source)) {
        for (const auto& line : map.Lines())
            map.GetLineInfo(line.Addr + 3);
    }
    TEXEMap text;
    text.ParseTXT(std::string(reinterpret_cast<const char*>(data), size));
    text.GetLineInfo(0x401010);
    return 0;
}
