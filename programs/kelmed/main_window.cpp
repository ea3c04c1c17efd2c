// The editor's main window.
#include "programs/kelmed/main_window.h"

#include "core/archive/active_folders.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/startup/profile.h"
#include "core/startup/reg_tree.h"
#include "editor/area_editing.h"
#include "editor/background_refresh.h"
#include "editor/draw_switches.h"
#include "editor/dummy_ground.h"
#include "editor/editor_drawing.h"
#include "editor/editor_session.h"
#include "editor/mission_files.h"
#include "editor/mission_writer.h"
#include "editor/overlay.h"
#include "editor/selection_ops.h"
#include "editor/test_play.h"
#include "editor/undo_store.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/colour_formats.h"
#include "programs/kelmed/areas_panel.h"
#include "programs/kelmed/campaign_testing.h"
#include "programs/kelmed/env_panel.h"
#include "programs/kelmed/export_commands.h"
#include "programs/kelmed/game_start.h"
#include "programs/kelmed/grass_panel.h"
#include "programs/kelmed/map_pieces_ui.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/mission_settings.h"
#include "programs/kelmed/mission_sources.h"
#include "programs/kelmed/picture_commands.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/refresh_timers.h"
#include "programs/kelmed/sail_editor.h"
#include "programs/kelmed/sail_support.h"
#include "programs/kelmed/tool_windows.h"
#include "programs/kelmed/unit_list_panel.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/game_data.h"
#include "rules/unit_create.h"
#include "sail/compiler/driver.h"
#include "sail/compiler/lexer.h"
#include "sail/runtime/interpreter.h"
#include "session/game_clock.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kelm {

// Builds the editor's window, starts the editing session in it and keeps the controls in step with
// the editor's shared state. The constructor makes the menus, the panels and the tool objects in
// that order and fills the editor-wide callbacks, which the destructor clears again; StartUp then
// loads the game side, makes an empty map and starts the timers. Scrolling and resizing change the
// view rectangle mvr, draw_frame renders it into view_bitmap, and TMapView paints that bitmap.
// Commands change the shared state first and then call update_menu_state, UpdateMenus or
// update_layer_boxes to show it.
QImage TMapView::image() const {
    if (bitmap_.width <= 0 || bitmap_.height <= 0) return {};
    // The QImage wraps the bitmap's pixels without copying them, so it must not be used after the
    // bitmap is resized or freed. The row length is passed because QImage otherwise expects rows
    // padded to 4 bytes: a picture 5 pixels wide has rows of 10 bytes here, not 12.
    return QImage(reinterpret_cast<const uchar*>(bitmap_.pixels.data()), bitmap_.width,
                  bitmap_.height, bitmap_.width * 2,
                  bitmap_.format565 ? QImage::Format_RGB16 : QImage::Format_RGB555);
}

void TMapView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The black shows wherever the picture does not reach, and over the whole widget while the
    // bitmap is empty.
    p.fillRect(rect(), Qt::black);
    const QImage img = image();
    if (!img.isNull()) p.drawImage(0, 0, img);
}

namespace {

// Layers are numbered from 1 to 7, so entry 0 of these tables is a filler that lets the layer
// number serve as the index.
const char* const layer_captions[8] = {"",
                                       "F1 - Height layer",
                                       "F2 - Terrain layer",
                                       "F3 - Grass layer",
                                       "F4 - Env. layer",
                                       "F5 - Unit layer",
                                       "F6 - Info layer",
                                       "F7 - Water layer"};
const char* const layer_item_captions[8] = {"",
                                            "&Height Layer",
                                            "&Terrain Layer",
                                            "&Grass Layer",
                                            "&Enviroment Layer",
                                            "&Unit Layer",
                                            "&Info Layer",
                                            "&Water Layer"};
const char* const visibility_captions[8] = {"",
                                            "Height Layer Visibility",
                                            "Terrain Layer Visibility",
                                            "Grass Layer Visibility",
                                            "Enviroment Layer Visibility",
                                            "Unit Layer Visibility",
                                            "Info Layer Visibility",
                                            "Water Layer Visibility"};

// Texts of the overlay drawn with the program's font into the overlay bitmap, without smoothing
// so that every pixel is either the text's colour or left as it was.
void install_overlay_text() {
    // The image is laid over the bitmap's own memory, so the painter writes straight into the
    // overlay and nothing has to be copied back. The caller's y is the top of the text, while
    // drawText expects the baseline, hence the added ascent: y 100 with an ascent of 9 draws at
    // 109.
    overlay_text_hook.draw = [](TEdBitmap& bitmap, int32_t x, int32_t y, const std::string& text,
                                uint8_t r, uint8_t g, uint8_t b) {
        if (bitmap.width <= 0 || bitmap.height <= 0) return;
        QImage img(reinterpret_cast<uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                   bitmap.width * 2,
                   bitmap.format565 ? QImage::Format_RGB16 : QImage::Format_RGB555);
        QPainter p(&img);
        QFont font = QApplication::font();
        font.setPixelSize(10);
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(QColor(r, g, b));
        p.drawText(QPoint(x, y + QFontMetrics(font).ascent()), QString::fromStdString(text));
    };
    // The pixel size has to match the one used for drawing, or the measured widths no longer fit
    // the drawn text.
    overlay_text_hook.width = [](const std::string& text) {
        QFont font = QApplication::font();
        font.setPixelSize(10);
        return int32_t(QFontMetrics(font).horizontalAdvance(QString::fromStdString(text)));
    };
}

} // namespace

// The order of these steps matters. build_panel_controls uses actions made by build_menus and
// widgets made by build_panels, and campaign_testing is handed the menu that mission_commands
// owns. Handlers connected earlier may name objects that do not exist yet, because they read the
// window's members when they run, not when they are connected.
TFEdMain::TFEdMain(TEditorPrompts& prompts) : prompts_(prompts) {
    setWindowTitle("Kelmfront Ed");
    window_marks = read_editor_settings();
    build_menus();
    build_panels();
    build_panel_controls();
    init_editing_state();
    current_tool = 1;
    map_tools = new TMapToolsUi(*this);
    map_pieces = new TMapPiecesUi(*this);
    mission_commands = std::make_unique<TMissionCommands>(*this, prompts_);
    campaign_testing =
        std::make_unique<TCampaignTesting>(*this, prompts_, *mission_commands->MenuMission);
    tool_windows = std::make_unique<TToolWindows>(*this, prompts_);
    grass_panel = new TGrassPanel(*this, prompts_);
    env_panel = new TEnvPanel(*this);
    picture_commands = std::make_unique<TPictureCommands>(*this, prompts_);
    map_tools->tool_chosen = [this](int32_t) { grass_panel->tool_chosen(); };
    // The pointers are tested because the destructor sets them to null one by one.
    refill_status_terrain = [this] {
        if (map_tools) map_tools->fill_terrain_list();
        if (grass_panel) grass_panel->fill_grass_types();
        if (env_panel) env_panel->fill_env_sets();
    };
    setup_layer_boxes();
    install_overlay_text();
    // game_running remembers that the loop is wanted, apart from whether the timer is ticking.
    // resume_game can therefore restart the timer after run_game but leaves it stopped after
    // stop_game.
    editor_procs.run_game = [this] {
        GameTimer->start();
        game_running = true;
    };
    editor_procs.stop_game = [this] {
        GameTimer->stop();
        game_running = false;
    };
    editor_procs.resume_game = [this] {
        if (game_running) GameTimer->start();
    };
    editor_procs.undo_refresh_proc = [this] { update_menu_state(); };
    editor_procs.edit_refresh_proc = [this] { update_menu_state(); };
    // Opening a dialog disables just the Tools menu. Closing it goes through UpdateMenus, so the
    // menu comes back only if the editor is in edit mode with a mission open.
    editor_procs.dialog_open_proc = [this] { MenuTools->setEnabled(false); };
    editor_procs.dialog_close_proc = [this] { UpdateMenus(); };
    mission_writer_warning = [this](const std::string& text) {
        prompts_.message("Warning", QString::fromStdString(text));
    };
    refresh_timers = std::make_unique<TRefreshTimers>(this);
    bind_test_play();
    bind_unit_panels();
    game = std::make_unique<TEditorGame>();
    // Brings the window into line with a newly opened game: the area grid, the unit panel and
    // list, the script sources and the caption. The sources are loaded only once the SAIL editor
    // window exists. Setting last_autosave_tick to the current tick makes the distance between the
    // two start at 0 for this game.
    EdOpenGame = [this] {
        // Each game start asks about reads past a list's end again.
        ask_about_list_ends_again();
        areas_panel->refresh_areas_grid();
        unit_panel->mission_changed();
        unit_list->refresh_unit_list();
        if (HEdit) {
            load_mission_sources(*HEdit,
                                 [this](const QString& text) { prompts_.message("Error", text); });
            refresh_includes_list(*HEdit);
        }
        UpdateCaption();
        if (picture_commands) picture_commands->mission_loaded();
        last_autosave_tick = tick;
    };
}

TFEdMain::~TFEdMain() {
    // The editing controls filter this window's events: they go before the window becomes a
    // bare QWidget, whose own destructor still sends events.
    delete env_panel;
    // The pointers are set to null because the menu updates and refill_status_terrain test them.
    // The four objects go in the reverse order of their making.
    env_panel = nullptr;
    delete grass_panel;
    grass_panel = nullptr;
    delete map_pieces;
    map_pieces = nullptr;
    delete map_tools;
    map_tools = nullptr;
    // The callbacks cleared from here on include lambdas that hold this window's address. They are
    // emptied before form_destroy, so that shutting the game down cannot call through them into a
    // window that is being torn down.
    overlay_text_hook = {};
    editor_procs = {};
    game_mode_proc = nullptr;
    test_play_procs = {};
    mission_writer_warning = nullptr;
    unit_panel_procs = {};
    EdOpenGame = nullptr;
    EdCloseGame = nullptr;
    game->form_destroy();
    game.reset();
    free_bitmap_win(view_win);
}

// Panels and tool objects are not built yet at this point, so the handlers may use them but the
// code that runs here may not. build_mode_menus comes last because it inserts its entries before
// IExit, IZBufferView and IAbout and reads the edit, view and help menus.
void TFEdMain::build_menus() {
    MenuFiles = menuBar()->addMenu("&Files");
    // New missions are made with the wizard; the item itself does nothing.
    INewMap = MenuFiles->addAction("&New");
    IOpenMission = MenuFiles->addAction("&Open", QKeySequence("Ctrl+O"));
    connect(IOpenMission, &QAction::triggered, this, [this] { IOpenMissionClick(); });
    build_mission_file_items();
    MenuFiles->addSeparator();
    ISaveMap = MenuFiles->addAction("&Save", QKeySequence("Ctrl+S"));
    connect(ISaveMap, &QAction::triggered, this, [this] { ISaveMapClick(); });
    SaveandBackup1 = MenuFiles->addAction("Save and Backup");
    connect(SaveandBackup1, &QAction::triggered, this, [this] {
        ISaveMapClick();
        ICreateBackupClick();
    });
    ISaveMapAs = MenuFiles->addAction("Save &As");
    connect(ISaveMapAs, &QAction::triggered, this, [this] { ISaveMapAsClick(false); });
    ISaveAMapCopy = MenuFiles->addAction("Save a Cop&y");
    connect(ISaveAMapCopy, &QAction::triggered, this, [this] { ISaveMapAsClick(true); });
    ICreateBackup = MenuFiles->addAction("Create &Backup");
    connect(ICreateBackup, &QAction::triggered, this, [this] { ICreateBackupClick(); });
    MenuFiles->addSeparator();
    IExit = MenuFiles->addAction("E&xit QV");
    connect(IExit, &QAction::triggered, this, [this] { close(); });
    export_commands = std::make_unique<TExportCommands>(prompts_, this);
    export_commands->add_to(MenuFiles, IExit);

    build_edit_menus();

    MenuView = menuBar()->addMenu("&View");
    QMenu* zoom_menu = MenuView->addMenu("Zoom Out");
    auto* group = new QActionGroup(this);
    // zoom_items is indexed by the zoom factor itself, so slots 1, 2, 4 and 8 are filled here and
    // those between them are not. A loop over this array has to use the same four factors.
    for (int32_t z : {1, 2, 4, 8}) {
        QAction* a = zoom_menu->addAction(QString("%1x").arg(z));
        a->setCheckable(true);
        a->setChecked(z == 1);
        a->setData(z);
        group->addAction(a);
        zoom_items[size_t(z)] = a;
        connect(a, &QAction::triggered, this, [this, z] { set_zoom(z); });
    }
    IGridVisible = MenuView->addAction("&Grid Visible", QKeySequence("Shift+Alt+G"));
    IGridVisible->setCheckable(true);
    IGridVisible->setChecked(true);
    // vypnout_sit is true when the grid is off, the reverse of the check mark. The handler hangs
    // on triggered, so update_menu_state can set the mark from the variable without running it.
    connect(IGridVisible, &QAction::triggered, this, [](bool checked) {
        vypnout_sit = !checked;
        draw_info_changed();
    });
    QMenu* panels = MenuView->addMenu("Visible Panels");
    VisiblePanels = panels;
    IBottom = panels->addAction("Bottom");
    IBottom->setCheckable(true);
    IBottom->setChecked(true);
    connect(IBottom, &QAction::triggered, this, [this] { Bottom1Click(); });
    IZBufferView = MenuView->addAction("&Z-Buffer View", QKeySequence("Shift+Alt+Z"));
    IZBufferView->setCheckable(true);
    connect(IZBufferView, &QAction::triggered, this,
            [](bool checked) { show_objlayer_zbuffer = checked; });

    MenuSelection = menuBar()->addMenu("&Selection");
    connect(MenuSelection, &QMenu::aboutToShow, this, [this] { update_menu_state(); });
    // Each row names the member that receives the new action, its caption and its command. The
    // shortcuts are in a second table matched by position, so a row added or moved here needs the
    // same change there.
    const std::pair<QAction**, std::pair<const char*, TSelectionCommand>> selection_items[] = {
        {&ISelectAll, {"&All", TSelectionCommand::all}},
        {&ISelectNone, {"&None", TSelectionCommand::none}},
        {&IInvertSelection, {"&Invert", TSelectionCommand::invert}},
        {&IExpandSelection, {"&Expand", TSelectionCommand::expand}},
        {&IContractSelection, {"&Contract", TSelectionCommand::contract}},
    };
    const char* const selection_keys[] = {"Ctrl+A", "Ctrl+D", "Ctrl+Shift+I", "Ctrl+Shift+E",
                                          "Ctrl+Shift+C"};
    for (size_t i = 0; i < std::size(selection_items); ++i) {
        const auto& [item, what] = selection_items[i];
        // Copied so that the lambda can hold it by value, as the table is a local that is gone by
        // the time the item is used.
        const TSelectionCommand command = what.second;
        *item = MenuSelection->addAction(what.first, QKeySequence(selection_keys[i]));
        connect(*item, &QAction::triggered, this, [this, command] {
            selection_command(command);
            update_menu_state();
        });
    }
    MenuSelection->addSeparator();
    IHideSelection = MenuSelection->addAction("&Hide", QKeySequence("Ctrl+H"));
    connect(IHideSelection, &QAction::triggered, this, [this] {
        // One item serves both ways: it flips the flag, and update_menu_state then changes its
        // caption between "Hide" and "Show".
        selection_shown = !selection_shown;
        draw_info_changed();
        update_menu_state();
    });

    build_areas_menu();

    MenuLayers = menuBar()->addMenu("&Layers");
    auto* layer_group = new QActionGroup(this);
    for (int32_t n = 1; n <= 7; ++n) {
        QAction* a =
            MenuLayers->addAction(layer_item_captions[n], QKeySequence(QString("F%1").arg(n)));
        // The water layer's item has no radio mark.
        if (n <= 6) {
            a->setCheckable(true);
            // The group allows one checked item at a time, which matches there being a single
            // active_layer.
            layer_group->addAction(a);
        }
        layer_items[size_t(n)] = a;
        connect(a, &QAction::triggered, this, [this, n] {
            layer_box_click(n);
            update_layer_boxes();
        });
    }
    MenuLayers->addSeparator();
    for (int32_t n = 1; n <= 7; ++n) {
        QAction* a = MenuLayers->addAction(visibility_captions[n],
                                           QKeySequence(QString("Shift+F%1").arg(n)));
        a->setCheckable(true);
        visibility_items[size_t(n)] = a;
        // Qt has already flipped the item's mark when this runs. update_layer_boxes leads on to
        // update_menu_state, which sets the mark again from layer_visible, so the mark follows the
        // layer's real state. The false stands where a mouse press passes on whether Alt was held.
        connect(a, &QAction::triggered, this, [this, n] {
            layer_visibility_press(n, false);
            update_layer_boxes();
        });
    }
    MenuLayers->addSeparator();
    IShowAll = MenuLayers->addAction("Show &All", QKeySequence("Shift+F12"));
    connect(IShowAll, &QAction::triggered, this, [this] {
        show_all_layers();
        update_layer_boxes();
    });

    MenuHelp = menuBar()->addMenu("Help");
    build_help_links(MenuHelp);
    IAbout = MenuHelp->addAction("About");
    build_mode_menus();
}

// The captions and enabled states of undo and redo depend on the two lists' heads, which a step
// changes, so both handlers finish with update_menu_state.
void TFEdMain::build_edit_menus() {
    MenuEdit = menuBar()->addMenu("&Edit");
    IUndo = MenuEdit->addAction("&Undo", QKeySequence("Alt+Backspace"));
    connect(IUndo, &QAction::triggered, this, [this] {
        undo_step();
        update_menu_state();
    });
    IRedo = MenuEdit->addAction("&Redo", QKeySequence("Shift+Alt+Backspace"));
    connect(IRedo, &QAction::triggered, this, [this] {
        redo_step();
        update_menu_state();
    });
    IUndoInLayer = MenuEdit->addAction("Undo In &Layer", QKeySequence("Ctrl+Alt+Backspace"));
    IUndoInLayer->setEnabled(false);
}

// areas_panel is made later, by build_panels, so the handlers reach it through the window when
// they run. Passing its value into a lambda at this point would store a pointer that is not set
// yet.
void TFEdMain::build_areas_menu() {
    MenuAreas = menuBar()->addMenu("&Areas");
    connect(MenuAreas, &QMenu::aboutToShow, this, [this] { update_menu_state(); });
    ICreateArea = MenuAreas->addAction("&Create New Area", QKeySequence("Alt+Insert"));
    connect(ICreateArea, &QAction::triggered, this, [this] { areas_panel->ButCreateAreaClick(); });
    IDeleteArea = MenuAreas->addAction("&Delete Area", QKeySequence("Alt+Delete"));
    connect(IDeleteArea, &QAction::triggered, this, [this] { areas_panel->ButDeleteAreaClick(); });
    IShowAllAreas = MenuAreas->addAction("Sho&w All Areas");
    connect(IShowAllAreas, &QAction::triggered, this,
            [this] { areas_panel->ButShowAllAreasClick(true); });
    IHideAllAreas = MenuAreas->addAction("&Hide All Areas");
    connect(IHideAllAreas, &QAction::triggered, this,
            [this] { areas_panel->ButShowAllAreasClick(false); });
    MenuAreas->addSeparator();
    // The mode of each command is its tag: 1 replace, 2 add, 3 subtract, 4 invert.
    const struct {
        QAction** item;
        const char* caption;
        const char* keys;
        uint8_t mode;
        // The redefine flag gives the direction. When it is false the area changes the selection,
        // and when it is true the selection changes the area; the mode says how the two are
        // combined.
        bool redefine;
    } items[] = {
        {&ISelectArea, "&Select Area", "", shift_mode_replace, false},
        {&IAddArea, "&Add Area to Selection", "Shift+End", shift_mode_add, false},
        {&ISubArea, "&Sub Area from Selection", "Alt+End", shift_mode_sub, false},
        {&ICombineArea, "C&ombine Area with Selection", "Ctrl+End", shift_mode_invert, false},
        {&IModifyArea, "&Redefine Area", "", shift_mode_replace, true},
        {&IAddToArea, "Add S&election to Area", "Shift+Home", shift_mode_add, true},
        {&ISubFromArea, "S&ub Selection from Area", "Alt+Home", shift_mode_sub, true},
        {&ICombineWithArea, "C&ombine Selection with Area", "Ctrl+Home", shift_mode_invert, true},
    };
    for (const auto& it : items) {
        *it.item = MenuAreas->addAction(it.caption, QKeySequence(it.keys));
        // The lambda takes copies of these two values because the table ends with this method.
        // "Add Selection to Area", for instance, carries shift_mode_add with redefine set and so
        // calls area_redefine(active_area, shift_mode_add).
        const uint8_t mode = it.mode;
        const bool redefine = it.redefine;
        connect(*it.item, &QAction::triggered, this, [this, mode, redefine] {
            // Area numbers start at 1, and 0 means that no area is active.
            if (active_area == 0) return;
            if (redefine) {
                area_redefine(active_area, mode);
                areas_panel->refresh_areas_grid();
            } else {
                area_select(active_area, mode);
            }
            update_menu_state();
        });
    }
}

// Stacks the status line, the map area, the error bar and the layer boxes in the centre, and puts
// the tabbed side panel in a dock on the right. The picture, the scroll bars and the gap filler
// have no layout inside ScreenPanel: ScreenPanelResize places them by hand when the event filter
// sees the panel resized.
void TFEdMain::build_panels() {
    auto* centre = new QWidget(this);
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins(0, 0, 0, 0);
    StatusBar1 = new QLabel(centre);
    column->addWidget(StatusBar1);
    ScreenPanel = new QWidget(centre);
    ScreenPanel->setMinimumSize(200, 150);
    ScreenPanel->installEventFilter(this);
    GameImage = new TMapView(view_bitmap, ScreenPanel);
    ScreenScroll_H = new QScrollBar(Qt::Horizontal, ScreenPanel);
    ScreenScroll_V = new QScrollBar(Qt::Vertical, ScreenPanel);
    ScrollGapFiller = new QWidget(ScreenPanel);
    ScreenScroll_H->setSingleStep(64);
    ScreenScroll_V->setSingleStep(64);
    // A change of value, whether by mouse, key or setValue, scrolls the view at once. Code that
    // merely copies the view's position into the bars has to block this signal, as
    // UpdateScrollBars does.
    connect(ScreenScroll_H, &QScrollBar::valueChanged, this, [this](int v) { scroll_to(true, v); });
    connect(ScreenScroll_V, &QScrollBar::valueChanged, this,
            [this](int v) { scroll_to(false, v); });
    column->addWidget(ScreenPanel, 1);

    ErrorBar = new QLabel("Last Error: None", centre);
    ErrorBar->setAutoFillBackground(true);
    column->addWidget(ErrorBar);

    auto* bottom = new QWidget(centre);
    Panel15 = bottom;
    bottom->setFixedHeight(48);
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(2, 0, 2, 0);
    for (int32_t n = 1; n <= 7; ++n) {
        auto* box = new QGroupBox(layer_captions[n], bottom);
        auto* inner = new QHBoxLayout(box);
        inner->setContentsMargins(4, 0, 4, 0);
        auto* panel = new QWidget(box);
        // The panel keeps its size when the check inside it is hidden, so a hidden layer still has
        // a spot to press that makes it visible again.
        panel->setFixedSize(18, 18);
        auto* check = new QToolButton(panel);
        check->setText(QString::fromUtf8("\u2713"));
        check->setFixedSize(18, 18);
        inner->addWidget(panel);
        inner->addStretch();
        // A press arrives at the innermost widget under the mouse, so box, panel and check are
        // watched separately. eventFilter tells them apart by the pointer and finds the layer
        // through the tag that setup_layer_boxes gives them.
        for (QWidget* w : {static_cast<QWidget*>(box), panel, static_cast<QWidget*>(check)})
            w->installEventFilter(this);
        layer_boxes[size_t(n)] = box;
        layer_panels[size_t(n)] = panel;
        layer_checks[size_t(n)] = check;
        row->addWidget(box);
    }
    // The marker is in no layout, because update_layer_boxes moves it into the box of the active
    // layer.
    ImActive = new QLabel(QString::fromUtf8("\u25c0"), bottom);
    column->addWidget(bottom);
    setCentralWidget(centre);
    statusBar()->showMessage("");

    auto* side = new QDockWidget("Areas", this);
    side->setObjectName("AreasDock");
    side->setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto* tabs = new QTabWidget(side);
    areas_panel = new TAreasPanel(prompts_, tabs);
    areas_panel->changed = [this] { update_menu_state(); };
    // unit_panel has to exist before unit_list, which is built with a reference to it.
    unit_panel = new TUnitPanel(prompts_, tabs);
    unit_list = new TUnitListPanel(prompts_, *unit_panel, tabs);
    side->setWidget(tabs);
    addDockWidget(Qt::RightDockWidgetArea, side);
    Panel1 = side;
    add_side_page(areas_panel, "Areas");
    add_side_page(unit_list, "Unit List");
    add_side_page(unit_panel, "Units");

    ErrorTimer = new QTimer(this);
    ErrorTimer->setInterval(500);
    connect(ErrorTimer, &QTimer::timeout, this, [this] { ErrorTimerTimer(); });
    ErrorTimer->start();
    GameTimer = new QTimer(this);
    // The loop runs while the timer does: at most 30 frames a second while editing, the game's
    // ticks in test play.
    GameTimer->setInterval(1);
    connect(GameTimer, &QTimer::timeout, this, [this] { GameTimerTimer(); });
    // The timer is only prepared here; StartUp starts it as one of its last steps.
    InitTimer = new QTimer(this);
    InitTimer->setInterval(10);
    connect(InitTimer, &QTimer::timeout, this, [this] { InitTimerTimer(); });
}

// A one-time step in spite of the repeating timer, which it stops itself. The timer can fire only
// when events are processed, so the lists are filled after StartUp has loaded the game data they
// draw on.
void TFEdMain::InitTimerTimer() {
    if (refill_status_terrain) refill_status_terrain();
    InitTimer->stop();
    if (prepare_face_gallery) prepare_face_gallery();
}

// The tag carries the layer number. Until it is set, eventFilter does not treat a press on these
// widgets as a layer command.
void TFEdMain::setup_layer_boxes() {
    for (int32_t n = 1; n <= 7; ++n) {
        layer_boxes[size_t(n)]->setProperty("tag", n);
        layer_panels[size_t(n)]->setProperty("tag", n);
        layer_checks[size_t(n)]->setProperty("tag", n);
    }
    update_layer_boxes();
}

void TFEdMain::update_layer_boxes() {
    for (int32_t n = 1; n <= 7; ++n)
        layer_checks[size_t(n)]->setVisible(layer_visible[size_t(n)]);
    // setParent hides a widget, so the marker needs show() after every move. In a box 100 wide and
    // 40 high it lands at 80, 14.
    if (QGroupBox* box = layer_boxes[size_t(active_layer)]) {
        ImActive->setParent(box);
        ImActive->move(box->width() - 20, box->height() / 2 - 6);
        ImActive->show();
    }
    apply_layer_visibility();
    // In the editor this is update_menu_state, which carries the new layer state into the menu
    // marks. The test covers the first call, made by the constructor before it fills the callback.
    if (editor_procs.undo_refresh_proc) editor_procs.undo_refresh_proc();
}

// Handles the map area's resizing and the presses on the layer boxes. A resize returns false so
// that the panel still receives its event, and a press on a widget without a tag goes on to the
// base class.
bool TFEdMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ScreenPanel && event->type() == QEvent::Resize) {
        ScreenPanelResize(true);
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant tag = watched->property("tag");
        if (tag.isValid()) {
            const int32_t n = tag.toInt();
            // The box's panel or its check picture, not the box around them.
            const bool on_check = watched != layer_boxes[size_t(std::clamp(n, 1, 7))];
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (on_check) {
                layer_visibility_press(n, mouse->modifiers() & Qt::AltModifier);
            } else {
                layer_box_click(n);
            }
            update_layer_boxes();
            // Returning true for the panel and the check ends the press there. Otherwise it could
            // travel up to the box, whose filter would take it as a click that chooses the layer.
            // A press on the box itself is still passed on to it.
            return on_check;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Returns false, after a message, on a display narrower than 1024 pixels, and main then leaves
// without entering the event loop. Nothing of the game has been loaded by then.
bool TFEdMain::StartUp(const std::vector<std::string>& words) {
    windowed = true;
    const QSize screen = prompts_.screen_size();
    ScrWidth = screen.width();
    ScrHeight = screen.height();
    if (ScrWidth < 1024) {
        prompts_.message("Kelmfront Ed",
                         "This program requires display resolution 1024x768 or higher");
        return false;
    }
    read_editor_switches(words);
    if (ScrWidth == 800) InterfSide = 4;
    // The editor draws in 5-6-5: the palettes the game's start loads are converted to it as
    // they are read, so the format is set before.
    PixForm565 = true;
    game->start();
    // The ground's textures in the screen's pixel format.
    dummy_textures_load();
    UpdateMenus();
    mission_source_codes.clear();
    mission_libary_source_codes.clear();
    // The source lists are emptied first, so the new 60 by 60 map starts without scripts of an
    // earlier mission.
    editor_new_empty_map(60, 60);
    ensure_face_seed(); // silently at start
    draw_repaint();
    if (editor_procs.run_game) editor_procs.run_game();
    game->start_done();
    // The first step of the loop switches to editing and shows the window maximised.
    unit_panel->init_unit_panel();
    unit_list->remove_units->init_remove_units();
    edit_mode = true;
    want_edit = true;
    // The map exists by now, so this call also gives the view bitmap its size and makes the
    // drawing window over it. Without a map ScreenPanelResize places the controls but leaves the
    // bitmap alone.
    ScreenPanelResize(true);
    UpdateCaption();
    // Called a second time because edit_mode has changed since the first call, and both the
    // editing menus and the text of the game mode item depend on it.
    UpdateMenus();
    update_menu_state();
    InitTimer->start();
    WizardTimer->start();
    return true;
}

// The mod's folder is passed only while a mod is in use, and the missions folder only when a
// mission has a name; otherwise those parts stay empty.
void TFEdMain::UpdateCaption() {
    TCaptionParts parts;
    parts.version = QV_VER;
    parts.mod_dir = UseMod ? ModDir : std::string();
    parts.profile = QString::fromStdU16String(GetProfileName()).toStdString();
    parts.campaign = test_campaign;
    parts.difficulty = game_difficulty;
    parts.mission_name = mission_name;
    if (!mission_name.empty()) parts.missions_dir = GamePakGetAbsoluteName("Missions\\");
    setWindowTitle(QString::fromStdString(editor_caption(parts)));
}

// Settles which menus are offered, from two facts: whether a mission has a name and whether the
// editor is in edit mode. The editing menus need both, while saving and backup need just the
// mission. Marks and captions inside the menus are mostly the work of update_menu_state.
void TFEdMain::UpdateMenus() {
    const bool open = !mission_name.empty();
    IOpenMission->setEnabled(true);
    for (QAction* a : {ISaveMap, SaveandBackup1, ISaveAMapCopy, ICreateBackup, IRestartMission})
        a->setEnabled(open);
    for (QMenu* m : {MenuEdit, MenuTools, MenuSelection, MenuAreas, MenuLayers,
                     map_tools ? map_tools->MenuModify : nullptr,
                     tool_windows ? tool_windows->MenuWindows : nullptr}) {
        // The list holds null in place of the menus of map_tools and tool_windows when those
        // objects do not exist.
        if (!m) continue;
        m->menuAction()->setVisible(edit_mode && open);
        m->setEnabled(edit_mode && open);
    }
    MenuMode->menuAction()->setVisible(false);
    IGameMode->setEnabled(open && game_mode_proc);
    IGameMode->setText(edit_mode ? "Go to Gam&e Mode" : "Go to &Edit Mode");
    if (mission_commands) mission_commands->update_menu_state();
    if (tool_windows) tool_windows->update_menu_state();
}

// Copies the editor's state into check marks, captions and enabled states, and does nothing while
// the window is not visible. It uses setChecked, which does not emit triggered, so the commands
// behind the items are not run by it.
void TFEdMain::update_menu_state() {
    if (!isVisible()) return;
    IGridVisible->setChecked(!vypnout_sit);
    IZBufferView->setChecked(show_objlayer_zbuffer);
    IDummyGroundMode->setChecked(!ground_image_mode);
    // Items 7 and 8 were made without a check mark, so the loop stops at 6.
    for (int32_t n = 1; n <= 6; ++n)
        tool_items[size_t(n)]->setChecked(current_tool == n);
    if (map_tools) map_tools->update_menu_state();
    if (map_pieces) map_pieces->update_menu_state();
    if (IWinSail) IWinSail->setChecked(HEdit->isVisible());
    for (int32_t n = 1; n <= 6; ++n)
        layer_items[size_t(n)]->setChecked(active_layer == n);
    for (int32_t n = 1; n <= 7; ++n)
        visibility_items[size_t(n)]->setChecked(layer_visible[size_t(n)]);
    IShowAll->setEnabled(any_layer_hidden());
    IHideSelection->setText(selection_shown ? "&Hide" : "S&how");
    IUndo->setEnabled(undo_head() != nullptr);
    IUndo->setText(QString::fromStdString(undo_caption()));
    IRedo->setEnabled(redo_head() != nullptr);
    IRedo->setText(QString::fromStdString(redo_caption()));
    const bool some_selected = any_hex_selected();
    ISelectAll->setEnabled(any_hex_unselected());
    for (QAction* a : {ISelectNone, IExpandSelection, IContractSelection})
        a->setEnabled(some_selected);
    // A new area needs at least one selected hex and a free number below the limit. The menu item
    // and the panel's button share the result, so the two cannot disagree.
    const bool create = some_selected && nareas < maxarea;
    ICreateArea->setEnabled(create);
    areas_panel->ButCreateArea->setEnabled(create);
    const bool active = active_area != 0;
    for (QAction* a : {IModifyArea, IDeleteArea, ISelectArea, IAddArea, ISubArea, ICombineArea,
                       IAddToArea, ISubFromArea, ICombineWithArea})
        a->setEnabled(active);
    for (QPushButton* b :
         {areas_panel->ButModifyArea, areas_panel->ButDeleteArea, areas_panel->ButSelectArea})
        b->setEnabled(active);
    // Each area sets one of the two flags through the conditional on the left of the assignment.
    // With two visible areas and one hidden, both commands are offered; with no areas, neither is.
    bool hidden = false, shown = false;
    for (int32_t n = 1; n <= nareas; ++n)
        (areas[size_t(n)]->visible ? shown : hidden) = true;
    IShowAllAreas->setEnabled(hidden);
    areas_panel->ButShowAllAreas->setEnabled(hidden);
    IHideAllAreas->setEnabled(shown);
    areas_panel->ButHideAllAreas->setEnabled(shown);
}

// Places the picture, the scroll bars and the corner filler, then fits the view and its bitmap to
// the new size. from_panel tells whether the view rectangle mvr takes over the picture's size as
// well.
void TFEdMain::ScreenPanelResize(bool from_panel) {
    const QRect r = ScreenPanel->rect();
    const int32_t vbar = ScreenScroll_V->sizeHint().width();
    const int32_t hbar = ScreenScroll_H->sizeHint().height();
    // The far edges are computed as left plus width and top plus height, because QRect's right()
    // and bottom() give one less than that.
    const TViewLayout l =
        view_layout(r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), vbar, hbar);
    GameImage->setGeometry(0, 0, l.image_width, l.image_height);
    ScreenScroll_H->setGeometry(l.hbar_x, l.hbar_y, l.hbar_width, hbar);
    ScreenScroll_V->setGeometry(l.vbar_x, l.vbar_y, vbar, l.vbar_height);
    ScrollGapFiller->setGeometry(l.filler_x, l.filler_y, vbar, hbar);
    if (from_panel) {
        mvr.dx = uint16_t(l.image_width);
        mvr.dy = uint16_t(l.image_height);
        NormalizeMvrXY();
    }
    if (map) {
        view_bitmap.resize(l.image_width, l.image_height, PixForm565);
        // view_win is made from the bitmap, so after a resize the old one is released and a new
        // one made before anything is drawn.
        free_bitmap_win(view_win);
        view_win = win_from_bitmap(view_bitmap);
        draw_repaint();
    }
    UpdateScrollBars();
    ScreenScroll_V->setPageStep(std::max(0, l.image_height));
    ScreenScroll_H->setPageStep(std::max(0, l.image_width));
}

// Carries the view's position into the bars, the opposite way to scroll_to. The signals are
// blocked because setRange and setValue could otherwise call scroll_to and draw in the middle of
// the update.
void TFEdMain::UpdateScrollBars() {
    if (!map) return;
    const QSignalBlocker block_h(ScreenScroll_H);
    const QSignalBlocker block_v(ScreenScroll_V);
    // The bars' ranges stop where the view's far edge meets the map's.
    ScreenScroll_V->setRange(map->maprect.Top,
                             std::max(map->maprect.Top, map->maprect.Bottom - int32_t(mvr.dy)));
    // With a map from 0 to 4000 and a view 800 wide the range is 0 to 3200. For a map 500 wide the
    // difference would be -300, so the outer max keeps the range at 0 to 0.
    ScreenScroll_H->setRange(map->maprect.Left,
                             std::max(map->maprect.Left, map->maprect.Right - int32_t(mvr.dx)));
    ScreenScroll_H->setValue(mvr.x);
    ScreenScroll_V->setValue(mvr.y);
}

void TFEdMain::scroll_to(bool horizontal, int value) {
    draw_info_changed();
    if (horizontal)
        mvr.x = value;
    else
        mvr.y = value;
    // Corrects the view's position before it is used for drawing, which follows at once instead of
    // waiting for the next timer step.
    NormalizeMvrXY();
    draw_frame();
}

void TFEdMain::set_zoom(int32_t z) {
    zoom = z;
    for (int32_t f : {1, 2, 4, 8})
        zoom_items[size_t(f)]->setChecked(f == z);
    draw_repaint();
}

// Nothing is drawn until there is both a map and a window over the bitmap. The flash mark goes
// into the bitmap after the finished picture, which would otherwise cover it. update() just asks
// Qt for a repaint, and paintEvent then reads the bitmap.
void TFEdMain::draw_frame() {
    if (!map || !view_win) return;
    draw_prepare();
    draw_final_to_window(view_win.get());
    draw_flash_mark(view_bitmap);
    StatusBar1->setText(QString::fromStdString(renderer_statistics()));
    GameImage->update();
    if (tool_windows) tool_windows->frame_drawn();
}

// With the panel 48 high and nothing put aside, the first call stores 48 and hides it, and the
// next brings it back at 48. The tool bar button needs no line here, since it follows IBottom's
// toggled signal.
void TFEdMain::Bottom1Click() {
    // The panel's height and the height put aside change places; 0 hides it.
    const int32_t shown = Panel15->isVisible() ? Panel15->height() : 0;
    const int32_t restored = bottom_panel_height;
    bottom_panel_height = shown;
    Panel15->setFixedHeight(std::max(restored, 0));
    Panel15->setVisible(restored > 0);
    IBottom->setChecked(restored > 0);
}

// Runs every 500 milliseconds and hands the latest message to error_bar, which decides the text
// and whether the bar is red. The colour shows because build_panels turned on the label's
// background filling.
void TFEdMain::ErrorTimerTimer() {
    error_bar.step(errormesg);
    ErrorBar->setText(QString::fromStdString(error_bar.text()));
    QPalette pal = ErrorBar->palette();
    pal.setColor(QPalette::Window, error_bar.red()
                                       ? QColor(Qt::red)
                                       : QApplication::palette().color(QPalette::Button));
    ErrorBar->setPalette(pal);
}

// A window can receive more than one close event, so closed_ lets the shutdown steps run once. The
// game timer is stopped before form_close, so no further timer step reaches a game that has been
// closed.
void TFEdMain::closeEvent(QCloseEvent* event) {
    if (!closed_) {
        closed_ = true;
        if (HEdit) HEdit->CloseAll();
        write_editor_settings(mission_name, GetProfileName());
        GameTimer->stop();
        game->form_close();
    }
    QMainWindow::closeEvent(event);
}

void TFEdMain::resizeEvent(QResizeEvent* event) {
    FormResize();
    QMainWindow::resizeEvent(event);
}

} // namespace kelm
