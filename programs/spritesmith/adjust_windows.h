// Three modal windows that change one property of every picture of a sprite set file at once,
// without opening the set as the edited document: the offsets, the depth range, and the
// attachment points of a run of pictures (written as a multi-layer document beside the set).
// Also the frame strips that these windows and the SHP import show.
#pragma once

#include "programs/spritesmith/editor_state.h"
#include "tools/content/colour_types.h"
#include "tools/content/gm_file.h"

#include <QDialog>
#include <QLabel>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTimer;

namespace kelm::content {
class TSMD;
}

namespace kelm::spritesmith {

// A picture that reports mouse moves and releases with their positions.
class TStripImage : public QLabel {
public:
    explicit TStripImage(QWidget* parent);
    std::function<void(int32_t x, int32_t y, Qt::MouseButton button)> OnRelease;
    std::function<void(int32_t x, int32_t y)> OnMove;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

// A strip for n frames of w x h: (n * (w + 4)) by (h + 20), black with the top h rows silver,
// 2-pixel black bars between cells and each cell's number in white at the bottom.
QImage MakeStrip(int32_t n, int32_t w, int32_t h);
// Draws a frame's picture into its cell.
void DrawStripFrame(QImage& strip, int32_t k, int32_t w, const QImage& frame);
// The cell under x, or -1.
int32_t StripCell(int32_t x, int32_t w, int32_t n);
// A click on a strip's cell: the left button starts a run there, any other ends it there.
// False (nothing changed) outside the cells.
bool PickRun(int32_t cell, Qt::MouseButton button, int32_t& start, int32_t& count);
// Layer 0 of a document frame as a picture.
QImage DocumentFrameImage(content::TSMD& doc, int32_t frame);
// A sprite set's picture through its palette (indices) or its own colours, transparency as
// alpha; or its depth as grey.
QImage SetFrameImage(const content::TGM_File& set, int32_t frame, const content::TGM_Palette& pal);
QImage SetDepthImage(const content::TGM_File& set, int32_t frame);
// A number from an edit: the default when it holds no number.
int32_t EditNumber(const QLineEdit* edit, int32_t fallback);
// Makes an edit take digits only.
void DigitsOnly(QLineEdit* edit);

// The offset and depth windows: a set read twice (an untouched copy and a working copy) with its
// palette, both shown side by side every 250 ms while the window is open, and the working copy
// written over the file by "Ok".
class TSetPairDialog : public TResultDialog {
public:
    TSetPairDialog(QWidget* parent, const QString& caption, const QString& first,
                   const QString& second, int32_t maxLength);
    ~TSetPairDialog() override;

    std::string FileName;
    std::unique_ptr<content::TGM_File> Orig, Work;
    content::TGM_Palette Palette{};
    int32_t Frame = 0;
    QLabel *Image1, *Image2;
    QTimer* Timer;

    // Shows the current frame of both copies, then moves to the next.
    void TimerTimer();
    void OkClick();

protected:
    // Reads both copies and the palette; the preview starts at frame 0.
    void LoadPair(const std::string& file);
    // The picture a copy's frame shows.
    virtual QImage FrameImage(const content::TGM_File& set, int32_t frame) const = 0;
    // The window's two edits (digits only), in the order of their captions.
    QLineEdit *Edit1, *Edit2;
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
};

class TFrmChangeOffset : public TSetPairDialog {
public:
    explicit TFrmChangeOffset(QWidget* parent);

    QLineEdit *XOff, *YOff;

    void LoadGM(const std::string& file);
    void UpdateOffsets();

protected:
    QImage FrameImage(const content::TGM_File& set, int32_t frame) const override;
};

class TFrmZBufferChange : public TSetPairDialog {
public:
    explicit TFrmZBufferChange(QWidget* parent);

    int32_t OrigMin = 0;
    int32_t OrigMax = 0;
    QLineEdit *MinZ, *MaxZ;

    void LoadGM(const std::string& file);
    void SetZBuffer();

protected:
    QImage FrameImage(const content::TGM_File& set, int32_t frame) const override;
};

class TFrmChangeExtraData : public TResultDialog {
public:
    explicit TFrmChangeExtraData(QWidget* parent);
    ~TFrmChangeExtraData() override;

    std::string FileName;
    std::unique_ptr<content::TGM_File> Set;
    content::TGM16_Palette Palette{};
    std::unique_ptr<content::TSMD> Doc;
    int32_t StartF_2 = 0;
    int32_t CountF_2 = 1;
    QScrollArea* StripBox;
    TStripImage* Image1;
    QLabel *StartLabel, *CountLabel, *PixelLabel;
    QListWidget* ExtraDataList;
    QLineEdit *EDX, *EDY, *EDZ;
    QPushButton *EDAddButton, *EDDeleteButton, *EDEditButton, *ApplyButton;

    void Load(const std::string& file);
    void Image1MouseUp(int32_t x, Qt::MouseButton button);
    void Image1MouseMove(int32_t x, int32_t y);
    void EDAddButtonClick();
    void EDEditButtonClick();
    void EDDeleteButtonClick();
    void ExtraDataListClick();
    void ApplyToFrames();
    void OkClick();
    void DrawStrip();
};

} // namespace kelm::spritesmith
