// The face gallery window and the human page's gallery face.
#include "programs/kelmed/face_gallery.h"

#include "core/archive/pak_listing.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/kelm_init.h"
#include "editor/bmp_file.h"
#include "editor/layer_windows.h"
#include "faces/face_gallery.h"
#include "faces/face_types.h"
#include "pictures/layer.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/world_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace kelm {

namespace {

// Shows the portraits of a face gallery as a clickable sheet and previews the chosen one on the
// unit panel. Choosing a gallery loads it, draws each portrait once into `thumbnails`, and kresli
// lays these out on one picture; a resize repeats only the layout. A click is turned back into a
// portrait number with the same cell size and column count, and is handed with the gallery's name
// to TUnitPanel::take_gallery_face. The panel's `updating_` flag holds the preview back while
// several fields change together.
constexpr int32_t face_width = 80, face_height = 100;

std::string lower(std::string s) {
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char above 127 can have.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The face type's folder name, lower case, without the path before it.
std::string face_type_name(const std::string& folder) {
    std::string s = lower(folder);
    // Separators at the end go first, or the cut below would leave an empty name:
    // "Faces\Female01\" becomes "female01".
    while (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    const size_t cut = s.find_last_of("\\/");
    return cut == std::string::npos ? s : s.substr(cut + 1);
}

std::string gallery_file(const std::string& name) {
    return "Gallery\\" + name + ".xgl";
}

} // namespace

// A width of 460 gives 460 / 88 = 5 columns. The lower limit of 1 keeps the divisions by the
// column count in kresli valid.
int32_t gallery_columns(int32_t client_width) {
    return std::max(1, client_width / gallery_cell_width);
}

int32_t gallery_portrait_at(int32_t x, int32_t y, int32_t columns, int32_t count) {
    if (x < 0 || y < 0 || columns < 1) return 0;
    // With 5 columns the point (100, 120) lies in row 1, column 1, so the result is 1 * 5 + 1 + 1
    // = 7. The gap right of and below a thumbnail counts as part of its cell. The 64-bit product
    // cannot overflow before it is compared with `count`.
    const int64_t n = int64_t(y / gallery_cell_height) * columns + x / gallery_cell_width + 1;
    return n > count ? 0 : int32_t(n);
}

// The last four characters are cut without a look at them, so the caller must pass names with a
// three letter extension: "heroes.xgl" gives "heroes", and a bare ".xgl" is dropped.
std::vector<std::string> gallery_names(const std::vector<std::string>& files) {
    std::vector<std::string> out;
    for (const std::string& file : files)
        if (!file.empty() && file[0] != '^' && file.size() > 4)
            out.push_back(file.substr(0, file.size() - 4));
    return out;
}

QImage portrait_image(const TXichtPortret& portrait) {
    // The portrait's finished picture through the 160 x 200 work bitmap the layers paste into.
    PLayer layer = create_layer(face_width, face_height, "gallery face");
    clear_layer(layer.get(), 0);
    portrait.Kresli(layer.get());
    TEdBitmap work(2 * face_width, 2 * face_height, true);
    PWin win = win_from_bitmap(work);
    paste_layer2win(layer.get(), win.get());
    free_bitmap_win(win);
    const TBmp24 colours = bmp24_from_16(work);
    QImage image(face_width, face_height, QImage::Format_RGB32);
    for (int32_t y = 0; y < face_height; ++y)
        for (int32_t x = 0; x < face_width; ++x) {
            // `colours` is as wide as the work bitmap, not as the face, so a row is 160 pixels:
            // pixel (1, 2) starts at byte (2 * 160 + 1) * 3 = 963. The bytes are blue, green, red,
            // hence the reversed order in qRgb.
            const uint8_t* p =
                colours.bgr.data() + (size_t(y) * size_t(work.width) + size_t(x)) * 3;
            image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
        }
    return image;
}

TFGallery::TFGallery(TUnitPanel& panel, QWidget* parent)
    : QDialog(parent, Qt::Tool), panel_(panel) {
    setWindowTitle("Gallery");
    resize(460, 553);
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Gallery", this));
    GalleryCombo = new QComboBox(this);
    row->addWidget(GalleryCombo, 1);
    ButClose = new QPushButton("Close", this);
    row->addWidget(ButClose);
    column->addLayout(row);
    ScrollBox1 = new QScrollArea(this);
    Portraits = new QLabel;
    Portraits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label has no mouse handler of its own; its presses reach this window through
    // eventFilter.
    Portraits->installEventFilter(this);
    ScrollBox1->setWidget(Portraits);
    column->addWidget(ScrollBox1, 1);
    GalleryErrorLBL = new QLabel(this);
    GalleryErrorLBL->setAlignment(Qt::AlignCenter);
    GalleryErrorLBL->hide();
    column->addWidget(GalleryErrorLBL);
    connect(ButClose, &QPushButton::clicked, this, &QDialog::close);
    // `activated` is sent for the user's choice only, so code that changes the combo box must call
    // GalleryComboChange itself, as fill_gallery_list does.
    connect(GalleryCombo, &QComboBox::activated, this, [this] { GalleryComboChange(); });
    if (parent) move(parent->screen()->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TFGallery::fill_gallery_list() {
    std::unique_ptr<TFileList> list;
    GamePakMakeDirList("gallery\\", "*.xgl", "", nullptr, nullptr, list);
    std::vector<std::string> files;
    if (list)
        for (const TFileInfo& file : list->Items)
            files.push_back(file.Name);
    GalleryCombo->clear();
    for (const std::string& name : gallery_names(files))
        GalleryCombo->addItem(QString::fromStdString(name));
    if (GalleryCombo->count() > 0) GalleryCombo->setCurrentIndex(0);
    GalleryComboChange();
}

void TFGallery::GalleryComboChange() {
    const std::string name = GalleryCombo->currentText().toStdString();
    // Cleared first, so a name that is empty or has no file ends with no gallery and an empty
    // sheet.
    gallery = nullptr;
    if (!name.empty() && DoesGamePakFileExist(gallery_file(name))) gallery = AddGallery(name);
    if (gallery && gallery->Err) {
        Portraits->hide();
        GalleryErrorLBL->setText("Error Loading Gallery\n" +
                                 QString::fromStdString(gallery->ErrTXT));
        GalleryErrorLBL->show();
        // A gallery with an error is not kept: the other methods take a non-null `gallery` as one
        // that can be drawn and clicked.
        gallery = nullptr;
        thumbnails.clear();
        return;
    }
    Portraits->show();
    GalleryErrorLBL->hide();
    // The thumbnails must be ready before kresli, which only copies them.
    GenerujXichtiky();
    kresli();
}

void TFGallery::GenerujXichtiky() {
    thumbnails.clear();
    if (!gallery) return;
    thumbnails.resize(size_t(gallery->PortretCount()));
    for (int32_t i = 1; i <= gallery->PortretCount(); ++i)
        GenerujXichtik(i);
}

void TFGallery::GenerujXichtik(int32_t i) {
    if (!gallery || i < 1 || i > gallery->PortretCount() || size_t(i) > thumbnails.size()) return;
    // A portrait that cannot be had keeps its place as a null image, which draws nothing. The
    // numbers of the portraits after it stay right for the clicks.
    thumbnails[size_t(i) - 1] = QImage();
    std::unique_ptr<TXichtPortret> portrait = gallery->DejPortret(i);
    if (!portrait) return;
    portrait->NactiData();
    portrait->GenerujPortret();
    thumbnails[size_t(i) - 1] = portrait_image(*portrait);
}

int32_t TFGallery::columns() const {
    return gallery_columns(width());
}

void TFGallery::kresli() {
    if (!gallery) {
        Portraits->setPixmap(QPixmap());
        Portraits->resize(0, 0);
        return;
    }
    const int32_t k = columns();
    const int32_t count = int32_t(thumbnails.size());
    // Rounded up: 12 portraits in 5 columns need (12 + 4) / 5 = 3 rows.
    const int32_t rows = (count + k - 1) / k;
    // The height is at least 1 because a QImage with no rows is null and cannot be painted on.
    QImage sheet(k * gallery_cell_width, std::max(1, rows * gallery_cell_height),
                 QImage::Format_RGB32);
    sheet.fill(palette().color(QPalette::Button));
    QPainter p(&sheet);
    for (int32_t i = 0; i < count; ++i)
        p.drawImage((i % k) * gallery_cell_width, (i / k) * gallery_cell_height,
                    thumbnails[size_t(i)]);
    // The painter must let go of the sheet before the sheet is turned into a pixmap.
    p.end();
    Portraits->setPixmap(QPixmap::fromImage(sheet));
    Portraits->resize(sheet.size());
}

void TFGallery::PortraitsMouseDown(int32_t x, int32_t y) {
    if (!gallery) return;
    const int32_t n = gallery_portrait_at(x, y, columns(), gallery->PortretCount());
    if (n == 0) return;
    panel_.take_gallery_face(gallery->Name, n);
    close();
}

bool TFGallery::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Portraits && event->type() == QEvent::MouseButtonPress) {
        // The position is relative to the label, which scrolls as a whole, so it is a point of the
        // sheet without adding the scroll offset.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        PortraitsMouseDown(at.x(), at.y());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFGallery::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    kresli();
}

void TUnitPanel::take_gallery_face(const std::string& name, int32_t n) {
    updating_ = true;
    ChBFaceGalery->setChecked(true);
    EdGalery->setText(QString::fromStdString(name));
    // Sets the number field's maximum for the new gallery and goes back to its first portrait, so
    // it must come before `n` is set. With an old maximum of 5, portrait 12 would be cut to 5.
    EdGaleryChange();
    SEdXichtNum->setValue(n);
    updating_ = false;
    // With `updating_` cleared, this one call draws the preview for the finished choice.
    SEdXichtNumChange();
}

void TUnitPanel::ChBFaceGaleryClick() {
    const bool on = ChBFaceGalery->isChecked();
    PNVoice->setVisible(!on);
    ButBrowse->setVisible(on);
    UnitImage->setVisible(on);
    if (on && EdGalery->text().isEmpty() && gallery_window)
        EdGalery->setText(gallery_window->GalleryCombo->currentText());
}

void TUnitPanel::EdGaleryChange() {
    const std::string name = EdGalery->text().toStdString();
    // The name may be half typed, so a missing file is no error: the number's range stays as it
    // was.
    if (!name.empty() && DoesGamePakFileExist(gallery_file(name))) {
        if (TXichtGallery* g = AddGallery(name); g && !g->Err) {
            SEdXichtNum->setMaximum(std::max(1, g->PortretCount()));
            SEdXichtNum->setValue(SEdXichtNum->minimum());
        }
    }
    SEdXichtNumChange();
}

void TUnitPanel::EdGaleryExit() {
    const bool named = !EdGalery->text().isEmpty();
    EdGalery->setVisible(named);
    SEdXichtNum->setVisible(named);
}

void TUnitPanel::ButBrowseClick() {
    if (gallery_window) gallery_window->show();
}

void TUnitPanel::SEdXichtNumChange() {
    if (updating_ || !ChBFaceGalery->isChecked()) return;
    const std::string name = EdGalery->text().toStdString();
    // Only a gallery that is already loaded is previewed; EdGaleryChange does the loading.
    if (!FindGallery(name)) return;
    if (SEdXichtNum->value() <= 0) SEdXichtNum->setValue(1);
    const int32_t side = CBStrana->currentIndex();
    // With no side chosen the index is -1, and the colour falls back to 0.
    const uint32_t colour = side >= 0 && side <= maxsides ? defsides.sides[size_t(side)].color : 0;
    std::unique_ptr<TXichtPortret> portrait = face_from_gallery(
        name, SEdXichtNum->value(), nation(), combo_data(CBPovolani), colour, false, InterfSide);
    if (!portrait) {
        // Past the gallery's last portrait: one step back, which shows the preview again.
        if (SEdXichtNum->value() > 1) {
            // The number falls by one with each call until a portrait is found or 1 is reached,
            // which ends the recursion.
            SEdXichtNum->setValue(SEdXichtNum->value() - 1);
            SEdXichtNumChange();
        }
        return;
    }
    portrait->NactiData();
    portrait->GenerujPortret();
    UnitImage->setPixmap(QPixmap::fromImage(portrait_image(*portrait)));
    // The sex comes from the start of the face type's folder name: "female01" selects entry 1;
    // "male01", or a portrait without a face type, selects entry 0.
    const bool female =
        portrait->XichtTyp && face_type_name(portrait->XichtTyp->Adresar).rfind("female", 0) == 0;
    const bool was = updating_;
    updating_ = true;
    RGPohlavi->setCurrentIndex(female ? 1 : 0);
    updating_ = was;
    UnitImage->update();
}

} // namespace kelm
