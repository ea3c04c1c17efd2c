// rockedit, the stone editor: the hex shapes and picture offsets of the environment kinds of the
// game installation it runs in, written to its "data/gameinit/env_shapes.txt". The program
// folder is the game folder as the environment names it (KELM_HOME, else the program's own).
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "platform/path.h"
#include "programs/content_tools/guarded_application.h"
#include "programs/rockedit/rock_form.h"
#include "programs/rockedit/wiring.h"
#include "rules/gameinit.h"

#include <QMessageBox>

int main(int argc, char** argv) {
    kelm::content::TGuardedApplication app(argc, argv, false);
    // Every hook the editor uses, set in one place (programs/rockedit/wiring.cpp).
    kelm::WireRockedit();
    QApplication::setApplicationName("rockedit");
    std::string folder = kelm::platform::DefaultGameDir();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    try {
        kelm::SetExeDir(folder);
        kelm::GamePak = std::make_unique<kelm::TPak>("GamePak", "", "Data1");
        kelm::read_gameinit();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "rockedit", QString::fromStdString(e.what()));
        return 1;
    }
    kelm::rock::TForm1 window(folder);
    window.show();
    return app.exec();
}
