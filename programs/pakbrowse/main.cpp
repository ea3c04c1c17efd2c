// pakbrowse, the archive browser: a window onto ".qvp" archives; the first argument names an
// archive to open at the start.
#include "platform/path.h"
#include "programs/pakbrowse/main_window.h"
#include "programs/pakbrowse/prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("pakbrowse");
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    kelm::TQtBrowserPrompts prompts;
    kelm::TFrmMain window(kelm::platform::ExecutableDir(), prompts, args);
    window.show();
    return app.exec();
}
