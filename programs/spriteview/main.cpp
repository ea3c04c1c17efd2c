// spriteview, the sprite viewer: shows the pictures of one sprite set file; a file given as the
// only argument is opened when the window first shows.
#include "pictures/colour_formats.h"
#include "programs/spriteview/view_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("spriteview");
    kelm::PixForm565 = true;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    kelm::TFrmMain window(args);
    window.show();
    return app.exec();
}
