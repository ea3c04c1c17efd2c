// Fuzzes the map readers with streams made elsewhere (map_stream_input.h).
#include "session/mission/fuzz/map_stream_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::fuzz::load_map_stream_input(data, size, KELM_BUILT_GAME_DIR);
    return 0;
}
