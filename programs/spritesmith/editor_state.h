// The sprite editor's editing state: the edited document, the current frame and layer, the
// drawing settings, and one picture control per layer that the main window stacks over its
// editing area; and the list of the current frame's layers with their visibility buttons.
#pragma once

#include "tools/content/png_image.h"
#include "tools/content/smd.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFrame;
class QGridLayout;
class QLayout;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kelm::spritesmith {

// A picture as Qt shows it (8-bit red, green, blue, alpha).
QImage PngToImage(const content::TPngImage& png);

// A picture control of the editing area: draws its picture over its whole rectangle without
// smoothing (so that each canvas pixel stays a square at every zoom) and hands its mouse
// events to the window.
class TLayerImage : public QWidget {
public:
    using MouseHandler = std::function<void(QMouseEvent*)>;
    TLayerImage(QWidget* parent, MouseHandler move, MouseHandler down);

    void SetPicture(QImage image);
    // One pixel of the picture, written in place (a painted pixel need not copy the picture).
    void SetPixel(int32_t x, int32_t y, QRgb colour);
    const QImage& Picture() const { return picture_; }
    // The picture is drawn tiled from the top-left corner rather than stretched.
    bool Tiled = false;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QImage picture_;
    MouseHandler move_, down_;
};

// A push button added to a layout, calling `click` when pressed.
QPushButton* MakeButton(const QString& caption, QWidget* parent, QLayout* into,
                        std::function<void()> click);

// A modal window whose result flag only its "Ok" sets.
class TResultDialog : public QDialog {
public:
    using QDialog::QDialog;
    bool Result = false;
    // "Ok": the result flag on, and the window closes.
    void Confirm() {
        Result = true;
        accept();
    }

protected:
    // "Ok" (running `ok`, which confirms) and "Cancel" in two cells of a grid row.
    void AddOkCancel(QGridLayout* grid, int row, std::function<void()> ok);
};

// A label that reports clicks.
class TClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class TEditorStuff;

struct TEdLayer {
    QFrame* Panel = nullptr;
    QToolButton* Button = nullptr;
    TClickLabel* Label = nullptr;
};
constexpr int32_t MaxLayers = 256;
using TEdLayerArray = std::array<TEdLayer, MaxLayers>;

class TEdLayers {
public:
    TEdLayers(TEditorStuff& ed, QScrollArea* box, std::function<void()> selectionChanged,
              std::function<void()> visibilityChanged, QIcon visible, QIcon hidden);

    void SetVis(int32_t row, bool visible);
    void LayerCheckClick(int32_t row);
    void LayerClick(int32_t row);
    const TEdLayer& Row(int32_t row) const { return rows_.at(size_t(row)); }
    // Colours of a row: the selected layer's and the others'.
    static QColor Highlight();
    static QColor Face();
    void SetRowColour(int32_t row, bool selected);

private:
    void CreateLayer(int32_t row);

    TEditorStuff& ed_;
    QScrollArea* FLayerBox;
    QWidget* inner_ = nullptr;
    QIcon FVis0, FVis1;
    std::function<void()> FLCCallback, FLCCCallback;
    TEdLayerArray rows_;
};

// Indices of the picture controls beside the layers' 0 .. 255.
constexpr int32_t SideColImg = MaxLayers;
constexpr int32_t ZBuffImg = MaxLayers + 1;
constexpr int32_t SelectionImg = MaxLayers + 2;

enum TEditType : int32_t { EditRGB = 0, EditSideCol = 1, EditZBuff = 2 };
enum TDrawTool : int32_t { ToolPencil = 0, ToolDropper = 1, ToolEraser = 2, ToolSelection = 3 };

class TEditorStuff {
public:
    TEditorStuff();
    ~TEditorStuff();

    void CreateLayers(QScrollArea* box, QIcon visible, std::function<void()> selection,
                      std::function<void()> visibility, QIcon hidden);
    void CreateLayerImg(int32_t index, QWidget* parent, const TLayerImage::MouseHandler& move,
                        const TLayerImage::MouseHandler& down);

    void UpdateLayerImg(int32_t n);
    void UpdateALayerImg(int32_t n);
    void UpdateSelectedLayerImg();
    void UpdateSideColLayerImg();
    void UpdateZBuffLayerImg();

    const content::TPngImage& GetLayerAsPNG(int32_t n);
    const content::TPngImage& GetSideColAsPNG();
    const content::TPngImage& GetZBuffAsPNG();
    content::TSMDLayer& GetLayer(int32_t frame, int32_t n);
    int32_t Width() const { return Doc ? Doc->Width() : 0; }
    int32_t Height() const { return Doc ? Doc->Height() : 0; }
    void SetupSideCol();
    void SetupZBuff();
    std::string GetFilename() const { return Doc ? Doc->Filename() : std::string(); }
    void LoadGM(const std::string& file, bool firstFrameOnly);

    content::TSMDFrame* CurFrame() {
        return Doc && FCurFrame >= 0 ? Doc->Frame(FCurFrame) : nullptr;
    }
    TLayerImage* LayerImg(int32_t index) { return FLayerImgs.at(size_t(index)); }
    TEdLayers* Layers() { return FEdLayers.get(); }

    std::unique_ptr<content::TSMD> Doc;
    bool Busy = false;
    bool FDrawLock = true;
    content::TPngImage FTransferPNG;
    std::vector<TLayerImage*> FLayerImgs;
    int32_t FLastLayers = 0;
    int32_t FZoom = 2;
    int32_t FCurFrame = -1;
    int32_t FCurLayer = -1;
    int32_t FDrawTool = ToolPencil;
    bool FEdited = false;
    QImage FCurBackground;
    QImage FBGImage;
    int32_t FCurEditType = EditRGB;

private:
    std::unique_ptr<TEdLayers> FEdLayers;
};

} // namespace kelm::spritesmith
