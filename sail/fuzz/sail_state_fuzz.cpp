// Fuzzes the script state reader over a small script with variables, a timed trigger and an
// event handler, then runs what it restored for a few ticks: any text gives a load error or a
// run, never a crash or a hang.
#include "sail/builtins/dispatcher.h"
#include "sail/runtime/code.h"
#include "sail/runtime/script_state.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    CloseSAIL();
    prg = {NOP, NOP, END};
    addrp = 3;
    nglob = 2;
    nloc = 1;
    loaded_names[0] = {"a", "b"};
    loaded_names[2] = {"$m:c"};
    startingblock = std::make_unique<ttrigger>();
    new_trigger(nullptr, 1)->periode = 2;
    event_triggers[5] = std::make_unique<ttrigger>();
    SAIL_prepare_script();
    InitSailFunctions();
    SailStepLimit = 20000;
    try {
        SAIL_load_state_text(std::string(reinterpret_cast<const char*>(data), size));
        started = true;
        for (tick = 0; tick < 4; ++tick)
            SAIL_tick();
        SAIL_state_text();
    } catch (const Exception&) {
        // A refused file, or an error that ends the game tick.
    }
    CloseSAIL();
    return 0;
}
