// The main window's editing controls: the tool buttons, the map view's mouse (the tools, panning
// with the middle button, the wheel), the terrain box with the "(Selected Hexes)" buttons, the
// hidden hot commands and the Delete key, the magic wand's page, and the lower status bar that
// describes the hex under the mouse.
#pragma once

#include <QObject>
#include <QPoint>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QStatusBar;
class QTableWidget;
class QTimer;
class QToolButton;

namespace kelm {

class TFEdMain;

class TMapToolsUi : public QObject {
public:
    explicit TMapToolsUi(TFEdMain& window);
    ~TMapToolsUi() override;
    TMapToolsUi(const TMapToolsUi&) = delete;
    TMapToolsUi& operator=(const TMapToolsUi&) = delete;

    // Chooses tool n (1..16): its button down, the others up, its side page shown.
    void ToolHandClick(int32_t n);
    // The hex status line for the hex under the mouse.
    void update_hex_info();
    // Refills the terrain box from the rules when it is empty.
    void fill_terrain_list();
    // The hot commands relabelled for the active layer, and the controls enabled while a
    // mission is open (part of the window's menu refresh).
    void update_menu_state();
    // The Delete key: asks, then deletes in the selection by the active layer.
    void delete_in_selection();
    // The hex information window for a hex of the map: its coordinates, the path search's goal
    // marks on it, and the targets and first task of the unit standing there.
    void show_hex_info(int32_t hx, int32_t hy);

    // Run when a tool is chosen: the side pages of the other tools follow it.
    std::function<void(int32_t tool)> tool_chosen;
    std::array<QToolButton*, 17> tools{}; // by tool number 1..16
    QComboBox* CBInfoTerrain = nullptr;
    // SpeedButton1 .. SpeedButton15 by number (8, 9 and 11 to 14 are not made here).
    std::array<QToolButton*, 16> speed_buttons{};
    QStatusBar* StatusBar2 = nullptr;
    std::array<QLabel*, 7> hex_panels{};
    QMenu* MenuHotCommands = nullptr;
    std::array<QAction*, 33> hot_items{};
    QAction* IDelete = nullptr;
    QMenu* MenuModify = nullptr;
    QAction* ISetHeightsArea = nullptr;
    QAction* IApplyTerraforming = nullptr;
    QCheckBox *WandAllHexes = nullptr, *WandCheckHeight = nullptr, *WandCheckSlopes = nullptr;
    QGroupBox* WandHeightOptions = nullptr;
    QLabel* WandNote = nullptr;
    QTimer* ToolTimer = nullptr;
    // The hex information window (kept above the main window) and its grid.
    QWidget* FSGrid = nullptr;
    QTableWidget* SG = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_tools();
    void build_selected_hex_buttons();
    void build_status_bar();
    void build_hot_commands();
    void build_wand_page();
    void bind_procs();
    bool map_view_event(QEvent* event);
    // Ctrl+Shift+left click with a page open in the SAIL editor: the hex at its cursor.
    bool insert_coordinates(int32_t hx, int32_t hy);
    void after_edit();

    TFEdMain& window_;
    bool panning_ = false;
    QPoint pan_anchor_;
};

} // namespace kelm
