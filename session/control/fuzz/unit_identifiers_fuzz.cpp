// Fuzzes the reader of a saved game's unit identifier file: the input is read as
// "unit_idents.txt". The only ways out are a new list or a clean error that keeps the old one.
#include "core/diag/exception.h"
#include "sail/runtime/unit_identifiers.h"
#include "session/control/saved_game.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::destroy_unit_identifiers();
    kelm::add_unit_identifier("Kept", 1);
    try {
        kelm::ReadUnitIdentifiers(std::vector<uint8_t>(data, data + size));
        kelm::unit_identifier_list();
    } catch (const kelm::Exception&) {
        int32_t unit = 0;
        if (!kelm::is_unit_identifier("kept", unit) || unit != 1) __builtin_trap();
    }
    kelm::destroy_unit_identifiers();
    return 0;
}
