// The SAIL editor window and its wiring to the main window, the menu states the main window keeps
// with and without a map, the shortcuts refused while the SAIL editor is active, the ground
// switch, the about box and the help menu, on Qt's offscreen platform.
#include "core/archive/active_folders.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/globals.h"
#include "core/startup/reg_tree.h"
#include "editor/area_editing.h"
#include "editor/background_refresh.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/mission_files.h"
#include "editor/selection_ops.h"
#include "editor/undo_store.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/about_texts.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/editor_windows.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/mission_sources.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_editor.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "programs/kelmed/tool_windows.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_create.h"
#include "sail/compiler/lexer.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// Chooses the one mod there is, answers questions and text queries from lists, and notes what
// the window shows and opens.
class TWindowsPrompts : public test::TTestPrompts {
public:
    int run_dialog(QDialog& dialog) override {
        dialogs.push_back(dialog.windowTitle().toStdString());
        return TTestPrompts::run_dialog(dialog);
    }
    QString query(const QString& caption, const QString& prompt, const QString& text) override {
        queries.push_back((caption + "|" + prompt + "|" + text).toStdString());
        if (texts.empty()) return {};
        const QString next = texts.front();
        texts.erase(texts.begin());
        return next;
    }
    void open_url(const QString& url) override { opened.push_back(url.toStdString()); }
    void start_program(const QString& path) override { opened.push_back(path.toStdString()); }

    std::vector<std::string> dialogs, questions, queries, opened;
    std::vector<int> answers;
    std::vector<QString> texts;
    std::string about_version;

protected:
    int answer_dialog(QDialog& dialog) override {
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            questions.push_back(box->text().toStdString());
            if (answers.empty()) return QMessageBox::No;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        }
        if (auto* about = dynamic_cast<TFrmAbout*>(&dialog)) {
            about_version = about->Label7->text().toStdString();
            for (QLabel* label : about->WebLabels)
                if (!label->isHidden()) about->Label3Click(label);
            about->Label6Click();
        }
        return dialog.result();
    }
};

class EditorWindows : public test::EditorTest {
protected:
    void SetUp() override {
        test::make_solo_game_folder(folder_.Path());
        errormesg.clear();
        sail_command_hooks = {};
        ASSERT_NO_FATAL_FAILURE(start_editor(prompts_));
        prompts_.messages.clear();
    }
    TFHEdit& sail() { return *window().HEdit; }
    // The captions of a menu's items ("-" for a separator) with their shortcuts.
    static std::vector<std::string> items(const QMenu& menu) {
        std::vector<std::string> out;
        for (const QAction* a : menu.actions()) {
            if (a->isSeparator()) {
                out.push_back("-");
                continue;
            }
            std::string item = a->text().toStdString();
            if (!a->shortcut().isEmpty()) item += " " + a->shortcut().toString().toStdString();
            out.push_back(item);
        }
        return out;
    }
    // The visible menus of a menu bar, by title.
    static std::vector<std::string> menus(const QMenuBar& bar) {
        std::vector<std::string> out;
        for (const QAction* a : bar.actions())
            if (a->isVisible()) out.push_back(a->text().toStdString());
        return out;
    }
    std::string file(const std::string& name) { return folder_ / name; }

    TWindowsPrompts prompts_;
};

TEST_F(EditorWindows, TheSailEditorBlocksTheMainWindowWhileActive) {
    // The game was running: leaving the SAIL editor lets it run on.
    window().GameTimer->stop();
    game_running = true;
    sail_editor_active_last = false;
    sail().EditorActivated(true);
    EXPECT_TRUE(sail_editor_active_last);
    EXPECT_TRUE(shortcuts_blocked);
    EXPECT_TRUE(stop_timer_request);
    EXPECT_FALSE(window().menuBar()->isEnabled());

    // A menu shortcut of the main window is refused; the SAIL editor's own copies still work.
    bool saved = false;
    const int32_t layer = active_layer;
    QShortcutEvent f1(QKeySequence("F1"), 0);
    QApplication::sendEvent(window().layer_items[1], &f1);
    EXPECT_EQ(active_layer, layer);
    QAction* copy_of_save = sail().GetMenu()->actions().value(0)->menu()->actions().value(3);
    ASSERT_NE(copy_of_save, nullptr);
    EXPECT_EQ(copy_of_save->text(), "&Save Module");
    QObject::connect(copy_of_save, &QAction::triggered, [&] { saved = true; });
    QShortcutEvent f2(QKeySequence("F2"), 0);
    QApplication::sendEvent(copy_of_save, &f2);
    EXPECT_TRUE(saved);

    sail().EditorActivated(false);
    EXPECT_FALSE(shortcuts_blocked);
    EXPECT_FALSE(stop_timer_request);
    EXPECT_TRUE(window().menuBar()->isEnabled());
    EXPECT_TRUE(window().GameTimer->isActive());
    EXPECT_TRUE(sail_editor_active_last);
    QApplication::sendEvent(window().layer_items[1], &f1);
    EXPECT_EQ(active_layer, 1);

    // A game that was stopped stays stopped.
    window().GameTimer->stop();
    game_running = false;
    sail().EditorActivated(true);
    sail().EditorActivated(false);
    EXPECT_FALSE(window().GameTimer->isActive());
}

TEST_F(EditorWindows, TheSailEditorsMenuBarHoldsCopiesOfTheMainWindowsMenus) {
    // The SAIL support sets every command, whatever was set before the windows were made; the
    // copies run the originals.
    editor_.reset();
    std::vector<std::string> ran;
    sail_command_hooks.run = [&] { ran.push_back("stale run"); };
    editor_ = std::make_unique<TEditorApp>(folder_.Str(), prompts_);
    ASSERT_TRUE(editor_->start({}));

    EXPECT_EQ(
        menus(*sail().GetMenu()),
        (std::vector<std::string>{"File", "&Edit", "&Search", "&Options", "Tools", "Commands"}));
    EXPECT_TRUE(sail().FileMenu->actions().isEmpty());
    const QMenu& file_copy = *sail().GetMenu()->actions().value(0)->menu();
    const QMenu& commands_copy = *sail().GetMenu()->actions().back()->menu();
    EXPECT_EQ(items(file_copy),
              (std::vector<std::string>{"&New module", "&Rename module", "-", "&Save Module F2",
                                        "Save &All Ctrl+S", "-", "Remove Module"}));
    EXPECT_EQ(items(commands_copy),
              (std::vector<std::string>{"&Run F9", "&Compile Ctrl+F9", "&Trace F8",
                                        "&Program Reset Ctrl+F2", "&Focus hex Ctrl+H"}));
    EXPECT_EQ(items(file_copy), items(*window().HEditMenuFile));
    EXPECT_EQ(items(commands_copy), items(*window().HEditMenuCommands));
    // Enabled as the originals: every command is set.
    for (const QMenu* copy : {&file_copy, &commands_copy})
        for (const QAction* item : copy->actions())
            EXPECT_TRUE(item->isSeparator() || item->isEnabled()) << item->text().toStdString();
    QObject::connect(window().HEditMenuFile->actions()[0], &QAction::triggered,
                     [&] { ran.push_back("new"); });
    QObject::connect(window().HEditMenuCommands->actions()[0], &QAction::triggered,
                     [&] { ran.push_back("run"); });
    file_copy.actions()[0]->trigger();
    commands_copy.actions()[0]->trigger();
    EXPECT_EQ(ran, (std::vector<std::string>{"new", "run"}));

    // "Save Module" writes the active page.
    sail().SetDefaultDir(QString::fromStdString(folder_.Str()));
    ASSERT_TRUE(sail().NewFile("Main", 0));
    sail().GetActiveEditor()->InsertText("x := 1;");
    file_copy.actions()[3]->trigger();
    QFile saved(QString::fromStdString(file("Main.src")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), "x := 1;");
    EXPECT_FALSE(sail().GetActiveEditor()->GetModified());

    // "Open SAIL Editor" shows it and checks the item.
    EXPECT_FALSE(sail().isVisible());
    window().IWinSail->trigger();
    EXPECT_TRUE(sail().isVisible());
    EXPECT_TRUE(window().IWinSail->isChecked());
}

TEST_F(EditorWindows, SailEditorPages) {
    TFHEdit& edit = sail();
    edit.SetDefaultDir(QString::fromStdString(folder_.Str()));
    // Without a name: the query with "New" and a counter that grows on OK only.
    prompts_.texts = {QString(), "Sc ri.pt", "Middle"};
    EXPECT_FALSE(edit.NewFile({}, 0));
    EXPECT_TRUE(edit.NewFile({}, 0));
    EXPECT_TRUE(edit.NewFile("Other", 0));
    EXPECT_TRUE(edit.NewFile({}, 1));
    EXPECT_EQ(prompts_.queries, (std::vector<std::string>{"Input File Name|File name|New1",
                                                          "Input File Name|File name|New1",
                                                          "Input File Name|File name|New2"}));
    ASSERT_EQ(edit.GetFileCount(), 3);
    // Made file-safe (a blank and a dot become "_") and put into the default folder; position 1
    // goes second, 0 at the end.
    EXPECT_EQ(edit.Pages->tabText(0), "Sc_ri_pt");
    EXPECT_EQ(edit.Pages->tabText(1), "Middle");
    EXPECT_EQ(edit.Pages->tabText(2), "Other");
    EXPECT_EQ(edit.GetEditor(0)->GetFileName().toStdString(), file("Sc_ri_pt"));
    EXPECT_EQ(edit.GetActivePageIndex(), 1);
    EXPECT_EQ(edit.GetActivePageName(), "Middle");

    // Found by tab name without regard to case; renamed after a file name without the extension.
    EXPECT_EQ(edit.FindEditorByName("SC_RI_PT"), edit.GetEditor(0));
    EXPECT_EQ(edit.FindEditorByName("Missing"), nullptr);
    // A right click on a tab goes to the SAIL commands with the page.
    int clicked = -1;
    sail_command_hooks.page_right_click = [&](int page, const QPoint&) { clicked = page; };
    edit.show();
    QTabBar* tabs = edit.Pages->tabBar();
    emit tabs->customContextMenuRequested(tabs->tabRect(2).center());
    EXPECT_EQ(clicked, 2);
    edit.SetActivePageName("Missions/Renamed.src");
    EXPECT_EQ(edit.GetActivePageName(), "Renamed");

    // Text with CR line ends, the cursor behind it, the numbers at the cursor.
    TMyEdit* script = edit.GetEditor(0);
    script->InsertText("line one\rFocus(12, 34)\r\nend");
    int column = 0, line = 0;
    script->GetCursorPos(column, line);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(column, 4);
    script->SetCursorPos(7, 2); // on "12"
    int first = 0, second = 0;
    script->GetNumbersAtCursor(first, second);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 34);
    script->SetCursorPos(1, 1);
    script->GetNumbersAtCursor(first, second);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(second, -1);

    // A loaded file; a path that cannot be read gives false and no page.
    std::ofstream(file("Lib.src")) << "a\r\nb";
    ASSERT_TRUE(edit.LoadFile(QString::fromStdString(file("Lib.src"))));
    EXPECT_EQ(edit.GetActivePageName(), "Lib");
    EXPECT_FALSE(edit.GetActiveEditor()->GetModified());
    EXPECT_FALSE(edit.LoadFile(QString::fromStdString(file("none.src"))));
    EXPECT_EQ(edit.GetFileCount(), 4);
    EXPECT_TRUE(edit.GotoModuleLine("SC_RI_PT", 2));
    EXPECT_EQ(edit.GetActiveEditor(), script);
    script->GetCursorPos(column, line);
    EXPECT_EQ(line, 2);

    // Save All fails when a page cannot be written, and saves the others.
    // A page saved under its own name gets the default extension; Save All stops at a page that
    // cannot be written.
    edit.GetEditor(1)->SetFileName(QString::fromStdString(file("no-folder/Renamed.src")));
    edit.GetEditor(1)->InsertText("x");
    EXPECT_FALSE(edit.SaveAll());
    EXPECT_TRUE(std::filesystem::exists(file("Sc_ri_pt.src")));
    EXPECT_FALSE(script->GetModified());

    // Closing asks about unsaved pages only: Cancel keeps every page, No closes them all with
    // that one unsaved.
    prompts_.answers = {QMessageBox::Cancel, QMessageBox::No};
    EXPECT_FALSE(edit.CloseAll());
    EXPECT_EQ(edit.GetFileCount(), 4);
    EXPECT_EQ(edit.GetEditor(1)->GetFileName().toStdString(), file("no-folder/Renamed.src"));
    EXPECT_TRUE(edit.CloseAll());
    EXPECT_EQ(edit.GetFileCount(), 0);
    const std::string question =
        "File '" + file("no-folder/Renamed.src") + "' was modified. Save changes ?";
    EXPECT_EQ(prompts_.questions, (std::vector<std::string>{question, question}));
    EXPECT_EQ(edit.GetActivePageName(), "");
}

TEST_F(EditorWindows, ClosingAGameOrTheWindowClosesTheModulePages) {
    sail().SetDefaultDir(QString::fromStdString(folder_.Str()));
    ASSERT_TRUE(sail().NewFile("One", 0));
    ASSERT_TRUE(sail().NewFile("Two", 0));
    sail().GetEditor(1)->InsertText("changed");
    prompts_.answers = {QMessageBox::Yes};
    editor_new_empty_map(20, 20);
    EXPECT_EQ(sail().GetFileCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(file("Two")));
    EXPECT_EQ(prompts_.questions.size(), 1u);

    ASSERT_TRUE(sail().NewFile("Three", 0));
    export_bitmaps_path = "/exports";
    game_difficulty = 3;
    test_campaign = "RU";
    window().close();
    EXPECT_EQ(sail().GetFileCount(), 0);
    TRegTree& tree = *EditorOpt;
    EXPECT_EQ(tree.ReadString("export_bitmaps_path", ""), "/exports");
    EXPECT_EQ(tree.ReadString("last_map", "x"), "");
    EXPECT_EQ(tree.ReadString("game_difficulty", ""), "3");
    EXPECT_EQ(tree.ReadString("akt_camp", ""), "RU");
}

TEST_F(EditorWindows, OpeningAMissionOpensItsModulesAndLibraries) {
    // The demo's modules come from the archives, named after their entries, the first active.
    editor_open_mission("demo");
    ASSERT_FALSE(mission_source_codes.empty());
    ASSERT_EQ(sail().GetFileCount(),
              int(mission_source_codes.size() + mission_libary_source_codes.size()));
    for (size_t i = 0; i < mission_source_codes.size(); ++i)
        EXPECT_EQ(sail().Pages->tabText(int(i)).toStdString(), mission_source_codes[i]);
    EXPECT_EQ(sail().GetActivePageIndex(), 0);
    const std::string first = mission_source_codes[0].substr(1);
    const auto bytes = GamePakGetMemAndReadFile("Missions\\demo\\" + first + ".src");
    ASSERT_TRUE(bytes.has_value());
    // The lines as the file holds them, joined by CR LF.
    const std::vector<std::string> parts =
        split_source_lines(std::string(bytes->begin(), bytes->end()), true);
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i)
        joined += (i ? "\r\n" : "") + parts[i];
    EXPECT_EQ(sail().GetEditor(0)->Text(), joined);
    EXPECT_FALSE(sail().GetEditor(0)->GetModified());
    EXPECT_TRUE(prompts_.messages.empty());

    // A mission of the mod: a module on disk, a missing one, a name that would leave the folder,
    // a library of the mod and a missing library. Each missing file says so; the rest open.
    new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, "Src", 20, 20);
    const std::string folder = folder_ / "mods/Solo/Missions/_Skirmish/Src/";
    std::ofstream(folder + "Main.src") << "on disk";
    std::filesystem::create_directories(folder_ / "mods/Solo/Libraries");
    std::ofstream(folder_ / "mods/Solo/Libraries/Lib1.src") << "library";
    mission_source_codes = {"-Main", "+Gone", "+../Evil"};
    mission_libary_source_codes = {"Lib1", "NoLib"};
    sail().CloseAll();
    std::vector<std::string> errors;
    load_mission_sources(sail(),
                         [&](const QString& text) { errors.push_back(text.toStdString()); });
    ASSERT_EQ(sail().GetFileCount(), 2);
    EXPECT_EQ(sail().Pages->tabText(0), "-Main");
    EXPECT_EQ(sail().GetEditor(0)->Text(), "on disk");
    EXPECT_EQ(sail().Pages->tabText(1), "*Lib1*");
    EXPECT_EQ(sail().GetEditor(1)->Text(), "library");
    EXPECT_EQ(sail().GetActivePageIndex(), 0);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Mission source code '" + folder + "Gone.src' not found");
    EXPECT_EQ(errors[1].rfind("Mission source code '", 0), 0u);
    EXPECT_NE(errors[1].find("Evil.src' not found"), std::string::npos);
    EXPECT_EQ(errors[2].rfind("Library source code '", 0), 0u);
    EXPECT_NE(errors[2].find("NoLib.src' not found"), std::string::npos);
}

TEST_F(EditorWindows, ARightClickOnAPageTurnsOverItsModuleMark) {
    new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, "Marks", 20, 20);
    const std::string folder = folder_ / "mods/Solo/Missions/_Skirmish/Marks/";
    std::ofstream(folder + "Main.src") << "main";
    std::filesystem::create_directories(folder_ / "mods/Solo/Libraries");
    std::ofstream(folder_ / "mods/Solo/Libraries/Lib1.src") << "library";
    mission_source_codes = {"+Main", "-Other"};
    mission_libary_source_codes = {"Lib1"};
    sail().CloseAll();
    load_mission_sources(sail(), [](const QString&) {});
    ASSERT_TRUE(sail().NewFile("Loose", 0));
    ASSERT_TRUE(sail().NewFile("Lib1", 0));
    sail().show();
    QTabBar* tabs = sail().Pages->tabBar();
    const auto page_of = [&](const QString& name) {
        for (int page = 0; page < sail().GetFileCount(); ++page)
            if (sail().Pages->tabText(page) == name) return page;
        return -1;
    };
    struct Case {
        const char* page;
        const char* tab;
        std::vector<std::string> modules;
    };
    for (const Case& c : {
             // A module's mark turns over, both ways.
             Case{"+Main", "-Main", {"-Main", "-Other"}},
             Case{"-Main", "+Main", {"+Main", "-Other"}},
             // A library page is left alone.
             Case{"*Lib1*", "*Lib1*", {"+Main", "-Other"}},
             // A page without a mark gets "+" and joins the modules; then it is one of them.
             Case{"Loose", "+Loose", {"+Main", "-Other", "+Loose"}},
             Case{"+Loose", "-Loose", {"+Main", "-Other", "-Loose"}},
             // A page named after a library of the mission does not join the modules.
             Case{"Lib1", "Lib1", {"+Main", "-Other", "-Loose"}},
         }) {
        SCOPED_TRACE(c.page);
        const int page = page_of(c.page);
        ASSERT_GE(page, 0);
        sail().SetActivePage(page);
        emit tabs->customContextMenuRequested(tabs->tabRect(page).center());
        EXPECT_EQ(sail().Pages->tabText(page).toStdString(), c.tab);
        EXPECT_EQ(mission_source_codes, c.modules);
    }
}

TEST_F(EditorWindows, MenuStatesWithAndWithoutAMap) {
    // The start leaves no mission open: only the files menu works; "&Mode" is never shown.
    window().UpdateMenus();
    EXPECT_FALSE(window().MenuMode->menuAction()->isVisible());
    EXPECT_FALSE(window().IGameMode->isEnabled());
    EXPECT_FALSE(window().MenuTools->menuAction()->isVisible());
    EXPECT_FALSE(window().MenuEdit->menuAction()->isVisible());
    EXPECT_TRUE(window().MenuFiles->menuAction()->isVisible());
    EXPECT_FALSE(window().MenuEdit->actions().contains(window().IUndoInLayer));
    QMenu* const modify = window().map_tools->MenuModify;
    QMenu* const windows = window().tool_windows->MenuWindows;
    EXPECT_EQ(modify->title(), "M&odify");
    EXPECT_FALSE(modify->menuAction()->isVisible());
    EXPECT_FALSE(windows->menuAction()->isVisible());

    // Without a map "All" and "None" are both off.
    tmap* const open_map = map;
    map = nullptr;
    window().update_menu_state();
    map = open_map;
    EXPECT_FALSE(window().ISelectAll->isEnabled());
    EXPECT_FALSE(window().ISelectNone->isEnabled());

    editor_open_mission("demo");
    bool switched = false;
    game_mode_proc = [&] { switched = true; };
    window().UpdateMenus();
    EXPECT_TRUE(window().IGameMode->isEnabled());
    EXPECT_EQ(window().IGameMode->text(), "Go to Gam&e Mode");
    EXPECT_TRUE(window().MenuTools->menuAction()->isVisible());
    EXPECT_TRUE(modify->menuAction()->isVisible() && modify->isEnabled());
    EXPECT_TRUE(windows->menuAction()->isVisible() && windows->isEnabled());
    window().IGameMode->trigger();
    EXPECT_TRUE(switched);
    edit_mode = false;
    window().UpdateMenus();
    EXPECT_EQ(window().IGameMode->text(), "Go to &Edit Mode");
    EXPECT_FALSE(window().MenuEdit->menuAction()->isVisible());
    EXPECT_FALSE(modify->menuAction()->isVisible());
    EXPECT_FALSE(windows->menuAction()->isVisible());
    game_mode_proc = nullptr;
    edit_mode = true;

    // A dialog of the file commands locks the tools; its end unlocks them.
    editor_procs.dialog_open_proc();
    EXPECT_FALSE(window().MenuTools->isEnabled());
    editor_procs.dialog_close_proc();
    EXPECT_TRUE(window().MenuTools->isEnabled());

    // The tool items follow the current tool.
    window().tool_items[4]->trigger();
    EXPECT_EQ(current_tool, 4);
    for (int32_t n = 1; n <= 6; ++n)
        EXPECT_EQ(window().tool_items[size_t(n)]->isChecked(), n == 4) << n;
    // The grass and wood tools' items choose their tool and carry no mark.
    window().tool_items[7]->trigger();
    EXPECT_EQ(current_tool, 7);
    for (int32_t n = 1; n <= 8; ++n)
        EXPECT_FALSE(window().tool_items[size_t(n)]->isChecked()) << n;

    // With a selection and 200 areas, Create is off.
    selection_command(TSelectionCommand::all);
    window().update_menu_state();
    EXPECT_TRUE(window().ISelectNone->isEnabled());
    EXPECT_FALSE(window().ISelectAll->isEnabled());
    EXPECT_TRUE(window().ICreateArea->isEnabled());
    while (nareas < maxarea)
        area_new();
    window().update_menu_state();
    EXPECT_FALSE(window().ICreateArea->isEnabled());
    delete_areas();

    // The undo item names the newest step, cut at 20 characters.
    undo_save_heights("A step with a long name", true);
    window().update_menu_state();
    EXPECT_EQ(window().IUndo->text(), "&Undo A step with a long n");
    EXPECT_TRUE(window().IUndo->isEnabled());
    // Opening the Windows menu brings the items up to date.
    undo_save_heights("Before Windows", true);
    emit windows->aboutToShow();
    EXPECT_EQ(window().IUndo->text(), "&Undo Before Windows");
}

TEST_F(EditorWindows, APageStepOfTheScrollBarsIsAQuarterOfTheView) {
    editor_new_empty_map(200, 200);
    window().resize(1100, 800);
    QApplication::processEvents();
    window().resize(1000, 700);
    QApplication::processEvents();
    EXPECT_GE(resize_count, 2);
    const QSize panel = window().ScreenPanel->size();
    const struct {
        QScrollBar* bar;
        int large_change;
        int page;
    } bars[] = {
        {window().ScreenScroll_V, panel.height() / 4, window().GameImage->height()},
        {window().ScreenScroll_H, panel.width() / 4, window().GameImage->width()},
    };
    for (const auto& b : bars) {
        EXPECT_EQ(b.bar->pageStep(), b.page);
        b.bar->setValue(b.bar->minimum() + 400);
        const int start = b.bar->value();
        b.bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(b.bar->value(), start + b.large_change);
        b.bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        b.bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(b.bar->value(), start - b.large_change);
    }
}

TEST_F(EditorWindows, DummyGroundModeSwitchesOnlyWhenTheGroundImageCanDraw) {
    ASSERT_TRUE(window().IDummyGroundMode->isChecked());
    EXPECT_EQ(window().IDummyGroundMode->shortcut(), QKeySequence("Shift+Alt+D"));
    // Without the ground image's owner the dummy ground keeps drawing. The program's own hooks
    // come back after, for the tests that draw through them.
    const auto wired = ground_image_hooks;
    ground_image_hooks = {};
    window().IDummyGroundMode->trigger();
    EXPECT_FALSE(ground_image_mode);
    EXPECT_TRUE(window().IDummyGroundMode->isChecked());
    std::vector<bool> modes;
    ground_image_hooks.set_image_mode = [&](bool on) { modes.push_back(on); };
    window().IDummyGroundMode->trigger();
    EXPECT_TRUE(ground_image_mode);
    EXPECT_FALSE(window().IDummyGroundMode->isChecked());
    window().IDummyGroundMode->trigger();
    EXPECT_FALSE(ground_image_mode);
    EXPECT_EQ(modes, (std::vector<bool>{true, false}));
    ground_image_hooks = wired;
}

TEST_F(EditorWindows, AboutBoxAndHelpPages) {
    window().IChatInvitation->trigger();
    window().IAbout->trigger();
    EXPECT_EQ(prompts_.about_version, "Version: " + QV_VER);
    ASSERT_EQ(prompts_.opened.size(), 3u);
    EXPECT_EQ(prompts_.opened[0].rfind("https://", 0), 0u);
    EXPECT_EQ(prompts_.opened[1].rfind("https://", 0), 0u);
    EXPECT_EQ(prompts_.opened[2].rfind("https://", 0), 0u);
    EXPECT_NE(prompts_.opened[0], prompts_.opened[2]);
    // The texts dialog is made at the start and opens on its first page.
    ASSERT_NE(editor_->texts(), nullptr);
    EXPECT_EQ(editor_->texts()->Pages->tabText(editor_->texts()->Pages->currentIndex()), "Dialogs");
    EXPECT_EQ(editor_->texts()->Pages->count(), 3);
}

TEST_F(EditorWindows, AFaceSeedOfZeroIsReplacedAndReported) {
    // The start replaced it silently.
    EXPECT_NE(editor_face_seed(), 0);
    EXPECT_TRUE(prompts_.messages.empty());
    // A mission saved with a face seed of 0, opened again: replaced, with the warning.
    editor_open_mission("demo");
    randomseed(TRandStream::xichty) = 0;
    remember_mission_state();
    file_save_as("_Skirmish\\Zero");
    prompts_.messages.clear(); // the save's own warnings
    window().IRestartMissionClick();
    const int32_t seed = editor_face_seed();
    EXPECT_GT(seed, 0);
    EXPECT_EQ(randomseed(TRandStream::xichty), seed);
    EXPECT_EQ(prompts_.messages,
              std::vector<std::string>{"Warning: Randomseed for faces changed from 0 to " +
                                       std::to_string(seed) +
                                       ", please save your map.\r\nThis ensures that faces will "
                                       "be unique in all missions."});
    // Saved, the seed stays when the mission is opened again.
    file_save();
    prompts_.messages.clear();
    window().IRestartMissionClick();
    EXPECT_EQ(editor_face_seed(), seed);
    EXPECT_TRUE(prompts_.messages.empty());
}

} // namespace
} // namespace kelm
