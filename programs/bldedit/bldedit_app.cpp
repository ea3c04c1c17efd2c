/*
 * Brings the editor up in two steps and takes it down again. ChooseMod must come first, as it sets
 * up the archives that Start reads through.
 */
#include "programs/bldedit/bldedit_app.h"

#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/exception.h"
#include "programs/bldedit/form_select_mod.h"
#include "rules/gameinit.h"

namespace kelm {

TBldEditApp::TBldEditApp(std::string programFolder) : folder_(std::move(programFolder)) {}

TBldEditApp::~TBldEditApp() {
    // The window goes first because it works on Model and Effects by reference; the archives go
    // last.
    Window.reset();
    Effects.clear();
    Model = TBldModel{};
    free_gameinit();
    FreeGamePaks();
}

bool TBldEditApp::ChooseMod(const std::function<bool(TFrmSelectMod&)>& choose) {
    SetExeDir(folder_);
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    TFrmSelectMod dialog(folder_);
    if (!choose(dialog) || dialog.ChosenFolder().empty()) return false;
    mod_ = dialog.ChosenFolder();
    modName_ = dialog.ChosenName();
    return true;
}

TForm1& TBldEditApp::Start(std::vector<std::string> args) {
    std::string failed;
    if (!LoadEffects(Effects, failed)) throw Exception("error in efects(" + failed + ")");
    read_gameinit();
    // Needs the table read_gameinit has just filled, and the window needs the result.
    Model.TakeRules();
    Window = std::make_unique<TForm1>(folder_, mod_, modName_, Model, Effects, std::move(args));
    return *Window;
}

} // namespace kelm
