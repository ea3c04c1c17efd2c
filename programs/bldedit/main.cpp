// bldedit, the building graphics editor: lays out the phases and effect points of every building
// kind of a mod and writes its animation configuration and the game's building animation file.
// The program folder is the game folder as the environment names it (KELM_HOME, else the
// program's own folder). Any error shows its box and ends the program.
#include "pictures/colour_formats.h"
#include "platform/path.h"
#include "programs/bldedit/bldedit_app.h"
#include "programs/bldedit/form_select_mod.h"
#include "programs/bldedit/wiring.h"
#include "programs/content_tools/guarded_application.h"

#include <QMessageBox>

int main(int argc, char** argv) {
    kelm::content::TGuardedApplication app(argc, argv, true);
    // Every hook the editor uses, set in one place (programs/bldedit/wiring.cpp).
    kelm::WireBldedit();
    QApplication::setApplicationName("bldedit");
    kelm::PixForm565 = true;
    std::string folder = kelm::platform::DefaultGameDir();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        kelm::TBldEditApp editor(folder);
        if (!editor.ChooseMod([](kelm::TFrmSelectMod& d) { return d.exec() == QDialog::Accepted; }))
            return 0;
        kelm::TForm1& window = editor.Start(args);
        window.show();
        return app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "bldedit", QString::fromStdString(e.what()));
        return 1;
    }
}
