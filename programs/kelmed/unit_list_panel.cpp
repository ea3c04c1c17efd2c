// The unit list and the "Remove units" window.
#include "programs/kelmed/unit_list_panel.h"

#include "editor/unit_placement.h"
#include "map/unit_placement.h"
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/unit_panel.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_table.h"
#include "rules/world_rules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelm {

namespace {

// Shows the unit table as a grid, one row per unit place, and carries out the commands on the
// chosen row; a second window removes units by nation, source, side and type. Grid row r stands
// for unit number r + 1, and both the side painter and chosen_number() rely on that. A command
// looks its unit up afresh, asks first if it destroys something, changes the table, then rebuilds
// the grid and calls the repaint callback. The callbacks may be left unset, so they are tested
// before each call.
QColor side_qcolor(int32_t side) {
    // Side 0 and side maxsides are both valid places of the table. Anything outside, such as a
    // negative number, is drawn black instead of being read.
    if (side < 0 || side > maxsides) return Qt::black;
    // The colour keeps red in its low byte, then green, then blue, so 0x0000FF is pure red and
    // 0xFF0000 pure blue.
    const uint32_t c = defsides.sides[size_t(side)].color;
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The side column: a rectangle inset 2 pixels in the side's colour.
class TSideCell : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The standard cell is painted first, with its text and selection, and the colour bar goes
    // over it. In the other order the cell's background would cover the bar.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        const TQVUnit* u = unit_by_number(index.row() + 1);
        // Column 7 is "Side" in the header of refresh_unit_list(), so moving that column means
        // changing this number too. A row without a unit keeps its plain cell.
        if (index.column() != 7 || !u) return;
        const QColor c = side_qcolor(u->strana);
        p->setPen(QPen(c, 1));
        p->setBrush(c);
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence 3 on
        // the right and bottom. In a cell 50 pixels wide the bar covers columns 2 to 47, which
        // leaves 2 pixels on either side.
        p->drawRect(option.rect.adjusted(2, 2, -3, -3));
    }
};

// The side list of "Remove units": "all sides", then a colour bar per side ("neutral" on side 0).
class TSideItem : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Row 0 is the choice of all sides, so row n shows side n - 1. The base class is not called,
    // which keeps the item's number text out of the opened list.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.row() == 0) {
            p->fillRect(option.rect, option.palette.base());
            p->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignVCenter, "all sides");
            return;
        }
        const QColor c = side_qcolor(index.row() - 1);
        p->fillRect(option.rect.adjusted(2, 2, -2, -2), c);
        if (index.row() == 1)
            p->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignVCenter, "neutral");
    }
};

} // namespace

// Builds the widgets and their connections but leaves the side and type lists empty;
// init_remove_units() has to run before the window is used.
TFRemoveUnits::TFRemoveUnits(TEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Tool), prompts_(prompts) {
    setWindowTitle("Remove units");
    auto* grid = new QGridLayout(this);
    // The order matters: box n is copied into nations[n] of the filter, so the names cannot be
    // rearranged on their own.
    const char* const names[] = {"A&pes", "&American", "Ara&bian", "&Russian"};
    for (size_t n = 0; n < 4; ++n) {
        CBNations[n] = new QCheckBox(names[n], this);
        grid->addWidget(CBNations[n], int(n), 0);
    }
    CBOil = new QCheckBox("&Oil sources", this);
    CBKelmit = new QCheckBox("&Kelmit sources", this);
    grid->addWidget(CBOil, 0, 1);
    grid->addWidget(CBKelmit, 1, 1);
    grid->addWidget(new QLabel("Side:", this), 4, 0);
    CBSide = new QComboBox(this);
    CBSide->setItemDelegate(new TSideItem(CBSide));
    grid->addWidget(CBSide, 4, 1);
    grid->addWidget(new QLabel("Type:", this), 5, 0);
    CBTyp = new QComboBox(this);
    grid->addWidget(CBTyp, 5, 1);
    BtnRemoveSel = new QPushButton("Remove selected", this);
    BtnRemoveAll = new QPushButton("Remove ALL", this);
    Button1 = new QPushButton("Cancel", this);
    grid->addWidget(BtnRemoveSel, 6, 0);
    grid->addWidget(BtnRemoveAll, 6, 1);
    grid->addWidget(Button1, 7, 1);
    connect(BtnRemoveSel, &QPushButton::clicked, this, [this] { BtnRemoveSelClick(); });
    connect(BtnRemoveAll, &QPushButton::clicked, this, [this] { BtnRemoveAllClick(); });
    // Cancel is the button that closes the window. The two remove buttons leave it open, so
    // several removals with different filters can follow one another.
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills both lists in the order the filter expects, since their row numbers are passed on as they
// are. With three sides after side 0 there are five rows: "all sides" and the numbers 0 to 3.
void TFRemoveUnits::init_remove_units() {
    CBSide->clear();
    CBSide->addItem("all sides");
    for (int32_t side = 0; side <= std::min(nsides, maxsides); ++side)
        CBSide->addItem(QString::number(side));
    CBTyp->clear();
    CBTyp->addItems({"all types", "Human", "Vehicle", "Building", "Crates"});
    CBSide->setCurrentIndex(0);
    CBTyp->setCurrentIndex(0);
}

// Centres the window over its parent each time it is shown. The parent is a top-level window, so
// its geometry is already in screen coordinates, as move() needs here.
void TFRemoveUnits::showEvent(QShowEvent* event) {
    if (parentWidget())
        move(parentWidget()->geometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

namespace {

// No is the default button, so pressing Enter by habit destroys nothing. A result other than Yes,
// such as closing the box, counts as a refusal.
bool ask_question(TEditorPrompts& prompts, QWidget* parent, const QString& caption,
                  const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setDefaultButton(QMessageBox::No);
    return prompts.run_dialog(box) == QMessageBox::Yes;
}

} // namespace

void TFRemoveUnits::BtnRemoveSelClick() {
    if (!ask_question(prompts_, this, "Question", "Really remove selected units and sources?"))
        return;
    TRemoveFilter f;
    for (size_t n = 0; n < 4; ++n)
        f.nations[n] = CBNations[n]->isChecked();
    f.oil = CBOil->isChecked();
    f.kelmium = CBKelmit->isChecked();
    // Row numbers, not side or type numbers: 0 means no restriction, and side 2 arrives as 3.
    f.side_index = CBSide->currentIndex();
    f.type_index = CBTyp->currentIndex();
    remove_selected_units(f);
    if (removed) removed();
}

// The tick boxes and lists have no influence here; the question is the one thing between the click
// and the removal.
void TFRemoveUnits::BtnRemoveAllClick() {
    if (!ask_question(prompts_, this, "Question", "Really remove ALL units?")) return;
    remove_all_units();
    if (removed) removed();
}

TUnitListPanel::TUnitListPanel(TEditorPrompts& prompts, TUnitPanel& unit_panel, QWidget* parent)
    : QWidget(parent), prompts_(prompts), unit_panel_(unit_panel) {
    auto* column = new QVBoxLayout(this);
    SGUnit = new QTableWidget(2, 9, this);
    SGUnit->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGUnit->setSelectionMode(QAbstractItemView::SingleSelection);
    SGUnit->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGUnit->verticalHeader()->hide();
    SGUnit->verticalHeader()->setDefaultSectionSize(15);
    // A view does not take ownership of its delegate, so the table is made the delegate's parent
    // and deletes it.
    SGUnit->setItemDelegate(new TSideCell(SGUnit));
    SGUnit->installEventFilter(this);
    connect(SGUnit, &QTableWidget::currentCellChanged, this, [this] { update_place_caption(); });
    connect(SGUnit, &QTableWidget::cellDoubleClicked, this, [this] { BtnFocusClick(); });
    column->addWidget(SGUnit, 1);
    auto* buttons = new QGridLayout;
    BtnFocus = new QPushButton("Focus", this);
    BtnEdit = new QPushButton("Edit", this);
    BtnPlace = new QPushButton("Place/Unplace", this);
    BtnDel = new QPushButton("Remove", this);
    BtnDelAll = new QPushButton("Remove all", this);
    BtnZap = new QPushButton("Zap", this);
    int i = 0;
    // Three buttons to a row: button 4, "Remove all", lands in row 1, column 1.
    for (QPushButton* b : {BtnFocus, BtnEdit, BtnPlace, BtnDel, BtnDelAll, BtnZap}) {
        buttons->addWidget(b, i / 3, i % 3);
        ++i;
    }
    column->addLayout(buttons);
    connect(BtnFocus, &QPushButton::clicked, this, [this] { BtnFocusClick(); });
    connect(BtnEdit, &QPushButton::clicked, this, [this] { BtnEditClick(); });
    connect(BtnPlace, &QPushButton::clicked, this, [this] { BtnPlaceClick(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(BtnDelAll, &QPushButton::clicked, this, [this] { BtnDelAllClick(); });
    connect(BtnZap, &QPushButton::clicked, this, [this] { BtnZapClick(); });
    remove_units = new TFRemoveUnits(prompts_, parent ? parent->window() : this);
    // The window knows nothing of this panel; it reports a removal through this callback, and the
    // grid and the map are then brought up to date.
    remove_units->removed = [this] {
        refresh_unit_list();
        if (repaint) repaint();
    };
    remove_units->init_remove_units();
    // Comes last because it ends in update_place_caption(), which needs the table and the Place
    // button to exist.
    refresh_unit_list();
}

void TUnitListPanel::refresh_unit_list() {
    // Read before clear(), which resets the table and loses the current row.
    const int keep = SGUnit->currentRow();
    SGUnit->clear();
    SGUnit->setColumnCount(9);
    SGUnit->setHorizontalHeaderLabels(
        {"No.", "Status", "hx", "hy", "Type", "Detail", "Ident", "Side", "Nation"});
    for (const auto& [col, width] : {std::pair{0, 30},
                                     {1, 35},
                                     {2, 30},
                                     {3, 30},
                                     {4, 50},
                                     {5, 350},
                                     {6, 50},
                                     {7, 50},
                                     {8, 50}})
        SGUnit->setColumnWidth(col, width);
    const auto rows = unit_list_rows();
    SGUnit->setRowCount(int(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            SGUnit->setItem(int(r), int(c),
                            new QTableWidgetItem(QString::fromStdString(rows[r][c])));
    // The same row number is chosen again, not the same unit. When the last row has just gone,
    // nothing is chosen and the caption falls back to its neutral text.
    if (keep >= 0 && keep < SGUnit->rowCount()) SGUnit->setCurrentCell(keep, 0);
    update_place_caption();
}

// Turns the row into a unit number: row 0 gives 1, and no row (-1) or a place without a unit gives
// 0. The callers hand the result to unit_by_number() and stop on null.
int32_t TUnitListPanel::chosen_number() const {
    const int row = SGUnit->currentRow();
    return row < 0 || !unit_by_number(row + 1) ? 0 : row + 1;
}

// The caption names what a click will do, not the present state: a placed unit shows "Unplace".
void TUnitListPanel::update_place_caption() {
    const TQVUnit* u = unit_by_number(chosen_number());
    BtnPlace->setText(!u ? "Place/Unplace" : u->placed ? "Unplace" : "Place");
}

// Sets the shared flash position and restarts its counter at 30, then asks for the view to be
// centred on the same hex.
void TUnitListPanel::BtnFocusClick() {
    const TQVUnit* u = unit_by_number(chosen_number());
    if (!u) return;
    flash_hex_x = u->xs;
    flash_hex_y = u->ys;
    flash_count = 30;
    if (focus_hex) focus_hex(u->xs, u->ys);
}

void TUnitListPanel::BtnEditClick() {
    TQVUnit* u = unit_by_number(chosen_number());
    if (!u) return;
    BtnFocusClick();
    TQVUnit* before = edited_unit;
    edited_unit = u;
    unit_panel_.edit_unit_in_panel();
    edited_unit = before;
}

void TUnitListPanel::BtnPlaceClick() {
    TQVUnit* u = unit_by_number(chosen_number());
    if (!u) return;
    if (u->placed) {
        // Takes the unit off the map but keeps its entry, which is still written to on the next
        // line. BtnDelClick() destroys the unit instead.
        remove_unit(u, true);
        u->placed = false;
        refresh_unit_list();
        if (repaint) repaint();
    } else {
        TQVUnit* before = edited_unit;
        edited_unit = u;
        unit_panel_.edit_unit_in_panel();
        edited_unit = before;
    }
    update_place_caption();
}

void TUnitListPanel::BtnDelClick() {
    TQVUnit* u = unit_by_number(chosen_number());
    if (!u) return;
    // The map is centred on the unit before the question, so the user can see what is about to go.
    BtnFocusClick();
    if (!ask_question(prompts_, this, "Confirm", "Really remove ?")) return;
    // The pointer must not be used after this; the refresh reads the table anew.
    destroy_editor_unit(u);
    refresh_unit_list();
    if (repaint) repaint();
}

void TUnitListPanel::BtnDelAllClick() {
    // One window object serves each opening, so the ticks and choices of the last time are still
    // there.
    prompts_.run_dialog(*remove_units);
}

void TUnitListPanel::BtnZapClick() {
    if (!ask_question(prompts_, this, "Question", "Really zap all?")) return;
    zap_units();
    refresh_unit_list();
    // Of the commands here, zapping is the one that also brings the faces up to date, besides the
    // grid and the map.
    if (faces_changed) faces_changed();
    if (repaint) repaint();
}

// Return in the table starts editing and is consumed, so the table does not handle it as well. The
// keypad's Enter is a different key code and passes through.
bool TUnitListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SGUnit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
        BtnEditClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kelm
