// The grass tool's controls: the "Grass" page of the side panel (strength, radius, grass type,
// what the brush changes, the brush list and the previews of the brush and of the grass type's
// sprite sheet), the grass brush window, the grass filter window of the Windows menu, the
// "(Selected Hexes)" grass buttons and the Modify menu's grass clearing items.
#pragma once

#include "editor/grass_tools.h"

#include <QDialog>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;

namespace kelm {

class TFEdMain;
class TEditorPrompts;

// "FGrassBrush": grass types moved into the brush list and given their percentages.
class TFGrassBrush : public QDialog {
public:
    explicit TFGrassBrush(QWidget* parent);
    // Fills the list of grass types (2 .. the rules' count) and shows the brush.
    void FormActivate();
    void BtnLeftToRightClick();
    void BtnRightToLeftClick();
    void BtnClearClick();
    void LBRightClick();
    void SEPercentChange();
    // The percentages put right and the brush list shown again.
    void refresh_brush_list();

    QListWidget *LBLeft = nullptr, *LBRight = nullptr;
    QPushButton *BtnLeftToRight = nullptr, *BtnRightToLeft = nullptr, *BtnClear = nullptr,
                *Button3 = nullptr;
    QSpinBox* SEPercent = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool refreshing_ = false;
};

// The grass filter window: the filter's levels by ground type and slope, its object limits, and
// its file; Apply regrows the selected hexes.
class TFGrassFilter : public QDialog {
public:
    TFGrassFilter(TEditorPrompts& prompts, QWidget* parent);
    // The first showing fills the lists and takes the default filter.
    void FormShow();
    // The window made active: the grass tool is the main window's tool.
    void FormActivate();
    void show_filter();
    void ButApplyClick();
    void ButSaveClick();
    void ButLoadClick();

    TGrassFilter filter;
    QLineEdit* EdName = nullptr;
    QRadioButton *RBGenerator = nullptr, *RBFilter = nullptr;
    QListWidget *LBTerrains = nullptr, *LBSlopes = nullptr;
    QLineEdit *EdFrom = nullptr, *EdTo = nullptr, *EdFlowers = nullptr, *EdConvex = nullptr,
              *EdConcave = nullptr;
    QComboBox* CBObjectType = nullptr;
    QCheckBox* ChBDefault = nullptr;
    std::array<QSlider*, 6> TB{};
    QLabel* STObject = nullptr;
    QPushButton *ButApply = nullptr, *ButLoad = nullptr, *ButSave = nullptr;
    // Run after Apply changed the map.
    std::function<void()> applied;
    // Chooses the grass tool in the main window.
    std::function<void()> activated;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void levels_changed(QLineEdit* edit, int32_t TGrassLevels::*value);
    int32_t object_type() const;
    bool shown_once_ = false, showing_ = false;
    TEditorPrompts& prompts_;
};

class TGrassPanel : public QWidget {
public:
    TGrassPanel(TFEdMain& window, TEditorPrompts& prompts);
    ~TGrassPanel() override;
    TGrassPanel(const TGrassPanel&) = delete;
    TGrassPanel& operator=(const TGrassPanel&) = delete;
    // After a tool was chosen: the page brought up to date when it is the active one.
    void tool_chosen();
    // The grass types of the rules into the type box, when it is empty.
    void fill_grass_types();
    // The controls into the grass settings, and the brush preview drawn.
    void update_grass_preview();
    // The grass settings and the preview, then the picture of the chosen grass type.
    void CBGrassTypeChange();
    TGrassChange what() const;
    void BtnBrushEditClick();
    void BtnBrushClearClick();
    // The brush over the selected nodes, after trampling them flat when asked.
    void grass_on_selection_click(bool trampled);

    QSpinBox *SEdGrassStr = nullptr, *SEdGrassRan = nullptr, *SEdGrassFun = nullptr;
    QComboBox* CBGrassType = nullptr;
    QButtonGroup* RGGrassToolType = nullptr;
    QPushButton *BtnBrushEdit = nullptr, *BtnBrushClear = nullptr;
    QLabel *LBBrush = nullptr, *ImGrassPrev = nullptr, *GrassTypeImage = nullptr;
    QToolButton *SpeedButton8 = nullptr, *SpeedButton9 = nullptr;
    QAction *IClearGrassColors = nullptr, *IClearFlowers = nullptr, *IWinGrass = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* ProgressLabel = nullptr;
    TFGrassBrush* FGrassBrush = nullptr;
    TFGrassFilter* FGrassFilter = nullptr;

private:
    void build_page();
    void build_commands();
    // The controls into the editor-wide grass settings.
    void read_settings();
    void after_edit();

    TFEdMain& window_;
    TEditorPrompts& prompts_;
};

} // namespace kelm
