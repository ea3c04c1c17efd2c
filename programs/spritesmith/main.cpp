// spritesmith, the sprite editor: a modder draws units and other sprites in it, layer by layer,
// with side colours, depth and attachment points, and writes the game's sprite sets. Its
// settings, recent files and backgrounds live in the program folder (KELM_HOME, else the
// program's own folder).
#include "platform/path.h"
#include "programs/content_tools/guarded_application.h"
#include "programs/spritesmith/main_window.h"
#include "programs/spritesmith/wiring.h"

#include <QApplication>

int main(int argc, char** argv) {
    // An error that escapes a command is shown in the standard error box, and the tool goes on.
    kelm::content::TGuardedApplication app(argc, argv, false);
    QApplication::setApplicationName("spritesmith");
    kelm::spritesmith::TFrmMain window(kelm::platform::DefaultGameDir());
    kelm::spritesmith::WireSpritesmith(window);
    window.show();
    if (argc > 1) window.OpenFile(argv[1]);
    return app.exec();
}
