/*
 * Keeps the layer pictures and the layer list in step with the current frame of the open document.
 * Changes flow both ways: the Update methods render a plane to a PNG and hand it to its widget,
 * while clicks in the list write visibility and selection back into the frame and then call the
 * owner's callbacks. Rows and layer images count from 0 and stand for document layers from 1, so
 * row r and image r belong to layer r + 1. The images have to be created before an update can
 * reach them.
 */
#include "programs/spritesmith/editor_state.h"

#include <QFrame>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace kelm::spritesmith {

QImage PngToImage(const content::TPngImage& png) {
    // An empty PNG gives a null image, which TLayerImage accepts and paints as nothing.
    if (png.Width() <= 0 || png.Height() <= 0) return {};
    QImage image(png.Width(), png.Height(), QImage::Format_RGBA8888);
    for (int32_t y = 0; y < png.Height(); ++y) {
        // The row address is fetched anew for each line because QImage may pad its rows.
        // Format_RGBA8888 fixes the byte order, so bytes can be written one by one on any
        // platform.
        uint8_t* row = image.scanLine(y);
        for (int32_t x = 0; x < png.Width(); ++x) {
            const uint8_t* px = png.Pixel(x, y);
            row[x * 4] = px[0];
            row[x * 4 + 1] = px[1];
            row[x * 4 + 2] = px[2];
            // Without an alpha channel the fourth byte is not read, and the pixel is made opaque.
            row[x * 4 + 3] = png.HasAlpha() ? px[3] : 255;
        }
    }
    return image;
}

TLayerImage::TLayerImage(QWidget* parent, MouseHandler move, MouseHandler down)
    : QWidget(parent), move_(std::move(move)), down_(std::move(down)) {
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

void TLayerImage::SetPicture(QImage image) {
    picture_ = std::move(image);
    update();
}

// Changes the displayed picture alone, so the document has to be changed separately. A null
// picture has width 0, so the range test covers it too.
void TLayerImage::SetPixel(int32_t x, int32_t y, QRgb colour) {
    if (x < 0 || y < 0 || x >= picture_.width() || y >= picture_.height()) return;
    picture_.setPixelColor(x, y, QColor::fromRgba(colour));
    update();
}

void TLayerImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    // Tiled repeats the picture at its own size, and otherwise it is stretched over the whole
    // widget.
    if (Tiled)
        p.drawTiledPixmap(rect(), QPixmap::fromImage(picture_));
    else
        p.drawImage(rect(), picture_);
}

void TLayerImage::mouseMoveEvent(QMouseEvent* e) {
    if (move_) move_(e);
}

void TLayerImage::mousePressEvent(QMouseEvent* e) {
    if (down_) down_(e);
}

QPushButton* MakeButton(const QString& caption, QWidget* parent, QLayout* into,
                        std::function<void()> click) {
    auto* b = new QPushButton(caption, parent);
    // Using parent as the context ends the connection when the parent is destroyed. A null layout
    // means the caller places the button itself.
    QObject::connect(b, &QPushButton::clicked, parent, std::move(click));
    if (into) into->addWidget(b);
    return b;
}

// Ok does nothing beyond the given callback, so that callback has to close the dialog. Cancel
// rejects it directly.
void TResultDialog::AddOkCancel(QGridLayout* grid, int row, std::function<void()> ok) {
    grid->addWidget(MakeButton("Ok", this, nullptr, std::move(ok)), row, 0);
    grid->addWidget(MakeButton("Cancel", this, nullptr, [this] { reject(); }), row, 1);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* e) {
    QLabel::mouseReleaseEvent(e);
    // Runs for a release of any mouse button, after the label's own handling.
    if (OnClick) OnClick();
}

// ---- the layer list ----

TEdLayers::TEdLayers(TEditorStuff& ed, QScrollArea* box, std::function<void()> selectionChanged,
                     std::function<void()> visibilityChanged, QIcon visible, QIcon hidden)
    : ed_(ed), FLayerBox(box), FVis0(std::move(visible)), FVis1(std::move(hidden)),
      FLCCallback(std::move(selectionChanged)), FLCCCallback(std::move(visibilityChanged)) {
    inner_ = new QWidget;
    inner_->resize(FLayerBox->viewport()->width(), 20 * MaxLayers);
    FLayerBox->setWidget(inner_);
    // Rows are built once for the largest number of layers and start hidden. UpdateLayerImg shows
    // a row when a frame has that layer.
    for (int32_t r = 0; r < MaxLayers; ++r)
        CreateLayer(r);
}

QColor TEdLayers::Highlight() {
    return QColor(255, 255, 255);
}

QColor TEdLayers::Face() {
    return QColor(240, 240, 240);
}

void TEdLayers::SetRowColour(int32_t row, bool selected) {
    QFrame* panel = rows_.at(size_t(row)).Panel;
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, selected ? Highlight() : Face());
    panel->setPalette(pal);
}

void TEdLayers::CreateLayer(int32_t r) {
    TEdLayer& row = rows_.at(size_t(r));
    // The viewport may still be narrow at this point, so 100 keeps the label at least 80 wide
    // after the 20 pixels for the button.
    const int32_t width = std::max(FLayerBox->viewport()->width(), 100);
    row.Panel = new QFrame(inner_);
    row.Panel->setGeometry(0, 20 * r, width, 20);
    // Without this the frame would not paint its Window colour, and the selected row would look
    // like the others.
    row.Panel->setAutoFillBackground(true);
    row.Panel->hide();
    SetRowColour(r, false);
    row.Button = new QToolButton(row.Panel);
    row.Button->setGeometry(2, 2, 16, 16);
    row.Button->setAutoRaise(true);
    row.Button->setCheckable(true);
    row.Button->setIcon(FVis0);
    // Row 0 cannot be switched by a click, so the visibility of layer 1 changes through SetVis
    // alone in the list.
    row.Button->setEnabled(r != 0);
    QObject::connect(row.Button, &QToolButton::clicked, [this, r] { LayerCheckClick(r); });
    row.Label = new TClickLabel(row.Panel);
    row.Label->setGeometry(20, 0, width - 20, 20);
    row.Label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row.Label->setText("Layer " + QString::number(r));
    row.Label->OnClick = [this, r] { LayerClick(r); };
}

void TEdLayers::SetVis(int32_t r, bool visible) {
    TEdLayer& row = rows_.at(size_t(r));
    // setChecked does not emit clicked, so LayerCheckClick is not called back from here.
    row.Button->setChecked(visible);
    row.Button->setIcon(visible ? FVis0 : FVis1);
}

void TEdLayers::LayerCheckClick(int32_t r) {
    TEdLayer& row = rows_.at(size_t(r));
    content::TSMDFrame* frame = ed_.CurFrame();
    const size_t layer = size_t(r) + 1;
    // Qt has already toggled the button when clicked arrives, so a refusal has to undo that.
    if (ed_.Busy || !frame || layer >= frame->Layers.size()) {
        // The click is refused: the button goes back to what the layer shows.
        if (frame && layer < frame->Layers.size()) row.Button->setChecked(frame->Layers[layer].Vis);
        return;
    }
    const bool visible = row.Button->isChecked();
    ed_.LayerImg(r)->setVisible(visible);
    frame->Layers[layer].Vis = visible;
    frame->Edited = true;
    row.Button->setIcon(visible ? FVis0 : FVis1);
    if (FLCCCallback) FLCCCallback();
}

void TEdLayers::LayerClick(int32_t r) {
    content::TSMDFrame* frame = ed_.CurFrame();
    // Selecting the same layer again changes nothing and calls no callback. Rows past the frame's
    // Count are refused: with Count 2, row 2 would be layer 3.
    if (!frame || frame->Selected == r + 1 || r + 1 > frame->Count) return;
    // The old row is cleared before Selected is overwritten, as its number is not kept elsewhere.
    // Selected 0 has no row to clear.
    if (frame->Selected >= 1) SetRowColour(frame->Selected - 1, false);
    SetRowColour(r, true);
    frame->Selected = uint8_t(r + 1);
    ed_.FCurLayer = r + 1;
    if (FLCCallback) FLCCallback();
}

// ---- the state ----

TEditorStuff::TEditorStuff() : FBGImage(64, 64, QImage::Format_RGB888) {
    FBGImage.fill(Qt::white);
}

TEditorStuff::~TEditorStuff() = default;

void TEditorStuff::CreateLayers(QScrollArea* box, QIcon visible, std::function<void()> selection,
                                std::function<void()> visibility, QIcon hidden) {
    // The icons and callbacks arrive here in another order than the list's constructor takes them,
    // so check both when changing either.
    FEdLayers = std::make_unique<TEdLayers>(*this, box, std::move(selection), std::move(visibility),
                                            std::move(visible), std::move(hidden));
}

void TEditorStuff::CreateLayerImg(int32_t index, QWidget* parent,
                                  const TLayerImage::MouseHandler& move,
                                  const TLayerImage::MouseHandler& down) {
    // Gaps are filled with null, so the images can be created in any order.
    if (FLayerImgs.size() <= size_t(index)) FLayerImgs.resize(size_t(index) + 1, nullptr);
    auto* img = new TLayerImage(parent, move, down);
    // Takes the parent's size as it is now. An image created later lies above the earlier ones, so
    // creation order is also stacking order.
    img->setGeometry(parent->rect());
    img->show();
    FLayerImgs[size_t(index)] = img;
}

// Refreshes the picture alone, which is enough after drawing. UpdateLayerImg also sets the row and
// the visibility.
void TEditorStuff::UpdateALayerImg(int32_t n) {
    if (!Doc || FCurFrame < 0 || n < 1 || n > MaxLayers) return;
    LayerImg(n - 1)->SetPicture(PngToImage(GetLayerAsPNG(n)));
}

void TEditorStuff::UpdateLayerImg(int32_t n) {
    content::TSMDFrame* frame = CurFrame();
    // Layer 0 has neither a row nor an image here, so numbers start at 1.
    if (!frame || n < 1 || size_t(n) >= frame->Layers.size()) return;
    UpdateALayerImg(n);
    const bool visible = frame->Layers[size_t(n)].Vis;
    if (FEdLayers) {
        FEdLayers->SetVis(n - 1, visible);
        FEdLayers->Row(n - 1).Panel->show();
        FEdLayers->SetRowColour(n - 1, n == frame->Selected);
    }
    LayerImg(n - 1)->setVisible(visible);
}

void TEditorStuff::UpdateSelectedLayerImg() {
    if (content::TSMDFrame* frame = CurFrame()) UpdateALayerImg(frame->Selected);
}

void TEditorStuff::UpdateSideColLayerImg() {
    if (CurFrame()) LayerImg(SideColImg)->SetPicture(PngToImage(GetSideColAsPNG()));
}

void TEditorStuff::UpdateZBuffLayerImg() {
    if (CurFrame()) LayerImg(ZBuffImg)->SetPicture(PngToImage(GetZBuffAsPNG()));
}

// The three PNG getters share FTransferPNG, so the returned reference holds this picture until the
// next of them is called. The callers here copy it at once through PngToImage.
const content::TPngImage& TEditorStuff::GetLayerAsPNG(int32_t n) {
    Doc->LayerToPNG(FCurFrame, FTransferPNG, n);
    return FTransferPNG;
}

const content::TPngImage& TEditorStuff::GetSideColAsPNG() {
    Doc->SideColToPNG(FCurFrame, FTransferPNG);
    return FTransferPNG;
}

const content::TPngImage& TEditorStuff::GetZBuffAsPNG() {
    Doc->ZBuffToPNG(FCurFrame, FTransferPNG);
    return FTransferPNG;
}

content::TSMDLayer& TEditorStuff::GetLayer(int32_t frame, int32_t n) {
    return Doc->GetLayer(frame, n);
}

// Adds a zeroed plane of the document's size when the frame has none. An existing plane is kept,
// so calling this before every edit loses nothing.
void TEditorStuff::SetupSideCol() {
    if (content::TSMDFrame* f = CurFrame(); f && !f->SideCol)
        f->SideCol = std::vector<uint8_t>(Doc->PlaneSize(), 0);
}

void TEditorStuff::SetupZBuff() {
    if (content::TSMDFrame* f = CurFrame(); f && !f->ZBuff)
        f->ZBuff = std::vector<uint8_t>(Doc->PlaneSize(), 0);
}

void TEditorStuff::LoadGM(const std::string& file, bool firstFrameOnly) {
    // The old document and both indices go first, so if loading throws, the state is simply empty.
    // After a good load the indices are still -1, and a frame has to be chosen before the images
    // update.
    Doc.reset();
    FCurFrame = -1;
    FCurLayer = -1;
    Doc = content::LoadGM(file, firstFrameOnly);
}

} // namespace kelm::spritesmith
