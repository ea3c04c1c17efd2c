// spriteview, the sprite viewer: shows the pictures of one sprite set file; a file given as the
// only argument is opened when the window first shows.
#include "pictures/colour_formats.h"
#include "programs/content_tools/guarded_application.h"
#include "programs/spriteview/view_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    // An error that escapes a command is shown in the standard error box, and the tool goes on.
    kelm::content::TGuardedApplication app(argc, argv, false);
    QApplication::setApplicationName("spriteview");
    kelm::PixForm565 = true;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    kelm::TFrmMain window(args);
    window.show();
    return app.exec();
}
