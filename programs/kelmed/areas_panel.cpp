// The areas panel.
#include "programs/kelmed/areas_panel.h"

#include "editor/area_editing.h"
#include "editor/draw_switches.h"
#include "editor/selection_ops.h"
#include "map/map_areas.h"
#include "programs/kelmed/prompts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelm {

namespace {

// The red byte is the lowest, green the next and blue the third: 0xFF8040 gives red 64, green 128,
// blue 255. PanColorAreaClick packs a colour in the same order, so the two must change together.
QColor area_qcolor(uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// queryKeyboardModifiers asks for the keys held at the moment of the call, where keyboardModifiers
// would give the state as of the last event received.
TShiftKeys keys_held() {
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return TShiftKeys{bool(m & Qt::ShiftModifier), bool(m & Qt::AltModifier),
                      bool(m & Qt::ControlModifier)};
}

// The colour column: a rectangle inset 2 pixels in the area's colour.
class TColourCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class paints the cell first, with its background and selection; the rectangle then
    // goes on top. The colour is read from the area table at paint time, so a new colour needs a
    // repaint and not a new item.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        const int32_t n = index.row() + 1;
        // The blank row of an empty table is stopped here too: its n is 1 while nareas is 0.
        if (index.column() != 2 || n < 1 || n > nareas || !areas[size_t(n)]) return;
        const QColor c = area_qcolor(areas[size_t(n)]->color);
        p->setPen(QPen(c, 1));
        p->setBrush(c);
        // A one pixel pen makes drawRect cover one pixel more to the right and below, hence -3
        // against 2. In a cell 30 wide it paints columns 2 to 27, which leaves 2 free on both
        // sides.
        p->drawRect(option.rect.adjusted(2, 2, -3, -3));
    }
};

} // namespace

// The combo boxes are filled before their signals are connected, so adding the first item does not
// reach the handlers while the panel is half built.
TAreasPanel::TAreasPanel(TEditorPrompts& prompts, QWidget* parent)
    : QWidget(parent), prompts_(prompts) {
    auto* column = new QVBoxLayout(this);
    SG = new QTableWidget(1, 5, this);
    SG->setHorizontalHeaderLabels({"Visible", "Name", "Color", "Shortcut", "Minimap"});
    SG->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->verticalHeader()->hide();
    SG->verticalHeader()->setDefaultSectionSize(15);
    for (const auto& [col, width] : {std::pair{0, 40}, {1, 135}, {2, 30}, {3, 50}, {4, 50}})
        SG->setColumnWidth(col, width);
    // The table does not take ownership of a delegate, so the delegate gets the table as its
    // parent to be deleted with it.
    SG->setItemDelegate(new TColourCell(SG));
    // cellClicked comes from the user's mouse and not from selectRow; code that selects a row must
    // call SGClick itself to make that area active.
    connect(SG, &QTableWidget::cellClicked, this, [this] { SGClick(); });
    column->addWidget(SG, 1);

    PanArea = new QWidget(this);
    auto* grid = new QGridLayout(PanArea);
    EdAreaName = new QLineEdit(PanArea);
    CBAreaShortcut = new QComboBox(PanArea);
    CBAreaShortcut->setToolTip("Shortcut");
    CBAreaShortcut->addItems({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "No"});
    ImVisArea = new QToolButton(PanArea);
    ImVisArea->setText(QString::fromUtf8("\u25c9"));
    ImVisArea->setCheckable(true);
    PanColorArea = new QPushButton(PanArea);
    PanColorArea->setToolTip("Color of the area in EDITOR");
    CBAreaMMap = new QComboBox(PanArea);
    CBAreaMMap->setToolTip("Area on minimap");
    // The items run from 0 to 10 in order, so an item's position is the minimap index itself and
    // is stored and read back without conversion.
    for (int32_t i = 0; i <= 10; ++i)
        CBAreaMMap->addItem(QString::number(i));
    grid->addWidget(EdAreaName, 0, 0, 1, 2);
    grid->addWidget(CBAreaShortcut, 0, 2);
    grid->addWidget(ImVisArea, 1, 0);
    grid->addWidget(PanColorArea, 1, 1);
    grid->addWidget(CBAreaMMap, 1, 2);
    column->addWidget(PanArea);
    // textChanged also fires when show_active_area sets the text. The updating_ test keeps that
    // from being written back as if the user had typed it.
    connect(EdAreaName, &QLineEdit::textChanged, this, [this](const QString& text) {
        const int32_t r = grid_row();
        if (updating_ || r < 1 || r > nareas) return;
        areas[size_t(r)]->name = text.toStdString();
        show_area_row(r);
        if (changed) changed();
    });
    connect(CBAreaShortcut, &QComboBox::currentIndexChanged, this, [this](int item) {
        const int32_t r = grid_row();
        if (updating_ || r < 1 || r > nareas || item < 0) return;
        // Items 0 to 8 stand for '1' to '9', item 9 for '0' and item 10 ("No") for a blank: item 2
        // gives '1' + 2 = '3'. show_active_area holds the inverse.
        area_set_shortcut(r, item == 10 ? ' ' : item == 9 ? '0' : char('1' + item));
        show_area_row(r);
        // The other rows are rewritten as well, so a shortcut that area_set_shortcut changes in
        // another area would also show.
        for (int32_t n = 1; n <= nareas; ++n)
            show_area_row(n);
    });
    connect(CBAreaMMap, &QComboBox::currentIndexChanged, this, [this](int item) {
        const int32_t r = grid_row();
        if (updating_ || r < 1 || r > nareas || item < 0) return;
        areas[size_t(r)]->index_minimap = uint8_t(item);
        refresh_areas_grid();
    });
    connect(ImVisArea, &QToolButton::pressed, this, [this] { ImVisAreaMouseDown(); });
    connect(PanColorArea, &QPushButton::clicked, this, [this] { PanColorAreaClick(); });

    auto* buttons = new QGridLayout();
    ButSelectArea = new QPushButton("Select", this);
    ButCreateArea = new QPushButton("Create", this);
    ButShowAllAreas = new QPushButton("Show All", this);
    ButModifyArea = new QPushButton("Modify", this);
    ButDeleteArea = new QPushButton("Delete", this);
    ButHideAllAreas = new QPushButton("Hide All", this);
    buttons->addWidget(ButSelectArea, 0, 0);
    buttons->addWidget(ButCreateArea, 0, 1);
    buttons->addWidget(ButShowAllAreas, 0, 2);
    buttons->addWidget(ButModifyArea, 1, 0);
    buttons->addWidget(ButDeleteArea, 1, 1);
    buttons->addWidget(ButHideAllAreas, 1, 2);
    column->addLayout(buttons);
    // Select and Modify act on the press, so that the keys held are read.
    connect(ButSelectArea, &QPushButton::pressed, this, [this] { ButSelectAreaMouseDown(); });
    connect(ButModifyArea, &QPushButton::pressed, this, [this] { ButModifyAreaMouseDown(); });
    connect(ButCreateArea, &QPushButton::clicked, this, [this] { ButCreateAreaClick(); });
    connect(ButDeleteArea, &QPushButton::clicked, this, [this] { ButDeleteAreaClick(); });
    connect(ButShowAllAreas, &QPushButton::clicked, this, [this] { ButShowAllAreasClick(true); });
    connect(ButHideAllAreas, &QPushButton::clicked, this, [this] { ButShowAllAreasClick(false); });
    refresh_areas_grid();
}

// Grid rows count from 0 and areas from 1. With no current row currentRow is -1 and the result 0,
// which the callers reject with r < 1.
int32_t TAreasPanel::grid_row() const {
    return SG->currentRow() + 1;
}

// The callback may be unset, and calling an empty std::function throws.
void TAreasPanel::done() {
    if (changed) changed();
}

// While updating_ is set, the edits' handlers ignore the values put in here. Without it, filling
// the minimap box would call this method again from its own handler.
void TAreasPanel::refresh_areas_grid() {
    updating_ = true;
    // One row stays even without areas, blanked below, so that there is a row to select.
    SG->setRowCount(std::max(nareas, 1));
    if (nareas == 0)
        for (int32_t c = 0; c < 5; ++c)
            SG->setItem(0, c, new QTableWidgetItem(""));
    for (int32_t n = 1; n <= nareas; ++n)
        show_area_row(n);
    if (active_area != 0 && active_area <= nareas) {
        PanArea->show();
        // selectRow also makes the row current, and grid_row depends on that.
        SG->selectRow(active_area - 1);
        show_active_area(active_area);
    } else {
        PanArea->hide();
        SG->selectRow(0);
    }
    updating_ = false;
    areas_changed();
    SG->viewport()->update();
}

// The row must already exist in the grid, so refresh_areas_grid sets the row count first. setItem
// takes ownership of the new item and deletes the one it replaces.
void TAreasPanel::show_area_row(int32_t n) {
    if (n < 1 || n > nareas || !areas[size_t(n)]) return;
    const tarea& a = *areas[size_t(n)];
    const int32_t row = n - 1;
    SG->setItem(row, 0, new QTableWidgetItem(a.visible ? "Yes" : ""));
    SG->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(a.name)));
    // The text stays empty because TColourCell paints this column.
    SG->setItem(row, 2, new QTableWidgetItem(""));
    SG->setItem(row, 3, new QTableWidgetItem(QString(QChar(a.shortcut))));
    SG->setItem(row, 4, new QTableWidgetItem(CBAreaMMap->itemText(a.index_minimap)));
}

void TAreasPanel::show_active_area(int32_t n) {
    if (n < 1 || n > nareas) return;
    const tarea& a = *areas[size_t(n)];
    // The flag is restored and not simply cleared: called from refresh_areas_grid it must still be
    // set on return, while from SGClick it goes back to false.
    const bool was = updating_;
    updating_ = true;
    ImVisArea->setChecked(a.visible);
    EdAreaName->setText(QString::fromStdString(a.name));
    CBAreaMMap->setCurrentIndex(a.index_minimap);
    // The inverse of the shortcut handler: ' ' selects item 10, '0' item 9, and '3' item '3' - '1'
    // = 2.
    CBAreaShortcut->setCurrentIndex(a.shortcut == ' '   ? 10
                                    : a.shortcut == '0' ? 9
                                                        : a.shortcut - '1');
    PanColorArea->setStyleSheet("background-color: " + area_qcolor(a.color).name());
    updating_ = was;
}

// Makes the grid's current row the active area. It serves the mouse and also the create, delete
// and show or hide handlers, which call it after selecting a row; on the blank row it returns
// without calling done.
void TAreasPanel::SGClick() {
    const int32_t r = grid_row();
    if (r < 1 || r > nareas) return;
    active_area = r;
    PanArea->show();
    show_active_area(r);
    done();
}

void TAreasPanel::ButCreateAreaClick() {
    if (nareas >= maxarea) return;
    area_create_command();
    refresh_areas_grid();
    // The new area is taken to be the last in the table. SGClick then makes it active and reports
    // the change through done.
    SG->selectRow(nareas - 1);
    SGClick();
}

void TAreasPanel::ButDeleteAreaClick() {
    if (active_area == 0) return;
    area_delete_command();
    refresh_areas_grid();
    // The last remaining area becomes active. With none left, max(0, 1) - 1 selects the blank row
    // 0.
    SG->selectRow(std::max(nareas, 1) - 1);
    SGClick();
    // SGClick returns early when no area is left, so the change is reported here as well.
    done();
}

void TAreasPanel::ButSelectAreaMouseDown() {
    if (active_area == 0) return;
    area_select(active_area, selection_mode_from_shift(keys_held()));
    done();
}

void TAreasPanel::ButModifyAreaMouseDown() {
    if (active_area == 0) return;
    area_redefine(active_area, selection_mode_from_shift(keys_held()));
    refresh_areas_grid();
    done();
}

void TAreasPanel::ButShowAllAreasClick(bool visible) {
    areas_set_visible(visible);
    refresh_areas_grid();
    // Without an active area the refresh has selected the first row, so this call makes area 1
    // active, if there is one.
    SGClick();
    done();
}

void TAreasPanel::ImVisAreaMouseDown() {
    const int32_t r = grid_row();
    if (r < 1 || r > nareas) return;
    // The Alt key is read at the press and handed on with the area's number.
    area_visibility_press(r, keys_held().alt);
    refresh_areas_grid();
    done();
}

void TAreasPanel::PanColorAreaClick() {
    const int32_t r = grid_row();
    if (r < 1 || r > nareas) return;
    QColor c = area_qcolor(areas[size_t(r)]->color);
    if (prompts_.choose_color(c)) {
        // Packs the colour as area_qcolor reads it: red 64, green 128, blue 255 give 64 | 128 << 8
        // | 255 << 16 = 0xFF8040.
        areas[size_t(r)]->color =
            uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
        draw_info_changed();
    }
    refresh_areas_grid();
    done();
}

} // namespace kelm
