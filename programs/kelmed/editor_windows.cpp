// The windows made after the main window and the SAIL editor's wiring.
#include "programs/kelmed/editor_windows.h"

#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/mission_writer.h"
#include "programs/kelmed/compile_progress.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_compile.h"
#include "programs/kelmed/sail_debugger.h"
#include "programs/kelmed/sail_editor.h"
#include "programs/kelmed/sail_ide_dialogs.h"
#include "programs/kelmed/sail_support.h"
#include "sail/compiler/driver.h"

#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace kelm {

// Creates the SAIL editor window and its helper dialogs and ties them to the main window through
// callbacks, menus and a tool button. create_editor_windows drives the order: the window, its
// event callbacks, bind_sail_support, the command menus, then the copies of those menus for the
// SAIL editor's own menu bar. The commands come from this global: the menus take them once while
// being built, whereas the page and breakpoint callbacks look them up at each event. The click
// handlers of TFEdMain use HEdit and CompileAllResults, so they need create_editor_windows to have
// run.
TSailCommandHooks sail_command_hooks;

// The copy is a snapshot: caption, shortcut, enabled and visible state are read once, so a later
// change to a source item does not reach its copy. Call this after the source menu is complete.
void copy_menu_items(const QMenu& source, QMenu& target) {
    for (QAction* item : source.actions()) {
        if (item->isSeparator()) {
            target.addSeparator();
            continue;
        }
        QAction* copy = target.addAction(item->text());
        copy->setShortcut(item->shortcut());
        copy->setEnabled(item->isEnabled());
        copy->setVisible(item->isVisible());
        // The click is passed on to the source item instead of its command being copied, so
        // whatever is connected to the source runs. With the source as receiver, Qt drops the
        // connection when either action is destroyed.
        QObject::connect(copy, &QAction::triggered, item, &QAction::trigger);
    }
}

namespace {

// An item of the main window's SAIL pop-up menus running its command.
QAction* sail_item(QMenu* menu, const char* caption, const char* keys,
                   const std::function<void()>& command) {
    QAction* item = menu->addAction(caption, QKeySequence(keys));
    // Decided once, from the command as it is now: with h.trace empty, "&Trace" is greyed out, and
    // setting the hook afterwards does not enable it.
    item->setEnabled(bool(command));
    // The command is captured by value, so the item keeps its own copy and does not depend on the
    // hook or temporary it was built from.
    QObject::connect(item, &QAction::triggered, menu, [command] {
        if (command) command();
    });
    return item;
}

// The main window's module and command menus, which the SAIL editor's menu bar gets copies of.
void build_sail_menus(TFEdMain& main) {
    const TSailCommandHooks& h = sail_command_hooks;
    main.HEditMenuCommands = new QMenu("Commands", &main);
    sail_item(main.HEditMenuCommands, "&Run", "F9", h.run);
    // Without the SAIL support's own command, Compile saves the pages and compiles here.
    TFHEdit* ide = main.HEdit;
    // The pointers are taken into locals because the lambda outlives this function and captures
    // them by value. main.HEdit and main.Progress are read here, so both must be set before the
    // menus are built.
    TEditorPrompts* ide_prompts = &main.prompts();
    TFProgress* progress = main.Progress;
    // This item is enabled whether or not the hook is set, since the fallback lambda is a
    // non-empty function.
    sail_item(main.HEditMenuCommands, "&Compile", "Ctrl+F9",
              h.compile ? h.compile : std::function<void()>([ide, ide_prompts, progress] {
                  compile_mission_from_ide(*ide, *ide_prompts, progress);
              }));
    sail_item(main.HEditMenuCommands, "&Trace", "F8", h.trace);
    sail_item(main.HEditMenuCommands, "&Program Reset", "Ctrl+F2", h.program_reset);
    sail_item(main.HEditMenuCommands, "&Focus hex", "Ctrl+H", h.focus_hex);

    main.HEditMenuFile = new QMenu("File", &main);
    sail_item(main.HEditMenuFile, "&New module", "", h.new_module);
    sail_item(main.HEditMenuFile, "&Rename module", "", h.rename_module);
    main.HEditMenuFile->addSeparator();
    TFHEdit* edit = main.HEdit;
    TEditorPrompts* prompts = &main.prompts();
    sail_item(main.HEditMenuFile, "&Save Module", "F2", [edit, prompts] {
        // The page is looked up at the click and not when the menu is built, so the command
        // follows the active page. Without an editor for it, the command ends silently.
        const int page = edit->GetActivePageIndex();
        TMyEdit* page_edit = edit->GetEditor(page);
        if (!page_edit) return;
        if (!edit->SavedFile(page, page_edit->GetFileName()))
            prompts->message("Error", "Cannot write " + page_edit->GetFileName());
    });
    sail_item(main.HEditMenuFile, "Save &All", "Ctrl+S", h.save_all);
    main.HEditMenuFile->addSeparator();
    sail_item(main.HEditMenuFile, "Remove Module", "", h.remove_module);
}

// "SA&IL" of the main menu with "Open SAIL &Editor", and the tool button that does the same.
void build_sail_main_menu(TFEdMain& main) {
    main.MenuSail = new QMenu("SA&IL", &main);
    main.menuBar()->insertMenu(main.MenuHelp->menuAction(), main.MenuSail);
    // The menu state is refreshed just before the menu opens.
    QObject::connect(main.MenuSail, &QMenu::aboutToShow, &main,
                     [&main] { main.update_menu_state(); });
    main.IWinSail = main.MenuSail->addAction("Open SAIL &Editor");
    main.IWinSail->setCheckable(true);
    main.IWinSail->setChecked(main.window_marks.sail);
    QObject::connect(main.IWinSail, &QAction::triggered, &main, [&main] { main.IWinSailClick(); });
    main.OpenSAILButton = new QToolButton(main.Panel10);
    main.OpenSAILButton->setText("SAIL");
    main.OpenSAILButton->setToolTip("Open SAIL Editor");
    main.Panel10->addWidget(main.OpenSAILButton);
    QObject::connect(main.OpenSAILButton, &QToolButton::clicked, &main,
                     [&main] { main.IWinSailClick(); });
}

} // namespace

// Reached from both the menu item and the tool button. The attribute has to be set before show(),
// which is when Qt consults it, and raise() has to follow show() to put the main window back on
// top. A click while the editor is already visible does not hide it.
void TFEdMain::IWinSailClick() {
    // Shown behind the main window, without taking the focus from it.
    HEdit->setAttribute(Qt::WA_ShowWithoutActivating);
    HEdit->show();
    raise();
    update_menu_state();
}

// The missions are loaded through the callback, so the compile loop needs no access to the window
// itself. The results are filled in before the dialog runs.
void TFEdMain::CompileALLSail1Click() {
    const TCompileAllResult r = compile_all_missions(
        missions_to_compile(missions_folder()),
        [this](const std::string& name) { load_mission_for_compile(name); }, Progress);
    CompileAllResults->SetResults(r.compiled, r.tried, r.failures);
    prompts_.run_dialog(*CompileAllResults);
}

// The folder must end in a separator, because file names are appended directly: "C:/game/" gives
// "C:/game/HEditor.ini".
void create_editor_windows(TFEdMain& main, const std::string& program_folder) {
    ide_program_folder = program_folder;
    LoadSyntaxColours(program_folder + "HEditor.ini");
    // The main window is the parent and so destroys this one with itself. The handler below keeps
    // its own copy of the folder, as the reference parameter may be gone by then.
    main.HEdit = new TFHEdit(main.prompts(), &main);
    // The colours go back beside the program when the editor ends.
    QObject::connect(main.HEdit, &QObject::destroyed,
                     [program_folder] { SaveSyntaxColours(program_folder + "HEditor.ini"); });
    TFHEdit& edit = *main.HEdit;
    edit.hosted_by_editor = true;
    edit.HideOnClose = true;
    edit.AutoCreateNewFile = false;
    edit.SetDefaultExt(".src");
    main.CompileAllResults = new TFrmCompileAllSAILResults(&main);
    main.AddIncludes = new TFrmAddIncludes(main.prompts(), &main);
    edit.on_editor_activate = [&main] {
        sail_editor_active_last = true;
        shortcuts_blocked = true;
        stop_timer_request = true;
        main.menuBar()->setEnabled(false);
    };
    // Undoes the activation step, except that sail_editor_active_last stays set. The stop request
    // is withdrawn before resume_game is called, so the game does not resume with the request
    // still raised.
    edit.on_editor_deactivate = [&main] {
        stop_timer_request = false;
        shortcuts_blocked = false;
        if (editor_procs.resume_game) editor_procs.resume_game();
        main.menuBar()->setEnabled(true);
    };
    edit.on_page_right_click = [](int page, const QPoint& at) {
        if (sail_command_hooks.page_right_click) sail_command_hooks.page_right_click(page, at);
    };
    // The hook is tested at each event, so it may be set later than this assignment. The file,
    // line and state are dropped; the hook learns just that something changed.
    edit.on_breakpoint_changed = [](const QString&, int, bool) {
        if (sail_command_hooks.breakpoint_changed) sail_command_hooks.breakpoint_changed();
    };

    // Must come before build_sail_menus, which copies the hooks and fixes each item's enabled
    // state from them.
    bind_sail_support(main);
    build_sail_menus(main);
    // The window's own first menu gives way to the main window's: "File" in front, "Commands"
    // behind.
    edit.FileMenu->clear();
    // Clearing a menu leaves its title on the menu bar, so the title is hidden separately.
    edit.FileMenu->menuAction()->setVisible(false);
    QMenu* commands = edit.GetMenu()->addMenu("Commands");
    copy_menu_items(*main.HEditMenuCommands, *commands);
    auto* file = new QMenu("File", edit.GetMenu());
    // value(0) gives null when the bar has no actions, and inserting before null appends, so an
    // empty bar needs no special case.
    edit.GetMenu()->insertMenu(edit.GetMenu()->actions().value(0), file);
    copy_menu_items(*main.HEditMenuFile, *file);

    build_sail_main_menu(main);
    build_list_menu(main);
    build_debug_menu(main);
    main.ICompileAllSail = new QAction("Compile ALL SAIL", main.MenuFiles);
    main.MenuFiles->insertAction(main.MenuFiles->actions().value(0), main.ICompileAllSail);
    QObject::connect(main.ICompileAllSail, &QAction::triggered, &main,
                     [&main] { main.CompileALLSail1Click(); });

    // Closing a game closes the modules' pages; the debugger forgets the thread it showed.
    TFDebug* debugger = main.Debug;
    // The capture of edit refers to the window object itself and not to a local, so it stays valid
    // after this function returns. main.Debug is read once, above, and must be set by then.
    EdCloseGame = [&edit, debugger] {
        edit.CloseAll();
        debugger->ForgetThread();
    };
}

} // namespace kelm
