// The SAIL editor window in the editor, on Qt's offscreen platform: the demo mission's script
// opened in its pages, a call typed with the code insight list's help, a name found and replaced,
// the compile that shows its error's line and Compile ALL SAIL with its results; the colouring of
// snippets, the gutter's breakpoints, the identifier window and the include picker.
#include "editor/editor_session.h"
#include "editor/mission_files.h"
#include "map/fog_state.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "programs/kelmed/compile_progress.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_editor.h"
#include "programs/kelmed/sail_ide_dialogs.h"
#include "programs/kelmed/sail_identify.h"
#include "programs/kelmed/sail_list_drawing.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "sail/compiler/constants.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/ide/insight_items.h"
#include "sail/runtime/qv_variables.h"
#include "sail/runtime/threads.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolTip>
#include <Qsci/qscilexer.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <thread>

// Qt's own key simulation: a key tried as the window's shortcuts, as the window system's keys
// are; true when a shortcut took it.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* o, ulong timestamp, int k,
                                               Qt::KeyboardModifiers mods,
                                               const QString& text = QString(),
                                               bool autorep = false, ushort count = 1);

namespace kelm {
namespace {

// Answers the SAIL editor's dialogs as the test sets them up, and notes what they showed.
class TIdePrompts : public test::TTestPrompts {
public:
    QString query(const QString&, const QString&, const QString&) override { return query_answer; }
    QString choose_open_file(const QString&, const QString& filter,
                             const QString& folder) override {
        file_dialogs.push_back("open " + filter.toStdString() + " in " + folder.toStdString());
        return {};
    }
    QString choose_save_file(const QString&, const QString& filter,
                             const QString& folder) override {
        file_dialogs.push_back("save " + filter.toStdString() + " in " + folder.toStdString());
        return save_answer;
    }

    std::string pick;
    bool confirm_colours = false, find_in_files = false;
    QString find, replace_with, query_answer, save_answer;
    int insight_entries = 0;
    std::string insight_preselected, compiled_label, compile_errors;
    std::string identify_kind, identify_usage, identify_entry, identify_description;
    std::string identify_description_family;
    bool identify_description_bold = false;
    QImage insight_rows;
    std::vector<std::string> boxes;
    std::vector<std::string> file_dialogs;

protected:
    int answer_dialog(QDialog& dialog) override {
        if (auto* insight = dynamic_cast<TInsightForm*>(&dialog)) {
            insight_entries = insight->List->count();
            // The rows as the list draws them.
            insight->List->resize(423, 136);
            insight->List->scrollToItem(insight->List->currentItem(),
                                        QAbstractItemView::PositionAtTop);
            insight_rows = insight->List->grab().toImage();
            insight_preselected = insight->List->currentItem()->text().toStdString();
            // The entry chosen, then Enter.
            const auto found =
                insight->List->findItems(QString::fromStdString(pick) + "(", Qt::MatchContains);
            for (QListWidgetItem* item : found)
                if (item->text().contains(" " + QString::fromStdString(pick) + "(")) {
                    insight->List->setCurrentItem(item);
                    break;
                }
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(insight, &enter);
            return insight->result();
        }
        if (auto* replace = dynamic_cast<TReplaceDlg*>(&dialog)) {
            replace->cbFindText->setCurrentText(find);
            replace->cbReplaceText->setCurrentText(replace_with);
            replace->WholeWords->setChecked(true);
            replace->EntireScope->setChecked(true);
            replace->PromptOnReplace->setChecked(false);
            return TReplaceDlg::kAll;
        }
        if (auto* find_dlg = dynamic_cast<TFindDlg*>(&dialog)) {
            find_dlg->cbFindText->setCurrentText(find);
            find_dlg->EntireScope->setChecked(true);
            if (find_in_files) find_dlg->PageControl->setCurrentIndex(1);
            return QDialog::Accepted;
        }
        if (auto* results = dynamic_cast<TFrmCompileAllSAILResults*>(&dialog)) {
            compiled_label = results->CompiledLabel->text().toStdString();
            compile_errors = results->SAILCompileErrors->toPlainText().toStdString();
            return QDialog::Accepted;
        }
        if (auto* identify = dynamic_cast<TFrmIdentify*>(&dialog)) {
            identify_kind = identify->ComboBox1->currentText().toStdString();
            identify_usage = identify->UsageEdit->toPlainText().toStdString();
            const QListWidgetItem* item = identify->IdentList->currentItem();
            identify_entry = item ? item->text().toStdString() : "";
            identify_description = identify->DescriptionEdit->toPlainText().toStdString();
            QTextCursor bold = identify->DescriptionEdit->document()->find("a unit");
            identify_description_bold =
                !bold.isNull() && bold.charFormat().fontWeight() >= QFont::Bold;
            identify_description_family =
                bold.isNull()
                    ? ""
                    : bold.charFormat().fontFamilies().toStringList().value(0).toStdString();
            return QDialog::Accepted;
        }
        if (auto* colours = dynamic_cast<TFrmSyntaxColours*>(&dialog)) {
            // "Load" and "Save As" (both file dialogs cancelled), "Default", then the dialog
            // closed as the test says.
            for (QPushButton* b : colours->findChildren<QPushButton*>())
                if (b->text() == "Load" || b->text() == "Save As") b->click();
            colours->Defaults();
            if (confirm_colours) colours->findChild<QPushButton*>("Ok")->click();
            return colours->result();
        }
        if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            boxes.push_back(box->text().toStdString());
            return QMessageBox::No;
        }
        return dialog.result();
    }
};

class SailIde : public test::EditorTest {
protected:
    void SetUp() override {
        test::make_solo_game_folder(folder_.Path());
        std::filesystem::copy_file(kelm::test::BuiltGameDir() + "Insight.dat",
                                   folder_.Path() / "Insight.dat");
        ASSERT_NO_FATAL_FAILURE(start_editor(prompts_));
    }
    TFHEdit& sail() { return *editor_->main_window()->HEdit; }
    static void type(QWidget* target, const std::string& text) {
        for (const char c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar::fromLatin1(c)));
            QApplication::sendEvent(target, &press);
        }
    }
    static void key(QWidget* target, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(target, &press);
    }
    static size_t whole_words(const std::string& text, const std::string& word) {
        const std::regex re("(^|[^A-Za-z0-9\\x81-\\xff])" + word + "(?![A-Za-z0-9\\x81-\\xff])");
        return size_t(std::distance(std::sregex_iterator(text.begin(), text.end(), re),
                                    std::sregex_iterator()));
    }
    // The line (1-based) of the first line of the editor that starts with the text.
    static int line_starting(const TMyEdit& e, const std::string& start) {
        for (int n = 1; n <= e.GetLineCount(); ++n)
            if (e.GetLineText(n).rfind(start, 0) == 0) return n;
        return 0;
    }

    TIdePrompts prompts_;
};

TEST_F(SailIde, TheDemoScriptIsWrittenWithInsightFindReplaceAndCompiled) {
    // The demo as a mission of the mod, so that its script lies on disk.
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Missions");
    editor_open_mission("demo");
    file_save_as("MyMaps\\Demo");
    ASSERT_EQ(mission_name, "MyMaps\\Demo");
    sail().CloseAll();
    editor_open_mission("MyMaps\\Demo");
    editor_->main_window()->IWinSailClick();
    ASSERT_GE(sail().GetFileCount(), 1);
    TMyEdit& e = *sail().GetEditor(0);
    const std::string original = e.Text();

    // A call typed at the start of the starting block's body, its name completed from the list.
    const int begin = line_starting(e, "begin");
    ASSERT_GT(begin, 0);
    e.SetCursorPos(1, begin + 1);
    key(&e, Qt::Key_Return);
    e.SetCursorPos(1, begin + 1);
    type(&e, "  ComMov");
    prompts_.pick = "ComMoveXY";
    key(&e, Qt::Key_Space, Qt::ControlModifier);
    // The list holds every entry of the file; the best match for the word is preselected.
    EXPECT_EQ(prompts_.insight_entries, 592 + 75 + 85 + 410);
    EXPECT_NE(prompts_.insight_preselected.find(" ComMove"), std::string::npos)
        << prompts_.insight_preselected;
    EXPECT_EQ(e.GetLineText(begin + 1), "  ComMoveXY");
    type(&e, "([scout], 5, 6);");
    EXPECT_EQ(e.GetLineText(begin + 1), "  ComMoveXY([scout], 5, 6);");
    int column = 0, line = 0;
    e.GetCursorPos(column, line);
    EXPECT_EQ(line, begin + 1);
    EXPECT_EQ(column, 28);

    // Every free-standing "scout" becomes "runner" in one command (Ctrl+R, All).
    const size_t scouts = whole_words(e.Text(), "scout");
    ASSERT_GT(scouts, 2u);
    prompts_.find = "scout";
    prompts_.replace_with = "runner";
    key(&e, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(whole_words(e.Text(), "scout"), 0u);
    EXPECT_EQ(whole_words(e.Text(), "runner"), scouts);
    EXPECT_EQ(e.GetLineText(begin + 1), "  ComMoveXY([runner], 5, 6);");
    // Find finds the first one from the top.
    prompts_.find = "runner";
    key(&e, Qt::Key_F, Qt::ControlModifier);
    int first_runner = 1;
    while (whole_words(e.GetLineText(first_runner), "runner") == 0)
        ++first_runner;
    EXPECT_EQ(find_replace_options.found_line, first_runner);

    // The compile of the edited script succeeds; then a broken line shows its page and line.
    QMenu* commands = sail().GetMenu()->actions().back()->menu();
    QAction* compile = commands->actions().value(1);
    ASSERT_EQ(compile->text(), "&Compile");
    prompts_.messages.clear();
    compile->trigger();
    EXPECT_TRUE(prompts_.messages.empty()) << prompts_.messages.front();
    EXPECT_TRUE(compiled);
    file_save_copy("MyMaps\\Good");
    const int broken = begin + 2;
    e.SetCursorPos(1, broken);
    e.InsertText("  runner := ;\r");
    e.SetCursorPos(1, 1);
    compile->trigger();
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0].rfind(
                  "Error: Compiling error at main line " + std::to_string(broken) + ": ", 0),
              0u)
        << prompts_.messages[0];
    EXPECT_EQ(sail().GetActiveEditor(), &e);
    e.GetCursorPos(column, line);
    EXPECT_EQ(line, broken);
    EXPECT_EQ(e.ExecutionLine(), broken);
    EXPECT_FALSE(e.GetModified());

    // Compile ALL SAIL: the broken mission fails with its message, the others compile.
    editor_->main_window()->Progress->LBModules->clear();
    editor_->main_window()->ICompileAllSail->trigger();
    // The mod's missions: the demo's copy, and a second one whose script compiles.
    EXPECT_EQ(prompts_.compiled_label, "1 of 2 Compiled");
    EXPECT_EQ(prompts_.compile_errors.rfind("MyMaps\\Demo - Compiling error at main line " +
                                                std::to_string(broken) + ": ",
                                            0),
              0u)
        << prompts_.compile_errors;
    EXPECT_EQ(prompts_.compile_errors.find('\n'), std::string::npos) << prompts_.compile_errors;
    // The last mission stays open as the editor opens a mission: shown without fog.
    EXPECT_FALSE(mission_name.empty());
    EXPECT_EQ(int(druh_fogu), 1);
    // The progress window followed the compiles: the last mission's modules are listed in it.
    EXPECT_GT(editor_->main_window()->Progress->LBModules->count(), 0);
    (void)original;
}

TEST_F(SailIde, TheColouringStylesTokensAndCommentsAcrossLines) {
    ASSERT_TRUE(sail().NewFile("Colours", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.SetText("if x then y := 10; // done\r\n{ open\r\nstill\r\nend } z 'q}'");
    e.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    auto style_at = [&](int column, int line) {
        const long pos =
            e.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, long(line - 1), long(column - 1));
        return int(e.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
    };
    struct TStyleCase {
        int column, line;
        TColourClass colour;
        bool bold, italic;
    };
    const TStyleCase cases[] = {
        {1, 1, TColourClass::ReservedWord, true, false}, // the word if
        {4, 1, TColourClass::Identifier, false, false},  // x
        {13, 1, TColourClass::Symbol, false, false},     // :=
        {16, 1, TColourClass::Number, false, false},     // the number 10
        {20, 1, TColourClass::Comment, false, true},     // // done
        {1, 2, TColourClass::Comment, false, true},      // { open
        {2, 3, TColourClass::Comment, false, false},     // inside the comment
        {1, 4, TColourClass::Comment, false, false},     // up to the closing brace
        {5, 4, TColourClass::Comment, false, false},
        {7, 4, TColourClass::Identifier, false, false}, // z after the comment
        {9, 4, TColourClass::Strings, false, false},    // 'q}'
    };
    for (const TStyleCase& c : cases) {
        const int style = style_at(c.column, c.line);
        const QColor fg(
            e.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(style)) & 0xFF,
            (e.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(style)) >> 8) & 0xFF,
            (e.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, long(style)) >> 16) & 0xFF);
        EXPECT_EQ(fg, qt_colour(colour_of(syntax_colours, c.colour).fg))
            << c.column << "," << c.line;
        // The style's font as the control draws it.
        const QFont font = e.lexer()->font(style);
        EXPECT_EQ(font.bold(), c.bold) << c.column << "," << c.line;
        EXPECT_EQ(font.italic(), c.italic) << c.column << "," << c.line;
    }
    TEdLine record;
    ASSERT_TRUE(e.GetLine(3, record));
    EXPECT_TRUE(record.inside_comment);
    ASSERT_TRUE(e.GetLine(4, record));
    EXPECT_FALSE(record.inside_comment);
    EXPECT_EQ(record.scan.first_closing_brace, 5);

    // The line that opens the comment goes (Ctrl+Y): the lines below lose the comment colour.
    e.SetCursorPos(1, 2);
    key(&e, Qt::Key_Y, Qt::ControlModifier);
    e.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
    EXPECT_EQ(e.GetLineText(2), "still");
    EXPECT_EQ(style_at(2, 2), int(TColourClass::Identifier));
}

TEST_F(SailIde, GutterClicksToggleBreakpointsOfExistingLinesOnly) {
    ASSERT_TRUE(sail().NewFile("Marks", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.SetText("a\r\nb\r\nc");
    e.resize(400, 300);
    std::vector<std::string> changes;
    sail().on_breakpoint_changed = [&](const QString& file, int line, bool state) {
        changes.push_back(QFileInfo(file).fileName().toStdString() + ":" + std::to_string(line) +
                          (state ? "+" : "-"));
    };
    auto click = [&](int x, int row) {
        const QPointF at(x, (row * e.LineHeight()) + (e.LineHeight() / 2.0));
        QMouseEvent press(QEvent::MouseButtonPress, at, e.viewport()->mapToGlobal(at.toPoint()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.viewport(), &press);
    };
    click(10, 1);
    click(40, 2);
    click(10, 1);
    click(10, 1);
    // Below the last line: nothing.
    click(10, 5);
    EXPECT_EQ(changes, (std::vector<std::string>{"Marks:2+", "Marks:3+", "Marks:2-", "Marks:2+"}));
    EXPECT_EQ(sail().GetBreakpointLines(e.GetFileName()), (std::vector<int>{2, 3}));
    // A breakpoint line's text takes the BreakPoint colours, the debugger's line its own.
    auto style_of_line = [&](int line) {
        e.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        return int(e.SendScintilla(
            QsciScintillaBase::SCI_GETSTYLEAT,
            e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(line - 1))));
    };
    EXPECT_EQ(style_of_line(2), int(TColourClass::BreakPoint));
    EXPECT_EQ(style_of_line(1), int(TColourClass::Identifier));
    EXPECT_TRUE(sail().GetBreakpointLines("marks").empty());
    EXPECT_FALSE(e.HasBreakpoint(1));
    // A click in the text moves the caret and toggles nothing.
    click(200, 0);
    EXPECT_EQ(changes.size(), 4u);
    // An edit removes the execution line.
    ASSERT_TRUE(e.ShowExecutionLine(3));
    EXPECT_FALSE(e.ShowExecutionLine(4));
    EXPECT_EQ(e.ExecutionLine(), 3);
    EXPECT_EQ(style_of_line(3), int(TColourClass::ExecutionPoint));
    type(&e, "x");
    EXPECT_EQ(e.ExecutionLine(), 0);
    EXPECT_EQ(style_of_line(3), int(TColourClass::BreakPoint));
}

TEST_F(SailIde, TheColourDialogKeepsItsChangesOnlyWhenConfirmed) {
    ASSERT_TRUE(sail().NewFile("Colours", 0));
    const TColourTable before = syntax_colours;
    syntax_colours[size_t(TColourClass::Number)] = {0x010203, 0x040506};
    const TColourTable changed = syntax_colours;
    // Cancelled after "Default": the colours from before the dialog.
    sail().SyntaxColoursCommand();
    EXPECT_EQ(syntax_colours, changed);
    // Confirmed: the defaults, on every page too.
    prompts_.confirm_colours = true;
    sail().SyntaxColoursCommand();
    EXPECT_EQ(syntax_colours, default_syntax_colours());
    EXPECT_EQ(sail().GetActiveEditor()->Colours(), default_syntax_colours());
    syntax_colours = before;
    // Both file dialogs open in "HEditor/Syntax/" beside the program, made when missing.
    const std::string folder = (folder_.Path() / "HEditor/Syntax/").string();
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    EXPECT_EQ(prompts_.file_dialogs,
              (std::vector<std::string>{
                  "open (*.SyntaxColours) in " + folder, "save (*.SyntaxColours) in " + folder,
                  "open (*.SyntaxColours) in " + folder, "save (*.SyntaxColours) in " + folder}));
}

TEST_F(SailIde, TheBlockOptionsOutliveTheWindow) {
    sail().OverwriteBlocksItem->setChecked(false);
    sail().PersistentBlocksItem->setChecked(true);
    TFHEdit again(prompts_);
    EXPECT_FALSE(again.OverwriteBlocks);
    EXPECT_TRUE(again.PersistentBlocks);
    EXPECT_FALSE(again.OverwriteBlocksItem->isChecked());
    sail().OverwriteBlocksItem->setChecked(true);
    sail().PersistentBlocksItem->setChecked(false);
}

// Save As opens the chooser on the proposed name (default folder and extension added); the tab
// then shows the chosen name, without the default folder and extension in any case, but with
// another folder.
TEST_F(SailIde, SaveAsProposesTheNameAndRenamesTheTab) {
    const QString folder = QString::fromStdString(folder_.Str());
    sail().SetDefaultDir(folder);
    sail().SetDefaultExt("src");
    ASSERT_TRUE(sail().NewFile("Plan", 0));
    const int page = sail().GetActivePageIndex();
    sail().GetEditor(page)->InsertText("x");
    prompts_.file_dialogs.clear();
    prompts_.save_answer = folder + "Other.SRC";
    ASSERT_TRUE(sail().SavedFile(page, {}));
    ASSERT_EQ(prompts_.file_dialogs.size(), 1u);
    EXPECT_EQ(prompts_.file_dialogs[0],
              "save Text file (*.txt);;Any file (*.*) in " + folder_.Str() + "Plan.src");
    EXPECT_EQ(sail().Pages->tabText(page), "Other");
    EXPECT_FALSE(sail().GetEditor(page)->GetModified());

    std::filesystem::create_directories(folder_.Path() / "sub");
    prompts_.save_answer = folder + "sub/Third.src";
    ASSERT_TRUE(sail().SavedFile(page, {}));
    EXPECT_EQ(prompts_.file_dialogs.back(),
              "save Text file (*.txt);;Any file (*.*) in " + folder_.Str() + "Other.SRC");
    EXPECT_EQ(sail().Pages->tabText(page), folder + "sub/Third");
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "sub" / "Third.src"));
}

// The first activation opens the program's arguments that name existing files; later ones
// only open a "New" page when none is left.
TEST_F(SailIde, TheFirstActivationOpensTheArgumentsThatNameFiles) {
    const std::string path = folder_.Str() + "Arg.src";
    std::ofstream(path) << "begin";
    TFHEdit window(prompts_);
    window.ProgramArguments = {"-w", QString::fromStdString(path),
                               QString::fromStdString(folder_.Str() + "none.src"),
                               QString::fromStdString(folder_.Str())};
    window.EditorActivated(true);
    ASSERT_EQ(window.GetFileCount(), 1);
    EXPECT_EQ(window.GetEditor(0)->Text(), "begin");
    window.EditorActivated(false);
    window.CloseFile(0);
    window.EditorActivated(true);
    ASSERT_EQ(window.GetFileCount(), 1);
    EXPECT_EQ(window.GetActivePageName(), "New");
}

// Ctrl+F and Ctrl+L typed in a page are the window's Find and Find Next, which go on through the
// other pages when the find dialog's "Find in Files" page was used.
TEST_F(SailIde, TheSearchKeysOfTheWindowSearchEveryPage) {
    ASSERT_TRUE(sail().NewFile("One", 0));
    sail().GetActiveEditor()->SetText("alpha");
    ASSERT_TRUE(sail().NewFile("Two", 0));
    sail().GetActiveEditor()->SetText("beta\r\nthe needle");
    ASSERT_TRUE(sail().NewFile("Three", 0));
    sail().GetActiveEditor()->SetText("needle");
    const int one = sail().GetFileCount() - 3;
    sail().SetActivePage(one);
    sail().show();
    sail().activateWindow();
    QApplication::processEvents();
    if (!sail().isActiveWindow()) GTEST_SKIP() << "the platform activates no window";
    TMyEdit& first = *sail().GetEditor(one);
    first.setFocus();
    prompts_.find = "needle";
    prompts_.find_in_files = true;
    ASSERT_TRUE(qt_sendShortcutOverrideEvent(&first, 0, Qt::Key_F, Qt::ControlModifier));
    EXPECT_EQ(sail().GetActivePageIndex(), one + 1);
    EXPECT_EQ(find_replace_options.found_line, 2);
    ASSERT_TRUE(
        qt_sendShortcutOverrideEvent(sail().GetActiveEditor(), 0, Qt::Key_L, Qt::ControlModifier));
    EXPECT_EQ(sail().GetActivePageIndex(), one + 2);
    EXPECT_EQ(find_replace_options.found_line, 1);
}

// The status bar shows the active page's caret, modified state, insert mode and file; Insert
// switches the mode of the whole window, which every page then takes; F6 and Shift+F6 step
// through the pages round.
TEST_F(SailIde, TheStatusBarAndThePageKeysFollowTheActivePage) {
    TFHEdit& w = sail();
    const auto panels = [&w] {
        std::vector<std::string> out;
        for (const QLabel* panel : w.StatusPanels)
            out.push_back(panel->text().toStdString());
        return out;
    };
    ASSERT_TRUE(w.NewFile("First", 0));
    const int first = w.GetActivePageIndex();
    ASSERT_TRUE(w.NewFile("Second", 0));
    TMyEdit& e = *w.GetActiveEditor();
    e.SetText("abc");
    e.SetCursorPos(3, 1);
    const std::string name = e.GetFileName().toStdString();
    EXPECT_EQ(panels(), (std::vector<std::string>{"3:  1   ", "", "Insert", name}));
    type(&e, "x");
    key(&e, Qt::Key_Insert);
    EXPECT_EQ(panels(), (std::vector<std::string>{"4:  1   ", "Modified", "Overwrite ", name}));
    w.SetActivePage(first);
    EXPECT_FALSE(w.GetActiveEditor()->GetInsertMode());
    EXPECT_EQ(panels()[2], "Overwrite ");
    key(w.GetActiveEditor(), Qt::Key_Insert);

    w.show();
    w.activateWindow();
    QApplication::processEvents();
    if (!w.isActiveWindow()) GTEST_SKIP() << "the platform activates no window";
    const int count = w.GetFileCount();
    ASSERT_TRUE(qt_sendShortcutOverrideEvent(w.GetActiveEditor(), 0, Qt::Key_F6, Qt::NoModifier));
    EXPECT_EQ(w.GetActivePageIndex(), (first + 1) % count);
    EXPECT_TRUE(w.GetActiveEditor()->GetInsertMode());
    ASSERT_TRUE(qt_sendShortcutOverrideEvent(w.GetActiveEditor(), 0, Qt::Key_F6, Qt::NoModifier));
    ASSERT_TRUE(
        qt_sendShortcutOverrideEvent(w.GetActiveEditor(), 0, Qt::Key_F6, Qt::ShiftModifier));
    EXPECT_EQ(w.GetActivePageIndex(), (first + 1) % count);
}

// A window left empty opens a "New" page by itself; an opened file takes the place of an
// untouched "New" page but not of a changed one; closing all pages leaves a fresh "New" page.
TEST_F(SailIde, AnUntouchedNewPageGivesWayToAnOpenedFile) {
    const std::string a = folder_.Str() + "A.PAS", b = folder_.Str() + "B.PAS";
    std::ofstream(a) << "a";
    std::ofstream(b) << "b";
    TFHEdit w(prompts_);
    w.SetDefaultDir(QString::fromStdString(folder_.Str()));
    w.ProgramArguments.clear();
    w.EditorActivated(true);
    ASSERT_EQ(w.GetFileCount(), 1);
    EXPECT_EQ(w.GetActivePageName(), "New");
    ASSERT_TRUE(w.LoadFile(QString::fromStdString(a)));
    ASSERT_EQ(w.GetFileCount(), 1);
    EXPECT_EQ(w.GetActivePageName(), "A");
    ASSERT_TRUE(w.NewFile("New", 0));
    type(w.GetActiveEditor(), "x");
    ASSERT_TRUE(w.LoadFile(QString::fromStdString(b)));
    ASSERT_EQ(w.GetFileCount(), 3);
    EXPECT_EQ(w.Pages->tabText(1), "New");
    // The changed "New" page is asked about (and answered No); then one "New" page is left.
    EXPECT_TRUE(w.CloseAll());
    EXPECT_EQ(prompts_.boxes.size(), 1u);
    ASSERT_EQ(w.GetFileCount(), 1);
    EXPECT_EQ(w.GetActivePageName(), "New");
    EXPECT_FALSE(w.GetActiveEditor()->GetModified());
}

TEST_F(SailIde, DroppedFilesOpenUpToFiftyOne) {
    QStringList paths;
    for (int i = 0; i < 60; ++i) {
        const std::string path = folder_.Str() + "drop" + std::to_string(i) + ".src";
        std::ofstream(path) << i;
        paths << QString::fromStdString(path);
    }
    sail().DropFiles(paths);
    EXPECT_EQ(sail().GetFileCount(), 51);
    EXPECT_EQ(sail().GetEditor(50)->Text(), "50");
}

TEST_F(SailIde, TextLoadsAndSavesLineByLine) {
    struct TCase {
        std::string bytes;
        std::vector<std::string> lines;
        std::string saved;
    };
    const std::vector<TCase> cases = {
        {"a\r\nb", {"a", "b"}, "a\r\nb"},
        {"a\r\n", {"a", ""}, "a\r\n"},
        {"a\n\rb", {"a", "b"}, "a\r\nb"},
        {"a\r\rb", {"a", "", "b"}, "a\r\n\r\nb"},
        {"\tx\r\nab\tc", {"        x", "ab      c"}, "        x\r\nab      c"},
        {std::string("ab\0cd", 5), {"ab"}, "ab"},
    };
    ASSERT_TRUE(sail().NewFile("Load", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    for (const TCase& c : cases) {
        const std::string path = folder_.Str() + "in.src";
        std::ofstream(path, std::ios::binary) << c.bytes;
        ASSERT_TRUE(e.LoadFromFile(QString::fromStdString(path)));
        ASSERT_EQ(e.GetLineCount(), int(c.lines.size())) << c.bytes;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(e.GetLineText(int(i) + 1), c.lines[i]) << c.bytes;
        ASSERT_TRUE(e.SaveToFile(QString::fromStdString(folder_.Str() + "out.src")));
        std::ifstream in(folder_.Str() + "out.src", std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(saved, c.saved);
        EXPECT_FALSE(e.GetModified());
    }
    EXPECT_FALSE(e.LoadFromFile(QString::fromStdString(folder_.Str() + "none.src")));
    EXPECT_FALSE(e.SaveToFile(QString::fromStdString(folder_.Str() + "no/folder.src")));

    // A loaded line keeps its trailing blanks until text is typed into it.
    e.SetText("ab  \r\ncd  ");
    EXPECT_EQ(e.GetLineText(1), "ab  ");
    e.SetCursorPos(1, 1);
    type(&e, "x");
    EXPECT_EQ(e.Text(), "xab\r\ncd  ");
    // One undo brings them back with the typed character gone, so that older changes undo in
    // their own columns.
    e.SetCursorPos(2, 2);
    key(&e, Qt::Key_Delete);
    e.SetCursorPos(1, 2);
    type(&e, "y");
    EXPECT_EQ(e.GetLineText(2), "yc");
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.GetLineText(2), "c  ");
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "ab  \r\ncd  ");

    // Enter splits an indented line at its indentation; overwrite mode only moves down.
    e.SetText("    abc def");
    e.SetCursorPos(9, 1);
    key(&e, Qt::Key_Return);
    EXPECT_EQ(e.GetLineText(1), "    abc");
    EXPECT_EQ(e.GetLineText(2), "    def");
    int column = 0, line = 0;
    e.GetCursorPos(column, line);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(line, 2);
    // Backspace on the first character of an indented line goes back to the line above's.
    e.SetText("  a\r\n    b");
    e.SetCursorPos(5, 2);
    key(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.GetLineText(2), "  b");
    // Undo back to the loaded text clears the modified flag and says so.
    bool removed = false;
    e.OnAllChangesRemoved = [&] { removed = true; };
    e.SetText(e.Text());
    e.ClearModified();
    e.SetCursorPos(4, 2);
    type(&e, "xy");
    EXPECT_TRUE(e.GetModified());
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.GetLineText(2), "  b");
    EXPECT_TRUE(removed);
    EXPECT_FALSE(e.GetModified());
    // Numbers at the caret, within ten columns.
    e.SetText("Focus(12, 34)");
    e.SetCursorPos(7, 1);
    int first = 0, second = 0;
    e.GetNumbersAtCursor(first, second);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 34);
    e.SetCursorPos(10, 1);
    e.GetNumbersAtCursor(first, second);
    EXPECT_EQ(first, 34);
    EXPECT_EQ(second, -1);
}

TEST_F(SailIde, BlockEditorKeys) {
    ASSERT_TRUE(sail().NewFile("Keys", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    int column = 0, line = 0;
    // Smart tab: to the next word of the line above, past its first blank.
    e.SetText("begin  x := 1;\r\n");
    e.SetCursorPos(1, 2);
    key(&e, Qt::Key_Tab);
    e.GetCursorPos(column, line);
    EXPECT_EQ(column, 8);
    // The blanks at the line's end are trimmed; the caret stands beyond the end.
    EXPECT_EQ(e.GetLineText(2), "");
    // In overwrite mode it only moves to the next stop of 8.
    key(&e, Qt::Key_Insert);
    EXPECT_FALSE(e.GetInsertMode());
    e.SetCursorPos(3, 1);
    key(&e, Qt::Key_Tab);
    e.GetCursorPos(column, line);
    EXPECT_EQ(column, 8);
    EXPECT_EQ(e.GetLineText(1), "begin  x := 1;");
    key(&e, Qt::Key_Insert);

    // Ctrl+K L marks the line, Ctrl+K I and Ctrl+K U indent and unindent it by 2.
    e.SetText("a b\r\n  c");
    e.SetCursorPos(2, 1);
    key(&e, Qt::Key_K, Qt::ControlModifier);
    key(&e, Qt::Key_L);
    EXPECT_EQ(e.GetBlockText(), "a b");
    key(&e, Qt::Key_K, Qt::ControlModifier);
    key(&e, Qt::Key_I);
    EXPECT_EQ(e.GetLineText(1), "  a b");
    key(&e, Qt::Key_K, Qt::ControlModifier);
    key(&e, Qt::Key_U);
    key(&e, Qt::Key_K, Qt::ControlModifier);
    key(&e, Qt::Key_U);
    EXPECT_EQ(e.GetLineText(1), "a b");
    // Ctrl+K N: the block to upper case, undone in one step.
    e.SetBlock(1, 1, 4, 1);
    key(&e, Qt::Key_K, Qt::ControlModifier);
    key(&e, Qt::Key_N);
    EXPECT_EQ(e.GetLineText(1), "A B");
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.GetLineText(1), "a b");

    // A bookmark set with Ctrl+K 3 is found again with Ctrl+Q 3.
    e.SetCursorPos(1, 2);
    key(&e, Qt::Key_K, Qt::ControlModifier);
    key(&e, Qt::Key_3);
    e.SetCursorPos(1, 1);
    key(&e, Qt::Key_Q, Qt::ControlModifier);
    key(&e, Qt::Key_3);
    e.GetCursorPos(column, line);
    EXPECT_EQ(line, 2);

    // Ctrl+T deletes blanks, a word or the symbols up to the next word; Ctrl+Y the line.
    struct TWordCase {
        const char* text;
        int column;
        const char* left;
    };
    const TWordCase words[] = {
        {"ab   cd", 3, "abcd"},
        {"ab cd", 1, " cd"},
        {"a := b", 3, "a b"},
    };
    for (const TWordCase& w : words) {
        e.SetText(w.text);
        e.SetCursorPos(w.column, 1);
        key(&e, Qt::Key_T, Qt::ControlModifier);
        EXPECT_EQ(e.GetLineText(1), w.left) << w.text;
    }
    e.SetText("one\r\ntwo\r\nthree");
    e.SetCursorPos(2, 2);
    key(&e, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e.GetLineCount(), 2);
    EXPECT_EQ(e.GetLineText(2), "three");
}

TEST_F(SailIde, BlockCommandsMarkHideMoveAndUndoInOneStep) {
    ASSERT_TRUE(sail().NewFile("Blocks", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.PersistentBlocks = true;
    e.SetText("one two\r\nthree\r\nfour");
    auto prefix = [&](int prefix_key, int k) {
        key(&e, prefix_key, Qt::ControlModifier);
        key(&e, k);
    };
    e.SetCursorPos(5, 1);
    prefix(Qt::Key_K, Qt::Key_B);
    e.SetCursorPos(8, 1);
    prefix(Qt::Key_K, Qt::Key_K);
    EXPECT_EQ(e.GetBlockText(), "two");
    // Hidden, the block is left alone by the block commands; shown again, it is used.
    prefix(Qt::Key_K, Qt::Key_H);
    EXPECT_TRUE(e.Block().hidden);
    prefix(Qt::Key_K, Qt::Key_Y);
    EXPECT_EQ(e.GetLineText(1), "one two");
    prefix(Qt::Key_K, Qt::Key_H);
    EXPECT_FALSE(e.Block().hidden);
    int column = 0, line = 0;
    e.SetCursorPos(1, 3);
    prefix(Qt::Key_Q, Qt::Key_B);
    e.GetCursorPos(column, line);
    EXPECT_EQ(std::pair(column, line), std::pair(5, 1));
    prefix(Qt::Key_Q, Qt::Key_K);
    e.GetCursorPos(column, line);
    EXPECT_EQ(std::pair(column, line), std::pair(8, 1));
    // Moved to the start of the last line, then back with one undo.
    e.SetCursorPos(1, 3);
    prefix(Qt::Key_K, Qt::Key_V);
    EXPECT_EQ(e.GetLineText(1), "one ");
    EXPECT_EQ(e.GetLineText(3), "twofour");
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "one two\r\nthree\r\nfour");
    // A block moved to the end of its own line: the target follows the removal.
    e.SetBlock(1, 1, 5, 1);
    e.SetCursorPos(8, 1);
    prefix(Qt::Key_K, Qt::Key_V);
    EXPECT_EQ(e.GetLineText(1), "twoone");
    // A target inside the block only collapses it.
    e.SetBlock(1, 2, 4, 2);
    e.SetCursorPos(2, 2);
    prefix(Qt::Key_K, Qt::Key_V);
    EXPECT_EQ(e.GetLineText(2), "three");
    EXPECT_FALSE(e.Block().exists());
    // Ctrl+K C copies a block of two lines to the caret.
    e.SetBlock(1, 2, 1, 3);
    e.SetCursorPos(1, 3);
    prefix(Qt::Key_K, Qt::Key_C);
    EXPECT_EQ(e.GetLineText(3), "three");
    EXPECT_EQ(e.GetLineText(4), "four");
    EXPECT_EQ(e.GetLineCount(), 4);
}

TEST_F(SailIde, UndoTakesTypedRunsWholeOrOneCharacterAtATime) {
    ASSERT_TRUE(sail().NewFile("Undo", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.SetText("ab");
    bool removed = false;
    e.OnAllChangesRemoved = [&] { removed = true; };
    // An empty undo list changes nothing and says the changes are gone.
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(removed);
    EXPECT_EQ(e.Text(), "ab");
    for (const bool grouped : {true, false}) {
        e.GroupUndo = grouped;
        removed = false;
        key(&e, Qt::Key_End);
        type(&e, "xyz");
        ASSERT_EQ(e.Text(), "abxyz");
        EXPECT_TRUE(e.GetModified());
        key(&e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e.Text(), grouped ? "ab" : "abxy") << grouped;
        if (!grouped) {
            key(&e, Qt::Key_Backspace, Qt::AltModifier);
            EXPECT_EQ(e.Text(), "abx");
            key(&e, Qt::Key_Z, Qt::ControlModifier);
        }
        EXPECT_EQ(e.Text(), "ab");
        EXPECT_TRUE(removed) << grouped;
        EXPECT_FALSE(e.GetModified());
        int column = 0, line = 0;
        e.GetCursorPos(column, line);
        EXPECT_EQ(column, 3) << grouped;
    }
    // Enter, Backspace and Delete each come back with one undo, the caret too.
    e.GroupUndo = true;
    e.SetText("  alpha beta\r\ngamma");
    e.SetCursorPos(9, 1);
    key(&e, Qt::Key_Return);
    EXPECT_EQ(e.GetLineText(2), "  beta");
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "  alpha beta\r\ngamma");
    e.SetCursorPos(1, 2);
    key(&e, Qt::Key_Backspace);
    EXPECT_EQ(e.GetLineText(1), "  alpha betagamma");
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "  alpha beta\r\ngamma");
    int column = 0, line = 0;
    e.GetCursorPos(column, line);
    EXPECT_EQ(std::pair(column, line), std::pair(1, 2));
    // Delete beyond the line's end pulls the next line up to the caret.
    e.SetCursorPos(16, 1);
    key(&e, Qt::Key_Delete);
    EXPECT_EQ(e.GetLineText(1), "  alpha beta   gamma");
    EXPECT_EQ(e.GetLineCount(), 1);
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "  alpha beta\r\ngamma");
    // Ctrl+Y, then undo: the line is back in its place.
    e.SetCursorPos(3, 1);
    key(&e, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "gamma");
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "  alpha beta\r\ngamma");
    // The only line deleted leaves one empty line; undo brings back the text as it was, with
    // no second line, and so unmodified.
    e.SetText("gamma");
    e.ClearModified();
    key(&e, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "");
    EXPECT_EQ(e.GetLineCount(), 1);
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "gamma");
    EXPECT_FALSE(e.GetModified());
    key(&e, Qt::Key_Y, Qt::ControlModifier);
    key(&e, Qt::Key_Y, Qt::ControlModifier);
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "gamma");
}

// Whatever edits are made, undoing until the undo list is empty gives back the loaded text,
// byte for byte: a fixed pseudo-random mix of keys, block commands and pastes at random places,
// with the options set either way.
TEST_F(SailIde, UndoingEveryChangeGivesBackTheLoadedText) {
    ASSERT_TRUE(sail().NewFile("Undo", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    uint32_t seed = 12345;
    const auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    const std::string texts[] = {"begin\r\n  x := 1;  \r\n\r\n    y\r\nend", "a ", "",
                                 "  ab cd\r\n\tq \r\nzz"};
    const auto prefixed = [&e](int k) {
        key(&e, Qt::Key_K, Qt::ControlModifier);
        key(&e, k);
    };
    for (int round = 0; round < 700; ++round) {
        e.SetText(texts[round % 4]);
        const std::string loaded = e.Text();
        e.PersistentBlocks = next(2);
        e.OverwriteBlocks = next(2);
        e.GroupUndo = next(2);
        std::string done;
        for (int step = 0; step < 12; ++step) {
            const int command = next(22);
            const int column = 1 + next(12), line = 1 + next(6);
            if (next(3) == 0) e.SetCursorPos(column, line);
            done += std::to_string(command) + "@" + std::to_string(column) + "," +
                    std::to_string(line) + " ";
            switch (command) {
            case 0:
                type(&e, "x");
                break;
            case 1:
                type(&e, " ");
                break;
            case 2:
                key(&e, Qt::Key_Return);
                break;
            case 3:
                key(&e, Qt::Key_Backspace);
                break;
            case 4:
                key(&e, Qt::Key_Delete);
                break;
            case 5:
                key(&e, Qt::Key_Tab);
                break;
            case 6:
                key(&e, Qt::Key_T, Qt::ControlModifier);
                break;
            case 7:
                key(&e, Qt::Key_Y, Qt::ControlModifier);
                break;
            case 8:
                e.InsertText(column % 2 ? "p\r\nq" : "r\r\n");
                break;
            case 9:
                e.SetBlock(column / 2 + 1, line, line + 1, column / 2);
                break;
            case 10:
                prefixed(Qt::Key_V);
                break;
            case 11:
                prefixed(Qt::Key_C);
                break;
            case 12:
                prefixed(Qt::Key_Y);
                break;
            case 13:
                prefixed(Qt::Key_N);
                break;
            case 14:
                prefixed(Qt::Key_I);
                break;
            case 15:
                prefixed(Qt::Key_U);
                break;
            case 16:
                key(&e, Qt::Key_Insert);
                break;
            case 17:
                key(&e, Qt::Key_Right, Qt::ShiftModifier);
                break;
            case 18:
                key(&e, Qt::Key_Down, Qt::ShiftModifier);
                break;
            case 19:
                key(&e, Qt::Key_Delete, Qt::ControlModifier);
                break;
            case 20:
                type(&e, "ab");
                break;
            default:
                key(&e, Qt::Key_Z, Qt::ControlModifier);
                break;
            }
        }
        if (!e.GetInsertMode()) key(&e, Qt::Key_Insert);
        for (int i = 0; i < 200 && !e.UndoList().empty(); ++i)
            key(&e, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(e.UndoList().empty());
        ASSERT_EQ(e.Text(), loaded) << "round " << round << ": " << done;
        EXPECT_FALSE(e.GetModified());
    }
}

TEST_F(SailIde, ReplacingStartsAnUndoGroupApartFromTheTypingBefore) {
    ASSERT_TRUE(sail().NewFile("Replace", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.GroupUndo = true;
    e.SetText("ab");
    key(&e, Qt::Key_End);
    type(&e, " ab");
    ASSERT_EQ(e.Text(), "ab ab");
    // Ctrl+R, All: both occurrences replaced, then one undo takes back the replacements only.
    prompts_.find = "ab";
    prompts_.replace_with = "cd";
    key(&e, Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(e.Text(), "cd cd");
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "ab ab");
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "ab");
}

TEST_F(SailIde, TheInsightListClosesWhenAnotherWindowIsActivated) {
    TInsightForm form(nullptr);
    form.Reply = "Com";
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.isVisible());
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    // Where the platform moves no activation itself, the list is told it lost it.
    if (form.isVisible()) {
        QEvent change(QEvent::ActivationChange);
        QApplication::sendEvent(&form, &change);
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.Reply, "Com");
}

TEST_F(SailIde, TheCaretStandsBeyondTheLineEnd) {
    ASSERT_TRUE(sail().NewFile("Virtual", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.SetText("ab\r\nlonger line");
    int column = 0, line = 0;
    e.SetCursorPos(1, 1);
    key(&e, Qt::Key_End);
    key(&e, Qt::Key_Right);
    key(&e, Qt::Key_Right);
    e.GetCursorPos(column, line);
    EXPECT_EQ(column, 5);
    // Up and down keep the column, in the text or beyond it.
    e.SetCursorPos(9, 2);
    key(&e, Qt::Key_Up);
    e.GetCursorPos(column, line);
    EXPECT_EQ(std::pair(column, line), std::pair(9, 1));
    // A character typed there pads the line with blanks up to it.
    type(&e, "x");
    EXPECT_EQ(e.GetLineText(1), "ab      x");
    e.GetCursorPos(column, line);
    EXPECT_EQ(column, 10);
    // A blank typed at the end is trimmed, but the caret moves on.
    type(&e, " ");
    EXPECT_EQ(e.GetLineText(1), "ab      x");
    e.GetCursorPos(column, line);
    EXPECT_EQ(column, 11);
    // Home goes to column 1; Ctrl+Right to the next word, past the end to the next line.
    key(&e, Qt::Key_Home);
    key(&e, Qt::Key_Right, Qt::ControlModifier);
    e.GetCursorPos(column, line);
    EXPECT_EQ(column, 9);
    e.SetCursorPos(20, 1);
    key(&e, Qt::Key_Right, Qt::ControlModifier);
    e.GetCursorPos(column, line);
    EXPECT_EQ(std::pair(column, line), std::pair(1, 2));
    key(&e, Qt::Key_Left, Qt::ControlModifier);
    e.GetCursorPos(column, line);
    EXPECT_EQ(std::pair(column, line), std::pair(10, 1));
}

TEST_F(SailIde, ShiftKeysAndTheMouseMarkBlocksAndADraggedBlockMoves) {
    ASSERT_TRUE(sail().NewFile("Mouse", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    sail().show();
    QApplication::processEvents();
    e.SetText("alpha beta\r\ngamma");
    e.PersistentBlocks = false;
    e.SetCursorPos(1, 1);
    for (int i = 0; i < 5; ++i)
        key(&e, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(e.GetBlockText(), "alpha");
    EXPECT_FALSE(e.RowMarkedWhole(1));
    // Select all and copy: the whole text, its last character too.
    e.SelectAll();
    // The first row is marked to its right edge; the last one only up to the block's end.
    EXPECT_TRUE(e.RowMarkedWhole(1));
    EXPECT_FALSE(e.RowMarkedWhole(2));
    key(&e, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "alpha beta\r\ngamma");
    // Without persistent blocks, a plain move hides the block.
    key(&e, Qt::Key_Down);
    EXPECT_TRUE(e.Block().hidden);

    auto point = [&](int column, int line) {
        const long start = e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, long(line - 1));
        const int x1 = int(e.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, start));
        const int y1 = int(e.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0L, start));
        return QPointF(x1 + ((column - 1) * e.CharWidth()), y1 + (e.LineHeight() / 2.0));
    };
    auto mouse = [&](QEvent::Type kind, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(kind, at, e.viewport()->mapToGlobal(at.toPoint()), Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(e.viewport(), &event);
    };
    // Dragging from column 7 to column 11 marks "beta".
    mouse(QEvent::MouseButtonPress, point(7, 1), Qt::LeftButton);
    mouse(QEvent::MouseMove, point(9, 1), Qt::LeftButton);
    mouse(QEvent::MouseMove, point(11, 1), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, point(11, 1), Qt::NoButton);
    EXPECT_EQ(e.GetBlockText(), "beta");
    // The text starts 3 pixels right of the 50-pixel gutter: a point just short of half a
    // character past column 3's left edge is in column 3.
    const int half = e.CharWidth() / 2;
    EXPECT_EQ(e.CellAt(QPoint(50 + 3 + 2 * e.CharWidth() + half - 1, 2)), (TEdPos{3, 1}));
    // The cell is the nearest column: a little right of a column's left edge still counts.
    EXPECT_EQ(e.CellAt((point(3, 2) + QPointF(e.CharWidth() * 0.3, 0)).toPoint()), (TEdPos{3, 2}));
    // The block dragged to the end of the second line moves there.
    mouse(QEvent::MouseButtonPress, point(8, 1), Qt::LeftButton);
    mouse(QEvent::MouseMove, point(6, 2), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, point(6, 2), Qt::NoButton);
    EXPECT_EQ(e.GetLineText(1), "alpha ");
    EXPECT_EQ(e.GetLineText(2), "gammabeta");
    // A plain click collapses the block to the caret.
    mouse(QEvent::MouseButtonPress, point(2, 1), Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, point(2, 1), Qt::NoButton);
    EXPECT_FALSE(e.Block().exists());
    int column = 0, line = 0;
    e.GetCursorPos(column, line);
    EXPECT_EQ(std::pair(column, line), std::pair(2, 1));

    // The pointer resting on a constant's name shows its value; on other words nothing.
    e.SetText("SEX_MALE x");
    int32_t male = 0;
    ASSERT_TRUE(is_sail_const("sex_male", male));
    auto hint_over = [&](int col) {
        QToolTip::hideText();
        mouse(QEvent::MouseMove, point(col, 1), Qt::NoButton);
        for (int i = 0; i < 400 && !QToolTip::isVisible(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
    };
    EXPECT_EQ(hint_over(3), "sex_male = *" + std::to_string(male) + "*");
    EXPECT_EQ(e.HoverHintAt({10, 1}), "");
    QToolTip::hideText();

    // Paste over the block (overwrite blocks on); in overwrite mode a typed character
    // replaces the one at the caret, both undone in one step each.
    e.SetText("one two");
    QApplication::clipboard()->setText("2\r\n3");
    e.SetBlock(5, 1, 8, 1);
    key(&e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e.Text(), "one 2\r\n3");
    e.SetCursorPos(1, 1);
    key(&e, Qt::Key_Insert);
    type(&e, "ON");
    EXPECT_EQ(e.GetLineText(1), "ONe 2");
    e.GroupUndo = false;
    key(&e, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.GetLineText(1), "One 2");
    key(&e, Qt::Key_Insert);
}

TEST_F(SailIde, TheListsDrawTheirRowsInPieces) {
    // The insight list: keyword, name in bold, parameters, and the comment in green.
    TInsightItem item;
    ASSERT_TRUE(parse_insight_line("FUNCTION ComMoveXY (l,i,i) // moves them", item));
    const std::vector<TRowRun> runs = insight_row_runs(item);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "FUNCTION ");
    EXPECT_FALSE(runs[0].bold);
    EXPECT_EQ(runs[1].text, "ComMoveXY");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[2].text, "(l,i,i)");
    EXPECT_EQ(runs[3].text, "    moves them");
    EXPECT_EQ(runs[3].colour, QColor(Qt::green));
    // The identifier lists: bold up to the first blank, the rest 5 pixels further.
    const std::vector<TRowRun> ident = ident_row_runs("ComMoveXY (units, x, y)");
    ASSERT_EQ(ident.size(), 2u);
    EXPECT_EQ(ident[0].text, "ComMoveXY");
    EXPECT_TRUE(ident[0].bold);
    EXPECT_EQ(ident[1].text, "(units, x, y)");
    EXPECT_EQ(ident[1].gap, 5);
    EXPECT_EQ(ident_row_runs("UnitDestroyed").size(), 1u);
    EXPECT_NE(dynamic_cast<TRunsDelegate*>(sail().IdentList->itemDelegate()), nullptr);

    // The list shown by Ctrl+Space draws its comments in green; the constants' rows have them.
    ASSERT_TRUE(sail().NewFile("Rows", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.SetText("unit_hu");
    e.SetCursorPos(8, 1);
    prompts_.pick = "nothing";
    key(&e, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_FALSE(prompts_.insight_rows.isNull());
    int green = 0;
    for (int y = 0; y < prompts_.insight_rows.height(); ++y)
        for (int x = 0; x < prompts_.insight_rows.width(); ++x) {
            const QColor c = prompts_.insight_rows.pixelColor(x, y);
            if (c.green() > 150 && c.red() < 80 && c.blue() < 80) ++green;
        }
    EXPECT_GT(green, 0);
}

TEST_F(SailIde, HelpFilesAndNotesAreRichText) {
    const std::filesystem::path events = folder_.Path() / "SAIL/ident/events";
    std::filesystem::create_directories(events);
    std::ofstream(events / "UnitDestroyed_description.rtf")
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs40 Fires when {\\b a unit} "
           "dies.\\par Second line\\par}";
    // A usage file of rich text without any text: the usage is generated.
    std::ofstream(events / "UnitDestroyed_usage.rtf") << "{\\rtf1\\ansi \\par}";
    ASSERT_TRUE(sail().NewFile("Help", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.SetText("UnitDestroyed");
    e.SelectAll();
    sail().IdentifyCommand();
    EXPECT_EQ(prompts_.identify_description, "Fires when a unit dies.\nSecond line");
    EXPECT_TRUE(prompts_.identify_description_bold);
    // Shown in the control's own font, not the file's.
    EXPECT_NE(prompts_.identify_description_family, "Arial");
    EXPECT_EQ(prompts_.identify_usage, "On UnitDestroyed(p1) Do\nbegin\n\nend;");
    // The right panel's description reads the same file.
    sail().ComboBox1->setCurrentIndex(1);
    const auto found = sail().IdentList->findItems("UnitDestroyed", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    sail().IdentList->setCurrentItem(found[0]);
    EXPECT_EQ(sail().DescriptionEdit->toPlainText().toStdString(),
              "Fires when a unit dies.\nSecond line");

    // The notes are saved as rich text a second after the last change and read back.
    const std::string dir = folder_.Str() + "notes/";
    sail().SetDefaultDir(QString::fromStdString(dir));
    sail().show();
    QTextEdit* notes = sail().Notes;
    notes->setPlainText("Remember the bridge");
    QTextCursor word = notes->document()->find("bridge");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    word.mergeCharFormat(bold);
    const std::filesystem::path saved = std::filesystem::path(dir) / "notes.rtf";
    for (int i = 0; i < 1000 && !std::filesystem::exists(saved); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(std::filesystem::exists(saved));
    std::ifstream in(saved, std::ios::binary);
    const std::string rtf((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
    sail().hide();
    notes->clear();
    sail().show();
    EXPECT_EQ(notes->toPlainText().toStdString(), "Remember the bridge");
    const QTextCursor again = notes->document()->find("bridge");
    ASSERT_FALSE(again.isNull());
    EXPECT_GE(again.charFormat().fontWeight(), QFont::Bold);
    EXPECT_LT(notes->document()->find("Remember").charFormat().fontWeight(), QFont::Bold);
    sail().hide();
}

TEST_F(SailIde, TheIdentifierWindowFindsTheMarkedWordsKind) {
    ASSERT_TRUE(sail().NewFile("Ident", 0));
    TMyEdit& e = *sail().GetActiveEditor();
    e.SetText("UnitDestroyed");
    e.SelectAll();
    sail().IdentifyCommand();
    EXPECT_EQ(prompts_.identify_kind, "Events");
    EXPECT_EQ(prompts_.identify_entry, "UnitDestroyed");
    EXPECT_EQ(prompts_.identify_usage, "On UnitDestroyed(p1) Do\nbegin\n\nend;");
    // The help folders and their empty files exist now; an edited file is kept.
    const std::filesystem::path help = folder_.Path() / "SAIL/ident";
    for (const char* kind : {"functions", "events", "variables", "constants"})
        EXPECT_TRUE(std::filesystem::is_directory(help / kind)) << kind;
    EXPECT_TRUE(std::filesystem::exists(help / "functions/ComMoveXY_usage.rtf"));
    EXPECT_TRUE(std::filesystem::exists(help / "constants/sex_male_description.rtf"));

    // Generated usage texts of the four kinds.
    // A variable that can be written gets a second line.
    for (int32_t n = 1; n <= kSailVariables; ++n) {
        const QString name = QString::fromLatin1(svar_names[n]);
        const QString one = "myvar = " + name + ";";
        EXPECT_EQ(generated_usage(TIdentKind::Variables, name),
                  svar_readonly[n] ? one : one + "\r" + name + " = myvar;");
    }
    EXPECT_EQ(generated_usage(TIdentKind::Functions, "CreateHuman"), "CreateHuman()");
    EXPECT_EQ(generated_usage(TIdentKind::Functions, "nothing"), "ERROR nothing Not Found!!!");
    const QString move = generated_usage(TIdentKind::Functions, "comattackunit");
    EXPECT_TRUE(move.startsWith("ComAttackUnit([a,b,c], ")) << move.toStdString();
}

TEST_F(SailIde, TheIncludePickerListsLibrariesOnce) {
    std::filesystem::create_directories(folder_.Path() / "SAIL/Libraries");
    std::filesystem::create_directories(folder_.Path() / "mods/Solo/Libraries");
    std::ofstream(folder_.Path() / "SAIL/Libraries/Common.src") << "";
    std::ofstream(folder_.Path() / "SAIL/Libraries/Tools.src") << "";
    std::ofstream(folder_.Path() / "mods/Solo/Libraries/Common.src") << "";
    std::ofstream(folder_.Path() / "mods/Solo/Libraries/Mine.src") << "keep";
    TFrmAddIncludes& picker = *editor_->main_window()->AddIncludes;
    picker.ModLibraryFolder = folder_.Str() + "mods/Solo/Libraries/";
    picker.Execute();
    QStringList names;
    for (int i = 0; i < picker.IncludesLB->count(); ++i)
        names << picker.IncludesLB->item(i)->text();
    EXPECT_EQ(names, (QStringList{"Common", "Tools", "Mine"}));
    EXPECT_EQ(picker.SelectedName(), "Common");
    EXPECT_FALSE(picker.Chosen);
    // Create New keeps an existing library's content, and makes a new one.
    prompts_.query_answer = "Mine";
    picker.CreateNew();
    std::ifstream in(folder_.Path() / "mods/Solo/Libraries/Mine.src");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep");
    prompts_.query_answer = "Fresh";
    picker.CreateNew();
    EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "mods/Solo/Libraries/Fresh.src"));
    EXPECT_EQ(picker.IncludesLB->count(), 4);
    picker.ButOpen->click();
    EXPECT_TRUE(picker.Chosen);
}

} // namespace
} // namespace kelm
