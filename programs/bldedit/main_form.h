// The building editor's main window: the building list with its status line, the building view
// (the current phase and direction with its effect points, which the mouse adds, drags and
// deletes) and the depth view beside it, the phase's kind and flags, the point controls and
// commands, the effect preview, the ready mark, the two saves and the picture export.
#pragma once

#include "pictures/layer.h"
#include "programs/bldedit/bld_model.h"
#include "programs/content_tools/view_widgets.h"
#include "tools/content/view_window.h"

#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;

namespace kelm {

// The colours of depth values: the low byte above 32, from dark blue through green to lime.
std::vector<uint16_t> bldedit_depth_table();

class TForm1 : public QMainWindow {
public:
    // `programFolder` ends with "/"; `model` holds the rules' buildings and the effects.
    TForm1(std::string programFolder, std::string modFolder, std::string modName, TBldModel& model,
           std::vector<TEffect>& effects, std::vector<std::string> args, QWidget* parent = nullptr);
    ~TForm1() override;

    QListWidget* ListBox1 = nullptr;
    content::TMouseLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QScrollBar* DirBar = nullptr;
    QScrollBar* PhaseBar = nullptr;
    QCheckBox *CB_main = nullptr, *CB_working = nullptr, *CB_occupy = nullptr;
    QRadioButton* TypeItem[4] = {};
    QSpinBox* SE_phase = nullptr;
    QLabel* Lab_phases = nullptr;
    QSpinBox *SE_xoff = nullptr, *SE_yoff = nullptr;
    QPushButton* PanelPhases = nullptr;
    QLabel* PanelPlace = nullptr;
    QLabel* PanelEfCount = nullptr;
    QLabel* Lab_maxz = nullptr;
    QListWidget* PointList = nullptr;
    QComboBox* AlfaEfect = nullptr;
    QComboBox* AnimEfect = nullptr;
    QPushButton* AnimAdd = nullptr;
    QComboBox* EfStyle = nullptr;
    QSpinBox* SE_par[4] = {};
    QCheckBox *CB_ifoccupy = nullptr, *CB_ifworking = nullptr;
    QPushButton* EditPoint = nullptr;
    QSpinBox *SE_px = nullptr, *SE_py = nullptr;
    QCheckBox* CB_testlives = nullptr;
    QScrollBar* LivesBar = nullptr;
    QLabel* Lab_lives = nullptr;
    QCheckBox* CB_desk = nullptr;
    QScrollBar* DeskBar = nullptr;
    QCheckBox* CB_place = nullptr;
    QAction *ActEnableAnim = nullptr, *ActShowPoints = nullptr, *ActPink = nullptr;
    QLabel* StatusPanel[3] = {};
    QTimer PreviewTimer;

    // The error box, the question before "reset", and the clipboard; tests replace them.
    std::function<void(const QString&)> ShowError;
    std::function<bool(const QString&)> Confirm;
    std::function<void(const QString&)> SetClipboard;

    TBldModel& Model() { return model_; }
    int32_t Current() const { return current_; }
    int32_t Phase() const { return phase_; }
    int32_t Direction() const { return dir_; }
    int32_t Selected() const { return selected_; }
    int32_t Dragged() const { return dragged_; }
    int32_t CurrentEffect() const { return effect_; }
    int32_t DepthLimit() const { return depthLimit_; }
    std::vector<content::TBaPoint>& Points();
    content::TBaPhase& CurPhase();
    QImage ViewImage() const { return viewImage_; }
    QImage DepthImage() const { return depthImage_; }
    const tlayer* DrawLayer() const { return layer_.get(); }

    // The loading of all buildings, run when the window is first shown.
    void LoadBuildings();
    void SelectBuilding(int32_t listIndex);
    void SetDirection(int32_t d);
    void SetPhase(int32_t p);
    void DrawBuilding();
    void UpdateDisplay();

    // The mouse on the building view, in view pixels.
    void ViewMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers mods, int x, int y);
    void ViewMouseMove(int x, int y);
    void ViewMouseUp();
    void PointListClick(int row);
    void EditPointClick();
    void ChangeZ(int32_t delta);
    void AutoZ();
    void AutoZAll();
    void MovePoint(int32_t delta);
    void ResetClick();
    void ToClipClick();
    void AnimAddClick();
    void PhasesClick();
    void TypeClick(int item);
    void LivesChange();
    void PreviewTick();
    void LoadCfgClick();
    void SaveCfgClick();
    void SaveBinClick();
    void ExportImages();
    std::string CfgFileName() const;
    std::string BinFileName() const;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildControls();
    content::TBaPoint PointFromControls() const;
    void DrawEffects();
    void DrawPointCrosses();
    void FillAnimList();
    void ShowPanels();
    void Redraw();
    void StartPreview(bool on);

    std::string folder_, mod_, modName_;
    TBldModel& model_;
    std::vector<TEffect>& effects_;
    std::vector<std::string> args_;
    bool shown_ = false, exporting_ = false, updating_ = false;
    int32_t current_ = 1, phase_ = 0, dir_ = 0;
    int32_t selected_ = -1, dragged_ = -1;
    int32_t effect_ = 0;
    // The values without a control (i_min, i_max, par5, par6, mode): a chosen point's, which
    // new and edited points take.
    content::TBaPoint hidden_;
    int32_t tick_ = 0;
    int32_t depthLimit_ = 20;
    content::TViewBitmap view_, depth_;
    content::PWin win_, depthWin_;
    PLayer layer_, back_;
    std::unique_ptr<TPicSet> wall_;
    PPal wallPal_;
    std::vector<uint16_t> ztable_;
    std::vector<int32_t> alfaEffects_; // effect index of each "Alfa efect" entry
    std::vector<int32_t> animNumbers_; // animation number of each "Anim efect" entry
    QImage viewImage_, depthImage_;
};

} // namespace kelm
