// kelm_mkmission GAME_FOLDER SOURCE_FOLDER OUT_FOLDER SOURCES
// Reads the rules of the game folder's archives, loads SOURCE_FOLDER/map.txt (the map stream in
// text form) into a fresh session and writes it as OUT_FOLDER/map.bin2 and nodes.bin; copies
// description.txt and the sources; compiles the sources (a list such as "+main,-old") into
// OUT_FOLDER/code.bin. Exit code 0, or 2 with the error on standard error.
#include "core/diag/exception.h"
#include "core/text/file_hooks.h"
#include "programs/kelm_mkmission/wiring.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: kelm_mkmission GAME_FOLDER SOURCE_FOLDER OUT_FOLDER SOURCES\n");
        return 2;
    }
    // Every hook the maker uses, set in one place (programs/kelm_mkmission/wiring.cpp).
    kelm::mkmission::TPassedThrough passed;
    kelm::mkmission::WireKelmMkmission(passed);
    try {
        const fs::path game = fs::absolute(argv[1]), src = fs::absolute(argv[2]),
                       out = fs::absolute(argv[3]);
        fs::create_directories(out);
        // The rules are in Data1; the mission is being made for data5, which need not exist yet.
        kelm::THeadlessGame rules(game.string() + "/", false);
        kelm::prepare_session(1);
        // The sources lie outside the archives: read and write them as plain files.
        kelm::ResetGameFileHooks();
        kelm::load_map_as(src.string() + "/", "map.txt", false);
        kelm::save_map_as(out.string() + "/", "map.bin2", true);
        kelm::mission_source_codes.clear();
        kelm::mission_libary_source_codes.clear();
        std::stringstream list(argv[4]);
        for (std::string entry; std::getline(list, entry, ',');) {
            kelm::mission_source_codes.push_back(entry);
            const std::string name = entry.substr(1) + ".src";
            fs::copy_file(src / name, out / name, fs::copy_options::overwrite_existing);
        }
        fs::copy_file(src / "description.txt", out / "description.txt",
                      fs::copy_options::overwrite_existing);
        kelm::TSailCompileSetup setup;
        setup.missionFolder = out.string();
        setup.writeFiles = true;
        kelm::compile_and_link_mission(setup);
        // Only the files the game reads are packed.
        for (const char* listing : {"output.txt", "output.txt_lines.txt", "crc.bin"})
            fs::remove(out / listing);
        return 0;
    } catch (const kelm::Exception& e) {
        std::fprintf(stderr, "kelm_mkmission: %s\n", e.Message().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelm_mkmission: %s\n", e.what());
    }
    return 2;
}
