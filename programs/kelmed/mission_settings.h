// The Mission menu's attitudes dialog, the Files menu's map preferences, and the main
// window's one-step map commands of the Modify, View and Selection menus (water and grass
// repairs, fog and sight resets, the unreachable flags).
#pragma once

#include "editor/attitude_grid.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QMenu;
class QPushButton;
class QTableWidget;

namespace kelm {

class TEditorPrompts;
class TFEdMain;
class TFMapOpt;

// "Attitudes": friend, neutral or enemy between every pair of sides 0..9. Showing fills the grid
// from `attitudes`; "&OK" writes it back, "&Cancel" drops it.
class TFAttitudes : public QDialog {
public:
    explicit TFAttitudes(QWidget* parent);

    // The grid from the stored table (done by showing).
    void FormShow();
    // A key on the current data cell.
    void cell_key(TAttitudeKey key);
    void ButResetClick();
    void ButOkClick();
    const TAttitudeTexts& grid() const { return grid_; }

    QTableWidget* SG = nullptr;
    QCheckBox* ChBSymmetrical = nullptr; // "Symmetrical attitudes"
    QPushButton* ButReset = nullptr;
    QPushButton* ButOk = nullptr;
    QPushButton* ButCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_grid();
    TAttitudeTexts grid_;
};

// Builds the Mission menu and adds the map commands to the window's menus; each command ends
// with the refresh it needs.
class TMissionCommands {
public:
    TMissionCommands(TFEdMain& window, TEditorPrompts& prompts);

    void IAttitudesClick();
    void IMapPreferencesClick();
    void IWinCorrWaterClick();
    void IWinBorderGrassClick();
    void IWinFogAllVisClick();
    // The menus' items follow whether a mission is open.
    void update_menu_state();

    TFAttitudes* FAttitudes = nullptr;
    TFMapOpt* FMapOpt = nullptr;
    QAction* IMapPreferences = nullptr; // in the Files menu
    QMenu* MenuMission = nullptr;
    QAction* IAttitudes = nullptr;
    QAction *IWinCorrWater = nullptr, *IWinBorderGrass = nullptr, *IResetFoW = nullptr,
            *IResetFowGrass = nullptr, *IResetLOS = nullptr, *IUpdateHexes = nullptr;
    QAction* IWinFogAllVis = nullptr;
    QAction *ISetUnreachable = nullptr, *IUnsetUnreachable = nullptr;

private:
    TFEdMain& window_;
    TEditorPrompts& prompts_;
};

} // namespace kelm
