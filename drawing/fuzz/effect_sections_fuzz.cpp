// Fuzzes the readers of outside bytes the effects own: the saved-game sections of projectiles,
// explosions, laser beams and time-lapser sparkles (text, ".bin" and ".bin2" forms) and the
// ground file's water stream block. The first input byte picks the reader and the form; the rest
// is the stream. The only ways out are a complete read or a clean error, on a small map the
// readers check against.
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "core/text/keyword_stream.h"
#include "drawing/explosions.h"
#include "drawing/lasers.h"
#include "drawing/projectiles.h"
#include "drawing/sparkles.h"
#include "drawing/water_waves.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"

#include <cstddef>
#include <cstdint>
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
        serve_from_memory();
        kelm::map = kelm::map_create(30, 30);
        kelm::map_publish_geometry();
        kelm::strely_create();
        return true;
    }();
    (void)ready;
    g_file.assign(data + 1, data + size);
    const int reader = data[0] % 5, form = (data[0] / 5) % 3;
    if (reader == 3) {
        kelm::water_load_proud(g_file.data(), g_file.size());
        kelm::grwater_closemap();
        return 0;
    }
    kelm::bin = form != 0;
    try {
        kelm::openrd(form == 0 ? "fuzz.txt" : form == 1 ? "fuzz.bin" : "fuzz.bin2");
        kelm::rdc(); // the section's opening keyword
        if (reader == 0)
            kelm::strely_section_load();
        else if (reader == 1)
            kelm::vybuch_section_load();
        else if (reader == 2)
            kelm::laser_section_load();
        else
            kelm::lapser_section_load();
    } catch (const kelm::Exception&) {
    }
    try {
        kelm::closerd();
    } catch (const kelm::Exception&) {
    }
    kelm::bin = false;
    return 0;
}
