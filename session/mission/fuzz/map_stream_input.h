// One fuzz input read as a map stream, for the fuzz targets of the stream's readers: the first
// byte picks the text form, the ".bin" or the ".bin2" form, the rest is the stream; the same
// bytes also serve as any file the stream names (the node file). The demo rules are loaded once,
// so units, obstacles and special places are created as in the game. The only ways out are a
// complete load or a clean error; the session is emptied after each input.
#pragma once

#include "core/archive/testing/game_file_hooks.h"
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm::fuzz {

// `after` runs once the load has ended, before the session is emptied.
inline void load_map_stream_input(const uint8_t* data, size_t size, const char* game_dir,
                                  const std::function<void()>& after = {}) {
    static std::vector<uint8_t> file;
    static const bool ready = [game_dir] {
        // Kept for the whole run: the rules the readers create units with.
        test::BindGameFileHooks();
        static std::unique_ptr<THeadlessGame> game =
            std::make_unique<THeadlessGame>(game_dir, false);
        GameFileHooks.Exists = [](const std::string&) { return true; };
        GameFileHooks.ReadFile = [](const std::string&, bool, std::vector<uint8_t>& out) {
            out = file;
            return true;
        };
        GameFileHooks.AssignTextFile = [](TTextFile& txt, const std::string& name) {
            txt.AssignMemory(name, file, nullptr);
        };
        return true;
    }();
    (void)ready;
    if (size == 0) return;
    file.assign(data + 1, data + size);
    const int form = data[0] % 3;
    prepare_session(1);
    try {
        load_map_as("", form == 0 ? "fuzz.txt" : form == 1 ? "fuzz.bin" : "fuzz.bin2", form != 0);
    } catch (const Exception&) {
    }
    if (after) after();
    close_session();
}

} // namespace kelm::fuzz
