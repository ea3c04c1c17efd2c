// The main window's editing controls; see map_tools_ui.h.
#include "programs/kelmed/map_tools_ui.h"

#include "editor/draw_switches.h"
#include "editor/editor_drawing.h"
#include "editor/editor_state.h"
#include "editor/hex_edits.h"
#include "editor/map_tools.h"
#include "editor/mission_files.h"
#include "front/dx_controls.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/view_rect.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_editor.h"
#include "rules/game_data.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "sail/compiler/driver.h"
#include "session/control/game_session.h"
#include "units/path_search.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace kelm {

namespace {

// Builds the editing controls into an existing window and turns what the user does with them into
// calls on the editor's tool functions. The constructor makes the widgets, then installs event
// filters on the window and its map image, and last fills map_tool_procs, through which the tool
// code calls back. Mouse events on the image go from eventFilter to map_view_event, which turns
// widget positions into map pixels for the map_mouse functions. Commands that change the map end
// in after_edit, which refreshes the hex line and the window's menus. The map, the hovered hex,
// the active layer and the view origin are shared editor state, not members.
struct TToolButton {
    const char* name;
    const char* hint;
};
// By tool number 1..16.
const TToolButton tool_buttons[17] = {
    {"", ""},
    {"ToolHand", "Selection"},
    {"ToolLasso", "Lasso"},
    {"ToolMoveSelection", "Move Selection"},
    {"ToolMagicWand", "Magic Wand"},
    {"ToolUnit", "Create Unit"},
    {"ToolEnv", "Place Environment"},
    {"ToolGrass", "Grass Tool"},
    {"ToolWood", ""},
    {"ToolWay", ""},
    {"ToolRaiseHeight", "Raise Hex"},
    {"ToolLowerHeight", "Lower Hex"},
    {"ToolDeleteUnit", "Delete Unit"},
    {"ToolDeleteEnv", "Delete Env"},
    {"ToolDeleteGrass", "Delete Grass"},
    {"ToolDeleteWater", "Delete Water"},
    {"ToolDeleteSource", "Delete Source"},
};
// The short texts on the buttons.
const char* const tool_texts[17] = {"",    "Sel", "Las", "Mov", "Wnd", "Unit", "Env", "Grs", "Wood",
                                    "Way", "+",   "-",   "xU",  "xE",  "xG",   "xW",  "xS"};

// Several flags can be set at once: a left drag with Shift held gives both shift and left. On a
// release Qt's buttons() no longer holds the button that went up, which is why map_view_event
// passes that one separately, through mouse_button.
TMouseKeys mouse_keys(Qt::KeyboardModifiers m, Qt::MouseButtons b) {
    TMouseKeys k;
    k.shift = m & Qt::ShiftModifier;
    k.alt = m & Qt::AltModifier;
    k.ctrl = m & Qt::ControlModifier;
    k.left = b & Qt::LeftButton;
    k.right = b & Qt::RightButton;
    k.middle = b & Qt::MiddleButton;
    return k;
}

// Translates the one button that caused a press or release. A move has no such button, so
// map_view_event does not call this for moves.
TMouseButton mouse_button(Qt::MouseButton b) {
    if (b == Qt::RightButton) return TMouseButton::right;
    if (b == Qt::MiddleButton) return TMouseButton::middle;
    return TMouseButton::left;
}

} // namespace

// The order matters: the widgets must exist before the event filters and the callbacks go in,
// because both use them without a null check. The two toolbar builders run in the order in which
// their buttons stand on the bar.
TMapToolsUi::TMapToolsUi(TFEdMain& window) : QObject(&window), window_(window) {
    build_tools();
    build_selected_hex_buttons();
    build_status_bar();
    build_hot_commands();
    build_wand_page();
    ToolTimer = new QTimer(this);
    // About 18 repeats a second (1000 / 55) while the timer runs. It is not started here; the
    // grass_repeat callback starts and stops it.
    ToolTimer->setInterval(55);
    connect(ToolTimer, &QTimer::timeout, this, [] { grass_tool_repeat(); });
    // Without tracking, Qt sends move events only while a button is held, and the hex line could
    // not follow a plain hover.
    window_.GameImage->setMouseTracking(true);
    window_.GameImage->installEventFilter(this);
    window_.installEventFilter(this);
    bind_procs();
}

TMapToolsUi::~TMapToolsUi() {
    // The callbacks capture this object, so they are emptied before it goes; one left behind would
    // call into a destroyed object.
    map_tool_procs = {};
}

// Gives the tool code a way back to the widgets. The lambdas read the widgets at the time of the
// call, so a changed wand box counts from the next use on.
void TMapToolsUi::bind_procs() {
    map_tool_procs.insert_coordinates = [this](int32_t hx, int32_t hy) {
        return insert_coordinates(hx, hy);
    };
    map_tool_procs.wand_options = [this] {
        TWandOptions o;
        o.all_hexes = WandAllHexes->isChecked();
        o.check_height = WandCheckHeight->isChecked();
        o.check_slopes = WandCheckSlopes->isChecked();
        return o;
    };
    // Starting a running QTimer restarts its interval and stopping an idle one does nothing, so
    // either call may be repeated.
    map_tool_procs.grass_repeat = [this](bool run) {
        if (run)
            ToolTimer->start();
        else
            ToolTimer->stop();
    };
    map_tool_procs.update_hex_info = [this] { update_hex_info(); };
    map_tool_procs.show_hex_info = [this](int32_t hx, int32_t hy) { show_hex_info(hx, hy); };
}

void TMapToolsUi::build_tools() {
    QToolBar* bar = window_.Panel10;
    bar->addSeparator();
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int32_t n = 1; n <= tool_count; ++n) {
        auto* b = new QToolButton(bar);
        b->setObjectName(tool_buttons[n].name);
        b->setText(tool_texts[n]);
        b->setToolTip(tool_buttons[n].hint);
        b->setCheckable(true);
        // Tool 1 starts pressed, without a run of ToolHandClick. Slot 0 of the array stays null,
        // and loops over the whole array have to allow for that.
        b->setChecked(n == 1);
        group->addButton(b, n);
        // A toolbar shows and hides an added widget through the action returned here; hiding the
        // button itself would not do.
        QAction* a = bar->addWidget(b);
        // The way tool has no action: its button stays hidden.
        if (n == int32_t(TTool::way)) a->setVisible(false);
        tools[size_t(n)] = b;
        connect(b, &QToolButton::clicked, this, [this, n] { ToolHandClick(n); });
    }
}

// Serves both a click and a call from code. A number outside 1..tool_count changes nothing.
void TMapToolsUi::ToolHandClick(int32_t n) {
    if (n < 1 || n > tool_count) return;
    // The exclusive group refuses to uncheck its checked button. Going from tool 1 to tool 5, the
    // false for button 1 has no effect, and it is the true for button 5 that releases button 1.
    for (int32_t i = 1; i <= tool_count; ++i)
        tools[size_t(i)]->setChecked(i == n);
    // Stored before the callbacks at the end, so that whatever they run sees the new tool.
    current_tool = n;
    // If Panel1 holds something other than a tab widget, the pages are skipped and the tool is
    // chosen all the same.
    if (auto* pages = qobject_cast<QTabWidget*>(window_.Panel1->widget())) {
        // Only the chosen tool's own page is shown, as the active one; the other tools show the
        // first page.
        for (const char* name : {"Grass", "Units", "Environment", "Wand"})
            pages->setTabVisible(window_.side_page(name), false);
        // Environment and wood share one page. Tools not named here get null, which becomes -1
        // below and ends on page 0.
        const char* const own = n == int32_t(TTool::magic_wand) ? "Wand"
                                : n == int32_t(TTool::unit)     ? "Units"
                                : n == int32_t(TTool::env) || n == int32_t(TTool::wood)
                                    ? "Environment"
                                : n == int32_t(TTool::grass) ? "Grass"
                                                             : nullptr;
        const int at = own ? window_.side_page(own) : -1;
        if (at >= 0) pages->setTabVisible(at, true);
        // Set after the visibility changes, because hiding the current tab makes Qt move to
        // another one by itself.
        pages->setCurrentIndex(std::max(at, 0));
    }
    // Both hooks are optional. They run last, when the buttons, current_tool and the pages already
    // agree.
    if (tool_chosen) tool_chosen(n);
    if (editor_procs.undo_refresh_proc) editor_procs.undo_refresh_proc();
}

// The boxes are created even if there is no tab widget to show them in, because the wand_options
// callback reads them unconditionally.
void TMapToolsUi::build_wand_page() {
    auto* pages = qobject_cast<QTabWidget*>(window_.Panel1->widget());
    auto* page = new QWidget(window_.Panel1);
    auto* column = new QVBoxLayout(page);
    WandAllHexes = new QCheckBox("&All Hexes on Map", page);
    column->addWidget(WandAllHexes);
    WandHeightOptions = new QGroupBox("Height Layer Options", page);
    auto* height = new QVBoxLayout(WandHeightOptions);
    WandCheckSlopes = new QCheckBox("Check &Slopes", WandHeightOptions);
    WandCheckHeight = new QCheckBox("Check &Height", WandHeightOptions);
    // An untouched page therefore gives check_height true, and all_hexes and check_slopes false.
    WandCheckHeight->setChecked(true);
    height->addWidget(WandCheckSlopes);
    height->addWidget(WandCheckHeight);
    column->addWidget(WandHeightOptions);
    WandNote = new QLabel("Note: \"All Hexes on Map\" uses these options as well", page);
    WandNote->setWordWrap(true);
    column->addWidget(WandNote);
    column->addStretch();
    if (pages) window_.add_side_page(page, "Wand");
}

void TMapToolsUi::build_selected_hex_buttons() {
    QToolBar* bar = window_.Panel10;
    bar->addSeparator();
    CBInfoTerrain = new QComboBox(bar);
    CBInfoTerrain->setMinimumWidth(100);
    bar->addWidget(CBInfoTerrain);
    // The number is the button's slot in speed_buttons, not its place on the bar: \"=\" is 15 but
    // stands before 10. Number 1 is made separately because its action needs the terrain chosen in
    // the box.
    const struct {
        int32_t number;
        const char* text;
        const char* hint;
        void (*action)();
    } buttons[] = {
        {2, "xU", "Delete Unit (Selected Hexes)", delete_units_in_selection},
        {3, "xE", "Delete Env (Selected Hexes)", delete_env_in_selection},
        {4, "xG", "Delete Grass (Selected Hexes)", delete_grass_in_selection},
        {5, "xW", "Delete Water (Selected Hexes)", delete_water_in_selection},
        {6, "+", "Raise Hex (Selected Hexes)", raise_selected_hexes},
        {7, "-", "Lower Hex (Selected Hexes)", lower_selected_hexes},
        {15, "=", "Equalize Hex (Selected Hexes)", equalize_selected_hexes},
        {10, "xS", "Delete Source (Selected Hexes)", delete_sources_in_selection},
    };
    auto* apply = new QToolButton(bar);
    apply->setText("T");
    apply->setToolTip("Apply Terrain to Selected Hexes");
    bar->addWidget(apply);
    speed_buttons[1] = apply;
    connect(apply, &QToolButton::clicked, this, [this] {
        // List positions count from 0 and terrain types from 1, in the order fill_terrain_list
        // adds them: the first entry is terrain 1.
        apply_terrain_to_selected(CBInfoTerrain->currentIndex() + 1);
        after_edit();
    });
    for (const auto& b : buttons) {
        auto* button = new QToolButton(bar);
        button->setText(b.text);
        button->setToolTip(b.hint);
        bar->addWidget(button);
        speed_buttons[size_t(b.number)] = button;
        // The function pointer is copied into the lambda. The table is local to this function, so
        // a captured reference to its row would dangle by the time of the first click.
        connect(button, &QToolButton::clicked, this, [this, action = b.action] {
            action();
            after_edit();
        });
    }
}

// The shared last step of the commands in this class that edit the map. A new command needs it
// too, or the hex line and the menus keep showing the state before the edit.
void TMapToolsUi::after_edit() {
    update_hex_info();
    window_.update_menu_state();
}

void TMapToolsUi::build_status_bar() {
    // A second status bar, separate from the main window's own; it goes to the bottom of the
    // central widget's layout.
    StatusBar2 = new QStatusBar(window_.centralWidget());
    StatusBar2->setSizeGripEnabled(false);
    for (size_t i = 0; i < hex_panels.size(); ++i) {
        // Each panel needs its label from the start, because update_hex_info reads the old texts
        // out of the labels.
        hex_panels[i] = new QLabel(hex_info_start_texts[i], StatusBar2);
        hex_panels[i]->setFixedWidth(150);
        StatusBar2->addWidget(hex_panels[i]);
    }
    if (QLayout* column = window_.centralWidget()->layout()) column->addWidget(StatusBar2);
}

void TMapToolsUi::fill_terrain_list() {
    // Once filled, the list is kept together with the user's choice, and a further call only
    // refreshes the hex line.
    if (CBInfoTerrain->count() == 0) {
        // The first item added to an empty combo box changes its current index and would send
        // signals from a half-filled list.
        const QSignalBlocker block(CBInfoTerrain);
        for (int32_t t = 1; t <= terrain_type_count(); ++t)
            CBInfoTerrain->addItem(QString::fromStdString(terrain_type_name(t)));
        CBInfoTerrain->setCurrentIndex(0);
    }
    update_hex_info();
}

// Does nothing without a map. The panels' present texts are handed to hex_info_texts, so a text it
// leaves alone stays on show.
void TMapToolsUi::update_hex_info() {
    if (!map) return;
    std::array<std::string, 7> texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = hex_panels[i]->text().toStdString();
    hex_info_texts(hovered_x, hovered_y, texts);
    for (size_t i = 0; i < texts.size(); ++i)
        hex_panels[i]->setText(QString::fromStdString(texts[i]));
}

void TMapToolsUi::build_hot_commands() {
    // Hidden: never shown, but its items' keys work.
    MenuHotCommands = new QMenu("&Hot Commands", &window_);
    for (int32_t i = 0; i <= 32; ++i) {
        QAction* a = MenuHotCommands->addAction(QString::number(i));
        // Items 11 to 20 take Shift with a digit: 11 is Shift+1, 19 is Shift+9, and 20 wraps to
        // Shift+0 through the remainder.
        if (i >= 11 && i <= 20)
            a->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key(Qt::Key_0 + (i - 10) % 10)));
        // The same for Alt: 21 is Alt+1 and 30 is Alt+0. Items 0 to 10 get no key here.
        if (i >= 21 && i <= 30)
            a->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + (i - 20) % 10)));
        // The keypad modifier ties the last two items to the number pad's plus and minus, apart
        // from those on the main keys.
        if (i == 31) a->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus));
        if (i == 32) a->setShortcut(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus));
        hot_items[size_t(i)] = a;
        // The menu is not in the menu bar, so the action is added to the window as well; a
        // shortcut works only through a widget that holds its action.
        window_.addAction(a);
        connect(a, &QAction::triggered, this, [this, i] {
            hot_command(i);
            after_edit();
        });
    }
    IDelete = new QAction("Delete", &window_);
    IDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    window_.addAction(IDelete);
    // No after_edit here: delete_in_selection calls it itself, and only when something was really
    // confirmed.
    connect(IDelete, &QAction::triggered, this, [this] { delete_in_selection(); });

    MenuModify = new QMenu("M&odify", &window_);
    window_.menuBar()->insertMenu(window_.MenuView->menuAction(), MenuModify);
    QMenu* modify = MenuModify;
    ISetHeightsArea = modify->addAction("&Set Heights using Active Area");
    connect(ISetHeightsArea, &QAction::triggered, this, [this] {
        set_heights_using_active_area();
        after_edit();
    });
    IApplyTerraforming = modify->addAction("Apply &Terraforming", QKeySequence("Ctrl+Shift+T"));
    connect(IApplyTerraforming, &QAction::triggered, this, [this] {
        apply_terraforming();
        after_edit();
    });
}

// Brings the controls in line with the active layer, the open mission and the edit mode. The
// buttons do not check these conditions when clicked, so their enabled state is what holds them
// back.
void TMapToolsUi::update_menu_state() {
    const bool hot = layer_has_hot_commands(active_layer);
    MenuHotCommands->setEnabled(hot);
    for (int32_t i = 0; i <= 32; ++i) {
        // A layer without hot commands gives an empty caption for each item. An item that is
        // hidden and disabled does not answer its shortcut, so its key does nothing on that layer.
        const std::string caption = hot ? hot_command_caption(active_layer, i) : std::string();
        hot_items[size_t(i)]->setText(QString::fromStdString(caption));
        hot_items[size_t(i)]->setVisible(!caption.empty());
        hot_items[size_t(i)]->setEnabled(!caption.empty());
    }
    // The editing controls work while a mission is open.
    const bool open = !mission_name.empty();
    // Slot 0 is null, since tool numbers start at 1.
    for (QToolButton* b : tools)
        if (b) b->setEnabled(open);
    // The numbers that have no button are null here as well.
    for (QToolButton* b : speed_buttons)
        if (b) b->setEnabled(open);
    CBInfoTerrain->setEnabled(open);
    // Needs a chosen area (0 stands for none) and at least one selected hex, besides an open
    // mission.
    ISetHeightsArea->setEnabled(open && active_area != 0 && any_hex_selected());
    IApplyTerraforming->setEnabled(open);
    // The whole menu disappears in test play and while no mission is open.
    MenuModify->menuAction()->setVisible(edit_mode && open);
    // Selection commands and undo change what the status line counts.
    update_hex_info();
}

// The key's action is not disabled by update_menu_state, so the conditions are checked here.
void TMapToolsUi::delete_in_selection() {
    if (!edit_mode || mission_name.empty()) return;
    const std::string question = delete_in_selection_question(active_layer);
    // An empty question means that there is nothing to ask for this layer, and the key is ignored.
    if (question.empty()) return;
    QMessageBox box(QMessageBox::Question, "Confirm", QString::fromStdString(question),
                    QMessageBox::Yes | QMessageBox::No, &window_);
    // Only Yes goes on; closing the box counts as a refusal.
    if (window_.prompts().run_dialog(box) != QMessageBox::Yes) return;
    // The qualifier is needed: inside the class the bare name finds this member, which hides the
    // namespace function and takes no argument.
    kelm::delete_in_selection(active_layer);
    after_edit();
}

void TMapToolsUi::show_hex_info(int32_t hx, int32_t hy) {
    // The check also guards the array access below, which is indexed by row first, as
    // hexes[hy][hx].
    if (!map || invalid_hex(hx, hy)) return;
    // Made on first use and then reused, so later calls refill the same window wherever the user
    // has put it.
    if (!FSGrid) {
        FSGrid = new QWidget(&window_, Qt::Tool | Qt::WindowStaysOnTopHint);
        auto* column = new QVBoxLayout(FSGrid);
        SG = new QTableWidget(14, 2, FSGrid);
        SG->horizontalHeader()->hide();
        SG->verticalHeader()->hide();
        SG->setSelectionBehavior(QAbstractItemView::SelectRows);
        SG->setColumnWidth(0, 60);
        SG->setColumnWidth(1, 180);
        column->addWidget(SG);
    }
    FSGrid->setWindowTitle("Hex info");
    // A unit fills up to five rows and an empty hex three, so the old items must go, or a former
    // unit's rows would remain.
    SG->clearContents();
    int row = 0;
    // Writes at the next free row and advances it. The table takes ownership of the items.
    const auto put = [this, &row](const QString& name, const QString& value) {
        SG->setItem(row, 0, new QTableWidgetItem(name));
        SG->setItem(row, 1, new QTableWidgetItem(value));
        ++row;
    };
    put("X,Y", QString("%1, %2").arg(hx).arg(hy));
    put("Goals1", QString::number(path_search_record().goal1(hx, hy)));
    QString goals7;
    for (int32_t facing = 0; facing < 7; ++facing)
        goals7 += QString::number(path_search_record().goal7(hx, hy, facing)) + " ";
    put("Goals7", goals7);
    if (const TQVUnit* unit = hexes[hy][hx].jedn) {
        QString targets;
        for (const int16_t t : unit->Nevhodnost_cile)
            targets += QString::number(t) + " ";
        put("Targets", targets);
        if (const tukol* task = unit->ukol.get()) {
            // Reads like \"3: cx:10,cy:4\"; a task aimed at a unit also gets that unit's own
            // position, as in \"  ocx:11,ocy:4\".
            QString text = QString("%1: cx:%2,cy:%3")
                               .arg(int32_t(task->druh))
                               .arg(task->cilxs)
                               .arg(task->cilys);
            if (const TQVUnit* target = task->cilobj)
                text += QString("  ocx:%1,ocy:%2").arg(target->xs).arg(target->ys);
            put("Task", text);
        }
    }
    FSGrid->show();
}

// The result tells the tool code whether the script editor took the click. False, with no visible
// editor or no open page, leaves the click to the tools.
bool TMapToolsUi::insert_coordinates(int32_t hx, int32_t hy) {
    TFHEdit* sail = window_.HEdit;
    if (!sail || !sail->isVisible()) return false;
    TMyEdit* page = sail->GetActiveEditor();
    if (!page) return false;
    // Beside the map there is no hex to insert; the click is still the script's.
    if (hx < 0 || hy < 0) return true;
    const QString point = QString("%1,%2").arg(hx).arg(hy);
    const bool set_of_points = window_.ISetOfPoints && window_.ISetOfPoints->isChecked();
    // Hex 12, 7 goes in as \"12,7\", or as \"[12,7],\" in set mode, where the trailing comma lets
    // further clicks continue the list.
    page->InsertText(set_of_points ? "[" + point + "]," : point);
    sail->show();
    return true;
}

// True ends the event's way here; false lets Qt deliver it as usual.
bool TMapToolsUi::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.GameImage) return map_view_event(event);
    if (watched == &window_ && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const bool shift = wheel->modifiers() & Qt::ShiftModifier;
        const bool down = wheel->angleDelta().y() < 0;
        // Codes 0 and 1 go with the vertical bar, 2 and 3 (Shift held) with the horizontal one;
        // the odd ones mean the wheel turned down.
        const int32_t direction = shift ? (down ? 3 : 2) : (down ? 1 : 0);
        QScrollBar* bar = shift ? window_.ScreenScroll_H : window_.ScreenScroll_V;
        // The visible length along the scrolled axis. A bar from 0 to 600 with 400 pixels in view
        // describes a map 1000 pixels long.
        const int32_t size = shift ? window_.ScreenPanel->width() : window_.ScreenPanel->height();
        // The bar stops where the view's far edge meets the map's; the share is of the map's.
        TScrollState s{bar->minimum(), bar->maximum() + size, bar->value()};
        int32_t position = 0;
        if (scroll_view_percent(s, direction, 5, size, position)) bar->setValue(position);
        return true;
    }
    return false;
}

bool TMapToolsUi::map_view_event(QEvent* event) {
    const QEvent::Type type = event->type();
    // Other events, painting among them, must go on to the image itself.
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (type == QEvent::MouseMove && !window_.ScreenPanel->hasFocus())
        window_.ScreenPanel->setFocus();
    // A move reports no button, so this branch sees only the press that starts panning and the
    // release that ends it. Neither reaches the tools or the game.
    if (mouse->button() == Qt::MiddleButton) {
        panning_ = type == QEvent::MouseButtonPress;
        pan_anchor_ = at;
        return true;
    }
    if (type == QEvent::MouseMove && panning_) {
        // The view moves against the mouse, so the map follows the pointer: from 100 to 110 the
        // origin drops by 10. The anchor then moves along, so that the next event adds only its
        // own step.
        mvr.x += pan_anchor_.x() - at.x();
        mvr.y += pan_anchor_.y() - at.y();
        NormalizeMvrXY();
        pan_anchor_ = at;
        draw_info_changed();
        window_.UpdateScrollBars();
    }
    const TMouseKeys keys = mouse_keys(mouse->modifiers(), mouse->buttons());
    if (!edit_mode) {
        // Test play: the game's mouse, in the game view's pixels.
        const uint32_t shift = (keys.shift ? ssShift : 0) | (keys.alt ? ssAlt : 0) |
                               (keys.ctrl ? ssCtrl : 0) | (keys.left ? ssLeft : 0) |
                               (keys.right ? ssRight : 0) | (keys.middle ? ssMiddle : 0);
        // These are positions in the view, so the origin mvr is not added here, unlike for the
        // tools below.
        if (map) GameMouse(shift, at.x() * zoom, at.y() * zoom, 0);
        return true;
    }
    // The tools work on the map of an open mission.
    if (!map || mission_name.empty()) return true;
    // With zoom 2 and the view origin at 400, 100, the widget point 50, 30 is the map pixel 500,
    // 160.
    const int32_t px = at.x() * zoom + mvr.x, py = at.y() * zoom + mvr.y;
    // A tool's refusal (a paste whose heights leave a byte) is reported; the event is handled.
    try {
        if (type == QEvent::MouseButtonPress)
            map_mouse_down(mouse_button(mouse->button()), keys, px, py);
        else if (type == QEvent::MouseMove)
            map_mouse_move(keys, px, py);
        else
            map_mouse_up(mouse_button(mouse->button()), keys, px, py);
    } catch (const std::exception& e) {
        // Qt does not support exceptions leaving an event handler, so this is the last place to
        // catch one.
        window_.prompts().message("Error", QString::fromUtf8(e.what()));
    }
    // Presses and releases can change the selection or the map; moves come too often for a full
    // menu refresh.
    if (type != QEvent::MouseMove) window_.update_menu_state();
    return true;
}

} // namespace kelm
