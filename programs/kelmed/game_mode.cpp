// The main window's test play: the loop step of its game timer, the two mode switches and the
// "Gam&e Mode" command.
#include "core/diag/debug_log.h"
#include "core/startup/app_exit.h"
#include "core/startup/globals.h"
#include "editor/background_refresh.h"
#include "editor/draw_switches.h"
#include "editor/editor_drawing.h"
#include "editor/editor_state.h"
#include "editor/mission_writer.h"
#include "editor/test_play.h"
#include "front/app_quit.h"
#include "front/dx_controls.h"
#include "front/game_screen.h"
#include "front/game_sound.h"
#include "front/startup_steps.h"
#include "kgui/kgui_desktop.h"
#include "map/fog_of_war.h"
#include "map/fog_state.h"
#include "map/sectors.h"
#include "map/view_rect.h"
#include "pictures/change_list.h"
#include "platform/clock.h"
#include "platform/display/window.h"
#include "programs/kelmed/colour_profile_windows.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/picture_commands.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_editor.h"
#include "programs/kelmed/tool_windows.h"
#include "programs/kelmed/unit_list_panel.h"
#include "rules/game_data.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace kelm {

namespace {

// EnterGameMode and LeaveGameMode each write druh_fogu first and call this straight after, so both
// fog calls run with the new value in place.
void displayed_fog_changed() {
    zmena_zobr_fogu();
    fog_trava_reset();
}

} // namespace

// Fills test_play_procs, the table through which the loop step reaches this window, the game's
// hooks and the screen. Several entries capture this as a plain pointer, so the table must not be
// run once the window is gone. Resetting test_play_state here drops whatever an earlier play left
// in it.
void TFEdMain::bind_test_play() {
    game_mode_proc = [this] { IGameModeClick(); };
    test_play_state = {};
    TTestPlayProcs& p = test_play_procs;
    p.clock_ms = [] { return platform::GetTickCount(); };
    p.game_tick = [] { return tick; };
    p.game_speed = [] { return current_speed; };
    p.enter_game_mode = [this] { EnterGameMode(); };
    p.leave_game_mode = [this] { LeaveGameMode(); };
    p.edit_frame = [this] { draw_frame(); };
    // The hook runs first, so the tool windows are handed tick as it stands after the game's own
    // step.
    p.do_game_tick = [this] {
        if (GameLoopHooks.DoGameTick) GameLoopHooks.DoGameTick();
        if (tool_windows) tool_windows->game_ticked(tick);
    };
    // The world of the test play is drawn by the editor's own drawing at the game window's size.
    p.do_draw_tick = [this] {
        if (GameLoopHooks.DoDrawTick) GameLoopHooks.DoDrawTick();
        draw_prepare();
        if (tool_windows) tool_windows->frame_drawn();
    };
    p.do_scroll_tick = [](int32_t ms) {
        if (GameLoopHooks.DoScrollTick) GameLoopHooks.DoScrollTick(ms);
    };
    p.ui_draw_tick = [] { UIDrawTick(); };
    p.idle_proc = [] { IdleProc(); };
    p.sound_tick = [] { sound_tick(); };
    p.game_paused = [] { return GamePaused; };
    p.request_game_window_repaint = [] {
        if (GameScreen && GameScreen->GameWindow) GameScreen->GameWindow->FullDrawCount = 2;
    };
    p.save_game = [](const std::string& name) {
        if (GameScreenCommandHooks.SaveGame) GameScreenCommandHooks.SaveGame(name);
    };
    p.log_tick_stats = [](const std::string& text) { DebugLog(LOG_TICKSTATS, text); };
}

// Each timer call measures the time since the previous one, serves a pending map change, then a
// request to edit, and last runs one loop step. The first call has just started its clock, so it
// passes on almost zero seconds.
void TFEdMain::GameTimerTimer() {
    if (!loop_clock_) {
        loop_clock_ = std::make_unique<QElapsedTimer>();
        loop_clock_->start();
    }
    // Nanoseconds to seconds: 16,000,000 ns gives 0.016.
    const double seconds = double(loop_clock_->nsecsElapsed()) / 1e9;
    loop_clock_->restart();
    // A script or the game screen asked for another map: it is played from its start.
    if (!change_map_request.empty()) {
        // The name is moved out and the request emptied before the start, so one request is served
        // once and a new one made while the map starts is kept for the next timer call.
        const std::string next = std::move(change_map_request);
        change_map_request.clear();
        if (editor_procs.stop_game) editor_procs.stop_game();
        // The exception is caught here because it must not travel up into Qt's event loop. After
        // the message the repaint and run_game below still follow.
        try {
            StartSingleGame(next);
        } catch (const std::exception& e) {
            prompts_.message("Error", QString::fromStdString(e.what()));
        }
        draw_repaint();
        UpdateScrollBars();
        if (editor_procs.run_game) editor_procs.run_game();
        return;
    }
    if (test_play_state.busy) return;
    // The game screen's request to edit (its command, the game's edit-mode key).
    if (to_edit_mode) {
        // Taken down at once so that it acts one time; in edit mode it is simply dropped.
        to_edit_mode = false;
        if (!edit_mode) want_edit = true;
    }
    // Stopping the timer prevents further calls, but the step of the present call still runs.
    if (stop_timer_request) GameTimer->stop();
    test_play_loop_step(seconds);
}

// Saves what LeaveGameMode needs to restore (the window state and the dummy ground switch), turns
// the editor's settings over to the play, then swaps the windows. edit_mode is already false when
// UpdateMenus runs, so the menus are set for the play.
void TFEdMain::EnterGameMode() {
    update_menu_state();
    // The mission's fog choice lives in druh_fogu during the play. With a choice of 2, druh_fogu
    // is 2 while playing; LeaveGameMode copies the value back and returns druh_fogu to 1 for
    // editing.
    druh_fogu = uint8_t(mission_fog_choice);
    displayed_fog_changed();
    sectors_update();
    // Must be read before showMinimized below, or leaving the play would restore a minimised
    // editor.
    saved_window_state_ = windowState();
    measure_hidden = !show_measure_game;
    test_play_state.next_tick_time = 0;
    if (HEdit) HEdit->hide();
    if (picture_commands) picture_commands->FConfigs->hide();
    edit_mode = false;
    // Remembered because the switch is turned off for the play; LeaveGameMode turns it back on
    // only if it was on here.
    dummy_ground_before_play_ = IDummyGroundMode->isChecked();
    if (dummy_ground_before_play_) {
        ground_set_image_mode(true);
        IDummyGroundMode->setChecked(!ground_image_mode);
    }
    // The game's window shows the world at its own size.
    if (HlavniOknoHW) SyncViewSize(HlavniOknoHW->Width(), HlavniOknoHW->Height());
    // Follows SyncViewSize so that the change list is set up with the view rectangle as that call
    // leaves it.
    chlist_init(mvr.dx, mvr.dy);
    draw_repaint();
    // The play starts asked for: an edit request left from before it (one the last play's loop
    // never took) does not end it at once.
    want_edit = false;
    to_edit_mode = false;
    UpdateMenus();
    showMinimized();
    if (HlavniOknoHW) {
        HlavniOknoHW->SetPosition(0, 0);
        HlavniOknoHW->SetVisible(true);
    }
    if (GameScreen && GameScreen->GameWindow) GameScreen->GameWindow->Show();
    // Drawing is allowed last, once both the system window and the GUI window have been shown.
    if (GameScreen) GameScreen->CanDraw = true;
}

// Undoes EnterGameMode in the editor's favour: fog, measure switch, tool windows, ground mode,
// menus, then the windows. edit_mode is set before the menus are updated, since they are refreshed
// for the mode now in force.
void TFEdMain::LeaveGameMode() {
    // The state of "save as" governs the other save commands. Plain saving also needs
    // mission_source_codes to be empty, and the combined save and backup follows plain saving.
    const bool save_as = ISaveMapAs->isEnabled();
    ISaveMap->setEnabled(save_as && mission_source_codes.empty());
    ISaveAMapCopy->setEnabled(save_as);
    ICreateBackup->setEnabled(save_as);
    SaveandBackup1->setEnabled(ISaveMap->isEnabled());
    // Copied back before the next line overwrites it, so a fog kind changed during the play
    // becomes the mission's choice.
    mission_fog_choice = druh_fogu;
    druh_fogu = 1;
    displayed_fog_changed();
    // The play moved, made and destroyed units.
    if (unit_list) unit_list->refresh_unit_list();
    GameImage->setCursor(Qt::ArrowCursor);
    edit_mode = true;
    measure_hidden = !show_measure_editor;
    // The editor window comes back only if its mark says it was open; the play hid it without
    // touching the mark.
    if (HEdit && window_marks.sail) HEdit->show();
    if (picture_commands) picture_commands->show_configs_if_marked();
    if (dummy_ground_before_play_) {
        ground_set_image_mode(false);
        IDummyGroundMode->setChecked(!ground_image_mode);
    }
    UpdateMenus();
    update_menu_state();
    if (HlavniOknoHW) {
        // With ScrHeight 768 the game's window is moved to y 767 and then hidden.
        HlavniOknoHW->SetPosition(0, ScrHeight - 1);
        HlavniOknoHW->SetVisible(false);
    }
    setWindowState(saved_window_state_);
    show();
    // The play had sized the view to the game's window, so the panel is measured again after the
    // editor is back and before the repaint.
    ScreenPanelResize(true);
    draw_repaint();
}

// Entering happens at once, while leaving just sets want_edit for the play's loop to act on, so
// the mode doesn't change in the middle of a step. The key states are cleared first so that no key
// held now still counts as held in the other mode.
void TFEdMain::IGameModeClick() {
    if (KGUIDesktop) std::fill(KGUIDesktop->FKeys.begin(), KGUIDesktop->FKeys.end(), false);
    if (edit_mode)
        EnterGameMode();
    else
        want_edit = true;
}

} // namespace kelm
