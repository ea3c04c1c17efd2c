// shadowbake, the shadow caster: casts the shadow sets of depth sprite sets. The program folder
// is the game folder as the environment names it (KELM_HOME, else the program's own folder).
#include "platform/path.h"
#include "programs/shadowbake/manager_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("shadowbake");
    kelm::TFManager window(kelm::platform::DefaultGameDir(), {});
    window.show();
    return app.exec();
}
