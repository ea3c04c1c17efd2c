// The editor's start.
#include "programs/kelmed/editor_app.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/sound/sound_paks.h"
#include "core/startup/global_init.h"
#include "core/startup/lang_load.h"
#include "core/startup/language_choice.h"
#include "core/startup/profile.h"
#include "core/text/errors.h"
#include "core/text/lang_texts.h"
#include "editor/draw_switches.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/mods.h"
#include "platform/path.h"
#include "programs/kelmed/about_texts.h"
#include "programs/kelmed/editor_windows.h"
#include "programs/kelmed/game_start.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/splash.h"
#include "rules/unit_table.h"

#include <QApplication>
#include <QLocale>
#include <filesystem>

namespace kelm {

TEditorApp::TEditorApp(std::string game_folder, TEditorPrompts& prompts)
    : game_folder_(std::move(game_folder)), prompts_(prompts) {}

TEditorApp::~TEditorApp() {
    main_.reset();
    texts_.reset();
    splash_.reset();
    create_.reset();
    engine_.reset();
}

bool TEditorApp::choose_mod() {
    const std::string mods = game_folder_ + "mods/";
    platform::CreateDirectories(mods);
    create_ = std::make_unique<TFrmCreateMod>(game_folder_, prompts_);
    if (!mods_ini_exists(mods)) prompts_.run_dialog(*create_);
    TFrmSelectMod select(game_folder_, prompts_, *create_);
    prompts_.run_dialog(select);
    if (select.close_requested || select.chosen.empty()) return false;
    ModDir = select.chosen;
    // The mod's folder becomes the current folder and the first-searched archive; the editor
    // never mounts the mod's packed game archive.
    std::error_code failed;
    std::filesystem::current_path(mods + ModDir, failed);
    if (failed)
        throw EInOutError("Cannot enter the mod's folder " + mods + ModDir + ": " +
                          failed.message());
    GamePak_Dir = std::make_unique<TPak>("GamePak", "mods/" + ModDir, "");
    UseMod = true;
    start_mod();
    return true;
}

void TEditorApp::start_mod() {
    // The mod's sound archives as the sound system opens them, its extra archives, the language
    // of its texts, then the command panel and the particle scripts made again for it.
    ReplaceModSoundPaks();
    if (AddModQVPsHook) AddModQVPsHook(ModDir);
    FindInstalledLang();
    FindLang();
    InitLang();
    // The mod's texts may name the minerals otherwise.
    LangReadMineralNames();
    // The profile last used in the mod's profile group: its campaign saves are the ones test
    // play runs on from.
    ProfilesPath = ExeDir + "UserProfiles\\";
    SwitchToStoredProfile();
    mod_chosen = true;
    if (CommPanelInitHook) CommPanelInitHook();
    if (CustomParticleLuaHook) CustomParticleLuaHook();
}

bool TEditorApp::start(const std::vector<std::string>& words) {
    // The unit model's start: its tables empty, its scratch units made, the random generator
    // seeded from the clock; then the game's modules the editor runs.
    units_startup();
    init_editor_game_modules();
    QLocale::setDefault(QLocale::c());
    reset_draw_switches();
    QApplication::setApplicationName("Kelmfront Ed");
    engine_ = std::make_unique<TEditorEngine>(game_folder_);
    texts_ = std::make_unique<TFrmTexts>();
    if (!choose_mod()) return false;
    splash_ = std::make_unique<TFrmSplash>(game_folder_);
    splash_->show();
    QApplication::processEvents();
    main_ = std::make_unique<TFEdMain>(prompts_);
    create_editor_windows(*main_, game_folder_);
    if (!main_->StartUp(words)) return false;
    main_->showMaximized();
    splash_->hide();
    main_->update_menu_state();
    return true;
}

} // namespace kelm
