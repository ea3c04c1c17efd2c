// The archive browser's window on Qt's offscreen platform: an archive packed from a folder, its
// listing and its extraction are compared with what the console packer makes of the same files;
// the start on the demo archive, the error box, rebuilding, selections and the languages.
#include "core/archive/pak.h"
#include "core/archive/testing/hand_built_archive.h"
#include "core/text/ini_file.h"
#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "programs/pakbrowse/dialogs.h"
#include "programs/pakbrowse/main_window.h"
#include "programs/pakbrowse/prompts.h"
#include "tools/archive/qvp.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace kelm {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TempFolder;
using test::WriteBytes;

// Drives a real TFrmMain through its public commands and reads the outcome from its widgets, its
// browser object and the files on disk. Scripted prompts supply the answers a user would give,
// while the progress dialog keeps its own event loop so that jobs run as they do in the program.
// The packer used for comparison is a separate executable, run as a child process. The prompts
// object is declared before the window in these tests because the window keeps a reference to it.
// This global's initialiser runs before main, so the registration is done before the first test
// starts; nothing reads the pointer.
[[maybe_unused]] ::testing::Environment* const qt_environment =
    test::QtTestApplication::Register("pakbrowse_tests");

// Answers every question from a script; the progress dialog runs for real.
class TScriptedPrompts : public TBrowserPrompts {
public:
    void message(const QString& caption, const QString& text) override {
        messages.push_back((caption + ": " + text).toStdString());
    }
    // Tells the dialogs apart by their dynamic type, fills in the scripted answer and returns the
    // result code without showing them. The progress dialog is the exception: it really runs.
    int run_dialog(QDialog& dialog) override {
        if (auto* progress = dynamic_cast<TFrmMessage*>(&dialog)) {
            // The zero timer fires once exec() below has started its event loop, so the click
            // reaches a dialog that is already running. Clicking directly here would come before
            // the dialog runs.
            if (abort_jobs)
                QTimer::singleShot(0, progress->Button1,
                                   [progress] { progress->Button1->click(); });
            return dialog.exec();
        }
        if (auto* to = dynamic_cast<TFrmExtractTo*>(&dialog)) {
            to->ExtractToEdit->setText(QString::fromStdString(extract_to));
            // The form clears Result whenever it shows, as DialogLimits checks. It is not shown
            // here, so the value set now survives until the window reads it.
            to->Result = true;
            return QDialog::Accepted;
        }
        if (auto* select = dynamic_cast<TFrmSelectDir*>(&dialog)) {
            select->ShellTreeView1.Point(QString::fromStdString(source_folder));
            select->Result = true;
            return QDialog::Accepted;
        }
        if (auto* pass = dynamic_cast<TFrmEnterPass*>(&dialog)) {
            pass->PasswordEdit->setText(QString::fromStdString(password));
            return QDialog::Accepted;
        }
        // A kind of dialog the script does not know counts as cancelled.
        return QDialog::Rejected;
    }
    QString open_file_name(const QString&) override { return QString::fromStdString(open); }
    QString save_file_name(const QString&) override { return QString::fromStdString(save); }

    // Nothing clears this list, so a check for emptiness at the end of a test covers all the steps
    // before it.
    std::vector<std::string> messages;
    bool abort_jobs = false; // Abort is clicked as soon as the progress box shows
    std::string extract_to, source_folder, password, open, save;
};

// The files below a folder, by relative path, with their bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Keys are relative to the folder, so two trees with different roots compare equal when their
    // contents match. Empty folders leave no trace in the map, and links to directories are not
    // followed.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadAll(e.path());
    return files;
}

// The packer's exit code; its screen is not shown.
int RunQvppak(const QStringList& args) {
    QProcess packer;
    packer.start(KELM_QVPPAK, args);
    // A packer that fails to start or runs longer than 60 seconds gives -1, as does a crash below,
    // so none of them can pass for exit code 0.
    if (!packer.waitForFinished(60000)) return -1;
    return packer.exitStatus() == QProcess::NormalExit ? packer.exitCode() : -1;
}

// Every entry the window lists, found by entering each folder by double click and going back.
void ListAll(TFrmMain& window, const std::string& prefix, std::vector<std::string>& names) {
    // Folder names are gathered before any folder is entered. Entering one refills Lst, after
    // which item pointers taken from the old listing can no longer be used.
    std::vector<std::string> folders;
    for (int i = 0; i < window.Lst->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = window.Lst->topLevelItem(i);
        // A blank column 1 marks a folder row.
        const bool folder = window.Lst->topLevelItem(i)->text(1).isEmpty();
        (folder ? folders : names).push_back(prefix + item->text(0).toStdString());
    }
    for (const std::string& folder : folders) {
        // The list shows bare names, so the prefix is cut off again: with prefix "maps\" the
        // folder "maps\one" is looked up as "one".
        const std::string caption = folder.substr(prefix.size());
        const auto found = window.Lst->findItems(QString::fromStdString(caption), Qt::MatchExactly);
        // A failed ASSERT returns from this call alone; the callers further up the recursion carry
        // on.
        ASSERT_EQ(found.size(), 1);
        window.LstItemDblClick(found.front());
        EXPECT_TRUE(window.BackButton->isEnabled());
        ListAll(window, folder + "\\", names);
        // Going back restores the listing this loop started from, which the lookup of the next
        // folder depends on.
        window.BackButtonClick();
    }
}

// Builds one archive through the window and one with the packer from the same source folder, then
// compares them entry by entry, as a listing and as extracted files.
TEST(PakbrowseWindow, PackListAndExtractAgreeWithThePacker) {
    TempFolder dir;
    const fs::path src = dir.Path() / "src";
    WriteBytes(src / "readme.txt", "Read me.\n");
    WriteBytes(src / "maps/one/map.txt", std::string(5000, 'm'));
    // The explicit length keeps all four bytes; without it the leading zero byte would end the
    // string at once.
    WriteBytes(src / "maps/one/data.bin", std::string("\x00\x01\x02\xff", 4));
    WriteBytes(src / "maps/two.txt", "two");
    // This file must not end up in the archive, which is why four files are expected below
    // although five are written.
    WriteBytes(src / "Thumbs.db", "skipped");

    TScriptedPrompts prompts;
    prompts.source_folder = src.string();
    prompts.save = (dir.Path() / "browser.qvp").string();
    prompts.password = "pw";
    TFrmMain window((dir.Path() / "program").string(), prompts, {});
    EXPECT_FALSE(window.ExtractButton->isEnabled());
    window.CreateClick();
    ASSERT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    ASSERT_TRUE(window.Browser().IsOpen());
    EXPECT_TRUE(window.ExtractButton->isEnabled());
    EXPECT_EQ(window.windowTitle().toStdString(), " pakbrowse v3.3 - browser.qvp");
    EXPECT_EQ(window.Browser().Pak()->ExtraInfo.Password, "pw");

    // The packer gets no password while the window's archive has "pw", yet the stored bytes
    // compared below must still be equal.
    ASSERT_EQ(RunQvppak({"-filename", QString::fromStdString((dir.Path() / "packer.qvp").string()),
                         "-make", QString::fromStdString(src.string()), "-nowait"}),
              0);
    TQVP packer, browser;
    ASSERT_TRUE(packer.OpenArchive((dir.Path() / "packer.qvp").string()));
    ASSERT_TRUE(browser.OpenArchive((dir.Path() / "browser.qvp").string()));
    packer.ReadInfo();
    browser.ReadInfo();
    // Has to hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(browser.Items.size(), packer.Items.size());
    std::vector<std::string> packed;
    for (size_t i = 0; i < packer.Items.size(); ++i) {
        EXPECT_EQ(browser.Items[i].FileName, packer.Items[i].FileName);
        EXPECT_EQ(browser.Items[i].CompType, packer.Items[i].CompType);
        EXPECT_EQ(browser.Items[i].OrigSize, packer.Items[i].OrigSize);
        EXPECT_EQ(browser.ReadStored(i), packer.ReadStored(i));
        packed.push_back(packer.Items[i].FileName);
    }

    // The listing shows every entry the packer stored, each in its folder.
    std::vector<std::string> listed;
    ListAll(window, "", listed);
    // The recursive walk lists a folder's files before those of its subfolders, which need not be
    // the stored order, so both lists are sorted first.
    std::sort(listed.begin(), listed.end());
    std::sort(packed.begin(), packed.end());
    EXPECT_EQ(listed, packed);
    // ListAll has come back to the root, where readme.txt is the one file; the folder "maps" is
    // not counted.
    EXPECT_EQ(window.StatusPanel0->text().toStdString(), "Files: 1");
    window.Lst->findItems("readme.txt", Qt::MatchExactly).front()->setSelected(true);
    EXPECT_TRUE(window.FileInfo_Label2->text().endsWith("\n\nSize: 9 Bytes"))
        << window.FileInfo_Label2->text().toStdString();
    // With nothing selected, the extraction below takes the whole archive instead of readme.txt
    // alone.
    window.Lst->clearSelection();
    EXPECT_FALSE(window.BackButton->isEnabled());

    // Extracting everything gives what the packer extracts from its own archive.
    prompts.extract_to = (dir.Path() / "by browser").string();
    window.ExtractToClick();
    EXPECT_EQ(window.LastExtraction().Written, 4);
    ASSERT_EQ(RunQvppak({"-filename", QString::fromStdString((dir.Path() / "packer.qvp").string()),
                         "-extract", "-nowait"}),
              0);
    const auto mine = Tree(dir.Path() / "by browser");
    // Without a target the packer extracts into a folder beside the archive, named like it without
    // the extension: packer.qvp gives "packer".
    EXPECT_EQ(mine, Tree(dir.Path() / "packer"));
    EXPECT_EQ(mine.size(), 4u);

    // A selected folder extracts the files below it with their full paths.
    window.LstItemDblClick(window.Lst->findItems("maps", Qt::MatchExactly).front());
    window.Lst->findItems("one", Qt::MatchExactly).front()->setSelected(true);
    EXPECT_EQ(window.FileInfo_Label1->text().toStdString(), "one");
    EXPECT_EQ(window.FileInfo_Label2->text().toStdString(), "File Folder");
    window.CopyFilenameToClipboard1Click();
    // The copied name is the full path inside the archive, with backslashes, although the list
    // shows just "one".
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "maps\\one");
    prompts.extract_to = (dir.Path() / "part").string();
    window.ExtractToClick();
    // maps/two.txt lies outside the selected folder and must be missing. The "maps" part stays in
    // the paths even though the window is already inside that folder.
    EXPECT_EQ(Tree(dir.Path() / "part"), (std::map<std::string, std::string>{
                                             {"maps/one/data.bin", mine.at("maps/one/data.bin")},
                                             {"maps/one/map.txt", mine.at("maps/one/map.txt")}}));
    // The plain Extract writes into the program's folder.
    window.ExtractFile1Click();
    // The folder "one" is still selected, so its two files are what arrives here.
    EXPECT_EQ(Tree(dir.Path() / "program").size(), 2u);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(PakbrowseWindow, StartsOnTheDemoArchiveFromTheCommandLine) {
    TempFolder dir;
    TScriptedPrompts prompts;
    const std::string archive = kelm::test::BuiltGameDir() + "Data1.qvp";
    TFrmMain window(dir.Str(), prompts, {archive});
    // No event loop runs between the constructor and these checks, so the timer is armed but
    // cannot have fired, and the archive is still closed.
    EXPECT_TRUE(window.OpenTimer->isActive());
    EXPECT_EQ(window.OpenTimer->interval(), 500);
    EXPECT_FALSE(window.Browser().IsOpen());
    EXPECT_EQ(window.SpaceUsedLabel->text().toStdString(), "Used: 0MB");
    // Called directly instead of waiting for the 500 ms to pass; it must also leave the timer
    // stopped.
    window.OpenStartArchive();
    ASSERT_TRUE(window.Browser().IsOpen()) << (prompts.messages.empty() ? "" : prompts.messages[0]);
    EXPECT_FALSE(window.OpenTimer->isActive());
    EXPECT_EQ(window.windowTitle().toStdString(), " pakbrowse v3.3 - Data1.qvp");
    EXPECT_GT(window.Lst->topLevelItemCount(), 0);
    EXPECT_EQ(window.AddressCombo->count(), 1);
    EXPECT_FALSE(window.AddressCombo->isEnabled());
    EXPECT_EQ(window.SpaceUsedLabel->text().toStdString(),
              "Used: " + FormatByteSize(window.Browser().Space().Used));
    // Folders come first; one level down the Back button and the address box are enabled.
    QTreeWidgetItem* first = window.Lst->topLevelItem(0);
    // Stops the test if the first row is a file, since a double click would then extract and open
    // it instead of entering a folder.
    ASSERT_TRUE(first->text(1).isEmpty());
    const std::string name = first->text(0).toStdString();
    window.LstItemDblClick(first);
    EXPECT_TRUE(window.BackButton->isEnabled());
    EXPECT_TRUE(window.AddressCombo->isEnabled());
    EXPECT_EQ(window.AddressCombo->itemText(0).toStdString(), "Root\\" + name);
    // Index 0 is the current folder and index 1 its parent, here the root. Changing the index
    // emits the same signal as a choice by the user, so the window navigates and the list shrinks
    // back to one entry.
    window.AddressCombo->setCurrentIndex(1);
    EXPECT_EQ(window.AddressCombo->count(), 1);
    EXPECT_EQ(window.FileInfo_Label1->text().toStdString(), "Root");
}

// A file opened by double click is extracted into a private folder of the run's own, never
// through a name in the shared temporary folder that someone else may have made beforehand.
TEST(PakbrowseWindow, AFileOpenedByDoubleClickIsExtractedIntoAPrivateFolder) {
    TempFolder dir;
    const fs::path tmp = dir.Path() / "tmp";
    const fs::path elsewhere = dir.Path() / "elsewhere";
    fs::create_directories(tmp);
    fs::create_directories(elsewhere);
    // A link planted under the plain name "pakbrowse": anything written through it would land in
    // "elsewhere", which must still be empty at the end.
    fs::create_directory_symlink(elsewhere, tmp / "pakbrowse");
    const fs::path path = dir.Path() / "a.qvp";
    test::WriteArchive(path, {{"a.txt", "alpha"}});
    // qgetenv gives an empty array both for an unset and for an empty variable, so whether it was
    // set is remembered separately.
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Must be set before the double click, because the window makes its temporary folder on first
    // use and Qt takes the location from TMPDIR.
    qputenv("TMPDIR", QByteArray::fromStdString(tmp.string()));
    {
        TScriptedPrompts prompts;
        TFrmMain window(dir.Str(), prompts, {path.string()});
        window.OpenStartArchive();
        const auto found = window.Lst->findItems("a.txt", Qt::MatchExactly);
        // A plain if with an EXPECT, not an ASSERT: returning early here would skip restoring
        // TMPDIR and affect the tests that follow.
        if (found.size() == 1) window.LstItemDblClick(found.front());
        EXPECT_EQ(found.size(), 1);
    }
    if (hadTmp)
        qputenv("TMPDIR", oldTmp);
    else
        qunsetenv("TMPDIR");
    EXPECT_TRUE(fs::is_empty(elsewhere));
    // The window is already destroyed at this point, so its folder has to outlive it; a program
    // started on the file may still be reading it. The dash in the prefix keeps the planted link
    // "pakbrowse" out of the list.
    std::vector<fs::path> made;
    for (const auto& e : fs::directory_iterator(tmp))
        if (e.path().filename().string().rfind("pakbrowse-", 0) == 0) made.push_back(e.path());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(fs::is_symlink(made.front()));
    // Exactly the owner's read, write and search rights, with nothing for group or others.
    EXPECT_EQ(fs::status(made.front()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(ReadAll(made.front() / "a.txt"), "alpha");
}

TEST(PakbrowseWindow, AnArchiveThatCannotBeOpenedShowsTheBox) {
    TempFolder dir;
    TScriptedPrompts prompts;
    TFrmMain window(dir.Str(), prompts, {});
    // The window asks through its reference to the prompts, so an answer set after construction
    // still counts. The file is never created.
    prompts.open = dir / "none.qvp";
    window.Open1Click();
    EXPECT_EQ(prompts.messages,
              std::vector<std::string>{"pakbrowse: Cannot open \"" + (dir / "none.qvp") + "\""});
    EXPECT_FALSE(window.Browser().IsOpen());
    EXPECT_FALSE(window.RebuildButton->isEnabled());
    EXPECT_EQ(window.windowTitle().toStdString(), " pakbrowse v3.3");
}

TEST(PakbrowseWindow, RebuildReplacesTheArchiveWithItsCompactForm) {
    TempFolder dir;
    const fs::path path = dir.Path() / "old.qvp";
    const std::string before = test::WriteArchive(
        path, {{"a.txt", "alpha", 400}, {"^x.txt", "x"}, {"d\\b.txt", "beta", 400}});
    TScriptedPrompts prompts;
    TFrmMain window(dir.Str(), prompts, {path.string()});
    window.OpenStartArchive();
    ASSERT_TRUE(window.Browser().IsOpen());
    // 804 is the 400 given to a.txt, the 400 given to d\b.txt and 4 more that remain even after a
    // rebuild, as the check below shows.
    EXPECT_EQ(window.SpaceWastedLabel->text().toStdString(), "Wasted: 804 Bytes");
    window.RebuildClick();
    EXPECT_TRUE(prompts.messages.empty());
    ASSERT_TRUE(window.Browser().IsOpen());
    EXPECT_EQ(window.SpaceWastedLabel->text().toStdString(), "Wasted: 4 Bytes");
    EXPECT_LT(fs::file_size(path), before.size());
    // Three entries were written, and two are counted after the rebuild.
    EXPECT_EQ(window.Browser().Pak()->Files.Count(), 2u);
    EXPECT_EQ(Tree(dir.Path()).size(), 1u); // no clone or temporary file left
}

// The abort click races with the job, so either may win. The test accepts both outcomes but
// nothing in between: the file is unchanged, or it is the finished result.
TEST(PakbrowseWindow, AbortedJobsLeaveTheOldArchiveOrAWholeNewOne) {
    TempFolder dir;
    const fs::path path = dir.Path() / "old.qvp";
    std::vector<test::TBody> bodies;
    bodies.reserve(300);
    for (int i = 0; i < 300; ++i)
        bodies.push_back(
            {"f" + std::to_string(i) + ".txt", std::string(100, char('a' + i % 26)), 50});
    const std::string before = test::WriteArchive(path, bodies);
    WriteBytes(dir.Path() / "src/new.txt", "new");
    TScriptedPrompts prompts;
    prompts.abort_jobs = true;
    TFrmMain window(dir.Str(), prompts, {path.string()});
    window.OpenStartArchive();
    ASSERT_TRUE(window.Browser().IsOpen());
    window.RebuildClick();
    ASSERT_TRUE(window.Browser().IsOpen());
    const std::string after = ReadAll(path);
    // Changed bytes mean the rebuild got through, and then it must be complete, with just the 4
    // bytes that always stay wasted here. The 300 entries are required in either case.
    if (after != before) { // finished before Abort
        EXPECT_EQ(window.Browser().Space().Wasted, 4);
    }
    EXPECT_EQ(window.Browser().Pak()->Files.Count(), 300u);

    prompts.source_folder = (dir.Path() / "src").string();
    // The new archive is aimed at the file the window has open, so an aborted creation must leave
    // that file as it was.
    prompts.save = path.string();
    window.CreateClick();
    const std::string created = ReadAll(path);
    // If the file was replaced, it must hold new.txt alone and none of the 300 old entries.
    if (created != after) {
        TQVP made;
        ASSERT_TRUE(made.OpenArchive(path.string()));
        made.ReadInfo();
        EXPECT_EQ(made.Items.size(), 1u);
    }
    // An abort is the user's own choice and brings up no error box.
    EXPECT_TRUE(prompts.messages.empty());
    // No clone or temporary file is left beside the archive.
    EXPECT_EQ(Tree(dir.Path()).size(), 2u);
}

TEST(PakbrowseWindow, DialogLimits) {
    TFrmEnterPass pass;
    // One character more than the field takes; the last is cut off rather than the whole text
    // refused.
    pass.PasswordEdit->setText(QString(21, 'x'));
    EXPECT_EQ(pass.PasswordEdit->text().size(), 20);
    EXPECT_EQ(pass.windowTitle(), "Enter Password");
    TFrmExtractTo to;
    to.Result = true;
    to.show();
    // A form that is shown again must not carry over the yes of its previous use.
    EXPECT_FALSE(to.Result); // cleared whenever it shows
    to.CancelButton->click();
    EXPECT_FALSE(to.isVisible());
}

// A string file: "QVSF", the language count, then per language its name, code and lines.
std::string StringFile(const std::vector<std::vector<std::u16string>>& languages) {
    std::string bytes = "QVSF";
    // Writes the low byte first, so the count 2 becomes the bytes 02 00.
    const auto u16 = [&](uint32_t v) { bytes += char(v & 0xFF), bytes += char(v >> 8 & 0xFF); };
    const auto text = [&](const std::u16string& s) {
        // The length counts UTF-16 units, not bytes: "ger" is written as 3 followed by six bytes.
        u16(uint32_t(s.size()));
        for (const char16_t c : s)
            u16(c);
    };
    u16(uint32_t(languages.size()));
    for (const auto& language : languages) {
        text(language[0]);
        text(language[1]);
        // The first two strings are the name and the code, so a language given as six strings has
        // four lines.
        const auto count = uint32_t(language.size() - 2);
        // The line count takes 32 bits, low half first, unlike the 16-bit language count: 4
        // becomes 04 00 00 00.
        u16(count & 0xFFFF);
        u16(count >> 16);
        for (size_t i = 2; i < language.size(); ++i)
            text(language[i]);
    }
    return bytes;
}

TEST(PakbrowseWindow, LanguagesComeFromTheStringFileAndTheChoiceIsKept) {
    TempFolder dir;
    TScriptedPrompts prompts;
    {
        // With no string file in the program folder the language menu stays empty and the built-in
        // English texts are used.
        TFrmMain plain(dir.Str(), prompts, {});
        EXPECT_TRUE(plain.LanguageMenu->actions().isEmpty());
        EXPECT_EQ(plain.OpenButton->text().toStdString(), "Open");
        EXPECT_EQ(plain.Lst->headerItem()->text(2).toStdString(), "Compressed Size");
    }
    // Lines are matched by position, so "Öffnen" takes the place that "Open" has in the English
    // list below.
    std::vector<std::u16string> german = {u"Deutsch",   u"ger",       u"Datei",
                                          u"Entpacken", u"Werkzeuge", u"Öffnen"};
    WriteBytes(dir.Path() / "pakbrowse.qvsf",
               StringFile({{u"English", u"ENG", u"File", u"Extract", u"Tools", u"Open"}, german}));
    // The setting says "GER" while the file's code is "ger"; the window must still pick German, so
    // the comparison ignores case.
    TIniFile((dir.Path() / "kelm.ini").string()).WriteString("Main", "Language", "GER");
    {
        TFrmMain window(dir.Str(), prompts, {});
        ASSERT_EQ(window.LanguageMenu->actions().size(), 2);
        EXPECT_EQ(window.LanguageMenu->actions()[1]->text(), "Deutsch");
        EXPECT_EQ(window.OpenButton->text(), QString::fromUtf8("Öffnen"));
        EXPECT_EQ(window.ExtractButton->text(), "Entpacken");
        // Texts the language lacks keep the built-in English.
        EXPECT_EQ(window.CreateButton->text(), "Create");
        // Changes the texts of the open window at once, with no restart.
        window.SelectLanguage(0);
        EXPECT_EQ(window.OpenButton->text(), "Open");
        window.close();
    }
    // Read after the window has closed and gone. The value is now the chosen language's code as
    // the string file spells it, in place of "GER".
    EXPECT_EQ(TIniFile((dir.Path() / "kelm.ini").string()).ReadString("Main", "Language", ""),
              "ENG");
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
} // namespace kelm
