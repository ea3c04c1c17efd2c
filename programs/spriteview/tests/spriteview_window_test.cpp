// The sprite viewer's window on Qt's offscreen platform, over sprite sets made here: what it
// reports of each kind of file, what it draws where, the overlays, the keys and resizing.
#include "pictures/colour_formats.h"
#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/spriteview/view_window.h"
#include "tools/content/gm_file.h"
#include "tools/content/qv_palette.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] ::testing::Environment* const qt_environment =
    test::QtTestApplication::Register("spriteview_tests");

// A set of a 20 x 20 canvas; picture n holds one pixel of index 5 at canvas (4 + n, 6), depth 40.
fs::path MakeSet(const fs::path& dir, const std::string& name, uint8_t type, int32_t pictures,
                 bool palette) {
    content::TGM_File gm(type);
    gm.SetSize(20, 20);
    gm.AddFrames(pictures);
    for (int32_t n = 0; n < pictures; ++n) {
        std::vector<uint8_t> idx(400, 0), depth(400, 0);
        // Row 6, from column 5 on.
        idx[6 * 20 + 5 + size_t(n)] = 5;
        depth[6 * 20 + 5 + size_t(n)] = 40;
        gm.SetFrameRGB8(n, idx.data(), depth.data());
    }
    const fs::path file = dir / name;
    gm.SaveToFile(file.string());
    if (palette) {
        content::TGM16_Palette pal{};
        pal[5] = 0xF81F; // magenta
        content::SaveQVPalette16(file.string().substr(0, file.string().size() - 3) + "p16", pal);
    }
    return file;
}

struct Fixture {
    fs::path dir = test::FreshFolder("kelm_spriteview");
    std::vector<std::string> errors;
    std::unique_ptr<TFrmMain> w;
    explicit Fixture(std::vector<std::string> args = {}) {
        PixForm565 = true;
        w = std::make_unique<TFrmMain>(std::move(args));
        w->ShowError = [this](const QString& t) { errors.push_back(t.toStdString()); };
        w->resize(400, 340);
        w->show();
    }
    std::string Count() const { return w->Lab_count->text().toStdString(); }
    std::string Info() const { return w->Lab_info->text().toStdString(); }
    QRgb At(int x, int y) const { return w->ViewImage().pixel(x, y); }
    int CentreX() const { return w->ViewImage().width() / 2; }
    int CentreY() const { return w->ViewImage().height() / 2; }
};

} // namespace

TEST(SpriteView, WhatEachKindOfFileReports) {
    Fixture f;
    const fs::path gmz = MakeSet(f.dir, "a.gmz", content::GM_Type_Z, 48, true);
    const fs::path bare = MakeSet(f.dir, "bare.gmz", content::GM_Type_Z, 2, false);
    const fs::path gms = MakeSet(f.dir, "s.gms", content::GM_Type_S, 50, false);
    f.w->LoadGM(gmz.string());
    EXPECT_TRUE(f.errors.empty());
    EXPECT_EQ(f.w->windowTitle().toStdString(), " spriteview [a.gmz]");
    EXPECT_EQ(f.Count(), "T:48/6=8");
    EXPECT_NE(f.Info().find(" NORMAL_VER CONV_ZBUFFER USE_PAL"), std::string::npos) << f.Info();
    EXPECT_EQ(f.w->SE_frame->maximum(), 48);

    f.w->LoadGM(gms.string());
    EXPECT_EQ(f.Count(), "T:50");
    EXPECT_NE(f.Info().find(" NO_ZBUFFER NO_PAL"), std::string::npos) << f.Info();

    // A depth set whose third byte is not "." has the old depth form.
    std::vector<char> bytes;
    {
        std::ifstream in(gmz, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    bytes[2] = 'M';
    std::ofstream(f.dir / "old.gmz", std::ios::binary)
        .write(bytes.data(), std::streamsize(bytes.size()));
    fs::copy_file(f.dir / "a.p16", f.dir / "old.p16");
    f.w->LoadGM((f.dir / "old.gmz").string());
    EXPECT_NE(f.Info().find(" OLD_ZBUFFER"), std::string::npos) << f.Info();

    f.w->LoadGM(bare.string());
    EXPECT_EQ(f.errors, std::vector<std::string>({"Can't load " + bare.string()}));
    EXPECT_EQ(f.w->windowTitle().toStdString(), "NoFile");
    EXPECT_EQ(f.Info(), "No file loaded!");
    EXPECT_EQ(f.Count(), "");

    f.errors.clear();
    f.w->LoadGM((f.dir / "a.png").string());
    EXPECT_EQ(f.errors, std::vector<std::string>(
                            {"Unknow file format!", "Can't load " + (f.dir / "a.png").string()}));
}

TEST(SpriteView, DrawsAtTheCentreWithOverlaysAndDepthColours) {
    Fixture probe;
    const fs::path gmz = MakeSet(probe.dir, "a.gmz", content::GM_Type_Z, 3, true);
    Fixture f({gmz.string()});
    ASSERT_TRUE(f.w->FileReady());
    const int cx = f.CentreX(), cy = f.CentreY();
    // Background 1032 is red 0, green 32 of 63, blue 8 of 31.
    EXPECT_EQ(f.At(0, 0), qRgb(0, 130, 66));
    // Picture 1's pixel lies at canvas (5, 6): 5 left of and 4 above the set's centre.
    EXPECT_EQ(f.At(cx - 5, cy - 4), qRgb(255, 0, 255));
    EXPECT_EQ(f.At(cx - 4, cy - 4), qRgb(0, 130, 66));

    f.w->CB_z->click();
    // Depth 40 + 32 = 72: green (72 - 48) * 8, blue (79 - 72) * 8; elsewhere 31 is black.
    const uint16_t z72 = rgb_to_hicolor(0, 192, 56);
    EXPECT_EQ(
        f.At(cx - 5, cy - 4),
        QImage(reinterpret_cast<const uchar*>(&z72), 1, 1, 2, QImage::Format_RGB16).pixel(0, 0));
    EXPECT_EQ(f.At(0, 0), qRgb(0, 0, 0));
    f.w->CB_z->click();

    f.w->CB_cross->click();
    EXPECT_EQ(f.At(cx, 0), qRgb(255, 0, 0));
    EXPECT_EQ(f.At(0, cy), qRgb(255, 0, 0));
    f.w->CB_cross->click();

    // All pictures: their pixels at canvas columns 5, 6 and 7; the frame is their union.
    f.w->CB_allframes->click();
    EXPECT_FALSE(f.w->SE_frame->isVisible());
    f.w->CB_rect->click();
    for (int dx : {-5, -4, -3})
        EXPECT_EQ(f.At(cx + dx, cy - 4), qRgb(255, 0, 0)) << dx;
    EXPECT_EQ(f.At(cx - 2, cy - 4), qRgb(0, 130, 66));
    f.w->CB_allframes->click();
    f.w->CB_rect->click();

    // Resizing keeps the chosen picture and draws it at the new centre.
    f.w->SE_frame->setValue(3);
    f.w->resize(300, 250);
    QApplication::processEvents();
    const int nx = f.CentreX(), ny = f.CentreY();
    ASSERT_NE(nx, cx);
    EXPECT_EQ(f.w->SE_frame->value(), 3);
    EXPECT_EQ(f.At(nx - 3, ny - 4), qRgb(255, 0, 255));
}

TEST(SpriteView, KeysStepThePicturesAndToggleTheOverlays) {
    Fixture f;
    f.w->LoadGM(MakeSet(f.dir, "a.gmz", content::GM_Type_Z, 4, true).string());
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        int frame;
    };
    const Case steps[] = {
        {Qt::Key_Right, Qt::NoModifier, "", 2},  {Qt::Key_Space, Qt::NoModifier, " ", 3},
        {Qt::Key_End, Qt::NoModifier, "", 4},    {Qt::Key_PageDown, Qt::NoModifier, "", 4},
        {Qt::Key_Left, Qt::NoModifier, "", 3},   {Qt::Key_Home, Qt::NoModifier, "", 1},
        {Qt::Key_PageUp, Qt::NoModifier, "", 1}, {Qt::Key_End, Qt::ShiftModifier, "", 1},
    };
    for (const Case& c : steps) {
        f.w->FormKeyDown(c.key, c.mods, c.text);
        EXPECT_EQ(f.w->SE_frame->value(), c.frame) << c.key;
    }
    f.w->FormKeyDown(Qt::Key_C, Qt::NoModifier, "c");
    EXPECT_TRUE(f.w->CB_cross->isChecked());
    f.w->FormKeyDown(Qt::Key_C, Qt::ControlModifier, "c");
    f.w->FormKeyDown(Qt::Key_C, Qt::NoModifier, "C"); // Caps Lock on, no Shift
    EXPECT_TRUE(f.w->CB_cross->isChecked());
    f.w->FormKeyDown(Qt::Key_C, Qt::ShiftModifier, "c"); // Caps Lock on, with Shift
    EXPECT_FALSE(f.w->CB_cross->isChecked());
    f.w->FormKeyDown(Qt::Key_Z, Qt::NoModifier, "z");
    EXPECT_TRUE(f.w->CB_z->isChecked());
}

} // namespace kelm

namespace kelm {

TEST(SpriteView, OpensADemoSpriteSet) {
    const std::string file = std::string(KELM_BUILT_SPRITES_DIR) + "people/apeman.gmz";
    PixForm565 = true;
    TFrmMain w({file});
    std::vector<std::string> errors;
    w.ShowError = [&](const QString& t) { errors.push_back(t.toStdString()); };
    w.resize(400, 340);
    w.show();
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(w.FileReady());
    EXPECT_EQ(w.windowTitle().toStdString(), " spriteview [apeman.gmz]");
    EXPECT_EQ(w.Lab_count->text().left(2).toStdString(), "T:");
    // The first picture covers pixels around the centre; the corner shows the background.
    const QImage first = w.ViewImage();
    size_t drawn = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            drawn += first.pixel(x, y) != first.pixel(0, 0);
    EXPECT_GT(drawn, 20u);
    // Drawing is repeatable: another picture and back gives the same view.
    w.FormKeyDown(Qt::Key_Right, Qt::NoModifier, "");
    w.FormKeyDown(Qt::Key_Home, Qt::NoModifier, "");
    EXPECT_EQ(w.ViewImage(), first);
}

} // namespace kelm
