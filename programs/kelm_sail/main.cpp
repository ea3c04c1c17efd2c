// kelm_sail: the SAIL tool's main block. Compiling needs nothing of the world the scripts act
// on, so this program links the compiler alone and starts without loading the game's libraries
// (windows, sound); run goes on in kelm_sail_world beside it, the tool with the headless world.
#include "platform/path.h"
#include "platform/process.h"
#include "platform/spawn.h"
#include "programs/kelm_sail/compiler_wiring.h"
#include "tools/sail/sail_tool.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Every hook the tool uses, set in one place (programs/kelm_sail/compiler_wiring.cpp).
    kelm::sailtool::WireKelmSailCompiler();
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (!args.empty() && args[0] == "run") {
            std::vector<std::string> world{kelm::platform::ExecutableDir() + "kelm_sail_world"};
            world.insert(world.end(), args.begin(), args.end());
            const std::string error = kelm::platform::ReplaceProcess(world);
            std::fprintf(stderr, "kelm_sail: cannot start %s: %s\n", world[0].c_str(),
                         error.c_str());
            return kelm::platform::kExitFatal;
        }
        return kelm::RunSailTool(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kelm::platform::kExitCrash;
    }
}
