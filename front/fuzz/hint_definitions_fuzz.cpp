// Fuzzes the reader of the in-game hints' definition file: any bytes give the definitions or an
// error in the system's words, never a crash, a hang or a write outside the 256 hint types.
#include "core/text/file_hooks.h"
#include "core/text/text_file.h"
#include "front/game_hints.h"
#include "front/game_screen.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

std::string file;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kelm;
    static const bool hooked = [] {
        GameFileHooks.Exists = [](const std::string&) { return true; };
        GameFileHooks.AssignTextFile = [](TTextFile& txt, const std::string& name) {
            txt.AssignMemory(name, std::vector<uint8_t>(file.begin(), file.end()));
        };
        InterfPath = "Amer\\";
        InterfPath2 = "Amer\\1024\\";
        return true;
    }();
    (void)hooked;
    file.assign(reinterpret_cast<const char*>(data), size);
    try {
        InitHints();
    } catch (const std::exception&) {
        // A damaged file is refused with its reason; what was read stays.
    }
    return 0;
}
