// The Lua developer window on Qt's offscreen platform, over a Lua instance standing in for the
// game's LUAScript: a typed line runs at the next Lua tick and its answer shows in the debug log;
// a script that never ends or eats memory is stopped and reported and the window goes on; the
// buttons' commands; the function list; the file tree and the tabbed editor with saving.
#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/tests/pak_test_util.h"
#include "core/startup/game_folders.h"
#include "lua/lua_instance.h"
#include "luawindow/frm_lua.h"
#include "luawindow/lua_code_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace kelm {
namespace {

namespace fs = std::filesystem;

class QtApplication : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    char name_[16] = "luawindow_tests";
    int argc_ = 1;
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new QtApplication);

// The game's side: an open LUAScript with LUA_TO_DEBUGLOG, whose errors are kept; a game folder
// of its own for the notes and the written files.
class FrmLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("luawindow_test_" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        savedExeDir_ = ExeDir;
        ExeDir = folder_.string() + "/";
        LUAScript = std::make_unique<TLuaInstance>();
        LUAScript->FErrorCallback = [this](const std::string& m) { errors_.push_back(m); };
        LUAScript->Open();
        LUAScript->RegFunc("LUA_TO_DEBUGLOG", LuaToDebugLog);
    }
    void TearDown() override {
        LUAScript.reset();
        ExeDir = savedExeDir_;
        fs::remove_all(folder_);
    }
    // One Lua tick of the game: the queue runs.
    static void LuaTick() { LUAScript->DoTick(60, 60, 1.0); }
    // Runs the window's events until the condition holds (at most two seconds).
    static bool WaitFor(const std::function<bool()>& condition) {
        for (int i = 0; i < 200 && !condition(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }
    static std::vector<QString> Lines(QPlainTextEdit* edit) {
        std::vector<QString> out;
        for (const QString& line : edit->toPlainText().split(u'\n'))
            if (!line.isEmpty()) out.push_back(line);
        return out;
    }
    // The window once shown and its timer found the Lua state.
    std::unique_ptr<TFrmLua> ShownWindow() {
        auto frm = std::make_unique<TFrmLua>();
        frm->Ask = [this](const QString& q) {
            questions_.push_back(q);
            return answer_;
        };
        frm->Inform = [this](const QString& m) { messages_.push_back(m); };
        frm->show();
        EXPECT_TRUE(WaitFor([&] { return frm->STLButton->isEnabled(); }));
        return frm;
    }

    fs::path folder_;
    std::string savedExeDir_;
    std::vector<std::string> errors_;
    std::vector<QString> questions_;
    std::vector<QString> messages_;
    TFrmLua::TAnswer answer_ = TFrmLua::TAnswer::Cancel;
};

TEST_F(FrmLuaTest, ATypedLineRunsAtTheNextLuaTickAndItsAnswerShows) {
    auto frm = ShownWindow();
    EXPECT_EQ(frm->windowTitle(), QStringLiteral("Kelmfront - LUA Developer Mode"));
    EXPECT_EQ(frm->PageControl1->tabText(frm->PageControl1->currentIndex()),
              QStringLiteral("LUA Editor"));
    frm->LuaScript->setPlainText(QStringLiteral("LUA_TO_DEBUGLOG(tostring(6 * 7) .. ' \u00e9')"));
    frm->STLButton->click();
    // Not inside the button handler: the text waits for the Lua tick.
    EXPECT_TRUE(Lines(frm->LuaDebugLog).empty());
    EXPECT_EQ(LUAScript->QueueLength(), 1u);
    LuaTick();
    EXPECT_EQ(Lines(frm->LuaDebugLog), std::vector<QString>{QStringLiteral("42 \u00e9")});
    EXPECT_TRUE(errors_.empty());
    frm->Button3->click();
    EXPECT_TRUE(Lines(frm->LuaDebugLog).empty());
}

TEST_F(FrmLuaTest, AScriptThatNeverEndsOrEatsMemoryIsStoppedAndReported) {
    LUAScript->FInstructionLimit = 2'000'000;
    LUAScript->FMemoryLimit = size_t{16} << 20;
    auto frm = ShownWindow();
    const struct {
        const char* Script;
        const char* Report;
    } runaways[] = {
        {"while true do end", "instruction limit exceeded"},
        {"local t = {} local i = 0 while true do i = i + 1 t[i] = {i, i, i} end",
         "not enough memory"},
        {"local ok = pcall(function() while true do end end) while true do end",
         "instruction limit exceeded"},
    };
    for (const auto& runaway : runaways) {
        errors_.clear();
        frm->LuaScript->setPlainText(QString::fromUtf8(runaway.Script));
        frm->STLButton->click();
        LuaTick();
        ASSERT_EQ(errors_.size(), 1u) << runaway.Script;
        EXPECT_NE(errors_[0].find(runaway.Report), std::string::npos) << errors_[0];
        // The window and the state go on.
        frm->LuaScript->setPlainText(QStringLiteral("LUA_TO_DEBUGLOG('alive')"));
        frm->STLButton->click();
        LuaTick();
        EXPECT_EQ(Lines(frm->LuaDebugLog).back(), QStringLiteral("alive")) << runaway.Script;
    }
}

TEST_F(FrmLuaTest, ButtonsQueueTheirCommands) {
    auto frm = ShownWindow();
    LUAScript->ToLua("log = {} "
                     "function FROMQV_CHANGEINTERFACE(n) log[#log + 1] = 'side' .. n end "
                     "function FROMQV_INFOPANEL_UPDATE(d) log[#log + 1] = 'panel' end "
                     "function kgui_debug(n) log[#log + 1] = 'reload' .. n end "
                     "function exit() log[#log + 1] = 'exit' end "
                     "function show() LUA_TO_DEBUGLOG(table.concat(log, ',')) end");
    frm->ChangeUIButton->click();
    frm->PngSpeedButton1->click();
    frm->PngSpeedButton2->click();
    frm->ReloadKGUIButton->click();
    frm->QuitButton->click();
    LuaTick();
    LUAScript->ToLua("show()");
    EXPECT_EQ(Lines(frm->LuaDebugLog), std::vector<QString>{QStringLiteral(
                                           "side1,panel,side3,panel,side2,panel,reload0,exit")});
    EXPECT_TRUE(questions_.empty()) << "nothing modified: no question before quitting";
}

TEST_F(FrmLuaTest, ACommandBeforeTheStateIsOpenDoesNothing) {
    LUAScript->Close();
    TFrmLua frm;
    frm.show();
    QApplication::processEvents();
    EXPECT_FALSE(frm.STLButton->isEnabled());
    EXPECT_FALSE(frm.QuitButton->isEnabled());
    frm.ReloadKGUIButton->click();
    EXPECT_EQ(LUAScript->QueueLength(), 0u);
}

TEST(LuaFunctionList, LinesThatDeclareAFunctionWithItsParameters) {
    const std::string utils = "function zeta(a, b) -- last\n"
                              "   FUNCTION Alpha(x) -- capitals\n"
                              "local function hidden()\n"
                              "function noparen\n"
                              "functional(x)\n"
                              "\tfunction beta()\r\n";
    EXPECT_EQ(LuaFunctionList(utils),
              (QStringList{QStringLiteral("Alpha(x)"), QStringLiteral("beta()"),
                           QStringLiteral("zeta(a, b)")}));
    EXPECT_TRUE(LuaFunctionList("").isEmpty());
}

TEST_F(FrmLuaTest, NotesAreKeptBetweenRuns) {
    {
        auto frm = ShownWindow();
        frm->LuaNotes->setPlainText(QStringLiteral("remember"));
        frm->close();
    }
    {
        auto frm = ShownWindow();
        EXPECT_EQ(frm->LuaNotes->toPlainText(), QStringLiteral("remember"));
        frm->LuaNotes->clear();
        frm->close();
    }
    std::ifstream in(TFrmLua::NotesFileName(), std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored, " ") << "empty notes are stored as one blank";
}

TEST_F(FrmLuaTest, EditorTabsOpenModifySaveSearchAndClose) {
    auto frm = ShownWindow();
    const std::string text = "x = 1\nfunction f()\n  return X\nend\n";
    frm->OpenLuaFile(&text, "lua\\ui\\panel.lua");
    ASSERT_EQ(frm->ChromeTabs1->count(), 1);
    EXPECT_EQ(frm->ChromeTabs1->tabText(0), QStringLiteral("panel.lua"));
    EXPECT_FALSE(frm->SaveLuaButton->isEnabled());
    auto& editors = frm->lua_editor_slots();
    QTextCursor typing(editors[0].Edit->document());
    typing.movePosition(QTextCursor::End);
    typing.insertText(QStringLiteral("y = 2"));
    EXPECT_EQ(frm->ChromeTabs1->tabText(0), QStringLiteral("*panel.lua"));
    EXPECT_TRUE(frm->SaveLuaButton->isEnabled());
    // Opening it again keeps the unsaved change.
    frm->OpenLuaFile(&text, "lua\\ui\\panel.lua");
    EXPECT_EQ(frm->ChromeTabs1->count(), 1);
    EXPECT_TRUE(editors[0].Edit->toPlainText().endsWith(QStringLiteral("y = 2")));
    // Search ignores case, moves on from the caret and starts over after a miss.
    editors[0].Edit->moveCursor(QTextCursor::Start);
    EXPECT_TRUE(frm->Search(QStringLiteral("x")));
    EXPECT_EQ(editors[0].Edit->textCursor().selectionStart(), 0);
    EXPECT_TRUE(frm->Search(QStringLiteral("x")));
    EXPECT_EQ(editors[0].Edit->textCursor().selectedText(), QStringLiteral("X"));
    EXPECT_FALSE(frm->Search(QStringLiteral("x")));
    EXPECT_EQ(messages_.back(), QStringLiteral("Search Text Not Found!"));
    EXPECT_TRUE(frm->Search(QStringLiteral("x")));
    EXPECT_EQ(editors[0].Edit->textCursor().selectionStart(), 0);
    // Cancel keeps the modified tab.
    answer_ = TFrmLua::TAnswer::Cancel;
    EXPECT_FALSE(frm->CloseTab(0));
    EXPECT_EQ(frm->ChromeTabs1->count(), 1);
    EXPECT_TRUE(editors[0].Modified);
    // Saving writes below the game folder, even for a file from an archive.
    frm->SaveLuaButton->click();
    const fs::path written = folder_ / "lua" / "ui" / "panel.lua";
    std::ifstream in(written, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(stored, text + "y = 2");
    EXPECT_EQ(frm->ChromeTabs1->tabText(0), QStringLiteral("panel.lua"));
    EXPECT_FALSE(frm->SaveLuaButton->isEnabled());
    EXPECT_FALSE(frm->SaveAllLuaButton->isEnabled());
    // A second file takes a new slot; closing the first frees its slot for the next one.
    frm->OpenLuaFile(nullptr, "lua\\b.lua");
    EXPECT_EQ(frm->ChromeTabs1->count(), 2);
    EXPECT_TRUE(frm->CloseTab(0));
    EXPECT_EQ(frm->find_free_editor_slot(), 0u);
    EXPECT_EQ(frm->ChromeTabs1->tabText(frm->ChromeTabs1->currentIndex()), QStringLiteral("b.lua"));
}

// A file's editor numbers its lines in a gutter 20 pixels wider than a bare editor's, draws its
// right margin at column 128 and keeps every line it is given by typing or pasting to 300
// characters; a longer line read from the file is kept as it is.
TEST_F(FrmLuaTest, TheFileEditorHasLineNumbersAMarginAndALineLimit) {
    auto frm = ShownWindow();
    const std::string longLine(310, 'a');
    frm->OpenLuaFile(&longLine, "lua\\long.lua");
    auto* edit = dynamic_cast<TLuaCodeEdit*>(frm->lua_editor_slots()[0].Edit);
    ASSERT_NE(edit, nullptr);
    EXPECT_GE(edit->GutterWidth(), 50);
    EXPECT_EQ(edit->viewport()->geometry().left() - edit->contentsRect().left(),
              edit->GutterWidth());
    EXPECT_EQ(TLuaCodeEdit::kRightMarginColumn, 128);
    EXPECT_EQ(edit->toPlainText().size(), 310);

    edit->setPlainText(QString(298, u'b'));
    edit->moveCursor(QTextCursor::End);
    for (const char c : {'x', 'y', 'z'}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->toPlainText(), QString(298, u'b') + QStringLiteral("xy"));
    // Enter still breaks the line, and the new line has its own 300 characters.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(edit, &enter);
    QApplication::clipboard()->setText(QString(305, u'c') + QStringLiteral("\n") +
                                       QString(3, u'd'));
    edit->paste();
    const QStringList lines = edit->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QString(300, u'c'));
    EXPECT_EQ(lines[2], QStringLiteral("ddd"));

    // Pasting into the middle of a line leaves room for the text after the caret.
    const struct {
        QString inserted;
        int before, after;
        QString fitted;
    } cases[] = {
        {QStringLiteral("abc"), 297, 1, QStringLiteral("ab")},
        {QStringLiteral("abc"), 300, 0, QString()},
        {QStringLiteral("ab\ncd"), 299, 299, QStringLiteral("a\nc")},
        {QStringLiteral("ab\n\ncd"), 0, 0, QStringLiteral("ab\n\ncd")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLuaCodeEdit::FitToLineLimit(c.inserted, c.before, c.after), c.fitted)
            << c.inserted.toStdString() << " " << c.before << " " << c.after;
}

// The file tree: a root per folder (image 0), the mod's own files (image 1) before the archives'
// copies of the same name, the archives' other files (image 2).
TEST_F(FrmLuaTest, TheFileTreeMarksFoldersModFilesAndArchiveFiles) {
    test::ArchiveComposer game;
    game.Add("lua\\utils\\utils.lua", "function Add(a, b) return a + b end\n")
        .Add("lua\\ui\\panel.lua", "x = 1")
        .Add("lua\\ui\\menu.lua", "y = 1")
        .Add("other\\x.lua", "z = 1");
    const std::vector<uint8_t> bytes = game.Build();
    {
        std::ofstream out(folder_ / "game.QVP", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    GamePak = std::make_unique<TPak>("game", "", "game");
    const fs::path mod = fs::path(GameDir()) / "Mods" / "mine" / "lua" / "ui";
    fs::create_directories(mod);
    std::ofstream(mod / "menu.lua") << "y = 2";
    UseMod = true;
    ModDir = "mine";

    auto frm = ShownWindow();
    std::vector<std::tuple<std::string, std::string, int>> nodes;
    for (int i = 0; i < frm->VirtualStringTree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* folder = frm->VirtualStringTree->topLevelItem(i);
        nodes.emplace_back(folder->text(0).toStdString(), "",
                           folder->data(0, TFrmLua::kImageIndexRole).toInt());
        EXPECT_FALSE(folder->icon(0).isNull());
        for (int j = 0; j < folder->childCount(); ++j) {
            const QTreeWidgetItem* file = folder->child(j);
            nodes.emplace_back(file->text(0).toStdString(),
                               file->data(0, TFrmLua::kPathRole).toString().toStdString(),
                               file->data(0, TFrmLua::kImageIndexRole).toInt());
            EXPECT_EQ(file->data(0, TFrmLua::kFromArchiveRole).toBool(),
                      file->data(0, TFrmLua::kImageIndexRole).toInt() == 2);
        }
    }
    const std::vector<std::tuple<std::string, std::string, int>> expected = {
        {"lua\\ui", "", 0},
        {"menu.lua", "lua\\ui\\menu.lua", 1},
        {"panel.lua", "lua\\ui\\panel.lua", 2},
        {"lua\\utils", "", 0},
        {"utils.lua", "lua\\utils\\utils.lua", 2},
    };
    EXPECT_EQ(nodes, expected);
    EXPECT_EQ(frm->FunctionList->count(), 1);

    frm.reset();
    UseMod = false;
    ModDir.clear();
    FreeGamePaks();
}

// The mod's folder is found whatever the letter case of its folders on disk: its files are
// listed and saved there, with no second folder made beside it.
TEST_F(FrmLuaTest, TheModFolderIsFoundWhateverItsLetterCase) {
    const fs::path mod = fs::path(GameDir()) / "mods" / "Mine" / "LUA" / "Ui";
    fs::create_directories(mod);
    std::ofstream(mod / "menu.lua") << "y = 2";
    UseMod = true;
    ModDir = "mine";
    auto frm = ShownWindow();
    ASSERT_EQ(frm->VirtualStringTree->topLevelItemCount(), 1);
    const QTreeWidgetItem* file = frm->VirtualStringTree->topLevelItem(0)->child(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->data(0, TFrmLua::kImageIndexRole).toInt(), 1);
    const std::string text = "y = 2";
    frm->OpenLuaFile(&text, "lua\\ui\\menu.lua");
    frm->lua_editor_slots()[0].Edit->setPlainText(QStringLiteral("y = 3"));
    EXPECT_TRUE(frm->SaveLuaFile(0));
    std::ifstream in(mod / "menu.lua");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "y = 3");
    EXPECT_FALSE(fs::exists(fs::path(GameDir()) / "Mods"));
    frm.reset();
    UseMod = false;
    ModDir.clear();
}

TEST_F(FrmLuaTest, AFileThatCannotBeWrittenStaysModified) {
    auto frm = ShownWindow();
    // A folder where the file should go cannot be replaced by the file.
    fs::create_directories(folder_ / "lua" / "busy.lua" / "inside");
    frm->OpenLuaFile(nullptr, "lua\\busy.lua");
    frm->lua_editor_slots()[0].Edit->setPlainText(QStringLiteral("x = 1"));
    EXPECT_FALSE(frm->SaveLuaFile(0));
    ASSERT_FALSE(messages_.empty());
    EXPECT_TRUE(messages_.back().startsWith(QStringLiteral("Unable to Save: ")));
    EXPECT_TRUE(frm->lua_editor_slots()[0].Modified);
    EXPECT_EQ(frm->ChromeTabs1->tabText(0), QStringLiteral("*busy.lua"));
    EXPECT_TRUE(fs::is_directory(folder_ / "lua" / "busy.lua" / "inside"));
}

// Yes to a save question whose file cannot be written loses nothing: the tab stays open and
// modified, Save All can be pressed again and the game does not quit.
TEST_F(FrmLuaTest, AnUnwritableFileAnsweredYesKeepsItsTabAndTheGame) {
    auto frm = ShownWindow();
    LUAScript->ToLua("quits = 0 function exit() quits = quits + 1 end");
    fs::create_directories(folder_ / "lua" / "busy.lua" / "inside");
    frm->OpenLuaFile(nullptr, "lua\\busy.lua");
    frm->lua_editor_slots()[0].Edit->setPlainText(QStringLiteral("x = 1"));
    answer_ = TFrmLua::TAnswer::Yes;

    EXPECT_FALSE(frm->CloseTab(0));
    ASSERT_EQ(frm->ChromeTabs1->count(), 1);
    EXPECT_TRUE(frm->lua_editor_slots()[0].Modified);

    frm->SaveAllLuaButton->click();
    EXPECT_TRUE(frm->SaveAllLuaButton->isEnabled());
    EXPECT_TRUE(frm->SaveLuaButton->isEnabled());

    frm->QuitButton->click();
    LuaTick();
    LUAScript->ToLua("LUA_TO_DEBUGLOG(tostring(quits))");
    EXPECT_EQ(Lines(frm->LuaDebugLog).back(), QStringLiteral("0"));

    // After a mod is loaded the tabs close; the one that cannot be written stays.
    frm->OpenLuaFile(nullptr, "lua\\fine.lua");
    frm->ResetEditor();
    ASSERT_EQ(frm->ChromeTabs1->count(), 1);
    EXPECT_EQ(frm->ChromeTabs1->tabText(0), QStringLiteral("*busy.lua"));
    EXPECT_EQ(frm->lua_editor_slots()[0].Edit->toPlainText(), QStringLiteral("x = 1"));
}

// A file is written back in the form it was read: 8-bit text byte for byte (whatever its
// characters above 127), UTF-16 little-endian with its byte order mark, lines ending in CR LF
// or in a bare line feed as they did.
TEST_F(FrmLuaTest, SavedFilesKeepTheFormTheyWereReadIn) {
    auto frm = ShownWindow();
    const std::string ansi = "s = \"caf\xE9 \xA9\"\n";
    const std::string utf16("\xFF\xFEx\0 \0=\0 \0\xE9\0\x3A\x04", 14);
    const std::string crlf = "a = 1\r\nb = 2\r\n";
    frm->OpenLuaFile(&ansi, "lua\\ansi.lua");
    frm->OpenLuaFile(&utf16, "lua\\wide.lua");
    frm->OpenLuaFile(&crlf, "lua\\crlf.lua");
    auto& editors = frm->lua_editor_slots();
    EXPECT_EQ(editors[1].Edit->toPlainText(), QString::fromUtf16(u"x = \u00E9\u043A"));
    for (size_t i = 0; i < 3; ++i) {
        QTextCursor typing(editors[i].Edit->document());
        typing.movePosition(QTextCursor::End);
        typing.insertText(QStringLiteral("y"));
    }
    frm->SaveAllLuaButton->click();
    const auto stored = [this](const char* name) {
        std::ifstream in(folder_ / "lua" / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    EXPECT_EQ(stored("ansi.lua"), ansi + "y");
    EXPECT_EQ(stored("wide.lua"), utf16 + std::string("y\0", 2));
    EXPECT_EQ(stored("crlf.lua"), crlf + "y");
}

// A name that climbs out of the write folder (an archive's entry can be named so) is not
// listed, and its tab is never written outside the folder.
TEST_F(FrmLuaTest, ANameThatClimbsOutOfTheWriteFolderIsNeverWritten) {
    test::ArchiveComposer game;
    game.Add("lua\\ui\\panel.lua", "x = 1").Add("lua\\..\\..\\evil.lua", "y = 1");
    const std::vector<uint8_t> bytes = game.Build();
    {
        std::ofstream out(folder_ / "game.QVP", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    GamePak = std::make_unique<TPak>("game", "", "game");
    auto frm = ShownWindow();
    ASSERT_EQ(frm->VirtualStringTree->topLevelItemCount(), 1);
    EXPECT_EQ(frm->VirtualStringTree->topLevelItem(0)->text(0), QStringLiteral("lua\\ui"));
    const std::string text = "y = 1";
    frm->OpenLuaFile(&text, "lua\\..\\..\\evil.lua");
    frm->lua_editor_slots()[0].Edit->setPlainText(QStringLiteral("y = 2"));
    EXPECT_FALSE(frm->SaveLuaFile(0));
    ASSERT_FALSE(messages_.empty());
    EXPECT_TRUE(messages_.back().startsWith(QStringLiteral("Unable to Save: ")));
    EXPECT_TRUE(frm->lua_editor_slots()[0].Modified);
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "evil.lua"));
    frm.reset();
    FreeGamePaks();
}

TEST_F(FrmLuaTest, QuittingWithUnsavedFilesAsksFirst) {
    auto frm = ShownWindow();
    LUAScript->ToLua("quits = 0 function exit() quits = quits + 1 end");
    frm->OpenLuaFile(nullptr, "lua\\q.lua");
    frm->lua_editor_slots()[0].Edit->setPlainText(QStringLiteral("q = 1"));
    answer_ = TFrmLua::TAnswer::Cancel;
    frm->QuitButton->click();
    LuaTick();
    answer_ = TFrmLua::TAnswer::Yes;
    frm->QuitButton->click();
    LuaTick();
    ASSERT_EQ(questions_.size(), 2u);
    EXPECT_EQ(questions_[0], QStringLiteral("Do you want to save before quiting?"));
    EXPECT_TRUE(fs::exists(folder_ / "lua" / "q.lua"));
    LUAScript->ToLua("LUA_TO_DEBUGLOG(tostring(quits))");
    EXPECT_EQ(Lines(frm->LuaDebugLog).back(), QStringLiteral("1"));
}

TEST_F(FrmLuaTest, NewFileIsMadeInAnExistingFolderOfTheWriteFolder) {
    auto frm = ShownWindow();
    EXPECT_EQ(TFrmLua::NewLuaFileName(QStringLiteral("ui\\panel.txt")), "lua\\ui\\panel.lua");
    EXPECT_EQ(TFrmLua::NewLuaFileName(QStringLiteral("untitled")), "lua\\untitled.lua");
    ASSERT_TRUE(frm->NewLuaButton->isEnabled());
    // The folder does not exist: no file, no tab.
    frm->AskNewName = [] { return std::optional<QString>(QStringLiteral("ui\\panel.txt")); };
    frm->NewLuaButton->click();
    EXPECT_EQ(frm->ChromeTabs1->count(), 0);
    EXPECT_FALSE(fs::exists(folder_ / "lua" / "ui" / "panel.lua"));
    fs::create_directories(folder_ / "lua" / "ui");
    frm->NewLuaButton->click();
    EXPECT_TRUE(fs::exists(folder_ / "lua" / "ui" / "panel.lua"));
    ASSERT_EQ(frm->ChromeTabs1->count(), 1);
    EXPECT_EQ(frm->ChromeTabs1->tabText(0), QStringLiteral("panel.lua"));
    // The same name again leaves the file that is there as it is.
    std::ofstream(folder_ / "lua" / "ui" / "panel.lua") << "kept = 1";
    EXPECT_FALSE(TFrmLua::NewLuaFileNameFree(QStringLiteral("ui\\panel")));
    frm->NewLuaButton->click();
    EXPECT_EQ(frm->ChromeTabs1->count(), 1);
    std::ifstream kept(folder_ / "lua" / "ui" / "panel.lua");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), "kept = 1");
    // A name that climbs out of the folder makes nothing; Cancel makes nothing.
    frm->AskNewName = [] { return std::optional<QString>(QStringLiteral("..\\..\\evil")); };
    frm->NewLuaButton->click();
    EXPECT_FALSE(fs::exists(folder_.parent_path() / "evil.lua"));
    frm->AskNewName = [] { return std::optional<QString>(); };
    frm->NewLuaButton->click();
    EXPECT_EQ(frm->ChromeTabs1->count(), 1);
}

TEST_F(FrmLuaTest, TheWindowCannotBeMadeLowerThan563Pixels) {
    auto frm = ShownWindow();
    frm->resize(800, 300);
    EXPECT_GE(frm->height(), 563);
}

} // namespace
} // namespace kelm
