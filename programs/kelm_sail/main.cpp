// kelm_sail: the SAIL tool's main block.
#include "platform/process.h"
#include "tools/sail/sail_tool.h"

#include <cstdio>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        return kelm::RunSailTool({argv + 1, argv + argc}, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kelm::platform::kExitCrash;
    }
}
