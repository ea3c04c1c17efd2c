// The ground sector tool's windows on Qt's offscreen platform: the ground image set dialog's
// controls, the files it writes from the demo map's ground picture (read back and drawn by the
// game's ground reader), the outside optimiser's run, and the sector view's mouse commands.
#include "core/text/file_helpers.h"
#include "pictures/colour_formats.h"
#include "pictures/ground_sectors.h"
#include "platform/qt/tests/qt_test_application.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/gsecmake/create_gbi_dialog.h"
#include "programs/gsecmake/main_window.h"
#include "tools/content/file_write.h"
#include "tools/content/png_image.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextEdit>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;
using content::TSecMode;

// The initialiser runs before main, so the Qt application environment is registered before a test
// starts. The pointer itself is never read, hence maybe_unused.
[[maybe_unused]] ::testing::Environment* const qt_environment =
    test::QtTestApplication::Register("gsecmake_tests");

// The demo picture as a 256-colour ground: its colours, in the order they first appear, become
// the palette.
content::TGround256 Indexed(const content::TPngImage& png) {
    content::TGround256 g;
    g.Width = png.Width();
    g.Height = png.Height();
    g.Pixels.resize(size_t(g.Width) * size_t(g.Height));
    std::map<uint32_t, uint8_t> index;
    for (int32_t y = 0; y < g.Height; ++y)
        for (int32_t x = 0; x < g.Width; ++x) {
            const uint8_t* p = png.Pixel(x, y);
            // The key is the full 24-bit colour, not its 5-6-5 form: two colours that fall
            // together in 5-6-5 still get separate palette entries.
            const uint32_t rgb = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
            auto it = index.find(rgb);
            if (it == index.end()) {
                // The map's size before the insertion is the new number, so the first colour gets
                // 0 and the second 1. The picture may have at most 256 colours, since a 257th
                // would wrap round to 0.
                it = index.emplace(rgb, uint8_t(index.size())).first;
                g.Palette[it->second] = rgb_to_hicolor_565(p[0], p[1], p[2]);
            }
            g.Pixels[size_t(y) * size_t(g.Width) + size_t(x)] = it->second;
        }
    return g;
}

// Unpacks a PNG into tightly packed RGB, three bytes a pixel, row after row. The fixture installs
// it as the ground reader's PNG hook. A picture that fails to load is reported as false instead of
// letting the exception through, and the image is then left untouched, because it is filled only
// after the load has succeeded.
bool DecodePng(const uint8_t* bytes, size_t size, TRGBImage& image) {
    content::TPngImage png;
    try {
        png.LoadFromBytes(bytes, size);
    } catch (const Exception&) {
        return false;
    }
    image.w = png.Width();
    image.h = png.Height();
    image.rgb.clear();
    for (int32_t y = 0; y < image.h; ++y)
        for (int32_t x = 0; x < image.w; ++x)
            image.rgb.insert(image.rgb.end(), png.Pixel(x, y), png.Pixel(x, y) + 3);
    return true;
}

// The ground of a file as the game draws it: a view of 2000 x 1000 pixels at the map's origin.
std::vector<uint16_t> Drawn(const std::vector<uint8_t>& file) {
    // An EXPECT, because an ASSERT can't be used in a function that returns a value. The load
    // fills the reader's global state, which stays in place after the return so that a test can
    // look into it.
    EXPECT_TRUE(grsec_load_image("demo.gbi", file.data(), file.size())) << grsec_last_error;
    PLayer layer = create_zlayer(2000, 1000, "drawn ground");
    // Cleared first, so that pixels the drawing leaves alone are equal in two calls and can't
    // upset a comparison.
    clear_layer(layer.get(), 0);
    grsec_draw_rect2(layer.get(), Rect(0, 0, 2000, 1000));
    std::vector<uint16_t> px;
    // Copied row by row through row(), taking dx pixels of each, so nothing is assumed about how
    // the rows lie in memory.
    for (int32_t y = 0; y < layer->dy; ++y)
        px.insert(px.end(), layer->row(y), layer->row(y) + layer->dx);
    return px;
}

// A main window on a temporary folder, with its message boxes and file choosers replaced. Messages
// are collected in errors and infos; the choosers answer with whatever save, ground and water hold
// at the time of the click, so a test sets these first and then calls the button's handler. The
// replacements capture this, so a fixture must stay where it was built. The folder is declared
// before the window and therefore outlives it.
struct Fixture {
    test::TempFolder dir;
    std::vector<std::string> errors, infos;
    std::unique_ptr<TFrmMain> w;
    TFrmCreateGBI* d = nullptr;
    std::string save, ground, water;
    Fixture() {
        // The tests work out their expected colours with rgb_to_hicolor_565, so the global pixel
        // format is set to match before the window exists.
        PixForm565 = true;
        GroundSectorHooks.decode_png = DecodePng;
        w = std::make_unique<TFrmMain>(dir.Str());
        w->ShowError = [this](const QString& t) { errors.push_back(t.toStdString()); };
        w->ShowInfo = [this](const QString& t) { infos.push_back(t.toStdString()); };
        d = w->FrmCreateGBI;
        d->AskOpenGround = [this](const QString&, const QString&) {
            return QString::fromStdString(ground);
        };
        d->AskOpenWater = [this](const QString&, const QString&) {
            return QString::fromStdString(water);
        };
        d->AskSave = [this](const QString&) { return QString::fromStdString(save); };
        w->resize(900, 680);
        w->show();
    }
    // The ground and the hooks are global, so they are reset here for the next test. This body
    // runs while the window and the folder still exist.
    ~Fixture() {
        grsec_close();
        GroundSectorHooks = {};
    }
    std::string PutBmp(const std::string& name, const content::TGround256& g) {
        const std::vector<uint8_t> b = content::WriteBmp8(g);
        // The length is passed along because a bitmap contains zero bytes, at which a plain C
        // string would end.
        return dir.Put(name, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
    }
    void ChooseWater(const std::string& file) {
        d->CheckBox1->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand. The water name is
        // set before the browse handler, which asks for it.
        d->CheckBox1Click();
        water = file;
        d->WaterBrowseButtonClick();
    }
};

// A pixel of a view as the 5-6-5 colour it was drawn in.
uint16_t At565(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return rgb_to_hicolor_565(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)));
}

// A ground of 3 x 2 sectors, each filled with its own number, column + 3 * row, so a single
// pixel's colour tells which sector is shown. Pixel (80, 20) lies in column 80 / 56 = 1 and row 20
// / 48 = 0 and holds 1; sector (0, 1) holds 3.
content::TGround256 Small() {
    content::TGround256 g;
    g.Width = 3 * 56;
    g.Height = 2 * 48;
    g.Pixels.resize(size_t(g.Width) * size_t(g.Height));
    for (size_t i = 0; i < g.Pixels.size(); ++i)
        g.Pixels[i] = uint8_t((i % size_t(g.Width)) / 56 + 3 * (i / size_t(g.Width) / 48));
    for (int32_t c = 0; c < 6; ++c)
        g.Palette[size_t(c)] = rgb_to_hicolor_565(uint8_t(40 * c), 100, uint8_t(200 - 30 * c));
    return g;
}

} // namespace

TEST(GsecMake, DialogControlsFollowTheChosenFiles) {
    Fixture f;
    EXPECT_EQ(f.d->OpenDir(), f.dir.Str() + "mods/");
    EXPECT_FALSE(f.d->OkButton->isEnabled());
    EXPECT_FALSE(f.d->WaterBrowseButton->isEnabled());
    EXPECT_TRUE(f.d->AutopackItem->isChecked());

    // A 24-bit bitmap is refused at once.
    std::vector<uint8_t> deep = content::WriteBmp8(Small());
    // Offset 28 is the low byte of the bits-per-pixel field: 14 bytes of file header, then 14 into
    // the info header. Only the stated depth changes.
    deep[28] = 24;
    f.ground = f.dir.Put("deep.bmp", std::string(deep.begin(), deep.end()));
    f.d->Button3Click();
    EXPECT_EQ(f.errors, std::vector<std::string>{"not 256color bitmap!"});
    EXPECT_TRUE(f.d->GroundBMPEdit->text().isEmpty());
    EXPECT_FALSE(f.d->OkButton->isEnabled());

    f.ground = f.PutBmp("g.bmp", Small());
    f.d->Button3Click();
    EXPECT_EQ(f.d->GroundBMPEdit->text().toStdString(), f.ground);
    EXPECT_TRUE(f.d->OkButton->isEnabled());
    EXPECT_TRUE(f.d->AutoPackMode->isEnabled());
    EXPECT_FALSE(f.d->ThinModeCheck->isEnabled());

    // With "Use Water Image" ticked, Ok waits for an existing water file.
    f.ChooseWater("");
    EXPECT_TRUE(f.d->WaterBrowseButton->isEnabled());
    EXPECT_FALSE(f.d->OkButton->isEnabled());
    // A name alone is not enough: the file must exist. Its contents don't matter at this stage, as
    // the one-byte file below shows.
    f.ChooseWater(f.dir / "missing.wi");
    EXPECT_FALSE(f.d->OkButton->isEnabled());
    f.ChooseWater(f.dir.Put("w.wi", "x"));
    EXPECT_TRUE(f.d->OkButton->isEnabled());
    f.d->CheckBox1->setChecked(false);
    f.d->CheckBox1Click();
    EXPECT_FALSE(f.d->WaterBrowseButton->isEnabled());
    EXPECT_TRUE(f.d->OkButton->isEnabled());

    // A PNG takes the thin form and no packing mode.
    f.d->GroundBMPEdit->setText(QString::fromStdString(f.dir / "g.png"));
    EXPECT_FALSE(f.d->AutoPackMode->isEnabled());
    EXPECT_TRUE(f.d->ThinModeCheck->isEnabled());
}

TEST(GsecMake, PacksTheDemoMapsGroundIntoAFileTheGameReads) {
    Fixture f;
    content::TPngImage png;
    png.LoadFromFile(KELM_DEMO_GROUND_PNG);
    const content::TGround256 demo = Indexed(png);
    f.ground = f.PutBmp("demo.bmp", demo);
    f.d->Button3Click();
    f.save = f.dir / "out/demo.gbi";
    fs::create_directories(f.dir / "out");
    f.d->OkButtonClick();
    // The message is evaluated only when the check fails, and then there is a first error to read.
    ASSERT_TRUE(f.errors.empty()) << f.errors.front();
    EXPECT_EQ(f.infos, std::vector<std::string>{"ok"});

    const std::vector<uint8_t> file = content::ReadWholeFile(f.save);
    ASSERT_TRUE(grsec_load_image("demo.gbi", file.data(), file.size())) << grsec_last_error;
    const int32_t cols = png.Width() / 56, rows = png.Height() / 48;
    ASSERT_EQ(grsec_dx, cols);
    ASSERT_EQ(grsec_dy, rows);
    // Every stored sector holds its part of the picture; the edge shows sector 0; the alike
    // sectors of one terrain are stored once.
    int32_t stored = 0;
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            const tgrsec& s = grsec[size_t(c) + size_t(r) * size_t(cols)];
            if (c == cols - 1 || r == rows - 1) {
                // Sector 0 is what the edge refers to, so it is left out here. It lies on the edge
                // itself when the map is one sector wide or high.
                if (c + r > 0) {
                    EXPECT_EQ(s.mode, 4) << c << "," << r;
                }
                if (c + r > 0) {
                    EXPECT_EQ(s.dupl_s, 0) << c << "," << r;
                }
                continue;
            }
            if (s.mode == 4) continue;
            ++stored;
            ASSERT_EQ(s.mode, 1);
            // A sample of 7 rows by 12 columns, 84 of a sector's 2688 pixels.
            for (int32_t y = 0; y < 48; y += 7)
                for (int32_t x = 0; x < 56; x += 5)
                    ASSERT_EQ(
                        s.block[size_t(y * 56 + x)],
                        demo.Pixels[size_t(r * 48 + y) * size_t(demo.Width) + size_t(c * 56 + x)])
                        << c << "," << r;
        }
    // Sectors alike to the pixel are always stored once.
    std::set<std::vector<uint8_t>> distinct;
    // The last column and row are left out, as in the count above, so that the two numbers can be
    // compared.
    for (int32_t r = 0; r + 1 < rows; ++r)
        for (int32_t c = 0; c + 1 < cols; ++c) {
            std::vector<uint8_t> pic;
            for (int32_t y = 0; y < 48; ++y) {
                const auto row = demo.Pixels.begin() + ptrdiff_t(r * 48 + y) * demo.Width + c * 56;
                pic.insert(pic.end(), row, row + 56);
            }
            distinct.insert(std::move(pic));
        }
    // Not an equality, since merging sectors that are merely alike can store fewer than there are
    // distinct ones. The last check makes the bound count: without repeats in the demo it would
    // hold even if nothing were merged.
    EXPECT_GT(stored, 0);
    EXPECT_LE(size_t(stored), distinct.size());
    EXPECT_LT(distinct.size(), size_t((cols - 1) * (rows - 1))) << "the demo repeats sectors";
    // The main window shows the result.
    EXPECT_EQ(f.w->StatusPanel[0]->text().toStdString(), "ground: " + f.ground);
    // rfind from position 0 tests for a prefix. A sector takes 56 * 48 = 2688 bytes at one byte a
    // pixel, and the kilobytes are rounded down: 100 sectors would give 268800 / 1024 = 262.
    EXPECT_EQ(f.w->StatusPanel[2]->text().toStdString().rfind(
                  "ground: " + std::to_string(cols * rows * 2688 / 1024) + "/", 0),
              0u);
}

TEST(GsecMake, AFullDiskLeavesTheOldFileAndSaysSo) {
    Fixture f;
    f.ground = f.PutBmp("small.bmp", Small());
    f.d->Button3Click();
    f.save = f.dir.Put("small.gbi", "old");
    // Fails as write does on a full disk, with -1 and errno set, before a single byte is stored.
    RawWriteHook = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    f.d->OkButtonClick();
    // Put back before the first check: the hook is global, and an ASSERT that fails leaves the
    // test at once.
    RawWriteHook = ::write;
    ASSERT_EQ(f.errors.size(), 1u);
    // Copied because the list is cleared before the second save, and only that save tells the size
    // the message must contain.
    const std::string refused = f.errors.front();
    EXPECT_EQ(content::ReadWholeFile(f.save), std::vector<uint8_t>({'o', 'l', 'd'}));
    size_t names = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(f.dir.Path()))
        ++names;
    EXPECT_EQ(names, 3u) << "the two files and the backup folder, no leftover";
    // The same save with room on the disk gives the size the message named.
    f.errors.clear();
    f.d->OkButtonClick();
    ASSERT_TRUE(f.errors.empty()) << f.errors.front();
    const size_t size = content::ReadWholeFile(f.save).size();
    EXPECT_EQ(refused, "Cannot write to file. Disk full ? 0<>" + std::to_string(size) + " (28)");
}

TEST(GsecMake, APngGroundDrawsAsTheShippedDemoGround) {
    Fixture f;
    f.ground = KELM_DEMO_GROUND_PNG;
    f.d->Button3Click();
    f.save = f.dir / "demo.gbi";
    f.d->OkButtonClick();
    ASSERT_TRUE(f.errors.empty()) << f.errors.front();
    EXPECT_EQ(f.d->LogLines().front(), "PLEASE WAIT...");
    EXPECT_TRUE(f.d->gsecmakeLog->isHidden());
    const std::vector<uint8_t> made = content::ReadWholeFile(f.save);
    const std::vector<uint8_t> shipped = content::ReadWholeFile(KELM_BUILT_DEMO_GBI);
    const std::vector<uint16_t> ours = Drawn(made);
    // These checks look at the reader's globals, so they must come before the next Drawn, which
    // loads the other file over them.
    EXPECT_NE(gr16layer, nullptr) << "the picture is embedded";
    EXPECT_EQ(grsec[0].mode, 1);
    EXPECT_EQ(grsec[0].block[0], 0) << "flat sectors of the fill colour";
    const std::vector<uint16_t> theirs = Drawn(shipped);
    EXPECT_TRUE(ours == theirs) << "the game draws the same ground";

    // "Diet Mode" gives the thin form beside it.
    f.d->ThinModeCheck->setChecked(true);
    f.d->OkButtonClick();
    const std::vector<uint8_t> thin = content::ReadWholeFile(f.dir / "demo.gbip");
    // Guards the reads below, which go to the first byte and to offset 28.
    ASSERT_GT(thin.size(), 28u);
    EXPECT_EQ(thin[0], 2);
    const std::vector<uint8_t> picture = content::ReadWholeFile(KELM_DEMO_GROUND_PNG);
    // 28 bytes go before the picture, which then runs unchanged to the end of the file.
    EXPECT_EQ(thin.size(), 20 + 4 + 4 + picture.size());
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), thin.begin() + 28));
}

TEST(GsecMake, TheOptimiserRunsWithItsOutputInTheLog) {
    Fixture f;
    // A stand-in optimiser: progress with a carriage return, its arguments, then its output.
    const std::string script = f.dir.Put(
        "pngcrush", "#!/bin/sh\nprintf 'pass 1\\rpass 2\\nargs %s %s %s %s %s %s\\n' \"$1\" "
                    "\"$2\" \"$3\" \"$4\" \"$5\" \"$6\"\nprintf CRUSHED > \"$8\"\n");
    // Without the execute permission the script could not be started.
    fs::permissions(script, fs::perms::owner_all);
    f.ground = f.dir / "in.png";
    content::TPngImage png(56, 48, false);
    png.SaveToFile(f.ground);
    f.d->Button3Click();
    f.d->ThinModeCheck->setChecked(true);
    f.save = f.dir / "g.gbi";
    f.d->OkButtonClick();
    ASSERT_TRUE(f.errors.empty()) << f.errors.front();
    const std::vector<std::string> log = f.d->LogLines();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "PLEASE WAIT...");
    // The carriage return lets "pass 2" take the place of "pass 1", so the two make one log line.
    EXPECT_EQ(log[2], "pass 2");
    EXPECT_EQ(log[3], "args -rem alla -reduce -brute -l 9");
    EXPECT_TRUE(fs::exists(f.dir / "in-CRUSHED-.png"));
    const std::vector<uint8_t> thin = content::ReadWholeFile(f.dir / "g.gbip");
    // The thin file ends with the script's seven bytes, so it carries the optimiser's result and
    // not the picture that was chosen.
    EXPECT_EQ(std::string(thin.end() - 7, thin.end()), "CRUSHED");
}

TEST(GsecMake, CapturedOutputLines) {
    struct Case {
        std::vector<std::string> chunks;
        std::vector<std::string> lines; // after the end of the output
    };
    // A carriage return goes back to the start of the line, and the next text replaces what was
    // there: "10%", "20%" and "30%" leave "30%". Directly before a newline it belongs to the
    // line's end and the text stays, even when the two arrive in separate chunks, as in the third
    // case. Output that ends in a newline leaves an empty last line.
    const Case cases[] = {
        {{"a\nb"}, {"a", "b"}},
        {{"10%\r20%\r", "30%\ndone\r\n"}, {"30%", "done", ""}},
        {{"x\r", "\ny"}, {"x", "y"}},
        {{"pass 1\rpass 2\n"}, {"pass 2", ""}},
    };
    for (const Case& c : cases) {
        TCaptured cap;
        for (const std::string& s : c.chunks)
            cap.Add(s);
        cap.Finish();
        EXPECT_EQ(cap.Lines, c.lines) << c.chunks.front();
    }
}

TEST(GsecMake, TheViewsMouseChangesModesAndChoosesTheSource) {
    Fixture f;
    f.w->SetGround(Small(), "small");
    content::TGroundSectorTool& t = f.w->Tool();
    const QImage view = f.w->ViewImage();
    ASSERT_GE(view.width(), 3 * 56);
    // The net along each sector's top and left edges, the picture inside.
    const uint16_t lime = rgb_to_hicolor_565(0, 255, 0);
    EXPECT_EQ(At565(view, 56, 20), lime);
    EXPECT_EQ(At565(view, 70, 0), lime);
    EXPECT_EQ(At565(view, 80, 20), Small().Palette[1]);

    // Right clicks cycle the mode; without a source a reference is skipped.
    const TSecMode expected[] = {TSecMode::Half, TSecMode::Quarter, TSecMode::Full};
    for (TSecMode m : expected) {
        f.w->Image1MouseDown(Qt::RightButton, Qt::NoModifier, 80, 20);
        EXPECT_EQ(t.Sec(1, 0).Mode, m);
    }
    // Ctrl + right click chooses the source, shown beside the view.
    f.w->Image1MouseDown(Qt::RightButton, Qt::ControlModifier, 10, 60);
    EXPECT_EQ(f.w->DuplCol(), 0);
    EXPECT_EQ(f.w->DuplRow(), 1);
    EXPECT_EQ(At565(f.w->SourceImage(), 20, 20), Small().Palette[3]);
    // With a source the cycle runs 1, 2, 3, 4.
    for (TSecMode m : {TSecMode::Half, TSecMode::Quarter, TSecMode::Dupl}) {
        f.w->Image1MouseDown(Qt::RightButton, Qt::NoModifier, 80, 20);
        EXPECT_EQ(t.Sec(1, 0).Mode, m);
    }
    EXPECT_EQ(t.Sec(0, 1).IsSource, 1);
    // The view is fetched again, since the image taken at the start shows the state before the
    // clicks.
    EXPECT_EQ(At565(f.w->ViewImage(), 80, 20), Small().Palette[3])
        << "a reference shows its source";
    // A source itself falls back to a picture.
    f.w->Image1MouseDown(Qt::RightButton, Qt::NoModifier, 80, 20);
    EXPECT_EQ(t.Sec(1, 0).Mode, TSecMode::Full);
    EXPECT_NE(f.w->StatusPanel[2]->text().toStdString().find("kb"), std::string::npos);
}

TEST(GsecMake, TheViewScrollsInWholeSectors) {
    Fixture f;
    content::TGround256 g;
    g.Width = 40 * 56;
    g.Height = 30 * 48;
    g.Pixels.assign(size_t(g.Width) * size_t(g.Height), 1);
    f.w->SetGround(std::move(g), "big");
    // Positions are rounded down to a sector's corner: 70 to 56 and 50 to 48.
    f.w->SetViewPos(70, 50);
    EXPECT_EQ(f.w->ViewX(), 56);
    EXPECT_EQ(f.w->ViewY(), 48);
    f.w->SetViewPos(-30, 1000000);
    EXPECT_EQ(f.w->ViewX(), 0);
    const int32_t viewH = f.w->ViewImage().height();
    EXPECT_LE(f.w->ViewY() + viewH, 31 * 48) << "at most one sector past the image";
    EXPECT_EQ(f.w->ViewY() % 48, 0);
    // A left drag of more than a sector scrolls by the movement.
    f.w->SetViewPos(560, 480);
    f.w->Image1MouseDown(Qt::LeftButton, Qt::NoModifier, 200, 200);
    f.w->Image1MouseMove(Qt::LeftButton, 240, 200);
    EXPECT_EQ(f.w->ViewX(), 560) << "40 pixels is less than a sector";
    // The pointer is now 100 right of and 50 above the press, and the picture moves with it: 560 -
    // 100 = 460 rounds down to 448, and 480 + 50 = 530 to 528.
    f.w->Image1MouseMove(Qt::LeftButton, 300, 150);
    EXPECT_EQ(f.w->ViewX(), 448);
    EXPECT_EQ(f.w->ViewY(), 528);
    // Dragging must move the scroll bar too, or the bar and the view would disagree.
    EXPECT_EQ(f.w->HScrollBar->value(), 448);
}

} // namespace kelm
