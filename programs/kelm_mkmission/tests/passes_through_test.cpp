// The mission maker run on source folders: it carries what a text map says of the wind and the
// micro-logic into the binary map the game loads, and refuses a text map that makes no map.
#include "core/text/file_hooks.h"
#include "map/wind.h"
#include "programs/kelm_mkmission/wiring.h"
#include "session/mission/headless.h"
#include "session/mission/map_stream.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A source folder holding `map` as its text map beside the demo mission's script and
// description, and the maker run on it; the exit status, and what it wrote to standard error.
struct TMade {
    int status = -1;
    std::string errors;
};

TMade make_mission(const fs::path& work, const std::string& map) {
    fs::remove_all(work);
    const fs::path src = work / "src", out = work / "out";
    fs::create_directories(src);
    std::ofstream(src / "map.txt", std::ios::binary) << map;
    const fs::path demo = KELM_DEMO_MISSION_SOURCE;
    for (const char* name : {"main.src", "description.txt"})
        fs::copy_file(demo / name, src / name);
    const std::string command = std::string("'") + KELM_MKMISSION + "' '" + KELM_GAME_FOLDER +
                                "' '" + src.string() + "' '" + out.string() + "' +main 2>'" +
                                (work / "errors.txt").string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(work / "errors.txt")};
}

TEST(MissionMaker, KeepsTheMapsWindAndMicroLogic) {
    const fs::path work = fs::path(testing::TempDir()) / "mkmission_passes_through";
    std::string map = read_file(fs::path(KELM_DEMO_MISSION_SOURCE) / "map.txt");
    const std::string specs_end = "END_OF_SPECS\n";
    const size_t at = map.find(specs_end);
    ASSERT_NE(at, std::string::npos);
    map.insert(at + specs_end.size(), "\nRANDOMS\n"
                                      "  MICROLOGIC 2 417 23\n"
                                      "  WIND_TIME 3 5 9\n"
                                      "  WIND_STRENGTH 12.5 30.25 7.75\n"
                                      "  WIND_SCATTER 2.5\n"
                                      "END_OF_RANDOMS\n");
    const TMade made = make_mission(work, map);
    ASSERT_EQ(made.status, 0) << made.errors;

    kelm::mkmission::TPassedThrough passed;
    kelm::mkmission::WireKelmMkmission(passed);
    kelm::THeadlessGame rules(std::string(KELM_GAME_FOLDER) + "/", false);
    kelm::prepare_session(1);
    kelm::ResetGameFileHooks();
    kelm::reset_wind();
    kelm::load_map_as((work / "out").string() + "/", "map.bin2", true);

    EXPECT_EQ(passed.credits, 417);
    EXPECT_EQ(passed.first_unit, 23);
    int32_t x1 = 0, x = 0, x2 = 0;
    kelm::get_wind_time(x1, x, x2);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(x2, 9);
    double y1 = 0, y = 0, y2 = 0, scatter = 0;
    kelm::get_wind(y1, y, y2, scatter);
    EXPECT_EQ(y1, 12.5);
    EXPECT_EQ(y, 30.25);
    EXPECT_EQ(y2, 7.75);
    EXPECT_EQ(scatter, 2.5);
    fs::remove_all(work);
}

// A text map that never gives the map's size is refused in the reader's words, and nothing is
// made of it.
TEST(MissionMaker, RefusesAMapWithoutItsSize) {
    const fs::path work = fs::path(testing::TempDir()) / "mkmission_refuses";
    for (const char* map : {"", "MAIN_DEFINITIONS\nEND_OF_MAIN_DEFINITIONS\n"}) {
        const TMade made = make_mission(work, map);
        EXPECT_EQ(made.status, 2) << "map: " << map;
        EXPECT_NE(made.errors.find("kelm_mkmission: Map size expected"), std::string::npos)
            << made.errors;
        EXPECT_FALSE(fs::exists(work / "out" / "map.bin2"));
    }
    fs::remove_all(work);
}

} // namespace
