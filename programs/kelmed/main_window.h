// The editor's main window: the map view with its scroll bars, the layer panel, the menus of
// the view, the layers and the selection display, the error bar, the caption, and the start-up
// that brings the game engine up inside the editor.
#pragma once

#include "editor/editor_state.h"
#include "editor/layer_windows.h"
#include "editor/mission_files.h"

#include <QImage>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QElapsedTimer;
class QDockWidget;
class QLabel;
class QMenu;
class QScrollBar;
class QTimer;
class QToolBar;
class QToolButton;
class QGroupBox;

namespace kelm {

class TAreasPanel;
class TCampaignTesting;
class TUnitPanel;
class TUnitListPanel;
class TEditorPrompts;
class TFOpenMission;
class TFSaveAs;
class TFrmWizard;
class TEditorGame;
class TExportCommands;
class TPictureCommands;
class TFDebug;
class TFProgress;
class TFHEdit;
class TFrmAddIncludes;
class TFrmCompileAllSAILResults;
class TRefreshTimers;
class TMapToolsUi;
class TMapPiecesUi;
class TGrassPanel;
class TEnvPanel;
class TMissionCommands;
class TToolWindows;

// The test play's mode switch ("Gam&e Mode"), set by the game loop.
extern std::function<void()> game_mode_proc;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_PROGRAMS_KELMED_MAIN_WINDOW_SINGLE_HOOKS(X) X(kelm, game_mode_proc)

// The image control of the map view: shows the view bitmap as it is.
class TMapView : public QWidget {
public:
    TMapView(TEdBitmap& bitmap, QWidget* parent) : QWidget(parent), bitmap_(bitmap) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The view bitmap as a picture (sharing its pixels).
    QImage image() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TEdBitmap& bitmap_;
};

class TFEdMain : public QMainWindow {
public:
    explicit TFEdMain(TEditorPrompts& prompts);
    ~TFEdMain() override;

    // The start-up: false when the program must end (a screen too small).
    bool StartUp(const std::vector<std::string>& words);
    void UpdateCaption();
    void UpdateMenus();
    void update_menu_state();
    // Lays out the map view inside its panel; from_panel: the panel's own resize.
    void ScreenPanelResize(bool from_panel);
    void UpdateScrollBars();
    // One frame of the map view: prepared, copied into the view bitmap, shown.
    void draw_frame();
    // Test play (game_mode.cpp): one step of the loop that the game timer runs, the switches to
    // test play and back to editing, and "Gam&e Mode".
    void GameTimerTimer();
    void EnterGameMode();
    void LeaveGameMode();
    void IGameModeClick();
    // The mission file commands (file_commands.cpp). The mission browser opens the chosen
    // mission; the save commands show their errors, not raise them.
    void IOpenMissionClick();
    void ISaveMapClick();
    void ISaveMapAsClick(bool copy);
    void ICreateBackupClick();
    void Wizard1Click();
    // Shows the wizard once, when the window has been sized twice after the start.
    void WizardTimerTimer();
    void IRestartMissionClick();
    // A mission opened for Compile ALL SAIL, as a mission is opened by the user: the game timer
    // held, the fog off, the window following the new map. A mission that cannot be read
    // raises its error, an empty map open in its place.
    void load_mission_for_compile(const std::string& name);
    // The mission's preview picture; with always false only when it has none.
    void write_mission_preview(bool always);
    TFOpenMission* open_mission_dialog = nullptr;
    TFSaveAs* save_as_dialog = nullptr;
    TFrmWizard* wizard = nullptr;
    QTimer* WizardTimer = nullptr;
    QTimer* PreviewTimer = nullptr;
    QAction* Wizard1 = nullptr;
    QAction* IRestartMission = nullptr;
    QAction* WorkshopSubmition1 = nullptr;
    QAction* BugTracker1 = nullptr;
    void ErrorTimerTimer();
    // "Bottom" of "Visible Panels": hides the bottom panel or brings it back at its height.
    void Bottom1Click();
    // "Right" of "Visible Panels" and the right panel button: the right panel hidden, or back
    // at the width it had.
    void Right1Click();
    // The hidden menu's "Escape": the keyboard focus to the main window.
    void IEscapeClick();
    // Counts the resizes (up to 3) and sets the scroll bars' large change to a quarter of the
    // view panel's height (vertical) and width (horizontal).
    void FormResize();
    int32_t large_change_h = 0, large_change_v = 0;
    void setup_layer_boxes();
    void update_layer_boxes();
    void set_zoom(int32_t z);

    // Controls (named as the form names them).
    QWidget* ScreenPanel = nullptr;
    TMapView* GameImage = nullptr;
    QScrollBar* ScreenScroll_H = nullptr;
    QScrollBar* ScreenScroll_V = nullptr;
    QWidget* ScrollGapFiller = nullptr;
    QLabel* ErrorBar = nullptr;
    QLabel* StatusBar1 = nullptr; // the map view's frame statistics
    QWidget* Panel15 = nullptr;   // the bottom panel with the layer boxes
    std::array<QGroupBox*, 8> layer_boxes{};
    // Each box's small panel, which takes presses also while its check picture is hidden.
    std::array<QWidget*, 8> layer_panels{};
    std::array<QToolButton*, 8> layer_checks{};
    QLabel* ImActive = nullptr;
    QTimer* ErrorTimer = nullptr;
    QTimer* GameTimer = nullptr;

    // Menu items.
    QMenu* MenuFiles = nullptr;
    QMenu* MenuView = nullptr;
    QMenu* MenuSelection = nullptr;
    QMenu* MenuLayers = nullptr;
    QMenu* MenuEdit = nullptr;
    QAction* IUndo = nullptr;
    QAction* IRedo = nullptr;
    QAction* IUndoInLayer = nullptr;
    QMenu* MenuAreas = nullptr;
    QAction *ICreateArea = nullptr, *IDeleteArea = nullptr, *IShowAllAreas = nullptr,
            *IHideAllAreas = nullptr;
    QAction *ISelectArea = nullptr, *IAddArea = nullptr, *ISubArea = nullptr,
            *ICombineArea = nullptr;
    QAction *IModifyArea = nullptr, *IAddToArea = nullptr, *ISubFromArea = nullptr,
            *ICombineWithArea = nullptr;
    TAreasPanel* areas_panel = nullptr;
    TUnitPanel* unit_panel = nullptr;
    TUnitListPanel* unit_list = nullptr;
    QAction* ISelectAll = nullptr;
    QAction* ISelectNone = nullptr;
    QAction* IInvertSelection = nullptr;
    QAction* IExpandSelection = nullptr;
    QAction* IContractSelection = nullptr;
    QAction* INewMap = nullptr;
    QAction* IOpenMission = nullptr;
    QAction* ISaveMap = nullptr;
    QAction* SaveandBackup1 = nullptr;
    QAction* ISaveMapAs = nullptr;
    QAction* ISaveAMapCopy = nullptr;
    QAction* ICreateBackup = nullptr;
    QAction* IExit = nullptr;
    std::array<QAction*, 9> zoom_items{}; // by factor 1, 2, 4, 8
    QAction* IGridVisible = nullptr;
    QAction* IZBufferView = nullptr;
    QAction* IBottom = nullptr;
    QAction* IHideSelection = nullptr;
    std::array<QAction*, 8> layer_items{};
    std::array<QAction*, 8> visibility_items{};
    QAction* IShowAll = nullptr;
    QAction* IAbout = nullptr;

    // The right panel, the top tool bar with its panel and grid buttons, and the items of the
    // panels and of the hidden menu.
    QDockWidget* Panel1 = nullptr;
    QMenu* VisiblePanels = nullptr;
    QToolBar* Panel10 = nullptr;
    QToolButton* BottomPanelButton = nullptr;
    QToolButton* RightPanelButton = nullptr;
    QToolButton* GridButton = nullptr;
    QToolButton* RenderTerrainButton = nullptr; // runs "&Render Terrain"
    QAction* IRight = nullptr;
    QAction* ILeft = nullptr;
    QAction* IEscape = nullptr;

    // The SAIL editor window with the main window's module and command menus it copies, the
    // SAIL menu, the mode and tool menus, the ground switch and the help menu (editor_windows.cpp,
    // main_menus.cpp).
    TEditorPrompts& prompts() { return prompts_; }
    void IWinSailClick();
    // Compile ALL SAIL (Files menu): every mission loaded and compiled, the results shown.
    void CompileALLSail1Click();
    void About1Click();
    TFHEdit* HEdit = nullptr;
    // The SAIL debugger window and the Windows menu's "De&bug Visible" (sail_support.cpp).
    TFDebug* Debug = nullptr;
    TFProgress* Progress = nullptr;
    QAction* IWinDebug = nullptr;
    QAction* ICompileAllSail = nullptr;
    TFrmCompileAllSAILResults* CompileAllResults = nullptr;
    TFrmAddIncludes* AddIncludes = nullptr;
    QMenu* HEditMenuCommands = nullptr;
    QMenu* HEditMenuFile = nullptr;
    QMenu* MenuSail = nullptr;
    QAction* IWinSail = nullptr;
    // Checked: the map's Ctrl+Shift+Click inserts "[x,y]," in place of "x,y".
    QAction* ISetOfPoints = nullptr;
    QToolButton* OpenSAILButton = nullptr;
    QMenu* MenuMode = nullptr;
    QAction* IGameMode = nullptr;
    QMenu* MenuTools = nullptr;
    std::array<QAction*, 9> tool_items{}; // by tool 1..8
    QAction* IDummyGroundMode = nullptr;
    QMenu* MenuHelp = nullptr;
    QAction* IChatInvitation = nullptr;

    // The game inside the editor (its window, GUI, screen and engine) and the first timer after
    // the start-up: it refills the hex status line's terrain choice and prepares the face
    // gallery, through these hooks, which the status line and the gallery set.
    std::unique_ptr<TEditorGame> game;
    QTimer* InitTimer = nullptr;
    void InitTimerTimer();
    std::function<void()> refill_status_terrain, prepare_face_gallery;

    std::unique_ptr<TExportCommands> export_commands;
    // The ground and water pictures, height maps, colour mask, waves and colour profiles.
    std::unique_ptr<TPictureCommands> picture_commands;
    std::unique_ptr<TRefreshTimers> refresh_timers;
    // The Mission menu and the map commands of the Modify, View and Selection menus.
    std::unique_ptr<TMissionCommands> mission_commands;
    // The Mission menu's Testing submenu: difficulty, campaign, profile and campaign saves.
    std::unique_ptr<TCampaignTesting> campaign_testing;
    // The editor preferences and the minimap window.
    std::unique_ptr<TToolWindows> tool_windows;
    // The tools, the map mouse, the selected-hex buttons and the hex status line.
    TMapToolsUi* map_tools = nullptr;
    // The clipboard's Selection items with the paste mode window, and the map resize.
    TMapPiecesUi* map_pieces = nullptr;
    // The grass page with its windows, buttons and menu items.
    TGrassPanel* grass_panel = nullptr;
    // The environment page of the environment and wood tools.
    TEnvPanel* env_panel = nullptr;
    // Adds a page to the right panel in its place among "Areas", "Unit List", "Grass", "Units",
    // "Environment" and "Wand"; the pages of the tools ("Grass" to "Wand") start hidden.
    void add_side_page(QWidget* page, const QString& name);
    // The index of the right panel's page of that name, -1 when none.
    int side_page(const QString& name) const;
    // A tool window the user closes takes the check off its Windows item (running the item), so
    // that the item follows its window and the next refresh does not bring the window back.
    void uncheck_when_closed(QWidget* tool_window, QAction* item);
    // After a mission was opened or made, or its map replaced: the window brought up to date.
    void mission_changed();
    // Scrolls the view so that the hex lies in its middle.
    void centre_view_on(int32_t x, int32_t y);

    TErrorBar error_bar;
    TWindowMarks window_marks;
    TEdBitmap view_bitmap;
    PWin view_win;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The window made active: the scroll bars brought up to date with the map.
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_menus();
    void build_mode_menus();
    void build_mission_file_items();
    void build_help_links(QMenu* help);
    void wizard_finish(TNewMissionKind kind, TWizardCampaign wizard_campaign,
                       const std::string& name, int32_t x, int32_t y);
    void build_edit_menus();
    void build_areas_menu();
    void build_panels();
    void build_panel_controls();
    void scroll_to(bool horizontal, int value);
    void bind_test_play();
    void bind_unit_panels();

    std::unique_ptr<QElapsedTimer> loop_clock_;
    Qt::WindowStates saved_window_state_;
    bool dummy_ground_before_play_ = false;

    TEditorPrompts& prompts_;
    bool closed_ = false;
};

} // namespace kelm
