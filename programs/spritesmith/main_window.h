// spritesmith's main window: one multi-layer document at a time, its current frame enlarged in
// the editing area over a checkerboard or a picked background, frames, layers and edit targets
// (colour layers, side-colour mask, depth buffer), the file commands, drawing, colours,
// selection and clipboard, attachment points, PNG series and the Tools menu's file utilities.
#pragma once

#include "programs/spritesmith/editor_state.h"
#include "tools/content/hsl.h"
#include "tools/content/undo_system.h"

#include <QMainWindow>
#include <QMessageBox>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QDialog;
class QFrame;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QScrollArea;
class QSlider;
class QTimer;

namespace kelm::spritesmith {

class TFrmOpen;
class TFrmNew;
class TFrmSaveOptions;
class TFrmAbout;
class TFrmResize;
class TFrmChangeOffset;
class TFrmZBufferChange;
class TFrmChangeExtraData;
class TFrmSHPImport;

extern const char* const ProgramTitle; // " spritesmith v1.0.4.0"
extern const char* const AllSpriteSetsFilter;
extern const char* const DepthSetsFilter;
extern const char* const SHPTargetsFilter;
extern const char* const SHPFilesFilter;

class TFrmMain : public QMainWindow {
public:
    // programDir: the folder of "recentfiles", "opendialog.ini" and "Backgrounds".
    explicit TFrmMain(std::string programDir, QWidget* parent = nullptr);
    ~TFrmMain() override;

    // The boxes and file dialogs; tests replace them. Filters are written "Text|pattern|...".
    std::function<void(const QString& text)> ShowError;
    std::function<void(const QString& title, const QString& text)> ShowMessage;
    std::function<QMessageBox::StandardButton(const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons)>
        Ask;
    std::function<QString(const QString& filter, const QString& folder)> AskOpenFile;
    std::function<QString(const QString& title, const QString& filter, const QString& proposed,
                          const QString& defaultExt)>
        AskSaveFile;
    // Shows a modal window; true when it was confirmed.
    std::function<bool(QDialog& window)> ExecDialog;

    // ---- state ----
    TEditorStuff ED;
    content::UndoSystem Store;
    std::unique_ptr<content::TUndo> Undo;
    std::vector<std::string> RecentFiles;
    int32_t LastFrame = -1;
    content::TUndoRect Selection;
    QPoint SelectionAnchor;
    // Per edit target, slot 1 for the left button and slot 0 for the right.
    std::array<std::array<QRgb, 2>, 3> Colours{};
    std::array<content::THSLArray, 2> SlotHSL{};
    std::array<long double, 2> SlotLum{};
    std::vector<std::string> Backgrounds;

    // ---- windows ----
    TFrmOpen* FrmOpen = nullptr;
    TFrmNew* FrmNew = nullptr;
    TFrmSaveOptions* FrmSaveOptions = nullptr;
    TFrmAbout* FrmAbout = nullptr;
    TFrmChangeOffset* FrmChangeOffset = nullptr;
    TFrmZBufferChange* FrmZBufferChange = nullptr;
    TFrmSHPImport* FrmSHPImport = nullptr;
    TFrmChangeExtraData* FrmChangeExtraData = nullptr;
    TFrmResize* FrmResize = nullptr;

    // ---- commands ----
    QAction *ActNew, *ActOpen, *ActResize, *ActSave, *ActSaveAs, *ActImportPNG, *ActImportPNGKeep,
        *ActExportPNG, *ActExit;
    QMenu* ReopenMenu;
    QMenu* EditMenu;
    QMenu* SelectionMenu;
    QAction *ActUndo, *ActRedo, *ActCut, *ActCopy, *ActPaste, *ActDelete, *ActAll, *ActNone;
    QAction *ActChangeOffset, *ActCopyExtraData, *ActChangeExtraData, *ActMassZBuffer,
        *ActSHPImport, *ActAttachmentImport, *ActAbout;
    QAction *ActBack, *ActForward, *ActBackground, *ActOriginal, *ActZoomOut, *ActZoomIn,
        *ActShowExtra, *ActShowSideCols, *ActShowZBuff;
    QMenu* BackgroundMenu;
    std::array<QAction*, 4> ToolActions{}; // by tool number
    QActionGroup* ToolGroup;

    // ---- controls ----
    QScrollArea* EditScroll;
    QWidget* EditPanel;
    TLayerImage* BackImg;
    QPushButton *BtnRGB, *BtnSideCols, *BtnZBuff, *BtnAddLayer, *BtnDeleteLayer, *BtnPrev, *BtnNext;
    QWidget* ColourPanel;
    TLayerImage* PaletteImg;
    std::array<TLayerImage*, 2> LumStrip{};
    std::array<QLabel*, 2> LumMarker{};
    std::array<QFrame*, 2> Swatch{};
    QWidget* DepthPanel;
    std::array<QSlider*, 2> DepthSlider{};
    std::array<QLabel*, 2> DepthLabel{};
    QWidget* LayersPanel;
    QScrollArea* LayerBox;
    TLayerImage* PreviewBack;
    TLayerImage* PreviewImg;
    QWidget* FramePanel;
    QSlider* TrackBar;
    QLabel* FrameLabel;
    QWidget* ExtraPanel;
    QListWidget* ExtraDataList;
    QLineEdit *EDX, *EDY, *EDZ;
    QPushButton *EDAddButton, *EDEditButton, *EDDeleteButton;
    std::array<QLabel*, 3> StatusPanels{};
    QTimer *UndoTimer, *DrawLockTimer, *PreviewTimer;

    // ---- the window (main_window.cpp) ----
    void SetCaption();
    bool CheckFileSave();
    void StartLoad();
    void AfterLoad();
    bool OpenFile(const std::string& file);
    void NewClick();
    void OpenClick();
    void ReopenClick(size_t index);
    void ResizeClick();
    void SaveClick();
    // Each is true when the document was written.
    bool SaveAsClick();
    bool Save(const std::string& file);
    void AddToRecent(const std::string& file);
    void TrackBarChange();
    void StepFrame(int32_t delta);
    void AddLayerClick();
    void DeleteLayerClick();
    void LayerSelected();
    void RGBEditTypeClick(int32_t editType);
    void SetZoom(int32_t zoom);
    void BackgroundToggle();
    void ChooseBackground(size_t index);
    void StartPreview();
    void PreviewTimerTimer();
    void UndoTimerTimer();
    void DrawLockTimerTimer();
    void UpdateCommands();
    bool FormCloseQuery();
    bool HasDocument() const { return ED.Doc != nullptr; }
    content::TSMDFrame* CurFrame() { return ED.CurFrame(); }

    // ---- drawing, colours and clipboard (main_drawing.cpp) ----
    void MakePaletteImg();
    QRgb PalImgCol(int32_t x, int32_t y) const;
    void MakePaletteLumImg(int32_t slot, QRgb colour);
    void PalettePick(int32_t x, int32_t y, Qt::MouseButton button);
    void StripPick(int32_t slot, int32_t y);
    void SetColour(QRgb colour, int32_t slot, bool keepStrip);
    void SetColoursFromEditMode();
    void DepthSliderChange(int32_t slot);
    void EditMouseDown(int32_t x, int32_t y, Qt::MouseButton button);
    void EditMouseMove(int32_t x, int32_t y, Qt::MouseButtons buttons);
    void DrawOnLayer(int32_t x, int32_t y, int32_t slot);
    void UpdateSelection(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void SelectionTimerTimer();
    void Copy1Click();
    void Cut1Click();
    void Delete1Click();
    void SelectAllClick();
    void SelectNoneClick();
    void BuildExtraDataList();
    void ExtraDataListClick();
    void EDAddButtonClick();
    void EDEditButtonClick();
    void EDDeleteButtonClick();
    void ApplyOverlays();
    void ChooseTool(int32_t tool);

    // ---- PNG series, attachment points, Tools (main_files.cpp) ----
    void AsPNG1Click();
    void ImportPNG(bool keepTransparency);
    void AttachmentPointImport1Click();
    void ChangeOffsetClick();
    void CopyExtraDataClick();
    void ChangeExtraDataClick();
    void MassZBufferChangeClick();
    void SHPImportClick();

    const std::string& ProgramDir() const { return programDir_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void BuildMenus();
    void BuildPanels();
    void BuildReopenMenu();
    void ReadRecent();
    void WriteRecent();
    void ReadBackgrounds();
    void TileEditBackground(const QImage& tile);
    QImage EditorTile() const;
    void DrawOnLayer_Pencil(int32_t x, int32_t y, int32_t slot);
    void DrawOnLayer_Dropper(int32_t x, int32_t y, int32_t slot);
    void DrawOnLayer_Eraser(int32_t x, int32_t y);
    void FinishedDrawing(int32_t x, int32_t y);
    void SetLayerImgPixel(int32_t image, int32_t x, int32_t y, QRgb colour);
    void MarkUnsaved();
    // Runs a command; an error reaches the standard error box.
    void Guard(const std::function<void()>& command);
    QPoint CanvasPoint(int32_t x, int32_t y) const;
    // Asks for a sprite set file and shows an adjustment window loaded with it.
    void AdjustFile(const char* filter, QDialog& window,
                    const std::function<void(const std::string&)>& load);

    std::string programDir_;
    bool loaded_ = false;
};

// The text of a file name without its folder.
std::string NameWithoutFolder(const std::string& file);
std::string LowerExt(const std::string& file);

} // namespace kelm::spritesmith
