// The building editor on Qt's offscreen platform, over the demo game folder the build makes (its
// archives linked into a fresh folder, so that the mod's files land there): the mod selection,
// the loading of the demo buildings and its filters, points placed and changed with the mouse and
// the commands, the two saves read back by the game's rules loader, and the picture export.
#include "core/archive/active_folders.h"
#include "core/archive/pak_stacks.h"
#include "core/text/file_hooks.h"
#include "pictures/colour_formats.h"
#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "programs/bldedit/bldedit_app.h"
#include "programs/bldedit/form_select_mod.h"
#include "programs/bldedit/wiring.h"
#include "rules/building_rules.h"
#include "rules/gameinit.h"
#include "tools/content/png_image.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Most tests drive the real window: a Fixture links the demo archives into a temporary folder,
// Start chooses the first mod and shows the window, and the test calls the window's handlers with
// view pixels or list rows. Results are read from the model, the list texts and the label colours.
// The hooks, the chosen mod, the archive stacks and the working folder are shared by the whole
// process, so the fixture's destructor puts them back. The mod dialog tests stop before Start, and
// the depth colours need no fixture.
[[maybe_unused]] ::testing::Environment* const qt_environment =
    test::QtTestApplication::Register("bldedit_tests");

// `dir` is declared first and so destroyed last, after the destructor body has closed the archives
// and left the folder. `cwd` is read while the members are built, before a test can change the
// working folder.
struct Fixture {
    test::TempFolder dir;
    fs::path cwd = fs::current_path();
    std::unique_ptr<TBldEditApp> app;
    std::vector<std::string> errors;
    std::string clip;
    // Borrowed from the app; null until Start has succeeded and dangling once `app` is reset.
    TForm1* w = nullptr;

    Fixture() {
        WireBldedit();
        PixForm565 = true;
        // The names are joined by plain concatenation, so BuiltGameDir() has to end with a
        // separator.
        for (const char* a : {"Data1.qvp", "Data2.qvp", "Data3.qvp", "data5.qvp"})
            fs::create_symlink(kelm::test::BuiltGameDir() + a, dir / a);
        // Choosing a mod throws when its folder is missing, so the ini file alone would not be
        // enough for Start.
        fs::create_directories(dir / "mods/demo");
        fs::copy_file(kelm::test::BuiltGameDir() + "mods/demo.ini", dir / "mods/demo.ini");
    }
    // The app goes first, while the archives and hooks it works with still exist. UseMod and
    // ModDir are globals that choosing a mod sets; left alone they would carry over into the next
    // test.
    ~Fixture() {
        app.reset();
        FreeGamePaks();
        ResetGameFileHooks();
        UseMod = false;
        ModDir.clear();
        fs::current_path(cwd);
    }
    // A failed ASSERT here leaves only this function, not the calling test, and `w` then stays
    // null. The replacements for the boxes must be in place before show(), because the first show
    // loads the buildings and may already report errors.
    void Start(std::vector<std::string> args = {}) {
        app = std::make_unique<TBldEditApp>(dir.Str());
        // Plays the user's part: accepts the entry the dialog starts with.
        ASSERT_TRUE(app->ChooseMod([](TFrmSelectMod& d) {
            d.SelectClick();
            return true;
        }));
        w = &app->Start(std::move(args));
        w->ShowError = [this](const QString& t) { errors.push_back(t.toStdString()); };
        w->SetClipboard = [this](const QString& t) { clip = t.toStdString(); };
        w->Confirm = [](const QString&) { return true; };
        w->ActEnableAnim->setChecked(false);
        w->show();
    }
    std::string Entry(int i) const { return w->ListBox1->item(i)->text().toStdString(); }
    std::string Panel(int i) const { return w->StatusPanel[i]->text().toStdString(); }
    // The colour is kept as a dynamic property of the label. A label without it gives an empty
    // string, so a comparison fails instead of crashing.
    std::string Colour(QWidget* p) const {
        return p->property("panelColour").toString().toStdString();
    }
};

} // namespace

TEST(BldEdit, ModSelectionListsTheModsByName) {
    Fixture fx;
    // An ini file without a mod name has two fallbacks: the list shows "MOD 1", while ChosenName()
    // gives "Unknown Name". The unnamed stream closes at the end of the statement, so the file is
    // complete before the dialog reads it.
    std::ofstream(fx.dir / "mods/other.ini") << "[main]\nversion=1\n";
    fs::create_directories(fx.dir / "mods/other");
    std::ofstream(fx.dir / "mods/.ini") << "[main]\nmod=nameless\n";
    TFrmSelectMod d(fx.dir.Str());
    ASSERT_EQ(d.ComboBox1->count(), 2) << "a file without a folder name is dropped";
    EXPECT_EQ(d.ComboBox1->itemText(0).toStdString(), "Demo Mod");
    EXPECT_EQ(d.ComboBox1->itemText(1).toStdString(), "MOD 1");
    EXPECT_TRUE(d.SelectButton->isEnabled());
    d.ComboBox1->setCurrentIndex(1);
    d.SelectClick();
    EXPECT_EQ(d.ChosenFolder(), "other");
    EXPECT_EQ(d.ChosenName(), "Unknown Name");
    EXPECT_EQ(ModDir, "other");
    EXPECT_TRUE(UseMod);

    test::TempFolder empty;
    TFrmSelectMod none(empty.Str());
    EXPECT_FALSE(none.SelectButton->isEnabled());
    // `empty` is destroyed before `fx`, so the working folder is put back here rather than left to
    // the fixture's destructor, which would run too late for it.
    fs::current_path(fx.cwd);
    UseMod = false;
}

TEST(BldEdit, AChosenModWhoseFolderIsMissingCannotBeEntered) {
    Fixture fx;
    // The ini file stays. Building the dialog must still succeed, and the error comes only when
    // the choice is made.
    fs::remove_all(fx.dir / "mods/demo");
    TFrmSelectMod d(fx.dir.Str());
    EXPECT_THROW(d.SelectClick(), Exception);
}

TEST(BldEdit, APointPlacedWithTheMouseIsFoundByTheGame) {
    Fixture fx;
    fx.Start();
    ASSERT_EQ(fx.w->ListBox1->count(), 10);
    EXPECT_EQ(fx.Entry(0), "Depot");
    // rfind with position 0 can match only at the start, so this tests a prefix; a projected date
    // may follow it.
    EXPECT_EQ(fx.Panel(0).rfind("10 of 10 buildings done, 100% ;-)) ", 0), 0u) << fx.Panel(0);
    EXPECT_EQ(fx.Panel(1), "0 of 10 buildings ready, 0%");
    EXPECT_EQ(fx.Panel(2), "0 of 10 place buildings ready, 0%");
    EXPECT_EQ(fx.w->windowTitle().toStdString(), "Demo Mod - buildings\\Us\\b-depot\\b-depot");
    EXPECT_EQ(fx.Colour(fx.w->PanelPlace), "red");
    EXPECT_EQ(fx.Colour(fx.w->PanelPhases), "grey");

    // The building view's origin is (150, 150): a click at (160, 140) is the point (10, -10).
    fx.w->ViewMouseDown(Qt::LeftButton, Qt::NoModifier, 160, 140);
    ASSERT_EQ(fx.w->Points().size(), 1u);
    EXPECT_EQ(fx.w->Points()[0].x, 10);
    EXPECT_EQ(fx.w->Points()[0].y, -10);
    EXPECT_EQ(fx.w->Points()[0].efect, 0) << "the first effect of the list";
    EXPECT_EQ(fx.w->Points()[0].par[0], 350);
    // Within three pixels a press takes the point and drags it.
    fx.w->ViewMouseDown(Qt::LeftButton, Qt::NoModifier, 162, 141);
    EXPECT_EQ(fx.w->Dragged(), 0);
    // The point jumps to the mouse and does not keep the offset of the grab: (170, 154) less the
    // origin gives (20, 4), although the press was 2 and 1 pixels off the point.
    fx.w->ViewMouseMove(170, 154);
    fx.w->ViewMouseUp();
    EXPECT_EQ(fx.w->Points()[0].x, 20);
    EXPECT_EQ(fx.w->Points()[0].y, 4);
    EXPECT_EQ(fx.w->PointList->item(0)->text().toStdString(), "0 X:20 Y:4 Eff:0 Style:0//Z:P:0");
    // Alt places a point at the origin; a right click deletes one.
    fx.w->ViewMouseDown(Qt::LeftButton, Qt::AltModifier, 60, 60);
    // Without Alt the press at (60, 60) would have given (-90, -90).
    EXPECT_EQ(fx.w->Points().size(), 2u);
    EXPECT_EQ(fx.w->Points()[1].x, 0);
    // One pixel from the point at the origin, which is drawn at (150, 150), and well away from the
    // other at (170, 154), so only the new point goes.
    fx.w->ViewMouseDown(Qt::RightButton, Qt::NoModifier, 151, 149);
    EXPECT_EQ(fx.w->Points().size(), 1u);
    fx.w->PointListClick(0);
    // ChangeZ works on the point selected in the list, hence the click before it. The second call
    // would give 5 - 20 = -15 and stops at 0.
    fx.w->ChangeZ(5);
    EXPECT_EQ(fx.w->Points()[0].z, 5);
    fx.w->ChangeZ(-20);
    EXPECT_EQ(fx.w->Points()[0].z, 0) << "never below 0";

    fx.w->SaveCfgClick();
    fx.w->SaveBinClick();
    EXPECT_TRUE(fx.errors.empty());
    ASSERT_TRUE(fs::exists(fx.dir / "mods/demo/data/buildings_anim_cfg.txt"));
    ASSERT_TRUE(fs::exists(fx.dir / "mods/demo/data/gameinit/buildings_anim.bin"));

    // The game's rules loader reads the mod's file before the game's own.
    read_gameinit();
    ASSERT_EQ(nbuildings, 10);
    // Building numbers start at 1, so list row 0 is building 1. The phases are held by pointer,
    // which is why phase 0 is checked before it is used.
    const tdefbuilding& depot = defbuildings.buildings[1];
    ASSERT_GT(depot.nphases, 0);
    ASSERT_TRUE(depot.phases[0]);
    ASSERT_EQ(depot.phases[0]->dirs[0].npoints, 1);
    EXPECT_EQ(depot.phases[0]->dirs[0].points[0]->x, 20);
    EXPECT_EQ(depot.phases[0]->dirs[0].points[0]->y, 4);
    // The editor's par[0] arrives as par1 in the game's record.
    EXPECT_EQ(depot.phases[0]->dirs[0].points[0]->par1, 350);

    // "Load CFG" reads the saved text back.
    fx.w->Points().clear();
    // The points were emptied in memory only, so the one found afterwards must come from the saved
    // text.
    fx.w->LoadCfgClick();
    ASSERT_EQ(fx.w->Points().size(), 1u);
    EXPECT_EQ(fx.w->Points()[0].x, 20);
}

TEST(BldEdit, TheCommandLineFiltersTheBuildings) {
    struct Case {
        const char* arg;
        int loaded;
        const char* prefix;
    };
    // Every demo building belongs to nation 1.
    const Case cases[] = {{"a", 0, "**"}, {"r", 0, "**"}, {"u", 10, ""}, {"1", 3, "##"}};
    // Each case gets its own fixture, because the filter is given to Start.
    for (const Case& c : cases) {
        Fixture fx;
        fx.Start({c.arg});
        int loaded = 0;
        for (int i = 0; i < 10; ++i) {
            const std::string e = fx.Entry(i);
            // The pictures are indexed from 0 like the list rows, unlike the building numbers. For
            // "u" every row is loaded, so its empty prefix is never compared.
            if (fx.app->Model.pictures[size_t(i)].Loaded) {
                ++loaded;
                EXPECT_EQ(e.find('*'), std::string::npos) << c.arg;
            } else {
                EXPECT_EQ(e.rfind(c.prefix, 0), 0u) << c.arg << " " << e;
            }
        }
        EXPECT_EQ(loaded, c.loaded) << c.arg;
        if (c.loaded == 0) {
            EXPECT_EQ(fx.Panel(0), "0 of 10 buildings done, 0% ;-)) ") << "no projected date";
            EXPECT_EQ(fx.w->windowTitle().toStdString(),
                      "Demo Mod - ERROR buildings\\Us\\b-depot\\b-depot");
        }
    }
}

TEST(BldEdit, PointCommandsAndTheEffectBudget) {
    Fixture fx;
    fx.Start();
    // The presses give the points (-50, -50) to (-10, -50). They lie 10 pixels apart, beyond the
    // three-pixel reach, so each adds a point instead of taking the last one.
    for (int i = 0; i < 5; ++i)
        fx.w->ViewMouseDown(Qt::LeftButton, Qt::NoModifier, 100 + 10 * i, 100);
    ASSERT_EQ(fx.w->Points().size(), 5u);
    // A green phase: 5 unconditional effects x 3 is over the budget; red (x 1) is within it.
    fx.w->TypeClick(1);
    EXPECT_EQ(fx.Colour(fx.w->PanelEfCount), "red");
    fx.w->TypeClick(3);
    EXPECT_EQ(fx.w->CurPhase().w, 3);
    EXPECT_EQ(fx.Colour(fx.w->PanelEfCount), "lime");
    fx.w->TypeClick(0);
    EXPECT_TRUE(fx.w->CurPhase().build);
    EXPECT_EQ(fx.Colour(fx.w->PanelEfCount), "red");

    // Deleting point 2 of 5 closes the gap.
    fx.w->ViewMouseDown(Qt::RightButton, Qt::NoModifier, 120, 100);
    ASSERT_EQ(fx.w->Points().size(), 4u);
    // The x values were -50, -40, -30, -20, -10; with -30 gone, -20 moves down to index 2.
    EXPECT_EQ(fx.w->Points()[2].x, -20);
    EXPECT_EQ(fx.w->PointList->count(), 4);
    // "down" moves the selected point and keeps it selected.
    fx.w->PointListClick(0);
    EXPECT_TRUE(fx.w->EditPoint->isEnabled());
    // Rows 0 and 1 change places, so the order becomes -40, -50, -20, -10, which the clipboard
    // text below relies on.
    fx.w->MovePoint(1);
    EXPECT_EQ(fx.w->Selected(), 1);
    EXPECT_EQ(fx.w->Points()[1].x, -50);

    fx.w->ToClipClick();
    EXPECT_EQ(fx.clip.rfind("(4,((x:-40;y:-50;z:0),(x:-50;y:-50;z:0),", 0), 0u) << fx.clip;
    size_t entries = 0;
    for (size_t at = fx.clip.find("(x:"); at != std::string::npos; at = fx.clip.find("(x:", at + 1))
        ++entries;
    // The four points are followed by 46 zero entries, while the leading number stays 4.
    EXPECT_EQ(entries, 50u);
    EXPECT_EQ(fx.clip.substr(fx.clip.size() - 16), ",(x:0;y:0;z:0)))");
    // More than 50 points are all given, with no padding.
    {
        // `many` refers to the model's own list, so the four points are copied first and moved
        // back at the end; the checks after this block need them.
        std::vector<content::TBaPoint> saved = fx.w->Points();
        std::vector<content::TBaPoint>& many = fx.w->Points();
        many.assign(60, content::TBaPoint{});
        many.back().x = 7;
        fx.w->ToClipClick();
        size_t count = 0;
        for (size_t at = fx.clip.find("(x:"); at != std::string::npos;
             at = fx.clip.find("(x:", at + 1))
            ++count;
        EXPECT_EQ(count, 60u);
        EXPECT_EQ(fx.clip.rfind("(60,(", 0), 0u);
        EXPECT_EQ(fx.clip.substr(fx.clip.size() - 16), ",(x:7;y:0;z:0)))");
        many = std::move(saved);
    }

    // Not ready: the finished mark is refused.
    fx.w->PhasesClick();
    EXPECT_EQ(fx.errors, std::vector<std::string>{"ne, ne ...."});
    EXPECT_EQ(fx.app->Model.anim.Building(1).anim_cfg_done, 0);
    // A chosen point's values without a control go to the next new point.
    fx.w->Points()[0].i_min = 7;
    fx.w->Points()[0].i_max = 60;
    fx.w->Points()[0].par[5] = 9;
    // The click is what takes over the hidden values, so it has to come after they are changed.
    fx.w->PointListClick(0);
    fx.w->ViewMouseDown(Qt::LeftButton, Qt::NoModifier, 200, 200);
    ASSERT_EQ(fx.w->Points().size(), 5u);
    EXPECT_EQ(fx.w->Points()[4].i_min, 7);
    EXPECT_EQ(fx.w->Points()[4].i_max, 60);
    EXPECT_EQ(fx.w->Points()[4].par[5], 9);
    EXPECT_EQ(fx.w->Points()[4].x, 50);

    // The replaced Confirm answers yes, so the reset goes through.
    fx.w->ResetClick();
    EXPECT_TRUE(fx.w->Points().empty());
}

TEST(BldEdit, DepthColours) {
    // No fixture runs here, and both the table and rgb_to_hicolor are to use the same 16-bit
    // format.
    PixForm565 = true;
    const std::vector<uint16_t> t = bldedit_depth_table();
    struct Case {
        uint32_t v;
        uint8_t r, g, b;
    };
    // Entries 0 and 31 are black, and 111 and 0x01FF share the last lime. The lookup below has no
    // bounds check, so the table needs at least 512 entries.
    const Case cases[] = {{0, 0, 0, 0},           {31, 0, 0, 0},        {32 + 15, 0, 0, 240},
                          {32 + 20, 0, 32, 216},  {32 + 48, 0, 248, 0}, {111, 248, 248, 124},
                          {0x01FF, 248, 248, 124}};
    for (const Case& c : cases)
        EXPECT_EQ(t[c.v], rgb_to_hicolor(c.r, c.g, c.b)) << c.v;
}

TEST(BldEdit, ExportWritesTwoPicturesPerBuilding) {
    Fixture fx;
    // The filter "1" loads three buildings, the depot among them but not the factory, so one run
    // shows both an exported and a skipped building.
    fx.Start({"1"});
    fx.w->ExportImages();
    const fs::path out = fx.dir / "bldedit_output/demo/buildings/Us/b-depot";
    ASSERT_TRUE(fs::exists(out / "b-depot_1.png"));
    ASSERT_TRUE(fs::exists(out / "b-depot_2.png"));
    EXPECT_FALSE(fs::exists(fx.dir / "bldedit_output/demo/buildings/Us/b-factory")) << "not loaded";
    content::TPngImage png;
    png.LoadFromFile((out / "b-depot_1.png").string());
    EXPECT_EQ(png.Width(), 300);
    EXPECT_EQ(png.Pixel(0, 0)[3], 0) << "the magenta background is transparent";
    EXPECT_EQ(fx.w->Current(), 1) << "the remembered building is selected again";
    EXPECT_TRUE(fx.w->isEnabled());
}

} // namespace kelm
