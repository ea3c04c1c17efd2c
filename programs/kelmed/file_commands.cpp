// The main window's mission file commands: the mission browser, the wizard, Reset Map, the save
// commands with the Save As target chooser, the mission's preview picture, and the Help menu's
// outward links.
#include "core/archive/pak_stacks.h"
#include "core/startup/globals.h"
#include "core/startup/reg_tree.h"
#include "editor/campaign_test.h"
#include "editor/clipboard.h"
#include "editor/draw_switches.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/mission_files.h"
#include "editor/mission_preview.h"
#include "editor/mission_writer.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "programs/kelmed/areas_panel.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/mission_dialogs.h"
#include "programs/kelmed/mission_sources.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/qt_text.h"
#include "programs/kelmed/wizard.h"
#include "rules/game_data.h"
#include "sail/campaign/camp_save.h"
#include "sail/compiler/driver.h"
#include "session/mission/map_stream.h"

#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <filesystem>

namespace kelm {

// The project's bug tracker.
const char* const editor_bug_tracker_url = "https://kelmfront.org/bugs";

namespace {

// The mission's fog type stays the designer's choice for the saves; the editor shows the map
// without fog.
void editor_fog_off() {
    // When the fog is off already, the repaint is saved.
    if (druh_fogu == 1) return;
    druh_fogu = 1;
    draw_repaint();
}

} // namespace

// The dialogs and timers are children of the window and are made once, then used again for each
// command. The wizard reports a finished choice through `finish`, which leads to wizard_finish.
void TFEdMain::build_mission_file_items() {
    Wizard1 = MenuFiles->addAction("Wizard");
    connect(Wizard1, &QAction::triggered, this, [this] { Wizard1Click(); });
    IRestartMission = MenuFiles->addAction("&Reset Map");
    connect(IRestartMission, &QAction::triggered, this, [this] { IRestartMissionClick(); });
    open_mission_dialog = new TFOpenMission(prompts_, this);
    save_as_dialog = new TFSaveAs(prompts_, this);
    wizard = new TFrmWizard(prompts_, this);
    wizard->finish = [this](TNewMissionKind kind, TWizardCampaign wizard_campaign,
                            const std::string& name, int32_t x,
                            int32_t y) { wizard_finish(kind, wizard_campaign, name, x, y); };
    // The wizard greets the user once the window has settled at its size after the start.
    WizardTimer = new QTimer(this);
    WizardTimer->setInterval(1000);
    connect(WizardTimer, &QTimer::timeout, this, [this] { WizardTimerTimer(); });
    PreviewTimer = new QTimer(this);
    // Fires once per start, so opening a mission finishes first and the preview is then written
    // from the event loop, and only if the mission has none yet.
    PreviewTimer->setSingleShot(true);
    PreviewTimer->setInterval(100);
    connect(PreviewTimer, &QTimer::timeout, this, [this] { write_mission_preview(false); });
}

void TFEdMain::build_help_links(QMenu* help) {
    WorkshopSubmition1 = help->addAction("Workshop Submission");
    connect(WorkshopSubmition1, &QAction::triggered, this, [this] {
        prompts_.start_program(QCoreApplication::applicationDirPath() + "/kelmshop");
    });
    BugTracker1 = help->addAction("Bug Tracker");
    connect(BugTracker1, &QAction::triggered, this,
            [this] { prompts_.open_url(editor_bug_tracker_url); });
}

// Brings the window in line with whichever map is open now. It is called after a failed open too,
// so it must not assume that the new mission was read. The frame is drawn last, when the panel's
// size and the menus are up to date.
void TFEdMain::mission_changed() {
    // The clipboard's objects belong to the map it was copied from.
    clipboard_forget();
    const std::string warning = ensure_face_seed();
    if (!warning.empty()) prompts_.message("Warning", QString::fromStdString(warning));
    areas_panel->refresh_areas_grid();
    draw_repaint();
    ScreenPanelResize(true);
    UpdateCaption();
    UpdateMenus();
    update_menu_state();
    draw_frame();
}

void TFEdMain::IOpenMissionClick() {
    dialog_open();
    open_mission_dialog->prepare(Utf8Text(mission_name));
    const bool chosen = prompts_.run_dialog(*open_mission_dialog) == QDialog::Accepted &&
                        !open_mission_dialog->chosen().isEmpty();
    if (chosen) {
        const std::string name = open_mission_dialog->chosen().toStdString();
        try {
            editor_open_mission(name);
            editor_fog_off();
            // Reached only when the mission was opened, since an exception skips it; a mission
            // that fails to open is not remembered as the last one.
            if (EditorOpt) EditorOpt->WriteString("last_map", name);
            // Either of the two map files is enough; the warning appears only when both are
            // absent.
            const std::string folder = "Missions\\" + name + "\\";
            if (!DoesGamePakFileExist(folder + "map.bin") &&
                !DoesGamePakFileExist(folder + "map.bin2"))
                prompts_.message("Warning", "There is NO map.bin ! Please SAVE YOUR MAP NOW !!!");
        } catch (const std::exception& e) {
            prompts_.message("Error", Utf8Text(e.what()));
        }
    }
    // Runs after the error message as well, so the window shows the map that is open after the
    // failure.
    mission_changed();
    dialog_close();
    if (chosen && !mission_name.empty()) PreviewTimer->start();
}

void TFEdMain::WizardTimerTimer() {
    // The timer repeats, so until the window has had its second resize this just waits for the
    // next tick.
    if (resize_count < 2) return;
    // Stopped before the wizard is shown, or a tick during the dialog could open it a second time.
    WizardTimer->stop();
    Wizard1Click();
}

void TFEdMain::Wizard1Click() {
    wizard->prepare();
    prompts_.run_dialog(*wizard);
    // The wizard's choice to load a mission is only noted in `load_chosen`; the mission browser
    // opens here, after the wizard's dialog has returned.
    if (wizard->load_chosen) IOpenMissionClick();
}

void TFEdMain::wizard_finish(TNewMissionKind kind, TWizardCampaign wizard_campaign,
                             const std::string& name, int32_t x, int32_t y) {
    dialog_open();
    try {
        const std::string mission = new_mission(kind, wizard_campaign, name, x, y);
        // The name returned by new_mission is stored, not the `name` passed in, as the two need
        // not be equal.
        if (EditorOpt) EditorOpt->WriteString("last_map", mission);
        ground_gbi_file.clear();
    } catch (const std::exception& e) {
        prompts_.message("Error", Utf8Text(e.what()));
    }
    mission_changed();
    UpdateScrollBars();
    dialog_close();
}

void TFEdMain::IRestartMissionClick() {
    // mission_name is empty while no mission is open, and there is then nothing to read again.
    if (mission_name.empty()) return;
    dialog_open();
    try {
        // While a campaign save is chosen for testing, the mission starts again from it.
        if (selected_camp_save)
            editor_open_campaign_save(selected_camp_save->fname + ".txt", current_answer);
        else
            editor_open_mission(mission_name);
        editor_fog_off();
    } catch (const std::exception& e) {
        prompts_.message("Error", Utf8Text(e.what()));
    }
    mission_changed();
    dialog_close();
}

// Unlike the menu commands, this shows no message for a failed open: the exception goes on to the
// caller, after the window has been updated and a game that was running has been started again.
void TFEdMain::load_mission_for_compile(const std::string& name) {
    // Read before stop_game, because the flag has to tell whether the game ran at the time of the
    // call.
    const bool running = game_running;
    if (editor_procs.stop_game) editor_procs.stop_game();
    // The window follows the map that is open afterwards, whether the mission was read or not.
    const auto follow = [this, running] {
        mission_changed();
        if (running && editor_procs.run_game) editor_procs.run_game();
    };
    try {
        editor_open_mission(name);
        editor_fog_off();
    } catch (...) {
        follow();
        // Rethrown only after `follow`, so both ways out leave the window and the game in the same
        // state.
        throw;
    }
    follow();
}

// The map is written first. If that throws, neither the pages nor the preview are written, so a
// failed save does not replace the preview picture. The caption is updated in either case.
void TFEdMain::ISaveMapClick() {
    try {
        file_save();
        if (HEdit) save_mission_pages(*HEdit, mission_name, false);
        write_mission_preview(true);
    } catch (const std::exception& e) {
        prompts_.message("Error", Utf8Text(e.what()));
    }
    UpdateCaption();
}

// Serves both Save As and Save a Copy. The preview is written to the path of mission_name, not of
// `target`, so only Save As writes one.
void TFEdMain::ISaveMapAsClick(bool copy) {
    dialog_open();
    save_as_dialog->setWindowTitle(copy ? "Save a Copy" : "Save As");
    save_as_dialog->prepare(Utf8Text(mission_name));
    const bool save = prompts_.run_dialog(*save_as_dialog) == QDialog::Accepted;
    const std::string target = save_as_dialog->target().toStdString();
    // An accepted dialog with an empty target saves nothing, but the caption and menus are still
    // updated and dialog_close still matches dialog_open.
    if (save && !target.empty()) {
        try {
            if (copy) {
                file_save_copy(target);
                if (HEdit) save_mission_pages(*HEdit, target, true);
            } else {
                file_save_as(target);
                if (HEdit) save_mission_pages(*HEdit, target, false);
                write_mission_preview(true);
            }
        } catch (const std::exception& e) {
            prompts_.message("Error", Utf8Text(e.what()));
        }
    }
    UpdateCaption();
    UpdateMenus();
    dialog_close();
}

void TFEdMain::ICreateBackupClick() {
    try {
        file_create_backup();
    } catch (const std::exception& e) {
        prompts_.message("Error", Utf8Text(e.what()));
    }
}

// With `always` false a picture that exists is kept, as after opening a mission; saving passes
// true and replaces it. File system errors go into `failed` instead of being thrown, so a missing
// preview does not turn a good save into an error message.
void TFEdMain::write_mission_preview(bool always) {
    if (mission_name.empty()) return;
    const std::string path = mission_preview_path(mission_name);
    std::error_code failed;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failed);
    if (!always && std::filesystem::exists(path)) return;
    std::vector<uint32_t> pixels;
    // Without pixels the method leaves before a file is touched, and an old preview stays.
    if (!mission_preview_pixels(pixels)) return;
    QImage picture(mission_preview_width, mission_preview_height, QImage::Format_RGB32);
    // The pixels lie row by row without gaps. The high byte is set to 255 because Format_RGB32
    // expects it there.
    for (int32_t y = 0; y < mission_preview_height; ++y)
        for (int32_t x = 0; x < mission_preview_width; ++x)
            picture.setPixel(x, y, 0xFF000000u | pixels[size_t(y) * mission_preview_width + x]);
    // Written beside the old picture and moved in, so a failed write keeps the old one.
    const std::string temp = path + ".new";
    // The move happens only after a complete write. A successful rename also clears `failed`, so
    // an earlier error from making the folder no longer counts.
    if (picture.save(Utf8Text(temp), "PNG")) std::filesystem::rename(temp, path, failed);
    if (failed || !std::filesystem::exists(path)) std::filesystem::remove(temp, failed);
}

} // namespace kelm
