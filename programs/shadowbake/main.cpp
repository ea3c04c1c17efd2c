// shadowbake, the shadow caster: casts the shadow sets of depth sprite sets. The program folder
// is the game folder as the environment names it (KELM_HOME, else the program's own folder). The
// rules database is read at start, through the game's archives, for the vehicle run's chassis.
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "platform/path.h"
#include "programs/content_tools/guarded_application.h"
#include "programs/shadowbake/manager_window.h"
#include "programs/wiring/core_wiring.h"
#include "rules/gameinit.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    // An error that escapes a command is shown in the standard error box, and the tool goes on.
    kelm::content::TGuardedApplication app(argc, argv, false);
    QApplication::setApplicationName("shadowbake");
    kelm::WireDiagnostics();
    kelm::WireGameFiles();
    std::string folder = kelm::platform::DefaultGameDir();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::vector<kelm::TChassisSets> chassis;
    try {
        kelm::SetExeDir(folder);
        kelm::GamePak = std::make_unique<kelm::TPak>("GamePak", "", "Data1");
        kelm::read_gameinit();
        chassis = kelm::chassis_of_rules(folder);
    } catch (const std::exception& e) {
        // The other runs need no rules: the window still opens, with no chassis to cast.
        QMessageBox::critical(nullptr, "shadowbake", QString::fromStdString(e.what()));
    }
    kelm::TFManager window(folder, std::move(chassis));
    window.show();
    return app.exec();
}
