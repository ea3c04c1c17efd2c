// The stone editor: the nearest hex, the shape clicks, the "env_shapes.txt" it writes, and its
// window on Qt's offscreen platform over the demo rules, whose saved file the game's rules loader
// reads back.
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/text/file_hooks.h"
#include "core/text/text_file.h"
#include "pictures/colour_formats.h"
#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "platform/tests/support/test_paths.h"
#include "programs/rockedit/rock_form.h"
#include "programs/rockedit/rock_model.h"
#include "rules/env_rules.h"
#include "rules/gameinit.h"
#include "tools/content/file_write.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace kelm::rock {
namespace {

[[maybe_unused]] ::testing::Environment* const qt_environment =
    test::QtTestApplication::Register("rockedit_tests");

std::vector<std::pair<int, int>> Hexes(int32_t k, int32_t j) {
    std::vector<std::pair<int, int>> out;
    const thexshape& s = defenviroments.enviroments[size_t(k)].shapes[size_t(j)];
    out.reserve(size_t(std::max(s.count, 0)));
    for (int32_t i = 0; i < s.count; ++i)
        out.emplace_back(s.points[size_t(i)].x, s.points[size_t(i)].y);
    return out;
}

} // namespace

TEST(RockEdit, NearestHex) {
    struct Case {
        int32_t x, y;
        THexOffset hex;
    };
    const Case cases[] = {
        {40, 20, {2, 1}},     {14, 0, {0, 0}} /* halfway: the smaller dx */, {0, 0, {0, 0}},
        {-14, 18, {0, 1}},    {7, 9, {0, 0}} /* equally near (1, 1) */,      {56, 0, {2, 0}},
        {-30, -19, {-2, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_hex(c.x, c.y), c.hex) << c.x << "," << c.y;
}

TEST(RockEdit, ShapeClicksAddAndRemoveHexes) {
    reset_env_rules();
    nenviroments = 1;
    click_shape(0, 0, 1, 1);
    click_shape(1, 0, 1, 1);
    click_shape(2, -1, 1, 1);
    EXPECT_EQ(Hexes(1, 1), (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, -1}}));
    // Removing from the middle moves the last hex into its place.
    click_shape(0, 0, 1, 1);
    EXPECT_EQ(Hexes(1, 1), (std::vector<std::pair<int, int>>{{2, -1}, {1, 0}}));
    // Twice the same hex: the same hexes, perhaps in another order.
    click_shape(2, -1, 1, 1);
    click_shape(2, -1, 1, 1);
    EXPECT_EQ(Hexes(1, 1), (std::vector<std::pair<int, int>>{{1, 0}, {2, -1}}));
    // Outside the kinds and pictures nothing happens.
    click_shape(5, 5, 0, 1);
    click_shape(5, 5, 401, 1);
    click_shape(5, 5, 1, 101);
    EXPECT_EQ(Hexes(1, 1).size(), 2u);
    reset_env_rules();
}

TEST(RockEdit, TheFileItWrites) {
    reset_env_rules();
    nenviroments = 2;
    tdefenviroment& a = defenviroments.enviroments[1];
    a.count = 3;
    a.ground_type = a.camera = true;
    click_shape(0, 0, 1, 1);
    click_shape(-1, 2, 1, 1);
    a.off_xy[2] = {4, -7};
    defenviroments.enviroments[2].obstacle = true;
    const std::string expected = "GAMEINIT\r\nENVIROMENTS\r\n"
                                 "ENVIROMENT_TYPE 1\r\nGROUND\r\nNODESTROY\r\nCAMERA\r\n"
                                 "NOOBSTACLE\r\n"
                                 "PIC 1\r\nSHAPE 2 0 0 -1 2\r\n"
                                 "PIC 2\r\nXY_OFF 4 -7\r\n"
                                 "PIC 3\r\n"
                                 "ENVIROMENT_TYPE 2\r\nNOGROUND\r\nNODESTROY\r\nNOCAMERA\r\n"
                                 "OBSTACLE\r\n"
                                 "END_OF_ENVIROMENTS\r\nEND_OF_GAMEINIT\r\n";
    EXPECT_EQ(env_shapes_text(), expected);
    reset_env_rules();
}

TEST(RockEdit, TheWindowEditsTheDemoRulesAndTheGameReadsTheSave) {
    test::TempFolder dir;
    SetExeDir(kelm::test::BuiltGameDir());
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    kelm::test::BindGameFileHooks();
    read_gameinit();
    ASSERT_GE(nenviroments, 2);
    PixForm565 = false;
    std::vector<std::string> errors;
    {
        TForm1 w(dir.Str());
        w.ShowError = [&](const QString& t) { errors.push_back(t.toStdString()); };
        w.show();
        EXPECT_EQ(w.KindList->count(), nenviroments);
        EXPECT_EQ(w.KindList->item(0)->text().toStdString(), "Pine");
        w.KindListClick(0);
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_TRUE(w.SE_pic->isEnabled());
        EXPECT_EQ(w.Lab_of->text().toStdString(), " of 2");
        EXPECT_EQ(w.SE_pic->maximum(), 2);
        EXPECT_TRUE(w.CB_obstacle->isChecked());
        EXPECT_EQ(w.SE_y->value(), defenviroments.enviroments[1].off_xy[1].y);
        // The lime cross through the centre.
        const QRgb centre = w.ViewImage().pixel(w.CentreX() + 3, w.CentreY());
        EXPECT_EQ(rgb_to_hicolor_555(uint8_t(qRed(centre)), uint8_t(qGreen(centre)),
                                     uint8_t(qBlue(centre))),
                  rgb_to_hicolor_555(0, 255, 0));

        const std::vector<std::pair<int, int>> before = Hexes(1, 1);
        w.ViewMouseDown(Qt::LeftButton, w.CentreX() + 40, w.CentreY() + 20);
        std::vector<std::pair<int, int>> after = before;
        after.emplace_back(2, 1);
        EXPECT_EQ(Hexes(1, 1), after);
        w.SE_x->setValue(11);
        EXPECT_EQ(defenviroments.enviroments[1].off_xy[1].x, 11);
        // An offset far outside the view is shown as it stands.
        {
            toffxy& far = defenviroments.enviroments[1].off_xy[2];
            const toffxy old = far;
            far = {5000, -70000};
            w.SE_pic->setValue(2);
            EXPECT_EQ(w.SE_x->value(), 5000);
            EXPECT_EQ(w.SE_y->value(), -70000);
            far = old;
            w.SE_pic->setValue(1);
        }
        const bool camera = defenviroments.enviroments[1].camera;
        w.CB_camera->click();
        EXPECT_NE(defenviroments.enviroments[1].camera, camera) << "stored at once";
        w.save_env_shapes();
        EXPECT_TRUE(errors.empty());

        // The kind whose sprite set has another picture count than its rules give.
        w.KindListClick(1);
        ASSERT_EQ(errors.size(), 1u);
        // The demo's boulder gives no frame count: 1 x 0 pictures are not its one picture.
        EXPECT_EQ(errors[0], "podivny pocet snimku Boulder");
        EXPECT_FALSE(w.SE_pic->isEnabled());
    }

    // The rules loader reads the saved file in place of the shipped one.
    const std::vector<uint8_t> saved = content::ReadWholeFile(dir / "data/gameinit/env_shapes.txt");
    const TGameFileHooks installed = GameFileHooks;
    GameFileHooks.AssignTextFile = [&](TTextFile& txt, const std::string& name) {
        if (name == "data\\gameinit\\env_shapes.txt")
            txt.AssignMemory(name, saved);
        else
            installed.AssignTextFile(txt, name);
    };
    read_gameinit();
    std::vector<std::pair<int, int>> shape = Hexes(1, 1);
    EXPECT_NE(std::find(shape.begin(), shape.end(), std::pair(2, 1)), shape.end());
    EXPECT_EQ(defenviroments.enviroments[1].off_xy[1].x, 11);
    free_gameinit();
    FreeGamePaks();
    ResetGameFileHooks();
    PixForm565 = true;
}

} // namespace kelm::rock
