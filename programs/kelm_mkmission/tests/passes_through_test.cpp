// The maker carries what a text map says of the wind and the micro-logic into the binary map the
// game loads: it runs the maker on the demo mission's source with such a section added, then loads
// the map it made.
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

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MissionMaker, KeepsTheMapsWindAndMicroLogic) {
    const fs::path work = fs::path(testing::TempDir()) / "mkmission_passes_through";
    fs::remove_all(work);
    const fs::path src = work / "src", out = work / "out";
    fs::create_directories(src);
    const fs::path demo = KELM_DEMO_MISSION_SOURCE;
    std::string map = read_file(demo / "map.txt");
    const std::string specs_end = "END_OF_SPECS\n";
    const size_t at = map.find(specs_end);
    ASSERT_NE(at, std::string::npos);
    map.insert(at + specs_end.size(), "\nRANDOMS\n"
                                      "  MICROLOGIC 2 417 23\n"
                                      "  WIND_TIME 3 5 9\n"
                                      "  WIND_STRENGTH 12.5 30.25 7.75\n"
                                      "  WIND_SCATTER 2.5\n"
                                      "END_OF_RANDOMS\n");
    std::ofstream(src / "map.txt", std::ios::binary) << map;
    for (const char* name : {"main.src", "description.txt"})
        fs::copy_file(demo / name, src / name);
    const std::string command = std::string("'") + KELM_MKMISSION + "' '" + KELM_GAME_FOLDER +
                                "' '" + src.string() + "' '" + out.string() + "' +main";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    kelm::mkmission::TPassedThrough passed;
    kelm::mkmission::WireKelmMkmission(passed);
    kelm::THeadlessGame rules(std::string(KELM_GAME_FOLDER) + "/", false);
    kelm::prepare_session(1);
    kelm::ResetGameFileHooks();
    kelm::reset_wind();
    kelm::load_map_as(out.string() + "/", "map.bin2", true);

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

} // namespace
