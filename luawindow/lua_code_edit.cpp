// The Lua file editor with line numbers, a right margin and the line limit; see lua_code_edit.h.
#include "luawindow/lua_code_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <algorithm>

namespace kelm {

// Edits text under a per-line length limit and draws a line number strip on the left and a thin
// right margin line. Printable keys and inserted clipboard or dropped text both pass through
// InsertFitted, which cuts the text to the room left before it reaches the document. The strip is
// a child widget beside the viewport that holds no state of its own: it asks the editor for its
// width and hands its painting back. Block count changes and the editor's update requests keep its
// width and scroll position in step with the text.
class TLuaCodeEdit::TGutter : public QWidget {
public:
    explicit TGutter(TLuaCodeEdit* edit) : QWidget(edit), FEdit(edit) {}
    QSize sizeHint() const override { return {FEdit->GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { FEdit->PaintGutter(event); }

private:
    TLuaCodeEdit* FEdit;
};

TLuaCodeEdit::TLuaCodeEdit(QWidget* parent) : QPlainTextEdit(parent), FGutter(new TGutter(this)) {
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
    connect(this, &QPlainTextEdit::updateRequest, this,
            [this](const QRect& rect, int dy) { UpdateGutter(rect, dy); });
    // Needed once by hand, since the signals above report only later changes.
    UpdateGutterWidth();
}

int TLuaCodeEdit::GutterWidth() const {
    // The width grows with the digits of the last number: with a "9" 7 pixels wide, 1234 lines
    // need 8 + 7 * 4 = 36 pixels, used only when above the fixed minimum.
    const int digits = static_cast<int>(QString::number(std::max(1, blockCount())).size());
    const int numbers = 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
    return std::max(kDefaultGutterWidth + kExtraGutterWidth, numbers);
}

// The first line shares its row with the before characters already there, the last with the after
// characters; a single line loses both. With a limit of 10, before 4 and after 3, "abcdef" becomes
// "abc". Line breaks are kept even where no text fits.
QString TLuaCodeEdit::FitToLineLimit(const QString& inserted, int before, int after) {
    const QStringList lines = inserted.split(QLatin1Char('\n'));
    QStringList fitted;
    fitted.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        int room = kMaxLineLength;
        if (i == 0) room -= before;
        if (i == lines.size() - 1) room -= after;
        fitted.push_back(lines[i].left(std::max(0, room)));
    }
    return fitted.join(QLatin1Char('\n'));
}

void TLuaCodeEdit::InsertFitted(const QString& text) {
    QTextCursor cursor = textCursor();
    QTextCursor start(document());
    start.setPosition(cursor.selectionStart());
    QTextCursor end(document());
    end.setPosition(cursor.selectionEnd());
    const int before = start.positionInBlock();
    // A block's length counts its separator, hence the - 1. Selected text is in neither count, so
    // replacing it frees its room.
    const int after = end.block().length() - 1 - end.positionInBlock();
    const QString fitted = FitToLineLimit(text, before, after);
    // With a selection, an empty result must still go on, as it deletes the selected text.
    if (fitted.isEmpty() && !cursor.hasSelection()) return;
    cursor.insertText(fitted);
    setTextCursor(cursor);
}

void TLuaCodeEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool printable =
        !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
        std::all_of(text.begin(), text.end(),
                    [](QChar c) { return c.isPrint() || c == QLatin1Char('\t'); });
    // Enter, Backspace, arrows and shortcuts land here and keep their standard handling.
    if (!printable) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    InsertFitted(text);
    ensureCursorVisible();
    event->accept();
}

void TLuaCodeEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QString text = source->text();
    // CR LF must go first; otherwise each pair would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    InsertFitted(text);
    ensureCursorVisible();
}

void TLuaCodeEdit::UpdateGutterWidth() {
    setViewportMargins(GutterWidth(), 0, 0, 0);
}

void TLuaCodeEdit::UpdateGutter(const QRect& rect, int dy) {
    if (dy)
        FGutter->scroll(0, dy);
    else
        FGutter->update(0, rect.y(), FGutter->width(), rect.height());
    // A repaint of the whole viewport may follow a font change, which alters the digit width.
    if (rect.contains(viewport()->rect())) UpdateGutterWidth();
}

void TLuaCodeEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    FGutter->setGeometry(QRect(r.left(), r.top(), GutterWidth(), r.height()));
}

void TLuaCodeEdit::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    // The right margin: a light line after the margin column's last character.
    QPainter painter(viewport());
    const qreal x = contentOffset().x() + document()->documentMargin() +
                    fontMetrics().horizontalAdvance(QLatin1Char('M')) * kRightMarginColumn;
    painter.setPen(QColor(192, 192, 192));
    painter.drawLine(QPointF(x, 0), QPointF(x, viewport()->height()));
}

void TLuaCodeEdit::PaintGutter(QPaintEvent* event) {
    QPainter painter(FGutter);
    painter.fillRect(event->rect(), QColor(240, 240, 240));
    painter.setPen(Qt::gray);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    // Viewport coordinates also serve the gutter, as both start at the same height.
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const int height = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        if (block.isVisible() && bottom >= event->rect().top())
            painter.drawText(QRectF(0, top, FGutter->width() - 4, height), Qt::AlignRight,
                             QString::number(number + 1));
        block = block.next();
        top = bottom;
        // Hidden blocks are counted too, so the numbers match the document's lines.
        ++number;
    }
}

} // namespace kelm
