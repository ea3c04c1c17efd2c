// The SAIL editor's owner-drawn list rows.
#include "programs/kelmed/sail_list_drawing.h"

#include "programs/kelmed/qt_text.h"
#include "sail/ide/insight_items.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <utility>

namespace kelm {

namespace {

// Fits ident_row_runs to the delegate's TRunsOf signature, taking the row's text from the model's
// display string.
std::vector<TRowRun> ident_runs_of(const QModelIndex& index) {
    return ident_row_runs(index.data(Qt::DisplayRole).toString());
}

} // namespace

// Name goes in bold, and a piece with an empty colour is painted in the palette's text colour. An
// empty comment adds no piece, so a row has three pieces or four.
std::vector<TRowRun> insight_row_runs(const TInsightItem& item) {
    std::vector<TRowRun> runs{{Latin1Text(item.keyword) + " ", false, {}, 0},
                              {Latin1Text(item.name), true, {}, 0},
                              {Latin1Text(item.parameters), false, {}, 0}};
    if (!item.comment.empty())
        runs.push_back({"   " + Latin1Text(item.comment), false, Qt::green, 0});
    return runs;
}

// For "Foo (x)" the blank is at index 3: "Foo" goes out bold and "(x)" plain, 5 pixels further on;
// the blank itself is dropped. Text without a blank is one bold piece.
std::vector<TRowRun> ident_row_runs(const QString& text) {
    const qsizetype blank = text.indexOf(' ');
    if (blank < 0) return {{text, true, {}, 0}};
    return {{text.left(blank), true, {}, 0}, {text.mid(blank + 1), false, {}, 5}};
}

TRunsDelegate::TRunsDelegate(TRunsOf runs, int row_height, QObject* parent)
    : QStyledItemDelegate(parent), runs_(std::move(runs)), row_height_(row_height) {}

QSize TRunsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // A height of 0 keeps the height the style works out; the width is the style's either way.
    if (row_height_ > 0) size.setHeight(row_height_);
    return size;
}

void TRunsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    painter->save();
    painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
    QFont plain = option.font;
    plain.setBold(false);
    QFont bold = plain;
    bold.setBold(true);
    // Every piece stands on the same line, centred on the height of the letters.
    const QFontMetrics metrics(plain);
    const int letters =
        metrics.boundingRect("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz").height();
    // In a row 20 high, with letters 14 high and an ascent of 12, the baseline lies 3 + 12 = 15
    // below the top.
    const int baseline =
        option.rect.top() + ((option.rect.height() - letters) / 2) + metrics.ascent();
    int x = option.rect.left();
    for (const TRowRun& run : runs_(index)) {
        x += run.gap;
        painter->setFont(run.bold ? bold : plain);
        QColor colour = palette.color(QPalette::WindowText);
        if (run.colour.isValid()) colour = run.colour;
        // Tested last so that selection wins over a run's own colour, a green comment's included.
        if (selected) colour = palette.color(QPalette::HighlightedText);
        painter->setPen(colour);
        painter->drawText(QPoint(x, baseline), run.text);
        // Measured with the font just set, as bold text can be wider than plain.
        x += QFontMetrics(painter->font()).horizontalAdvance(run.text);
    }
    painter->restore();
}

// The height of 0 leaves the rows at the style's own height; the delegate belongs to the parent.
TRunsDelegate* ident_list_delegate(QObject* parent) {
    return new TRunsDelegate(ident_runs_of, 0, parent);
}

} // namespace kelm
