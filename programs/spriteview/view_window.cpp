/*
 * Draws one picture of a sprite set, or all of them over each other, at the centre of a window,
 * with a background, red overlays and an optional view of depths as colours. LoadGM fills the set,
 * the palette and the flags that FileReady sums up, but draws nothing; its callers follow it with
 * Update. Update rebuilds the view from the present state: it fills layer_, pastes that through
 * win_ into view_'s pixels and copies those into image_, where the overlays go. Controls, keys and
 * a new size change their state first and then call Update.
 */
#include "programs/spriteview/view_window.h"

#include "core/diag/exception.h"
#include "pictures/colour_formats.h"
#include "tools/content/file_write.h"
#include "tools/content/qv_palette.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace kelm {

namespace {

constexpr int32_t StartWidth = 480;
constexpr int32_t StartHeight = 360;

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

} // namespace

// The low byte of the index picks the colour, so the 256-entry pattern repeats through the table.
// Values below 32 stay black, then blue, green and finally red rise in turn: 40 gives blue 128, 60
// gives green 96 with blue 152, and 111 and above give red 248, green 248, blue 124.
std::vector<uint16_t> depth_colour_table() {
    std::vector<uint16_t> table(65536);
    for (size_t i = 0; i < table.size(); ++i) {
        const int32_t v = std::min<int32_t>(int32_t(i & 0xFF), 111);
        uint8_t r = 0, g = 0, b = 0;
        if (v >= 32 && v <= 47) {
            b = uint8_t((v - 32) * 16);
        } else if (v >= 48 && v <= 79) {
            g = uint8_t((v - 48) * 8);
            b = uint8_t((79 - v) * 8);
        } else if (v >= 80) {
            r = uint8_t((v - 80) * 8);
            g = 248;
            b = uint8_t((v - 80) * 4);
        }
        table[i] = rgb_to_hicolor(r, g, b);
    }
    return table;
}

TFrmMain::TFrmMain(std::vector<std::string> args, QWidget* parent)
    : QMainWindow(parent), args_(std::move(args)) {
    // These three hooks hold the window's dialogs, so a caller can replace them after construction
    // and run the window without a modal box.
    ShowError = [this](const QString& text) { QMessageBox::critical(this, "", text); };
    AskFile = [this](const QString& filter) {
        return QFileDialog::getOpenFileName(this, "", "", filter);
    };
    AskColour = [this](uint16_t& colour) {
        const QColor c = QColorDialog::getColor(Qt::black, this);
        if (!c.isValid()) return false;
        colour = rgb_to_hicolor(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
        return true;
    };

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(central);
    // The explicit minimum and the ignored size policy keep the label from demanding the size of
    // its pixmap; otherwise the window could not shrink below the last view drawn.
    Image1->setMinimumSize(1, 1);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    v->addWidget(Image1, 1);
    auto* panel = new QWidget(central);
    auto* h = new QHBoxLayout(panel);
    SE_frame = new QSpinBox(panel);
    SE_frame->setRange(1, 1);
    CB_allframes = new QCheckBox("all pics", panel);
    CB_rect = new QCheckBox("R", panel);
    CB_cross = new QCheckBox("C", panel);
    CB_z = new QCheckBox("Z", panel);
    Button1 = new QPushButton("Load", panel);
    Button2 = new QPushButton("BGColor", panel);
    Button3 = new QPushButton("BG BMP", panel);
    Lab_count = new QLabel(panel);
    Lab_info = new QLabel(panel);
    for (QWidget* w :
         std::initializer_list<QWidget*>{SE_frame, CB_allframes, CB_rect, CB_cross, CB_z, Button1,
                                         Button2, Button3, Lab_count, Lab_info})
        h->addWidget(w);
    h->addStretch();
    v->addWidget(panel);
    setCentralWidget(central);
    // Tab skips the controls, so the keyboard stays with the window and its key handling until a
    // control is clicked.
    for (QWidget* w : panel->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::ClickFocus);
    setFocusPolicy(Qt::StrongFocus);

    connect(SE_frame, &QSpinBox::valueChanged, this, [this] { Update(); });
    // Bound to clicked, which toggle() does not emit, so a key that toggles a box causes just the
    // one redraw at the end of FormKeyDown.
    for (QCheckBox* c : {CB_rect, CB_cross, CB_z})
        connect(c, &QCheckBox::clicked, this, [this] { Update(); });
    connect(CB_allframes, &QCheckBox::clicked, this, [this](bool on) {
        SE_frame->setEnabled(!on);
        SE_frame->setVisible(!on);
        Update();
    });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });

    view_.SetSize(StartWidth, StartHeight);
    win_ = content::win_from_bitmap(view_);
    layer_ = create_zlayer(StartWidth, StartHeight, "xx");
    ztable_ = depth_colour_table();
    setWindowTitle(" spriteview");
    resize(StartWidth, StartHeight + 40);
}

TFrmMain::~TFrmMain() = default;

// A palette counts only for the kinds that need one; a set without that need is ready as soon as
// its pictures are loaded.
bool TFrmMain::FileReady() const {
    return set_ && loaded_ && (!palNeeded_ || palLoaded_);
}

// The old set is dropped before anything is read, so a failed load leaves no file open rather than
// the previous one. Read errors are caught and kept as flags, then reported together in one
// message; an unknown extension gives two messages.
void TFrmMain::LoadGM(const std::string& f) {
    set_.reset();
    pal_.fill(0);
    loaded_ = palNeeded_ = palLoaded_ = false;
    const std::string name = std::filesystem::path(f).filename().string();
    const size_t dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : Lower(name.substr(dot + 1));
    if (ext == "gmx" || ext == "gmz" || ext == "gme" || ext == "gma" || ext == "gms") {
        set_ = std::make_unique<TPicSet>(f, 1);
        try {
            const std::vector<uint8_t> bytes = content::ReadWholeFile(f);
            set_->load_picfile_image(f, bytes.data(), bytes.size());
            // An empty src_filename after the call counts as a failed load, even when nothing was
            // thrown.
            loaded_ = !set_->src_filename.empty();
        } catch (const std::exception&) {
            loaded_ = false;
        }
        palNeeded_ = ext == "gmx" || ext == "gmz" || ext == "gme";
        if (palNeeded_) {
            try {
                // The accepted extensions all have three letters, so cutting three characters
                // turns a.gmz into a.p16 in the same folder.
                const std::vector<uint8_t> bytes =
                    content::ReadWholeFile(f.substr(0, f.size() - 3) + "p16");
                // A palette file that is too short is not parsed; palLoaded_ stays false and the
                // load is reported as failed.
                if (bytes.size() >= content::QVPaletteFileSize) {
                    const content::TGM16_Palette p = content::PaletteFromBytes(bytes.data());
                    std::copy(p.begin(), p.end(), pal_.begin());
                    palLoaded_ = true;
                }
            } catch (const std::exception&) {
                palLoaded_ = false;
            }
        }
    } else {
        ShowError("Unknow file format!");
    }
    if (!set_ || !loaded_ || (palNeeded_ && !palLoaded_))
        ShowError(QString::fromStdString("Can't load " + f));

    // Signals stay blocked while value and range change, or the spin box would start a redraw
    // halfway through the load.
    SE_frame->blockSignals(true);
    SE_frame->setValue(1);
    if (FileReady()) {
        const int32_t count = set_->GetPics_count();
        SE_frame->setRange(1, std::max(count, 1));
        setWindowTitle(QString::fromStdString(" spriteview [" + name + "]"));
        std::string line = "T:" + std::to_string(count);
        // A count that divides by six also shows the quotient: 48 gives T:48/6=8, while 50 gives
        // just T:50.
        if (count % 6 == 0) line += "/6=" + std::to_string(count / 6);
        Lab_count->setText(QString::fromStdString(line));
        int64_t memory = 0;
        int32_t maxW = 0, maxH = 0;
        for (int32_t n = 1; n <= count; ++n) {
            const TPic* p = set_->pics_list[size_t(n)].get();
            memory += p->size;
            maxW = std::max<int32_t>(maxW, p->dx);
            maxH = std::max<int32_t>(maxH, p->dy);
        }
        // Adds two bytes for each pixel of a box as wide as the widest picture and as high as the
        // highest, which may be different pictures: 20 by 30 adds 1200.
        if (set_->typ == 'T') memory += 2 * int64_t(maxW) * maxH;
        std::string info = "size: " + std::to_string(memory);
        info += set_->Fsmallversion ? " SMALL_VER" : " NORMAL_VER";
        if (set_->typ != 'Z')
            info += " NO_ZBUFFER";
        else
            info += set_->Fzbufferconverted ? " CONV_ZBUFFER" : " OLD_ZBUFFER";
        info += set_->typ == 'X' || set_->typ == 'Z' ? " USE_PAL" : " NO_PAL";
        Lab_info->setText(QString::fromStdString(info));
    } else {
        SE_frame->setRange(1, 1);
        setWindowTitle("NoFile");
        Lab_count->setText("");
        Lab_info->setText("No file loaded!");
    }
    SE_frame->blockSignals(false);
}

void TFrmMain::Update() {
    const int32_t w = view_.Width, h = view_.Height;
    clear_layer(layer_.get(), background_);
    if (backWin_) content::paste_win2layer(backWin_.get(), layer_.get());
    // The depths are reset after the background is pasted, so the background lies at 31, just
    // below the base of 32 passed to draw_picz, and is black in the depth view.
    clear_layer_zbuffer(layer_.get(), 31);
    TRect bounds;
    bool any = false;
    if (FileReady()) {
        const int32_t count = set_->GetPics_count();
        // Any value below 1 (0 included) shows the first picture.
        const int32_t chosen = std::clamp(SE_frame->value(), 1, std::max(count, 1));
        if (chosen != SE_frame->value()) {
            // Without the block, setting the value would call Update again from inside itself.
            SE_frame->blockSignals(true);
            SE_frame->setValue(chosen);
            SE_frame->blockSignals(false);
        }
        const int32_t from = CB_allframes->isChecked() ? 1 : chosen;
        // With an empty set chosen is still 1 but the upper end becomes 0, so the loop draws
        // nothing.
        const int32_t to = CB_allframes->isChecked() ? count : std::min(chosen, count);
        for (int32_t n = from; n <= to; ++n) {
            const uint8_t t = set_->typ;
            if (t == 'A' || t == 'E' || t == 'S' || t == 'X')
                set_->draw_pic(layer_.get(), w / 2, h / 2, n, pal_.data());
            else if (t == 'Z')
                set_->draw_picz(layer_.get(), w / 2, h / 2, n, pal_.data(), 32);
            const TPic* p = set_->GetPic(n);
            if (!p) continue;
            const TRect r = p->get_rect(w / 2, h / 2);
            // The first rectangle is taken as it is; a union with the initial bounds would stretch
            // the frame to wherever those lie.
            bounds = any ? Rect(std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top),
                                std::max(bounds.Right, r.Right), std::max(bounds.Bottom, r.Bottom))
                         : r;
            any = true;
        }
    } else {
        Lab_count->setText("");
    }
    if (CB_z->isChecked())
        content::paste_layer2win_ztab(layer_.get(), win_.get(), ztable_.data());
    else
        content::paste_layer2win(layer_.get(), win_.get());
    // The line length is passed because Qt otherwise expects rows padded to four bytes: a width of
    // 301 has 602 bytes here, not 604. The conversion makes a copy, so image_ does not depend on
    // view_'s pixels, which a resize replaces.
    image_ = QImage(reinterpret_cast<const uchar*>(view_.Pixels.data()), w, h, w * 2,
                    view_.Format565 ? QImage::Format_RGB16 : QImage::Format_RGB555)
                 .convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image_);
    painter.setPen(QColor(255, 0, 0));
    if (FileReady() && CB_rect->isChecked() && any)
        painter.drawRect(bounds.Left, bounds.Top, bounds.Right - bounds.Left - 1,
                         bounds.Bottom - bounds.Top - 1);
    if (CB_cross->isChecked()) {
        painter.drawLine(w / 2, 0, w / 2, h - 1);
        painter.drawLine(0, h / 2, w - 1, h / 2);
    }
    painter.end();
    Image1->setPixmap(QPixmap::fromImage(image_));
    Image1->repaint();
}

// Includes the overlays. The returned image keeps its content when a later Update replaces image_.
QImage TFrmMain::ViewImage() const {
    return image_;
}

void TFrmMain::FormShow() {
    if (args_.size() == 1) LoadGM(args_[0]);
    Update();
}

// Picture choice and background survive a resize; just the drawing surfaces are made anew. Sizes
// are held to at least 1 so that no surface is empty.
void TFrmMain::FormResize() {
    const int32_t w = std::max(Image1->width(), 1);
    const int32_t h = std::max(Image1->height(), 1);
    if (w == view_.Width && h == view_.Height) return;
    // win_ writes into view_'s pixels, so it is released before they are resized and made again
    // afterwards.
    win_.reset();
    view_.SetSize(w, h);
    win_ = content::win_from_bitmap(view_);
    layer_ = create_zlayer(w, h, "xx");
    Update();
}

void TFrmMain::Button1Click() {
    const QString f = AskFile("All Formats (*.gmx *.gmz *.gme *.gms *.gma)");
    if (!f.isEmpty()) LoadGM(f.toStdString());
    Update();
}

void TFrmMain::Button2Click() {
    // Cancelling the dialog leaves the background colour as it was.
    uint16_t c = background_;
    if (AskColour(c)) background_ = c;
    Update();
}

// If the file can't be read, the earlier background stays. The caller has to redraw.
void TFrmMain::LoadBackground(const std::string& file) {
    QImage img(QString::fromStdString(file));
    if (img.isNull()) {
        ShowError(QString::fromStdString("Can't load " + file));
        return;
    }
    // With 32-bit pixels each row can be read as QRgb, whatever format the file had.
    img = img.convertToFormat(QImage::Format_RGB32);
    backWin_.reset();
    backBitmap_.SetSize(img.width(), img.height());
    for (int32_t y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int32_t x = 0; x < img.width(); ++x)
            backBitmap_.Row(y)[x] = rgb_to_hicolor(uint8_t(qRed(row[x])), uint8_t(qGreen(row[x])),
                                                   uint8_t(qBlue(row[x])));
    }
    backWin_ = content::win_from_bitmap(backBitmap_);
}

void TFrmMain::Button3Click() {
    const QString f = AskFile("BMP (*.bmp)");
    if (!f.isEmpty()) LoadBackground(f.toStdString());
    Update();
}

// A delta of 0 means the first picture and 2 the last; other values are steps held within the set,
// so +1 on picture 4 of 4 stays at 4. Signals are blocked because the caller redraws.
void TFrmMain::StepFrame(int delta) {
    const int32_t count = FileReady() ? set_->GetPics_count() : 1;
    SE_frame->blockSignals(true);
    if (delta == 0)
        SE_frame->setValue(1);
    else if (delta == 2)
        SE_frame->setValue(count);
    else
        SE_frame->setValue(std::clamp(SE_frame->value() + delta, 1, std::max(count, 1)));
    SE_frame->blockSignals(false);
}

// Returns true when the key was used up, false when it should go on to Qt's own handling.
bool TFrmMain::FormKeyDown(int key, Qt::KeyboardModifiers mods, const QString& text) {
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    // Letters act as plain keys; with Caps Lock on (an upper-case letter without Shift, a
    // lower-case one with it) only together with Shift.
    const bool capsOn =
        letter && !text.isEmpty() && (text.at(0).isUpper() != bool(mods & Qt::ShiftModifier));
    // Other modifier bits are masked out, so arrows on the keypad, which carry their own flag,
    // still count as plain.
    Qt::KeyboardModifiers plain =
        mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Flipping Shift swaps the two cases: Shift with a lower-case c leaves no modifier and acts,
    // while an upper-case C without Shift gains one and is refused.
    if (letter && capsOn) plain ^= Qt::ShiftModifier;
    if (plain != Qt::NoModifier) return false;
    switch (key) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Space:
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Home:
    case Qt::Key_End:
        // With no file ready these keys are still used up, but nothing moves or redraws.
        if (!FileReady()) return true;
        StepFrame(key == Qt::Key_Home                            ? 0
                  : key == Qt::Key_End                           ? 2
                  : key == Qt::Key_PageUp || key == Qt::Key_Left ? -1
                                                                 : 1);
        break;
    case Qt::Key_C:
        CB_cross->toggle();
        break;
    case Qt::Key_R:
        CB_rect->toggle();
        break;
    case Qt::Key_Z:
        CB_z->toggle();
        break;
    default:
        return false;
    }
    Update();
    return true;
}

// Setup runs on the first show alone, so hiding and showing the window again does not reload the
// file. The view is fitted to the label before the file from the arguments is opened, and hooks
// replaced before show() already apply to that load.
void TFrmMain::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (shown_) return;
    shown_ = true;
    FormResize();
    FormShow();
}

void TFrmMain::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Sizes that arrive before the first show are skipped, since showEvent fits the view itself.
    if (shown_) FormResize();
}

void TFrmMain::keyPressEvent(QKeyEvent* e) {
    if (!FormKeyDown(e->key(), e->modifiers(), e->text())) QMainWindow::keyPressEvent(e);
}

} // namespace kelm
