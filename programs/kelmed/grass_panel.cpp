// The grass tool's controls; see grass_panel.h.
#include "programs/kelmed/grass_panel.h"

#include "core/archive/pak_stacks.h"
#include "core/text/errors.h"
#include "editor/draw_switches.h"
#include "editor/map_tools.h"
#include "editor/sprite_sheet.h"
#include "editor/undo_store.h"
#include "editor/water_editor.h"
#include "map/terrain_costs.h"
#include "programs/kelmed/main_window.h"
#include "programs/kelmed/map_tools_ui.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/tool_windows.h"
#include "rules/env_rules.h"
#include "rules/rule_blocks.h"
#include "rules/world_rules.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kelm {

namespace {

// Kinds count from 1. Anything below that, above the loaded count or above the table's size gives
// an empty name, which callers can test instead of checking the range themselves.
QString grass_type_name(int32_t kind) {
    if (kind < 1 || kind > std::min(ngrasstypes, maxgrasstypes)) return {};
    return QString::fromStdString(defgrass.types[size_t(kind)].name);
}

int32_t grass_type_count() {
    return std::clamp(ngrasstypes, 0, maxgrasstypes);
}

// The object list starts with two fixed rows, "Default" and "Buildings", so environment k sits at
// row k + 1. The limit of grass_object_types - 2 keeps the last row inside the filter's per-type
// arrays.
int32_t env_type_count() {
    return std::clamp(nenviroments, 0, grass_object_types - 2);
}

int32_t ground_type_count() {
    return std::clamp(ngrounds, 0, maxgrounds);
}

// Takes a type number counted from 1 and does no range check; the caller keeps within
// ground_type_count().
std::string ground_name(int32_t t) {
    std::string name;
    get_string(defgrounds.grounds[size_t(t)].name, name);
    return name;
}

// A file that can't be read comes back as an empty vector, so callers pass the result on without a
// separate failure path.
std::vector<uint8_t> archive_file(const std::string& name) {
    int32_t size = 0;
    std::optional<std::vector<uint8_t>> bytes = GamePakGetMemAndReadFile_RS(name, size);
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

} // namespace

// ---- The grass brush window -------------------------------------------------------------------

TFGrassBrush::TFGrassBrush(QWidget* parent) : QDialog(parent) {
    setWindowTitle("FGrassBrush");
    auto* row = new QHBoxLayout(this);
    LBLeft = new QListWidget(this);
    LBRight = new QListWidget(this);
    auto* middle = new QVBoxLayout;
    BtnLeftToRight = new QPushButton("->", this);
    BtnRightToLeft = new QPushButton("<-", this);
    BtnClear = new QPushButton("Clear", this);
    SEPercent = new QSpinBox(this);
    SEPercent->setRange(0, 100);
    Button3 = new QPushButton("Close", this);
    Button3->setDefault(true);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnLeftToRight, BtnRightToLeft, BtnClear,
                                                      SEPercent, Button3})
        middle->addWidget(w);
    middle->addStretch();
    row->addWidget(LBLeft);
    row->addLayout(middle);
    row->addWidget(LBRight);
    connect(BtnLeftToRight, &QPushButton::clicked, this, [this] { BtnLeftToRightClick(); });
    connect(LBLeft, &QListWidget::itemDoubleClicked, this, [this] { BtnLeftToRightClick(); });
    connect(BtnRightToLeft, &QPushButton::clicked, this, [this] { BtnRightToLeftClick(); });
    connect(LBRight, &QListWidget::itemDoubleClicked, this, [this] { BtnRightToLeftClick(); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClearClick(); });
    // Rebuilding the list also moves its current row, so both handlers here ignore signals while
    // refresh_brush_list is at work.
    connect(LBRight, &QListWidget::currentRowChanged, this, [this] {
        if (!refreshing_) LBRightClick();
    });
    connect(SEPercent, &QSpinBox::valueChanged, this, [this] {
        if (!refreshing_) SEPercentChange();
    });
    connect(Button3, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

// Runs on each showing, so the dialog reflects the grass types and the brush as they are at that
// moment.
void TFGrassBrush::showEvent(QShowEvent* event) {
    FormActivate();
    QDialog::showEvent(event);
}

// The left list begins at kind 2, so row r stands for kind r + 2. BtnLeftToRightClick relies on
// this offset: row 0 adds kind 2 and row 3 adds kind 5. Changing the first kind here means
// changing it there too.
void TFGrassBrush::FormActivate() {
    LBLeft->clear();
    for (int32_t k = 2; k <= grass_type_count(); ++k)
        LBLeft->addItem(grass_type_name(k));
    LBLeft->setCurrentRow(0);
    refresh_brush_list();
}

void TFGrassBrush::BtnLeftToRightClick() {
    if (LBLeft->currentRow() < 0) return;
    grass_brush_add(grass_brush, LBLeft->currentRow() + 2);
    refresh_brush_list();
}

// The right list shows the brush entry for entry, so its row is the index to erase. The row is
// still checked against the brush, as no row may be selected.
void TFGrassBrush::BtnRightToLeftClick() {
    const int row = LBRight->currentRow();
    if (row < 0 || size_t(row) >= grass_brush.size()) return;
    grass_brush.erase(grass_brush.begin() + row);
    refresh_brush_list();
}

void TFGrassBrush::BtnClearClick() {
    grass_brush.clear();
    refresh_brush_list();
}

// Shows the selected entry's share. The spin box is blocked meanwhile, because its change signal
// would write the value back and rebuild the list that is being clicked.
void TFGrassBrush::LBRightClick() {
    const int row = LBRight->currentRow();
    if (row < 0 || size_t(row) >= grass_brush.size()) return;
    const QSignalBlocker block(SEPercent);
    SEPercent->setValue(grass_brush[size_t(row)].percent);
}

// Writes to the selected entry and then rebuilds the list, as the share is part of the row's text.
void TFGrassBrush::SEPercentChange() {
    const int row = LBRight->currentRow();
    if (row < 0 || size_t(row) >= grass_brush.size()) return;
    grass_brush[size_t(row)].percent = SEPercent->value();
    refresh_brush_list();
}

void TFGrassBrush::refresh_brush_list() {
    refreshing_ = true;
    // Read before the list is cleared, since clearing leaves no current row. The row is also
    // passed to grass_brush_refresh as the entry last worked on.
    const int row = LBRight->currentRow();
    grass_brush_refresh(grass_brush, row);
    LBRight->clear();
    for (const TGrassBrushEntry& e : grass_brush)
        LBRight->addItem(QString("%1% %2").arg(e.percent).arg(grass_type_name(e.kind)));
    // The old row stays selected if it still exists; otherwise the first is taken. After removing
    // row 2 of three entries, two are left, so the selection goes to row 0.
    if (!grass_brush.empty()) LBRight->setCurrentRow(row >= 0 && row < LBRight->count() ? row : 0);
    SEPercent->setEnabled(!grass_brush.empty());
    refreshing_ = false;
}

// ---- The grass filter window ------------------------------------------------------------------

TFGrassFilter::TFGrassFilter(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), prompts_(prompts) {
    setWindowTitle(" ");
    auto* column = new QVBoxLayout(this);
    auto* header = new QLabel("<b>Grass Filter</b><br>Here you can create and edit the grass "
                              "filters",
                              this);
    column->addWidget(header);
    EdName = new QLineEdit(this);
    column->addWidget(EdName);
    RBGenerator = new QRadioButton("&Generator", this);
    RBFilter = new QRadioButton("&Filter", this);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RBGenerator);
    kinds->addWidget(RBFilter);
    column->addLayout(kinds);

    auto* lists = new QHBoxLayout;
    LBTerrains = new QListWidget(this);
    LBSlopes = new QListWidget(this);
    for (QListWidget* l : {LBTerrains, LBSlopes}) {
        l->setSelectionMode(QAbstractItemView::MultiSelection);
        lists->addWidget(l);
    }
    LBSlopes->addItem("Flat");
    for (int i = 1; i < grass_slope_classes; ++i)
        LBSlopes->addItem(QString("Slope %1").arg(i));
    column->addLayout(lists);

    auto* grid = new QGridLayout;
    // Adds one labelled line to the grid and hands back its edit box, which is kept in the
    // matching member.
    const auto field = [this, grid](const char* label, int row) {
        grid->addWidget(new QLabel(label, this), row, 0);
        auto* e = new QLineEdit(this);
        grid->addWidget(e, row, 1);
        return e;
    };
    EdFrom = field("From", 0);
    EdTo = field("To", 1);
    EdFlowers = field("Flowers", 2);
    EdConvex = field("Convex", 3);
    EdConcave = field("Concave", 4);
    column->addLayout(grid);

    CBObjectType = new QComboBox(this);
    ChBDefault = new QCheckBox("&Use Default Settings", this);
    STObject = new QLabel("OBJECT", this);
    column->addWidget(CBObjectType);
    column->addWidget(ChBDefault);
    column->addWidget(STObject);
    auto* bars = new QHBoxLayout;
    for (size_t i = 0; i < TB.size(); ++i) {
        TB[i] = new QSlider(Qt::Vertical, this);
        TB[i]->setRange(0, 10);
        bars->addWidget(TB[i]);
        // The index is captured by value because each slider needs its own. A slider's position is
        // the reverse of the stored limit: position 7 stores 3, and the top, 10, stores 0.
        // showing_ keeps show_filter's own setValue calls from being written back as edits.
        connect(TB[i], &QSlider::valueChanged, this, [this, i](int position) {
            if (showing_) return;
            filter.Limits[size_t(object_type())][i] = uint8_t(10 - position);
        });
    }
    column->addLayout(bars);
    auto* buttons = new QHBoxLayout;
    ButApply = new QPushButton("&Apply", this);
    ButLoad = new QPushButton("&Load", this);
    ButSave = new QPushButton("&Save", this);
    for (QPushButton* b : {ButApply, ButLoad, ButSave})
        buttons->addWidget(b);
    column->addLayout(buttons);

    // Choosing other terrains, slopes or object types doesn't alter the filter; it just shows the
    // values for the new choice.
    connect(LBTerrains, &QListWidget::itemSelectionChanged, this, [this] {
        if (!showing_) show_filter();
    });
    connect(LBSlopes, &QListWidget::itemSelectionChanged, this, [this] {
        if (!showing_) show_filter();
    });
    connect(CBObjectType, &QComboBox::currentIndexChanged, this, [this] {
        if (!showing_) show_filter();
    });
    // textEdited fires for typing and not for setText, so the text fields need no showing_ test,
    // unlike the sliders and radio buttons.
    connect(EdFrom, &QLineEdit::textEdited, this,
            [this] { levels_changed(EdFrom, &TGrassLevels::Min); });
    connect(EdTo, &QLineEdit::textEdited, this,
            [this] { levels_changed(EdTo, &TGrassLevels::Max); });
    connect(EdFlowers, &QLineEdit::textEdited, this,
            [this] { levels_changed(EdFlowers, &TGrassLevels::Flowers); });
    // Text that isn't a whole number, such as an empty field or a lone minus, leaves the last good
    // value in the filter.
    connect(EdConvex, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (ok) filter.Convex = v;
    });
    connect(EdConcave, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (ok) filter.Concave = v;
    });
    // Type 0 is the default itself and has nothing to fall back on, so no flag is stored for it.
    // show_filter then hides or shows the sliders to match.
    connect(ChBDefault, &QCheckBox::clicked, this, [this](bool on) {
        const int32_t type = object_type();
        if (type >= 1) filter.UseDefaults[size_t(type)] = on;
        show_filter();
    });
    connect(EdName, &QLineEdit::textEdited, this,
            [this](const QString& text) { filter.Name = text.toStdString(); });
    // toggled also fires when show_filter sets the button, hence the test.
    connect(RBGenerator, &QRadioButton::toggled, this, [this] {
        if (!showing_) filter.Generator = RBGenerator->isChecked();
    });
    connect(ButApply, &QPushButton::clicked, this, [this] { ButApplyClick(); });
    connect(ButSave, &QPushButton::clicked, this, [this] { ButSaveClick(); });
    connect(ButLoad, &QPushButton::clicked, this, [this] { ButLoadClick(); });
}

void TFGrassFilter::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// Lists and filter are set up on the first showing alone, so the user's filter and selections
// survive closing and reopening the window. showing_ stays on until the filter has its defaults;
// otherwise the selection signals would call show_filter on half-filled lists.
void TFGrassFilter::FormShow() {
    if (shown_once_) return;
    shown_once_ = true;
    showing_ = true;
    LBTerrains->clear();
    // Terrains count from 1 and list rows from 0, so row t stands for terrain t + 1 wherever
    // filter.Grounds is indexed.
    for (int32_t t = 1; t <= ground_type_count(); ++t)
        LBTerrains->addItem(QString::fromStdString(ground_name(t)));
    LBTerrains->selectAll();
    LBSlopes->clearSelection();
    LBSlopes->item(0)->setSelected(true);
    CBObjectType->clear();
    CBObjectType->addItem("Default");
    CBObjectType->addItem("Buildings");
    for (int32_t k = 1; k <= env_type_count(); ++k)
        CBObjectType->addItem(QString::fromStdString(defenviroments.enviroments[size_t(k)].name));
    CBObjectType->setCurrentIndex(0);
    filter = default_grass_filter();
    showing_ = false;
    show_filter();
}

// The same event arrives when the window gains and when it loses activation; only the gain is
// passed on.
void TFGrassFilter::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// The grass panel binds this callback to choose the grass tool, so clicking into the filter window
// switches the map tool as well.
void TFGrassFilter::FormActivate() {
    if (activated) activated();
}

// An empty list reports -1, which becomes type 0, so the result can index the filter's arrays at
// any time.
int32_t TFGrassFilter::object_type() const {
    return std::clamp(CBObjectType->currentIndex(), 0, grass_object_types - 1);
}

// Serves the three level fields through a pointer to the member to be changed. The number goes to
// each pair of a selected terrain and a selected slope: two terrains and three slopes set six
// cells. Text that isn't a number changes nothing, so a half-typed value doesn't spoil the cells.
void TFGrassFilter::levels_changed(QLineEdit* edit, int32_t TGrassLevels::*value) {
    bool ok = false;
    const int v = edit->text().toInt(&ok);
    if (!ok) return;
    for (int t = 0; t < LBTerrains->count(); ++t)
        for (int s = 0; s < LBSlopes->count(); ++s)
            if (LBTerrains->item(t)->isSelected() && LBSlopes->item(s)->isSelected())
                filter.Grounds[size_t(t) + 1][size_t(s)].*value = v;
}

// Copies the filter into the controls, and is called after anything that changes the selection or
// the filter. showing_ is on throughout, because setting sliders, buttons and lists fires the same
// signals as the user does.
void TFGrassFilter::show_filter() {
    showing_ = true;
    EdName->setText(QString::fromStdString(filter.Name));
    RBGenerator->setChecked(filter.Generator);
    RBFilter->setChecked(!filter.Generator);
    const struct {
        QLineEdit* edit;
        int32_t TGrassLevels::*value;
    } fields[] = {{EdFrom, &TGrassLevels::Min},
                  {EdTo, &TGrassLevels::Max},
                  {EdFlowers, &TGrassLevels::Flowers}};
    // With no terrain or no slope selected there are no cells to show or edit, so the fields are
    // disabled and emptied.
    const bool any = !LBTerrains->selectedItems().empty() && !LBSlopes->selectedItems().empty();
    for (const auto& field : fields) {
        field.edit->setEnabled(any);
        // Finds out whether the selected cells agree. Cells of 5 and 5 show "5"; 5, 7 and 7 show
        // nothing, because differ stays set once two neighbours in the walk disagree. An empty
        // field therefore means mixed values, and leaving it untouched keeps them.
        std::optional<int32_t> shared;
        bool differ = false;
        for (int t = 0; t < LBTerrains->count() && any; ++t)
            for (int s = 0; s < LBSlopes->count(); ++s) {
                if (!LBTerrains->item(t)->isSelected() || !LBSlopes->item(s)->isSelected())
                    continue;
                const int32_t v = filter.Grounds[size_t(t) + 1][size_t(s)].*field.value;
                if (shared && *shared != v) differ = true;
                shared = v;
            }
        field.edit->setText(any && shared && !differ ? QString::number(*shared) : QString());
    }
    EdConvex->setText(QString::number(filter.Convex));
    EdConcave->setText(QString::number(filter.Concave));
    const int32_t type = object_type();
    ChBDefault->setVisible(type != 0);
    ChBDefault->setChecked(type != 0 && filter.UseDefaults[size_t(type)]);
    // The sliders are shown for the default type and for types with limits of their own; a type
    // that uses the defaults hides them.
    const bool bars = type == 0 || !filter.UseDefaults[size_t(type)];
    STObject->setVisible(bars);
    for (size_t i = 0; i < TB.size(); ++i) {
        TB[i]->setVisible(bars);
        // The reverse of the slider handler: a limit of 3 puts the slider at 7. Limits above 10
        // are treated as 10 so that the position can't fall below 0.
        TB[i]->setValue(10 - std::min<int>(filter.Limits[size_t(type)][i], 10));
    }
    showing_ = false;
}

// The undo copy has to be taken before the filter runs, or undoing would bring back the filtered
// grass. The applied callback lets the panel repaint the map and refresh the menus.
void TFGrassFilter::ButApplyClick() {
    undo_save_grass("Apply Grass Filter", true);
    grass_filter_apply(filter);
    nastav_vsechno();
    if (applied) applied();
}

// grass_filter_save answers with the reason for a failure, and an empty text means that it
// succeeded.
void TFGrassFilter::ButSaveClick() {
    const std::string why = grass_filter_save(filter, ground_type_count(), env_type_count());
    if (!why.empty()) prompts_.message("Error", QString::fromStdString(why));
}

void TFGrassFilter::ButLoadClick() {
    // The dialog opens in the filters' folder, on the open filter's file when it has a plain name.
    const std::string file = grass_filter_file(filter.Name);
    const std::string start = grass_filter_disk_name(file.empty() ? grass_filter_folder : file);
    const QString path = prompts_.choose_open_file("Load", "editor grass filters (*.egf)",
                                                   QString::fromStdString(start));
    // An empty path means the dialog was cancelled, and the current filter stays as it is.
    if (path.isEmpty()) return;
    const std::string why =
        grass_filter_load(path.toStdString(), filter, ground_type_count(), env_type_count());
    if (!why.empty()) prompts_.message("Error", QString::fromStdString(why));
    // Runs after a failed load too, so the controls show whatever the filter holds now.
    show_filter();
}

// ---- The grass page ---------------------------------------------------------------------------

TGrassPanel::TGrassPanel(TFEdMain& window, TEditorPrompts& prompts)
    : QWidget(window.Panel1), window_(window), prompts_(prompts) {
    // Both builders use the window's panels and map_tools, which must exist before this panel is
    // made. The menu action reads FGrassFilter when it is triggered, so the dialog may be created
    // after the action.
    build_page();
    build_commands();
    // Both dialogs are children of the main window, which deletes them as their Qt parent.
    FGrassBrush = new TFGrassBrush(&window);
    FGrassFilter = new TFGrassFilter(prompts, &window);
    FGrassFilter->applied = [this] { after_edit(); };
    FGrassFilter->activated = [this] { window_.map_tools->ToolHandClick(int32_t(TTool::grass)); };
    // The controls are read anew for each call, so a stroke uses the values on screen even if no
    // change signal preceded it. The hook captures this and is cleared in the destructor.
    map_tool_procs.grass_brush_map = [this](int32_t px, int32_t py, const TMouseKeys& keys) {
        read_settings();
        grass_brush_map(px, py, keys.keys(), what());
    };
}

// Acts when the grass page is the one in front, so the type list and preview are not prepared
// until they are needed.
void TGrassPanel::tool_chosen() {
    auto* pages = qobject_cast<QTabWidget*>(window_.Panel1->widget());
    if (!pages) return;
    if (pages->currentIndex() == pages->indexOf(this)) {
        fill_grass_types();
        update_grass_preview();
    }
}

// The hook points at this panel, so it must be gone before the panel is.
TGrassPanel::~TGrassPanel() {
    map_tool_procs.grass_brush_map = nullptr;
}

void TGrassPanel::build_page() {
    auto* column = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Puts a label in the grid's top row and a spin box under it, and has each change redraw the
    // preview. The value is set before the signal is connected: a preview at that moment would
    // read controls that haven't been created yet.
    const auto spin = [this, grid](const char* label, int col, int lo, int hi, int step, int v) {
        grid->addWidget(new QLabel(label, this), 0, col);
        auto* s = new QSpinBox(this);
        s->setRange(lo, hi);
        s->setSingleStep(step);
        s->setValue(v);
        grid->addWidget(s, 1, col);
        connect(s, &QSpinBox::valueChanged, this, [this] { update_grass_preview(); });
        return s;
    };
    // The strength has no limits of its own.
    SEdGrassStr = spin("Height", 0, -1000000, 1000000, 2, 16);
    SEdGrassRan = spin("Hue", 1, 1, 1000, 5, 20);
    // The hardness has no visible control. The box stays hidden at its starting value of 20, but
    // read_settings and the preview use it like the others.
    SEdGrassFun = new QSpinBox(this);
    SEdGrassFun->setRange(1, 100000);
    SEdGrassFun->setValue(20);
    SEdGrassFun->hide();
    connect(SEdGrassFun, &QSpinBox::valueChanged, this, [this] { update_grass_preview(); });
    grid->addWidget(new QLabel("Grass Type", this), 0, 2);
    CBGrassType = new QComboBox(this);
    grid->addWidget(CBGrassType, 1, 2);
    // The list is still empty here; fill_grass_types adds the kinds when the page is first used.
    connect(CBGrassType, &QComboBox::currentIndexChanged, this, [this] { CBGrassTypeChange(); });
    column->addLayout(grid);

    column->addWidget(new QLabel("Change:", this));
    RGGrassToolType = new QButtonGroup(this);
    // The button ids 0, 1 and 2 follow this order, and what() casts them straight to TGrassChange,
    // so the labels and the enumeration have to stay in step.
    const char* const changes[] = {"&Height", "H&ue", "&Grass Type"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(changes[i], this);
        b->setChecked(i == 0);
        RGGrassToolType->addButton(b, i);
        column->addWidget(b);
    }
    auto* brush = new QHBoxLayout;
    BtnBrushEdit = new QPushButton("Edit brush", this);
    BtnBrushClear = new QPushButton("Clear brush", this);
    LBBrush = new QLabel(this);
    brush->addWidget(BtnBrushEdit);
    brush->addWidget(BtnBrushClear);
    brush->addWidget(LBBrush);
    column->addLayout(brush);
    connect(BtnBrushEdit, &QPushButton::clicked, this, [this] { BtnBrushEditClick(); });
    connect(BtnBrushClear, &QPushButton::clicked, this, [this] { BtnBrushClearClick(); });
    ImGrassPrev = new QLabel(this);
    ImGrassPrev->setFixedSize(96, 96);
    column->addWidget(ImGrassPrev);
    GrassTypeImage = new QLabel(this);
    column->addWidget(GrassTypeImage);
    column->addStretch();
    window_.add_side_page(this, "Grass");
}

void TGrassPanel::build_commands() {
    QToolBar* bar = window_.Panel10;
    TMapToolsUi& tools = *window_.map_tools;
    SpeedButton8 = new QToolButton(bar);
    SpeedButton8->setText("G");
    SpeedButton8->setToolTip("Grass Tool (Selected Hexes)");
    SpeedButton9 = new QToolButton(bar);
    SpeedButton9->setText("tG");
    SpeedButton9->setToolTip("Trampled Grass Tool (Selected Hexes)");
    for (QToolButton* b : {SpeedButton8, SpeedButton9})
        bar->addWidget(b);
    // Entered in the map tools' own table, so these two buttons take the places 8 and 9 there.
    tools.speed_buttons[8] = SpeedButton8;
    tools.speed_buttons[9] = SpeedButton9;
    connect(SpeedButton8, &QToolButton::clicked, this, [this] { grass_on_selection_click(false); });
    connect(SpeedButton9, &QToolButton::clicked, this, [this] { grass_on_selection_click(true); });

    IClearGrassColors = tools.MenuModify->addAction("Clear Grass &Colors");
    connect(IClearGrassColors, &QAction::triggered, this, [this] {
        clear_grass_colours();
        after_edit();
    });
    IClearFlowers = tools.MenuModify->addAction("Clear &Flowers");
    connect(IClearFlowers, &QAction::triggered, this, [this] {
        clear_flowers();
        after_edit();
    });
    if (QMenu* windows = window_.tool_windows ? window_.tool_windows->MenuWindows : nullptr) {
        IWinGrass = new QAction("&Grass Filter", windows);
        // Inserted before the first action of the menu. For an empty menu value(0) is null, and Qt
        // then appends the action.
        windows->insertAction(windows->actions().value(0), IWinGrass);
        connect(IWinGrass, &QAction::triggered, this, [this] {
            prompts_.run_dialog(*FGrassFilter);
            // The window can apply filters while it is open, and the map and menus are refreshed
            // once more after it closes.
            after_edit();
        });
    }

    ProgressBar = new QProgressBar(&window_);
    ProgressLabel = new QLabel(&window_);
    window_.statusBar()->addPermanentWidget(ProgressLabel);
    window_.statusBar()->addPermanentWidget(ProgressBar);
    ProgressBar->hide();
    ProgressLabel->hide();
}

// The common end of each grass edit: the map is drawn again, the image widget asked to show it,
// and the menus brought up to date.
void TGrassPanel::after_edit() {
    draw_repaint();
    window_.GameImage->update();
    window_.update_menu_state();
}

// Fills the list one time; a later call finds entries and leaves the user's choice alone.
void TGrassPanel::fill_grass_types() {
    if (CBGrassType->count() != 0) return;
    {
        // Adding the first item to an empty combo box selects it and signals the change. The
        // signals are held back while filling, and the change handler is called once at the end.
        const QSignalBlocker block(CBGrassType);
        for (int32_t k = 1; k <= grass_type_count(); ++k)
            CBGrassType->addItem(grass_type_name(k));
        CBGrassType->setCurrentIndex(0);
    }
    CBGrassTypeChange();
}

// With no button checked the id is -1, which becomes 0, the first kind of change.
TGrassChange TGrassPanel::what() const {
    return TGrassChange(std::clamp(RGGrassToolType->checkedId(), 0, 2));
}

// Copies the controls into grass_settings, which the brush and the selection tools work from. List
// row 0 is kind 1; an empty list, at row -1, also gives kind 1.
void TGrassPanel::read_settings() {
    grass_settings.strength = SEdGrassStr->value();
    grass_settings.radius = SEdGrassRan->value();
    grass_settings.hardness = SEdGrassFun->value();
    grass_settings.kind = std::max(CBGrassType->currentIndex(), 0) + 1;
}

// Paints the brush's reach and strength as a red spot on a dark background. It reads the controls
// first, so CBGrassTypeChange can rely on grass_settings.kind after calling it.
void TGrassPanel::update_grass_preview() {
    read_settings();

    const int w = ImGrassPrev->width(), h = ImGrassPrev->height();
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(48, 0, 0));
    const double r = grass_settings.radius;
    // The centre pixel, (w div 2, h div 2).
    const int cx = w / 2, cy = h / 2;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Dividing by 0.866 makes rows count for more than columns, so the circle is drawn
            // flattened. At radius 20 a pixel 17 rows from the centre is at 19.6 and inside, while
            // 18 rows is 20.8 and outside.
            const double dx = i - cx, dy = (j - cy) / 0.866;
            const double d2 = dx * dx + dy * dy;
            // Points on or beyond the radius keep the background. This also keeps the base of the
            // power below from being zero or negative.
            if (r * r <= d2) continue;
            // Falls from 1 at the centre towards 0 at the edge, and a greater hardness keeps it
            // high for longer. At hardness 20 the exponent is 0.5, so halfway out the value is
            // about 0.71.
            const double falloff =
                std::pow(1.0 - std::sqrt(d2) / r, 10.0 / grass_settings.hardness);
            // A strength of 50 or more reaches full red at the centre, and higher values are cut
            // at 1. A negative strength gives a negative v, which the clamp below turns into
            // black.
            const double v = std::min(falloff * grass_settings.strength / 50.0, 1.0);
            // Mixes full red with the background's 48 by v. Strength 16 gives v = 0.32 at the
            // centre, so 82 + 33 = 115.
            const int red = int(std::nearbyint(v * 255)) % 256 + int(std::nearbyint((1 - v) * 48));
            image.setPixel(i, j, qRgb(std::clamp(red, 0, 255), 0, 0));
        }
    ImGrassPrev->setPixmap(QPixmap::fromImage(image));
}

// Redraws the brush preview, then shows the chosen grass from the archive. Both the sheet and its
// palette are found by the type's name, so an unnamed type gets no picture.
void TGrassPanel::CBGrassTypeChange() {
    update_grass_preview();
    const std::string name = grass_type_name(grass_settings.kind).toStdString();
    TGM_File sheet;
    // A sheet that can't be decoded is cleared instead of reported, and the checks below then
    // decide whether there is a picture to show.
    try {
        sheet.LoadFromStream(archive_file("grass\\" + name + ".gmz"));
    } catch (const EPicException&) {
        sheet.Clear();
    }
    // The last frame stands for the grass; with no frames this is -1 and the label is emptied.
    const int32_t last = sheet.GetFrameCount() - 1;
    if (name.empty() || last < 0 || sheet.FW <= 0 || sheet.FH <= 0) {
        GrassTypeImage->clear();
        return;
    }
    const std::vector<uint8_t> palette = read_palette565(archive_file("grass\\" + name + ".p16"));
    const std::vector<uint8_t> rgb = sheet.GetFrameRGB(last, palette);
    const std::vector<uint8_t> alpha = sheet.GetFrameTrans(last);
    QImage picture(sheet.FW, sheet.FH, QImage::Format_ARGB32);
    for (int32_t y = 0; y < sheet.FH; ++y)
        for (int32_t x = 0; x < sheet.FW; ++x) {
            // The pixel's place in row order, used for both arrays: three colour bytes and one
            // alpha byte each. In a sheet 32 wide, x 5 and y 2 give 69, so the colour starts at
            // byte 207. The bytes lie blue first, so red is taken from the third.
            const size_t p = size_t(y) * size_t(sheet.FW) + size_t(x);
            picture.setPixel(x, y, qRgba(rgb[p * 3 + 2], rgb[p * 3 + 1], rgb[p * 3], alpha[p]));
        }
    GrassTypeImage->setPixmap(QPixmap::fromImage(picture));
}

// The label is set after the dialog returns, from the brush itself, so it is right whether entries
// were added or all removed.
void TGrassPanel::BtnBrushEditClick() {
    prompts_.run_dialog(*FGrassBrush);
    LBBrush->setText(grass_brush.empty() ? QString() : QString("Brush active"));
}

void TGrassPanel::BtnBrushClearClick() {
    grass_brush.clear();
    LBBrush->clear();
}

// Runs the grass or the trampled grass tool over the selected hexes with the settings now on
// screen. The three callbacks drive the progress bar in the status line, which is visible between
// start and finish.
void TGrassPanel::grass_on_selection_click(bool trampled) {
    read_settings();
    TGrassProgress progress;
    progress.start = [this](int32_t max) {
        ProgressBar->setRange(0, max);
        ProgressBar->setValue(0);
        ProgressLabel->setText(QString("0/%1").arg(max));
        ProgressBar->show();
        ProgressLabel->show();
    };
    progress.step = [this](int32_t position, int32_t max) {
        ProgressBar->setValue(position);
        ProgressLabel->setText(QString("%1/%2").arg(position).arg(max));
        // The work runs on the GUI thread, so events are handled here for the bar to be redrawn.
        // User input is held back until later, so that no click can start another edit in the
        // middle of this one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.finish = [this] {
        ProgressBar->hide();
        ProgressLabel->hide();
    };
    const bool done = trampled ? trampled_grass_on_selection(what(), progress)
                               : grass_on_selection(what(), progress);
    // Both tools return false when there was no selection to work on; the refresh below follows in
    // either case.
    if (!done) prompts_.message("Error", "No Hexes Selected!");
    after_edit();
}

} // namespace kelm
