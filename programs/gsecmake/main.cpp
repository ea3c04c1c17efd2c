// gsecmake, the ground sector tool: cuts a map's ground picture into sectors, packs them and
// writes the ground sector file the game draws. The program folder is the game folder as the
// environment names it (KELM_HOME, else the program's own folder).
#include "pictures/colour_formats.h"
#include "platform/path.h"
#include "programs/content_tools/guarded_application.h"
#include "programs/gsecmake/main_window.h"

int main(int argc, char** argv) {
    kelm::content::TGuardedApplication app(argc, argv, false);
    QApplication::setApplicationName("gsecmake");
    // The tool works in 5-6-5 colours, the form of the file's palette.
    kelm::PixForm565 = true;
    std::string folder = kelm::platform::DefaultGameDir();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    kelm::TFrmMain window(folder);
    window.show();
    return app.exec();
}
