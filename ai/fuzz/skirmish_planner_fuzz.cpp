// Fuzzes the skirmish computer player's planning with the settings a map stream made elsewhere
// (session/mission/fuzz/map_stream_input.h) gives its skirmish macros: every skirmish macro the
// stream's "MC_COMMANDS" section holds plans fifteen calls' worth over the units the stream
// created. Settings from a mod's map come from strangers: a plan ends normally or with the
// planner's own error, never otherwise.
#include "ai/macros.h"
#include "core/diag/exception.h"
#include "platform/tests/support/test_paths.h"
#include "session/mission/fuzz/map_stream_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kelm::StateSectionHooks.macros = {kelm::save_macros, kelm::load_macros};
    kelm::fuzz::load_map_stream_input(data, size, kelm::test::BuiltGameDir().c_str(), [] {
        for (int32_t slot = 0; slot < kelm::maxmc; ++slot) {
            if (kelm::mc[static_cast<size_t>(slot)].typ != kelm::mc_skirmish) continue;
            try {
                for (int32_t call = 0; call < 15; ++call)
                    kelm::McSkirmish(slot);
            } catch (const kelm::Exception&) {
            }
        }
        kelm::init_mc();
    });
    return 0;
}
