// The main window's commands on the map's prepared pictures: the ground image (imported,
// rendered again, its ground sector file dropped), the water image (imported from a height map
// or an animation map, saved as a ".wi" file, its depth buffer computed), the height map
// exports with their dialog, and the colour mask window; the wave editor and the colour
// profile windows are opened from the Windows menu.
#pragma once

#include "editor/bmp_file.h"

#include <QDialog>
#include <QImage>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTimer;
class QWidget;

namespace kelm {

class TEditorPrompts;
class TFEdMain;
class TFConfigs;
class TFConfigsInt;
class TFrmWater;

// A 24-bit picture as a Qt image (and back).
QImage qimage_from_bmp24(const TBmp24& picture);
TBmp24 bmp24_from_qimage(const QImage& image);
// A picture file read through the archives, else from the disk; a null image when neither has
// it or it is no picture.
QImage load_picture(const QString& file);
// An 8-bit picture with its palette; false (and nothing filled) for any other format.
bool bmp8_from_qimage(const QImage& image, TBmp8& picture);
// The picture as PNG; with the key on, every pixel of exactly (255, 0, 255) is transparent.
bool save_png_transparent(const TBmp24& picture, const QString& file, bool key);

// "Export Height": renders the mode's picture 500 ms after it is shown.
class TFExpHeight : public QDialog {
public:
    TFExpHeight(TEditorPrompts& prompts, QWidget* parent);

    bool WaterHeightMode = false;
    bool WaterImageMode = false;
    QString WaterImageFile;

    QWidget* PLHeight = nullptr;
    QLineEdit* EdPath = nullptr;
    QPushButton* BtnBrowse = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnCancel = nullptr;
    QWidget* PLWater = nullptr;
    QScrollArea* ScrollBox = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QTimer* Timer = nullptr;
    // The pictures: the blurred (Image1) and the unblurred (Image2) one.
    TBmp24 picture1, picture2;

    void BtnBrowseClick();
    void TimerTimer();
    // The blur's progress on the bar.
    void blur_progress(int32_t finished, int32_t tiles, int32_t pass, int32_t passes);
    // Blur passes of the height maps (20).
    int32_t blur_passes = 20;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TEditorPrompts& prompts_;
};

// " Colour Mask Generator".
class TFrmColourMask : public QDialog {
public:
    TFrmColourMask(TEditorPrompts& prompts, QWidget* parent);

    QScrollArea* ScrollBox = nullptr;
    QLabel* ColourMask = nullptr;
    QCheckBox* UseSlopeCheck = nullptr;
    QCheckBox* FillHexCheck = nullptr;
    QPushButton* GenerateButton = nullptr;
    QPushButton* SaveButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QImage png; // the last generated mask

    void GenerateButtonClick();
    void SaveButtonClick();

private:
    TEditorPrompts& prompts_;
};

class TPictureCommands {
public:
    TPictureCommands(TFEdMain& window, TEditorPrompts& prompts);
    ~TPictureCommands();
    TPictureCommands(const TPictureCommands&) = delete;
    TPictureCommands& operator=(const TPictureCommands&) = delete;

    void IImportBitmapsClick();
    void IImportWaterHeightMapClick();
    void IImportWaterAnimMapClick();
    void ImportGBI1Click();
    void ExportWaterHeightMap1Click();
    void WaterHeightMapQVHeightmap1Click();
    void IExportHeightMapClick();
    void ExportWaterImageBinClick();
    void ColourMapWIP1Click();
    void Computewaterzbuffer1Click();
    void ReCreateGroundImage1Click();
    void DisableG1Click();
    void WaveEditorClick();
    void InterConfigsClick();
    // The profile text window, shown when the editor returns to edit mode while "&Configs
    // Visible" is ticked.
    void show_configs_if_marked();
    // After a mission is loaded the text window follows it while it edits the mission's profile.
    void mission_loaded();

    std::unique_ptr<TFExpHeight> FExpHeight;
    std::unique_ptr<TFrmColourMask> FrmColourMask;
    std::unique_ptr<TFrmWater> FrmWater;
    std::unique_ptr<TFConfigs> FConfigs;
    std::unique_ptr<TFConfigsInt> FConfigsInt;
    QAction *IImportBitmaps = nullptr, *IImportWaterHeightMap = nullptr,
            *IImportWaterAnimMap = nullptr, *ImportGBI1 = nullptr;
    QAction *ExportWaterHeightMap1 = nullptr, *WaterHeightMapQVHeightmap1 = nullptr,
            *IExportHeightMap = nullptr, *ExportWaterImageBin = nullptr, *ColourMapWIP1 = nullptr;
    QAction *Computewaterzbuffer1 = nullptr, *ReCreateGroundImage1 = nullptr,
            *RenderTerrain1 = nullptr, *DisableG1 = nullptr, *IUpdateGround = nullptr;
    QAction *IWinWaves = nullptr, *IWinInterConfigs = nullptr, *IWinConfigs = nullptr;
    // The title of "Import Water Anim Map"'s dialog (the one it had last).
    QString import_title = "Import Ground BMP";

private:
    // The height exports: the dialog in plain or water height mode, then the two PNG files.
    void height_export(bool water);
    void run(const char* what, const std::function<void()>& steps);
    void repaint();

    TFEdMain& window_;
    TEditorPrompts& prompts_;
};

} // namespace kelm
