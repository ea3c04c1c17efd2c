// Fuzzes the map readers with streams made elsewhere: the first input byte picks the text form,
// the ".bin" or the ".bin2" form, the rest is the stream; the same bytes also serve as any file
// the stream names (the node file). The demo rules are loaded once, so units, obstacles and
// special places are created as in the game. The only ways out are a complete load or a clean
// error; the session is emptied after each input.
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> g_file;

void serve_from_memory() {
    kelm::GameFileHooks.Exists = [](const std::string&) { return true; };
    kelm::GameFileHooks.ReadFile = [](const std::string&, bool, std::vector<uint8_t>& out) {
        out = g_file;
        return true;
    };
    kelm::GameFileHooks.AssignTextFile = [](kelm::TTextFile& txt, const std::string& name) {
        txt.AssignMemory(name, g_file, nullptr);
    };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool ready = [] {
        // Kept for the whole run: the rules the readers create units with.
        static std::unique_ptr<kelm::THeadlessGame> game =
            std::make_unique<kelm::THeadlessGame>(KELM_BUILT_GAME_DIR, false);
        serve_from_memory();
        return true;
    }();
    (void)ready;
    g_file.assign(data + 1, data + size);
    const int form = data[0] % 3;
    kelm::prepare_session(1);
    try {
        kelm::load_map_as("",
                          form == 0   ? "fuzz.txt"
                          : form == 1 ? "fuzz.bin"
                                      : "fuzz.bin2",
                          form != 0);
    } catch (const kelm::Exception&) {
    }
    kelm::close_session();
    return 0;
}
