// The editor's windows on Qt's offscreen platform, started on the archives the build packs in a
// game folder of their own: the first start offers to create a mod, the chosen mod opens the
// main window, the demo mission opens in the map view, and zoom, scrolling, the layer panel, the
// caption, the error bar and the saved settings behave as the window promises.
#include "core/archive/active_folders.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/app_exit.h"
#include "core/startup/kelm_init.h"
#include "core/startup/reg_tree.h"
#include "core/text/lang_texts.h"
#include "drawing/minimap.h"
#include "editor/area_editing.h"
#include "editor/draw_switches.h"
#include "editor/editor_drawing.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/mission_files.h"
#include "editor/mission_preview.h"
#include "editor/mission_writer.h"
#include "editor/selection_ops.h"
#include "editor/terraform.h"
#include "editor/undo_store.h"
#include "front/app_quit.h"
#include "front/game_screen.h"
#include "front/game_sound.h"
#include "map/fog_state.h"
#include "map/hex_map.h"
#include "map/map_areas.h"
#include "map/unit_placement.h"
#include "map/view_rect.h"
#include "pictures/color_profile.h"
#include "pictures/colour_formats.h"
#include "pictures/view_geometry.h"
#include "platform/dialog.h"
#include "platform/display/window.h"
#include "platform/path.h"
#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/areas_panel.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/game_start.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/mission_dialogs.h"
#include "programs/kelmed/mission_sources.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/picture_commands.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/refresh_timers.h"
#include "programs/kelmed/sail_editor.h"
#include "programs/kelmed/splash.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "programs/kelmed/wizard.h"
#include "rules/game_data.h"
#include "rules/hex_math.h"
#include "rules/rule_blocks.h"
#include "rules/unit_create.h"
#include "rules/unit_table.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "session/control/game_engine.h"
#include "session/game_clock.h"
#include "session/mission/map_stream.h"
#include "session/mission/mission_load.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace kelm {
namespace {

[[maybe_unused]] ::testing::Environment* const qt_environment =
    test::QtTestApplication::Register("kelmed_tests");

// Answers every question from a script: dialogs go to the handler given for their type.
class TScriptedPrompts : public TEditorPrompts {
public:
    void message(const QString& caption, const QString& text) override {
        messages.push_back((caption + ": " + text).toStdString());
    }
    int run_dialog(QDialog& dialog) override {
        dialogs.push_back(dialog.windowTitle().toStdString());
        dialog.setResult(QDialog::Rejected);
        if (auto* create = dynamic_cast<TFrmCreateMod*>(&dialog)) {
            create->mod_created = false;
            if (on_create) on_create(*create);
        } else if (auto* select = dynamic_cast<TFrmSelectMod*>(&dialog)) {
            if (on_select) on_select(*select);
        } else if (auto* browser = dynamic_cast<TFOpenMission*>(&dialog)) {
            if (on_browser)
                on_browser(*browser);
            else
                browse_to(*browser);
        } else if (auto* chooser = dynamic_cast<TFSaveAs*>(&dialog)) {
            choose_target(*chooser);
        } else if (auto* wizard = dynamic_cast<TFrmWizard*>(&dialog)) {
            if (on_wizard) on_wizard(*wizard);
        } else if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            questions.push_back((box->windowTitle() + ": " + box->text()).toStdString());
            return question_answer;
        }
        return dialog.result();
    }
    // Every group folder entered and left again, its missions noted, then `mission` opened.
    void browse_to(TFOpenMission& browser) {
        offered.clear();
        if (browser.level() == 1) browser.UpClick();
        QStringList entries;
        for (int i = 0; i < browser.MissionList->count(); ++i)
            entries << browser.MissionList->item(i)->text();
        for (const QString& e : entries) {
            select_entry(browser.MissionList, e);
            browser.OpenClick();
            if (browser.level() == 0) { // a mission of the missions folder itself
                offered << e;
                continue;
            }
            for (int i = 1; i < browser.MissionList->count(); ++i)
                offered << e + "\\" + browser.MissionList->item(i)->text();
            browser.UpClick();
        }
        browser.setResult(QDialog::Rejected);
        const qsizetype at = mission.indexOf('\\');
        if (!select_entry(browser.MissionList, at < 0 ? mission : mission.left(at))) return;
        browser.OpenClick();
        if (at >= 0 && select_entry(browser.MissionList, mission.mid(at + 1))) browser.OpenClick();
    }
    // The target's group folder (made with "New directory" when missing) and its name.
    void choose_target(TFSaveAs& chooser) {
        const qsizetype at = save_target.indexOf('\\');
        if (at < 0) return;
        if (chooser.level() == 1) chooser.UpClick();
        if (!select_entry(chooser.MissionList, save_target.left(at))) {
            chooser.NewDirClick();
            select_entry(chooser.MissionList, save_target.left(at));
        }
        chooser.ItemDoubleClicked();
        chooser.NameEdit->setText(save_target.mid(at + 1));
        if (chooser.SaveButton->isEnabled()) chooser.SaveButton->click();
    }
    static bool select_entry(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        if (found.isEmpty()) return false;
        list->setCurrentItem(found.front());
        found.front()->setSelected(true);
        return true;
    }
    void open_url(const QString& url) override { opened.push_back("url " + url.toStdString()); }
    void start_program(const QString& path) override {
        opened.push_back("program " + path.toStdString());
    }
    QSize screen_size() override { return screen; }
    bool choose_color(QColor& colour) override {
        if (!colour_answer.isValid()) return false;
        colour = colour_answer;
        return true;
    }
    QString query(const QString& caption, const QString&, const QString&) override {
        queries.push_back(caption.toStdString());
        if (answers.empty()) return answer;
        const QString next = answers.front();
        answers.erase(answers.begin());
        return next;
    }

    std::vector<std::string> messages, dialogs;
    std::function<void(TFrmCreateMod&)> on_create;
    std::function<void(TFrmSelectMod&)> on_select;
    std::function<void(TFOpenMission&)> on_browser;
    std::function<void(TFrmWizard&)> on_wizard;
    QStringList offered;
    QString mission = "demo";
    QString save_target;
    std::vector<std::string> questions, opened;
    int question_answer = QMessageBox::No;
    QString answer;
    std::vector<QString> answers; // taken first, one a question
    QColor colour_answer;
    std::vector<std::string> queries;
    QSize screen{1280, 1024};
};

class Kelmed : public test::EditorTest {
protected:
    void SetUp() override {
        // A game folder of our own: the packed archives linked in, mods made here.
        test::link_built_archives(folder_.Path());
        ModDir.clear();
        UseMod = false;
        mod_chosen = false;
        errormesg.clear();
        zoom = 1;
    }
    // A mod made by the create dialog with these answers, then chosen.
    void start_with_new_mod() {
        prompts_.on_create = [](TFrmCreateMod& d) {
            d.DirEdit->setText("Demo Mod!");
            d.ExtractData->setChecked(true);
            d.CreateClick(); // cleaned: stays open
            d.CreateClick(); // created
        };
        prompts_.on_select = [](TFrmSelectMod& d) { d.LaunchButtonClick(); };
        start_editor(prompts_);
    }

    TScriptedPrompts prompts_;
};

TEST_F(Kelmed, FirstStartCreatesAModThenOpensTheMainWindow) {
    start_with_new_mod();
    EXPECT_EQ(prompts_.dialogs, (std::vector<std::string>{"Create Mod", "Select Mod"}));
    EXPECT_EQ(prompts_.messages,
              std::vector<std::string>{
                  "Error: Short Name contained bad characters. Bad characters removed."});
    EXPECT_TRUE(platform::DirectoryExists(folder_ / "mods/DemoMod/Missions/_Skirmish"));
    EXPECT_TRUE(platform::FileExists(folder_ / "mods/DemoMod.ini"));
    // "Extract lua, data, gallery, groundbi and texts" copied the game's data, but never the
    // language table.
    EXPECT_TRUE(platform::FileExists(folder_ / "mods/DemoMod/data/gameinit/buildings.txt"));
    EXPECT_FALSE(platform::FileExists(folder_ / "mods/DemoMod/Texts/texts.bin"));
    EXPECT_FALSE(platform::FileExists(folder_ / "mods/DemoMod/kelmfront.txt"));
    EXPECT_EQ(ModDir, "DemoMod");
    EXPECT_TRUE(mod_chosen);
    // The mod's sound archives are the folder archives over its sound folder, and the texts of
    // the language are loaded.
    ASSERT_NE(SoundPak_Dir, nullptr);
    ASSERT_NE(SoundPak_Dir2, nullptr);
    EXPECT_EQ(SoundPak_Dir->PakDir, folder_.Str() + "mods/DemoMod/sound/");
    EXPECT_FALSE(LangTableVersion().empty());
    EXPECT_TRUE(window().isVisible());
    // The new empty map of 60 x 60 hexes, no mission yet.
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->hmaxy, 59);
    const std::string caption = window().windowTitle().toStdString();
    EXPECT_EQ(caption.rfind(" Kelmfront Ed v", 0), 0u) << caption;
    EXPECT_NE(caption.find("[Mod: DemoMod Profile: "), std::string::npos) << caption;
    EXPECT_NE(caption.find(": No Map Loaded]"), std::string::npos) << caption;
    EXPECT_EQ(window().ErrorBar->text(), "Last Error: None");
}

TEST_F(Kelmed, OpeningAGameRefreshesTheAreasTheCaptionAndTheAutosaveTick) {
    start_with_new_mod();
    last_autosave_tick = 99;
    window().areas_panel->SG->setRowCount(7); // stale rows, redrawn on the opening
    editor_open_mission("demo"); // straight through the session: the window learns of it
    EXPECT_EQ(last_autosave_tick, 0);
    const std::string caption = window().windowTitle().toStdString();
    EXPECT_NE(caption.find("demo]"), std::string::npos) << caption;
    EXPECT_EQ(window().areas_panel->SG->rowCount(), std::max(nareas, 1));
    last_autosave_tick = 99;
    editor_new_empty_map(60, 60);
    EXPECT_EQ(last_autosave_tick, 0);
    EXPECT_NE(window().windowTitle().toStdString().find("No Map Loaded"), std::string::npos);
}

TEST_F(Kelmed, PanelButtonsHideAndRestoreThePanelsAndTheGrid) {
    start_with_new_mod();
    window().resize(1200, 800);
    QApplication::processEvents();
    QDockWidget* right = window().Panel1;
    ASSERT_NE(right, nullptr);
    const int width = right->width();
    ASSERT_GT(width, 50);
    // Hidden, then back at its width; the item and the button follow.
    window().RightPanelButton->click();
    EXPECT_FALSE(right->isVisible());
    EXPECT_FALSE(window().IRight->isChecked());
    EXPECT_FALSE(window().RightPanelButton->isChecked());
    window().IRight->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(right->width(), width);
    EXPECT_TRUE(window().RightPanelButton->isChecked());
    // The splitter stops at 50 pixels.
    window().resizeDocks({right}, {10}, Qt::Horizontal);
    QApplication::processEvents();
    EXPECT_GE(right->width(), 50);

    window().BottomPanelButton->click();
    EXPECT_FALSE(window().Panel15->isVisible());
    EXPECT_FALSE(window().IBottom->isChecked());
    window().IBottom->trigger();
    EXPECT_TRUE(window().Panel15->isVisible());
    EXPECT_TRUE(window().BottomPanelButton->isChecked());

    // The grid button is the grid item.
    window().GridButton->click();
    EXPECT_TRUE(vypnout_sit);
    EXPECT_FALSE(window().IGridVisible->isChecked());
    window().IGridVisible->trigger();
    EXPECT_FALSE(vypnout_sit);
    EXPECT_TRUE(window().GridButton->isChecked());

    // A scroll bar's step asks for the overlay's redraw through its timer.
    window().refresh_timers->InfoLayerChangeTimer->stop();
    window().ScreenScroll_H->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_TRUE(window().refresh_timers->InfoLayerChangeTimer->isActive());
}

TEST_F(Kelmed, SplashShowsOnePictureOfItsFileAndTheVersion) {
    // Two pictures of different sizes in the file.
    QByteArray file(4, '\0');
    file[0] = 2;
    for (const QSize size : {QSize(4, 3), QSize(5, 5)}) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        file += buffer.data();
    }
    folder_.Put("splash.imgs", std::string_view(file.constData(), size_t(file.size())));
    start_with_new_mod();
    TFrmSplash* splash = editor_->splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Backgrounds.size(), 2u);
    EXPECT_TRUE(splash->error.empty());
    EXPECT_FALSE(splash->Image->pixmap().isNull());
    EXPECT_EQ(splash->VerLabel->text().toStdString(), "Version: 1.12.8");
    EXPECT_EQ(splash->VerLabel2->x(), splash->VerLabel->x() - 1);
    EXPECT_EQ(splash->VerLabel2->y(), splash->VerLabel->y() + 1);
    EXPECT_EQ(splash->size(), QSize(800, 600));
    EXPECT_FALSE(splash->isVisible()); // hidden once the main window is up
}

TEST_F(Kelmed, ClosingTheModChoiceEndsTheProgram) {
    std::filesystem::create_directories(folder_.Path() / "mods");
    folder_.Put("mods/Other.ini", "[Main]\r\nMod=Other\r\n");
    prompts_.on_select = [](TFrmSelectMod& d) {
        EXPECT_EQ(d.ModBox->count(), 1);
        EXPECT_EQ(d.ModBox->itemText(0), "Other");
        d.CloseButton->click();
    };
    editor_ = std::make_unique<TEditorApp>(folder_.Str(), prompts_);
    EXPECT_FALSE(editor_->start({}));
    // A mod existed, so no creation was offered.
    EXPECT_EQ(prompts_.dialogs, std::vector<std::string>{"Select Mod"});
    EXPECT_EQ(editor_->main_window(), nullptr);
}

TEST_F(Kelmed, ScreensNarrowerThan1024EndTheStart) {
    struct Case {
        int width;
        bool starts;
    };
    for (const Case c : {Case{1023, false}, Case{1024, true}}) {
        prompts_ = TScriptedPrompts{};
        prompts_.screen = QSize(c.width, 768);
        std::filesystem::create_directories(folder_.Path() / "mods/A");
        folder_.Put("mods/A.ini", "[Main]\r\nMod=A\r\n");
        prompts_.on_select = [](TFrmSelectMod& d) { d.LaunchButtonClick(); };
        editor_ = std::make_unique<TEditorApp>(folder_.Str(), prompts_);
        EXPECT_EQ(editor_->start({}), c.starts) << c.width;
        EXPECT_EQ(prompts_.messages.empty(), c.starts) << c.width;
        if (!c.starts) {
            EXPECT_EQ(prompts_.messages[0],
                      "Kelmfront Ed: This program requires display resolution 1024x768 or higher");
        }
        editor_.reset();
    }
}

TEST_F(Kelmed, TheEditorStartsWithTheGameEngineUpAndItsWindowHidden) {
    std::vector<std::string> loading;
    LoadingScreenHooks.show = [&] { loading.push_back("show"); };
    LoadingScreenHooks.hide = [&] { loading.push_back("hide"); };
    platform::ScopedDialogScript boxes;
    start_with_new_mod();
    LoadingScreenHooks = {};
    // The game's own files (its shaders among them) come from the archives: no error box.
    for (const platform::RecordedDialog& box : boxes.Boxes())
        ADD_FAILURE() << box.caption << ": " << box.text;
    // The engine runs, on the game's own window, which waits hidden for test play.
    EXPECT_TRUE(WasGameInit);
    ASSERT_NE(HlavniOknoHW, nullptr);
    EXPECT_FALSE(HlavniOknoHW->Visible());
    EXPECT_EQ(HlavniOknoHW->Width(), 1280);
    EXPECT_NE(GameScreen, nullptr);
    // The loading screen was shown around the engine's start and is hidden again.
    EXPECT_EQ(loading, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(window().game->loading_screen_shown());
    // The new empty map went through the game's start.
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->hmaxy, 59);
    EXPECT_TRUE(GameRunning);
    EXPECT_NE(window().windowTitle().toStdString().find("No Map Loaded"), std::string::npos);
    // The first timer after the start-up: 10 ms, once.
    ASSERT_TRUE(window().InitTimer->isActive());
    EXPECT_EQ(window().InitTimer->interval(), 10);
    std::vector<std::string> ran;
    window().refill_status_terrain = [&] { ran.push_back("terrain"); };
    window().prepare_face_gallery = [&] { ran.push_back("gallery"); };
    window().InitTimerTimer();
    EXPECT_EQ(ran, (std::vector<std::string>{"terrain", "gallery"}));
    EXPECT_FALSE(window().InitTimer->isActive());
}

TEST(KelmedSwitches, TheCommandLineSetsTheGameScreenWindowSoundAndFrameCounter) {
    struct Case {
        std::vector<std::string> words;
        int32_t width, height;
        bool windowed, nosound, fps_counter;
    };
    const Case cases[] = {
        {{}, 1280, 1024, true, false, false},
        {{"-1"}, 800, 600, true, false, false},
        // Each character in turn: the last size wins.
        {{"-12"}, 1024, 768, true, false, false},
        {{"-21"}, 800, 600, true, false, false},
        {{"-S"}, 1280, 1024, true, true, false},
        {{"-s"}, 1280, 1024, true, true, false},
        {{"-F"}, 1280, 1024, false, false, false},
        {{"-fw"}, 1280, 1024, true, false, false},
        {{"-Wf"}, 1280, 1024, false, false, false},
        {{"-1", "-S"}, 800, 600, true, true, false},
        {{"enablefpscounter"}, 1280, 1024, true, false, true},
        // Only the exact lower-case word, and switches only after "-".
        {{"EnableFpsCounter", "12", "mod", "S"}, 1280, 1024, true, false, false},
        {{"-x2"}, 1024, 768, true, false, false},
    };
    for (const Case& c : cases) {
        ScrWidth = 1280;
        ScrHeight = 1024;
        windowed = true;
        nosound = false;
        DisableFpsCounter = true;
        read_editor_switches(c.words);
        const std::string name = c.words.empty() ? "(none)" : c.words[0];
        EXPECT_EQ(ScrWidth, c.width) << name;
        EXPECT_EQ(ScrHeight, c.height) << name;
        EXPECT_EQ(windowed, c.windowed) << name;
        EXPECT_EQ(nosound, c.nosound) << name;
        EXPECT_EQ(!DisableFpsCounter, c.fps_counter) << name;
    }
    ScrWidth = 1280;
    ScrHeight = 1024;
    windowed = true;
    nosound = false;
    DisableFpsCounter = true;
}

TEST_F(Kelmed, TheSwitchesShapeTheGameWindowAndTheInterfaceSide) {
    struct Case {
        std::string word;
        int32_t width;
        int32_t side; // InterfSide after the start, from 1
    };
    for (const Case& c : {Case{"-1", 800, 4}, Case{"-12", 1024, 1}}) {
        InterfSide = 1;
        std::filesystem::create_directories(folder_.Path() / "mods/A");
        folder_.Put("mods/A.ini", "[Main]\r\nMod=A\r\n");
        prompts_.on_select = [](TFrmSelectMod& d) { d.LaunchButtonClick(); };
        editor_ = std::make_unique<TEditorApp>(folder_.Str(), prompts_);
        ASSERT_TRUE(editor_->start({c.word}));
        EXPECT_EQ(ScrWidth, c.width) << c.word;
        ASSERT_NE(HlavniOknoHW, nullptr);
        EXPECT_EQ(HlavniOknoHW->Width(), c.width) << c.word;
        EXPECT_EQ(InterfSide, c.side) << c.word;
        editor_.reset();
    }
    InterfSide = 1;
}

TEST_F(Kelmed, ClosingRunsTheGameCloseStepsOnce) {
    for (const bool close_first : {true, false}) {
        start_with_new_mod();
        TEditorGameSteps& steps = EditorGameSteps();
        const TEditorGameSteps saved = steps;
        std::vector<std::string> log;
        steps.CloseGame = [&] {
            log.push_back("CloseGame");
            saved.CloseGame();
        };
        steps.PostCloseToGameWindow = [&] { log.push_back("close message"); };
        steps.Uklid = [&](bool normal) {
            log.push_back(normal ? "Uklid" : "Uklid abnormal");
            saved.Uklid(normal);
        };
        steps.SetBPPEnd = [&] { log.push_back("SetBPPEnd"); };
        steps.KillWindow = [&] {
            log.push_back("KillWindow");
            saved.KillWindow();
        };
        if (close_first) {
            window().close();
            EXPECT_EQ(map, nullptr); // the game's session closed
            EXPECT_TRUE(window().game->close_ran());
        }
        editor_.reset();
        steps = saved;
        const std::vector<std::string> expected =
            close_first ? std::vector<std::string>{"CloseGame", "close message", "Uklid",
                                                   "SetBPPEnd", "KillWindow"}
                        : std::vector<std::string>{"Uklid", "KillWindow"};
        EXPECT_EQ(log, expected) << close_first;
        EXPECT_EQ(HlavniOknoHW, nullptr);
        EXPECT_FALSE(WasGameInit);
    }
}

TEST_F(Kelmed, TheDemoMissionOpensInTheMapViewAndScrollsAndZooms) {
    start_with_new_mod();
    window().resize(1100, 800);
    QApplication::processEvents();
    // The mod's own missions are offered besides the archives'.
    folder_.Put("mods/DemoMod/Missions/_Skirmish/Mine/map.txt", "");
    window().IOpenMissionClick();
    EXPECT_EQ(prompts_.dialogs.back(), "Open Mission");
    EXPECT_TRUE(prompts_.offered.contains("demo")) << prompts_.offered.join(",").toStdString();
    EXPECT_TRUE(prompts_.offered.contains("_Skirmish\\Mine"))
        << prompts_.offered.join(",").toStdString();
    EXPECT_EQ(mission_name, "demo");
    ASSERT_NE(map, nullptr);
    const std::string caption = window().windowTitle().toStdString();
    EXPECT_NE(caption.find("demo]"), std::string::npos) << caption;
    EXPECT_EQ(caption.find("No Map Loaded"), std::string::npos) << caption;
    // The view: even, the image's size, on the map; the frame holds the grid of the map.
    EXPECT_EQ(mvr.dx % 2, 0);
    EXPECT_EQ(mvr.dx, window().GameImage->width());
    EXPECT_GT(mvr.dx, 0);
    window().draw_frame();
    const TEdBitmap& view = window().view_bitmap;
    ASSERT_EQ(view.width, mvr.dx);
    size_t lit = 0;
    for (uint16_t p : view.pixels)
        lit += p != 0;
    EXPECT_GT(lit, 0u);
    // Under the overlay lies the ground: the demo's ground sector file let go ("Disable GBI"), the
    // dummy ground. With the info and water layers hidden the frame is ground alone, in the
    // terrain colours of the rules (meadow flat ground among them), but for the strip above the
    // map's top row and the hexes' edges at its left.
    window().picture_commands->DisableG1Click();
    const bool info = vypnout_info, water = vypnout_water_info;
    vypnout_info = vypnout_water_info = true;
    draw_repaint();
    window().draw_frame();
    size_t ground = 0, meadow = 0;
    for (uint16_t p : view.pixels) {
        ground += p != 0;
        meadow += p == rgb_to_hicolor(0x50, 0xA0, 0x30);
    }
    EXPECT_GT(ground, view.pixels.size() * 2 / 3);
    EXPECT_GT(meadow, 0u);
    // The status bar above the view tells what the frame drew again: the repaint the whole view,
    // the next frame, with nothing changed, nothing.
    const QRegularExpression statistics(
        "^\\d+ fps, (\\d+) drect pf, \\d+ opt steps,(\\d+)%, (\\d+) pps$");
    QRegularExpressionMatch shown = statistics.match(window().StatusBar1->text());
    ASSERT_TRUE(shown.hasMatch()) << window().StatusBar1->text().toStdString();
    EXPECT_EQ(shown.captured(1), "1");
    EXPECT_EQ(shown.captured(2), "100");
    window().draw_frame();
    shown = statistics.match(window().StatusBar1->text());
    ASSERT_TRUE(shown.hasMatch()) << window().StatusBar1->text().toStdString();
    EXPECT_EQ(shown.captured(1), "0");
    EXPECT_EQ(shown.captured(2), "0");
    EXPECT_EQ(shown.captured(3), "0");
    vypnout_info = info;
    vypnout_water_info = water;
    draw_repaint();
    // Scrolling moves the view and redraws it: a short scroll moves the picture and draws the
    // strip it uncovers, a pixel wider than the scroll, and the frame is the one a repaint there
    // draws.
    window().draw_frame(); // the repaint the layers asked for, drawn first
    QScrollBar* h = window().ScreenScroll_H;
    const int32_t x0 = mvr.x;
    h->setValue(h->value() + 64);
    ASSERT_EQ(mvr.x, std::min(x0 + 64, h->maximum()));
    ASSERT_LT((mvr.x - x0) * 5, mvr.idx * 4);
    shown = statistics.match(window().StatusBar1->text());
    ASSERT_TRUE(shown.hasMatch()) << window().StatusBar1->text().toStdString();
    EXPECT_EQ(shown.captured(1), "1");
    EXPECT_EQ(shown.captured(2).toInt(), (mvr.x - x0 + 1) * 100 / mvr.idx);
    const std::vector<uint16_t> scrolled = view.pixels;
    draw_repaint();
    window().draw_frame();
    EXPECT_TRUE(scrolled == view.pixels);
    QScrollBar* v = window().ScreenScroll_V;
    const int32_t y0 = mvr.y;
    v->setValue(v->value() + 40);
    ASSERT_EQ(mvr.y, std::min(y0 + 40, v->maximum()));
    ASSERT_GT(mvr.y, y0);
    const std::vector<uint16_t> scrolled_down = view.pixels;
    draw_repaint();
    window().draw_frame();
    EXPECT_TRUE(scrolled_down == view.pixels);
    // Zoom 4: the view shows four times the map area.
    window().zoom_items[4]->trigger();
    EXPECT_EQ(zoom, 4);
    EXPECT_TRUE(window().zoom_items[4]->isChecked());
    EXPECT_FALSE(window().zoom_items[1]->isChecked());
    window().draw_frame();
    EXPECT_EQ(mvr.idx, mvr.dx * 4);
    // Closing keeps the mission for the next start.
    window().close();
    ASSERT_NE(EditorOpt, nullptr);
    EXPECT_EQ(EditorOpt->ReadString("last_map", ""), "demo");
}

// The demo's units and environment objects are drawn by the map view over its ground where their
// hexes lie: hiding the Units (Environment) layer takes pixels away around the first placed
// unit's (a boulder's) hex, at zoom 1 and at zoom 2, and showing it again gives the frame back.
TEST_F(Kelmed, TheDemoMissionsObjectsAreDrawnInTheViewWhereTheirHexesLie) {
    start_with_new_mod();
    window().resize(1100, 800);
    QApplication::processEvents();
    window().IOpenMissionClick(); // as the menu opens it: the editor shows it without fog
    ASSERT_EQ(mission_name, "demo");
    ASSERT_NE(map, nullptr);
    const TQVUnit* unit = nullptr;
    for (int32_t n = 1; n <= njednotek && !unit; ++n)
        if (jednotky[n] && jednotky[n]->placed) unit = jednotky[n];
    ASSERT_NE(unit, nullptr);
    const tprekazka* boulder = nullptr;
    for (int32_t i = 1; i <= nprekazek && !boulder; ++i)
        if (prekazky[size_t(i)]->typ == env_boulder) boulder = prekazky[size_t(i)];
    ASSERT_NE(boulder, nullptr);
    // The overlay hidden: the view is the layers alone.
    const bool info = vypnout_info, water = vypnout_water_info;
    vypnout_info = vypnout_water_info = true;
    const TEdBitmap& view = window().view_bitmap;
    auto frame = [&] {
        draw_repaint();
        window().draw_frame();
        return view.pixels;
    };
    const struct {
        const char* what;
        bool& hidden;
        int32_t hx, hy;
    } cases[] = {{"unit", vypnout_jednotky, unit->xs, unit->ys},
                 {"boulder", vypnout_prekazky, boulder->xs, boulder->ys}};
    for (const int32_t z : {1, 2})
        for (const auto& c : cases) {
            zoom = z;
            window().centre_view_on(c.hx, c.hy);
            const std::vector<uint16_t> shown = frame();
            c.hidden = true;
            const std::vector<uint16_t> without = frame();
            c.hidden = false;
            EXPECT_TRUE(frame() == shown) << c.what << " " << z;
            ASSERT_EQ(shown.size(), without.size());
            // The hex's point in the window: map pixels less the view's origin, over the zoom.
            int32_t px = 0, py = 0;
            hex_coordinates(c.hx, c.hy, px, py);
            const int32_t wx = (px - mvr.x) / z, wy = (py - mvr.y) / z;
            ASSERT_TRUE(wx >= 0 && wx < view.width && wy >= 0 && wy < view.height)
                << c.what << " " << wx << "," << wy;
            // The object's picture lies within a hex or two of its point.
            const int32_t reach = 40 / z;
            size_t near = 0;
            for (int32_t y = std::max(wy - reach, 0); y < std::min(wy + reach, view.height); ++y)
                for (int32_t x = std::max(wx - reach, 0); x < std::min(wx + reach, view.width);
                     ++x) {
                    const size_t i = size_t(y) * size_t(view.width) + size_t(x);
                    near += shown[i] != without[i];
                }
            EXPECT_GT(near, size_t(100 / (z * z))) << c.what << " " << z;
        }
    zoom = 1;
    vypnout_info = info;
    vypnout_water_info = water;
}

TEST_F(Kelmed, SelectionCommandsAreStepsOfTheEditMenu) {
    start_with_new_mod();
    window().update_menu_state();
    EXPECT_FALSE(window().IUndo->isEnabled());
    EXPECT_EQ(window().IUndo->text(), "&Undo");
    EXPECT_FALSE(window().ISelectNone->isEnabled());
    window().ISelectAll->trigger();
    EXPECT_TRUE(any_hex_selected());
    EXPECT_FALSE(any_hex_unselected());
    EXPECT_EQ(window().IUndo->text(), "&Undo Select All");
    EXPECT_TRUE(window().ISelectNone->isEnabled());
    EXPECT_FALSE(window().ISelectAll->isEnabled());
    window().IUndo->trigger();
    EXPECT_FALSE(any_hex_selected());
    EXPECT_EQ(window().IRedo->text(), "&Redo Select All");
    EXPECT_FALSE(window().IUndo->isEnabled());
    window().IRedo->trigger();
    EXPECT_TRUE(any_hex_selected());
    EXPECT_EQ(window().IRedo->text(), "&Redo");
    EXPECT_FALSE(window().IUndoInLayer->isEnabled());
}

// The files of a mission folder by name.
std::map<std::string, std::string> folder_files(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
}

TEST_F(Kelmed, AMissionMadeInTheEditorLoadsInTheHeadlessRunner) {
    start_with_new_mod();
    const std::filesystem::path missions = folder_ / "mods/DemoMod/Missions";
    std::filesystem::create_directories(missions);
    const std::string name =
        new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, "Hill Top", 19, 16);
    EXPECT_EQ(name, "_Skirmish\\Hill_Top");
    EXPECT_EQ(mission_name, name);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->hmaxy - map->hminy + 1, 16);
    // Raised ground and an area.
    undo_save_heights("Raise", true);
    hexes[6][7].vyska2 = 12;
    terraform_and_update_map();
    EXPECT_EQ(hexes[6][8].vyska2, 6);
    selection_clear();
    hexes[6][7].selected = hexes[6][8].selected = 1;
    area_new();
    selection_snapshot(areas[size_t(nareas)]->sel);
    update_area_rect(nareas);
    file_save();
    const std::filesystem::path folder = missions / "_Skirmish" / "Hill_Top";
    const auto files = folder_files(folder);
    for (const char* f :
         {"description.txt", "map.txt", "map.bin2", "nodes.bin", "sources.txt", "colors.txt"})
        EXPECT_EQ(files.count(f), 1u) << f;
    EXPECT_EQ(files.count("libarysources.txt"), 0u);
    EXPECT_NE(files.at("map.txt").find("AREA 1"), std::string::npos);
    EXPECT_EQ(files.at("colors.txt"), "begin\r\nend\r\n");
    EXPECT_EQ(files.at("sources.txt"), "SOURCE_CODES\r\nEND_OF_SOURCE_CODES\r\n");
    // The first save made no backup; the second (from the menu) keeps the first save's files in
    // BACKUP, removes an old binary map and warns when the fog is not on.
    std::ofstream(folder / "map.bin") << "old";
    mission_fog_choice = 1;
    window().UpdateMenus();
    ASSERT_TRUE(window().ISaveMap->isEnabled());
    window().ISaveMap->trigger();
    EXPECT_FALSE(std::filesystem::exists(folder / "map.bin"));
    EXPECT_EQ(prompts_.messages.back(), "Warning: Warning! Saved with open fog!");
    mission_fog_choice = 0;
    const auto backup =
        folder_files(folder_ / "BackupData/Mods/DemoMod/Missions/_Skirmish/Hill_Top/BACKUP");
    EXPECT_EQ(backup.at("map.txt"), files.at("map.txt"));
    // The game's headless runner loads it and runs it.
    const std::string lines = run_headless(name, "DemoMod", "--ticks 3");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3) << lines;
    // And the editor opens it again with its heights and its area.
    editor_open_mission(name);
    EXPECT_EQ(hexes[6][7].vyska2, 12);
    ASSERT_EQ(nareas, 1);
    EXPECT_EQ(areas[1]->name, "Area01");
}

TEST_F(Kelmed, TheDemoMissionSavedAgainWithoutChangeGivesTheSameFiles) {
    start_with_new_mod();
    const std::filesystem::path missions = folder_ / "mods/DemoMod/Missions";
    std::filesystem::create_directories(missions);
    editor_open_mission("demo");
    // The chooser makes the group folder, enters it and saves under the typed name.
    prompts_.answer = "MyMaps";
    prompts_.save_target = "MyMaps\\First";
    window().ISaveMapAs->trigger();
    EXPECT_EQ(prompts_.dialogs.back(), "Save As");
    ASSERT_FALSE(prompts_.queries.empty());
    EXPECT_EQ(prompts_.queries.back(), "New directory");
    EXPECT_EQ(mission_name, "MyMaps\\First");
    EXPECT_NE(window().windowTitle().toStdString().find("First"), std::string::npos);
    // The demo saved again from another group folder gives the same files.
    file_save_as("__AM\\First");
    editor_open_mission("__AM\\First");
    file_save_copy("__AM\\Second");
    EXPECT_EQ(mission_name, "__AM\\First");
    const auto first = folder_files(missions / "__AM" / "First");
    const auto second = folder_files(missions / "__AM" / "Second");
    for (const char* f : {"description.txt", "map.txt", "map.bin2", "nodes.bin", "sources.txt"}) {
        ASSERT_EQ(first.count(f), 1u) << f;
        EXPECT_TRUE(first.at(f) == second.at(f)) << f;
    }
    // A numbered backup of the open mission.
    file_create_backup();
    file_create_backup();
    const std::filesystem::path backups = folder_ / "BackupData/Mods/DemoMod/Missions/__AM/First";
    EXPECT_TRUE(std::filesystem::exists(backups / "Version 00" / "map.txt"));
    EXPECT_TRUE(std::filesystem::exists(backups / "Version 01" / "map.txt"));
}

// What the game's loader makes of a saved mission, from the binary map and from the text map
// alone: the hexes and nodes the editor had when it saved.
TEST_F(Kelmed, TheGameLoadsTheSavedMapAsTheEditorHadItInBothForms) {
    start_with_new_mod();
    const std::filesystem::path missions = folder_ / "mods/DemoMod/Missions";
    std::filesystem::create_directories(missions);
    editor_open_mission("demo");
    undo_save_heights("Raise", true);
    hexes[20][22].vyska2 = 14;
    hexes[30][25].teren = 2;
    hexes[31][26].hladina = 3;
    int32_t gx = 0, gy = 0;
    hex_to_node_with_dir(24, 20, 6, gx, gy);
    nodes[gy][gx].trava1 = 5;
    nodes[gy][gx].trava2 = 2;
    terraform_and_update_map();
    struct THexFields {
        int32_t vyska2, teren, typ, svah, hladina, spec;
        bool operator==(const THexFields&) const = default;
    };
    struct TNodeFields {
        int32_t vyska, trava1, trava2, objektek, nodetype;
        bool operator==(const TNodeFields&) const = default;
    };
    const auto hex_fields = [] {
        std::vector<THexFields> out;
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x) {
                const thex& h = hexes[y][x];
                out.push_back({h.vyska2, h.teren, h.typ, h.svah, h.hladina, h.spec});
            }
        return out;
    };
    const auto node_fields = [] {
        std::vector<TNodeFields> out;
        for (int32_t y = map->nminy; y <= map->nmaxy; ++y)
            for (int32_t x = map->nminx[size_t(y)]; x <= map->nmaxx[size_t(y)]; ++x) {
                const tnode& n = nodes[y][x];
                out.push_back({n.vyska, n.trava1, n.trava2, n.objektek, n.nodetype});
            }
        return out;
    };
    const auto hexes_saved = hex_fields();
    const auto nodes_saved = node_fields();
    const int32_t units_saved = njednotek, objects_saved = nprekazek, sources_saved = nspecs;
    file_save_as("__AM\\Trip");
    for (const char* form : {"map.bin2", "map.txt"}) {
        SCOPED_TRACE(form);
        if (std::string(form) == "map.txt")
            std::filesystem::remove(missions / "__AM" / "Trip" / "map.bin2");
        editor_open_mission("__AM\\Trip");
        ASSERT_NE(map, nullptr);
        EXPECT_TRUE(hex_fields() == hexes_saved);
        EXPECT_TRUE(node_fields() == nodes_saved);
        EXPECT_EQ(hexes[20][22].vyska2, 14);
        EXPECT_EQ(nodes[gy][gx].trava1, 5);
        EXPECT_EQ(njednotek, units_saved);
        EXPECT_EQ(nprekazek, objects_saved);
        EXPECT_EQ(nspecs, sources_saved);
    }
}

TEST_F(Kelmed, TheSaveCommandsWriteTheModulePagesIntoTheirTarget) {
    start_with_new_mod();
    new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, "Pages", 20, 20);
    window().UpdateMenus();
    const std::filesystem::path group = folder_ / "mods/DemoMod/Missions/_Skirmish";
    std::ofstream(group / "Pages/Main.src", std::ios::binary) << "main on disk";
    std::ofstream(group / "Pages/Aux.src", std::ios::binary) << "aux on disk";
    mission_source_codes = {"+Main", "-Aux"};
    TFHEdit& sail = *window().HEdit;
    sail.CloseAll();
    load_mission_sources(sail, [](const QString&) {});
    ASSERT_EQ(sail.GetFileCount(), 2);
    TMyEdit& main_page = *sail.FindEditorByName("+Main");
    TMyEdit& aux_page = *sail.FindEditorByName("-Aux");
    const auto page_file = [&](const char* mission, const char* module) {
        return QString::fromStdString(mission_folder(std::string("_Skirmish\\") + mission) +
                                      module + ".src");
    };
    // Save: a changed page goes into its file; an unchanged page loaded from that very file is
    // left alone.
    // Typed into the page, as the user does.
    const auto type_into = [](TMyEdit& page, const char* text) {
        page.SetText("");
        page.InsertText(text);
    };
    type_into(main_page, "main edited");
    ASSERT_TRUE(main_page.GetModified());
    std::ofstream(group / "Pages/Aux.src", std::ios::binary) << "aux changed outside";
    window().ISaveMap->trigger();
    auto files = folder_files(group / "Pages");
    EXPECT_EQ(files.at("Main.src"), "main edited");
    EXPECT_EQ(files.at("Aux.src"), "aux changed outside");
    EXPECT_FALSE(main_page.GetModified());
    // Save a Copy: every page is written into the copy, and the pages stay with the mission
    // that is open.
    type_into(main_page, "main again");
    prompts_.save_target = "_Skirmish\\Copy";
    window().ISaveAMapCopy->trigger();
    EXPECT_EQ(mission_name, "_Skirmish\\Pages");
    files = folder_files(group / "Copy");
    EXPECT_EQ(files.at("Main.src"), "main again");
    EXPECT_EQ(files.at("Aux.src"), "aux on disk");
    EXPECT_EQ(folder_files(group / "Pages").at("Main.src"), "main edited");
    EXPECT_TRUE(main_page.GetModified());
    EXPECT_EQ(main_page.GetFileName(), page_file("Pages", "Main"));
    // Save As: every page is written into the new folder, and the pages name their new files.
    prompts_.save_target = "_Skirmish\\Moved";
    window().ISaveMapAs->trigger();
    EXPECT_EQ(mission_name, "_Skirmish\\Moved");
    files = folder_files(group / "Moved");
    EXPECT_EQ(files.at("Main.src"), "main again");
    EXPECT_EQ(files.at("Aux.src"), "aux on disk");
    EXPECT_EQ(folder_files(group / "Pages").at("Main.src"), "main edited");
    EXPECT_FALSE(main_page.GetModified());
    EXPECT_EQ(main_page.GetFileName(), page_file("Moved", "Main"));
    EXPECT_EQ(aux_page.GetFileName(), page_file("Moved", "Aux"));
    EXPECT_EQ(sail.DefaultDir(), QString::fromStdString(mission_folder("_Skirmish\\Moved")));
}

TEST_F(Kelmed, TheAreasPanelCreatesShowsAndDeletesAreas) {
    start_with_new_mod();
    TAreasPanel& panel = *window().areas_panel;
    window().update_menu_state();
    EXPECT_FALSE(window().ICreateArea->isEnabled()); // nothing selected
    EXPECT_TRUE(panel.PanArea->isHidden());
    EXPECT_EQ(panel.SG->rowCount(), 1);
    window().ISelectAll->trigger();
    ASSERT_TRUE(window().ICreateArea->isEnabled());
    window().ICreateArea->trigger();
    ASSERT_EQ(nareas, 1);
    EXPECT_EQ(active_area, 1);
    EXPECT_FALSE(panel.PanArea->isHidden());
    EXPECT_EQ(panel.SG->item(0, 0)->text(), "Yes");
    EXPECT_EQ(panel.SG->item(0, 1)->text(), "Area01");
    EXPECT_EQ(panel.SG->item(0, 3)->text(), "1");
    EXPECT_EQ(panel.SG->item(0, 4)->text(), "0");
    EXPECT_EQ(panel.EdAreaName->text(), "Area01");
    EXPECT_NE(hexes[map->hminy][map->hminx[map->hminy]].area_color, 0);
    // The panel's controls change the active area.
    panel.EdAreaName->setText("Base");
    EXPECT_EQ(areas[1]->name, "Base");
    EXPECT_EQ(panel.SG->item(0, 1)->text(), "Base");
    panel.CBAreaShortcut->setCurrentIndex(10);
    EXPECT_EQ(areas[1]->shortcut, ' ');
    EXPECT_EQ(area_shortcuts[1], 0);
    panel.CBAreaMMap->setCurrentIndex(3);
    EXPECT_EQ(areas[1]->index_minimap, 3);
    const uint32_t colour = areas[1]->color;
    panel.PanColorArea->click(); // cancelled
    EXPECT_EQ(areas[1]->color, colour);
    prompts_.colour_answer = QColor(10, 20, 30);
    panel.PanColorArea->click();
    EXPECT_EQ(areas[1]->color, 10u + 20u * 256u + 30u * 65536u);
    window().IHideAllAreas->trigger();
    EXPECT_FALSE(areas[1]->visible);
    EXPECT_EQ(hexes[map->hminy][map->hminx[map->hminy]].area_color, 0);
    EXPECT_TRUE(window().IShowAllAreas->isEnabled());
    EXPECT_FALSE(window().IHideAllAreas->isEnabled());
    // Selecting the area from the menu is an undo step; deleting the only area hides the panel.
    window().ISelectNone->trigger();
    window().ISelectArea->trigger();
    EXPECT_TRUE(any_hex_selected());
    EXPECT_EQ(window().IUndo->text(), "&Undo Select Area");
    window().IDeleteArea->trigger();
    EXPECT_EQ(nareas, 0);
    EXPECT_EQ(active_area, 0);
    EXPECT_TRUE(panel.PanArea->isHidden());
    EXPECT_EQ(panel.SG->rowCount(), 1);
    EXPECT_FALSE(window().IDeleteArea->isEnabled());
    // At 200 areas Create does nothing.
    for (int32_t i = 0; i < maxarea; ++i)
        area_new();
    panel.ButCreateAreaClick();
    EXPECT_EQ(nareas, maxarea);
    delete_areas();
}

TEST_F(Kelmed, AMissionThatCannotBeReadLeavesAnEmptyMapAndSaysWhy) {
    start_with_new_mod();
    folder_.Put("mods/DemoMod/Missions/_Skirmish/Broken/map.txt", "MAP_SIZE 7\r\n");
    prompts_.mission = "_Skirmish\\Broken";
    window().IOpenMissionClick();
    ASSERT_EQ(prompts_.messages.size(), 2u); // the cleaned short name, then this
    EXPECT_EQ(prompts_.messages[1].rfind("Error: ", 0), 0u) << prompts_.messages[1];
    EXPECT_TRUE(mission_name.empty());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->hmaxy, 59);
    EXPECT_NE(window().windowTitle().toStdString().find(": No Map Loaded]"), std::string::npos);
}

TEST_F(Kelmed, LayerPanelBoxesAndMenus) {
    start_with_new_mod();
    TFEdMain& w = window();
    EXPECT_EQ(active_layer, 2);
    EXPECT_FALSE(w.layer_checks[7]->isVisibleTo(w.layer_boxes[7]));
    // A press on the hidden layer's panel shows it again; the active layer stays.
    {
        QMouseEvent on_panel(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                             Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.layer_panels[7], &on_panel);
        EXPECT_TRUE(layer_visible[7]);
        EXPECT_TRUE(w.layer_checks[7]->isVisibleTo(w.layer_boxes[7]));
        EXPECT_EQ(active_layer, 2);
        QApplication::sendEvent(w.layer_panels[7], &on_panel);
        EXPECT_FALSE(layer_visible[7]);
    }
    EXPECT_EQ(w.ImActive->parentWidget(), w.layer_boxes[2]);
    EXPECT_EQ(w.layer_boxes[1]->title(), "F1 - Height layer");
    EXPECT_EQ(w.layer_boxes[7]->title(), "F7 - Water layer");
    // A click on the water box: active and visible.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.layer_boxes[7], &press);
    EXPECT_EQ(active_layer, 7);
    EXPECT_TRUE(layer_visible[7]);
    EXPECT_FALSE(vypnout_water_info);
    EXPECT_EQ(w.ImActive->parentWidget(), w.layer_boxes[7]);
    // Alt on the terrain box's check: terrain alone; again: all seven.
    QMouseEvent alt(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::AltModifier);
    QApplication::sendEvent(w.layer_checks[2], &alt);
    for (int32_t n = 1; n <= 7; ++n)
        EXPECT_EQ(layer_visible[size_t(n)], n == 2) << n;
    EXPECT_TRUE(w.IShowAll->isEnabled());
    QApplication::sendEvent(w.layer_checks[2], &alt);
    for (int32_t n = 1; n <= 7; ++n)
        EXPECT_TRUE(layer_visible[size_t(n)]) << n;
    EXPECT_FALSE(w.IShowAll->isEnabled());
    // Menu items: F3 makes the grass layer active, Shift+F6 hides the info layer.
    w.layer_items[3]->trigger();
    EXPECT_EQ(active_layer, 3);
    EXPECT_TRUE(w.layer_items[3]->isChecked());
    EXPECT_FALSE(w.layer_items[7]->isCheckable());
    w.visibility_items[6]->trigger();
    EXPECT_TRUE(vypnout_info);
    EXPECT_FALSE(w.visibility_items[6]->isChecked());
    // The bottom panel hides and comes back at its height, twice over.
    for (int32_t round = 0; round < 2; ++round) {
        w.IBottom->trigger();
        EXPECT_FALSE(w.Panel15->isVisible());
        EXPECT_FALSE(w.IBottom->isChecked());
        w.IBottom->trigger();
        EXPECT_TRUE(w.Panel15->isVisible());
        EXPECT_EQ(w.Panel15->height(), 48);
    }
    // Grid and selection switches.
    w.IGridVisible->trigger();
    EXPECT_TRUE(vypnout_sit);
    w.IHideSelection->trigger();
    EXPECT_FALSE(selection_shown);
    EXPECT_EQ(w.IHideSelection->text(), "S&how");
}

TEST_F(Kelmed, ErrorBarShowsAndBlinksTheLastCreationError) {
    start_with_new_mod();
    TFEdMain& w = window();
    errormesg = "No space for the unit";
    w.ErrorTimerTimer();
    EXPECT_EQ(w.ErrorBar->text(), "Last Error: No space for the unit");
    EXPECT_EQ(w.ErrorBar->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(errormesg, "nil");
    for (int32_t i = 0; i < 10; ++i)
        w.ErrorTimerTimer();
    EXPECT_NE(w.ErrorBar->palette().color(QPalette::Window), QColor(Qt::red));
    errormesg.clear();
    w.ErrorTimerTimer();
    EXPECT_EQ(w.ErrorBar->text(), "Last Error: None");
}

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

TEST_F(Kelmed, TheMissionBrowserWalksTwoLevelsRemovesAndDuplicates) {
    start_with_new_mod();
    const std::string mine = "mods/DemoMod/Missions/_Skirmish/Mine/";
    folder_.Put(mine + "map.txt",
                "MAIN_DEFINITIONS\r\n  SIZE 40 60\r\nEND_OF_MAIN_DEFINITIONS\r\n");
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(folder_ / (mine + "_P.png")), "PNG"));
    TFOpenMission& b = *window().open_mission_dialog;
    // No mission open: the group folders, then the missions standing in the missions folder.
    b.prepare("");
    EXPECT_EQ(b.level(), 0);
    const QStringList top = entries(b.MissionList);
    EXPECT_TRUE(top.contains("_Skirmish") && top.contains("__AM") && top.contains("demo"))
        << top.join(",").toStdString();
    EXPECT_EQ(b.OpenButton->text(), "&ChDir");
    EXPECT_EQ(b.DirLabel->text(), "Directory: None Selected");
    EXPECT_TRUE(b.PreviewPanel->isHidden());
    for (QPushButton* off : {b.OpenButton, b.RemoveButton, b.DuplicateButton, b.UpButton})
        EXPECT_FALSE(off->isEnabled()) << off->text().toStdString();
    ASSERT_TRUE(TScriptedPrompts::select_entry(b.MissionList, "_Skirmish"));
    EXPECT_TRUE(b.OpenButton->isEnabled());
    EXPECT_FALSE(b.RemoveButton->isEnabled());
    b.OpenClick();
    // Level 1: "..", the group's missions, nothing selected.
    ASSERT_EQ(b.level(), 1);
    EXPECT_EQ(b.DirLabel->text(), "Directory: _Skirmish");
    EXPECT_EQ(b.OpenButton->text(), "&Open");
    EXPECT_EQ(entries(b.MissionList).front(), "..");
    EXPECT_TRUE(entries(b.MissionList).contains("Mine"));
    EXPECT_FALSE(b.OpenButton->isEnabled());
    EXPECT_TRUE(b.UpButton->isEnabled());
    EXPECT_FALSE(b.PreviewPanel->isHidden());
    EXPECT_EQ(b.MissionList->width(), 201);
    TScriptedPrompts::select_entry(b.MissionList, "Mine");
    EXPECT_TRUE(b.RemoveButton->isEnabled() && b.DuplicateButton->isEnabled());
    EXPECT_EQ(b.SizeLabel->text(), "40x60");
    EXPECT_EQ(b.PreviewImage->pixmap().size(), QSize(4, 4));
    TScriptedPrompts::select_entry(b.MissionList, "..");
    EXPECT_TRUE(b.OpenButton->isEnabled());
    EXPECT_FALSE(b.RemoveButton->isEnabled() || b.DuplicateButton->isEnabled());
    // Backspace goes up, to the group folder it left.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &backspace);
    EXPECT_EQ(b.level(), 0);
    ASSERT_NE(b.MissionList->currentItem(), nullptr);
    EXPECT_EQ(b.MissionList->currentItem()->text(), "_Skirmish");
    // With a mission of a group open, the browser starts in that group.
    b.prepare("_skirmish\\Other");
    EXPECT_EQ(b.level(), 1);
    EXPECT_EQ(b.group(), "_Skirmish");
    EXPECT_EQ(b.MissionList->currentItem() && b.MissionList->currentItem()->isSelected(), false);

    // Duplicate as: a name spelled as an entry in another case is asked again; the answer is
    // cleaned; the copy holds the files and is selected.
    TScriptedPrompts::select_entry(b.MissionList, "Mine");
    prompts_.answers = {"MINE", "  New/Map*!"};
    b.DuplicateClick();
    EXPECT_EQ(prompts_.queries, (std::vector<std::string>{"Duplicating mission 'Mine'...",
                                                          "Duplicating mission 'Mine'..."}));
    const std::string copy = "mods/DemoMod/Missions/_Skirmish/NewMap!/";
    EXPECT_EQ(test::ReadFile(folder_ / (copy + "map.txt")),
              test::ReadFile(folder_ / (mine + "map.txt")));
    ASSERT_NE(b.MissionList->currentItem(), nullptr);
    EXPECT_EQ(b.MissionList->currentItem()->text(), "NewMap!");
    // Cancelled: nothing.
    prompts_.answer.clear();
    b.DuplicateClick();
    EXPECT_EQ(entries(b.MissionList).size(), 3);

    // Remove: No keeps it, Yes moves its files into the backup tree's REMOVED.
    TScriptedPrompts::select_entry(b.MissionList, "Mine");
    b.RemoveClick();
    EXPECT_EQ(prompts_.questions.back(), "Question: Really remove misson Mine ?");
    EXPECT_TRUE(std::filesystem::exists(folder_ / mine));
    prompts_.question_answer = QMessageBox::Yes;
    b.RemoveClick();
    EXPECT_FALSE(std::filesystem::exists(folder_ / mine));
    EXPECT_TRUE(std::filesystem::exists(
        folder_ / "BackupData/Mods/DemoMod/Missions/_Skirmish/Mine/REMOVED/_P.png"));
    EXPECT_FALSE(entries(b.MissionList).contains("Mine"));
    // Open chooses the group folder and the entry.
    TScriptedPrompts::select_entry(b.MissionList, "NewMap!");
    b.OpenClick();
    EXPECT_EQ(b.result(), QDialog::Accepted);
    EXPECT_EQ(b.chosen(), "_Skirmish\\NewMap!");

    // A mission of the archives alone is neither removed nor copied.
    b.prepare("_multiplayer\\x");
    ASSERT_TRUE(TScriptedPrompts::select_entry(b.MissionList, "demo")) << b.group().toStdString();
    const size_t asked = prompts_.queries.size();
    b.DuplicateClick();
    b.RemoveClick();
    EXPECT_EQ(prompts_.queries.size(), asked);
    EXPECT_EQ(prompts_.messages.back(),
              "Error: The mission " + b.group().toStdString() +
                  "\\demo lies in the game's archives: open it and save it under a name of your "
                  "own first");

    // The save-as chooser: level 1 in the open mission's group, Save once a name is typed; level
    // 0 makes new group folders, never outside the missions folder.
    TFSaveAs& c = *window().save_as_dialog;
    c.prepare("_Skirmish\\Mine");
    EXPECT_EQ(c.level(), 1);
    EXPECT_EQ(c.FolderEdit->text(), "_Skirmish\\");
    EXPECT_TRUE(c.NameEdit->text().isEmpty());
    EXPECT_FALSE(c.SaveButton->isEnabled());
    EXPECT_TRUE(c.UpButton->isEnabled());
    EXPECT_FALSE(c.NewDirButton->isEnabled());
    TScriptedPrompts::select_entry(c.MissionList, "NewMap!");
    emit c.MissionList->itemClicked(c.MissionList->currentItem());
    EXPECT_EQ(c.NameEdit->text(), "NewMap!");
    EXPECT_TRUE(c.SaveButton->isEnabled());
    EXPECT_EQ(c.target(), "_Skirmish\\NewMap!");
    c.UpClick();
    EXPECT_EQ(c.level(), 0);
    EXPECT_FALSE(c.SaveButton->isEnabled());
    EXPECT_TRUE(c.NewDirButton->isEnabled());
    prompts_.answers = {"../Outside", "Maps 2"};
    c.NewDirClick();
    EXPECT_EQ(prompts_.messages.back(), "Error: Not a folder name: ../Outside");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "mods/DemoMod/Outside"));
    c.NewDirClick();
    EXPECT_TRUE(entries(c.MissionList).contains("Maps 2"));
    EXPECT_TRUE(std::filesystem::is_directory(folder_ / "mods/DemoMod/Missions/Maps 2"));

    // Through the window: a mission without a binary map opens with the warning.
    new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, "Text", 20, 20);
    std::filesystem::remove(folder_ / "mods/DemoMod/Missions/_Skirmish/Text/map.bin2");
    prompts_.mission = "_Skirmish\\Text";
    window().IOpenMissionClick();
    EXPECT_EQ(mission_name, "_Skirmish\\Text");
    EXPECT_EQ(mission_fog_choice, 0); // saved with fog on, shown without
    EXPECT_EQ(int(druh_fogu), 1);
    EXPECT_EQ(prompts_.messages.back(),
              "Warning: There is NO map.bin ! Please SAVE YOUR MAP NOW !!!");
    EXPECT_TRUE(window().PreviewTimer->isActive());
}

TEST_F(Kelmed, TheWizardMakesTheMissionItsPagesDescribe) {
    EXPECT_EQ(wizard_preview_rect(60, 80), QSize(24, 24));
    EXPECT_EQ(wizard_preview_rect(320, 400), QSize(128, 120));
    EXPECT_EQ(wizard_preview_rect(61, 81), QSize(24, 24));
    EXPECT_EQ(wizard_preview_rect(11, 7), QSize(4, 2));
    start_with_new_mod();
    // At the start the wizard waits until the window has been sized twice, then shows once.
    ASSERT_TRUE(window().WizardTimer->isActive());
    resize_count = 1;
    window().WizardTimerTimer();
    EXPECT_EQ(prompts_.dialogs.back(), "Select Mod");
    resize_count = 2;
    window().WizardTimerTimer();
    EXPECT_EQ(prompts_.dialogs.back(), "Wizard");
    EXPECT_FALSE(window().WizardTimer->isActive());
    TFrmWizard& w = *window().wizard;
    EXPECT_TRUE(w.RbSingle->isChecked());
    EXPECT_EQ(w.Campaign->currentText(), "American");
    EXPECT_EQ(w.XSize->value(), 60);
    EXPECT_EQ(w.YSize->value(), 80);
    EXPECT_EQ(w.XSize->singleStep(), 2);
    const QImage field = w.SizePreview->pixmap().toImage();
    EXPECT_EQ(field.pixel(23, 23), qRgb(0, 255, 0));
    EXPECT_EQ(field.pixel(24, 10), qRgb(0, 0, 0));
    EXPECT_EQ(field.pixel(10, 24), qRgb(0, 0, 0));
    struct Case {
        QRadioButton* TFrmWizard::*kind;
        int campaign;
        const char* name;
        int x, y;
        const char* mission;
        int mission_campaign;
        int width, height;
    };
    for (const Case& c : {
             Case{&TFrmWizard::RbSingle, 2, "Hill Top", 61, 81, "__RU\\Hill_Top", 3, 62, 82},
             Case{&TFrmWizard::RbSingle, 4, "x2", 40, 60, "__X2\\x2", 6, 40, 60},
             Case{&TFrmWizard::RbMulti, 0, "Duel", 20, 30, "_Multiplayer\\Duel", 0, 20, 30},
             Case{&TFrmWizard::RbSkirmish, 0, "a:b", 20, 21, "_Skirmish\\a:b", 0, 20, 22},
         }) {
        SCOPED_TRACE(c.mission);
        mission_author = "Kept";
        prompts_.messages.clear();
        prompts_.on_wizard = [&](TFrmWizard& d) {
            EXPECT_EQ(d.Header->text(), "Select an option from below");
            EXPECT_EQ(d.NextButton->text(), "Next");
            EXPECT_EQ(d.CloseButton->text(), "Close");
            EXPECT_TRUE(d.ShortName->text().isEmpty());
            (d.*c.kind)->setChecked(true);
            d.Campaign->setCurrentIndex(c.campaign);
            d.NextClick();
            EXPECT_EQ(d.Header->text(), "Enter a name for the map and pick a size");
            EXPECT_EQ(d.NextButton->text(), "Finish");
            EXPECT_EQ(d.CloseButton->text(), "Back");
            d.CloseClick(); // back to the first page, then on again
            EXPECT_EQ(d.Pages->currentIndex(), 0);
            d.NextClick();
            d.NextClick(); // no short name
            EXPECT_EQ(prompts_.messages.back(), "Wizard: Please enter a shortname for the map");
            EXPECT_EQ(d.result(), QDialog::Rejected);
            d.ShortName->setText(c.name);
            d.XSize->setValue(c.x);
            d.YSize->setValue(c.y);
            d.NextClick();
        };
        window().Wizard1->trigger();
        EXPECT_EQ(prompts_.dialogs.back(), "Wizard");
        EXPECT_EQ(mission_name, c.mission);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->hmaxy - map->hminy + 1, c.height);
        EXPECT_EQ(int(mission_campaign), c.mission_campaign);
        EXPECT_EQ(mission_author, "Kept");
        EXPECT_EQ(mission_fog_choice, 0);
        EXPECT_EQ(int(druh_fogu), 1);
        std::string folder = c.mission;
        std::replace(folder.begin(), folder.end(), '\\', '/');
        const auto files = folder_files(folder_ / ("mods/DemoMod/Missions/" + folder));
        EXPECT_EQ(files.at("colors.txt"), "begin\r\nend\r\n");
        EXPECT_NE(files.at("map.txt").find("SIZE " + std::to_string(c.width) + " " +
                                           std::to_string(c.height)),
                  std::string::npos);
        EXPECT_EQ(EditorOpt->ReadString("last_map", ""), c.mission);
        // A new map's face seed is checked without the warning.
        EXPECT_NE(editor_face_seed(), 0);
        for (const std::string& m : prompts_.messages)
            EXPECT_EQ(m.find("Randomseed"), std::string::npos) << m;
    }
    // Close on the first page makes nothing; "Load a map" goes on to the browser; the tutorials
    // link opens its page.
    const std::string before = mission_name;
    prompts_.on_wizard = [](TFrmWizard& d) { d.CloseClick(); };
    window().Wizard1->trigger();
    EXPECT_EQ(mission_name, before);
    EXPECT_EQ(prompts_.dialogs.back(), "Wizard");
    prompts_.on_wizard = [](TFrmWizard& d) {
        emit d.TutorialLink->linkActivated(editor_tutorials_url);
        d.RbLoad->setChecked(true);
        d.NextClick();
    };
    prompts_.mission.clear();
    window().Wizard1->trigger();
    EXPECT_EQ(prompts_.dialogs.back(), "Open Mission");
    EXPECT_EQ(prompts_.opened,
              std::vector<std::string>{std::string("url ") + editor_tutorials_url});
    // The size fields hold the limits.
    w.XSize->setValue(1000);
    w.YSize->setValue(0);
    EXPECT_EQ(w.XSize->value(), 320);
    EXPECT_EQ(w.YSize->value(), 1);
}

TEST_F(Kelmed, ASaveThatFailsMidwayKeepsTheOldFiles) {
    start_with_new_mod();
    new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, "Safe", 20, 20);
    const std::filesystem::path group = folder_ / "mods/DemoMod/Missions/_Skirmish";
    const auto before = folder_files(group / "Safe");
    hexes[5][5].vyska2 = 20;
    terraform_and_update_map();
    // The binary map's bases section fails after the text map was written.
    const auto saved_hook = StateSectionHooks.bases.save;
    int32_t calls = 0;
    StateSectionHooks.bases.save = [&] {
        if (++calls == 2) throw EInOutError("Disk full");
        if (saved_hook) saved_hook();
    };
    window().UpdateMenus();
    window().ISaveMap->trigger();
    StateSectionHooks.bases.save = saved_hook;
    EXPECT_EQ(calls, 2);
    EXPECT_NE(prompts_.messages.back().find("Disk full"), std::string::npos);
    EXPECT_EQ(folder_files(group / "Safe"), before);
    for (const auto& e : std::filesystem::directory_iterator(group))
        EXPECT_EQ(e.path().filename().string().find(".Safe.saving"), std::string::npos);
    // The next save goes through.
    window().ISaveMap->trigger();
    EXPECT_NE(folder_files(group / "Safe").at("map.txt"), before.at("map.txt"));
}

TEST_F(Kelmed, PreviewProfileResetAndHelpLinks) {
    start_with_new_mod();
    new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, "Pic", 20, 20);
    window().UpdateMenus();
    const std::filesystem::path folder = folder_ / "mods/DemoMod/Missions/_Skirmish/Pic";
    const QString png = QString::fromStdString((folder / "_P.png").string());
    // The game's own minimap: its top-left 256 x 200 with red and blue exchanged.
    window().ISaveMap->trigger();
    ASSERT_TRUE(std::filesystem::exists(folder / "_P.png"));
    {
        const QImage shown(png);
        ASSERT_EQ(shown.size(), QSize(256, 200));
        ASSERT_EQ(LayerMinimap32.size(), size_t(256 * 200));
        int32_t coloured = 0;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 256; ++x) {
                const uint32_t p = LayerMinimap32[size_t(y) * 256 + size_t(x)];
                const QRgb want = qRgb(int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF));
                ASSERT_EQ(shown.pixel(x, y), want) << x << "," << y;
                coloured += (p & 0xFFFFFF) != 0;
            }
        EXPECT_GT(coloured, 1000); // the map is drawn, not a black picture
    }
    const auto game_minimap = mission_minimap32;
    // Without a minimap no picture is written.
    std::filesystem::remove(folder / "_P.png");
    mission_minimap32 = nullptr;
    window().ISaveMap->trigger();
    EXPECT_FALSE(std::filesystem::exists(folder / "_P.png"));
    // A minimap wider and lower than the picture: its top-left corner, black below it.
    int32_t draws = 0;
    uint32_t colour = 0xFF0000;
    mission_minimap32 = [&](std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) {
        ++draws;
        width = 300;
        height = 150;
        pixels.assign(size_t(width) * size_t(height), colour);
        pixels[0] = 0x00FF00;
        pixels[size_t(width - 1)] = 0x0000FF; // beyond the picture's 256 columns
        return true;
    };
    window().ISaveMap->trigger();
    EXPECT_EQ(draws, 2);
    QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(256, 200));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(picture.pixel(255, 0), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(255, 149), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(10, 150), qRgb(0, 0, 0));
    // After opening, the picture is written only when the mission has none.
    colour = 0x0000FF;
    window().write_mission_preview(false);
    EXPECT_EQ(QImage(png).pixel(5, 5), qRgb(255, 0, 0));
    std::filesystem::remove(folder / "_P.png");
    window().write_mission_preview(false);
    EXPECT_EQ(QImage(png).pixel(5, 5), qRgb(0, 0, 255));
    mission_minimap32 = game_minimap;

    // The mission's colour profile is saved with it; Save a Copy writes it into the copy alone.
    tcolorproc profile;
    tcolorcom all;
    all.typ = CC_ALL;
    all.param1 = 120;
    profile.rules.push_back({{}, {all}});
    tcolorproc* const saved_profile = colorproc_local;
    colorproc_local = &profile;
    window().ISaveMap->trigger();
    EXPECT_EQ(folder_files(folder).at("colors.txt"), "begin\r\n ! all 120\r\nend\r\n");
    profile.rules[0].commands[0].param1 = 80;
    prompts_.save_target = "_Skirmish\\PicCopy";
    window().ISaveAMapCopy->trigger();
    colorproc_local = saved_profile;
    EXPECT_EQ(mission_name, "_Skirmish\\Pic");
    EXPECT_EQ(folder_files(folder).at("colors.txt"), "begin\r\n ! all 120\r\nend\r\n");
    EXPECT_EQ(folder_files(folder_ / "mods/DemoMod/Missions/_Skirmish/PicCopy").at("colors.txt"),
              "begin\r\n ! all 80\r\nend\r\n");

    // Reset Map reads the saved mission again.
    const int32_t height = hexes[5][5].vyska2;
    hexes[5][5].vyska2 = uint8_t(height + 10);
    ASSERT_TRUE(window().IRestartMission->isEnabled());
    window().IRestartMission->trigger();
    EXPECT_EQ(mission_name, "_Skirmish\\Pic");
    EXPECT_EQ(hexes[5][5].vyska2, height);

    // Help: the workshop uploader beside the program, the bug tracker's page.
    window().WorkshopSubmition1->trigger();
    window().BugTracker1->trigger();
    ASSERT_EQ(prompts_.opened.size(), 2u);
    EXPECT_EQ(prompts_.opened[0],
              "program " + (QCoreApplication::applicationDirPath() + "/kelmshop").toStdString());
    EXPECT_EQ(prompts_.opened[1].rfind("url https://", 0), 0u) << prompts_.opened[1];
}

} // namespace
} // namespace kelm
