// The SAIL source editor control.
#include "programs/kelmed/sail_source_edit.h"

#include "programs/kelmed/prompts.h"
#include "programs/kelmed/sail_ide_dialogs.h"
#include "sail/ide/hover_hint.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSaveFile>
#include <QToolTip>
#include <Qsci/qscilexercustom.h>
#include <algorithm>

namespace kelm {

namespace {

// Styles: one per colour class, then the bold and italic forms the tokens need.
constexpr int kStyleReservedBold = 15;
constexpr int kStyleCommentItalic = 16;
constexpr int kStyleSymbolItalic = 17;
constexpr int kStyles = 18;

// Markers: bookmarks 0 to 9 in the gutter, the breakpoint's circle and line, the execution line.
constexpr int kMarkerBreakCircle = 10;
constexpr int kMarkerBreakLine = 11;
constexpr int kMarkerExecution = 12;
constexpr int kIndicatorMatch = 8;

bool word_char(unsigned char c) {
    return std::isalnum(c) || c == '_' || c >= 128;
}

// The word around index `at` of the text: back to its start, on to its end.
void word_bounds(const std::string& text, size_t at, size_t& begin, size_t& end) {
    begin = std::min(at, text.size());
    while (begin > 0 && word_char(static_cast<unsigned char>(text[begin - 1])))
        --begin;
    end = begin;
    while (end < text.size() && word_char(static_cast<unsigned char>(text[end])))
        ++end;
}

std::string strip_eol(QByteArray bytes) {
    while (!bytes.isEmpty() && (bytes.back() == '\n' || bytes.back() == '\r'))
        bytes.chop(1);
    return bytes.toStdString();
}

std::string trim_right(std::string s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) < 33)
        s.pop_back();
    return s;
}

int first_non_blank(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != ' ') return int(i) + 1;
    return 0;
}

} // namespace

// The colouring: each line the view needs is scanned when it is drawn; the line state keeps
// whether the line leaves a brace comment open for the one below. Scintilla restyles from the
// first changed line only as far as the view shows, so typing never rescans the whole file.
class TSailLexer : public QsciLexerCustom {
public:
    explicit TSailLexer(TMyEdit& edit) : QsciLexerCustom(&edit), edit_(edit) {}
    const char* language() const override { return "SAIL"; }
    QString description(int style) const override {
        if (style < 0 || style >= kStyles) return {};
        if (style < int(kColourClasses))
            return QString::fromLatin1(colour_class_names()[size_t(style)]);
        return QString("Style%1").arg(style);
    }
    QColor defaultColor(int style) const override {
        return qt_colour(edit_.colours_[size_t(class_of(style))].fg);
    }
    QColor defaultPaper(int style) const override {
        return qt_colour(edit_.colours_[size_t(class_of(style))].bg);
    }
    QFont defaultFont(int style) const override {
        QFont f = edit_.font_;
        f.setBold(style == kStyleReservedBold);
        f.setItalic(style == kStyleCommentItalic || style == kStyleSymbolItalic);
        return f;
    }
    void styleText(int start, int end) override;

    static TColourClass class_of(int style) {
        if (style == kStyleReservedBold) return TColourClass::ReservedWord;
        if (style == kStyleCommentItalic) return TColourClass::Comment;
        if (style == kStyleSymbolItalic) return TColourClass::Symbol;
        if (style >= 0 && style < int(kColourClasses)) return TColourClass(style);
        return TColourClass::WhiteSpace;
    }

private:
    TMyEdit& edit_;
    TLineScan scan_;
};

void TSailLexer::styleText(int start, int end) {
    QsciScintilla* e = editor();
    if (!e) return;
    const int first = int(e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int last = int(e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    for (int line = first; line <= last; ++line) {
        const bool carry =
            line > 0 && (e->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1) & 1);
        const int from = int(e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
        const int to = int(e->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line));
        const int next =
            line + 1 < e->lines()
                ? int(e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1))
                : to;
        const QByteArray bytes = e->bytes(from, to);
        ScanLine(
            std::string_view(bytes.constData(), size_t(std::max<qsizetype>(bytes.size() - 1, 0))),
            edit_.colours_, scan_);
        const bool inside = carry && scan_.first_closing_brace == 0;
        e->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line,
                         long(inside || scan_.open_comment_at_end != 0));
        startStyling(from);
        const int length = to - from;
        if (inside) {
            setStyling(length, int(TColourClass::Comment));
        } else {
            int column = 1;
            if (carry && scan_.first_closing_brace > 0) {
                setStyling(scan_.first_closing_brace, int(TColourClass::Comment));
                column = scan_.first_closing_brace + 1;
            }
            for (const TToken& t : scan_.tokens) {
                const int token_end = t.start + t.length;
                if (token_end <= column) continue;
                const int begin = std::max(t.start, column);
                int style = int(t.colour);
                if (t.kind == sk_reserved) style = kStyleReservedBold;
                if (t.kind == sk_slash || t.kind == sk_brace_comment)
                    style = t.colour == TColourClass::Comment ? kStyleCommentItalic
                                                              : kStyleSymbolItalic;
                setStyling(token_end - begin, style);
                column = token_end;
            }
        }
        if (next > to) setStyling(next - to, int(TColourClass::WhiteSpace));
    }
}

std::vector<std::string> split_source_lines(std::string_view text, bool expand_tabs) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            const char pair = c == '\r' ? '\n' : '\r';
            if (i + 1 < text.size() && text[i + 1] == pair) ++i;
            out.emplace_back();
            continue;
        }
        std::string& line = out.back();
        if (c == '\t' && expand_tabs)
            line.append(8 - line.size() % 8, ' ');
        else
            line.push_back(c);
    }
    return out;
}

TMyEdit::TMyEdit(QWidget* parent, TEditorPrompts& prompts)
    : QsciScintilla(parent), prompts_(prompts), colours_(syntax_colours) {
    setUtf8(false);
    setEolMode(EolWindows);
    setWrapMode(WrapNone);
    setTabWidth(8);
    setIndentationsUseTabs(false);
    font_ = QFont("Courier New", 10);
    font_.setStyleHint(QFont::TypeWriter);
    font_.setFixedPitch(true);
    lexer_ = new TSailLexer(*this);
    setLexer(lexer_);
    // The gutter: line numbers, then bookmarks and the breakpoint circle.
    setMarginType(0, NumberMargin);
    setMarginWidth(0, kGutterWidth - 20);
    setMarginType(1, SymbolMargin);
    setMarginWidth(1, 20);
    setMarginMarkerMask(0, 0);
    setMarginMarkerMask(1, (1 << (kMarkerBreakCircle + 1)) - 1);
    setMarginSensitivity(1, false);
    for (int n = 0; n < 10; ++n)
        markerDefine(char('0' + n), n);
    markerDefine(Circle, kMarkerBreakCircle);
    markerDefine(Background, kMarkerBreakLine);
    markerDefine(Background, kMarkerExecution);
    SendScintilla(SCI_INDICSETSTYLE, kIndicatorMatch, long(INDIC_STRAIGHTBOX));
    SendScintilla(SCI_INDICSETALPHA, kIndicatorMatch, 255L);
    SendScintilla(SCI_INDICSETUNDER, kIndicatorMatch, 1L);
    apply_colours();
    // The hover hint: the value of the constant or variable under the resting mouse.
    SendScintilla(SCI_SETMOUSEDWELLTIME, 200L);
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, [this](int position, int x, int y) {
        if (position < 0) return;
        const std::string hint = hover_hint(word_at(position));
        if (!hint.empty())
            QToolTip::showText(viewport()->mapToGlobal(QPoint(x, y)),
                               QString::fromLatin1(hint.c_str()), this);
    });
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
    connect(this, &QsciScintilla::textChanged, this, [this] { text_changed(); });
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this] {
        if (OnCursorMove) OnCursorMove();
    });
}

TMyEdit::~TMyEdit() = default;

void TMyEdit::apply_colours() {
    setSelectionForegroundColor(qt_colour(colours_[size_t(TColourClass::Marked)].fg));
    setSelectionBackgroundColor(qt_colour(colours_[size_t(TColourClass::Marked)].bg));
    setMarginsBackgroundColor(qt_colour(colours_[size_t(TColourClass::Gutter)].bg));
    setMarginsForegroundColor(qt_colour(colours_[size_t(TColourClass::Gutter)].fg));
    setPaper(qt_colour(colours_[size_t(TColourClass::WhiteSpace)].bg));
    update_markers_colours();
    for (int style = 0; style < kStyles; ++style) {
        const TColourPair pair = colours_[size_t(TSailLexer::class_of(style))];
        lexer_->setColor(qt_colour(pair.fg), style);
        lexer_->setPaper(qt_colour(pair.bg), style);
        lexer_->setFont(lexer_->defaultFont(style), style);
    }
    lexer_->setDefaultPaper(qt_colour(colours_[size_t(TColourClass::WhiteSpace)].bg));
    setMarginsFont(font_);
}

void TMyEdit::update_markers_colours() {
    const TColourPair bookmark = colours_[size_t(TColourClass::Bookmark)];
    for (int n = 0; n < 10; ++n) {
        setMarkerForegroundColor(qt_colour(bookmark.fg), n);
        setMarkerBackgroundColor(qt_colour(bookmark.bg), n);
    }
    const TColourPair breakpoint = colours_[size_t(TColourClass::BreakPoint)];
    setMarkerForegroundColor(qt_colour(breakpoint.bg), kMarkerBreakCircle);
    setMarkerBackgroundColor(qt_colour(breakpoint.bg), kMarkerBreakCircle);
    setMarkerBackgroundColor(qt_colour(breakpoint.bg), kMarkerBreakLine);
    setMarkerBackgroundColor(qt_colour(colours_[size_t(TColourClass::ExecutionPoint)].bg),
                             kMarkerExecution);
    SendScintilla(SCI_INDICSETFORE, kIndicatorMatch,
                  long(colours_[size_t(TColourClass::SearchMatch)].bg & 0xFFFFFF));
}

void TMyEdit::text_changed() {
    if (loading_) return;
    // Any change ends the debugger's execution line.
    if (execution_line_ > 0) {
        markerDeleteAll(kMarkerExecution);
        execution_line_ = 0;
    }
    if (OnChange) OnChange();
}

int TMyEdit::LineHeight() const {
    return int(const_cast<TMyEdit*>(this)->SendScintilla(SCI_TEXTHEIGHT, 0));
}

int TMyEdit::position_of(int column, int line) const {
    return int(const_cast<TMyEdit*>(this)->positionFromLineIndex(line - 1, column - 1));
}

void TMyEdit::SetText(const std::string& text) {
    const std::vector<std::string> parts = split_source_lines(text, true);
    std::string joined;
    size_t size = 0;
    for (const std::string& p : parts)
        size += p.size() + 2;
    joined.reserve(size);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) joined += "\r\n";
        joined += parts[i];
    }
    loading_ = true;
    setText(QString::fromLatin1(joined.data(), qsizetype(joined.size())));
    loading_ = false;
    execution_line_ = 0;
    match_line_ = 0;
    setCursorPosition(0, 0);
    if (OnChange) OnChange();
}

std::string TMyEdit::Text() const {
    return text().toLatin1().toStdString();
}

bool TMyEdit::LoadFromFile(const QString& path) {
    QFile in(path);
    if (!in.exists() || !in.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = in.readAll();
    // The text ends at the first zero byte.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    file_name_ = path;
    SetText(bytes.toStdString());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    setModified(false);
    return true;
}

bool TMyEdit::SaveToFile(const QString& path) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const std::string text = Text();
    if (out.write(text.data(), qint64(text.size())) != qint64(text.size()) || !out.commit())
        return false;
    file_name_ = path;
    setModified(false);
    return true;
}

void TMyEdit::InsertText(const QString& text) {
    if (text.isEmpty()) return;
    const std::vector<std::string> parts = split_source_lines(text.toLatin1().toStdString(), false);
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) joined += "\r\n";
        joined += parts[i];
    }
    int line = 0, index = 0;
    beginUndoAction();
    if (OverwriteBlocks && hasSelectedText()) removeSelectedText();
    getCursorPosition(&line, &index);
    const int at = int(positionFromLineIndex(line, index));
    SendScintilla(SCI_INSERTTEXT, at, joined.c_str());
    endUndoAction();
    const int end = at + int(joined.size());
    if (PersistentBlocks)
        SendScintilla(SCI_SETSEL, at, end);
    else
        SendScintilla(SCI_GOTOPOS, end);
}

void TMyEdit::GetCursorPos(int& column, int& line) const {
    int l = 0, i = 0;
    getCursorPosition(&l, &i);
    column = i + 1;
    line = l + 1;
}

void TMyEdit::SetCursorPos(int column, int line) {
    line = std::clamp(line, 1, std::max(lines(), 1));
    const int length = int(GetLineText(line).size());
    setCursorPosition(line - 1, std::clamp(column, 1, length + 1) - 1);
    ensureCursorVisible();
}

bool TMyEdit::GetInsertMode() const {
    return !overwriteMode();
}

void TMyEdit::SetInsertMode(bool insert) {
    setOverwriteMode(!insert);
}

std::string TMyEdit::GetLineText(int n) const {
    if (n < 1 || n > lines()) return {};
    return strip_eol(text(n - 1).toLatin1());
}

bool TMyEdit::GetLine(int n, TEdLine& out) const {
    if (n < 1 || n > lines()) return false;
    auto* self = const_cast<TMyEdit*>(this);
    // The comment state of the lines above is what their colouring left.
    self->SendScintilla(SCI_COLOURISE, 0L,
                        long(self->SendScintilla(SCI_GETLINEENDPOSITION, n - 1)));
    out.text = GetLineText(n);
    ScanLine(out.text, colours_, out.scan);
    const bool carry = n > 1 && (self->SendScintilla(SCI_GETLINESTATE, n - 2) & 1);
    out.inside_comment = carry && out.scan.first_closing_brace == 0;
    out.breakpoint = HasBreakpoint(n);
    return true;
}

bool TMyEdit::HasBreakpoint(int n) const {
    if (n < 1 || n > lines()) return false;
    return (const_cast<TMyEdit*>(this)->markersAtLine(n - 1) >> kMarkerBreakCircle) & 1;
}

void TMyEdit::SetBreakpoint(int n, bool state) {
    if (n < 1 || n > lines()) return;
    if (state) {
        markerAdd(n - 1, kMarkerBreakCircle);
        markerAdd(n - 1, kMarkerBreakLine);
    } else {
        markerDelete(n - 1, kMarkerBreakCircle);
        markerDelete(n - 1, kMarkerBreakLine);
    }
}

bool TMyEdit::ShowExecutionLine(int n) {
    if (n < 1 || n > lines()) return false;
    SetCursorPos(1, n);
    markerDeleteAll(kMarkerExecution);
    markerAdd(n - 1, kMarkerExecution);
    execution_line_ = n;
    return true;
}

bool TMyEdit::GetBlock(int& start_column, int& start_line, int& end_column, int& end_line) const {
    if (!hasSelectedText()) return false;
    int l1 = 0, i1 = 0, l2 = 0, i2 = 0;
    getSelection(&l1, &i1, &l2, &i2);
    start_line = l1 + 1;
    start_column = i1 + 1;
    end_line = l2 + 1;
    end_column = i2 + 1;
    return true;
}

void TMyEdit::SetBlock(int anchor_column, int anchor_line, int end_column, int end_line) {
    SendScintilla(SCI_SETSEL, position_of(anchor_column, anchor_line),
                  position_of(end_column, end_line));
}

std::string TMyEdit::GetBlockText() const {
    if (!hasSelectedText()) return {};
    return selectedText().toLatin1().toStdString();
}

void TMyEdit::GetNumbersAtCursor(int& first, int& second) const {
    first = second = -1;
    int column = 0, line = 0;
    GetCursorPos(column, line);
    const std::string text = GetLineText(line);
    const size_t from = size_t(column - 1);
    const size_t to = std::min(text.size(), from + 10);
    int* targets[] = {&first, &second};
    size_t found = 0;
    int64_t value = -1;
    for (size_t i = from; i <= to && found < 2; ++i) {
        const bool digit = i < to && std::isdigit(static_cast<unsigned char>(text[i]));
        if (digit) {
            value = (value < 0 ? 0 : value) * 10 + (text[i] - '0');
            if (value > INT32_MAX) value = INT32_MAX;
        } else if (value >= 0) {
            *targets[found++] = int(value);
            value = -1;
        }
    }
}

void TMyEdit::SetEditorFont(const QFont& font) {
    font_ = font;
    font_.setFixedPitch(true);
    apply_colours();
}

void TMyEdit::SetColours(const TColourTable& table) {
    colours_ = table;
    apply_colours();
    recolor();
}

void TMyEdit::Undo() { // NOLINT(bugprone-virtual-near-miss)
    undo();
    if (!isUndoAvailable()) {
        setModified(false);
        if (OnAllChangesRemoved) OnAllChangesRemoved();
    }
}

void TMyEdit::CopyBlock() {
    if (hasSelectedText()) QApplication::clipboard()->setText(selectedText());
}

void TMyEdit::CutBlock() {
    if (!hasSelectedText()) return;
    CopyBlock();
    removeSelectedText();
}

void TMyEdit::PasteClipboard() {
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty()) InsertText(text);
}

void TMyEdit::DeleteBlock() {
    if (hasSelectedText()) removeSelectedText();
}

void TMyEdit::SelectAll() {
    selectAll(true);
}

void TMyEdit::IndentBlock(int n) {
    int sc = 0, sl = 0, ec = 0, el = 0;
    if (!GetBlock(sc, sl, ec, el)) return;
    const int last = el > sl && ec <= 1 ? el - 1 : el;
    int first_shift = 0, last_shift = 0;
    beginUndoAction();
    for (int line = sl; line <= last; ++line) {
        int shift = n;
        if (n > 0) {
            insertAt(QString(n, ' '), line - 1, 0);
        } else {
            const int indent = first_non_blank(GetLineText(line)) - 1;
            shift = -std::min(-n, std::max(indent, 0));
            if (shift < 0) SendScintilla(SCI_DELETERANGE, position_of(1, line), long(-shift));
        }
        if (line == sl) first_shift = shift;
        if (line == el) last_shift = shift;
    }
    endUndoAction();
    // The block keeps its lines, its ends moved with the text.
    SetBlock(std::max(sc + first_shift, 1), sl, std::max(ec + last_shift, 1), el);
}

void TMyEdit::DeleteLine() {
    int column = 0, line = 0;
    GetCursorPos(column, line);
    SendScintilla(SCI_LINEDELETE);
    SetCursorPos(1, std::min(line, lines()));
}

void TMyEdit::DeleteWordRight() {
    int column = 0, line = 0;
    GetCursorPos(column, line);
    const std::string text = GetLineText(line);
    const auto at = size_t(column - 1);
    if (at >= text.size()) {
        // At the line end it joins the next line, as Delete does.
        SendScintilla(SCI_CLEAR);
        return;
    }
    size_t end = at;
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == ' ') {
        while (end < text.size() && text[end] == ' ')
            ++end;
    } else if (word_char(c)) {
        while (end < text.size() && word_char(static_cast<unsigned char>(text[end])))
            ++end;
    } else {
        while (end < text.size() && !word_char(static_cast<unsigned char>(text[end])))
            ++end;
    }
    SendScintilla(SCI_DELETERANGE, position_of(column, line), long(end - at));
}

std::string TMyEdit::word_at(int position) const {
    int line = 0, index = 0;
    lineIndexFromPosition(position, &line, &index);
    const std::string text = GetLineText(line + 1);
    size_t begin = 0, end = 0;
    word_bounds(text, size_t(index), begin, end);
    return text.substr(begin, end - begin);
}

std::string TMyEdit::WordAtCaret(int& start_column) const {
    int column = 0, line = 0;
    GetCursorPos(column, line);
    const std::string text = GetLineText(line);
    size_t begin = 0, end = 0;
    word_bounds(text, size_t(column - 1), begin, end);
    start_column = end > begin ? int(begin) + 1 : 0;
    return text.substr(begin, end - begin);
}

void TMyEdit::replace_range(int line, int column, int length, const std::string& text) {
    const int at = position_of(column, line);
    beginUndoAction();
    SendScintilla(SCI_DELETERANGE, at, length);
    SendScintilla(SCI_INSERTTEXT, at, text.c_str());
    endUndoAction();
    SendScintilla(SCI_GOTOPOS, at + int(text.size()));
}

void TMyEdit::CodeInsight() {
    int start = 0;
    const std::string word = WordAtCaret(start);
    int column = 0, line = 0;
    GetCursorPos(column, line);
    const int pos = position_of(column, line);
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0L, long(pos)));
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0L, long(pos))) + LineHeight();
    TInsightForm& form = insight_form(parentWidget());
    insight_list_open = true;
    const QString reply =
        form.ShowInsight(prompts_, viewport()->mapToGlobal(QPoint(x, y)),
                         QString::fromLatin1(word.data(), qsizetype(word.size())));
    insight_list_open = false;
    if (reply.isEmpty()) return;
    const std::string text = reply.toLatin1().toStdString();
    if (start > 0) {
        // The word up to the caret and the rest of it give way to the answer.
        replace_range(line, start, int(word.size()), text);
    } else {
        replace_range(line, column, 0, text);
    }
}

void TMyEdit::SetBookmark(int n) {
    markerDeleteAll(n);
    int column = 0, line = 0;
    GetCursorPos(column, line);
    markerAdd(line - 1, n);
}

void TMyEdit::GotoBookmark(int n) {
    const int line = int(SendScintilla(SCI_MARKERNEXT, 0L, 1L << n));
    if (line >= 0) SetCursorPos(1, line + 1);
}

void TMyEdit::ShowSearchMatch(int line, int column, int length) {
    SendScintilla(SCI_SETINDICATORCURRENT, kIndicatorMatch);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0L, SendScintilla(SCI_GETLENGTH));
    match_line_ = line;
    if (line < 1 || line > lines()) {
        match_line_ = 0;
        return;
    }
    const int from = position_of(length < 0 ? 1 : column, line);
    const int size = length < 0 ? int(GetLineText(line).size()) : length;
    SendScintilla(SCI_INDICATORFILLRANGE, from, size);
}

void TMyEdit::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && at.x() < kGutterWidth) {
        // A gutter click toggles the breakpoint of the row's line; below the last line there
        // is none.
        const int line = at.y() / std::max(LineHeight(), 1) + firstVisibleLine() + 1;
        if (line <= lines()) {
            const bool state = !HasBreakpoint(line);
            SetBreakpoint(line, state);
            if (OnBreakPointChanged) OnBreakPointChanged(*this, line, state);
        }
        event->accept();
        return;
    }
    if (match_line_) ShowSearchMatch(0, 0, 0);
    QsciScintilla::mousePressEvent(event);
}

bool TMyEdit::prefix_command(int key) {
    const int prefix = prefix_;
    prefix_ = 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (prefix == Qt::Key_K)
            SetBookmark(key - Qt::Key_0);
        else
            GotoBookmark(key - Qt::Key_0);
        return true;
    }
    int sc = 0, sl = 0, ec = 0, el = 0;
    const bool block = GetBlock(sc, sl, ec, el);
    int column = 0, line = 0;
    GetCursorPos(column, line);
    if (prefix == Qt::Key_Q) {
        switch (key) {
        case Qt::Key_B:
            if (block) SetCursorPos(sc, sl);
            return true;
        case Qt::Key_K:
            if (block) SetCursorPos(ec, el);
            return true;
        case Qt::Key_A:
            ReplaceDialog();
            return true;
        default:
            return false;
        }
    }
    switch (key) {
    case Qt::Key_L:
        SetBlock(1, line, int(GetLineText(line).size()) + 1, line);
        return true;
    case Qt::Key_C:
        if (block) {
            const QString text = selectedText();
            SendScintilla(SCI_SETEMPTYSELECTION, long(position_of(ec, el)));
            InsertText(text);
        }
        return true;
    case Qt::Key_Y:
        DeleteBlock();
        return true;
    case Qt::Key_I:
        IndentBlock(2);
        return true;
    case Qt::Key_U:
        IndentBlock(-2);
        return true;
    case Qt::Key_N:
    case Qt::Key_O:
        if (block) {
            const QString text = selectedText();
            replaceSelectedText(key == Qt::Key_N ? text.toUpper() : text.toLower());
            SetBlock(sc, sl, ec, el);
        }
        return true;
    default:
        return false;
    }
}

void TMyEdit::enter_key() {
    int column = 0, line = 0;
    GetCursorPos(column, line);
    const std::string text = GetLineText(line);
    int indent = first_non_blank(text);
    if (column < indent) indent = column;
    if (!GetInsertMode()) {
        SetCursorPos(std::max(indent, 1), line + 1);
        return;
    }
    const size_t cut = std::min(size_t(column - 1), text.size());
    std::string rest = text.substr(cut);
    const size_t lead = rest.find_first_not_of(' ');
    rest = lead == std::string::npos ? std::string() : rest.substr(lead);
    const std::string head = trim_right(text.substr(0, cut));
    const std::string tail = trim_right(std::string(size_t(std::max(indent - 1, 0)), ' ') + rest);
    const int from = position_of(1, line);
    beginUndoAction();
    SendScintilla(SCI_DELETERANGE, from, long(text.size()));
    const std::string both = head + "\r\n" + tail;
    SendScintilla(SCI_INSERTTEXT, from, both.c_str());
    endUndoAction();
    SetCursorPos(std::max(indent, 1), line + 1);
}

void TMyEdit::smart_tab() {
    int column = 0, line = 0;
    GetCursorPos(column, line);
    if (!GetInsertMode()) {
        SetCursorPos(column - column % 8 + 8, line);
        return;
    }
    for (int above = line - 1; above >= 1; --above) {
        const std::string text = GetLineText(above);
        if (int(text.size()) < column) continue;
        const int first = first_non_blank(text);
        int target = 0;
        if (first > column) {
            target = first;
        } else {
            const size_t blank = text.find(' ', size_t(column - 1));
            if (blank == std::string::npos) {
                target = int(text.size()) + 1;
            } else {
                const size_t next = text.find_first_not_of(' ', blank);
                target = next == std::string::npos ? int(text.size()) + 1 : int(next) + 1;
            }
        }
        if (target > column) {
            insertAt(QString(target - column, ' '), line - 1, column - 1);
            SetCursorPos(target, line);
        }
        return;
    }
}

bool TMyEdit::backspace_unindent() {
    int column = 0, line = 0;
    GetCursorPos(column, line);
    const std::string text = GetLineText(line);
    if (column <= 1 || first_non_blank(text) != column) return false;
    int target = 1;
    for (int above = line - 1; above >= 1; --above) {
        const int first = first_non_blank(GetLineText(above));
        if (first > 0 && first < column) {
            target = first;
            break;
        }
    }
    SendScintilla(SCI_DELETERANGE, position_of(target, line), long(column) - target);
    SetCursorPos(target, line);
    return true;
}

bool TMyEdit::control_command(int key) {
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_C:
        CopyBlock();
        return true;
    case Qt::Key_Delete:
        DeleteBlock();
        return true;
    case Qt::Key_A:
        SelectAll();
        return true;
    case Qt::Key_I:
        IndentBlock(2);
        return true;
    case Qt::Key_U:
        IndentBlock(-2);
        return true;
    case Qt::Key_K:
    case Qt::Key_Q:
        prefix_ = key;
        return true;
    case Qt::Key_T:
        DeleteWordRight();
        return true;
    case Qt::Key_V:
        PasteClipboard();
        return true;
    case Qt::Key_X:
        CutBlock();
        return true;
    case Qt::Key_Y:
        DeleteLine();
        return true;
    case Qt::Key_Z:
        Undo();
        return true;
    case Qt::Key_Space:
        CodeInsight();
        return true;
    case Qt::Key_F:
        FindDialog();
        return true;
    case Qt::Key_L:
        SearchAgain();
        return true;
    case Qt::Key_R:
        ReplaceDialog();
        return true;
    default:
        return false;
    }
}

void TMyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    bool handled = false;
    if (prefix_ && key != Qt::Key_Control && key != Qt::Key_Shift) {
        handled = prefix_command(key);
        prefix_ = 0;
    } else if (mods == Qt::NoModifier && key == Qt::Key_Tab) {
        smart_tab();
        handled = true;
    } else if (mods == Qt::NoModifier && key == Qt::Key_Insert) {
        SetInsertMode(!GetInsertMode());
        if (OnInsertStateChange) OnInsertStateChange();
        handled = true;
    } else if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) &&
               (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        if (OverwriteBlocks && hasSelectedText() && GetInsertMode()) removeSelectedText();
        enter_key();
        handled = true;
    } else if (mods == Qt::NoModifier && key == Qt::Key_Backspace && !hasSelectedText()) {
        handled = backspace_unindent();
    } else if (mods == Qt::ControlModifier) {
        handled = control_command(key);
    } else if (mods == Qt::AltModifier && key == Qt::Key_Backspace) {
        Undo();
        handled = true;
    } else if (mods == Qt::ShiftModifier && key == Qt::Key_Insert) {
        PasteClipboard();
        handled = true;
    } else if (mods == Qt::ShiftModifier && key == Qt::Key_Delete) {
        CutBlock();
        handled = true;
    }
    if (handled) {
        if (match_line_ && key != Qt::Key_L) ShowSearchMatch(0, 0, 0);
        event->accept();
        return;
    }
    if (match_line_ && !event->text().isEmpty()) ShowSearchMatch(0, 0, 0);
    QsciScintilla::keyPressEvent(event);
}

} // namespace kelm
