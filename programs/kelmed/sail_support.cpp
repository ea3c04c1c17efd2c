// The main window's SAIL commands and the debugger's place in test play.
#include "programs/kelmed/sail_support.h"

#include "editor/editor_state.h"
#include "editor/mission_writer.h"
#include "editor/test_play.h"
#include "editor/unit_placement.h"
#include "map/map_geometry.h"
#include "platform/path.h"
#include "programs/kelmed/compile_progress.h"
#include "programs/kelmed/editor_windows.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/qt_text.h"
#include "programs/kelmed/sail_compile.h"
#include "programs/kelmed/sail_debugger.h"
#include "programs/kelmed/sail_editor.h"
#include "programs/kelmed/sail_ide_dialogs.h"
#include "programs/kelmed/sail_lists.h"
#include "rules/game_data.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/debug_marks.h"

#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

namespace kelm {

namespace {

// "Mission will be restarted before running" with OK and Cancel; true for OK.
bool restart_confirmed(TEditorPrompts& prompts, QWidget* owner) {
    QMessageBox box(QMessageBox::Question, "Confirm", "Mission will be restarted before running",
                    QMessageBox::Ok | QMessageBox::Cancel, owner);
    return prompts.run_dialog(box) == QMessageBox::Ok;
}

bool stands_at_mark(const tmythread* t) {
    return t && t->running && t->waiting.typ == no_event;
}

// Shows the source line of the thread's next instruction in its module's page.
void show_thread_line(TFHEdit& ide, const tmythread& t) {
    ide.GotoModuleLine(Utf8Text(module_file_name(cell_module(t.counter))), cell_line(t.counter));
}

// The index of the module entry named as the active page, or -1.
int active_entry(const TFHEdit& ide) {
    const std::string name = ide.GetActivePageName().toStdString();
    for (size_t i = 0; i < mission_source_codes.size(); ++i)
        if (mission_source_codes[i] == name) return int(i);
    return -1;
}

} // namespace

void sail_run(TFEdMain& main) {
    TFHEdit& ide = *main.HEdit;
    // A page changed since the last save makes the code out of date whatever the files' dates
    // say: a save in the same two seconds as the compile leaves code.bin looking current.
    bool edited = false;
    for (int page = 0; page < ide.GetFileCount(); ++page)
        edited = edited || ide.GetEditor(page)->GetModified();
    ide.SaveAll();
    if (!compiled || edited || !actual_bin_code_exists(game_compile_setup())) {
        if (started) {
            if (!restart_confirmed(main.prompts(), &main)) return;
            main.IRestartMissionClick();
        } else {
            compile_mission_from_ide(ide, main.prompts(), main.Progress);
        }
    }
    if (!compiled) return;
    main.Debug->ApplyBreakpoints();
    main.Debug->RunClick();
}

void sail_trace(TFEdMain& main) {
    tmythread* t = breaked;
    if (t && t->running) {
        // A step by instruction or by source line, as the debugger's Trace Source box says.
        trace_step(main.Debug->trace_source);
        if (stands_at_mark(t)) show_thread_line(*main.HEdit, *t);
        main.Debug->UpdateView();
    }
    if (t && t->running && t->waiting.typ != no_event) {
        show_thread_line(*main.HEdit, *t);
        if (mark_at(t->counter) == mark_none) set_mark(t->counter, mark_temporary);
    }
}

void sail_compile(TFEdMain& main) {
    TFHEdit& ide = *main.HEdit;
    // The pages are saved first, also when the restart is then declined.
    ide.SaveAll();
    if (!started) {
        compile_mission_from_ide(ide, main.prompts(), main.Progress);
        return;
    }
    if (!restart_confirmed(main.prompts(), &main)) return;
    // The page and place the user was at come back after the map is read again.
    int column = 0, row = 0;
    QString file;
    if (const TMyEdit* e = ide.GetActiveEditor()) {
        e->GetCursorPos(column, row);
        file = e->GetFileName();
    }
    main.IRestartMissionClick();
    for (int page = 0; !file.isEmpty() && page < ide.GetFileCount(); ++page) {
        if (ide.GetEditor(page)->GetFileName() != file) continue;
        ide.SetActivePage(page);
        ide.GetEditor(page)->SetCursorPos(column, row);
        break;
    }
    compile_mission_from_ide(ide, main.prompts(), main.Progress);
}

void sail_program_reset(TFEdMain& main) {
    main.HEdit->SaveAll();
    main.IRestartMissionClick();
    if (compiled) main.Debug->RunClick();
}

void sail_focus_hex(TFEdMain& main) {
    const TMyEdit* e = main.HEdit->GetActiveEditor();
    if (!e) return;
    int x = -1, y = -1;
    e->GetNumbersAtCursor(x, y);
    if (invalid_hex(x, y)) return;
    flash_hex_x = x;
    flash_hex_y = y;
    flash_count = 30;
    main.centre_view_on(x, y);
}

void sail_save_all(TFEdMain& main) {
    if (mission_name.empty()) return;
    TFHEdit& ide = *main.HEdit;
    const std::string folder = mission_folder(mission_name);
    ide.SetDefaultExt(".src");
    ide.SetDefaultDir(Utf8Text(folder));
    for (size_t i = 0; i < mission_source_codes.size(); ++i) {
        // Each module's page is the one named after its entry: a page left open when its
        // module was removed is no module's and is never written over another module's file.
        const QString entry = Utf8Text(mission_source_codes[i]);
        int at = -1;
        for (int page = 0; page < ide.GetFileCount() && at < 0; ++page)
            if (ide.Pages->tabText(page) == entry) at = page;
        if (at < 0) continue;
        TMyEdit* page = ide.GetEditor(at);
        const QString target = Utf8Text(folder + module_file_name(int32_t(i)));
        if (!page->GetModified() && page->GetFileName() == target) continue;
        if (!ide.SavedFile(at, target)) main.prompts().message("Error", "Cannot write " + target);
        // A page saved under a new file name keeps the module entry as its name.
        ide.Pages->setTabText(at, entry);
    }
    try {
        save_sources_list(folder);
    } catch (const std::exception& e) {
        main.prompts().message("Error", Utf8Text(e.what()));
    }
}

void sail_new_module(TFEdMain& main) {
    TFHEdit& ide = *main.HEdit;
    if (!ide.NewFile(QString(), int(mission_source_codes.size()))) return;
    const std::string entry = "+" + ide.GetActivePageName().toStdString();
    ide.SetActivePageName(Utf8Text(entry));
    mission_source_codes.push_back(entry);
    if (!mission_name.empty() && platform::FileExists(mission_folder(mission_name) + "map.txt")) {
        try {
            save_mission(mission_name, true);
        } catch (const std::exception& e) {
            main.prompts().message("Error", Utf8Text(e.what()));
        }
    }
}

void sail_rename_module(TFEdMain& main) {
    TFHEdit& ide = *main.HEdit;
    if (!ide.GetActiveEditor()) return;
    const int entry = active_entry(ide);
    if (entry >= 0) {
        const std::string old = mission_source_codes[size_t(entry)];
        const QString answer =
            main.prompts().query("Input new File Name", "File name", Utf8Text(old.substr(1)));
        if (answer.isEmpty()) return;
        const std::string renamed = old.substr(0, 1) + answer.toStdString();
        ide.GetActiveEditor()->SetFileName(answer);
        ide.SetActivePageName(Utf8Text(renamed));
        mission_source_codes[size_t(entry)] = renamed;
    }
    sail_save_all(main);
}

void sail_remove_module(TFEdMain& main) {
    TFHEdit& ide = *main.HEdit;
    const int entry = active_entry(ide);
    if (entry >= 0) {
        mission_source_codes.erase(mission_source_codes.begin() + entry);
        // The module's own page, also when a page left open before stands in front of it.
        ide.CloseFile(ide.GetActivePageIndex());
    }
    sail_save_all(main);
}

void sail_toggle_module_page(TFEdMain& main) {
    TFHEdit& ide = *main.HEdit;
    std::string name = ide.GetActivePageName().toStdString();
    // Library pages ("*name*") are never modules.
    if (name.empty() || name[0] == '*') return;
    const bool marked = name[0] == '+' || name[0] == '-';
    if (!marked) name = "+" + name;
    const auto entry = std::find(mission_source_codes.begin(), mission_source_codes.end(), name);
    if (entry != mission_source_codes.end()) {
        // A mark just added stays "+"; one the page had is turned over.
        if (marked) name[0] = name[0] == '+' ? '-' : '+';
        *entry = name;
    } else if (std::find(mission_libary_source_codes.begin(), mission_libary_source_codes.end(),
                         name.substr(1)) != mission_libary_source_codes.end()) {
        name = name.substr(1);
    } else {
        mission_source_codes.push_back(name);
    }
    ide.SetActivePageName(Utf8Text(name));
}

void refresh_includes_list(TFHEdit& ide) {
    ide.IncludesList->clear();
    for (const std::string& library : mission_libary_source_codes)
        ide.IncludesList->addItem(Utf8Text(library));
}

namespace {

void save_library_list(TFEdMain& main) {
    try {
        save_library_sources_list(mission_folder(mission_name));
    } catch (const std::exception& e) {
        main.prompts().message("Error", Utf8Text(e.what()));
    }
}

} // namespace

void sail_add_include(TFEdMain& main) {
    if (mission_name.empty()) return;
    main.AddIncludes->Execute();
    const std::string name = main.AddIncludes->SelectedName().toStdString();
    if (!main.AddIncludes->Chosen || !plain_source_name(name)) return;
    if (std::find(mission_libary_source_codes.begin(), mission_libary_source_codes.end(), name) !=
        mission_libary_source_codes.end())
        return;
    mission_libary_source_codes.push_back(name);
    save_library_list(main);
    TFHEdit& ide = *main.HEdit;
    const std::string path = library_path(game_compile_setup(), name);
    if (ide.LoadFile(Utf8Text(path)))
        ide.SetActivePageName(Utf8Text("*" + name + "*"));
    else
        main.prompts().message("Error", Utf8Text("Library source code '" + path + "' not found"));
    refresh_includes_list(ide);
}

void sail_remove_include(TFEdMain& main) {
    TFHEdit& ide = *main.HEdit;
    const QListWidgetItem* item = ide.IncludesList->currentItem();
    if (!item) return;
    const std::string name = item->text().toStdString();
    const auto at =
        std::find(mission_libary_source_codes.begin(), mission_libary_source_codes.end(), name);
    if (at == mission_libary_source_codes.end()) return;
    mission_libary_source_codes.erase(at);
    for (int page = 0; page < ide.GetFileCount(); ++page)
        if (ide.Pages->tabText(page) == Utf8Text("*" + name + "*")) {
            ide.CloseFile(page);
            break;
        }
    save_library_list(main);
    refresh_includes_list(ide);
}

void build_list_menu(TFEdMain& main) {
    // A list goes in at the cursor of the active page; without a page nothing happens.
    auto list_item = [&main](const char* caption, std::function<std::string()> text) {
        QAction* item = main.MenuSail->addAction(caption);
        QObject::connect(item, &QAction::triggered, &main, [&main, text = std::move(text)] {
            TMyEdit* e = main.HEdit->GetActiveEditor();
            if (!e) return;
            e->InsertText(Utf8Text(text()));
            main.HEdit->show();
        });
    };
    list_item("&List of Buildings", [] { return building_list_text(ktery_hrac); });
    list_item("List of C&haracters", [] { return character_list_text(); });
    list_item("List of S&ources", [] { return source_list_text(); });
    list_item("&Base Positions", [] { return base_positions_text(ktery_hrac); });
    main.ISetOfPoints = main.MenuSail->addAction("&Set of Points on Ctrl+Shift+Click");
    main.ISetOfPoints->setCheckable(true);
}

void build_debug_menu(TFEdMain& main) {
    QMenu* windows = new QMenu("&Windows", &main);
    main.menuBar()->insertMenu(main.MenuHelp->menuAction(), windows);
    main.IWinDebug = windows->addAction("De&bug Visible");
    main.IWinDebug->setCheckable(true);
    QObject::connect(main.IWinDebug, &QAction::toggled, &main, [&main](bool on) {
        main.Debug->setVisible(on);
        if (on) main.Debug->Activated();
    });
    main.IWinDebug->setChecked(main.window_marks.debug);
}

void bind_sail_support(TFEdMain& main) {
    main.Debug = new TFDebug(main.prompts(), *main.HEdit, &main);
    main.Progress = new TFProgress(main.prompts(), &main);
    main.Debug->debug_run_proc = [&main] {
        if (edit_mode) main.EnterGameMode();
    };
    TSailCommandHooks& h = sail_command_hooks;
    h.run = [&main] { sail_run(main); };
    h.compile = [&main] { sail_compile(main); };
    h.trace = [&main] { sail_trace(main); };
    h.program_reset = [&main] { sail_program_reset(main); };
    h.focus_hex = [&main] { sail_focus_hex(main); };
    h.new_module = [&main] { sail_new_module(main); };
    h.rename_module = [&main] { sail_rename_module(main); };
    h.save_all = [&main] { sail_save_all(main); };
    h.remove_module = [&main] { sail_remove_module(main); };
    h.breakpoint_changed = [&main] { main.Debug->ApplyBreakpoints(); };
    h.page_right_click = [&main](int, const QPoint&) { sail_toggle_module_page(main); };
    QObject::connect(main.HEdit->AddInclude, &QPushButton::clicked, &main,
                     [&main] { sail_add_include(main); });
    QObject::connect(main.HEdit->RemoveInclude, &QPushButton::clicked, &main,
                     [&main] { sail_remove_include(main); });
    // The commands and procedures reach this window only while it lives.
    QObject::connect(&main, &QObject::destroyed, [] {
        sail_command_hooks = {};
        test_play_procs.breakpoint_pending = nullptr;
        test_play_procs.show_breakpoint = nullptr;
    });
    // A thread standing at a mark ends the tick's run: editing comes back with the debugger and
    // the page at the thread's line.
    test_play_procs.breakpoint_pending = [] { return stands_at_mark(breaked); };
    test_play_procs.show_breakpoint = [&main] {
        if (!breaked) return;
        show_thread_line(*main.HEdit, *breaked);
        main.IWinDebug->setChecked(true);
        main.Debug->show();
        main.Debug->raise();
        main.Debug->activateWindow();
        main.Debug->Activated();
    };
}

} // namespace kelm
