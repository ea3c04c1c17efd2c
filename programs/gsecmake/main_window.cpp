/*
 * Shows the sector tool's ground as a scrollable picture and turns mouse commands into sector
 * changes. Loading, packing, scrolling and clicking change the tool or the view position and then
 * call UpdateView, which corrects the position, draws the sectors into a layer, pastes that into
 * the view bitmap and adds the net on top. The layer, the window on the bitmap and the bitmap
 * share one size, which ResizeView keeps equal. The dialog drives the same loading and packing
 * methods and then builds its file from the tool held here.
 */
#include "programs/gsecmake/main_window.h"

#include "core/diag/exception.h"
#include "pictures/colour_formats.h"
#include "programs/gsecmake/create_gbi_dialog.h"
#include "tools/content/file_write.h"

#include <QApplication>
#include <QGridLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <algorithm>
#include <filesystem>

namespace kelm {

namespace {

constexpr int32_t SW = content::GsSectorW, SH = content::GsSectorH;
// Autopack's distance limit, and autopack PT's (ten times its setting of 100).
constexpr int32_t AutopackLimit = 100;
constexpr int32_t AutopackPTLimit = 100 * 10;

// The conversion inside Image16 gives the image its own pixels, so the bitmap may be redrawn or
// destroyed afterwards.
QImage ImageOf(const content::TViewBitmap& bitmap) {
    return content::Image16(bitmap.Pixels.data(), bitmap.Width, bitmap.Height, bitmap.Format565);
}

} // namespace

// The order matters: the callbacks, labels and status panels must exist before ResizeView at the
// end, because it leads through UpdateView to UpdateInfo, which writes to the panels.
TFrmMain::TFrmMain(std::string programFolder, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(programFolder)) {
    ShowInfo = [this](const QString& t) { QMessageBox::information(this, "gsecmake", t); };
    ShowError = [this](const QString& t) { QMessageBox::critical(this, "gsecmake", t); };
    setMinimumSize(892, 663);
    QMenu* file = menuBar()->addMenu("File");
    file->addAction("Create GBI", this, [this] { CreateGBIClick(); });
    file->addAction("Exit", this, [this] { close(); });

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    ImagePanel = new QWidget(central);
    auto* panelGrid = new QGridLayout(ImagePanel);
    panelGrid->setContentsMargins(0, 0, 0, 0);
    Image1 = new content::TMouseLabel(ImagePanel);
    Image1->setMinimumSize(SW, SH);
    // With the Ignored policy the pixmap's size does not influence the layout. Otherwise each new
    // picture could resize the label, which would ask for a new picture again.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Keeps pixel (0, 0) of the view at the label's corner, so mouse positions can be used as view
    // pixels without an offset.
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HScrollBar = new QScrollBar(Qt::Horizontal, ImagePanel);
    VScrollBar = new QScrollBar(Qt::Vertical, ImagePanel);
    HScrollBar->setSingleStep(SW);
    VScrollBar->setSingleStep(SH);
    panelGrid->addWidget(Image1, 0, 0);
    panelGrid->addWidget(VScrollBar, 0, 1);
    panelGrid->addWidget(HScrollBar, 1, 0);
    Image2 = new QLabel(central);
    Image2->setFixedSize(SW, SH);
    grid->addWidget(ImagePanel, 0, 0);
    grid->addWidget(Image2, 0, 1, Qt::AlignTop);
    setCentralWidget(central);
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(this);
        statusBar()->addWidget(StatusPanel[i], i == 2 ? 1 : 0);
    }
    StatusPanel[0]->setText("ground: ");
    StatusPanel[1]->setText("water: ");

    Image1->OnPress = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        Image1MouseDown(e->button(), e->modifiers(), p.x(), p.y());
    };
    Image1->OnMove = [this](QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        Image1MouseMove(e->buttons(), p.x(), p.y());
    };
    Image1->OnResize = [this] { ResizeView(); };
    connect(HScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        // A value equal to the current position needs no redraw. Other values are rounded to a
        // sector edge by CorrectView, which also moves the bar there.
        if (v == viewX_) return;
        viewX_ = v;
        UpdateView();
    });
    connect(VScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (v == viewY_) return;
        viewY_ = v;
        UpdateView();
    });

    // The folder the tool keeps its backups in.
    std::error_code ec;
    // A failure is ignored through `ec`; the window opens without the folder.
    std::filesystem::create_directories(folder_ + "BackupData", ec);
    FrmCreateGBI = new TFrmCreateGBI(this);
    UpdateCaption("sector size: " + std::to_string(SW) + "x" + std::to_string(SH));
    ResizeView();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::UpdateCaption(const std::string& text) {
    setWindowTitle(
        QString::fromStdString(text.empty() ? " gsecmake v2.0" : " gsecmake v2.0 - " + text));
}

// Captions that begin with "autopack" are shown bare, others behind the program name. Packing runs
// on the GUI thread, so the events are processed here to let the new title appear.
void TFrmMain::Progress(const std::string& caption) {
    setWindowTitle(QString::fromStdString(
        caption.rfind("autopack", 0) == 0 ? caption : " gsecmake v2.0 - " + caption));
    QApplication::processEvents();
}

// Sizes are raised to at least 1 so that a collapsed label does not ask for an empty bitmap. The
// window is made from view_, so it is renewed with it, and the layer gets the same size for the
// paste.
void TFrmMain::ResizeView() {
    const int w = std::max(Image1->width(), 1), h = std::max(Image1->height(), 1);
    // The test of win_ makes the first call build everything even if the sizes happen to agree.
    if (view_.Width == w && view_.Height == h && win_) return;
    view_.SetSize(w, h);
    win_ = content::win_from_bitmap(view_);
    layer_ = create_layer(w, h, "gsecmake view");
    UpdateView();
}

// The chosen reference source is forgotten because its column and row belong to the old ground and
// may lie outside the new one. The position returns to the top left corner for the same reason.
void TFrmMain::SetGround(content::TGround256 ground, const std::string& name) {
    tool_.NewGB(std::move(ground));
    groundName_ = name;
    waterName_.clear();
    duplCol_ = duplRow_ = -1;
    sourceImage_ = QImage();
    Image2->clear();
    viewX_ = viewY_ = 0;
    UpdateView();
}

void TFrmMain::LoadGround(const std::string& fileName) {
    // The file is read before SetGround starts, so a read error leaves the present ground
    // untouched.
    SetGround(content::LoadBmp8(fileName), fileName);
}

void TFrmMain::LoadWater(const std::string& fileName) {
    if (!tool_.HasGround()) {
        ShowError("load ground first!");
        return;
    }
    const std::vector<uint8_t> bytes = content::ReadWholeFile(fileName);
    // The water is read and handed over before its name is stored, so after an exception the
    // status line does not name a file that was not loaded.
    tool_.NewWI(content::ReadWaterImage(bytes.data(), bytes.size()));
    waterName_ = fileName;
    UpdateView();
}

void TFrmMain::DropWater() {
    tool_.DropWater();
    waterName_.clear();
    UpdateView();
}

void TFrmMain::Button2Click() {
    tool_.Autopack(AutopackLimit, [this](const std::string& c) { Progress(c); });
    UpdateView();
    ShowInfo("ok");
}

// Phase 1 must run before phases 2 and 3. Their limit is 100 * 10 = 1000, against 100 for the
// plain autopack.
void TFrmMain::AutopackPT() {
    const auto progress = [this](const std::string& c) { Progress(c); };
    tool_.AutopackPTPhase1(progress);
    tool_.AutopackPTPhases23(AutopackPTLimit, progress);
    UpdateView();
    ShowInfo("ok");
}

void TFrmMain::CreateGBIClick() {
    // The chosen files may have been moved or deleted since the dialog was last open, so the Ok
    // button is tested anew.
    FrmCreateGBI->SetOkEnabled();
    FrmCreateGBI->exec();
}

// Takes any position: with a ground loaded, UpdateView rounds it to a sector edge and clamps it.
void TFrmMain::SetViewPos(int32_t x, int32_t y) {
    viewX_ = x;
    viewY_ = y;
    UpdateView();
}

// Keeps the position on a sector edge and the scroll bars in step with it.
void TFrmMain::CorrectView() {
    const int32_t imageW = tool_.Columns() * SW, imageH = tool_.Rows() * SH;
    // One extra sector is allowed because DrawSec runs only for sectors wholly in view. With 10
    // columns and a view 4.5 sectors wide, the limit is 11 - 4.5 = 6.5, rounded down to 6, and the
    // view then spans 6 to 10.5 and holds the last column whole. Without the extra it would stop
    // at 5 and cut that column at 9.5. A view larger than the image gives 0.
    const int32_t maxX = std::max(0, imageW + SW - view_.Width);
    const int32_t maxY = std::max(0, imageH + SH - view_.Height);
    viewX_ = std::clamp(viewX_ / SW * SW, 0, maxX / SW * SW);
    viewY_ = std::clamp(viewY_ / SH * SH, 0, maxY / SH * SH);
    // setRange can itself move a bar's value. Unblocked, the handler would write that value into
    // viewX_ or viewY_ and start UpdateView again from inside itself.
    const QSignalBlocker bh(HScrollBar), bv(VScrollBar);
    HScrollBar->setRange(0, maxX / SW * SW);
    VScrollBar->setRange(0, maxY / SH * SH);
    HScrollBar->setValue(viewX_);
    VScrollBar->setValue(viewY_);
}

// The condition for DrawSec, which writes whole sectors into the layer without clipping.
bool TFrmMain::Sector_in_view(int32_t col, int32_t row) const {
    const int32_t x = col * SW - viewX_, y = row * SH - viewY_;
    return x >= 0 && y >= 0 && x + SW <= view_.Width && y + SH <= view_.Height;
}

// True when at least one pixel is visible; enough for DrawSecInfo, which clips pixel by pixel.
bool TFrmMain::Sector_over_view(int32_t col, int32_t row) const {
    const int32_t x = col * SW - viewX_, y = row * SH - viewY_;
    return x + SW > 0 && y + SH > 0 && x < view_.Width && y < view_.Height;
}

// The reference points into the tool's own sector, so use it before the sectors change. Both kinds
// of picture are read by the callers at full sector size, SW pixels per row.
const std::vector<uint8_t>& TFrmMain::ShownPicture(int32_t col, int32_t row) const {
    const content::TGroundSector& s = tool_.Sec(col, row);
    using M = content::TSecMode;
    switch (s.Mode) {
    case M::None:
    case M::Full:
        return s.Full;
    case M::Half:
    case M::Quarter:
        return s.Reduced;
    case M::Dupl: {
        // A reference is followed one step. A source that is itself a reference, or has no mode,
        // ends in the exception below.
        const content::TGroundSector& src = tool_.Sec(s.DuplCol, s.DuplRow);
        if (src.Mode == M::Full) return src.Full;
        if (src.Mode == M::Half || src.Mode == M::Quarter) return src.Reduced;
        break;
    }
    }
    throw Exception("ilegal tran");
}

void TFrmMain::DrawSec(int32_t col, int32_t row) {
    const std::vector<uint8_t>& pic = ShownPicture(col, row);
    const content::TGroundSector& s = tool_.Sec(col, row);
    const int32_t x0 = col * SW - viewX_, y0 = row * SH - viewY_;
    for (int32_t y = 0; y < SH; ++y) {
        uint16_t* dst = layer_->row(y0 + y) + x0;
        for (int32_t x = 0; x < SW; ++x)
            dst[x] = tool_.Ground().Palette[pic[size_t(y) * SW + size_t(x)]];
        // Water is stored at half width and full height: water pixel x covers ground pixels 2x and
        // 2x + 1, so pixel 3 lands on 6 and 7. The value 0 is transparent and leaves the ground
        // visible.
        if (!s.Water.empty())
            for (int32_t x = 0; x < content::GsWaterW; ++x)
                if (const uint16_t v = s.Water[size_t(y) * content::GsWaterW + size_t(x)])
                    dst[2 * x] = dst[2 * x + 1] = v;
    }
}

// Draws the top and left edges; the neighbours to the right and below supply the other two. The
// red fill comes first so that the net stays visible over it.
void TFrmMain::DrawSecInfo(int32_t col, int32_t row) {
    const int32_t x0 = col * SW - viewX_, y0 = row * SH - viewY_;
    // In the view's format, which follows PixForm565.
    const uint16_t lime = rgb_to_hicolor(0, 255, 0), red = rgb_to_hicolor(255, 0, 0);
    auto put = [this](int32_t x, int32_t y, uint16_t c) {
        if (x >= 0 && y >= 0 && x < view_.Width && y < view_.Height) view_.Row(y)[x] = c;
    };
    if (tool_.Sec(col, row).Mode == content::TSecMode::None)
        for (int32_t y = 0; y < SH; ++y)
            for (int32_t x = 0; x < SW; ++x)
                put(x0 + x, y0 + y, red);
    for (int32_t x = 0; x < SW; ++x)
        put(x0 + x, y0, lime);
    for (int32_t y = 0; y < SH; ++y)
        put(x0, y0 + y, lime);
}

// Without a ground, or before the first ResizeView has made the layer, just the status texts are
// renewed.
void TFrmMain::UpdateView() {
    if (!tool_.HasGround() || !layer_) {
        UpdateInfo();
        return;
    }
    // Must come first, since the visibility tests and the drawing take their offsets from the
    // corrected position.
    CorrectView();
    clear_layer(layer_.get(), 0);
    for (int32_t c = 0; c < tool_.Columns(); ++c)
        for (int32_t r = 0; r < tool_.Rows(); ++r)
            if (Sector_in_view(c, r)) DrawSec(c, r);
    content::paste_layer2win(layer_.get(), win_.get());
    // Runs after the paste, which would otherwise cover the net. Sectors cut by the view's edge
    // get their lines here although their pictures were not drawn.
    for (int32_t c = 0; c < tool_.Columns(); ++c)
        for (int32_t r = 0; r < tool_.Rows(); ++r)
            if (Sector_over_view(c, r)) DrawSecInfo(c, r);
    image_ = ImageOf(view_);
    Image1->setPixmap(QPixmap::fromImage(image_));
    UpdateInfo();
}

void TFrmMain::UpdateInfo() {
    StatusPanel[0]->setText(QString::fromStdString("ground: " + groundName_));
    StatusPanel[1]->setText(QString::fromStdString("water: " + waterName_));
    StatusPanel[2]->setText(tool_.HasGround() ? QString::fromStdString(tool_.SizeSummary())
                                              : QString());
}

// Needs a chosen source: duplCol_ and duplRow_ must not be -1. The picture is shown without its
// water.
void TFrmMain::ShowSource() {
    content::TViewBitmap bitmap;
    bitmap.SetSize(SW, SH);
    const std::vector<uint8_t>& pic = ShownPicture(duplCol_, duplRow_);
    for (int32_t y = 0; y < SH; ++y)
        for (int32_t x = 0; x < SW; ++x)
            bitmap.Row(y)[x] = tool_.Ground().Palette[pic[size_t(y) * SW + size_t(x)]];
    sourceImage_ = ImageOf(bitmap);
    Image2->setPixmap(QPixmap::fromImage(sourceImage_));
}

// A right click moves the sector to its next mode: none or reference to full, then half, quarter,
// and on to reference or back to full. With Ctrl it chooses the sector as source for later
// references instead.
void TFrmMain::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y) {
    // Stored for any button, before the early return, because a left press must set the point from
    // which Image1MouseMove measures the drag.
    stepX_ = x;
    stepY_ = y;
    if (button != Qt::RightButton || !tool_.HasGround()) return;
    const int32_t col = (viewX_ + x) / SW, row = (viewY_ + y) / SH;
    // Negative coordinates are tested on their own: integer division rounds toward zero, so -1 /
    // SW would pass as column 0.
    if (x < 0 || y < 0 || col >= tool_.Columns() || row >= tool_.Rows()) return;
    content::TGroundSector& s = tool_.Sec(col, row);
    using M = content::TSecMode;
    if (mods & Qt::ControlModifier) {
        // A sector without a mode or one that is a reference has no picture of its own to lend, so
        // the earlier choice stays.
        if (s.Mode != M::Full && s.Mode != M::Half && s.Mode != M::Quarter) return;
        duplCol_ = col;
        duplRow_ = row;
        ShowSource();
        UpdateView();
        return;
    }
    switch (s.Mode) {
    case M::None:
    case M::Dupl:
        s.Mode = M::Full;
        break;
    case M::Full:
        s.Mode = M::Half;
        break;
    case M::Half:
        s.Mode = M::Quarter;
        break;
    case M::Quarter: {
        // A reference needs a source that holds a picture and is not the sector itself; without
        // one the cycle goes on to the full picture.
        const bool source = duplCol_ >= 0 && duplRow_ >= 0 &&
                            !(duplCol_ == col && duplRow_ == row) &&
                            tool_.Sec(duplCol_, duplRow_).Mode != M::Dupl;
        // With source (2, 1), a quarter sector at (3, 1) becomes a reference to it, while (2, 1)
        // itself goes back to full.
        s.Mode = source ? M::Dupl : M::Full;
        break;
    }
    }
    if (s.Mode == M::Dupl) {
        s.DuplCol = duplCol_;
        s.DuplRow = duplRow_;
    }
    // ChangeMode receives just the position, so the mode and the source must already be written
    // into the sector.
    tool_.ChangeMode(col, row);
    UpdateView();
}

void TFrmMain::Image1MouseMove(Qt::MouseButtons buttons, int x, int y) {
    if (!(buttons & Qt::LeftButton)) return;
    // The view moves in whole sectors, so a drag counts once it has gone at least SW pixels across
    // or SH down from the last step point.
    if (std::abs(x - stepX_) <= SW - 1 && std::abs(y - stepY_) <= SH - 1) return;
    viewX_ -= x - stepX_;
    viewY_ -= y - stepY_;
    // The next step is measured from here; without this the same distance would be applied again
    // at the next move.
    stepX_ = x;
    stepY_ = y;
    UpdateView();
}

} // namespace kelm
