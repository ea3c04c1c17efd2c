// The attitudes dialog and the map commands of the Modify, View and Selection menus.
#include "programs/kelmed/mission_settings.h"

#include "editor/draw_switches.h"
#include "editor/editor_state.h"
#include "editor/map_repairs.h"
#include "editor/mission_writer.h"
#include "editor/selection_ops.h"
#include "editor/terraform.h"
#include "map/fog_of_war.h"
#include "map/sectors.h"
#include "map/sight.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_preferences.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/game_data.h"
#include "rules/world_rules.h"
#include "sail/compiler/driver.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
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
        QStyledItemDelegate::paint(painter, option, index);
        const TAttitudeCell value =
            attitude_cell_value(index.data(Qt::DisplayRole).toString().toStdString());
        const QColor colour = value == TAttitudeCell::enemy     ? QColor(255, 0, 0)
                              : value == TAttitudeCell::friend_ ? QColor(0, 255, 0)
                                                                : QColor(255, 255, 0);
        painter->save();
        painter->setPen(QPen(colour, 2));
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
};

// The grid's reading of a key; Enter is the step key.
TAttitudeKey attitude_key(int key) {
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
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->setItemDelegate(new TAttitudeFrame(SG));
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

void TFAttitudes::FormShow() {
    for (int32_t side = 0; side < 10; ++side) {
        const std::string& name =
            side <= maxsides ? defsides.sides[size_t(side)].name : std::string();
        SG->setVerticalHeaderItem(
            side, new QTableWidgetItem(QString("Side %1 (%2)").arg(side).arg(rules_text(name))));
    }
    grid_ = attitude_texts_from(attitudes);
    show_grid();
}

void TFAttitudes::show_grid() {
    for (int32_t s = 0; s < 10; ++s)
        for (int32_t o = 0; o < 10; ++o)
            SG->setItem(s, o,
                        new QTableWidgetItem(QString::fromStdString(grid_[size_t(s)][size_t(o)])));
}

void TFAttitudes::cell_key(TAttitudeKey key) {
    const int32_t side = SG->currentRow(), other = SG->currentColumn();
    if (side < 0 || other < 0) return;
    const TAttitudeCell now = attitude_cell_value(grid_[size_t(side)][size_t(other)]);
    set_attitude_cell(grid_, side, other, attitude_after_key(now, key, side, other),
                      ChBSymmetrical->isChecked());
    show_grid();
    SG->setCurrentCell(side, other);
}

void TFAttitudes::ButResetClick() {
    grid_ = reset_attitude_texts();
    show_grid();
}

void TFAttitudes::ButOkClick() {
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
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

TMissionCommands::TMissionCommands(TFEdMain& window, TEditorPrompts& prompts)
    : window_(window), prompts_(prompts) {
    FAttitudes = new TFAttitudes(&window);
    FMapOpt = new TFMapOpt(prompts, &window);
    IMapPreferences = new QAction("&Map  Preferences", window.MenuFiles);
    window.MenuFiles->insertAction(window.ISaveMap, IMapPreferences);
    QObject::connect(IMapPreferences, &QAction::triggered, &window,
                     [this] { IMapPreferencesClick(); });
    MenuMission = new QMenu("Missio&n", &window);
    window.menuBar()->insertMenu(window.MenuEdit->menuAction(), MenuMission);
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
    IUpdateHexes = modify->addAction("Update hexes");
    QObject::connect(IUpdateHexes, &QAction::triggered, &window, [] { sectors_update(); });

    IWinFogAllVis = window.MenuView->addAction("Toggle FoW all visible");
    QObject::connect(IWinFogAllVis, &QAction::triggered, &window, [this] { IWinFogAllVisClick(); });

    window.MenuSelection->addSeparator();
    ISetUnreachable = window.MenuSelection->addAction("&Set unreachable");
    QObject::connect(ISetUnreachable, &QAction::triggered, &window,
                     [] { set_unreachable_on_selection(1); });
    IUnsetUnreachable = window.MenuSelection->addAction("Set &reachable");
    QObject::connect(IUnsetUnreachable, &QAction::triggered, &window,
                     [] { set_unreachable_on_selection(0); });
    update_menu_state();
}

void TMissionCommands::IAttitudesClick() {
    dialog_open();
    prompts_.run_dialog(*FAttitudes);
    dialog_close();
}

void TMissionCommands::IMapPreferencesClick() {
    dialog_open();
    prompts_.run_dialog(*FMapOpt);
    draw_repaint();
    dialog_close();
}

void TMissionCommands::IWinCorrWaterClick() {
    correct_water_level(dont_enter_water_height, any_hex_selected());
    uprav_mapu_bez_zmeny_vysek_ed();
    draw_repaint();
}

void TMissionCommands::IWinBorderGrassClick() {
    try {
        remove_border_grass();
    } catch (const std::exception& e) {
        prompts_.message("Error", QString::fromStdString(e.what()));
    }
    draw_repaint();
}

void TMissionCommands::IWinFogAllVisClick() {
    // The fog the mission is saved with; the editor's own view stays without fog.
    mission_fog_choice = toggled_fog_all_visible(uint8_t(mission_fog_choice));
    zmena_zobr_fogu();
    fog_trava_reset();
}

void TMissionCommands::update_menu_state() {
    const bool open = !mission_name.empty();
    MenuMission->menuAction()->setVisible(open);
    for (QAction* a : {IMapPreferences, IWinFogAllVis, ISetUnreachable, IUnsetUnreachable})
        a->setEnabled(open);
}

} // namespace kelm
