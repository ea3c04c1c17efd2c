// qvppak: the console packer's main block.
#include "platform/process.h"
#include "tools/archive/pending_temp.h"
#include "tools/archive/qvppak_app.h"

#include <cstdio>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    try {
        std::string message;
        int code = 0;
        {
            kelm::TConsole con(kelm::TConsole::DetectMode());
            // After the screen's own handlers, so that both run on Ctrl+C or a kill.
            kelm::InstallPendingTempCleanup();
            const std::vector<std::string> args(argv + 1, argv + argc);
            code = kelm::RunQvppak(con, kelm::ParseQvppakCommandLine(args), message);
        }
        if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
        return code;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kelm::platform::kExitCrash;
    }
}
