// Fuzzes the code file reader and then runs what it loaded for a few ticks with a step limit:
// any bytes give a load error or a run, never a crash or a hang.
#include "sail/builtins/dispatcher.h"
#include "sail/runtime/code.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    CloseSAIL();
    try {
        SAIL_load_bin_image(data, size);
    } catch (const ESailLoadError&) {
        return 0;
    }
    SailStepLimit = 20000;
    SAIL_prepare_script();
    InitSailFunctions();
    for (tick = 0; tick < 8; ++tick) {
        try {
            SAIL_tick();
            for (int32_t e = 1; e <= kSailEvents; e += 11)
                SAIL_event2(e, 1, 2);
        } catch (const Exception&) {
            // Errors that end the game tick; the next tick goes on.
        }
    }
    CloseSAIL();
    return 0;
}
