// Fuzzes the map readers with streams made elsewhere (map_stream_input.h).
#include "platform/tests/support/test_paths.h"
#include "session/mission/fuzz/map_stream_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::fuzz::load_map_stream_input(data, size, kelm::test::BuiltGameDir().c_str());
    return 0;
}
