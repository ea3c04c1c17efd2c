// The shadow caster's window on Qt's offscreen platform: the modes and their folders, where the
// output goes, the order of the folder walk, and a run that writes the shadow set of a one-pixel
// building and shows its mask.
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/text/file_hooks.h"
#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "programs/shadowbake/manager_window.h"
#include "rules/gameinit.h"
#include "rules/vehicle_rules.h"
#include "tools/content/gm_file.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// No test uses the pointer. Its initialiser makes the Register call before the test bodies run, as
// widgets need an application object first.
[[maybe_unused]] ::testing::Environment* const qt_environment =
    test::QtTestApplication::Register("shadowbake_tests");

// A 20 x 20 depth set whose pictures hold one pixel at the centre, `height` high.
void MakeSet(const fs::path& file, int32_t pictures, uint8_t height) {
    content::TGM_File gm(content::GM_Type_Z);
    gm.SetSize(20, 20);
    gm.AddFrames(pictures);
    for (int32_t n = 0; n < pictures; ++n) {
        std::vector<uint8_t> idx(400, 0), depth(400, 0);
        // Entry 210 is row 10, column 10 of a 20-wide picture (10 * 20 + 10). The colour index and
        // the depth must be set at the same entry to make one solid pixel.
        idx[210] = 30;
        depth[210] = height;
        gm.SetFrameRGB8(n, idx.data(), depth.data());
        gm.Frame(n)->ExtraData = {0, 0, 0, 0};
        gm.Frame(n)->ExtraDataSize = 4;
    }
    gm.SaveToFile(file.string());
}

// Member order matters: `program` is built from `root` and the window from `program`, while the
// message lists come before the window and so outlive it. The window gets no chassis, so a vehicle
// run on it would cast nothing.
struct Fixture {
    fs::path root = test::FreshFolder("kelm_shadowbake");
    std::string program = root.string() + "/";
    std::vector<std::string> infos, errors;
    TFManager w{program, {}};
    Fixture() {
        // The real boxes are modal and would hold the test until someone closed them, so their
        // texts are collected instead.
        w.ShowInfo = [this](const QString& t) { infos.push_back(t.toStdString()); };
        w.ShowError = [this](const QString& t) { errors.push_back(t.toStdString()); };
    }
};

} // namespace

// The folder is created after the window, which works because the lookup happens at each mode
// click and not at construction.
TEST(ShadowManager, ModesShowTheirPageAndFolder) {
    Fixture f;
    fs::create_directories(f.root / "buildings"); // named in lower case here
    EXPECT_EQ(f.w.windowTitle(), "Shadow Manager");
    EXPECT_EQ(f.w.PGOptions->currentIndex(), 0);
    EXPECT_TRUE(f.w.PngSpeedButton[0]->isChecked());
    EXPECT_EQ(f.w.EdHlava->text().toStdString(), f.program + "People/m-1head");
    EXPECT_EQ(f.w.EdDruhy->text().toStdString(), f.program + "vehicles/a-mastodont");
    EXPECT_FALSE(f.w.PngSpeedButton[4]->isEnabled());
    struct Case {
        int tag;
        std::string folder;
        const char* hint;
    };
    // "buildings/" is the spelling found on disk. The other folders don't exist, so their names
    // come back as the mode table has them. Mode 4 is left out because its button is disabled.
    const Case cases[] = {{1, "People/", "People without Head"},
                          {2, "Vehicles/", "Vehicle"},
                          {3, "buildings/", "Building"},
                          {5, "Enviroment/", "Environment"}};
    for (const Case& c : cases) {
        // click() goes through the button group as a user's click would, so the connection to the
        // handler is tested too.
        f.w.PngSpeedButton[c.tag]->click();
        EXPECT_EQ(f.w.PGOptions->currentIndex(), c.tag);
        EXPECT_EQ(f.w.Edit1->text().toStdString(), f.program + c.folder);
        EXPECT_EQ(f.w.PngSpeedButton[c.tag]->toolTip().toStdString(), c.hint);
    }
}

TEST(ShadowManager, OutputFolderFollowsTheFolderBelowTheProgram) {
    Fixture f;
    struct Case {
        std::string folder;
        std::string out;
    };
    // The first three differ only in how the text ends and must give the same folder. The last
    // lies outside the program folder, so nothing of its path is kept.
    const Case cases[] = {
        {f.program + "Buildings/Us", f.program + "output/Buildings/Us/"},
        {f.program + "Buildings/Us/", f.program + "output/Buildings/Us/"},
        {f.program + "Buildings/Us\\", f.program + "output/Buildings/Us/"},
        {"/elsewhere/sets/", f.program + "output/"},
    };
    for (const Case& c : cases) {
        f.w.Edit1->setText(QString::fromStdString(c.folder));
        EXPECT_EQ(f.w.OutputFolder(), c.out) << c.folder;
        // Asking for the folder also creates it, parents included.
        EXPECT_TRUE(fs::is_directory(c.out));
    }
}

TEST(ShadowManager, BuildingRunCastsSubfoldersFirstAndWritesTheShadowSets) {
    Fixture f;
    fs::create_directories(f.root / "Buildings" / "sub");
    // "a" sorts before "sub", so the expected order below shows that subfolders go first whatever
    // their names.
    MakeSet(f.root / "Buildings" / "a.gmz", 2, 100);
    MakeSet(f.root / "Buildings" / "sub" / "b.gmz", 1, 100);
    EXPECT_EQ(find_files(f.program + "Buildings", ".gmz"),
              std::vector<std::string>(
                  {f.program + "Buildings/sub/b.gmz", f.program + "Buildings/a.gmz"}));
    // A link back up the tree is not walked again.
    fs::create_directory_symlink(f.root / "Buildings", f.root / "Buildings" / "sub" / "loop");
    // "loop" has the same identity as "Buildings", which the walk is still inside, so it returns
    // there at once and the list is unchanged.
    EXPECT_EQ(find_files(f.program + "Buildings", ".gmz"),
              std::vector<std::string>(
                  {f.program + "Buildings/sub/b.gmz", f.program + "Buildings/a.gmz"}));
    f.w.PngSpeedButton[3]->click();
    // The whole run happens inside click(), so the files and messages can be checked straight
    // after it.
    f.w.Button1->click();
    EXPECT_TRUE(f.errors.empty());
    EXPECT_EQ(f.infos, std::vector<std::string>({"OK"}));
    const fs::path out = f.root / "output" / "Buildings";
    ASSERT_TRUE(fs::exists(out / "a.gms"));
    // b.gmz came from "sub", yet its shadow lies beside a.gms, because the output folder follows
    // the folder text and only the file name is added.
    ASSERT_TRUE(fs::exists(out / "b.gms"));
    // The pixel at (200, 200), 100 high, throws its shadow to (260, 256): a plus of five pixels.
    content::TGM_File back(content::GM_Type_S);
    back.LoadFromFile((out / "a.gms").string());
    ASSERT_EQ(back.FrameCount(), 2);
    // The plus covers columns 259 to 261 and rows 255 to 257, hence the size of 3 by 3. Its top
    // left corner is 59 and 55 away from (200, 200).
    EXPECT_EQ(back.Frame(0)->Offset.X, 59);
    EXPECT_EQ(back.Frame(0)->Offset.Y, 55);
    EXPECT_EQ(back.Frame(0)->Size.Width, 3);
    EXPECT_EQ(back.Frame(0)->Size.Height, 3);

    // The preview shows the last mask: the object black, the shadow grey, the rest white.
    const QImage img = f.w.ImView->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    // The preview has the size of the caster's canvas, not of the 20 x 20 set. It shows the second
    // picture of a.gmz, as that set is cast after b.gmz.
    ASSERT_EQ(img.size(), QSize(400, 400));
    size_t black = 0, grey = 0, white = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
            // The preview writes the same value to all three channels, so red alone tells the
            // shades apart.
            const QRgb c = img.pixel(x, y);
            (qRed(c) == 0 ? black : qRed(c) == 128 ? grey : white)++;
        }
    EXPECT_EQ(black, 1u);
    EXPECT_EQ(grey, 5u);
    EXPECT_EQ(qRed(img.pixel(200, 200)), 0);
    EXPECT_EQ(qRed(img.pixel(260, 256)), 128);
}

// The first half runs on a folder that doesn't exist at all: the walk finds nothing, and the run
// still ends with "OK" and leaves its output folder behind.
TEST(ShadowManager, EmptyFoldersEndWithOkAndCastErrorsStopTheRun) {
    Fixture f;
    f.w.PngSpeedButton[5]->click();
    f.w.Button1->click();
    EXPECT_EQ(f.infos, std::vector<std::string>({"OK"}));
    EXPECT_TRUE(fs::is_directory(f.root / "output" / "Enviroment"));

    // A shadow that leaves the canvas: nothing written for that set, the error shown.
    fs::create_directories(f.root / "Buildings");
    content::TGM_File gm(content::GM_Type_Z);
    gm.SetSize(400, 400);
    gm.AddFrames(1);
    std::vector<uint8_t> idx(160000, 0), depth(160000, 0);
    // The pixel sits at column 395 of row 200. Even the 60 columns by which a pixel 100 high
    // throws its shadow would end at 455, past the 400 of the canvas, and this one is 200 high.
    idx[200 * 400 + 395] = 30;
    depth[200 * 400 + 395] = 200;
    gm.SetFrameRGB8(0, idx.data(), depth.data());
    gm.SaveToFile((f.root / "Buildings" / "wide.gmz").string());
    // The "OK" of the first run must go, or the check that a failed run reports none would not
    // hold.
    f.infos.clear();
    f.w.PngSpeedButton[3]->click();
    f.w.Button1->click();
    EXPECT_TRUE(f.infos.empty());
    // The window passes on the exception's text unchanged, so this must match the caster's message
    // to the letter.
    EXPECT_EQ(f.errors, std::vector<std::string>({"Assertion failed (UCast, line 89)"}));
    EXPECT_FALSE(fs::exists(f.root / "output" / "Buildings" / "wide.gms"));
}

// The vehicle run casts every chassis of the rules, its sets named from the chassis's, engine 1's,
// control 1's and its wheel sets' symbols.
TEST(ShadowManager, VehicleRunCastsTheChassisOfTheRules) {
    Fixture f;
    // The rules are global, so they are cleared first to keep values left by another test out of
    // the list.
    reset_vehicle_rules();
    // Three chassis with the second left without a symbol: the list must skip the gap and still
    // reach number 3.
    nchassis = 3;
    defvehicles.chassis[1].symbol = "tank";
    defvehicles.chassis[1].nwheels = 2;
    defvehicles.chassis[1].wheels[1] = 5;
    defvehicles.chassis[1].wheels[2] = 200; // no wheel set of the rules
    defvehicles.chassis[3].symbol = "jeep";
    defvehicles.wheels[5].symbol = "w-big";
    defvehicles.wheels[5].wheeltype = wheeltype_track;
    defvehicles.engines[1].symbol = "motor";
    defvehicles.controls[1].symbol = "driver";
    // The capital letter differs from the "vehicles" that chassis_of_rules asks for, so the paths
    // expected below carry the spelling on disk.
    fs::create_directories(f.root / "Vehicles");
    // Only the two chassis sets are put beside the program. Engine, control and wheel names
    // therefore fall back to archive names, and the run must still end without an error.
    MakeSet(f.root / "Vehicles" / "p-tank.gmz", 2, 100);
    MakeSet(f.root / "Vehicles" / "p-jeep.gmz", 1, 100);
    const std::vector<TChassisSets> chassis = chassis_of_rules(f.program);
    // Resetting before the checks shows that the list holds its own copies of the symbols.
    reset_vehicle_rules();

    ASSERT_EQ(chassis.size(), 2u); // chassis 2 has no symbol
    const std::string v = f.program + "Vehicles/";
    EXPECT_EQ(chassis[0].Number, 1);
    EXPECT_EQ(chassis[0].FileName, "vehicles/p-tank.gmz");
    EXPECT_EQ(chassis[0].Sets.Chassis, v + "p-tank.gmz");
    // The sets not beside the program are the game archives' names.
    EXPECT_EQ(chassis[0].Sets.Engine, "vehicles\\e-tank-motor.gmz");
    EXPECT_EQ(chassis[0].Sets.Control, "vehicles\\c-tank-driver.gmz");
    ASSERT_EQ(chassis[0].Sets.Wheels.size(), 2u);
    EXPECT_EQ(chassis[0].Sets.Wheels[0].File, "vehicles\\w-big.gmz");
    EXPECT_EQ(chassis[0].Sets.Wheels[0].Kind, wheeltype_track);
    // Wheel set 200 isn't in the rules, but its entry stays as an empty one, so the list still has
    // two wheels.
    EXPECT_EQ(chassis[0].Sets.Wheels[1].File, "");
    EXPECT_EQ(chassis[1].Number, 3);
    EXPECT_EQ(chassis[1].FileName, "vehicles/p-jeep.gmz");
    EXPECT_TRUE(chassis[1].Sets.Wheels.empty());

    // A second window is needed because the fixture's was built with an empty chassis list.
    TFManager w(f.program, chassis);
    std::vector<std::string> infos, errors;
    w.ShowInfo = [&](const QString& t) { infos.push_back(t.toStdString()); };
    w.ShowError = [&](const QString& t) { errors.push_back(t.toStdString()); };
    w.PngSpeedButton[2]->click();
    w.Button1->click();
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(infos, std::vector<std::string>({"OK"}));
    content::TGM_File tank(content::GM_Type_S);
    // "Vehicles" comes from the folder text and "vehicles" from the chassis's FileName, so both
    // levels appear in the path.
    tank.LoadFromFile((f.root / "output" / "Vehicles" / "vehicles" / "p-tank.gms").string());
    EXPECT_EQ(tank.FrameCount(), 2);
    EXPECT_TRUE(fs::exists(f.root / "output" / "Vehicles" / "vehicles" / "p-jeep.gms"));
}

} // namespace kelm

namespace kelm {

// The demo installation keeps its vehicles' sets in its archives: the chassis of its rules are
// cast from there.
TEST(ShadowManager, CastsTheDemoChassisFromTheArchives) {
    // The order counts: the game folder is set before the archives are opened, and both archives
    // and file hooks are in place before the rules are read through them.
    SetExeDir(test::BuiltGameDir());
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    test::BindGameFileHooks();
    read_gameinit();
    // This must follow read_gameinit, as it reads the tables that call fills.
    const std::vector<TChassisSets> chassis = chassis_of_rules(test::BuiltGameDir());
    ASSERT_FALSE(chassis.empty());
    content::TShadowCaster caster;
    // The caster is called directly, without a window, so nothing is written to the demo folder.
    caster.cast_vehicle(chassis.front().Sets);
    EXPECT_GT(caster.PictureCount(), 0) << chassis.front().Sets.Chassis;
    // The rules, archives and hooks are global, so they are released here to keep them from
    // reaching the tests that follow.
    free_gameinit();
    FreeGamePaks();
    ResetGameFileHooks();
}

TEST(ShadowManager, CastsTheDemoEnvironmentSets) {
    const fs::path root = test::FreshFolder("kelm_shadowbake_demo");
    TFManager w(root.string() + "/", {});
    std::vector<std::string> infos, errors;
    w.ShowInfo = [&](const QString& t) { infos.push_back(t.toStdString()); };
    w.ShowError = [&](const QString& t) { errors.push_back(t.toStdString()); };
    w.PngSpeedButton[5]->click();
    const std::string demo = std::string(KELM_BUILT_SPRITES_DIR) + "enviroment";
    // This comes after the mode click, which would otherwise replace the text with the program's
    // own folder.
    w.Edit1->setText(QString::fromStdString(demo));
    w.Button1->click();
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(infos, std::vector<std::string>({"OK"}));
    // A folder outside the program's: every set's shadow lands in "output/" itself.
    const std::vector<std::string> sets = find_files(demo, ".gmz");
    // Without this check an empty folder would let the loop below pass without comparing anything.
    ASSERT_FALSE(sets.empty());
    for (const std::string& set : sets) {
        // stem() drops ".gmz", giving the same base name that the run used for the output file.
        const std::string name = fs::path(set).stem().string();
        content::TGM_File source(content::GM_Type_Z), shadow(content::GM_Type_S);
        source.LoadFromFile(set);
        shadow.LoadFromFile((root / "output" / (name + ".gms")).string());
        EXPECT_EQ(shadow.GM_Type(), content::GM_Type_S) << name;
        // Each picture of the source gives one mask, and an empty shadow must still take its place
        // to keep the numbering in step.
        EXPECT_EQ(shadow.FrameCount(), source.FrameCount()) << name;
    }
}

} // namespace kelm
