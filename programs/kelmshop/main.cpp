// kelmshop, the workshop uploader: one wizard window that publishes a mod of the game folder
// ($KELM_HOME, else the program's own) as a workshop item, or sends a new version of it.
#include "platform/path.h"
#include "programs/kelmshop/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Kelmfront Workshop");
    std::string folder = kelm::platform::DefaultGameDir();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    kelm::TFrmMain window(folder);
    window.show();
    return app.exec();
}
