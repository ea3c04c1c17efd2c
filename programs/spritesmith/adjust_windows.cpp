/*
 * Edits here are rebuilt from untouched data, so typing in a field can be repeated without changes
 * piling up. In the offset and depth windows a load fills Orig and Work, a change of text
 * recomputes Work from Orig, a timer draws both, and Ok saves Work. Closing either window drops
 * both copies, so it has to be loaded again before it is next shown. The attachment point window
 * converts the set into a document instead: strip clicks choose the run, the list widget holds the
 * points as text, and nothing reaches the frames until they are applied. Its Ok writes that
 * document and leaves the set file alone.
 */
#include "programs/spritesmith/adjust_windows.h"

#include "core/text/errors.h"
#include "programs/spritesmith/editor_state.h"
#include "tools/content/png_image.h"
#include "tools/content/point_import.h"
#include "tools/content/qv_palette.h"
#include "tools/content/smd.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <limits>

namespace kelm::spritesmith {

namespace fs = std::filesystem;

namespace {

constexpr int32_t PreviewSide = 185;

// Replaces the last extension and keeps the folder, so "a/b.gm" with ".p16" gives "a/b.p16". This
// is how the palette and the written document are placed next to the set.
std::string WithExtension(const std::string& file, const std::string& ext) {
    return fs::path(file).replace_extension(ext).string();
}

// Shows a picture centred in a preview, scaled down to fit when it is larger.
void ShowFitted(QLabel* label, const QImage& image) {
    if (image.isNull()) {
        label->clear();
        return;
    }
    QImage shown = image;
    // Keeping the aspect ratio, a 370 x 100 picture becomes 185 x 50. Smaller pictures keep their
    // own size and are centred by the label.
    if (image.width() > PreviewSide || image.height() > PreviewSide)
        shown = image.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio);
    label->setPixmap(QPixmap::fromImage(shown));
}

QLabel* MakePreview(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFixedSize(PreviewSide, PreviewSide);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TStripImage::TStripImage(QWidget* parent) : QLabel(parent) {
    // Without tracking, Qt reports moves only while a button is held, and the pixel readout would
    // stand still on plain hovering.
    setMouseTracking(true);
    // Anchoring the pixmap top left keeps widget positions equal to strip positions, which
    // StripCell relies on.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TStripImage::mouseReleaseEvent(QMouseEvent* e) {
    if (OnRelease) OnRelease(int32_t(e->position().x()), int32_t(e->position().y()), e->button());
}

void TStripImage::mouseMoveEvent(QMouseEvent* e) {
    if (OnMove) OnMove(int32_t(e->position().x()), int32_t(e->position().y()));
}

QImage MakeStrip(int32_t n, int32_t w, int32_t h) {
    // With no frames the width would be 0 and the image null, so it is kept at 1 or more. Three
    // frames 60 wide give 3 * 64 = 192 pixels.
    QImage strip(std::max(n * (w + 4), 1), h + 20, QImage::Format_ARGB32);
    strip.fill(Qt::black);
    QPainter p(&strip);
    p.fillRect(QRect(0, 0, strip.width(), h), QColor(192, 192, 192));
    p.setPen(Qt::white);
    for (int32_t k = 0; k < n; ++k) {
        // A cell carries 2 pixels of bar on either side, so its picture fills columns 2 to w + 1
        // and neighbouring cells are parted by 4 black pixels.
        p.fillRect(QRect(k * (w + 4), 0, 2, h + 20), Qt::black);
        p.fillRect(QRect((k + 1) * (w + 4) - 2, 0, 2, h + 20), Qt::black);
        p.drawText(QRect(k * (w + 4), h, w + 4, 20), Qt::AlignCenter, QString::number(k));
    }
    return strip;
}

void DrawStripFrame(QImage& strip, int32_t k, int32_t w, const QImage& frame) {
    QPainter p(&strip);
    // The + 2 steps over the cell's left bar. Transparent pixels let the silver of the strip show
    // through, as the painter blends by alpha.
    p.drawImage(k * (w + 4) + 2, 0, frame);
}

int32_t StripCell(int32_t x, int32_t w, int32_t n) {
    // Negative x is turned away before the division, which truncates towards zero: with w = 60, x
    // = -10 would otherwise count as cell 0.
    if (x < 0 || w + 4 <= 0) return -1;
    // The cell width must match MakeStrip. With w = 60, x = 130 gives 130 / 64 = cell 2.
    const int32_t k = x / (w + 4);
    return k < n ? k : -1;
}

// A left click moves the start and keeps the length. Another button to the left of the start gives
// a count below 1: start 5 and cell 2 give -2, which ApplyToFrames treats as a single frame.
bool PickRun(int32_t cell, Qt::MouseButton button, int32_t& start, int32_t& count) {
    if (cell < 0) return false;
    if (button == Qt::LeftButton)
        start = cell;
    else
        count = cell - start + 1;
    return true;
}

// PngToImage copies the pixels, so the local PNG can go once the picture is returned.
QImage DocumentFrameImage(content::TSMD& doc, int32_t frame) {
    content::TPngImage png;
    doc.FrameToPNG(frame, png);
    return PngToImage(png);
}

QImage SetFrameImage(const content::TGM_File& set, int32_t frame, const content::TGM_Palette& pal) {
    const int32_t w = set.Width(), h = set.Height();
    // A canvas that offsets spread past what can be shown is not drawn.
    if (w <= 0 || h <= 0 || !set.CanvasFits()) return {};
    const std::vector<uint8_t> rgb = set.GetFrameRGB(frame, pal);
    const std::vector<uint8_t> trans = set.GetFrameTrans(frame);
    QImage image(w, h, QImage::Format_ARGB32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t p = size_t(y) * size_t(w) + size_t(x);
            // The colour bytes lie blue first, three to a pixel, so the third one is passed as
            // red. Alpha comes from a separate plane with one byte per pixel.
            image.setPixel(x, y, qRgba(rgb[p * 3 + 2], rgb[p * 3 + 1], rgb[p * 3], trans[p]));
        }
    return image;
}

QImage SetDepthImage(const content::TGM_File& set, int32_t frame) {
    const int32_t w = set.Width(), h = set.Height();
    // A canvas that offsets spread past what can be shown is not drawn.
    if (w <= 0 || h <= 0 || !set.CanvasFits()) return {};
    const std::vector<uint8_t> depth = set.GetFrameZBuffer(frame);
    const std::vector<uint8_t> trans = set.GetFrameTrans(frame);
    QImage image(w, h, QImage::Format_ARGB32);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t p = size_t(y) * size_t(w) + size_t(x);
            // A depth plane shorter than the canvas, or an empty one, reads as depth 0 instead of
            // past its end.
            const uint8_t d = p < depth.size() ? depth[p] : 0;
            image.setPixel(x, y, qRgba(d, d, d, trans[p]));
        }
    return image;
}

// Empty text and numbers too large for an int both make toInt fail and give the fallback.
int32_t EditNumber(const QLineEdit* edit, int32_t fallback) {
    bool ok = false;
    const int v = edit->text().toInt(&ok);
    return ok ? v : fallback;
}

void DigitsOnly(QLineEdit* edit) {
    // The star lets the edit be emptied, which EditNumber then answers with its fallback. The edit
    // is the validator's parent and deletes it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
}

// ---- offsets and depth range ----

TSetPairDialog::TSetPairDialog(QWidget* parent, const QString& caption, const QString& first,
                               const QString& second, int32_t maxLength)
    : TResultDialog(parent) {
    setWindowTitle(caption);
    auto* grid = new QGridLayout(this);
    Image1 = MakePreview(this);
    Image2 = MakePreview(this);
    grid->addWidget(Image1, 0, 0);
    grid->addWidget(Image2, 0, 1);
    grid->addWidget(new QLabel(first, this), 1, 0);
    grid->addWidget(new QLabel(second, this), 1, 1);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    for (QLineEdit* e : {Edit1, Edit2}) {
        // A maxLength of 0 leaves Qt's own limit in place.
        if (maxLength > 0) e->setMaxLength(maxLength);
        DigitsOnly(e);
    }
    grid->addWidget(Edit1, 2, 0);
    grid->addWidget(Edit2, 2, 1);
    AddOkCancel(grid, 3, [this] { OkClick(); });
    // The timer is created stopped. It runs from showEvent to done, the time in which there is
    // something to preview.
    Timer = new QTimer(this);
    Timer->setInterval(250);
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

TSetPairDialog::~TSetPairDialog() = default;

void TSetPairDialog::LoadPair(const std::string& file) {
    FileName = file;
    // Both copies are read into locals and handed over at the end, so an exception on the way
    // leaves Orig and Work as they were.
    auto a = std::make_unique<content::TGM_File>(content::GM_Type_Z);
    auto b = std::make_unique<content::TGM_File>(content::GM_Type_Z);
    a->LoadFromFile(file);
    b->LoadFromFile(file);
    // The two copies come from the same file, so checking one of them is enough.
    a->CheckCanvas();
    // Cleared first, so that entries the load does not fill do not keep colours of the previous
    // set.
    Palette = {};
    content::LoadQVPalette(WithExtension(file, ".p16"), Palette);
    Orig = std::move(a);
    Work = std::move(b);
    Frame = 0;
    Result = false;
}

void TSetPairDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Timer->start();
}

// The derived window decides through FrameImage whether colours or depths are drawn. Text edits
// need no redraw of their own, as the next tick picks up the changed Work.
void TSetPairDialog::TimerTimer() {
    if (!Orig || !Work || Orig->FrameCount() == 0) return;
    Frame %= Orig->FrameCount();
    ShowFitted(Image1, FrameImage(*Orig, Frame));
    ShowFitted(Image2, FrameImage(*Work, Frame));
    // Orig's count serves both copies, as editing does not add or remove frames. With 3 frames the
    // preview runs 0, 1, 2, 0.
    Frame = (Frame + 1) % Orig->FrameCount();
}

void TSetPairDialog::OkClick() {
    if (!Work) return;
    // Saving comes before Confirm, so an exception from the save leaves the window unconfirmed.
    Work->SaveToFile(FileName);
    Confirm();
}

// QDialog's accept and reject both pass through here. The timer stops before the copies are
// dropped, and the base call comes last to end the dialog.
void TSetPairDialog::done(int r) {
    Timer->stop();
    Orig.reset();
    Work.reset();
    QDialog::done(r);
}

TFrmChangeOffset::TFrmChangeOffset(QWidget* parent)
    : TSetPairDialog(parent, " ", "+- X Offset", "+- Y Offset", 0) {
    XOff = Edit1;
    YOff = Edit2;
    for (QLineEdit* e : {XOff, YOff})
        connect(e, &QLineEdit::textChanged, this, [this] { UpdateOffsets(); });
}

void TFrmChangeOffset::LoadGM(const std::string& file) {
    LoadPair(file);
    // The edits keep their text from the last use and loading does not signal a change, so their
    // numbers are applied to the new Work here.
    UpdateOffsets();
}

QImage TFrmChangeOffset::FrameImage(const content::TGM_File& set, int32_t frame) const {
    return SetFrameImage(set, frame, Palette);
}

// Works from Orig, so typing "1" and then "12" moves a picture by 12 and not by 13.
void TFrmChangeOffset::UpdateOffsets() {
    if (!Orig || !Work) return;
    const int32_t x = EditNumber(XOff, 0), y = EditNumber(YOff, 0);
    auto clamp16 = [](int32_t v) {
        return int16_t(std::clamp<int32_t>(v, std::numeric_limits<int16_t>::min(),
                                           std::numeric_limits<int16_t>::max()));
    };
    for (int32_t n = 0; n < Orig->FrameCount(); ++n) {
        // The sum is held within 16 bits before it is narrowed: 32760 + 20 becomes 32767 and does
        // not wrap to a negative offset.
        Work->Frame(n)->Offset.X = clamp16(Orig->Frame(n)->Offset.X + x);
        Work->Frame(n)->Offset.Y = clamp16(Orig->Frame(n)->Offset.Y + y);
    }
    // Moved offsets can change the canvas, whose Width and Height SetFrameImage uses, so this runs
    // after the last frame is set.
    Work->WorkOutDimentions();
}

TFrmZBufferChange::TFrmZBufferChange(QWidget* parent)
    : TSetPairDialog(parent, " Change ZBuffer Min/Max", "MinZ", "MaxZ", 3) {
    MinZ = Edit1;
    MaxZ = Edit2;
    for (QLineEdit* e : {MinZ, MaxZ})
        connect(e, &QLineEdit::textChanged, this, [this] { SetZBuffer(); });
}

QImage TFrmZBufferChange::FrameImage(const content::TGM_File& set, int32_t frame) const {
    return SetDepthImage(set, frame);
}

void TFrmZBufferChange::LoadGM(const std::string& file) {
    // With Orig gone, SetZBuffer and TimerTimer do nothing if LoadPair throws.
    Orig.reset();
    LoadPair(file);
    // The range starts inverted so that the first depth read replaces both ends. If no frame has
    // depth bytes it stays inverted, and both ends become 0 below.
    OrigMin = 255;
    OrigMax = 0;
    for (int32_t n = 0; n < Orig->FrameCount(); ++n)
        for (uint8_t d : Orig->GetFrameZBuffer(n)) {
            OrigMin = std::min<int32_t>(OrigMin, d);
            OrigMax = std::max<int32_t>(OrigMax, d);
        }
    if (OrigMin > OrigMax) OrigMin = OrigMax = 0;
    MinZ->setText(QString::number(OrigMin));
    MaxZ->setText(QString::number(OrigMax));
    // Qt sends no textChanged when an edit already holds the same text, so the new Work is brought
    // up to date explicitly.
    SetZBuffer();
}

void TFrmZBufferChange::SetZBuffer() {
    if (!Orig || !Work) return;
    // An empty MaxZ counts as 255 and an empty MinZ as 0. Capping maxZ at 255 and minZ at maxZ
    // keeps the target range at one step or more.
    const int32_t maxZ = std::min(EditNumber(MaxZ, 255), 255);
    const int32_t minZ = std::min(EditNumber(MinZ, 0), maxZ);
    // Both ends are included, hence the + 1, which also keeps the divisor at 1 or more when a set
    // has a single depth.
    const int32_t from = OrigMax - OrigMin + 1, to = maxZ - minZ + 1;
    for (int32_t n = 0; n < Orig->FrameCount(); ++n) {
        const std::vector<uint8_t>& src = Orig->Frame(n)->ZBuffer;
        std::vector<uint8_t>& dst = Work->Frame(n)->ZBuffer;
        // Starting again from Orig's plane keeps repeated edits from being scaled twice.
        dst = src;
        for (uint8_t& d : dst) {
            // Whole numbers throughout: (d - OrigMin) is never negative, so the division
            // truncates as the ramp asks.
            const int32_t v = (int32_t(d) - OrigMin) * to / from + minZ;
            d = uint8_t(std::clamp(v, 0, 255));
        }
    }
}

// ---- attachment points of a run of pictures ----

TFrmChangeExtraData::TFrmChangeExtraData(QWidget* parent) : TResultDialog(parent) {
    setWindowTitle(" ");
    resize(760, 480);
    auto* grid = new QGridLayout(this);
    StripBox = new QScrollArea(this);
    Image1 = new TStripImage(nullptr);
    Image1->OnRelease = [this](int32_t x, int32_t, Qt::MouseButton b) { Image1MouseUp(x, b); };
    Image1->OnMove = [this](int32_t x, int32_t y) { Image1MouseMove(x, y); };
    // The scroll area takes ownership of the strip, which is why it was created without a parent.
    StripBox->setWidget(Image1);
    grid->addWidget(StripBox, 0, 0, 1, 4);
    StartLabel = new QLabel(this);
    CountLabel = new QLabel(this);
    PixelLabel = new QLabel(this);
    grid->addWidget(new QLabel("Start Frame:", this), 1, 0);
    grid->addWidget(StartLabel, 1, 1);
    grid->addWidget(new QLabel("Count:", this), 1, 2);
    grid->addWidget(CountLabel, 1, 3);
    grid->addWidget(PixelLabel, 2, 0, 1, 4);
    ExtraDataList = new QListWidget(this);
    connect(ExtraDataList, &QListWidget::itemSelectionChanged, this,
            [this] { ExtraDataListClick(); });
    grid->addWidget(ExtraDataList, 3, 0, 1, 4);
    EDX = new QLineEdit(this);
    EDY = new QLineEdit(this);
    EDZ = new QLineEdit(this);
    grid->addWidget(EDX, 4, 0);
    grid->addWidget(EDY, 4, 1);
    grid->addWidget(EDZ, 4, 2);
    EDAddButton = MakeButton("Add", this, nullptr, [this] { EDAddButtonClick(); });
    EDEditButton = MakeButton("Edit", this, nullptr, [this] { EDEditButtonClick(); });
    EDDeleteButton = MakeButton("Delete", this, nullptr, [this] { EDDeleteButtonClick(); });
    ApplyButton = MakeButton("Apply To Frames", this, nullptr, [this] { ApplyToFrames(); });
    // Nothing is selected yet. From here on ExtraDataListClick switches these two buttons with the
    // selection.
    EDEditButton->setEnabled(false);
    EDDeleteButton->setEnabled(false);
    grid->addWidget(EDAddButton, 5, 0);
    grid->addWidget(EDEditButton, 5, 1);
    grid->addWidget(EDDeleteButton, 5, 2);
    grid->addWidget(ApplyButton, 5, 3);
    AddOkCancel(grid, 6, [this] { OkClick(); });
}

// Defined here, where TSMD is a complete type. The header only declares it, and unique_ptr needs
// the full type to delete it.
TFrmChangeExtraData::~TFrmChangeExtraData() = default;

void TFrmChangeExtraData::Load(const std::string& file) {
    FileName = file;
    auto set = std::make_unique<content::TGM_File>(content::GM_Type_Z);
    set->LoadFromFile(file);
    // A grey ramp goes in first, so an index the palette file does not replace shows as a shade of
    // grey.
    for (size_t n = 0; n < Palette.size(); ++n)
        Palette[n] = content::rgb2w565(uint8_t(n), uint8_t(n), uint8_t(n));
    content::LoadQVPalette16(WithExtension(file, ".p16"), Palette);
    // The size is checked before the width and height are narrowed to 16 bits for the document.
    content::CheckDocumentSize(file, set->Width(), set->Height(), set->FrameCount());
    Doc = std::make_unique<content::TSMD>(uint16_t(set->Width()), uint16_t(set->Height()));
    Doc->AddFrame(set->FrameCount());
    for (int32_t n = 0; n < set->FrameCount(); ++n) {
        content::TSMDFrame& f = *Doc->Frame(n);
        const std::vector<uint16_t> colours = set->GetFrameRGB16(n, Palette);
        const std::vector<uint8_t> trans = set->GetFrameTrans(n);
        // The picture goes into layer 1, and at throws if the frame has no such layer.
        Doc->CopyLayer(f.Layers.at(1), colours.data(), trans.data());
        f.SideCol = set->GetFrameSideCol(n);
        if (set->GM_Type() == content::GM_Type_Z) f.ZBuff = set->GetFrameZBuffer(n);
        const content::TGM_Frame& g = *set->Frame(n);
        f.ExtraData.clear();
        // The first 4 bytes are left out, so 16 stored bytes give 12, or two points of 6 bytes.
        // The second test keeps the end iterator inside the vector when the stated size is larger
        // than the data.
        if (g.ExtraDataSize > 4 && g.ExtraData.size() >= g.ExtraDataSize)
            f.ExtraData.assign(g.ExtraData.begin() + 4, g.ExtraData.begin() + g.ExtraDataSize);
        f.ExtraDataSize = uint16_t(f.ExtraData.size());
        f.Edited = true;
    }
    Set = std::move(set);
    StartF_2 = 0;
    CountF_2 = 1;
    Result = false;
    // Points already in the frames stay there and are not listed. Frames outside an applied run
    // therefore keep theirs.
    ExtraDataList->clear();
    DrawStrip();
}

void TFrmChangeExtraData::DrawStrip() {
    const int32_t w = Doc->Width(), h = Doc->Height(), n = Doc->FrameCount();
    QImage strip = MakeStrip(n, w, h);
    for (int32_t k = 0; k < n; ++k)
        DrawStripFrame(strip, k, w, DocumentFrameImage(*Doc, k));
    Image1->setPixmap(QPixmap::fromImage(strip));
    // The scroll area does not resize its widget by itself, so the label has to take the strip's
    // size for the scroll bars to cover all of it.
    Image1->resize(strip.size());
    StartLabel->setText(QString::number(StartF_2));
    CountLabel->setText(QString::number(CountF_2));
}

void TFrmChangeExtraData::Image1MouseUp(int32_t x, Qt::MouseButton button) {
    if (!Doc) return;
    if (!PickRun(StripCell(x, Doc->Width(), Doc->FrameCount()), button, StartF_2, CountF_2)) return;
    StartLabel->setText(QString::number(StartF_2));
    CountLabel->setText(QString::number(CountF_2));
}

void TFrmChangeExtraData::Image1MouseMove(int32_t x, int32_t y) {
    if (!Doc) return;
    // The remainder counts from the left edge of the cell: with pictures 60 wide, x = 130 shows as
    // 2.
    PixelLabel->setText(QString::number(x % (Doc->Width() + 4)) + "," + QString::number(y));
}

void TFrmChangeExtraData::EDAddButtonClick() {
    ExtraDataList->addItem(EDX->text() + "," + EDY->text() + "," + EDZ->text());
}

void TFrmChangeExtraData::EDEditButtonClick() {
    QListWidgetItem* item = ExtraDataList->currentItem();
    // An item can stay current after it has been deselected, so both are asked for.
    if (!item || !item->isSelected()) return;
    item->setText(EDX->text() + "," + EDY->text() + "," + EDZ->text());
    item->setSelected(true);
}

void TFrmChangeExtraData::EDDeleteButtonClick() {
    QListWidgetItem* item = ExtraDataList->currentItem();
    if (!item || !item->isSelected()) return;
    // Deleting the item also takes it out of the list widget. The buttons are then set to match
    // what is still selected.
    delete item;
    ExtraDataListClick();
}

void TFrmChangeExtraData::ExtraDataListClick() {
    const bool selected = !ExtraDataList->selectedItems().isEmpty();
    EDEditButton->setEnabled(selected);
    EDDeleteButton->setEnabled(selected);
}

void TFrmChangeExtraData::ApplyToFrames() {
    if (!Doc || Doc->FrameCount() == 0) return;
    const int32_t n = Doc->FrameCount();
    const int32_t first = std::clamp(StartF_2, 0, n - 1);
    // The run is cut at the last frame: with 10 frames, start 8 and count 5 give frames 8 and 9. A
    // count below 1 gives the start frame alone.
    const int32_t last = std::min(first + std::max(CountF_2 - 1, 0), n - 1);
    std::vector<uint8_t> points;
    // A point takes 6 bytes and the size field has 16 bits, so reading stops after 10922 points,
    // or 65532 bytes.
    for (int32_t i = 0; i < ExtraDataList->count() && points.size() + 6 <= 0xFFFF; ++i) {
        const std::string line = ExtraDataList->item(i)->text().toStdString();
        size_t pos = 0;
        const int32_t x = content::ReadNextIntFromStr(line, pos);
        const int32_t y = content::ReadNextIntFromStr(line, pos);
        const int32_t z = content::ReadNextIntFromStr(line, pos);
        // Typed x and y count from the top left corner but are stored from the centre: with a
        // width of 100, x = 70 is stored as 20. z is stored as typed.
        for (int32_t v : {x - Doc->Width() / 2, y - Doc->Height() / 2, z}) {
            const auto c = uint16_t(int16_t(std::clamp<int32_t>(v, -32768, 32767)));
            // Low byte first, in two's complement: 20 becomes 14 00 and -1 becomes FF FF in hex.
            points.push_back(uint8_t(c & 0xFF));
            points.push_back(uint8_t(c >> 8));
        }
    }
    for (int32_t k = first; k <= last; ++k) {
        content::TSMDFrame& f = *Doc->Frame(k);
        // The list replaces what the frame had, so applying an empty list removes its points.
        f.ExtraData = points;
        f.ExtraDataSize = uint16_t(points.size());
    }
}

void TFrmChangeExtraData::OkClick() {
    Doc->SaveToFile(WithExtension(FileName, ".smd"));
    Confirm();
}

} // namespace kelm::spritesmith
