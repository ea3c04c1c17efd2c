// The Mission menu's attitudes dialog, the Files menu's map preferences, and the main
// window's one-step map commands of the Modify, View and Selection menus (water and grass
// repairs, fog and sight resets, the unreachable flags).
#pragma once

#include "editor/attitude_grid.h"
#include "editor/tech_grid.h"

#include <QDialog>
#include <array>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QTabBar;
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

// "Technologies" and "Restrictions": which technologies each side may research or already has,
// and which building kinds each side may build, in one grid on two tabs. Showing copies `techs`
// and `restricts`; "&OK" copies them back, "&Cancel" drops the copy.
class TFTech : public QDialog {
public:
    explicit TFTech(QWidget* parent);

    // Before showing: the tab to show (0 technologies, 1 restrictions).
    void set_tab(TTechTab tab) { start_tab_ = tab; }
    void FormShow();
    TTechTab tab() const;
    // A key on the current data cell (row and column above 0).
    void cell_key(TTechKey key);
    void set_all(TTechAll what);
    void ButUpgradeClick();
    void ButDowngradeClick();
    void ButOkClick();

    QTabBar* Tabs = nullptr;
    QTableWidget* SG = nullptr;
    std::array<QCheckBox*, 4> ChBNation{}; // [1..3]
    QCheckBox* ChBCrossGrade = nullptr;
    QPushButton *ButDisableAll = nullptr, *ButEnableAll = nullptr, *ButInventAll = nullptr;
    QPushButton *ButUpgrade = nullptr, *ButDowngrade = nullptr;
    QPushButton *ButOk = nullptr, *ButCancel = nullptr;
    QLabel* LabInfo = nullptr;
    TTechTable techs_copy{};
    TRestrictTable restricts_copy{};

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The grid's cells into the copies, and the grid rebuilt from them.
    void read_back();
    void rebuild();
    // Every command first shows all three nations.
    void check_all_nations();
    void name_clicked(int row);

    std::vector<TTechRow> rows_;
    TTechTab shown_ = TTechTab::technologies;
    TTechTab start_tab_ = TTechTab::technologies;
    bool building_ = false;
};

// Builds the Mission menu and adds the map commands to the window's menus; each command ends
// with the refresh it needs.
class TMissionCommands {
public:
    TMissionCommands(TFEdMain& window, TEditorPrompts& prompts);

    void IAttitudesClick();
    // "&Technologies" and "&Restrictions": the technologies dialog on the item's tab.
    void ITechnologiesClick(TTechTab tab);
    void IMapPreferencesClick();
    void IWinCorrWaterClick();
    void IWinBorderGrassClick();
    void IWinFogAllVisClick();
    void IUpdateDblLasersClick();
    // The menus' items follow whether a mission is open.
    void update_menu_state();

    TFAttitudes* FAttitudes = nullptr;
    TFTech* FTech = nullptr;
    QAction *ITechnologies = nullptr, *Restrictions1 = nullptr;
    TFMapOpt* FMapOpt = nullptr;
    QAction* IMapPreferences = nullptr; // in the Files menu
    QMenu* MenuMission = nullptr;
    QAction* IAttitudes = nullptr;
    QAction *IWinCorrWater = nullptr, *IWinBorderGrass = nullptr, *IResetFoW = nullptr,
            *IResetFowGrass = nullptr, *IResetLOS = nullptr, *IUpdateHexes = nullptr,
            *IUpdate = nullptr, *IUpdateDblLasers = nullptr;
    QAction* Fogrecountmask1 = nullptr; // View menu
    QAction* IWinFogAllVis = nullptr;
    QAction *ISetUnreachable = nullptr, *IUnsetUnreachable = nullptr;

private:
    TFEdMain& window_;
    TEditorPrompts& prompts_;
};

} // namespace kelm
