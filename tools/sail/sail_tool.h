// kelm_sail, the mission makers' tool that runs SAIL scripts without the game:
//   kelm_sail run [--ticks N] [--seed S] [--max-steps M] [--world MISSION [--game F]] FILE...
//   kelm_sail compile --dir MISSION --sources "+main,-old" [--libs a,b] [--libdir DIR]
// run loads a compiled code.bin (or compiles SAIL sources, FILE.src, as the modules of one
// mission, writing nothing), runs the starting block at game tick 0 and then N more game ticks
// of script ticks, and writes each line the script writes to its script log to the output.
// Run-time errors and load errors go to the error stream; the exit code is then not 0.
// compile compiles a mission folder's sources and libraries and writes code.bin, crc.bin,
// output.txt and output.txt_lines.txt there.
//
// run --world MISSION [--game FOLDER] first loads the mission's map and units into a headless
// world (the game folder's archives: --game, else $KELM_HOME), so that the script's world
// built-ins act on it; each order message the script gives is written to the output as
// "order: <message>".
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kelm {

// The world the tool's scripts act on, which only the program can build; without these hooks
// --world is refused.
struct TSailToolHooks {
    // Loads the mission from the game folder into a fresh session seeded with seed; false with
    // the reason.
    std::function<bool(const std::string& game, const std::string& mission, int32_t seed,
                       std::string& error)>
        load_world;
    // The order messages the script gave since the last call, in order.
    std::function<std::vector<std::string>()> take_orders;
};
extern TSailToolHooks SailToolHooks;
#define KELM_SAIL_TOOL_HOOKS_FIELDS(X)                                                             \
    X(TSailToolHooks, load_world)                                                                  \
    X(TSailToolHooks, take_orders)

// 0 success, 1 the script reported errors or failed, 2 bad command line or unreadable file.
int RunSailTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace kelm
