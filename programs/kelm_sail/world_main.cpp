// kelm_sail_world: the SAIL tool with the headless world its scripts act on, which kelm_sail
// starts for run.
#include "platform/process.h"
#include "programs/kelm_sail/wiring.h"
#include "programs/kelm_sail/world.h"
#include "tools/sail/sail_tool.h"

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        kelm::sailtool::WireKelmSail();
        const int code = kelm::RunSailTool({argv + 1, argv + argc}, std::cout, std::cerr);
        kelm::sailtool::close_world();
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kelm::platform::kExitCrash;
    }
}
