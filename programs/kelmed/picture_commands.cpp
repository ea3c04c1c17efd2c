// The picture commands, the height export dialog and the colour mask window.
#include "programs/kelmed/picture_commands.h"

#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/diag/exception.h"
#include "drawing/ground_layer.h"
#include "editor/background_refresh.h"
#include "editor/colour_mask.h"
#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/export_folder.h"
#include "editor/ground_image.h"
#include "editor/height_export.h"
#include "editor/water_editor.h"
#include "map/hex_map.h"
#include "programs/kelmed/colour_profile_windows.h"
#include "programs/kelmed/export_commands.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/tool_windows.h"
#include "programs/kelmed/wave_editor.h"
#include "sail/compiler/driver.h"
#include "session/mission/map_stream.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace kelm {

// Converts pictures between Qt's images and the editor's bitmaps, and gives the menus their
// commands for importing, exporting and recomputing ground, water and height pictures. The
// constructor of TPictureCommands hangs the commands on the window's existing menus; the handlers
// mostly ask for a file, work inside run(), which turns exceptions into messages, and repaint the
// map. Height and water exports go through TFExpHeight: the command sets its mode flags, runs it,
// and takes the finished pictures from its fields. The dialog renders from a timer after it is
// shown, so the flags must be set before that.
QImage qimage_from_bmp24(const TBmp24& picture) {
    QImage image(picture.width, picture.height, QImage::Format_BGR888);
    // QImage pads each scan line to a multiple of 4 bytes while `bgr` is packed, so the rows are
    // copied one at a time. At a width of 5 a row has 15 bytes here and 16 in the image; one
    // single copy would shear the picture.
    for (int32_t y = 0; y < picture.height; ++y)
        std::copy_n(picture.bgr.data() + size_t(y) * size_t(picture.width) * 3,
                    size_t(picture.width) * 3, image.scanLine(y));
    return image;
}

// The conversion comes first, so the input may have another pixel format; after it each row has 3
// bytes per pixel in the bitmap's own order.
TBmp24 bmp24_from_qimage(const QImage& image) {
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    TBmp24 picture(bgr.width(), bgr.height());
    for (int32_t y = 0; y < picture.height; ++y)
        std::copy_n(bgr.constScanLine(y), size_t(picture.width) * 3, picture.pixel(0, y));
    return picture;
}

// Asks the game's file lookup first and lets Qt open the path itself when that finds nothing or
// the bytes cannot be decoded. If both fail the result is a null image, which the callers have to
// test for.
QImage load_picture(const QString& file) {
    const auto bytes = GamePakGetMemAndReadFile(file.toStdString());
    if (bytes) {
        QImage image;
        if (image.loadFromData(bytes->data(), int(bytes->size()))) return image;
    }
    return QImage(file);
}

// Takes the indices as they are, without converting colours, because they carry the meaning for
// the importers. A refused image, including a null one, returns false and leaves `picture`
// untouched.
bool bmp8_from_qimage(const QImage& image, TBmp8& picture) {
    if (image.format() != QImage::Format_Indexed8 || image.colorCount() > 256) return false;
    picture.width = image.width();
    picture.height = image.height();
    picture.index.resize(size_t(picture.width) * size_t(picture.height));
    for (int32_t y = 0; y < picture.height; ++y)
        std::copy_n(image.constScanLine(y), picture.width,
                    picture.index.data() + size_t(y) * size_t(picture.width));
    // The palette gets its full 256 entries, black to begin with, so an index beyond the image's
    // own colour table still finds an entry. An image with 16 colours fills bytes 0 to 47 and
    // leaves the rest 0.
    picture.palette_bgr.assign(256 * 3, 0);
    for (int32_t i = 0; i < image.colorCount(); ++i) {
        const QRgb c = image.color(i);
        picture.palette_bgr[size_t(i) * 3] = uint8_t(qBlue(c));
        picture.palette_bgr[size_t(i) * 3 + 1] = uint8_t(qGreen(c));
        picture.palette_bgr[size_t(i) * 3 + 2] = uint8_t(qRed(c));
    }
    return true;
}

bool save_png_transparent(const TBmp24& picture, const QString& file, bool key) {
    QImage image = qimage_from_bmp24(picture);
    if (key) {
        // The format needs an alpha channel for transparency, and its 32-bit pixels allow the rows
        // to be read as QRgb.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int32_t y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The mask drops the alpha byte, so an opaque fuchsia pixel 0xFFFF00FF compares as
            // 0xFF00FF. Only the exact colour is keyed; a shade one step off stays opaque.
            for (int32_t x = 0; x < image.width(); ++x)
                if ((row[x] & 0xFFFFFF) == 0xFF00FF) row[x] = qRgba(255, 0, 255, 0);
        }
    }
    return image.save(file, "PNG");
}

namespace {

// The folder a picture file dialog opens in: the relative folder as the path resolver gives
// it, found nowhere it stands beside the program.
QString dialog_folder(const std::string& folder) {
    const std::string resolved = GamePakGetAbsoluteName(folder);
    return QString::fromStdString(
        QFileInfo(QString::fromStdString(resolved)).isAbsolute() ? resolved : ExeDir + resolved);
}

void show_picture(QLabel* label, const TBmp24& picture) {
    label->setPixmap(QPixmap::fromImage(qimage_from_bmp24(picture)));
    // No layout manages the label, so it has to be given the picture's size by hand.
    label->resize(label->pixmap().size());
}

} // namespace

TFExpHeight::TFExpHeight(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle("Export Height");
    auto* column = new QVBoxLayout(this);
    // The dialog has two button panels, one with the path and export controls and one with a lone
    // Cancel. TimerTimer shows the one that fits the mode.
    PLHeight = new QWidget(this);
    auto* row = new QHBoxLayout(PLHeight);
    row->addWidget(new QLabel("Path:", PLHeight));
    EdPath = new QLineEdit(PLHeight);
    row->addWidget(EdPath, 1);
    BtnBrowse = new QPushButton("&Browse", PLHeight);
    // Otherwise Browse would take over the Enter key from Export when it has the focus. The same
    // holds for Cancel below.
    BtnBrowse->setAutoDefault(false);
    row->addWidget(BtnBrowse);
    BtnExport = new QPushButton("&Export", PLHeight);
    BtnExport->setDefault(true);
    BtnExport->setEnabled(false);
    row->addWidget(BtnExport);
    BtnCancel = new QPushButton("Cancel", PLHeight);
    BtnCancel->setAutoDefault(false);
    row->addWidget(BtnCancel);
    column->addWidget(PLHeight);
    PLWater = new QWidget(this);
    auto* water_row = new QHBoxLayout(PLWater);
    water_row->addStretch();
    auto* water_cancel = new QPushButton("Cancel", PLWater);
    water_row->addWidget(water_cancel);
    PLWater->hide();
    column->addWidget(PLWater);
    ScrollBox = new QScrollArea(this);
    auto* holder = new QWidget;
    Image1 = new QLabel(holder);
    Image2 = new QLabel(holder);
    Image2->hide();
    ScrollBox->setWidget(holder);
    column->addWidget(ScrollBox, 1);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setRange(0, 100);
    ProgressBar->hide();
    column->addWidget(ProgressBar);
    Timer = new QTimer(this);
    // The delay lets the window appear before the long rendering begins. TimerTimer stops the
    // timer, so it fires once per showing.
    Timer->setInterval(500);
    resize(640, 480);
    connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
    connect(BtnExport, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(water_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Export is available just while the field names an existing folder. This also covers the path
    // that height_export fills in before showing the dialog.
    connect(EdPath, &QLineEdit::textChanged, this, [this](const QString& text) {
        BtnExport->setEnabled(!text.isEmpty() && QFileInfo(text).isDir());
    });
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

void TFExpHeight::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Timer->start();
}

void TFExpHeight::BtnBrowseClick() {
    const QString folder = prompts_.browse_for_folder(EdPath->text());
    if (!folder.isEmpty()) EdPath->setText(folder);
    // Setting the same text again sends no textChanged, yet the folder may have come or gone on
    // disk meanwhile, so the test is repeated here.
    BtnExport->setEnabled(!EdPath->text().isEmpty() && QFileInfo(EdPath->text()).isDir());
}

// Called back by blur_bitmap. `pass` counts from 1, and `tiles` and `passes` must be above 0
// because they divide. With 50 tiles and 4 passes, 25 tiles finished in pass 3 give (25 + 100) /
// 200, which is 62.5 and is cut to 62.
void TFExpHeight::blur_progress(int32_t finished, int32_t tiles, int32_t pass, int32_t passes) {
    const auto percent =
        int32_t(std::trunc(double(finished + tiles * (pass - 1)) / double(tiles * passes) * 100));
    // The bar is redrawn when the whole percentage changes, not for each tile.
    if (percent != ProgressBar->value() || ProgressBar->maximum() != 100) {
        ProgressBar->setMaximum(100);
        ProgressBar->setValue(percent);
        ProgressBar->repaint();
    }
    // Keeps the window responding during the blur. Clicks are handled here as well, so the dialog
    // may be closed while TimerTimer is still at work.
    QApplication::processEvents();
}

// Makes the pictures for one showing. WaterImageMode is tested first and wins over
// WaterHeightMode; with neither set, the ordinary height map is made. Without a map the dialog
// stays empty.
void TFExpHeight::TimerTimer() {
    Timer->stop();
    if (!map) return;
    if (WaterImageMode) {
        PLWater->show();
        PLHeight->hide();
        picture1 =
            TBmp24(map->maprect.Right - map->maprect.Left, map->maprect.Bottom - map->maprect.Top);
        recompute_water_image_depths();
        show_picture(Image1, picture1);
        if (!WaterImageFile.isEmpty()) qimage_from_bmp24(picture1).save(WaterImageFile, "BMP");
        return;
    }
    PLHeight->show();
    PLWater->hide();
    int32_t width = 0, height = 0;
    height_map_size(width, height);
    TBmp24 bitmap(width, height);
    // Each step of 3 bytes is one pixel. Pixels that the rendering leaves alone keep this
    // background, and in the height map it is the very fuchsia that save_png_transparent turns
    // transparent.
    for (size_t p = 0; p < bitmap.bgr.size(); p += 3) {
        // Fuchsia under the height map, black under the water height map.
        bitmap.bgr[p] = WaterHeightMode ? 0 : 255;
        bitmap.bgr[p + 1] = 0;
        bitmap.bgr[p + 2] = WaterHeightMode ? 0 : 255;
    }
    if (WaterHeightMode)
        render_water_height_map(bitmap.bgr.data(), width, height);
    else
        render_height_map(bitmap.bgr.data(), width, height);
    // Copied before the blur changes `bitmap`: picture2 is the sharp version, which height_export
    // writes as "_orig.png", and picture1 becomes the blurred one.
    picture2 = bitmap;
    show_picture(Image1, bitmap);
    // Gets the sharp picture onto the screen before the blur starts.
    QApplication::processEvents();
    ProgressBar->setValue(0);
    ProgressBar->show();
    blur_bitmap(bitmap, blur_passes,
                [this](int32_t f, int32_t t, int32_t p, int32_t n) { blur_progress(f, t, p, n); });
    ProgressBar->hide();
    // `bitmap` is given up here to spare a copy, so what follows must use picture1.
    picture1 = std::move(bitmap);
    show_picture(Image1, picture1);
}

TFrmColourMask::TFrmColourMask(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle(" Colour Mask Generator");
    resize(1088, 563);
    auto* row = new QHBoxLayout(this);
    ScrollBox = new QScrollArea(this);
    ColourMask = new QLabel;
    ScrollBox->setWidget(ColourMask);
    row->addWidget(ScrollBox, 1);
    auto* side = new QVBoxLayout;
    auto* settings = new QGroupBox(" Settings ", this);
    auto* checks = new QVBoxLayout(settings);
    UseSlopeCheck = new QCheckBox("Use Slope Direction", settings);
    UseSlopeCheck->setChecked(true);
    FillHexCheck = new QCheckBox("Fill Hex's", settings);
    FillHexCheck->setChecked(true);
    checks->addWidget(UseSlopeCheck);
    checks->addWidget(FillHexCheck);
    side->addWidget(settings);
    GenerateButton = new QPushButton("Generate", this);
    SaveButton = new QPushButton("Save", this);
    // There is nothing to save until a mask has been generated once.
    SaveButton->setEnabled(false);
    CloseButton = new QPushButton("Close", this);
    side->addWidget(GenerateButton);
    side->addWidget(SaveButton);
    side->addStretch();
    side->addWidget(CloseButton);
    row->addLayout(side);
    connect(GenerateButton, &QPushButton::clicked, this, [this] { GenerateButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

// When generating fails, the previous mask, its display and the state of the Save button all stay
// as they were. The slope box goes in inverted: ticked, it passes false as the first argument.
void TFrmColourMask::GenerateButtonClick() {
    try {
        png = qimage_from_bmp24(
            generate_colour_mask(!UseSlopeCheck->isChecked(), FillHexCheck->isChecked()));
    } catch (const std::exception& e) {
        prompts_.message("Error", e.what());
        return;
    }
    ColourMask->setPixmap(QPixmap::fromImage(png));
    ColourMask->resize(png.size());
    SaveButton->setEnabled(true);
}

void TFrmColourMask::SaveButtonClick() {
    QString file = prompts_.choose_save_file("Save", "PNG (*.png)");
    if (file.isEmpty()) return;
    // Just a missing suffix is completed. The data is written as PNG whatever the suffix says.
    if (QFileInfo(file).suffix().isEmpty()) file += ".png";
    if (!png.save(file, "PNG")) prompts_.message("Error", "Cannot write " + file);
}

// The window's View menu and tool bar panel are used without a test and must exist by now. The
// Import, Export, Modify and Windows menus are tested, and their items are left out when the
// object owning the menu has not been built, so those objects have to come first.
TPictureCommands::TPictureCommands(TFEdMain& window, TEditorPrompts& prompts)
    : window_(window), prompts_(prompts) {
    FExpHeight = std::make_unique<TFExpHeight>(prompts, &window);
    FrmColourMask = std::make_unique<TFrmColourMask>(prompts, &window);
    FrmWater = std::make_unique<TFrmWater>(prompts, &window);
    // The wave window can start the same computation as the menu item, with the same message and
    // repaint.
    FrmWater->compute_water_zbuffer = [this] { Computewaterzbuffer1Click(); };
    FConfigs = std::make_unique<TFConfigs>(prompts, &window);
    FConfigsInt = std::make_unique<TFConfigsInt>(prompts, &window);
    // Each handler keeps this object's `this`, so the object has to live for as long as the menu
    // items can be triggered.
    auto add = [&window](QMenu* menu, const char* caption, std::function<void()> click) {
        QAction* a = menu->addAction(caption);
        QObject::connect(a, &QAction::triggered, &window, [click = std::move(click)] { click(); });
        return a;
    };
    if (QMenu* import = window.export_commands ? window.export_commands->MenuImport : nullptr) {
        IImportBitmaps = add(import, "Bit&maps", [this] { IImportBitmapsClick(); });
        IImportWaterHeightMap =
            add(import, "W&ater Height Map", [this] { IImportWaterHeightMapClick(); });
        IImportWaterAnimMap = add(import, "Water Anim Map", [this] { IImportWaterAnimMapClick(); });
        ImportGBI1 = add(import, "Ground Bitmap Image (GBI)", [this] { ImportGBI1Click(); });
    }
    if (QMenu* exports = window.export_commands ? window.export_commands->MenuExport : nullptr) {
        ExportWaterHeightMap1 =
            add(exports, "&Water Height Map", [this] { ExportWaterHeightMap1Click(); });
        WaterHeightMapQVHeightmap1 = add(exports, "Water Height Map (QV_Heightmap)",
                                         [this] { WaterHeightMapQVHeightmap1Click(); });
        IExportHeightMap = add(exports, "&Height Map", [this] { IExportHeightMapClick(); });
        ExportWaterImageBin =
            add(exports, "Water Image as bin", [this] { ExportWaterImageBinClick(); });
        ColourMapWIP1 = add(exports, "Colour Mask", [this] { ColourMapWIP1Click(); });
    }
    if (QMenu* modify = window.map_tools ? window.map_tools->MenuModify : nullptr) {
        Computewaterzbuffer1 =
            add(modify, "Compute water zbuffer", [this] { Computewaterzbuffer1Click(); });
        ReCreateGroundImage1 =
            add(modify, "Re-Create Ground Image", [this] { ReCreateGroundImage1Click(); });
    }
    IUpdateGround = window.MenuView->addAction("Update Ground When Changed");
    IUpdateGround->setCheckable(true);
    IUpdateGround->setChecked(update_ground_when_changed);
    // The signal is `triggered`, which answers to the user's action and not to the setChecked call
    // above; its argument is the new state of the mark.
    QObject::connect(IUpdateGround, &QAction::triggered, &window,
                     [](bool checked) { update_ground_when_changed = checked; });
    RenderTerrain1 =
        add(window.MenuView, "&Render Terrain", [this] { ReCreateGroundImage1Click(); });
    // The tool bar's button beside the grid button runs the item.
    window.RenderTerrainButton = new QToolButton(window.Panel10);
    window.RenderTerrainButton->setText("Render");
    window.RenderTerrainButton->setToolTip("Render Terrain");
    window.Panel10->addWidget(window.RenderTerrainButton);
    // The button triggers the menu item instead of calling the handler, so disabling the item
    // stops the button too.
    QObject::connect(window.RenderTerrainButton, &QToolButton::clicked, RenderTerrain1,
                     &QAction::trigger);
    DisableG1 = add(window.MenuView, "Disable GBI", [this] { DisableG1Click(); });
    if (QMenu* windows = window.tool_windows ? window.tool_windows->MenuWindows : nullptr) {
        IWinWaves = add(windows, "Wave Editor", [this] { WaveEditorClick(); });
        IWinInterConfigs = add(windows, "Inter. configs Visible", [this] { InterConfigsClick(); });
        // The text window's item is kept for its mark, out of sight and without a shortcut.
        IWinConfigs = windows->addAction("&Configs Visible");
        IWinConfigs->setCheckable(true);
        IWinConfigs->setChecked(window.window_marks.configs);
        IWinConfigs->setVisible(false);
    }
}

// Defaulted here, where the window classes held by unique_ptr are complete types, as deleting them
// requires.
TPictureCommands::~TPictureCommands() = default;

// Runs a command's steps and shows an exception as "<what>: <reason>". It does not pass the
// failure on, so code after the call runs either way, and changes made before the exception stay.
void TPictureCommands::run(const char* what, const std::function<void()>& steps) {
    try {
        steps();
    } catch (const std::exception& e) {
        prompts_.message("Error", QString("%1: %2").arg(what, e.what()));
    }
}

// The editor's own drawing is refreshed first; update() then merely queues the widget's paint
// event for the event loop.
void TPictureCommands::repaint() {
    draw_repaint();
    window_.GameImage->update();
}

void TPictureCommands::IImportBitmapsClick() {
    import_title = "Import Ground BMP";
    const QString file = prompts_.choose_open_file(import_title, "Bitmaps, LayerImage (*.bmp *.li)",
                                                   dialog_folder("^GroundBmp"));
    if (file.isEmpty()) return;
    run("Import Ground BMP", [&] {
        // Only an 8-bit picture of the map's exact size is taken; anything else changes nothing.
        TBmp8 picture;
        if (bmp8_from_qimage(load_picture(file), picture)) {
            // The name is remembered after a successful load, so a refused picture does not
            // replace the name of the one in use. The folder is dropped.
            if (ground_image_load(picture))
                ground_bmp_file = QFileInfo(file).fileName().toStdString();
        }
    });
    repaint();
}

void TPictureCommands::IImportWaterHeightMapClick() {
    import_title = "Import Water Height Map";
    const QString file = prompts_.choose_open_file(import_title, "Bitmaps, LayerImage (*.bmp *.li)",
                                                   dialog_folder("^WaterBmp"));
    if (file.isEmpty()) return;
    run("Import Water Height Map", [&] {
        // Brings the picture to 16 bits per pixel in 5-6-5 form, which the copy below reads as
        // uint16_t.
        const QImage image = load_picture(file).convertToFormat(QImage::Format_RGB16);
        // A null image stays null through the conversion, so one test covers both the reading and
        // the converting.
        if (image.isNull()) throw Exception("Cannot read the picture " + file.toStdString());
        TEdBitmap bitmap(image.width(), image.height(), true);
        // Copied by rows because of the padding in QImage: a width of 5 takes 10 bytes of pixels
        // but 12 bytes of scan line.
        for (int32_t y = 0; y < bitmap.height; ++y)
            std::copy_n(reinterpret_cast<const uint16_t*>(image.constScanLine(y)), bitmap.width,
                        bitmap.row(y));
        waterimage_load_bitmap(bitmap);
        water_image_bin_file = QFileInfo(file).fileName().toStdString();
    });
    // The depths depend on the water image, so they are computed anew after the import, and that
    // call also repaints. It runs after a failed import too, since run() has dealt with the
    // exception.
    Computewaterzbuffer1Click();
}

void TPictureCommands::IImportWaterAnimMapClick() {
    const QString file = prompts_.choose_open_file(import_title, "Bitmaps, LayerImage (*.bmp *.li)",
                                                   dialog_folder("^WaterBmp"));
    if (!file.isEmpty())
        run("Water Anim Map", [&] {
            // Other pixel formats are ignored.
            TBmp8 bitmap;
            if (bmp8_from_qimage(load_picture(file), bitmap)) water_load_image(bitmap);
        });
    repaint();
}

void TPictureCommands::ImportGBI1Click() {
    const QString file =
        prompts_.choose_open_file("Ground Bitmap Image", "Ground Bitmap Image (*.gbi)");
    if (file.isEmpty()) return;
    // Only the bare name is kept and loaded from the groundbi folder: choosing "hills.gbi" loads
    // "groundbi\hills.gbi", whichever folder it was picked in.
    ground_gbi_file = QFileInfo(file).fileName().toStdString();
    run("Ground Bitmap Image", [] { ground_gbi_load("groundbi\\" + ground_gbi_file); });
    repaint();
}

void TPictureCommands::ExportWaterHeightMap1Click() {
    QString file = prompts_.choose_save_file("Export WaterImage", "Bitmaps (*.bmp)",
                                             dialog_folder("^WaterBmp"));
    if (file.isEmpty()) return;
    // The dialog's timer reads these fields, so they must be set before it runs. The mode is
    // switched off again afterwards.
    FExpHeight->WaterImageMode = true;
    FExpHeight->WaterHeightMode = false;
    FExpHeight->WaterImageFile = file;
    prompts_.run_dialog(*FExpHeight);
    FExpHeight->WaterImageMode = false;
    if (!qimage_from_bmp24(FExpHeight->picture1).save(file, "BMP"))
        prompts_.message("Error", "Cannot write " + file);
    FExpHeight->picture1 = TBmp24();
}

// Shared by the two height map commands; `water` selects both the rendering and the file name.
// Nothing is written unless the dialog is accepted with Export.
void TPictureCommands::height_export(bool water) {
    FExpHeight->WaterImageMode = false;
    FExpHeight->WaterHeightMode = water;
    // Filling the field fires its textChanged handler, which enables Export if the remembered
    // folder still exists.
    FExpHeight->EdPath->setText(QString::fromStdString(export_bitmaps_path));
    if (prompts_.run_dialog(*FExpHeight) != QDialog::Accepted) return;
    run("Export Height", [&] {
        const std::string prefix =
            export_prefix(FExpHeight->EdPath->text().toStdString(), mission_name);
        const QString name =
            QString::fromStdString(prefix + (water ? "_heightmap_water.png" : "_heightmap.png"));
        QString orig = name;
        // Replaces the last 4 characters, ".png", so "<prefix>_heightmap.png" becomes
        // "<prefix>_heightmap_orig.png".
        orig.replace(orig.size() - 4, 4, "_orig.png");
        // The blurred picture goes first; if it cannot be written, the sharp one is not tried.
        if (!save_png_transparent(FExpHeight->picture1, name, true) ||
            !save_png_transparent(FExpHeight->picture2, orig, true))
            throw Exception("Cannot write " + name.toStdString());
    });
    FExpHeight->picture1 = TBmp24();
}

void TPictureCommands::WaterHeightMapQVHeightmap1Click() {
    height_export(true);
}

void TPictureCommands::IExportHeightMapClick() {
    height_export(false);
}

void TPictureCommands::ExportWaterImageBinClick() {
    QString file = prompts_.choose_save_file("Dump Water Image as BIN", "Water Image (*.wi)",
                                             dialog_folder("^WaterBmp"));
    if (file.isEmpty()) return;
    if (QFileInfo(file).suffix().isEmpty()) file += ".wi";
    run("Dump Water Image as BIN", [&] { waterimage_save(file.toStdString()); });
}

void TPictureCommands::ColourMapWIP1Click() {
    prompts_.run_dialog(*FrmColourMask);
}

// Shared by the menu item, the wave window and the water height import. When the computation
// reports failure the user gets the message and the map is not repainted.
void TPictureCommands::Computewaterzbuffer1Click() {
    if (!compute_water_zbuffer()) {
        prompts_.message("Error", "no water anim map!");
        return;
    }
    repaint();
}

void TPictureCommands::ReCreateGroundImage1Click() {
    run("Ground Image", [] {
        ground_create_image256();
        // Set after the image has been made: if that throws, the flag keeps its value.
        U_ground::ground_layer_dummy_bitmap = true;
    });
    repaint();
}

void TPictureCommands::DisableG1Click() {
    ground_gbi_unload();
    // The remembered name goes together with the image, so it does not name a picture that is no
    // longer loaded.
    ground_gbi_file.clear();
    repaint();
}

void TPictureCommands::WaveEditorClick() {
    prompts_.run_dialog(*FrmWater);
    // Repaints however the window was closed, as edits may have been made in it.
    repaint();
}

void TPictureCommands::InterConfigsClick() {
    prompts_.run_dialog(*FConfigsInt);
}

void TPictureCommands::mission_loaded() {
    // click() both clears the tick and sends `clicked`, so a handler attached to that signal runs;
    // setChecked(false) would not send it. An unticked box is left alone, because a click would
    // tick it.
    if (FConfigs->EditCurrent->isChecked()) FConfigs->EditCurrent->click();
}

// The item exists only if the Windows menu did when the commands were built, hence the null test.
// show() returns at once, unlike the run_dialog calls above.
void TPictureCommands::show_configs_if_marked() {
    if (IWinConfigs && IWinConfigs->isChecked()) FConfigs->show();
}

} // namespace kelm
