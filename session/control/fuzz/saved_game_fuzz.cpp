// Fuzzes the saved game reader with archives made elsewhere: the input is written as a save
// archive and loaded into a fresh session of the demo game, with the game-state sections the
// game reads. The only ways out are a complete load or a clean error; the session is emptied
// after each input.
#include "core/archive/testing/game_file_hooks.h"
#include "core/diag/exception.h"
#include "map/craters.h"
#include "platform/tests/support/test_paths.h"
#include "session/control/saved_game.h"
#include "session/control/saved_sections.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file = [] {
        kelm::test::BindGameFileHooks();
        static std::unique_ptr<kelm::THeadlessGame> game =
            std::make_unique<kelm::THeadlessGame>(kelm::test::BuiltGameDir(), false);
        kelm::StateSectionHooks.bases = {kelm::save_bases, kelm::load_bases};
        kelm::StateSectionHooks.see_area = {kelm::save_see_area, kelm::load_see_area};
        kelm::StateSectionHooks.attacks = {kelm::save_attacks, kelm::load_attacks};
        kelm::StateSectionHooks.coldmeat = {kelm::save_coldmeat, kelm::load_coldmeat};
        kelm::StateSectionHooks.fogobj = {kelm::save_fogobj, kelm::load_fogobj};
        kelm::StateSectionHooks.craters = {kelm::save_craters_new, kelm::load_craters_new};
        return (std::filesystem::temp_directory_path() /
                ("fuzz_saved_game_" + std::to_string(getpid()) + ".qvp"))
            .string();
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    kelm::clear_saved_lists();
    kelm::prepare_session(1);
    try {
        kelm::load_game_archive(file, false);
    } catch (const kelm::Exception&) {
    } catch (const std::exception&) {
        // Errors of the run-time library (a folder that cannot be made) end the load too.
    }
    kelm::clear_saved_lists();
    kelm::close_session();
    return 0;
}
