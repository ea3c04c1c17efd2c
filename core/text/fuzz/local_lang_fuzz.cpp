// Fuzzes the mission texts reader: any file either is refused or loads; every text read then
// is no longer than the file, and numbers outside the table read as empty.
#include "core/text/local_lang.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
    if (!kelm::LoadLocalLang(stream)) return 0;
    for (int64_t id :
         {int64_t(-1), int64_t(0), int64_t(1), int64_t(12), int64_t(40000), int64_t(40001)})
        if (kelm::GetLocalLang(id).size() * 2 > size) std::abort();
    if (!kelm::GetLocalLang(40001).empty()) std::abort();
    return 0;
}
