// The "Areas" tab of the main window's side panel: the grid of the mission's map areas and the
// properties of the active one (name, shortcut digit, visibility in the editor, editor colour,
// minimap index), with the buttons that create, delete, select, redefine, show and hide areas.
#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kelm {

class TEditorPrompts;

class TAreasPanel : public QWidget {
public:
    TAreasPanel(TEditorPrompts& prompts, QWidget* parent);

    // The grid and the panel rebuilt from the area table.
    void refresh_areas_grid();
    void show_area_row(int32_t n);
    void show_active_area(int32_t n);

    // Handlers (the buttons' and controls' own, callable by the menus).
    void ButCreateAreaClick();
    void ButDeleteAreaClick();
    void ButSelectAreaMouseDown();
    void ButModifyAreaMouseDown();
    void ButShowAllAreasClick(bool visible);
    void SGClick();
    void ImVisAreaMouseDown();
    void PanColorAreaClick();

    QTableWidget* SG = nullptr;
    QWidget* PanArea = nullptr;
    QLineEdit* EdAreaName = nullptr;
    QComboBox* CBAreaShortcut = nullptr;
    QToolButton* ImVisArea = nullptr;
    QPushButton* PanColorArea = nullptr;
    QComboBox* CBAreaMMap = nullptr;
    QPushButton *ButSelectArea = nullptr, *ButCreateArea = nullptr, *ButShowAllAreas = nullptr;
    QPushButton *ButModifyArea = nullptr, *ButDeleteArea = nullptr, *ButHideAllAreas = nullptr;

    // Called after every change (the menus are refreshed there).
    std::function<void()> changed;

private:
    int32_t grid_row() const;
    void done();

    TEditorPrompts& prompts_;
    bool updating_ = false;
};

} // namespace kelm
