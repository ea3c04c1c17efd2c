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
#include <QTimer>
#include <QToolTip>
#include <Qsci/qscilexercustom.h>
#include <algorithm>
#include <utility>

namespace kelm {

// The argument is unsigned because isalnum is undefined for negative values other than EOF. Bytes
// from 128 up count as letters, so accented words stay whole.
bool edit_word_char(unsigned char c) {
    return std::isalnum(c) || c == '_' || c >= 128;
}

// Removes blanks and control characters, that is, bytes below 33. Without the unsigned cast, bytes
// from 128 up could be negative and would be cut off too.
std::string trim_right(std::string s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) < 33)
        s.pop_back();
    return s;
}

// The result is a column counted from 1, so 0 is free to mean an empty or all-blank line. Just the
// space is a blank here: a tab counts as text.
int first_non_blank(const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != ' ') return int(i) + 1;
    return 0;
}

namespace {

// Styles: one per colour class, then the bold and italic forms the tokens need.
constexpr int kStyleReservedBold = 15;
constexpr int kStyleCommentItalic = 16;
constexpr int kStyleSymbolItalic = 17;
constexpr int kStyles = 18;

// Markers: bookmarks 0 to 9 in the gutter, the breakpoint's circle and line, the execution line.
// The rows a block runs through take its background; the breakpoint's and the execution line's
// numbers are higher, so their backgrounds win.
constexpr int kMarkerBlockRow = 10;
constexpr int kMarkerBreakCircle = 11;
constexpr int kMarkerBreakLine = 12;
constexpr int kMarkerExecution = 13;
// Scintilla leaves indicators 0 to 7 to lexers, so the editor's own start at 8.
constexpr int kIndicatorMatch = 8;
// The marked block: its background under the text, its colour on the text.
constexpr int kIndicatorBlock = 9;
constexpr int kIndicatorBlockText = 10;

// The word around index `at` of the text: back to its start, on to its end.
void word_bounds(const std::string& text, size_t at, size_t& begin, size_t& end) {
    // An index past the end is drawn back to it. The search goes back first, so an index just
    // after a word still finds that word; with no word on either side begin and end come out
    // equal.
    begin = std::min(at, text.size());
    while (begin > 0 && edit_word_char(static_cast<unsigned char>(text[begin - 1])))
        --begin;
    end = begin;
    while (end < text.size() && edit_word_char(static_cast<unsigned char>(text[end])))
        ++end;
}

} // namespace

// The colouring: each line the view needs is scanned when it is drawn; the line state keeps
// whether the line leaves a brace comment open for the one below. Scintilla restyles from the
// first changed line only as far as the view shows, so typing never rescans the whole file.
class TSailLexer : public QsciLexerCustom {
public:
    // Passing the editor as parent ties the lexer's lifetime to it, which the stored reference
    // relies on.
    explicit TSailLexer(TMyEdit& edit) : QsciLexerCustom(&edit), edit_(edit) {}
    const char* language() const override { return "SAIL"; }
    QString description(int style) const override {
        if (style < 0 || style >= kStyles) return {};
        // Styles below kColourClasses carry the number of their colour class, so the style indexes
        // the names directly; the extra styles from 15 up get a made-up name.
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

    // Maps the three extra styles back to the class whose colours they share, so bold and italic
    // forms need no entries of their own in the colour table. An unknown style falls back to
    // WhiteSpace, which keeps the result usable as an index.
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

// Works on whole lines, whatever part Scintilla asks for, and goes from top to bottom because each
// line needs the state stored for the line above it.
void TSailLexer::styleText(int start, int end) {
    QsciScintilla* e = editor();
    if (!e) return;
    const int first = int(e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
    const int last = int(e->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end));
    for (int line_number = first; line_number <= last; ++line_number) {
        const bool carry =
            line_number > 0 &&
            (e->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line_number - 1) & 1);
        const int from =
            int(e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line_number));
        const int to =
            int(e->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line_number));
        const int next =
            line_number + 1 < e->lines()
                ? int(e->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line_number + 1))
                : to;
        const QByteArray bytes = e->bytes(from, to);
        // The array carries a closing zero byte that is not part of the line, hence the size less
        // one; the max keeps an empty array from giving a huge length.
        ScanLine(
            std::string_view(bytes.constData(), size_t(std::max<qsizetype>(bytes.size() - 1, 0))),
            edit_.colours_, scan_);
        // A line lies wholly inside a comment when the line above left one open and this one has
        // no closing brace. Such a line passes the open state on, as does a line whose own scan
        // ends in an open comment. Scintilla uses the stored state to carry a change in it to the
        // lines below.
        const bool inside = carry && scan_.first_closing_brace == 0;
        e->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line_number,
                         long(inside || scan_.open_comment_at_end != 0));
        startStyling(from);
        const int length = to - from;
        // The debugger's line and breakpoint lines take their own colours, text and all.
        const long marks = e->SendScintilla(QsciScintillaBase::SCI_MARKERGET, line_number);
        // The order of the tests is the order of precedence: execution line, breakpoint, comment,
        // then ordinary tokens. Line state is stored before this, so a marked line still hands its
        // comment state down.
        if (marks & (1L << kMarkerExecution)) {
            setStyling(length, int(TColourClass::ExecutionPoint));
        } else if (marks & (1L << kMarkerBreakCircle)) {
            setStyling(length, int(TColourClass::BreakPoint));
        } else if (inside) {
            setStyling(length, int(TColourClass::Comment));
        } else {
            // Columns count from 1. If a carried comment closes at column 5, the first 5
            // characters are styled as comment and column becomes 6.
            int column = 1;
            if (carry && scan_.first_closing_brace > 0) {
                setStyling(scan_.first_closing_brace, int(TColourClass::Comment));
                column = scan_.first_closing_brace + 1;
            }
            // Styling runs on from where the last call stopped, so the tokens have to adjoin one
            // another. Those that end within the carried comment are skipped, and one that
            // straddles its end is styled for the rest: with column 6, a token at 4 of length 6
            // ends at 10 and gets 4 characters.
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
        // The line end's own characters need a style too, or the next line would start at the
        // wrong position. The last line has none.
        if (next > to) setStyling(next - to, int(TColourClass::WhiteSpace));
    }
}

// Gives at least one line, even for an empty text, and a text that ends in a break gets an empty
// last line.
std::vector<std::string> split_source_lines(std::string_view text, bool expand_tabs) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            const char pair = c == '\r' ? '\n' : '\r';
            // "\r\n" and "\n\r" count as one break, while "\n\n" counts as two.
            if (i + 1 < text.size() && text[i + 1] == pair) ++i;
            out.emplace_back();
            continue;
        }
        std::string& last_line = out.back();
        // A tab fills up to the next multiple of 8: after "ab" it adds 6 blanks, after 8
        // characters another 8.
        if (c == '\t' && expand_tabs)
            last_line.append(8 - last_line.size() % 8, ' ');
        else
            last_line.push_back(c);
    }
    return out;
}

TMyEdit::TMyEdit(QWidget* parent, TEditorPrompts& prompts)
    : QsciScintilla(parent), prompts_(prompts), colours_(syntax_colours) {
    // One byte per character: the methods below treat byte offsets within a line as columns, which
    // would fail with a multi-byte encoding.
    setUtf8(false);
    setEolMode(EolWindows);
    setWrapMode(WrapNone);
    setTabWidth(8);
    setIndentationsUseTabs(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Set before the lexer is attached, because the lexer's default fonts are read from font_.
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
    // The line number margin shows no markers, and the symbol margin shows bookmarks and the
    // breakpoint circle. The Background markers are in neither mask, which makes Scintilla colour
    // the row of text itself.
    setMarginMarkerMask(0, 0);
    setMarginMarkerMask(1, ((1 << 10) - 1) | (1 << kMarkerBreakCircle));
    setMarginSensitivity(1, false);
    // The text starts 3 pixels right of the gutter.
    SendScintilla(SCI_SETMARGINLEFT, 0L, 3L);
    for (int n = 0; n < 10; ++n)
        markerDefine(char('0' + n), n);
    markerDefine(Background, kMarkerBlockRow);
    markerDefine(Circle, kMarkerBreakCircle);
    markerDefine(Background, kMarkerBreakLine);
    markerDefine(Background, kMarkerExecution);
    // Opaque boxes drawn under the text, so the block and the search match look like a background.
    // The third indicator recolours the letters instead.
    for (const int indicator : {kIndicatorMatch, kIndicatorBlock}) {
        SendScintilla(SCI_INDICSETSTYLE, indicator, long(INDIC_STRAIGHTBOX));
        SendScintilla(SCI_INDICSETALPHA, indicator, 255L);
        SendScintilla(SCI_INDICSETOUTLINEALPHA, indicator, 255L);
        SendScintilla(SCI_INDICSETUNDER, indicator, 1L);
    }
    SendScintilla(SCI_INDICSETSTYLE, kIndicatorBlockText, long(INDIC_TEXTFORE));
    // The caret may stand anywhere right of the line's end; the selection is never Scintilla's.
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS,
                  long(SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION));
    // Scintilla's own undo is off because undo_ records the changes together with caret, block and
    // scroll position.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    SendScintilla(SCI_SETCARETWIDTH, 2L);
    // Read-only by default, so Scintilla's own editing commands cannot change the text behind the
    // undo buffer's back. The editing methods hold a TWritable while they write.
    SendScintilla(SCI_SETREADONLY, 1L);
    apply_colours();
    auto_scroll_ = new QTimer(this);
    auto_scroll_->setInterval(50);
    connect(auto_scroll_, &QTimer::timeout, this, [this] { auto_scroll(); });
    hover_timer_ = new QTimer(this);
    hover_timer_->setSingleShot(true);
    hover_timer_->setInterval(200);
    connect(hover_timer_, &QTimer::timeout, this, [this] { show_hover_hint(); });
    // Without tracking, Qt reports mouse moves just while a button is held, which is not enough
    // for hover hints.
    viewport()->setMouseTracking(true);
}

TMyEdit::~TMyEdit() = default;

// Passes colours_ and font_ on to the margins, markers, indicators and lexer. Call it after either
// of them changes, as SetColours and SetEditorFont do.
void TMyEdit::apply_colours() {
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
    // Foreground and background are the same colour, so the circle is a filled disc without a
    // visible outline.
    setMarkerForegroundColor(qt_colour(breakpoint.bg), kMarkerBreakCircle);
    setMarkerBackgroundColor(qt_colour(breakpoint.bg), kMarkerBreakCircle);
    setMarkerBackgroundColor(qt_colour(breakpoint.bg), kMarkerBreakLine);
    setMarkerBackgroundColor(qt_colour(colours_[size_t(TColourClass::Marked)].bg), kMarkerBlockRow);
    setMarkerBackgroundColor(qt_colour(colours_[size_t(TColourClass::ExecutionPoint)].bg),
                             kMarkerExecution);
    // Messages sent directly take a colour as a number, where the QScintilla setters above take a
    // QColor.
    const auto scintilla_colour = [](uint32_t c) { return long(colour_number(qt_colour(c))); };
    SendScintilla(SCI_INDICSETFORE, kIndicatorMatch,
                  scintilla_colour(colours_[size_t(TColourClass::SearchMatch)].bg));
    SendScintilla(SCI_INDICSETFORE, kIndicatorBlock,
                  scintilla_colour(colours_[size_t(TColourClass::Marked)].bg));
    SendScintilla(SCI_INDICSETFORE, kIndicatorBlockText,
                  scintilla_colour(colours_[size_t(TColourClass::Marked)].fg));
}

int TMyEdit::LineHeight() const {
    return int(const_cast<TMyEdit*>(this)->SendScintilla(SCI_TEXTHEIGHT, 0));
}

// Measured on one letter, which suffices because the font is asked to be fixed pitch. At least 1,
// since record divides by it.
int TMyEdit::CharWidth() const {
    return std::max(1,
                    int(const_cast<TMyEdit*>(this)->SendScintilla(
                        SCI_TEXTWIDTH, static_cast<unsigned long>(TColourClass::Identifier), "W")));
}

int TMyEdit::PageLines() const {
    return std::max(1, int(const_cast<TMyEdit*>(this)->SendScintilla(SCI_LINESONSCREEN)));
}

// Counts characters without the line end, and gives 0 for a line number outside the text, so
// callers may ask before checking the range.
int TMyEdit::LineLength(int n) const {
    if (n < 1 || n > lines()) return 0;
    auto* self = const_cast<TMyEdit*>(this);
    return int(self->SendScintilla(SCI_GETLINEENDPOSITION, long(n - 1)) -
               self->SendScintilla(SCI_POSITIONFROMLINE, long(n - 1)));
}

// Turns column and line, both from 1, into a byte position, clamping both. On a line of 10
// characters column 15 gives the position just after the tenth; the caller has to handle the
// virtual space beyond.
int TMyEdit::position_of(int column, int line_number) const {
    line_number = std::clamp(line_number, 1, std::max(lines(), 1));
    const int start =
        int(const_cast<TMyEdit*>(this)->SendScintilla(SCI_POSITIONFROMLINE, long(line_number - 1)));
    return start + std::clamp(column - 1, 0, LineLength(line_number));
}

std::string TMyEdit::GetLineText(int n) const {
    if (n < 1 || n > lines()) return {};
    auto* self = const_cast<TMyEdit*>(this);
    const long from = self->SendScintilla(SCI_POSITIONFROMLINE, long(n - 1));
    const int length = LineLength(n);
    // The pointer asked for next is valid just until the text changes, so its bytes are copied at
    // once; an empty line needs no pointer.
    if (length == 0) return {};
    const auto* bytes =
        reinterpret_cast<const char*>(self->SendScintilla(SCI_GETRANGEPOINTER, from, long(length)));
    return std::string(bytes, size_t(length));
}

// Scintilla reads the text up to its first zero byte, so bytes must not contain one.
void TMyEdit::insert_bytes(long position, const std::string& bytes) {
    SendScintilla(SCI_INSERTTEXT, static_cast<unsigned long>(position), bytes.c_str());
}

// Called after a change to the text by the editing methods; it also marks the text as modified.
void TMyEdit::changed() {
    modified_ = true;
    // Any change ends the debugger's execution line.
    if (execution_line_ > 0) {
        // The marker has to go before the line is restyled, because styleText gives a line with
        // that marker the execution colours.
        markerDeleteAll(kMarkerExecution);
        restyle_line(std::exchange(execution_line_, 0));
    }
    if (OnChange) OnChange();
}

// Must run before the text is touched: it stores caret, block and scroll position as they were,
// for Undo to put back. With TUndoLink::None nothing is recorded, which is how Undo applies its
// own edits.
void TMyEdit::record(TUndoInfo info, TUndoLink link) {
    if (link == TUndoLink::None) return;
    info.link = undo_link_for(undo_, link);
    GetCursorPos(info.caret.column, info.caret.line);
    info.block = block_;
    // Stored as a column rather than in pixels: an offset of 24 with characters 8 wide gives
    // column 4, and Undo sets (4 - 1) * 8 = 24 again.
    info.first_column = int(SendScintilla(SCI_GETXOFFSET)) / CharWidth() + 1;
    info.top_line = firstVisibleLine() + 1;
    info.starts_group = new_group_;
    new_group_ = false;
    try {
        undo_.push_back(std::move(info));
    } catch (const std::bad_alloc&) {
        prompts_.message(
            "Error", "Critical Error during Add Undo data into Undo Buffer in function AddUndo.");
    }
}

// Puts a new line below line `after`, 0 meaning above the first. The text loses its trailing
// blanks; Undo adds them again when it restores a deleted line.
void TMyEdit::ed_insert_line(int after, const std::string& text, TUndoLink link) {
    const TWritable writable(*this);
    after = std::max(after, 0);
    // A target below the end is reached by appending line breaks: with 3 lines and `after` 5, two
    // are added.
    while (lines() < after)
        SendScintilla(SCI_APPENDTEXT, 2UL, "\r\n");
    const std::string trimmed = trim_right(text);
    TUndoInfo info;
    info.kind = TEdUndoKind::LineInserted;
    info.line = after + 1;
    record(std::move(info), link);
    // Read before the insertion, because Scintilla moves the caret when text goes in ahead of it
    // and adjust_block is to see where it stood.
    TEdPos caret;
    GetCursorPos(caret.column, caret.line);
    // Above the first line there is no line end to attach to, so the break follows the text;
    // elsewhere it precedes the text at the end of line `after`.
    if (after == 0) {
        const std::string bytes = trimmed + "\r\n";
        insert_bytes(0, bytes);
    } else {
        const std::string bytes = "\r\n" + trimmed;
        insert_bytes(SendScintilla(SCI_GETLINEENDPOSITION, long(after - 1)), bytes);
    }
    adjust_block(block_, caret, {1, after + 1}, 1, 0);
    changed();
}

// Removes a whole line with one of its line breaks. A line number outside the text is ignored and
// records nothing.
void TMyEdit::ed_delete_line(int n, TUndoLink link) {
    if (n < 1 || n > lines()) return;
    if (lines() == 1) {
        // The text keeps one line: the only line loses its characters, and its undo puts them
        // back into it rather than adding a second line.
        markerDelete(0, kMarkerBreakCircle);
        markerDelete(0, kMarkerBreakLine);
        markerDelete(0, kMarkerExecution);
        ed_delete_text(1, 1, LineLength(1), link);
        return;
    }
    const TWritable writable(*this);
    TUndoInfo info;
    info.kind = TEdUndoKind::LineDeleted;
    info.line = n;
    info.text = GetLineText(n);
    record(std::move(info), link);
    TEdPos caret;
    GetCursorPos(caret.column, caret.line);
    adjust_block(block_, caret, {1, n}, -1, 0);
    // The breakpoint belongs to the line and goes with it.
    markerDelete(n - 1, kMarkerBreakCircle);
    markerDelete(n - 1, kMarkerBreakLine);
    markerDelete(n - 1, kMarkerExecution);
    long from = SendScintilla(SCI_POSITIONFROMLINE, long(n - 1));
    long to = n < lines() ? SendScintilla(SCI_POSITIONFROMLINE, long(n))
                          : SendScintilla(SCI_GETLINEENDPOSITION, long(n - 1));
    if (n == lines() && n > 1) from = SendScintilla(SCI_GETLINEENDPOSITION, long(n - 2));
    SendScintilla(SCI_DELETERANGE, from, to - from);
    changed();
}

// Inserts within one line, so text should hold no line break. A line number below the end becomes
// a new line through ed_insert_line.
void TMyEdit::ed_insert_text(int column, int line_number, const std::string& text, TUndoLink link) {
    if (text.empty()) return;
    if (line_number > lines()) {
        ed_insert_line(line_number - 1, text, link);
        return;
    }
    column = std::max(column, 1);
    const int length = LineLength(line_number);
    std::string bytes = text;
    int at = column;
    // For the line "ab" and column 5, two blanks go before the text and it is inserted at column
    // 3, giving "ab  x" for "x".
    if (column > length + 1) {
        // Typing beyond the end pads the line up to the caret.
        bytes = std::string(size_t(column - 1 - length), ' ') + text;
        at = length + 1;
    }
    // What lands at the line's end keeps no trailing blanks.
    if (at == length + 1) bytes = trim_right(bytes);
    // A blank typed at the line's end is trimmed to nothing, so neither the text nor the undo
    // buffer changes.
    if (bytes.empty()) return;
    // Text inserted within the line leaves the line without trailing blanks (a loaded line may
    // have kept some); their removal is a step of the same change, so undo brings them back.
    std::string after = GetLineText(line_number);
    // Tried out on a copy first: "x" at column 2 of "ab" with two trailing blanks gives 5
    // characters, of which 3 are kept, so the last call deletes 2 from column 4 on.
    after.insert(size_t(at - 1), bytes);
    const size_t kept = trim_right(after).size();
    const bool trims = at <= length && kept < after.size();
    const TChange change(*this);
    const TUndoLink step = !trims || link == TUndoLink::None ? link : part();
    {
        const TWritable writable(*this);
        TUndoInfo info;
        info.kind = TEdUndoKind::TextInserted;
        info.line = line_number;
        // The real place and length are stored, padding included, so that Undo deletes exactly
        // what went in.
        info.column = at;
        info.length = int(bytes.size());
        record(std::move(info), step);
        TEdPos caret;
        GetCursorPos(caret.column, caret.line);
        insert_bytes(position_of(at, line_number), bytes);
        adjust_block(block_, caret, {at, line_number}, 0, int(bytes.size()));
        changed();
    }
    if (trims) ed_delete_text(int(kept) + 1, line_number, int(after.size() - kept), step);
}

// Stays within one line and never takes the line break. On a line of 6, column 5 with a count of
// 10 deletes 2 characters; a start past the text does nothing.
void TMyEdit::ed_delete_text(int column, int line_number, int count, TUndoLink link) {
    const int length = LineLength(line_number);
    if (line_number < 1 || line_number > lines() || column < 1 || column > length) return;
    count = std::min(count, length - column + 1);
    if (count <= 0) return;
    const TWritable writable(*this);
    TUndoInfo info;
    info.kind = TEdUndoKind::TextDeleted;
    info.line = line_number;
    info.column = column;
    // Copied before the deletion, as Undo has no other source for these characters.
    info.text = GetLineText(line_number).substr(size_t(column - 1), size_t(count));
    record(std::move(info), link);
    TEdPos caret;
    GetCursorPos(caret.column, caret.line);
    SendScintilla(SCI_DELETERANGE, long(position_of(column, line_number)), long(count));
    adjust_block(block_, caret, {column, line_number}, 0, -count);
    changed();
}

// Takes back one step, which can consist of several records. They are undone from the newest to
// the oldest, since each was recorded against the text its predecessors had left.
void TMyEdit::Undo() { // NOLINT(bugprone-virtual-near-miss)
    const size_t steps = undo_step_size(undo_, GroupUndo);
    for (size_t i = 0; i < steps; ++i) {
        const TUndoInfo r = std::move(undo_.back());
        undo_.pop_back();
        switch (r.kind) {
        case TEdUndoKind::LineInserted:
            ed_delete_line(r.line, TUndoLink::None);
            break;
        case TEdUndoKind::LineDeleted:
            ed_insert_line(r.line - 1, r.text, TUndoLink::None);
            // A deleted line comes back as it was, trailing blanks included.
            if (r.text != trim_right(r.text)) {
                const TWritable writable(*this);
                const std::string tail = r.text.substr(trim_right(r.text).size());
                insert_bytes(SendScintilla(SCI_GETLINEENDPOSITION, long(r.line - 1)), tail);
            }
            break;
        case TEdUndoKind::TextInserted:
            ed_delete_text(r.column, r.line, r.length, TUndoLink::None);
            break;
        case TEdUndoKind::TextDeleted: {
            // Inserted directly because ed_insert_text would trim blanks at the line's end, and
            // deleted trailing blanks have to come back. The block needs no adjusting here, as it
            // is restored below.
            const TWritable writable(*this);
            insert_bytes(position_of(r.column, r.line), r.text);
            changed();
            break;
        }
        }
        // Set after the edit, because the calls above shift the block and the caret themselves;
        // the recorded values have the last word.
        set_caret(r.caret);
        block_ = r.block;
        SendScintilla(SCI_SETXOFFSET, long(r.first_column - 1) * CharWidth());
        setFirstVisibleLine(r.top_line - 1);
    }
    validate();
    if (undo_.empty()) {
        modified_ = false;
        if (OnAllChangesRemoved) OnAllChangesRemoved();
    }
}

// Clamps the line but lets the column lie beyond the text. On a line of 10 characters, column 15
// becomes the end position plus 4 columns of virtual space; GetCursorPos adds them up to 15 again.
void TMyEdit::set_caret(const TEdPos& at) {
    const int line_number = std::clamp(at.line, 1, std::max(lines(), 1));
    const int column = std::max(at.column, 1);
    const int length = LineLength(line_number);
    const long pos = position_of(column, line_number);
    SendScintilla(SCI_SETEMPTYSELECTION, pos);
    const long beyond = std::max(column - 1 - length, 0);
    SendScintilla(SCI_SETSELECTIONNCARETVIRTUALSPACE, 0L, beyond);
    // The anchor gets the same virtual space as the caret, otherwise the two would differ and form
    // a selection.
    SendScintilla(SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0L, beyond);
}

// Brings caret, view and block painting into line after a move or an undo, then tells the
// listener. Callers that change the caret through set_caret alone get none of this.
void TMyEdit::validate() {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    set_caret({column, line_number});
    SendScintilla(SCI_SCROLLCARET);
    GetCursorPos(column, line_number);
    // A block that ends on the caret's line may reach at most one column past its text.
    if (block_.end.line == line_number)
        block_.end.column = std::min(block_.end.column, LineLength(line_number) + 1);
    paint_block();
    if (OnCursorMove) OnCursorMove();
}

void TMyEdit::paint_block() {
    // The old painting is cleared before the new block is looked at, so a hidden or emptied block
    // disappears. The flag spares the sweep over the whole text when nothing is painted.
    if (block_painted_) {
        const long length = SendScintilla(SCI_GETLENGTH);
        for (const int indicator : {kIndicatorBlock, kIndicatorBlockText}) {
            SendScintilla(SCI_SETINDICATORCURRENT, indicator);
            SendScintilla(SCI_INDICATORCLEARRANGE, 0L, length);
        }
        markerDeleteAll(kMarkerBlockRow);
        block_painted_ = false;
    }
    if (!block_.active()) return;
    TEdPos start, stop;
    block_.normalised(lines(), start, stop);
    const long from = position_of(start.column, start.line);
    const long to = position_of(stop.column, stop.line);
    // Both ends can clamp to the same position, for example when the block lies wholly beyond a
    // line's text; there is nothing to fill then.
    if (to <= from) return;
    for (const int indicator : {kIndicatorBlock, kIndicatorBlockText}) {
        SendScintilla(SCI_SETINDICATORCURRENT, indicator);
        SendScintilla(SCI_INDICATORFILLRANGE, from, to - from);
    }
    // A row the block runs through from its first column to past its end is marked whole.
    for (int line_number = start.column == 1 ? start.line : start.line + 1; line_number < stop.line;
         ++line_number)
        markerAdd(line_number - 1, kMarkerBlockRow);
    block_painted_ = true;
}

// Reads back the marker that paint_block sets, so the answer is as fresh as the last painting.
bool TMyEdit::RowMarkedWhole(int n) const {
    return n >= 1 && n <= lines() &&
           ((const_cast<TMyEdit*>(this)->markersAtLine(n - 1) >> kMarkerBlockRow) & 1);
}

// Replaces the whole text and resets whatever referred to the old one: undo, block, execution
// line, search match and bookmarks. It leaves modified_ as it is, so LoadFromFile clears that
// afterwards.
void TMyEdit::SetText(const std::string& text) {
    std::vector<std::string> parts;
    try {
        parts = split_source_lines(text, true);
    } catch (const std::bad_alloc&) {
        prompts_.message("Error", "Critical Error during Add line data in function SetText.");
    }
    std::string joined;
    size_t size = 0;
    for (const std::string& p : parts)
        size += p.size() + 2;
    joined.reserve(size);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Whatever breaks the source used, the control holds "\r\n" between lines and none after
        // the last.
        if (i) joined += "\r\n";
        joined += parts[i];
    }
    {
        const TWritable writable(*this);
        // -1 removes markers of all numbers. Done before the text is cleared, since markers of
        // deleted lines would pass to the line that remains.
        SendScintilla(SCI_MARKERDELETEALL, -1L);
        SendScintilla(SCI_CLEARALL);
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(joined.size()), joined.data());
    }
    undo_.clear();
    new_group_ = true;
    block_ = {};
    extending_ = dragging_block_ = false;
    execution_line_ = 0;
    match_line_ = 0;
    // Column 0 means that a bookmark is not set, as real columns start at 1.
    bookmark_columns_.fill(0);
    set_caret({1, 1});
    setFirstVisibleLine(0);
    SendScintilla(SCI_SETXOFFSET, 0L);
    validate();
    if (OnChange) OnChange();
}

std::string TMyEdit::Text() const {
    auto* self = const_cast<TMyEdit*>(this);
    const long length = self->SendScintilla(SCI_GETLENGTH);
    if (length == 0) return {};
    const auto* bytes =
        reinterpret_cast<const char*>(self->SendScintilla(SCI_GETRANGEPOINTER, 0L, length));
    return std::string(bytes, size_t(length));
}

// Gives false, with text and file name untouched, when the file is missing or cannot be opened.
bool TMyEdit::LoadFromFile(const QString& path) {
    QFile in(path);
    if (!in.exists() || !in.open(QIODevice::ReadOnly)) return false;
    QByteArray bytes = in.readAll();
    // The text ends at the first zero byte.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    file_name_ = path;
    SetText(bytes.toStdString());
    modified_ = false;
    return true;
}

bool TMyEdit::SaveToFile(const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed save
    // leaves the old file as it was. File name and modified flag change after success alone.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    const std::string text = Text();
    if (out.write(text.data(), qint64(text.size())) != qint64(text.size()) || !out.commit())
        return false;
    file_name_ = path;
    modified_ = false;
    return true;
}

// The inverse of set_caret: the offset within the line, plus 1, plus the virtual space beyond its
// end.
void TMyEdit::GetCursorPos(int& column, int& line_number) const {
    auto* self = const_cast<TMyEdit*>(this);
    const long pos = self->SendScintilla(SCI_GETCURRENTPOS);
    const long l = self->SendScintilla(SCI_LINEFROMPOSITION, pos);
    line_number = int(l) + 1;
    column = int(pos - self->SendScintilla(SCI_POSITIONFROMLINE, l)) + 1 +
             int(self->SendScintilla(SCI_GETSELECTIONNCARETVIRTUALSPACE, 0L));
}

void TMyEdit::SetCursorPos(int column, int line_number) {
    set_caret({column, line_number});
    validate();
}

bool TMyEdit::GetInsertMode() const {
    return !overwriteMode();
}

void TMyEdit::SetInsertMode(bool insert) {
    setOverwriteMode(!insert);
}

// Describes line n for callers outside the lexer and gives false, leaving out untouched, for a
// line that does not exist.
bool TMyEdit::GetLine(int n, TEdLine& out) const {
    if (n < 1 || n > lines()) return false;
    auto* self = const_cast<TMyEdit*>(this);
    // The comment state of the lines above is what their colouring left.
    self->SendScintilla(SCI_COLOURISE, 0L,
                        long(self->SendScintilla(SCI_GETLINEENDPOSITION, n - 1)));
    out.text = GetLineText(n);
    ScanLine(out.text, colours_, out.scan);
    // Line n has index n - 1, so n - 2 is the line above it. The test for being inside a comment
    // matches the one in styleText.
    const bool carry = n > 1 && (self->SendScintilla(SCI_GETLINESTATE, n - 2) & 1);
    out.inside_comment = carry && out.scan.first_closing_brace == 0;
    out.breakpoint = HasBreakpoint(n);
    return true;
}

bool TMyEdit::HasBreakpoint(int n) const {
    if (n < 1 || n > lines()) return false;
    return (const_cast<TMyEdit*>(this)->markersAtLine(n - 1) >> kMarkerBreakCircle) & 1;
}

// The circle and the line background are set and removed as a pair; HasBreakpoint looks at the
// circle alone. The line is then restyled, because styleText chooses its text colours by the
// marker.
void TMyEdit::SetBreakpoint(int n, bool state) {
    if (n < 1 || n > lines()) return;
    if (state) {
        markerAdd(n - 1, kMarkerBreakCircle);
        markerAdd(n - 1, kMarkerBreakLine);
    } else {
        markerDelete(n - 1, kMarkerBreakCircle);
        markerDelete(n - 1, kMarkerBreakLine);
    }
    restyle_line(n);
}

void TMyEdit::restyle_line(int n) {
    if (n < 1 || n > lines()) return;
    recolor(position_of(1, n), position_of(LineLength(n) + 1, n));
}

// Moves the caret to the line, then the marker. The old line is restyled after its marker is gone
// and the new one after its marker is set; an old number of 0, for none, is ignored by
// restyle_line.
bool TMyEdit::ShowExecutionLine(int n) {
    if (n < 1 || n > lines()) return false;
    SetCursorPos(1, n);
    markerDeleteAll(kMarkerExecution);
    restyle_line(execution_line_);
    markerAdd(n - 1, kMarkerExecution);
    execution_line_ = n;
    restyle_line(n);
    return true;
}

// Gives the block's ends in text order, whichever way it was marked, and leaves the arguments
// unset when there is none. GetBlockAnchor gives the raw starting point instead.
bool TMyEdit::GetBlock(int& start_column, int& start_line, int& end_column, int& end_line) const {
    if (!block_.exists()) return false;
    TEdPos start, stop;
    block_.normalised(lines(), start, stop);
    start_column = start.column;
    start_line = start.line;
    end_column = stop.column;
    end_line = stop.line;
    return true;
}

void TMyEdit::GetBlockAnchor(int& column, int& line_number) const {
    column = block_.anchor.column;
    line_number = block_.anchor.line;
}

// Stores the ends as given, in either order; they are put in order where they are used.
void TMyEdit::SetBlock(int anchor_column, int anchor_line, int end_column, int end_line) {
    block_.anchor = {anchor_column, anchor_line};
    block_.end = {end_column, end_line};
    block_.hidden = false;
    paint_block();
}

void TMyEdit::HideBlock(bool hidden) {
    block_.hidden = hidden;
    paint_block();
}

std::string TMyEdit::GetBlockText() const {
    if (!block_.exists()) return {};
    TEdPos start, stop;
    block_.normalised(lines(), start, stop);
    std::string out;
    for (int line_number = start.line; line_number <= stop.line; ++line_number) {
        const std::string text = GetLineText(line_number);
        // The start column cuts the first line and the end column, itself excluded, the last:
        // columns 3 to 3 over the lines "abcd" and "efgh" give "cd", a line break and "ef".
        // Columns beyond a line's text add no blanks.
        const size_t from = line_number == start.line ? size_t(start.column - 1) : 0;
        if (line_number < stop.line) {
            if (from < text.size()) out.append(text, from);
            out += "\r\n";
        } else {
            const size_t to = std::min(text.size(), size_t(stop.column - 1));
            if (from < to) out.append(text, from, to - from);
        }
    }
    return out;
}

// Reads up to two numbers from the 10 characters at the caret, -1 standing for one not found:
// "12,345" gives 12 and 345. A caret inside a number starts there, and a minus sign is just a
// separator.
void TMyEdit::GetNumbersAtCursor(int& first, int& second) const {
    first = second = -1;
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    const std::string text = GetLineText(line_number);
    const size_t from = size_t(column - 1);
    const size_t to = std::min(text.size(), from + 10);
    int* targets[] = {&first, &second};
    size_t found = 0;
    int64_t value = -1;
    // The index runs one step past the window, where no character counts as a digit, so a number
    // that touches the end is still stored.
    for (size_t i = from; i <= to && found < 2; ++i) {
        const bool digit = i < to && std::isdigit(static_cast<unsigned char>(text[i]));
        if (digit) {
            value = (value < 0 ? 0 : value) * 10 + (text[i] - '0');
            // Ten digits can exceed 32 bits, so the value is summed in 64 bits and capped:
            // 9999999999 becomes 2147483647.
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

// A caret directly behind a word still finds it: in "foo bar" column 4 gives "foo" with start
// column 1. The start is 0 when there is no word.
std::string TMyEdit::WordAtCaret(int& start_column) const {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    const std::string text = GetLineText(line_number);
    size_t begin = 0, end = 0;
    word_bounds(text, size_t(column - 1), begin, end);
    start_column = end > begin ? int(begin) + 1 : 0;
    return text.substr(begin, end - begin);
}

// Deletion and insertion are linked as parts of one change, so that one undo takes back both. A
// length of 0 makes it a plain insertion.
void TMyEdit::replace_range(int line_number, int column, int length, const std::string& text) {
    {
        const TChange change(*this);
        ed_delete_text(column, line_number, length, part());
        ed_insert_text(column, line_number, text, part());
    }
    SetCursorPos(column + int(text.size()), line_number);
}

void TMyEdit::CodeInsight() {
    int start = 0;
    const std::string word = WordAtCaret(start);
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    const int pos = position_of(column, line_number);
    // A caret in virtual space has no text position of its own, so the columns past the line's end
    // are added as character widths. The list opens one line height below the caret's line.
    const int x = int(SendScintilla(SCI_POINTXFROMPOSITION, 0L, long(pos))) +
                  std::max(column - 1 - LineLength(line_number), 0) * CharWidth();
    const int y = int(SendScintilla(SCI_POINTYFROMPOSITION, 0L, long(pos))) + LineHeight();
    TInsightForm& form = insight_form(parentWidget());
    // Raised just while the list is shown; an empty reply leaves the text alone.
    insight_list_open = true;
    const QString reply =
        form.ShowInsight(prompts_, viewport()->mapToGlobal(QPoint(x, y)),
                         QString::fromLatin1(word.data(), qsizetype(word.size())));
    insight_list_open = false;
    if (reply.isEmpty()) return;
    const std::string text = reply.toLatin1().toStdString();
    // The whole word gives way to the answer.
    replace_range(line_number, start > 0 ? start : column, start > 0 ? int(word.size()) : 0, text);
}

// The bookmark number, 0 to 9, is also its marker number. Deleting the marker everywhere first
// keeps a bookmark on one line. The marker moves with its line as text changes, while the column
// stays as stored.
void TMyEdit::SetBookmark(int n) {
    markerDeleteAll(n);
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    markerAdd(line_number - 1, n);
    bookmark_columns_[size_t(n)] = column;
}

int TMyEdit::BookmarkLine(int n) const {
    if (bookmark_columns_[size_t(n)] == 0) return 0;
    // SCI_MARKERNEXT gives -1 when the marker is gone, which the added 1 turns into 0, the answer
    // for an unset bookmark.
    return int(const_cast<TMyEdit*>(this)->SendScintilla(SCI_MARKERNEXT, 0L, 1L << n)) + 1;
}

void TMyEdit::GotoBookmark(int n) {
    const int line_number = BookmarkLine(n);
    if (line_number > 0) SetCursorPos(bookmark_columns_[size_t(n)], line_number);
}

// The previous match is cleared before the line is checked, so a line number such as 0 simply
// removes the highlight. A negative length marks the whole line.
void TMyEdit::ShowSearchMatch(int line_number, int column, int length) {
    SendScintilla(SCI_SETINDICATORCURRENT, kIndicatorMatch);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0L, SendScintilla(SCI_GETLENGTH));
    match_line_ = line_number;
    if (line_number < 1 || line_number > lines()) {
        match_line_ = 0;
        return;
    }
    const int from = position_of(length < 0 ? 1 : column, line_number);
    const int size = length < 0 ? LineLength(line_number) : length;
    SendScintilla(SCI_INDICATORFILLRANGE, from, size);
}

// The cell's column counts from 1, while word_bounds wants an index from 0. No word there gives an
// empty hint, which show_hover_hint does not display.
std::string TMyEdit::HoverHintAt(const TEdPos& cell) const {
    const std::string text = GetLineText(cell.line);
    size_t begin = 0, end = 0;
    word_bounds(text, size_t(std::max(cell.column - 1, 0)), begin, end);
    if (end <= begin) return {};
    return hover_hint(text.substr(begin, end - begin));
}

// Runs when the hover timer expires, on the cell and pointer position stored by then. The old hint
// is hidden first, so it does not linger when the new place has none.
void TMyEdit::show_hover_hint() {
    QToolTip::hideText();
    const std::string hint = HoverHintAt(hover_cell_);
    if (!hint.empty())
        QToolTip::showText(viewport()->mapToGlobal(pointer_), QString::fromLatin1(hint.c_str()),
                           this);
}

} // namespace kelm
