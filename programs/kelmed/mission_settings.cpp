// The attitudes dialog and the map commands of the Modify, View and Selection menus.
#include "programs/kelmed/mission_settings.h"

#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/map_repairs.h"
#include "editor/mission_writer.h"
#include "editor/selection_ops.h"
#include "editor/terraform.h"
#include "map/double_lasers.h"
#include "map/fog_nodes.h"
#include "map/fog_of_war.h"
#include "map/hex_map.h"
#include "map/sectors.h"
#include "map/sight.h"
#include "map/unit_stats.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_preferences.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/game_data.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"
#include "sail/compiler/driver.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kelm {

namespace {

// Frames each cell in a 2-pixel line by its text's second character: red enemy, lime friend,
// yellow neutral.
class TAttitudeFrame : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The base class paints the cell first, so the frame lies on top of the text and any
        // selection background instead of being covered by them.
        QStyledItemDelegate::paint(painter, option, index);
        // The value comes from the displayed text alone, so a frame changes colour as soon as the
        // cell's text does and no second copy of the state has to be kept in step.
        const TAttitudeCell value =
            attitude_cell_value(index.data(Qt::DisplayRole).toString().toStdString());
        const QColor colour = value == TAttitudeCell::enemy     ? QColor(255, 0, 0)
                              : value == TAttitudeCell::friend_ ? QColor(0, 255, 0)
                                                                : QColor(255, 255, 0);
        // The view hands the same painter on to other cells, so the coloured pen is undone again
        // with restore().
        painter->save();
        painter->setPen(QPen(colour, 2));
        // A 2-pixel pen straddles the outline, so the rectangle is pulled in by 1 on each side.
        // For a cell 80 wide the rectangle is 78 wide, and the stroke brings it back to 80 without
        // spilling into the neighbours.
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

// The grid's reading of a key; Enter is the step key.
TAttitudeKey attitude_key(int key) {
    // Several keys share one meaning. Whatever is not listed, such as the arrows, comes out as
    // other, which eventFilter takes as the sign to leave the key to the table.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TAttitudeKey::step;
    case Qt::Key_A:
    case Qt::Key_F:
        return TAttitudeKey::friend_;
    case Qt::Key_Space:
    case Qt::Key_N:
        return TAttitudeKey::neutral;
    case Qt::Key_PageUp:
    case Qt::Key_E:
        return TAttitudeKey::enemy;
    default:
        return TAttitudeKey::other;
    }
}

} // namespace

TFAttitudes::TFAttitudes(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Attitudes");
    auto* column = new QVBoxLayout(this);
    SG = new QTableWidget(10, 10, this);
    // With in-place editing off, cell texts change only through show_grid, so the table stays a
    // picture of grid_.
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    // setItemDelegate does not take ownership, so the delegate is made a child of the table, which
    // then deletes it.
    SG->setItemDelegate(new TAttitudeFrame(SG));
    // The filter sees key presses before the table handles them. Without it, letters would start
    // the table's own keyboard search instead of setting a cell.
    SG->installEventFilter(this);
    for (int32_t side = 0; side < 10; ++side)
        SG->setHorizontalHeaderItem(side, new QTableWidgetItem(QString("Side %1").arg(side)));
    column->addWidget(SG, 1);
    ChBSymmetrical = new QCheckBox("Symmetrical attitudes", this);
    ChBSymmetrical->setChecked(true);
    column->addWidget(ChBSymmetrical);
    auto* buttons = new QHBoxLayout;
    ButReset = new QPushButton("&Reset", this);
    ButOk = new QPushButton("&OK", this);
    ButCancel = new QPushButton("&Cancel", this);
    for (QPushButton* b : {ButReset, ButOk, ButCancel}) {
        // Push buttons in a dialog are auto-default. Left that way, Enter pressed outside the
        // grid, on the check box for example, would click one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    resize(900, 380);
    connect(ButReset, &QPushButton::clicked, this, [this] { ButResetClick(); });
    connect(ButOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SG, &QTableWidget::cellDoubleClicked, this, [this] { cell_key(TAttitudeKey::step); });
}

// Runs at each showing and reloads the working grid from the global attitudes, so edits left by a
// cancelled showing are dropped.
void TFAttitudes::FormShow() {
    for (int32_t side = 0; side < 10; ++side) {
        // Sides above maxsides get an empty name. As one arm of the choice is a temporary, the
        // result is a temporary string too, and binding it to a const reference keeps it alive
        // until the end of this pass.
        const std::string& name =
            side <= maxsides ? defsides.sides[size_t(side)].name : std::string();
        SG->setVerticalHeaderItem(
            side, new QTableWidgetItem(QString("Side %1 (%2)").arg(side).arg(rules_qstring(name))));
    }
    grid_ = attitude_texts_from(attitudes);
    show_grid();
}

// Rows are the side and columns the other side, as in grid_. setItem deletes the item it replaces,
// so a pointer to a cell's item must not be kept across this call.
void TFAttitudes::show_grid() {
    for (int32_t s = 0; s < 10; ++s)
        for (int32_t o = 0; o < 10; ++o)
            SG->setItem(s, o,
                        new QTableWidgetItem(QString::fromStdString(grid_[size_t(s)][size_t(o)])));
}

// Works out the new value from grid_, stores it there and redraws the whole table, because with
// the symmetrical box checked the change may reach beyond the current cell.
void TFAttitudes::cell_key(TAttitudeKey key) {
    const int32_t side = SG->currentRow(), other = SG->currentColumn();
    // Both indexes are -1 while the table has no current cell, and they would be used as array
    // indexes below.
    if (side < 0 || other < 0) return;
    const TAttitudeCell now = attitude_cell_value(grid_[size_t(side)][size_t(other)]);
    set_attitude_cell(grid_, side, other, attitude_after_key(now, key, side, other),
                      ChBSymmetrical->isChecked());
    show_grid();
    // Keeps the cursor on the edited cell after its items were replaced, so repeated key presses
    // go on stepping the same cell.
    SG->setCurrentCell(side, other);
}

// Only the working grid is reset; the global attitudes stay as they were until OK, so Cancel still
// undoes a reset.
void TFAttitudes::ButResetClick() {
    grid_ = reset_attitude_texts();
    show_grid();
}

void TFAttitudes::ButOkClick() {
    // The one place in this dialog that writes the global attitudes. Closing in another way leaves
    // them untouched.
    attitude_texts_to(grid_, attitudes);
    accept();
}

void TFAttitudes::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

bool TFAttitudes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SG && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const TAttitudeKey k = attitude_key(key->key());
        // Other keys move the cursor as the grid does.
        if (k == TAttitudeKey::other) return false;
        cell_key(k);
        // Returning true ends the key's handling here, so the table does not act on it as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

// The letters differ from those of the attitudes grid: F gives same here and friend there, E gives
// enabled here and enemy there.
TTechKey tech_key(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TTechKey::step;
    case Qt::Key_Space:
    case Qt::Key_Delete:
    case Qt::Key_F:
        return TTechKey::same;
    case Qt::Key_D:
        return TTechKey::disabled;
    case Qt::Key_E:
        return TTechKey::enabled;
    case Qt::Key_I:
    case Qt::Key_R:
        return TTechKey::invented;
    default:
        return TTechKey::other;
    }
}

} // namespace

// Column 0 of the table holds the row's name, column 1 the default and columns 2 to 10 the sides 1
// to 9. The change handlers are connected after the tabs and boxes got their first state, so
// building the dialog does not set them off.
TFTech::TFTech(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Technologies");
    auto* column = new QVBoxLayout(this);
    Tabs = new QTabBar(this);
    Tabs->addTab("Technologies");
    Tabs->addTab("Restrictions");
    column->addWidget(Tabs);
    auto* nations = new QHBoxLayout;
    // Nations are counted from 1, so the empty first name only pads the array and ChBNation[0]
    // gets no box.
    const char* const names[4] = {"", "Americans", "Arabians", "Russians"};
    for (size_t n = 1; n <= 3; ++n) {
        ChBNation[n] = new QCheckBox(names[n], this);
        ChBNation[n]->setChecked(true);
        nations->addWidget(ChBNation[n]);
        connect(ChBNation[n], &QCheckBox::toggled, this, [this] {
            if (building_) return;
            // The edits live in the table's texts, so they must be saved to the copies before
            // rebuild replaces the rows.
            read_back();
            rebuild();
        });
    }
    ChBCrossGrade = new QCheckBox("Cross-grade", this);
    nations->addWidget(ChBCrossGrade);
    nations->addStretch();
    column->addLayout(nations);
    SG = new QTableWidget(0, 11, this);
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->installEventFilter(this);
    QStringList headers{"", " Default"};
    for (int32_t side = 1; side <= 9; ++side)
        headers << QString(" Side %1").arg(side);
    SG->setHorizontalHeaderLabels(headers);
    column->addWidget(SG, 1);
    LabInfo = new QLabel(this);
    column->addWidget(LabInfo);
    auto* commands = new QHBoxLayout;
    ButDisableAll = new QPushButton("Disable All", this);
    ButEnableAll = new QPushButton("Enable All", this);
    ButInventAll = new QPushButton("Invent All", this);
    ButUpgrade = new QPushButton("Consistent upgrade", this);
    ButDowngrade = new QPushButton("Consistent downgrade", this);
    ButOk = new QPushButton("&OK", this);
    ButCancel = new QPushButton("&Cancel", this);
    for (QPushButton* b :
         {ButDisableAll, ButEnableAll, ButInventAll, ButUpgrade, ButDowngrade, ButOk, ButCancel}) {
        b->setAutoDefault(false);
        commands->addWidget(b);
    }
    column->addLayout(commands);
    resize(1000, 600);
    // When this signal arrives the tab bar already stands on the new tab. read_back therefore goes
    // by shown_, which still names the tab whose rows are in the table, and rebuild then moves
    // shown_ on.
    connect(Tabs, &QTabBar::currentChanged, this, [this] {
        if (building_) return;
        read_back();
        rebuild();
    });
    connect(ButDisableAll, &QPushButton::clicked, this, [this] { set_all(TTechAll::disable); });
    connect(ButEnableAll, &QPushButton::clicked, this, [this] { set_all(TTechAll::enable); });
    connect(ButInventAll, &QPushButton::clicked, this, [this] { set_all(TTechAll::invent); });
    connect(ButUpgrade, &QPushButton::clicked, this, [this] { ButUpgradeClick(); });
    connect(ButDowngrade, &QPushButton::clicked, this, [this] { ButDowngradeClick(); });
    connect(ButOk, &QPushButton::clicked, this, [this] { ButOkClick(); });
    connect(ButCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SG, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
        // The name column is not a value, so a double click there changes nothing.
        if (row >= 0 && col > 0) cell_key(TTechKey::step);
    });
    connect(SG, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 0) name_clicked(row);
    });
}

void TFTech::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// Starts from fresh copies of the global tables. All edits go to these copies until OK. The nation
// boxes are not reset, so they keep their state from the last showing.
void TFTech::FormShow() {
    techs_copy = techs;
    restricts_copy = restricts;
    // Moving the tab fires currentChanged, whose handler would read the old table back and write
    // the texts of the previous showing over the fresh copies. The flag holds it off.
    building_ = true;
    Tabs->setCurrentIndex(int(start_tab_));
    building_ = false;
    rows_.clear();
    rebuild();
}

// Any index other than 1 counts as technologies, including the -1 of a tab bar with no current
// tab.
TTechTab TFTech::tab() const {
    return Tabs->currentIndex() == 1 ? TTechTab::restrictions : TTechTab::technologies;
}

// Carries the table's texts into rows_ and from there into the copy they came from. Table column c
// maps to cell c - 1, so column 4, headed Side 3, goes to cell[3]. It relies on rows_ still
// matching the table row by row.
void TFTech::read_back() {
    for (size_t r = 0; r < rows_.size(); ++r)
        for (int c = 1; c <= 10; ++c)
            if (const QTableWidgetItem* item = SG->item(int(r), c))
                rows_[r].cell[size_t(c - 1)] = item->text().toStdString();
    // shown_ and not tab() decides the target, since after a tab change the two differ until
    // rebuild has run.
    if (shown_ == TTechTab::technologies)
        read_back_tech_rows(rows_, techs_copy);
    else
        read_back_restriction_rows(rows_, restricts_copy);
}

// Fills the table anew from the copies for the checked nations and the current tab. Cell edits not
// yet saved by read_back are lost here, so callers save them first.
void TFTech::rebuild() {
    TNations nations{};
    for (size_t n = 1; n <= 3; ++n)
        nations[n] = ChBNation[n]->isChecked();
    shown_ = tab();
    rows_ = shown_ == TTechTab::technologies ? tech_rows(techs_copy, nations)
                                             : restriction_rows(restricts_copy, nations);
    SG->setRowCount(int(rows_.size()));
    for (size_t r = 0; r < rows_.size(); ++r) {
        SG->setItem(int(r), 0, new QTableWidgetItem(QString::fromStdString(rows_[r].name)));
        for (size_t c = 0; c < 10; ++c)
            SG->setItem(int(r), int(c) + 1,
                        new QTableWidgetItem(QString::fromStdString(rows_[r].cell[c])));
    }
    // Invent All applies to the technologies tab only.
    ButInventAll->setEnabled(shown_ == TTechTab::technologies);
    setWindowTitle(shown_ == TTechTab::technologies ? "Technologies" : "Restrictions");
}

// Changes just the text in the table. The copies learn of it at the next read_back, which comes
// before each tab or nation change, each bulk command and OK.
void TFTech::cell_key(TTechKey key) {
    const int row = SG->currentRow(), col = SG->currentColumn();
    if (row < 0 || col < 1) return;
    QTableWidgetItem* item = SG->item(row, col);
    if (!item) return;
    const TTechCell now = tech_cell_value(item->text().toStdString());
    const TTechCell after = tech_cell_after_key(now, key, tab());
    // The second argument is the column without the name column: 0 for the default, then the side
    // number. Table column 3 gives 2, which is Side 2.
    item->setText(QString::fromStdString(tech_cell_text(after, col - 1)));
}

// Saves the pending edits while the table still matches the old filter, then checks all three
// boxes without letting their handlers rebuild. The table is out of date afterwards, so each
// caller ends with rebuild.
void TFTech::check_all_nations() {
    read_back();
    building_ = true;
    for (size_t n = 1; n <= 3; ++n)
        ChBNation[n]->setChecked(true);
    building_ = false;
}

void TFTech::set_all(TTechAll what) {
    check_all_nations();
    // Works on the copies, which check_all_nations has just brought up to date. Without that step,
    // unsaved cell edits would be missed and then dropped by rebuild.
    tech_set_all(what, tab(), techs_copy, restricts_copy);
    rebuild();
}

void TFTech::ButUpgradeClick() {
    check_all_nations();
    // The current tab goes along, so the command knows which of the two copies is meant; the
    // cross-grade box is read at the moment of the click.
    consistent_upgrade(ChBCrossGrade->isChecked(), tab(), techs_copy, restricts_copy);
    rebuild();
}

void TFTech::ButDowngradeClick() {
    check_all_nations();
    consistent_downgrade(ChBCrossGrade->isChecked(), tab(), techs_copy, restricts_copy);
    rebuild();
}

void TFTech::ButOkClick() {
    // The last edits exist only in the table, so they are collected before the copies go out. Both
    // tables are then stored, whichever tab is showing.
    read_back();
    techs = techs_copy;
    restricts = restricts_copy;
    accept();
}

void TFTech::name_clicked(int row) {
    // The requirement text is looked up by the row's id, which is only wanted for technologies;
    // the bounds check keeps the index within the rows of the last rebuild.
    if (tab() != TTechTab::technologies || row < 0 || size_t(row) >= rows_.size()) return;
    LabInfo->setText(QString::fromStdString(tech_requirement_text(rows_[size_t(row)].id)));
}

bool TFTech::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SG && event->type() == QEvent::KeyPress) {
        const TTechKey k = tech_key(static_cast<QKeyEvent*>(event)->key());
        // In the name column, or with no current cell, even a known key goes on to the table, as
        // cell_key would have nothing to change.
        if (k == TTechKey::other || SG->currentColumn() < 1) return false;
        cell_key(k);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Needs a window whose menus and map_tools are already built, since they are used right away. The
// connections have the window as context and capture this object, so it must stay alive as long as
// the actions can be triggered.
TMissionCommands::TMissionCommands(TFEdMain& window, TEditorPrompts& prompts)
    : window_(window), prompts_(prompts) {
    FAttitudes = new TFAttitudes(&window);
    FMapOpt = new TFMapOpt(prompts, &window);
    IMapPreferences = new QAction("&Map  Preferences", window.MenuFiles);
    // insertAction and insertMenu place the new entry in front of the given one: this one before
    // ISaveMap, the mission menu before the Edit menu.
    window.MenuFiles->insertAction(window.ISaveMap, IMapPreferences);
    QObject::connect(IMapPreferences, &QAction::triggered, &window,
                     [this] { IMapPreferencesClick(); });
    MenuMission = new QMenu("Missio&n", &window);
    window.menuBar()->insertMenu(window.MenuEdit->menuAction(), MenuMission);
    FTech = new TFTech(&window);
    ITechnologies = MenuMission->addAction("&Technologies");
    QObject::connect(ITechnologies, &QAction::triggered, &window,
                     [this] { ITechnologiesClick(TTechTab::technologies); });
    Restrictions1 = MenuMission->addAction("&Restrictions");
    QObject::connect(Restrictions1, &QAction::triggered, &window,
                     [this] { ITechnologiesClick(TTechTab::restrictions); });
    IAttitudes = MenuMission->addAction("&Attitudes");
    QObject::connect(IAttitudes, &QAction::triggered, &window, [this] { IAttitudesClick(); });

    QMenu* modify = window.map_tools->MenuModify;
    modify->addSeparator();
    IWinCorrWater = modify->addAction("Correct water &level and terrain");
    QObject::connect(IWinCorrWater, &QAction::triggered, &window, [this] { IWinCorrWaterClick(); });
    IWinBorderGrass = modify->addAction("Remove &border grass");
    QObject::connect(IWinBorderGrass, &QAction::triggered, &window,
                     [this] { IWinBorderGrassClick(); });
    IResetFoW = modify->addAction("Reset Fo&W");
    QObject::connect(IResetFoW, &QAction::triggered, &window, [] { reset_fog(); });
    IResetFowGrass = modify->addAction("Reset FoW &grass");
    QObject::connect(IResetFowGrass, &QAction::triggered, &window, [] { fog_trava_reset(); });
    IResetLOS = modify->addAction("&Reset LoS");
    QObject::connect(IResetLOS, &QAction::triggered, &window, [] { reset_LOS(); });
    // A doubled ampersand shows as a plain one, while a single one marks the shortcut letter.
    IUpdate = modify->addAction("&Update All (links && power)");
    QObject::connect(IUpdate, &QAction::triggered, &window, [] { update_all(); });
    IUpdateDblLasers = modify->addAction("Update dbl lasers && timelapsers");
    QObject::connect(IUpdateDblLasers, &QAction::triggered, &window,
                     [this] { IUpdateDblLasersClick(); });
    IUpdateHexes = modify->addAction("Update hexes");
    QObject::connect(IUpdateHexes, &QAction::triggered, &window, [] { sectors_update(); });

    Fogrecountmask1 = window.MenuView->addAction("Fog recount mask");
    QObject::connect(Fogrecountmask1, &QAction::triggered, &window, [] { fn_countit(); });
    IWinFogAllVis = window.MenuView->addAction("Toggle FoW all visible");
    QObject::connect(IWinFogAllVis, &QAction::triggered, &window, [this] { IWinFogAllVisClick(); });

    window.MenuSelection->addSeparator();
    ISetUnreachable = window.MenuSelection->addAction("&Set unreachable");
    QObject::connect(ISetUnreachable, &QAction::triggered, &window,
                     [] { set_unreachable_on_selection(1); });
    IUnsetUnreachable = window.MenuSelection->addAction("Set &reachable");
    QObject::connect(IUnsetUnreachable, &QAction::triggered, &window,
                     [] { set_unreachable_on_selection(0); });
    // Comes last because it touches the menu and actions made above.
    update_menu_state();
}

void TMissionCommands::IAttitudesClick() {
    dialog_open();
    prompts_.run_dialog(*FAttitudes);
    dialog_close();
}

// The tab has to be set before the dialog runs, because showing it makes FormShow select the
// starting tab.
void TMissionCommands::ITechnologiesClick(TTechTab tab) {
    dialog_open();
    FTech->set_tab(tab);
    prompts_.run_dialog(*FTech);
    dialog_close();
}

void TMissionCommands::IMapPreferencesClick() {
    dialog_open();
    prompts_.run_dialog(*FMapOpt);
    // Repaints whether the dialog was accepted or cancelled, as its result is not looked at.
    draw_repaint();
    dialog_close();
}

void TMissionCommands::IWinCorrWaterClick() {
    // The water is corrected first, the map is then adjusted to it, and the repaint comes last so
    // that it shows the outcome of both.
    correct_water_level(dont_enter_water_height, any_hex_selected());
    uprav_mapu_bez_zmeny_vysek_ed();
    draw_repaint();
}

void TMissionCommands::IWinBorderGrassClick() {
    try {
        remove_border_grass();
    } catch (const std::exception& e) {
        // A failure is shown as a message and goes no further. The repaint below runs either way,
        // so changes made before the failure appear too.
        prompts_.message("Error", QString::fromStdString(e.what()));
    }
    draw_repaint();
}

void TMissionCommands::IUpdateDblLasersClick() {
    // Each row has its own range of x, and the upper bounds are inclusive. All counts go to zero
    // before any unit is linked, so the linking starts from nothing.
    if (map)
        for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
            for (int32_t x = map->hminx[size_t(y)]; x <= map->hmaxx[size_t(y)]; ++x)
                hexes[y][x].LasersCount = 0;
    // Each double-laser unit links again with the others in reach.
    for (int32_t i = 1; i <= njednotek; ++i)
        Process_DoubleLaser(jednotky[i]);
    Update_TimeLapsers();
}

void TMissionCommands::IWinFogAllVisClick() {
    // The fog the mission is saved with; the editor's own view stays without fog.
    mission_fog_choice = toggled_fog_all_visible(uint8_t(mission_fog_choice));
    zmena_zobr_fogu();
    fog_trava_reset();
}

// An empty mission name means that no mission is open: the Mission menu is then hidden, while the
// entries in the shared menus stay visible but disabled. It must run again whenever a mission is
// opened or closed, as nothing here watches the name.
void TMissionCommands::update_menu_state() {
    const bool open = !mission_name.empty();
    MenuMission->menuAction()->setVisible(open);
    for (QAction* a :
         {IMapPreferences, IWinFogAllVis, Fogrecountmask1, ISetUnreachable, IUnsetUnreachable})
        a->setEnabled(open);
}

} // namespace kelm
