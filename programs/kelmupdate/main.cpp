// kelmupdate: the console updater of the game folder. "D" first waits a second (the program
// that started it is ending); "D C" is the hand-over of a self-update.
#include "console/console.h"
#include "platform/clock.h"
#include "platform/exe_image.h"
#include "platform/http.h"
#include "tools/updater/update_app.h"

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    try {
        const std::string own = kelm::platform::ExePath();
        if (argc > 1 && std::string(argv[1]) == "D") kelm::platform::Sleep(1000);
        if (argc > 2 && std::string(argv[2]) == "C") {
            kelm::updater::HandOverToParent(own);
            return 0;
        }
        // The authorities a test's own service is signed by, in place of the system's.
        if (const char* authorities = std::getenv("KELM_TRUSTED_AUTHORITIES"))
            kelm::platform::SetHttpTrustedAuthorities(authorities);
        std::string folder;
        if (const char* home = std::getenv("KELM_HOME"); home && *home)
            folder = home;
        else
            folder = std::filesystem::path(own).parent_path().string();
        if (folder.empty() || folder.back() != '/') folder += '/';
        kelm::TConsole console(kelm::TConsole::DetectMode());
        console.SetTitle("");
        kelm::updater::TQVUpdateApp app(console, folder, own);
        return app.Run();
    } catch (...) {
        return 1;
    }
}
