// Fuzzes the reader of the SAIL editor's rich text files: any bytes are read or refused with a
// message, and what was read is written back and read again unchanged.
#include "sail/ide/rtf_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TRtfDocument doc;
    std::string error;
    if (!parse_rtf(bytes, doc, error)) {
        if (error.empty() || !doc.paragraphs.empty()) std::abort();
        return 0;
    }
    TRtfDocument again;
    if (!parse_rtf(write_rtf(doc, "Courier New"), again, error)) std::abort();
    if (again.paragraphs != doc.paragraphs) std::abort();
    return 0;
}
