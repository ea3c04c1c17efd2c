// Fuzzes the SAIL lexer: any bytes as a source give tokens up to the end or a compile error.
#include "sail/compiler/lexer.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    mission_source_codes = {"+fuzz"};
    module_number = 0;
    try {
        open_text(std::string(reinterpret_cast<const char*>(data), size));
        // Every token consumes at least one character, so this ends.
        while (next_key != tok_end_of_file)
            read_key();
    } catch (const Exception&) {
        // Every error the library raises is an error report, whatever its class.
    }
    close_file();
    code_remark.clear();
    return 0;
}
