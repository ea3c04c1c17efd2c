// The vehicle page's preview of the chosen vehicle and its portrait exports: "Save Image" for
// the chosen parts, "Save Images" for every combination of the lists, and the "Test" series with
// chosen parts left out.
#include "core/archive/active_folders.h"
#include "core/archive/pak_globals.h"
#include "pictures/colour_formats.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/rule_lookups.h"
#include "rules/vehicle_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <filesystem>

namespace kelm {

namespace {

// A portrait as a PNG: fuchsia becomes fully transparent black, every other pixel opaque.
bool write_portrait_png(const std::string& path, const TBmp24& picture) {
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int32_t y = 0; y < picture.height; ++y)
        for (int32_t x = 0; x < picture.width; ++x) {
            // Rows are packed at three bytes a pixel with no padding between them: in a picture
            // 200 wide, pixel (5, 2) starts at byte (2 * 200 + 5) * 3 = 1215.
            const uint8_t* p =
                picture.bgr.data() + (size_t(y) * size_t(picture.width) + size_t(x)) * 3;
            // The bytes lie in blue, green, red order. Only the exact colour counts, so a pixel of
            // 254, 0, 255 stays opaque.
            const bool fuchsia = p[0] == 255 && p[1] == 0 && p[2] == 255;
            image.setPixel(x, y, fuchsia ? 0u : qRgba(p[2], p[1], p[0], 255));
        }
    // Written beside the old file and moved in, so a failed write keeps the old one.
    const std::string temp = path + ".new";
    // The format is named because Qt would otherwise take it from the file's ending, and ".new"
    // tells it nothing.
    if (!image.save(QString::fromStdString(temp), "PNG")) return false;
    std::error_code failed;
    // With the error code a failed move comes back as false instead of an exception.
    std::filesystem::rename(temp, path, failed);
    return !failed;
}

// The preview picture: 5-6-5 pixels, the fuchsia background transparent.
QImage preview_image(const TEdBitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
    // The background is compared as a 16-bit value against the bitmap's own pixels, so the test
    // does not depend on how bmp24_from_16 widens the channels.
    const uint16_t background = rgb_to_hicolor(255, 0, 255);
    const TBmp24 colours = bmp24_from_16(bitmap);
    for (int32_t y = 0; y < bitmap.height; ++y)
        for (int32_t x = 0; x < bitmap.width; ++x) {
            const uint8_t* p =
                colours.bgr.data() + (size_t(y) * size_t(bitmap.width) + size_t(x)) * 3;
            image.setPixel(x, y,
                           bitmap.row(y)[x] == background ? 0u : qRgba(p[2], p[1], p[0], 255));
        }
    return image;
}

// ExeDir is joined without a separator, so it has to end in one already.
std::string interface_folder() {
    return ExeDir + "mods/" + ModDir + "/interface/";
}

// Rules numbers start at 1, so the 0 that stands for no choice fails. The smaller limit wins: with
// count 30 and max 25, number 26 does not exist.
bool part_exists(int32_t n, int32_t count, int32_t max) {
    return n >= 1 && n <= std::min(count, max);
}

} // namespace

// Appends the preview, buttons and part boxes below the rows the page already has. The cast is
// unchecked, so the page must have its QFormLayout before this is called.
void TUnitPanel::build_vehicle_exports(QWidget* page) {
    auto* form = static_cast<QFormLayout*>(page->layout());
    Panel9 = new QWidget(page);
    Panel9->setFixedSize(204, 154);
    VehBack = new QLabel(Panel9);
    VehBack->setGeometry(0, 0, 204, 154);
    VehBack->setStyleSheet("background-color: #404040");
    VehicleImage = new QLabel(Panel9);
    // The 200 by 150 picture sits 2 pixels in, which leaves an even border of VehBack in the 204
    // by 154 panel.
    VehicleImage->setGeometry(2, 2, 200, 150);
    VehicleImage->setAlignment(Qt::AlignCenter);
    form->addRow(Panel9);
    auto* buttons = new QGridLayout;
    SaveVehImgButton = new QPushButton("Save Image", page);
    Button3 = new QPushButton("Save Images", page);
    Button1 = new QPushButton("Test", page);
    buttons->addWidget(SaveVehImgButton, 0, 0);
    buttons->addWidget(Button3, 0, 1);
    buttons->addWidget(Button1, 0, 2);
    int column = 0;
    // The pairs hold the addresses of the member pointers, so the loop fills the members
    // themselves, in columns 0 to 4 under the buttons.
    for (auto [box, hint] : {std::pair{&VImg_RenderChassis, "Render Chassis"},
                             {&VImg_RenderControl, "Render Controler"},
                             {&VImg_RenderEngine, "Render Engine"},
                             {&VImg_RenderWeapon, "Render Weapon"},
                             {&VImg_RenderWheels, "Render Wheels"}}) {
        *box = new QCheckBox(page);
        (*box)->setToolTip(hint);
        (*box)->setChecked(true);
        buttons->addWidget(*box, 1, column++);
    }
    form->addRow(buttons);
    connect(SaveVehImgButton, &QPushButton::clicked, this, [this] { SaveVehImgButtonClick(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TUnitPanel::update_vehicle_preview() {
    // A call that comes before build_vehicle_exports has made the label does nothing.
    if (!VehicleImage) return;
    const int32_t chassis = combo_data(CBPodvozek), weapon = combo_data(CBZbran);
    // Engine and control are numbered by their place in the list: the third entry, index 2, is
    // number 3. With nothing chosen the index is -1 and the number 0, which part_exists refuses.
    // Chassis and weapon carry their numbers as item data.
    const int32_t engine = CBMotor->currentIndex() + 1, control = CBRizeni->currentIndex() + 1;
    int32_t reason = 0;
    bool drawn = je_mozne_tohle_vozidlo(chassis, engine, control, weapon, reason);
    if (!drawn)
        // A refused combination is still shown when its parts exist and share the nation.
        drawn = part_exists(chassis, nchassis, maxchassis) &&
                part_exists(engine, nengines, maxengineslots) &&
                part_exists(control, ncontrols, maxcontrols) &&
                part_exists(weapon, nweapons, maxweapons) &&
                defvehicles.chassis[size_t(chassis)].nation ==
                    defvehicles.weapons[size_t(weapon)].nation;
    // SaveVehImgButton goes away with the picture, so a combination that cannot be drawn cannot be
    // saved singly either.
    if (!drawn) {
        VehicleImage->clear();
        for (QWidget* w : {static_cast<QWidget*>(VehicleImage), static_cast<QWidget*>(VehBack),
                           static_cast<QWidget*>(SaveVehImgButton)})
            w->hide();
        return;
    }
    // The last three arguments are the fuchsia that preview_image turns transparent; the two must
    // stay the same colour.
    const TEdBitmap picture = vehicle_image_bitmap(chassis, engine, control, weapon, 255, 0, 255);
    VehicleImage->setPixmap(QPixmap::fromImage(preview_image(picture)));
    for (QWidget* w : {static_cast<QWidget*>(VehicleImage), static_cast<QWidget*>(VehBack),
                       static_cast<QWidget*>(SaveVehImgButton)})
        w->show();
}

// Exports the vehicle chosen in the lists at the moment of the call, once for each variant. The
// caller owns run and may pass the same one to many calls, as Button3Click does. File names are
// added to exported, which the button handlers clear first.
void TUnitPanel::export_faces(const std::string& folder, TVehicleFaceExport& run,
                              std::initializer_list<int32_t> variants) {
    for (int32_t variant : variants) {
        const std::string file = export_vehicle_face(
            folder, variant, combo_data(CBPodvozek), CBMotor->currentIndex() + 1,
            CBRizeni->currentIndex() + 1, combo_data(CBZbran), run, write_portrait_png);
        // An empty name means there is no file to list.
        if (!file.empty()) exported.push_back(file);
    }
}

void TUnitPanel::SaveVehImgButtonClick() {
    exported.clear();
    TVehicleFaceExport run;
    export_faces(interface_folder(), run, {0, 1, 2});
}

// Steps the page's own lists through their combinations, because export_faces reads the vehicle
// from them. A chassis offering 2 controls, 3 engines and 4 weapons gives 24 calls; an empty list
// gives none.
void TUnitPanel::Button3Click() {
    exported.clear();
    QWidget* main = window();
    // processEvents below lets user input through in the middle of the loops. With the window
    // disabled, a click cannot change the lists or start a second export.
    main->setEnabled(false);
    TVehicleFaceExport run;
    const std::string folder = interface_folder();
    // The lists change without the check and the preview, which would draw each vehicle again.
    const bool was = updating_;
    updating_ = true;
    for (int a = 0; a < CBPodvozek->count(); ++a) {
        // This compares the chassis's rules number, not its place in the list.
        if (CBPodvozek->itemData(a).toInt() == 26) continue;
        CBPodvozek->setCurrentIndex(a);
        // The part lists depend on the chassis, so they are refilled before the inner loops read
        // their counts.
        fill_vehicle_part_lists();
        for (int c = 0; c < CBRizeni->count(); ++c) {
            CBRizeni->setCurrentIndex(c);
            for (int e = 0; e < CBMotor->count(); ++e) {
                CBMotor->setCurrentIndex(e);
                for (int w = 0; w < CBZbran->count(); ++w) {
                    CBZbran->setCurrentIndex(w);
                    QApplication::processEvents();
                    export_faces(folder, run, {0});
                }
            }
        }
    }
    // The lists stay on the last combination, so updating_ is put back first and the check then
    // runs once for what they now show.
    updating_ = was;
    update_vehicle_check();
    main->setEnabled(true);
    prompts_.message("Finished", "Done!");
}

void TUnitPanel::Button1Click() {
    exported.clear();
    // These flags are not members of the panel and outlast this call. They must be set before the
    // suffix is built from them and before the export starts.
    render_wheels = VImg_RenderWheels->isChecked();
    render_chassis = VImg_RenderChassis->isChecked();
    render_weapon = VImg_RenderWeapon->isChecked();
    render_control = VImg_RenderControl->isChecked();
    render_engine = VImg_RenderEngine->isChecked();
    TVehicleFaceExport run;
    run.face_mode = false;
    run.suffix = vehicle_test_suffix(render_wheels, render_chassis, render_weapon, render_control,
                                     render_engine);
    const std::string folder = ExeDir + "salitest/";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    export_faces(folder, run, {0, 1, 2});
    // All parts are switched on again, or the left-out ones would stay off after this export.
    render_wheels = render_chassis = render_weapon = render_control = render_engine = true;
}

} // namespace kelm
