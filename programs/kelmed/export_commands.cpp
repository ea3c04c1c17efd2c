// The export folder dialog and the picture import and export commands.
#include "programs/kelmed/export_commands.h"

#include "core/diag/exception.h"
#include "editor/background_refresh.h"
#include "editor/bmp_file.h"
#include "editor/draw_switches.h"
#include "editor/editor_drawing.h"
#include "editor/editor_state.h"
#include "editor/env_export.h"
#include "editor/export_folder.h"
#include "editor/tiles_layer.h"
#include "editor/vehicle_images.h"
#include "programs/kelmed/prompts.h"
#include "sail/compiler/driver.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>

namespace kelm {

// Turns menu clicks into picture files, and one picture file back into the map's tiles layer.
// Ground Bitmap, Bitmaps and Map Visual first go through export_folder, which shows the folder
// dialog and makes a file prefix from its path and the mission's name; the other commands ask for
// a file or use a fixed folder. The work itself goes through run, which turns a std::exception
// into a message and lets the command carry on. Two commands switch the ground image mode on for
// their length and put it back afterwards.
TFExportBmp::TFExportBmp(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setWindowTitle("Export BMPs");
    auto* column = new QVBoxLayout(this);
    auto* path_row = new QHBoxLayout;
    path_row->addWidget(new QLabel("Path:", this));
    EdPath = new QLineEdit(this);
    EdPath->setMinimumWidth(320);
    path_row->addWidget(EdPath);
    Button1 = new QPushButton("&Browse", this);
    Button1->setAutoDefault(false);
    path_row->addWidget(Button1);
    column->addLayout(path_row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button2 = new QPushButton("&Export", this);
    Button2->setDefault(true);
    Button3 = new QPushButton("Cancel", this);
    Button3->setAutoDefault(false);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    column->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

void TFExportBmp::Button1Click() {
    const QString folder = prompts_.browse_for_folder(EdPath->text());
    if (!folder.isEmpty()) EdPath->setText(folder);
}

void TFExportBmp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const QSize screen = prompts_.screen_size();
    // Worked out anew at each show from the dialog's current size: 400 pixels wide on a 1920 pixel
    // screen gives x = 760. With an invalid screen size the dialog stays where Qt put it.
    if (screen.isValid()) move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

TExportCommands::TExportCommands(TEditorPrompts& prompts, QWidget* parent)
    : FExportBmp(std::make_unique<TFExportBmp>(prompts, parent)),
      vehicle_images_folder((QCoreApplication::applicationDirPath() + "/img/").toStdString()),
      prompts_(prompts) {}

TExportCommands::~TExportCommands() = default;

// The connections use the menu as their context and hold this object's address, so this object
// must live as long as `files`. The submenus are children of `files`, which deletes them.
void TExportCommands::add_to(QMenu* files, QAction* before) {
    MenuImport = new QMenu("&Import", files);
    TilesLayer1 = MenuImport->addAction("Tiles Layer");
    QObject::connect(TilesLayer1, &QAction::triggered, files, [this] { ilesLayer1Click(); });
    MenuExport = new QMenu("&Export", files);
    ExportGroundBitmap1 = MenuExport->addAction("Ground B&itmap");
    QObject::connect(ExportGroundBitmap1, &QAction::triggered, files,
                     [this] { ExportGroundBitmap1Click(); });
    IExportBitmaps = MenuExport->addAction("&Bitmaps");
    QObject::connect(IExportBitmaps, &QAction::triggered, files, [this] { IExportBitmapsClick(); });
    ExportGroundEnv = MenuExport->addAction("Ground Env");
    QObject::connect(ExportGroundEnv, &QAction::triggered, files,
                     [this] { ExportGroundEnvClick(); });
    xxxx1 = MenuExport->addAction("Map Visual");
    QObject::connect(xxxx1, &QAction::triggered, files, [this] { xxxx1Click(); });
    exportvehicles1 = MenuExport->addAction("Vehicles");
    QObject::connect(exportvehicles1, &QAction::triggered, files,
                     [this] { exportvehicles1Click(); });
    // Each insert lands directly before the same action, so Import, Export and the separator end
    // up in this order.
    files->insertMenu(before, MenuImport);
    files->insertMenu(before, MenuExport);
    files->insertSeparator(before);
    QObject::connect(files, &QMenu::aboutToShow, files, [this] {
        const bool open = !mission_name.empty();
        MenuImport->setEnabled(open);
        MenuExport->setEnabled(open);
    });
}

// `what` heads the message, as in "Vehicles: " and the exception's text. A throw skips the rest of
// `steps` but not the caller, so work that must follow a failure too belongs after the call to
// run.
void TExportCommands::run(const char* what, const std::function<void()>& steps) {
    try {
        steps();
    } catch (const std::exception& e) {
        prompts_.message("Error", QString("%1: %2").arg(what, e.what()));
    }
}

// `prefix` is set only when the result is true. When export_prefix throws, run shows the message
// and `made` stays false, which tells the command to stop.
bool TExportCommands::export_folder(std::string& prefix) {
    FExportBmp->EdPath->setText(QString::fromStdString(export_bitmaps_path));
    if (prompts_.run_dialog(*FExportBmp) != QDialog::Accepted) return false;
    bool made = false;
    run("Export", [&] {
        prefix = export_prefix(FExportBmp->EdPath->text().toStdString(), mission_name);
        made = true;
    });
    return made;
}

void TExportCommands::ilesLayer1Click() {
    const QString file =
        prompts_.choose_open_file("Tiles Layer", "Portable Network Graphics (*.png)");
    if (file.isEmpty()) return;
    run("Tiles Layer", [&] {
        // BGR888 gives three bytes per pixel in blue, green, red order whatever the file's format,
        // which the byte copy below relies on. An unreadable file gives a null image that stays
        // null when converted, so one check covers both.
        const QImage image = QImage(file).convertToFormat(QImage::Format_BGR888);
        if (image.isNull()) throw Exception("Cannot read the picture " + file.toStdString());
        TBmp24 picture(image.width(), image.height());
        // Copied row by row because QImage pads its scan lines to a multiple of four bytes: 5
        // pixels are 15 bytes of colour in a 16 byte line.
        for (int32_t y = 0; y < picture.height; ++y)
            std::copy_n(image.constScanLine(y), size_t(picture.width) * 3, picture.pixel(0, y));
        tiles_layer_from_png(picture);
        draw_repaint();
    });
}

void TExportCommands::ExportGroundBitmap1Click() {
    std::string prefix;
    if (!export_folder(prefix)) return;
    // In dummy ground mode the image mode is on for the export's length.
    const bool dummy = !ground_image_mode;
    if (dummy) ground_set_image_mode(true);
    run("Ground Bitmap", [&] { export_ground_image256(prefix + ".bmp"); });
    // Reached after a failed export as well, since run has caught the exception. If the image mode
    // was on already, neither switch is made.
    if (dummy) ground_set_image_mode(false);
}

void TExportCommands::IExportBitmapsClick() {
    std::string prefix;
    if (!export_folder(prefix)) return;
    const bool dummy = !ground_image_mode;
    if (dummy) ground_set_image_mode(true);
    // Each picture is made even when one before it fails.
    run("Bitmaps", [&] { export_ground_bitmap(prefix + ".bmp"); });
    // With the prefix "out/map" the three files are out/map.bmp, out/map_obj.bmp and
    // out/map_info.bmp.
    run("Bitmaps", [&] { export_objects_bitmap(prefix + "_obj.bmp"); });
    run("Bitmaps", [&] { export_info_bitmap(prefix + "_info.bmp"); });
    draw_repaint();
    if (dummy) ground_set_image_mode(false);
}

void TExportCommands::ExportGroundEnvClick() {
    const QString file = prompts_.choose_save_file("Export Ground Env", "Bitmaps (*.bmp)");
    if (file.isEmpty()) return;
    run("Ground Env", [&] { export_ground_env(file.toStdString()); });
}

void TExportCommands::xxxx1Click() {
    std::string prefix;
    if (!export_folder(prefix)) return;
    run("Map Visual", [&] { export_map_visual(prefix + "_all_layers.bmp"); });
}

void TExportCommands::exportvehicles1Click() {
    run("Vehicles", [&] { export_vehicle_images(vehicle_images_folder); });
}

} // namespace kelm
