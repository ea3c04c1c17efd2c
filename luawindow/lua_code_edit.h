// TLuaCodeEdit, the editor of one Lua file in the developer window: a plain-text editor with a
// gutter of line numbers, a right margin line and a limit on the characters of a line, which
// typing and pasting respect (text loaded from a file is kept as it is).
#pragma once

#include <QPlainTextEdit>

namespace kelm {

class TLuaCodeEdit : public QPlainTextEdit {
public:
    // The gutter is this much wider than a bare editor's (whose gutter is 30 pixels), so the
    // numbers of long files fit.
    static constexpr int kDefaultGutterWidth = 30;
    static constexpr int kExtraGutterWidth = 20;
    static constexpr int kMaxLineLength = 300;
    static constexpr int kRightMarginColumn = 128;

    explicit TLuaCodeEdit(QWidget* parent = nullptr);

    // The gutter's width: the default plus the extra, or more when the numbers need it.
    int GutterWidth() const;
    // The part of `inserted` that fits lines of kMaxLineLength characters when it replaces the
    // selection of a line with `before` characters before the selection and `after` after it:
    // each line of the result keeps its first characters up to the limit.
    static QString FitToLineLimit(const QString& inserted, int before, int after);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    class TGutter;
    void PaintGutter(QPaintEvent* event);
    void UpdateGutterWidth();
    void UpdateGutter(const QRect& rect, int dy);
    // Inserts text at the cursor, cut to the line limit.
    void InsertFitted(const QString& text);

    TGutter* FGutter;
};

} // namespace kelm
