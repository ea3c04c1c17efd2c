// kelm_luaconsole: the game with the Lua developer window. The main block is the release game's
// (the modules start in their order, the decimal separator is fixed, the program waits two
// seconds, KelmInit runs the game's whole life) with a Qt application on the main thread for the
// window, which the start-up shows and which is closed (its notes saved) when the game ends.
#include "core/startup/command_line.h"
#include "core/startup/helpers.h"
#include "core/startup/kelm_init.h"
#include "core/startup/module_init.h"
#include "core/text/number_words.h"
#include "front/startup_steps.h"
#include "luawindow/frm_lua.h"
#include "pictures/pictures_module.h"
#include "platform/process.h"
#include "programs/kelm_luaconsole/wiring.h"
#include "programs/wiring/core_wiring.h"
#include "rules/unit_table.h"
#include "sound/oal_sound_system.h"

#include <QApplication>
#include <clocale>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    kelm::SetParams(argc, argv);
    // The logs and crash reports know their folder before the core's start opens the logs (the
    // wiring below binds the same with the rest).
    kelm::WireDiagnostics();
    // Qt takes the user's locale for the whole process; the game's texts and numbers rely on the
    // one it had, so it is put back at once.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::setlocale(LC_ALL, locale.c_str());
    QApplication::setQuitOnLastWindowClosed(false);
    kelm::CoreModuleInitialization();
    // The unit model's start: its tables empty, its scratch units made, the random generator
    // seeded from the clock.
    kelm::units_startup();
    kelm::OALInitialization();
    kelm::WireKelmLuaconsole();
    kelm::SetDotDecimalSeparator();
    for (int i = 0; i < 20; ++i)
        kelm::CauseWait(100);
    kelm::KelmInit();
    if (kelm::FrmLua) {
        const std::unique_ptr<kelm::TFrmLua> window(kelm::FrmLua);
        window->close();
    }
    kelm::FrontModuleFinalization();
    // Layers and sprite sets never freed show in the debug log while it is still open.
    kelm::PicturesModuleFinalization();
    kelm::OALFinalization();
    kelm::CoreModuleFinalization();
    return kelm::platform::kExitNormal;
}
