// The map's prepared pictures in the editor: the ground image the game's ground layer draws,
// the water image and its ".wi" file, the height map export, the colour mask, the wave editor
// and the colour profile windows, driven through kelmed's menus on Qt's offscreen platform.
#include "core/archive/pak_globals.h"
#include "core/startup/reg_tree.h"
#include "drawing/ground_layer.h"
#include "drawing/water_waves.h"
#include "editor/background_refresh.h"
#include "editor/bmp_file.h"
#include "editor/draw_switches.h"
#include "editor/editor_session.h"
#include "editor/editor_state.h"
#include "editor/ground_image.h"
#include "editor/mission_writer.h"
#include "editor/water_editor.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/color_profile.h"
#include "pictures/ground_sectors.h"
#include "pictures/rect_manager.h"
#include "pictures/view_geometry.h"
#include "platform/tests/support/temp_folder.h"
#include "programs/kelmed/colour_profile_windows.h"
#include "programs/kelmed/editor_app.h"
#include "programs/kelmed/export_commands.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/mod_dialogs.h"
#include "programs/kelmed/picture_commands.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/tests/editor_fixture.h"
#include "programs/kelmed/tests/game_folder.h"
#include "programs/kelmed/tool_windows.h"
#include "programs/kelmed/wave_editor.h"
#include "rules/game_data.h"
#include "sail/compiler/driver.h"
#include "session/mission/map_stream.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <climits>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>

namespace kelm {
namespace {

class TPicturePrompts : public test::TTestPrompts {
public:
    QString query(const QString& caption, const QString&, const QString&) override {
        // Only the caption is recorded, while confirm() records the asked text, so expectations on
        // the two lists compare different things.
        queries.push_back(caption.toStdString());
        return text;
    }
    bool confirm(const QString&, const QString& asked_text) override {
        questions.push_back(asked_text.toStdString());
        return yes;
    }
    QString browse_for_folder(const QString&) override { return folder; }
    QString choose_save_file(const QString& title, const QString& filter,
                             const QString& start) override {
        // Title and filter are joined into one string, so a single comparison checks both. Each
        // file dialog adds one entry to `asked` and one to `starts`, which keeps the two lists
        // parallel.
        asked.push_back((title + " | " + filter).toStdString());
        starts.push_back(start.toStdString());
        // An empty `file`, the state a test starts with, is the answer of a cancelled file dialog.
        return file;
    }
    QString choose_open_file(const QString& title, const QString& filter,
                             const QString& start) override {
        asked.push_back((title + " | " + filter).toStdString());
        starts.push_back(start.toStdString());
        return file;
    }

    std::vector<std::string> dialogs, questions, queries, asked, starts;
    // Runs in place of the dialog's modal loop, and its return value is the dialog's result. A
    // dialog opened from inside the callback comes back through the same function, so a test with
    // nested dialogs has to tell them apart by type.
    std::function<int(QDialog&)> on_dialog;
    bool yes = true;
    QString folder, file, text;

protected:
    int answer_dialog(QDialog& dialog) override {
        // The title is recorded before the callback runs, so an outer dialog stands in the list
        // ahead of those opened from it.
        dialogs.push_back(dialog.windowTitle().toStdString());
        if (on_dialog) return on_dialog(dialog);
        // Without a script a dialog counts as cancelled, so an unexpected one cannot block the
        // test.
        return QDialog::Rejected;
    }
};

// Each test gets a fresh temporary game folder and a newly started editor with the mission "demo"
// open. Much of the state checked here (`waterimage`, `colorproc_local`, `U_ground::image256`,
// `mvr`) lies outside the editor object, so tests that change it restore it or set it before
// relying on it.
class PictureCommands : public test::EditorTest {
protected:
    void SetUp() override {
        // The folder has to be filled before the editor starts, and the editor has to run before a
        // mission can be opened in it.
        test::make_solo_game_folder(folder_.Path());
        ASSERT_NO_FATAL_FAILURE(start_editor(prompts_));
        editor_open_mission("demo");
        ASSERT_EQ(mission_name, "demo");
        // The start's greeting wizard would come up among these tests' own dialogs on a slow
        // machine; the mission is open already.
        window().WizardTimer->stop();
        // Messages from the start and from opening the mission are dropped, so the tests can
        // compare the list from empty.
        prompts_.messages.clear();
    }
    // Looked up through the window at each call, so it stays right after a test has replaced the
    // editor.
    TPictureCommands& commands() { return *window().picture_commands; }
    // Gives the visible items' texts as Qt holds them, with the "&" of the keyboard mnemonic. A
    // searched caption must carry that sign in the same place: "Bit&maps" is found, "Bitmaps" is
    // not.
    static std::vector<std::string> captions(const QMenu& menu) {
        std::vector<std::string> out;
        for (const QAction* a : menu.actions())
            if (!a->isSeparator() && a->isVisible()) out.push_back(a->text().toStdString());
        return out;
    }
    static bool holds(const std::vector<std::string>& list, const std::string& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    }

    TPicturePrompts prompts_;
};

TEST_F(PictureCommands, TheCommandsAreInTheirMenus) {
    const auto import = captions(*window().export_commands->MenuImport);
    for (const char* item : {"Bit&maps", "W&ater Height Map", "Water Anim Map"})
        EXPECT_TRUE(holds(import, item)) << item;
    const auto exports = captions(*window().export_commands->MenuExport);
    for (const char* item : {"&Water Height Map", "Water Height Map (QV_Heightmap)", "&Height Map",
                             "Water Image as bin", "Colour Mask"})
        EXPECT_TRUE(holds(exports, item)) << item;
    const auto modify = captions(*window().map_tools->MenuModify);
    EXPECT_TRUE(holds(modify, "Compute water zbuffer"));
    EXPECT_TRUE(holds(modify, "Re-Create Ground Image"));
    const auto view = captions(*window().MenuView);
    EXPECT_TRUE(holds(view, "&Render Terrain"));
    // The tool bar's Render Terrain button runs that item.
    int rendered = 0;
    QObject::connect(commands().RenderTerrain1, &QAction::triggered, [&] { ++rendered; });
    window().RenderTerrainButton->click();
    // Exactly one: the click must reach the menu item, and must not run it twice.
    EXPECT_EQ(rendered, 1);
    EXPECT_TRUE(holds(view, "Disable GBI"));
    const auto windows = captions(*window().tool_windows->MenuWindows);
    EXPECT_TRUE(holds(windows, "Wave Editor"));
    EXPECT_TRUE(holds(windows, "Inter. configs Visible"));
    // The text window's item keeps its mark out of sight.
    EXPECT_FALSE(holds(windows, "&Configs Visible"));
    EXPECT_TRUE(commands().IWinConfigs->shortcut().isEmpty());
}

TEST_F(PictureCommands, TheImportAndExportDialogsOpenInTheGroundAndWaterFolders) {
    // Each dialog cancelled: the command ends there.
    commands().IImportBitmapsClick();
    commands().IImportWaterHeightMapClick();
    commands().IImportWaterAnimMapClick();
    commands().ExportWaterHeightMap1Click();
    commands().ExportWaterImageBinClick();
    const std::string ground = ExeDir + "^GroundBmp", water = ExeDir + "^WaterBmp";
    // The comparison includes the order of the calls: the bitmap import starts in the ground
    // folder and the four water commands in the water folder.
    EXPECT_EQ(prompts_.starts, (std::vector<std::string>{ground, water, water, water, water}));
    // With no file chosen, no follow-up dialog may open either, such as the one the water height
    // map export shows once it has a name.
    EXPECT_TRUE(prompts_.dialogs.empty());
}

TEST_F(PictureCommands, TheDemoMapsGroundImageIsMadeByTheEditorAndDrawnByTheGame) {
    // The demo's ground sector file is dropped, so that the game draws the ground image.
    const std::string gbi = ground_gbi_file;
    ASSERT_FALSE(gbi.empty());
    ASSERT_TRUE(grsec_ready());
    commands().DisableG1->trigger();
    EXPECT_FALSE(grsec_ready());
    EXPECT_TRUE(ground_gbi_file.empty());
    commands().RenderTerrain1->trigger();
    ASSERT_NE(U_ground::image256, nullptr);
    const TRect m = map->maprect;
    EXPECT_EQ(U_ground::image256->dx, m.Right - m.Left);
    EXPECT_EQ(U_ground::image256->dy, m.Bottom - m.Top);
    // The game's ground layer over the whole map, from the image.
    const tmapviewrect saved = mvr;
    mvr.x = m.Left;
    mvr.y = m.Top;
    // The view's extents are 16-bit fields, hence the casts.
    mvr.idx = uint16_t(m.Right - m.Left);
    mvr.idy = uint16_t(m.Bottom - m.Top);
    // The layer follows the size in `mvr`, so it is resized after the rectangle is set and before
    // anything is drawn, and once more after the rectangle is restored.
    ground_resize();
    // This is the drawing code's own flag, separate from the editor's `ground_image_mode`.
    U_ground::ground_image_mode = true;
    rectman_reset();
    ground_repaint();
    ground_prepare();
    // The start value and the multiplier are part of the expected result: with any other pair the
    // number at the end of the test no longer fits, even if the picture is the same.
    uint64_t sum = 1469598103934665603ULL;
    std::set<uint16_t> colours;
    for (int32_t y = 0; y < U_ground::layer->dy; ++y) {
        const uint8_t* row = U_ground::layer->surface + ptrdiff_t(y) * U_ground::layer->pitch;
        // Two bytes for each pixel. The loop stops at the visible width and not at the pitch, so
        // padding at the end of a row cannot influence the sum.
        for (int32_t b = 0; b < 2 * U_ground::layer->dx; ++b)
            sum = (sum ^ row[b]) * 1099511628211ULL;
        for (int32_t x = 0; x < U_ground::layer->dx; ++x)
            colours.insert(uint16_t(row[2 * x] | row[2 * x + 1] << 8));
    }
    // Restored before the checks below, so that a failing one does not leave the view spread over
    // the whole map.
    mvr = saved;
    ground_resize();
    // The ground sector file imported again.
    prompts_.file = QString::fromStdString(folder_ / gbi);
    commands().ImportGBI1->trigger();
    EXPECT_TRUE(grsec_ready());
    EXPECT_EQ(ground_gbi_file, gbi);
    // The terrain's shades, not a cleared layer.
    EXPECT_GT(colours.size(), 16u);
    // The layer as the game drew it when this test was written (FNV-1a of its colour bytes), its
    // palettes read in the editor's 5-6-5 from the start.
    EXPECT_EQ(sum, 9431822774852373644ULL);
}

TEST_F(PictureCommands, LeavingDummyGroundModeMakesTheGroundImageTheViewDraws) {
    ASSERT_TRUE(window().IDummyGroundMode->isChecked());
    // Dropped first, so the image found below can only have been made by leaving the dummy mode.
    U_ground::image256.reset();
    window().IDummyGroundMode->trigger();
    EXPECT_TRUE(ground_image_mode);
    EXPECT_FALSE(window().IDummyGroundMode->isChecked());
    ASSERT_NE(U_ground::image256, nullptr);
    // The view's ground is the image's.
    const PLayer view = ground_render_view();
    const TRect m = map->maprect;
    // `mvr` holds map coordinates, while the image starts at the map rectangle's corner. With a
    // view at x 100 and a left edge of 32, the view's first column is column 68 of the image.
    const uint8_t first = U_ground::image256->row(mvr.y - m.Top)[mvr.x - m.Left];
    // The image holds palette indices and the view 16-bit colours, so the index goes through the
    // image palette before the two are compared.
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(view->surface)[0], U_ground::image_palette[first]);
    window().IDummyGroundMode->trigger();
    EXPECT_FALSE(ground_image_mode);
    // "Update Ground When Changed" is ticked at start and switches the image's upkeep.
    ASSERT_TRUE(commands().IUpdateGround->isChecked());
    // Triggered twice: the first shows that the tick reaches the flag, the second puts the global
    // flag back to its starting value.
    commands().IUpdateGround->trigger();
    EXPECT_FALSE(update_ground_when_changed);
    commands().IUpdateGround->trigger();
    EXPECT_TRUE(update_ground_when_changed);
}

TEST_F(PictureCommands, TheGroundImageEndsWithTheEditorThatMadeIt) {
    window().IDummyGroundMode->trigger();
    ASSERT_TRUE(ground_image_mode);
    ASSERT_NE(U_ground::image256, nullptr);
    // Destroying the editor must clear both mode flags and release the image. They are globals, so
    // they would otherwise carry over into the next editor started in this process.
    editor_.reset();
    EXPECT_FALSE(ground_image_mode);
    EXPECT_FALSE(U_ground::ground_image_mode);
    EXPECT_EQ(U_ground::image256, nullptr);
    // The next start draws the dummy ground again.
    ASSERT_NO_FATAL_FAILURE(start_editor(prompts_));
    EXPECT_TRUE(window().IDummyGroundMode->isChecked());
    EXPECT_FALSE(ground_image_mode);
}

TEST_F(PictureCommands, TheGroundBitmapExportedIsImportedBackShiftedByOne) {
    prompts_.on_dialog = [&](QDialog& dialog) {
        auto& d = dynamic_cast<TFExportBmp&>(dialog);
        // Only the folder is given; the export adds the file name "demo.bmp" itself.
        d.EdPath->setText(QString::fromStdString(folder_.Str()));
        return int(QDialog::Accepted);
    };
    // In dummy ground mode the export makes the image and switches image mode off after.
    ASSERT_FALSE(ground_image_mode);
    window().export_commands->ExportGroundBitmap1->trigger();
    EXPECT_FALSE(ground_image_mode);
    ASSERT_NE(U_ground::image256, nullptr);
    const uint8_t before = U_ground::image256->row(40)[50];
    const QImage exported(QString::fromStdString(folder_ / "demo.bmp"));
    ASSERT_EQ(exported.format(), QImage::Format_Indexed8);
    // Every index is expected one higher in the file than in the image; the cast lets 255 wrap to
    // 0.
    EXPECT_EQ(exported.pixelIndex(50, 40), uint8_t(before + 1));
    prompts_.file = QString::fromStdString(folder_ / "demo.bmp");
    commands().IImportBitmaps->trigger();
    // The import takes the indices as they are and does not undo the shift: an index of 7 is
    // exported as 8 and comes back as 8.
    EXPECT_EQ(U_ground::image256->row(40)[50], uint8_t(before + 1));
    // Unlike the export, the import leaves the editor in image mode.
    EXPECT_TRUE(ground_image_mode);
    // Only the file's name is kept, without the folder it was chosen from.
    EXPECT_EQ(ground_bmp_file, "demo.bmp");
    // A picture of another size is ignored.
    save_bmp8(folder_ / "small.bmp", TBmp8{2, 2, {1, 2, 3, 4}, std::vector<uint8_t>(256 * 3, 0)});
    prompts_.file = QString::fromStdString(folder_ / "small.bmp");
    commands().IImportBitmaps->trigger();
    EXPECT_EQ(U_ground::image256->dx, map->maprect.Right - map->maprect.Left);
    // The refusal is silent: the old image stays and no message appears.
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(PictureCommands, WithoutAWaterImageTheDepthBufferSaysSo) {
    // The image is a global and may be left from another test, so it is dropped to reach the error
    // case.
    waterimage.reset();
    commands().Computewaterzbuffer1->trigger();
    EXPECT_EQ(prompts_.messages, (std::vector<std::string>{"Error: no water anim map!"}));
    // A name is supplied, so the absent file below comes from the missing water image and not from
    // a cancelled dialog.
    prompts_.file = QString::fromStdString(folder_ / "none.wi");
    commands().ExportWaterImageBin->trigger();
    EXPECT_FALSE(std::filesystem::exists(folder_ / "none.wi"));
}

TEST_F(PictureCommands, AWaterAnimMapBecomesTheWaterImageSavedAsWi) {
    const TRect m = map->maprect;
    TBmp8 bitmap;
    // The imported picture has the full size of the map; the water image made from it is half as
    // wide.
    bitmap.width = m.Right - m.Left;
    bitmap.height = m.Bottom - m.Top;
    bitmap.index.assign(size_t(bitmap.width) * size_t(bitmap.height), 1);
    bitmap.palette_bgr.assign(256 * 3, 0);
    for (int32_t x = 0; x < 50; ++x)
        bitmap.index[size_t(100) * size_t(bitmap.width) + 10 + size_t(x)] = 20;
    // The mark stands directly left of the run, in column 9. Start marks lie in the range 2 to 9,
    // so 4 is the third of them, which is kind 2 when counted from 0.
    bitmap.index[size_t(100) * size_t(bitmap.width) + 9] = 4; // a wave of kind 2 starts
    save_bmp8(folder_ / "anim.bmp", bitmap);
    prompts_.file = QString::fromStdString(folder_ / "anim.bmp");
    commands().IImportWaterAnimMap->trigger();
    ASSERT_NE(waterimage, nullptr);
    EXPECT_EQ(waterimage->dx, bitmap.width / 2);
    commands().Computewaterzbuffer1->trigger();
    EXPECT_TRUE(prompts_.messages.empty());
    // The name is given without an extension; the export appends ".wi".
    prompts_.file = QString::fromStdString(folder_ / "water");
    commands().ExportWaterImageBin->trigger();
    const std::string b = test::ReadFile(folder_ / "water.wi");
    // Three 4-byte numbers form the header. The check is fatal because the reads below index the
    // string directly.
    ASSERT_GE(b.size(), 12u);
    // Reads a little-endian 32-bit number byte by byte. Each char goes through uint8_t first:
    // where char is signed, a byte of FF would otherwise widen to FFFFFFFF and spoil the higher
    // bits.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
               uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
    };
    const auto width = uint32_t(bitmap.width / 2), height = uint32_t(bitmap.height);
    EXPECT_EQ(u32(0), width);
    EXPECT_EQ(u32(4), height);
    // The bytes in one row: the width is rounded up to an even number of pixels of two bytes each.
    // A width of 101 gives 102 pixels and 204 bytes.
    EXPECT_EQ(u32(8), ((width + 1) & ~1u) * 2);
    // The wave list follows the header and all picture rows, so its place depends on the row
    // length in the file and not on the plain width.
    const size_t waves = 12 + size_t(u32(8)) * height;
    EXPECT_EQ(u32(waves), 1u); // one wave
    // The wave's length, equal to the 50 pixels drawn above; the number after it is the kind.
    EXPECT_EQ(u32(waves + 12), 50u);
    EXPECT_EQ(u32(waves + 16), 2u);
}

TEST_F(PictureCommands, TheWaterHeightMapExportRecomputesTheDepthsAndSavesThePicture) {
    const TRect m = map->maprect;
    // A cleared water image is put in place by hand, at half the map's width, so the export has
    // something to work on without a preceding import.
    waterimage = create_layer((m.Right - m.Left) / 2, m.Bottom - m.Top, "water");
    clear_layer(waterimage.get(), 0);
    prompts_.file = QString::fromStdString(folder_ / "demo_water.bmp");
    prompts_.on_dialog = [&](QDialog& dialog) {
        auto& d = dynamic_cast<TFExpHeight&>(dialog);
        // The water export and the plain height export share this dialog class; the mode decides
        // which of the two panels is shown.
        EXPECT_TRUE(d.WaterImageMode);
        // The timer's handler is called directly, since no event loop runs here to fire it.
        d.TimerTimer();
        // isHidden() looks at the panel's own state. isVisible() would be false for both panels,
        // because the dialog itself is never shown.
        EXPECT_FALSE(d.PLWater->isHidden());
        EXPECT_TRUE(d.PLHeight->isHidden());
        // The picture is still expected on disk although the dialog ends as rejected: this export
        // does not depend on the dialog's result.
        return int(QDialog::Rejected);
    };
    commands().ExportWaterHeightMap1->trigger();
    EXPECT_EQ(prompts_.asked.back(), "Export WaterImage | Bitmaps (*.bmp)");
    const QImage saved(QString::fromStdString(folder_ / "demo_water.bmp"));
    // The saved picture has the map's full width, twice that of the water layer.
    EXPECT_EQ(saved.width(), m.Right - m.Left);
    EXPECT_EQ(saved.height(), m.Bottom - m.Top);
}

TEST_F(PictureCommands, TheHeightMapIsExportedBlurredAndPlainWithTransparentMagenta) {
    prompts_.on_dialog = [&](QDialog& dialog) {
        auto& d = dynamic_cast<TFExpHeight&>(dialog);
        // Set before the handler runs, so that the computation uses it.
        d.blur_passes = 2;
        d.TimerTimer();
        d.EdPath->setText(QString::fromStdString(folder_.Str()));
        // The button has to be enabled once the handler has run, with no further step by the user.
        EXPECT_TRUE(d.BtnExport->isEnabled());
        return int(QDialog::Accepted);
    };
    commands().IExportHeightMap->trigger();
    EXPECT_EQ(prompts_.dialogs, (std::vector<std::string>{"Export Height"}));
    const QImage blurred(QString::fromStdString(folder_ / "demo_heightmap.png"));
    const QImage plain(QString::fromStdString(folder_ / "demo_heightmap_orig.png"));
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(blurred.isNull());
    // The exported picture is 112 pixels narrower than the map rectangle.
    int32_t w = map->maprect.Right - map->maprect.Left - 112;
    EXPECT_EQ(plain.width(), w);
    EXPECT_EQ(blurred.size(), plain.size());
    bool grey = true;
    for (int32_t y = 0; y < plain.height(); ++y)
        for (int32_t x = 0; x < plain.width(); ++x) {
            const QRgb c = plain.pixel(x, y);
            // Keyed-out pixels are skipped, since their colour has no meaning. The result is
            // gathered in one flag so that a wrong picture gives a single failure and not one per
            // pixel.
            if (qAlpha(c) != 0) grey = grey && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
        }
    EXPECT_TRUE(grey);
    // Magenta, where the map leaves the background, is keyed out.
    TBmp24 picture(2, 1);
    // The bytes lie in the order blue, green, red. The first pixel is exact magenta; the second
    // has 254 in blue and must stay opaque, so the key allows no tolerance.
    picture.pixel(0, 0)[0] = 255;
    picture.pixel(0, 0)[2] = 255;
    picture.pixel(1, 0)[0] = 254;
    picture.pixel(1, 0)[2] = 255;
    ASSERT_TRUE(save_png_transparent(picture, QString::fromStdString(folder_ / "key.png"), true));
    const QImage keyed(QString::fromStdString(folder_ / "key.png"));
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(1, 0)), 255);
}

TEST_F(PictureCommands, TheColourMaskIsGeneratedAtTheMapsSize) {
    TFrmColourMask& mask = *commands().FrmColourMask;
    EXPECT_EQ(mask.windowTitle(), " Colour Mask Generator");
    // There is nothing to save until a mask has been generated.
    EXPECT_FALSE(mask.SaveButton->isEnabled());
    mask.GenerateButton->click();
    EXPECT_TRUE(mask.SaveButton->isEnabled());
    EXPECT_EQ(mask.png.width(), map->maprect.Right - map->maprect.Left);
    // The extension is left off here too; the window adds ".png".
    prompts_.file = QString::fromStdString(folder_ / "mask");
    mask.SaveButton->click();
    EXPECT_FALSE(QImage(QString::fromStdString(folder_ / "mask.png")).isNull());
}

TEST_F(PictureCommands, AStrokeDrawnInTheWaveEditorIsKeptInWavesDat) {
    prompts_.on_dialog = [&](QDialog& dialog) {
        auto& w = dynamic_cast<TFrmWater&>(dialog);
        w.prepare();
        EXPECT_EQ(w.ComboBox->currentText(), "None Selected");
        EXPECT_FALSE(w.DeleteAllButton->isEnabled());
        // The window's input is driven by direct calls in widget coordinates. At zoom 2 the point
        // (20, 20) is picture pixel (10, 10).
        w.press(QPoint(20, 20), true);
        // 20 to the right and 6 down: the stroke snaps to the larger direction and becomes
        // horizontal. Without the snap its end would be (20, 13); the saved one is (20, 10).
        w.drag(QPoint(40, 26));
        w.release();
        EXPECT_EQ(w.ComboBox->currentText(), "Wave 1");
        EXPECT_TRUE(w.DeleteWaveButton->isEnabled());
        // Without the colour table beside the program "Save" stops with the file error.
        if (!std::filesystem::exists(folder_ / "water.colortable")) {
            // The link made below stays in the game folder, so this branch runs only the first
            // time the window opens. The second opening finds the colour table and goes straight
            // to the successful save.
            w.Button2->click();
            EXPECT_EQ(prompts_.messages.size(), 1u);
            // rfind() from position 0 tests for a prefix, which leaves the file name in the
            // message free.
            EXPECT_EQ(prompts_.messages.back().rfind("Error: Cannot open file", 0), 0u)
                << prompts_.messages.back();
            // The failed save must not leave a bitmap behind.
            EXPECT_FALSE(std::filesystem::exists(folder_ / "^WaterBmp/Solo/demo.bmp"));
            std::filesystem::create_symlink(test::BuiltGameDir() + "water.colortable",
                                            folder_ / "water.colortable");
        }
        w.Button2->click();
        // The zoom stays within 1..4; the view goes back to the top left at zoom 2.
        w.wheel(true);
        w.wheel(true);
        EXPECT_EQ(w.zoom, 4);
        for (int i = 0; i < 3; ++i)
            w.wheel(false);
        EXPECT_EQ(w.zoom, 1);
        w.wheel(true);
        // Scrolled back to the origin, so that widget and picture coordinates differ only by the
        // zoom again.
        w.Scroll_H->setValue(0);
        w.Scroll_V->setValue(0);
        // Called by hand because no modal loop closes the window. Closing is the step that writes
        // the strokes to the mission's wave file; the value returned below does not do that.
        w.reject();
        return int(QDialog::Rejected);
    };
    // "Save" writes the water bitmap and the water image beside it; without the mission's folder
    // on the disk, closing reports the file error and the window closes all the same.
    commands().IWinWaves->trigger();
    // In order: the missing colour table, the successful save, and the wave file that could not be
    // written on closing.
    ASSERT_EQ(prompts_.messages.size(), 3u);
    EXPECT_EQ(prompts_.messages[1], "Information: Saved To: ^WaterBmp/Solo/demo.wi");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "^WaterBmp/Solo/demo.bmp"));
    ASSERT_NE(waterimage, nullptr);
    EXPECT_EQ(waterimage->dx, (map->maprect.Right - map->maprect.Left) / 2);
    EXPECT_EQ(nproud, 1); // the stroke's wave
    // With the folder in place the window is run again. It starts with no strokes, as the callback
    // checks, because the first run could not store its own.
    std::filesystem::create_directories(mission_folder("demo"));
    prompts_.messages.clear();
    commands().IWinWaves->trigger();
    EXPECT_EQ(prompts_.messages.size(), 1u); // "Saved To:" alone
    const auto waves = load_waves_file(waves_file_path("demo"));
    ASSERT_EQ(waves.size(), 1u);
    // Picture pixels at zoom 2: from (10, 10), 10 pixels right.
    EXPECT_EQ(waves[0].x1, 10);
    EXPECT_EQ(waves[0].y1, 10);
    EXPECT_EQ(waves[0].x2, 20);
    EXPECT_EQ(waves[0].y2, 10);
    EXPECT_EQ(waves[0].number, 1);
}

TEST_F(PictureCommands, TheWaveListKeepsItsSelectionAsStrokesComeAndGo) {
    prompts_.on_dialog = [&](QDialog& dialog) {
        auto& w = dynamic_cast<TFrmWater&>(dialog);
        w.prepare();
        // A click without a drag keeps a stroke of length 0, drawn with the blue square.
        w.press(QPoint(40, 40), true);
        w.release();
        // A fatal assertion cannot be used in a lambda that returns a value, so the failure is
        // recorded by hand and the lambda leaves before `waves[0]` is read.
        if (w.waves.size() != 1u) {
            ADD_FAILURE() << w.waves.size() << " strokes";
            return int(QDialog::Rejected);
        }
        EXPECT_EQ(w.waves[0].x1, w.waves[0].x2);
        EXPECT_EQ(w.waves[0].y1, w.waves[0].y2);
        // `composed` is addressed in picture pixels, like the strokes; the point two pixels in
        // from the start lies inside the square.
        EXPECT_EQ(w.composed.pixelColor(w.waves[0].x1 + 2, w.waves[0].y1 + 2), QColor(0, 0, 255));
        w.press(QPoint(60, 60), true);
        w.drag(QPoint(80, 60));
        w.release();
        w.press(QPoint(60, 80), true);
        w.drag(QPoint(60, 100));
        w.release();
        // A stroke just drawn becomes the selected one.
        EXPECT_EQ(w.ComboBox->currentText(), "Wave 3");
        // The middle stroke deleted: the selection stays at its place, on the stroke behind.
        w.ComboBox->setCurrentIndex(2);
        w.DeleteWaveButton->click();
        EXPECT_EQ(w.ComboBox->currentText(), "Wave 3");
        // The last one deleted: the new last stroke is selected; then none is left.
        w.DeleteWaveButton->click();
        EXPECT_EQ(w.ComboBox->currentText(), "Wave 1");
        w.DeleteWaveButton->click();
        EXPECT_EQ(w.ComboBox->currentText(), "None Selected");
        EXPECT_FALSE(w.DeleteWaveButton->isEnabled());
        EXPECT_FALSE(w.DeleteAllButton->isEnabled());
        // The buttons that move a stroke need a selection as well.
        EXPECT_FALSE(w.IncXButton->isEnabled());
        // After "Delete All Waves" the numbering starts again at 1.
        w.press(QPoint(40, 40), true);
        w.release();
        // Deleting strokes one by one does not reset the numbering, even when the list has become
        // empty: the next one is 4, not 1.
        EXPECT_EQ(w.ComboBox->currentText(), "Wave 4");
        EXPECT_TRUE(w.DeleteAllButton->isEnabled());
        w.DeleteAllButton->click();
        // The entry "None Selected" always remains.
        EXPECT_EQ(w.ComboBox->count(), 1);
        w.press(QPoint(40, 40), true);
        w.release();
        EXPECT_EQ(w.ComboBox->currentText(), "Wave 1");
        w.reject();
        return int(QDialog::Rejected);
    };
    commands().IWinWaves->trigger();
}

TEST_F(PictureCommands, StrokesOfAnyCoordinatesAreShownMovedAndSaved) {
    // A stranger's mission may hold strokes anywhere in the 32-bit range.
    std::filesystem::create_directories(mission_folder("demo"));
    // The fields are x1, y1, x2, y2 and the number. The first stroke has every coordinate at or
    // next to a limit, so a plain addition would overflow; the second carries the highest possible
    // number.
    save_waves_file(waves_file_path("demo"),
                    {{INT32_MAX - 1, INT32_MIN, INT32_MIN, INT32_MAX, 7}, {0, 0, 0, 0, INT32_MAX}});
    std::filesystem::create_symlink(test::BuiltGameDir() + "water.colortable",
                                    folder_ / "water.colortable");
    prompts_.on_dialog = [&](QDialog& dialog) {
        auto& w = dynamic_cast<TFrmWater&>(dialog);
        w.prepare();
        // Loaded strokes are listed, but none is selected on opening.
        EXPECT_EQ(w.ComboBox->currentText(), "None Selected");
        w.ComboBox->setCurrentIndex(1);
        EXPECT_EQ(w.ComboBox->currentText(), "Wave 7");
        // Each end is limited on its own. x1 goes from INT32_MAX - 1 to INT32_MAX and stays there,
        // while x2 goes from INT32_MIN to INT32_MIN + 2, so the stroke changes its length at the
        // limit.
        w.IncXButton->click();
        w.IncXButton->click(); // at the end of the range it stays there
        // This button adds 1 to y: y1 becomes INT32_MIN + 1, and y2 stays at INT32_MAX.
        w.DecYButton->click();
        w.PaintBox1->repaint();
        w.Button2->click();
        // After the highest number of the range the next stroke's number wraps.
        w.press(QPoint(40, 40), true);
        w.release();
        // The new number is one above INT32_MAX, which comes out as INT32_MIN.
        EXPECT_EQ(w.ComboBox->currentText(), "Wave -2147483648");
        w.reject();
        return int(QDialog::Rejected);
    };
    commands().IWinWaves->trigger();
    // Only the save reports something: the mission folder exists, so closing writes the strokes
    // without a message.
    ASSERT_EQ(prompts_.messages.size(), 1u);
    EXPECT_EQ(prompts_.messages[0], "Information: Saved To: ^WaterBmp/Solo/demo.wi");
    const auto waves = load_waves_file(waves_file_path("demo"));
    // The two loaded strokes and the one clicked in the window.
    ASSERT_EQ(waves.size(), 3u);
    EXPECT_EQ(waves[0].x1, INT32_MAX);
    EXPECT_EQ(waves[0].x2, INT32_MIN + 2);
    EXPECT_EQ(waves[0].y1, INT32_MIN + 1);
    EXPECT_EQ(waves[0].y2, INT32_MAX);
}

// Needs no editor and no game folder, hence the plain test: it checks the table file together with
// water_reduce().
TEST(WaterColourTable, TheTableBesideTheProgramsGivesEveryColourOfSaveItsValue) {
    const std::vector<uint8_t> table =
        water_colortable_load(test::BuiltGameDir() + "water.colortable");
    ASSERT_EQ(table.size(), 1024u);
    // White, the water's blue, the strokes' red, then the direction colours by rounded (x, y).
    const uint8_t colours[][3] = {{255, 255, 255}, {0, 0, 255},   {255, 0, 0},     {128, 128, 128},
                                  {128, 128, 0},   {255, 0, 255}, {164, 154, 255}, {0, 255, 255},
                                  {255, 255, 0},   {0, 119, 28},  {0, 255, 0}};
    // One row with one pixel for each colour, so index i of the result belongs to colour i.
    TBmp24 picture(int32_t(std::size(colours)), 1);
    for (size_t i = 0; i < std::size(colours); ++i) {
        uint8_t* p = picture.pixel(int32_t(i), 0);
        // The list above is written red, green, blue, while the picture stores blue first.
        p[0] = colours[i][2];
        p[1] = colours[i][1];
        p[2] = colours[i][0];
    }
    const TBmp8 bitmap = water_reduce(picture, table);
    EXPECT_EQ(bitmap.index[0], 0);
    EXPECT_EQ(bitmap.index[1], 1);
    EXPECT_GE(bitmap.index[2], 16);
    // Strokes may take any value from 16 to 31, so the test holds to the range and not to one
    // number.
    EXPECT_LE(bitmap.index[2], 31);
    std::set<uint8_t> starts;
    for (size_t i = 3; i < std::size(colours); ++i) {
        EXPECT_GE(bitmap.index[i], 2) << i;
        EXPECT_LE(bitmap.index[i], 9) << i;
        starts.insert(bitmap.index[i]);
    }
    // Eight different values within 2 to 9 use up the whole range, so no two directions share a
    // start mark.
    EXPECT_EQ(starts.size(), 8u); // one wave kind per direction
}

TEST_F(PictureCommands, AnOpenedMissionHasItsOwnColourProfileAndANewMapNone) {
    const std::string tinted = "_Skirmish\\Tinted", profile = "begin\r\n ! all 110\r\nend\r\n";
    // Saved first, because the folder the profile goes into has to exist.
    file_save_as(tinted);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the mission is opened. Binary mode keeps the line ends exactly as given, which the
    // later byte comparisons need.
    std::ofstream(mission_folder(tinted) + "colors.txt", std::ios::binary) << profile;
    // The profile is read when a mission is opened; writing the file alone changes nothing in
    // memory.
    editor_open_mission(tinted);
    ASSERT_NE(colorproc_local, nullptr);
    ASSERT_EQ(colorproc_local->rules.size(), 1u);
    EXPECT_EQ(colorproc_local->rules[0].commands[0].param1, 110);
    // A copy carries the profile; the demo has none.
    file_save_copy("_Skirmish\\Copy");
    EXPECT_EQ(test::ReadFile(mission_folder("_Skirmish\\Copy") + "colors.txt"), profile);
    // Opening a mission without a profile must also drop the one of the mission before it.
    editor_open_mission("demo");
    EXPECT_EQ(colorproc_local, nullptr);
    // A new mission made after the tinted one starts with an empty profile of its own.
    editor_open_mission(tinted);
    ASSERT_NE(colorproc_local, nullptr);
    const std::string plain =
        new_mission(TNewMissionKind::skirmish, TWizardCampaign::american, "Plain", 20, 20);
    // The file of a new mission holds no rules, and no profile is set in memory for it.
    EXPECT_EQ(colorproc_local, nullptr);
    EXPECT_EQ(test::ReadFile(mission_folder(plain) + "colors.txt"), "begin\r\nend\r\n");
    // The tinted mission's own file must not be emptied by making the new one.
    EXPECT_EQ(test::ReadFile(mission_folder(tinted) + "colors.txt"), profile);
}

TEST_F(PictureCommands, TheTextWindowSavesNumberedVersions) {
    TFConfigs& configs = *commands().FConfigs;
    configs.EditCurrent->click();
    configs.Memo->setPlainText("begin\n ! all 110\nend");
    // Eleven saves give the versions 00 to 10, which covers the step from a leading zero to two
    // full digits.
    for (int i = 0; i <= 10; ++i)
        configs.SaveBt->click();
    const std::string folder = mission_folder("demo");
    for (const char* v : {"Colors.00", "Colors.01", "Colors.09", "Colors.10"})
        EXPECT_TRUE(std::filesystem::exists(folder + v)) << v;
    EXPECT_TRUE(std::filesystem::exists(folder + "colors.txt"));
    EXPECT_EQ(configs.versions.numbers.size(), 11u);
    // The slider counts positions from 0, so 10 is the last of eleven versions. Here position and
    // version number happen to agree.
    EXPECT_EQ(configs.Sc->value(), 10);
    ASSERT_NE(colorproc_local, nullptr);
    ASSERT_EQ(colorproc_local->rules.size(), 1u);
    EXPECT_EQ(colorproc_local->rules[0].commands[0].param1, 110);
    // An earlier version chosen with the slider becomes colors.txt again.
    configs.Memo->setPlainText("begin\n ! all 90\nend");
    configs.SaveBt->click(); // version 11
    // Position 10 is Colors.10 with the value 110. Choosing it rewrites colors.txt and reloads the
    // profile in memory without a click on save.
    configs.Sc->setValue(10);
    // The text box uses bare line feeds; the file gets carriage returns as well and a line end
    // after the last line.
    EXPECT_EQ(test::ReadFile(folder + "colors.txt"), "begin\r\n ! all 110\r\nend\r\n");
    EXPECT_EQ(colorproc_local->rules[0].commands[0].param1, 110);
    configs.Sc->setValue(11);
    // The last version deleted: the slider goes to the one before it.
    configs.DeleteBt->click();
    EXPECT_FALSE(std::filesystem::exists(folder + "Colors.11"));
    // Twelve versions after the last save, less the one deleted.
    EXPECT_EQ(configs.versions.numbers.size(), 11u);
}

TEST_F(PictureCommands, TheProfileFilesAreFoundWhateverTheCaseOfTheirNames) {
    const std::string folder = mission_folder("demo");
    std::filesystem::create_directories(folder);
    const std::string text = "begin\r\n ! all 120\r\nend\r\n";
    std::ofstream(folder + "COLORS.TXT", std::ios::binary) << text;
    std::ofstream(folder + "COLORS.03", std::ios::binary) << text;
    TFConfigs& configs = *commands().FConfigs;
    configs.EditCurrent->click();
    EXPECT_NE(configs.Memo->toPlainText().indexOf("all 120"), -1);
    // The number comes from the file's ending, 03, while the slider holds the position in the
    // list. With this single version the position is 0.
    EXPECT_EQ(configs.versions.numbers, std::vector<int32_t>{3});
    EXPECT_EQ(configs.Sc->value(), 0);
    // Saved over the profile there is, not beside it.
    configs.Memo->setPlainText("begin\n ! all 90\nend");
    configs.SaveBt->click();
    EXPECT_EQ(test::ReadFile(folder + "COLORS.TXT"), "begin\r\n ! all 90\r\nend\r\n");
    // On a file system that tells upper from lower case, a second file under the usual name would
    // show up here.
    EXPECT_FALSE(std::filesystem::exists(folder + "colors.txt"));
    // The first version chosen again becomes the profile, and is then deleted.
    configs.Sc->setValue(0);
    EXPECT_EQ(test::ReadFile(folder + "COLORS.TXT"), text);
    configs.DeleteBt->click();
    EXPECT_FALSE(std::filesystem::exists(folder + "COLORS.03"));
    // The interactive editor's Load and Delete see the mission's profile; Delete removes it.
    TFConfigsInt& local = *commands().FConfigsInt;
    prompts_.on_dialog = [&](QDialog&) {
        // Shown by the callback itself, as no modal loop does it, so the buttons reflect the files
        // found for this mission.
        local.show();
        EXPECT_TRUE(local.BtnLoad->isEnabled());
        // The prompts answer yes unless told otherwise, so a question asked before deleting does
        // not stop it.
        local.BtnDelete->click();
        local.hide();
        return int(QDialog::Rejected);
    };
    commands().InterConfigsClick();
    EXPECT_FALSE(std::filesystem::exists(folder + "COLORS.TXT"));
}

TEST_F(PictureCommands, TheInteractiveEditorSavesSlotsAndTheMissionProfile) {
    prompts_.on_dialog = [&](QDialog& dialog) {
        // Adding an action opens this dialog from within the editor's window, so the callback is
        // entered again while its outer call is still running.
        if (auto* act = dynamic_cast<TFEdConfAct*>(&dialog)) {
            act->ActCombo->setCurrentIndex(1); // "Brightness"
            act->kind_changed();
            // Each added action therefore starts with the value 120.
            act->bars[0]->setValue(120);
            return int(QDialog::Accepted);
        }
        auto* found = dynamic_cast<TFConfigsInt*>(&dialog);
        if (!found) {
            ADD_FAILURE() << dialog.windowTitle().toStdString();
            return int(QDialog::Rejected);
        }
        TFConfigsInt& c = *found;
        c.show();
        EXPECT_EQ(c.windowTitle(), "Local configs: default");
        c.BtnCondAdd->click();
        // With no commands in the rule list, a condition has nothing to belong to and is refused.
        EXPECT_EQ(prompts_.messages.back(), "Error: Cannot specify a condition for no commands !");
        // The preview makes the working copy the mission profile until it is switched off.
        c.SBPreview->click();
        // The global then points at the window's own copy, not at a duplicate, so edits made
        // during the preview act on the mission profile directly.
        EXPECT_EQ(colorproc_local, c.colorproc_edited.get());
        c.SBPreview->click();
        EXPECT_EQ(colorproc_local, nullptr);
        c.BtnComAdd->click();
        // The entry's text follows its content: "empty" without actions, "conditionless" once it
        // has one.
        EXPECT_EQ(c.LBCommands->item(0)->text(), "empty");
        c.BtnActAdd->click();
        EXPECT_EQ(c.LBCommands->item(0)->text(), "conditionless");
        // A second action, dragged above the first.
        c.BtnActAdd->click();
        EXPECT_EQ(c.SGAction->rowCount(), 2);
        if (c.SGAction->rowCount() != 2) return int(QDialog::Rejected);
        // Both actions were made with 120, so the second gets another value to make the reordering
        // visible.
        c.rule()->commands[1].param1 = 80;
        // The cell rectangles are taken before the drag. They depend on a laid-out table, for
        // which the window is shown at the start.
        const QRect second = c.SGAction->visualItemRect(c.SGAction->item(1, 0));
        const QRect first = c.SGAction->visualItemRect(c.SGAction->item(0, 0));
        c.action_drag_press(second.center());
        // The rows change places during the move itself; no release is needed.
        c.action_drag_move(first.center());
        EXPECT_EQ(c.SGAction->item(0, 1)->text(), "80");
        EXPECT_EQ(c.SGAction->item(1, 1)->text(), "120");
        c.SGAction->selectRow(0);
        // Removes the dragged action with 80, so the files written below hold only the one with
        // 120.
        c.BtnActDel->click();
        EXPECT_EQ(prompts_.questions.back(), "Really delete ?");
        EXPECT_EQ(c.SGAction->rowCount(), 1);
        c.SlotSave(3);
        EXPECT_EQ(prompts_.questions.back(), "Really save to  profile 3 ?");
        c.BtnSave->click();
        EXPECT_EQ(prompts_.questions.back(), "Really save local color profile ?");
        c.hide();
        return int(QDialog::Rejected);
    };
    // The demo has no mission profile (one left by another test of this process is dropped).
    colorproc_local = nullptr;
    commands().IWinInterConfigs->trigger();
    const std::string folder = mission_folder("demo");
    // The slot number becomes part of the file name, beside the mission's own colors.txt.
    EXPECT_TRUE(std::filesystem::exists(folder + "colors3.txt"));
    EXPECT_EQ(test::ReadFile(folder + "colors.txt"), "begin\r\n ! all 120\r\nend\r\n");
    // Saving also makes the profile current in memory, without opening the mission again.
    ASSERT_NE(colorproc_local, nullptr);
    EXPECT_EQ(colorproc_local->rules[0].commands[0].param1, 120);
}

} // namespace
} // namespace kelm
