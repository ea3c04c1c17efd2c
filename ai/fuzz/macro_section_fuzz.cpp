// Fuzzes the computer players' section reader with map streams made elsewhere
// (session/mission/fuzz/map_stream_input.h) whose "MC_COMMANDS" section the macro table reads;
// the table is emptied after each input.
#include "ai/macros.h"
#include "platform/tests/support/test_paths.h"
#include "session/mission/fuzz/map_stream_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::StateSectionHooks.macros = {kelm::save_macros, kelm::load_macros};
    kelm::fuzz::load_map_stream_input(data, size, kelm::test::BuiltGameDir().c_str(),
                                      kelm::init_mc);
    return 0;
}
