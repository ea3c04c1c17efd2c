// The uploader's wizard on Qt's offscreen platform with the stand-in Steam wrapper: a first
// upload walks the six pages, has the item created, stores its id and stages the mod without
// program files or links; a submitted mod sends only its content; the preview's limits and the
// wrapper's errors reach the user; without the wrapper only the error shows.
#include "core/text/ini_file.h"
#include "platform/dialog.h"
#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmshop/main_window.h"
#include "tools/launcher/steam_tool.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace kelm {
namespace {

namespace fs = std::filesystem;

const auto* const App = test::QtTestApplication::Register("kelmshop_tests");

void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> Lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// A PNG of the size, padded with zero bytes to `bytes` when that is larger (readers stop at its
// end), so the size limit can be met to the byte.
fs::path Png(const fs::path& p, int side, uintmax_t bytes = 0) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    EXPECT_TRUE(image.save(QString::fromStdString(p.string()), "PNG"));
    if (bytes > fs::file_size(p)) fs::resize_file(p, bytes);
    return p;
}

class KelmshopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.Path();
        fs::copy_file(KELM_TEST_STEAM_WRAPPER, dir_ / kSteamWrapperFile);
        setenv("KELM_TEST_STEAM_INIT", "1", 1);
        setenv("KELM_TEST_STEAM_RECORD", (dir_ / "steam.txt").c_str(), 1);
        unsetenv("KELM_TEST_UGC_CREATE_RESULT");
        Write(dir_ / "Mods/demo.ini", "[Main]\nMod=Demo Mod\n");
        Write(dir_ / "Mods/demo/rules.txt", "rules");
        Write(dir_ / "Mods/demo/sub/map.txt", "map");
        Write(dir_ / "Mods/demo/tool.exe", "program");
        Write(dir_ / "Mods/demo/sub/lib.DLL", "library");
        Write(dir_ / "secret.txt", "not the mod's");
        fs::create_symlink(dir_ / "secret.txt", dir_ / "Mods/demo/secret.txt");
        fs::create_directory_symlink(dir_, dir_ / "Mods/demo/up");
        // A display name with brackets of its own, already published.
        Write(dir_ / "Mods/beta.ini", "[Main]\nMod=Beta [x]\n[Workshop]\nID=555\nSubmitted=1\n");
        Write(dir_ / "Mods/beta/a.txt", "a");
        // An ini file without its folder is no mod.
        Write(dir_ / "Mods/lost.ini", "[Main]\nMod=Lost\n");
    }
    void TearDown() override {
        unsetenv("KELM_TEST_STEAM_INIT");
        unsetenv("KELM_TEST_STEAM_RECORD");
        unsetenv("KELM_TEST_UGC_CREATE_RESULT");
    }
    std::string Folder() const { return dir_.string() + "/"; }
    // The wrapper's callbacks, as the window's timer runs them, until the condition holds.
    // The condition is looked at right after each round of callbacks too: the window's own
    // timer also runs them, and on a slow machine it may fire within the events and carry the
    // upload a step further before the next look.
    static bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 100 && !done(); ++i) {
            SteamToolRunCallbacks();
            if (done()) return true;
            QApplication::processEvents();
        }
        return done();
    }
    static void Select(TFrmMain& w, int row) {
        w.ModBox()->setCurrentRow(row);
        w.ButtonTimerTimer();
    }
    std::vector<std::string> Calls() const { return Lines(dir_ / "steam.txt"); }

    test::TempFolder folder_{"kelmshop"};
    fs::path dir_;
};

TEST_F(KelmshopWindow, FirstUploadCreatesTheItemAndStagesTheModWithoutProgramFilesOrLinks) {
    platform::ScopedDialogScript boxes;
    TFrmMain w(Folder());
    ASSERT_TRUE(w.SteamStarted());
    EXPECT_EQ(w.UsernameLabel()->text(), "Tester");
    ASSERT_EQ(w.ModBox()->count(), 2);
    EXPECT_EQ(w.ModBox()->item(0)->text(), "Beta [x] [beta] - Submitted");
    EXPECT_EQ(w.ModBox()->item(1)->text(), "Demo Mod [demo]");
    EXPECT_EQ(w.Page(), TFrmMain::Tab_Step1);
    EXPECT_FALSE(w.NextButton()->isVisibleTo(&w)) << "no mod chosen yet";
    Select(w, 1);
    EXPECT_EQ(w.SelectedMod(), "demo");
    ASSERT_TRUE(w.NextButton()->isVisibleTo(&w));
    w.NextButton()->click();
    EXPECT_EQ(w.Page(), TFrmMain::Tab_Step2);
    w.TitleEdit()->setText("   ");
    w.DescriptionEdit()->setPlainText("A mod to try.");
    w.ButtonTimerTimer();
    EXPECT_FALSE(w.NextButton()->isVisibleTo(&w)) << "a blank title";
    EXPECT_TRUE(w.BackButton()->isVisibleTo(&w));
    w.TitleEdit()->setText(QString(200, 'T'));
    w.ButtonTimerTimer();
    w.NextButton()->click();
    EXPECT_EQ(w.Page(), TFrmMain::Tab_Step3);
    EXPECT_FALSE(w.NextButton()->isVisibleTo(&w)) << "no preview chosen yet";
    // The preview's limits: 1024 KiB in whole KiB, and 512 x 512.
    w.ChoosePreview(QString::fromStdString(Png(dir_ / "big.png", 512, 1049600).string()));
    w.ChoosePreview(QString::fromStdString(Png(dir_ / "small.png", 256).string()));
    w.ChoosePreview(QString::fromStdString(dir_.string() + "/none.png"));
    ASSERT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error: Image is above 1MB in size.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.Boxes()[1].text, "Error: Image is not 512x512. Please Resize.");
    EXPECT_EQ(boxes.Boxes()[2].text, "Error: Image is not 512x512. Please Resize.") << "no file";
    EXPECT_TRUE(w.PreviewImageEdit()->text().isEmpty());
    const fs::path preview = Png(dir_ / "preview.png", 512, 1049599);
    w.ChoosePreview(QString::fromStdString(preview.string()));
    EXPECT_EQ(boxes.Boxes().size(), 3u);
    EXPECT_EQ(w.PreviewImageEdit()->text().toStdString(), preview.string());
    w.ButtonTimerTimer();
    w.NextButton()->click();
    ASSERT_EQ(w.Page(), TFrmMain::Tab_Step4);
    EXPECT_EQ(w.Step4Label()->text(), "Please review the following before submitting your mod:");
    EXPECT_TRUE(w.SubmitButton()->isVisibleTo(&w));
    EXPECT_FALSE(w.UseNewImageRadio()->isVisibleTo(&w)) << "review mode";

    w.SubmitButton()->click();
    EXPECT_EQ(Calls(), std::vector<std::string>{"CreateItem"}) << "no item id yet";
    ASSERT_TRUE(RunUntil([&] { return w.Page() == TFrmMain::Tab_Progress; }));
    EXPECT_EQ(TIniFile((dir_ / "Mods/demo.ini").string()).ReadString("Workshop", "ID", ""),
              "777000");
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[1], "StartItemUpdate 777000");
    EXPECT_EQ(calls[2], "SetItemTitle 42 " + std::string(128, 'T'));
    EXPECT_EQ(calls[3], "SetItemDescription 42 13");
    EXPECT_EQ(calls[4], "SetItemVisibility 42 2");
    EXPECT_EQ(calls[5], "SetItemPreview 42 " + preview.string());
    ASSERT_TRUE(calls[6].starts_with("SetItemContent 42 " + dir_.string() + "/QVWTemp/"));
    EXPECT_EQ(calls[7], "SubmitItemUpdate 42 Initial Release");
    EXPECT_EQ(w.StageLabel()->text(), "Stage: Uploading Content");
    EXPECT_EQ(w.ProgressBar()->value(), 250);

    // The staged copy: the mod's ini file and folder, nothing else.
    const fs::path staging = calls[6].substr(std::string("SetItemContent 42 ").size());
    std::vector<std::string> staged;
    for (const auto& e : fs::recursive_directory_iterator(staging))
        staged.push_back(fs::relative(e.path(), staging).string());
    std::sort(staged.begin(), staged.end());
    EXPECT_EQ(staged,
              (std::vector<std::string>{"Mods", "Mods/demo", "Mods/demo.ini", "Mods/demo/rules.txt",
                                        "Mods/demo/sub", "Mods/demo/sub/map.txt"}));

    ASSERT_TRUE(RunUntil([&] { return w.Page() == TFrmMain::Tab_Done; }));
    EXPECT_TRUE(
        TIniFile((dir_ / "Mods/demo.ini").string()).ReadBool("Workshop", "Submitted", false));
    w.close();
    EXPECT_FALSE(fs::exists(dir_ / "QVWTemp")) << "the staging goes with the window";
    EXPECT_TRUE(fs::exists(dir_ / "secret.txt"));
}

TEST_F(KelmshopWindow, ASubmittedModSendsOnlyItsContent) {
    TFrmMain w(Folder());
    Select(w, 0);
    EXPECT_EQ(w.SelectedMod(), "beta") << "the folder, whatever brackets the name has";
    w.NextButton()->click();
    ASSERT_EQ(w.Page(), TFrmMain::Tab_Step4);
    EXPECT_EQ(w.Step4Label()->text(),
              "Click the submit button to send your mods changes to the Workshop");
    EXPECT_TRUE(w.UseNewImageRadio()->isVisibleTo(&w));
    w.BackButton()->click();
    EXPECT_EQ(w.Page(), TFrmMain::Tab_Step1) << "back to the list, past the skipped pages";
    w.NextButton()->click();
    w.SubmitButton()->click();
    const std::vector<std::string> calls = Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "StartItemUpdate 555");
    EXPECT_TRUE(calls[1].starts_with("SetItemContent 42 ")) << calls[1];
    EXPECT_EQ(calls[2], "SubmitItemUpdate 42 Content Updated");
    EXPECT_EQ(w.Page(), TFrmMain::Tab_Progress);
}

// An id that is no plain decimal number names no item: a new one is made, as without an id.
TEST_F(KelmshopWindow, AnIdThatIsNoNumberMakesANewItem) {
    for (const char* id : {"-5", "+7", "18446744073709551616", "12ab", "0x10"}) {
        fs::remove(dir_ / "steam.txt");
        Write(dir_ / "Mods/beta.ini",
              std::string("[Main]\nMod=Beta\n[Workshop]\nID=") + id + "\nSubmitted=1\n");
        TFrmMain w(Folder());
        Select(w, 0);
        w.NextButton()->click();
        w.SubmitButton()->click();
        const std::vector<std::string> calls = Calls();
        ASSERT_FALSE(calls.empty()) << id;
        EXPECT_EQ(calls[0], "CreateItem") << id;
    }
}

TEST_F(KelmshopWindow, WrapperErrorsAreShownAndWithoutTheWrapperOnlyTheErrorShows) {
    // A mod never published: Submit asks for an item, which the wrapper refuses.
    Write(dir_ / "Mods/beta.ini", "[Main]\nMod=Beta\n");
    {
        setenv("KELM_TEST_UGC_CREATE_RESULT", "9", 1);
        platform::ScopedDialogScript boxes;
        TFrmMain w(Folder());
        Select(w, 0);
        ASSERT_EQ(w.SelectedMod(), "beta");
        w.NextButton()->click();
        w.TitleEdit()->setText("B");
        w.DescriptionEdit()->setPlainText("b");
        w.ButtonTimerTimer();
        w.NextButton()->click();
        w.ChoosePreview(QString::fromStdString(Png(dir_ / "p.png", 512).string()));
        w.ButtonTimerTimer();
        w.NextButton()->click();
        w.SubmitButton()->click();
        ASSERT_TRUE(RunUntil([&] { return !boxes.Boxes().empty(); }));
        EXPECT_EQ(boxes.Boxes()[0].text, "Error in UGCCreate <9>");
        EXPECT_EQ(w.Page(), TFrmMain::Tab_Step4) << "the wizard stays where it was";
        EXPECT_EQ(TIniFile((dir_ / "Mods/beta.ini").string()).ReadString("Workshop", "ID", "-"),
                  "-");
    }
    unsetenv("KELM_TEST_STEAM_INIT");
    TFrmMain w(Folder());
    EXPECT_FALSE(w.SteamStarted());
    EXPECT_TRUE(w.ErrorLabel()->isVisibleTo(&w));
    EXPECT_EQ(w.ErrorLabel()->text(), "Unable to Initilize Steam Connection");
    EXPECT_EQ(w.ModBox()->count(), 0);
}

} // namespace
} // namespace kelm
