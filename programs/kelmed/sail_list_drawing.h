// How the SAIL editor's lists draw their rows: the code insight list writes an entry's keyword,
// its name in bold, its parameters and, in green, its comment; the identifier lists write an
// entry's text up to its first blank in bold and the rest 5 pixels further in the plain font.
#pragma once

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>
#include <functional>
#include <vector>

namespace kelm {

struct TInsightItem;

// One piece of a row: its text, bold or plain, and its own colour when it has one (a comment).
struct TRowRun {
    QString text;
    bool bold = false;
    QColor colour;
    // Pixels of room before the piece.
    int gap = 0;
};

std::vector<TRowRun> insight_row_runs(const TInsightItem& item);
std::vector<TRowRun> ident_row_runs(const QString& text);

// The rows of a list, drawn from the runs a function gives for each row; a row height above 0
// fixes the rows' height.
class TRunsDelegate : public QStyledItemDelegate {
public:
    using TRunsOf = std::function<std::vector<TRowRun>(const QModelIndex& index)>;
    TRunsDelegate(TRunsOf runs, int row_height, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TRunsOf runs_;
    int row_height_;
};

// The identifier lists' delegate: bold up to the first blank, centred on the letters' height.
TRunsDelegate* ident_list_delegate(QObject* parent);

} // namespace kelm
