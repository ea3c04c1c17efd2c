// Fuzzes the SAIL compiler: any bytes as a module give a compile or link error or code, never a
// crash or a hang; code that compiles is run for a few ticks with a step limit.
#include "sail/builtins/dispatcher.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/idents.h"
#include "sail/compiler/lexer.h"
#include "sail/compiler/parser.h"
#include "sail/runtime/interpreter.h"
#include "sail/runtime/threads.h"
#include "session/game_clock.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    mission_source_codes = {"+fuzz"};
    mission_libary_source_codes.clear();
    InitCompiler();
    bool ok = false;
    try {
        module_number = 0;
        open_text(std::string(reinterpret_cast<const char*>(data), size));
        ok = module(false, "fuzz");
        close_file();
        CloseCompiler();
        ok = ok && link();
        CloseLinker();
    } catch (const Exception&) {
        // Every error the library raises is an error report, whatever its class.
        ok = false;
    }
    close_file();
    CloseLinker();
    if (ok) {
        compiled = true;
        count_vars();
        PrepareToRun();
        SailStepLimit = 20000;
        for (tick = 0; tick < 4; ++tick) {
            try {
                SAIL_tick();
            } catch (const Exception&) {
            }
        }
    }
    InitSAIL();
    return 0;
}
