// The SAIL source editor control: one per module page of the SAIL editor window. QScintilla keeps
// the text and draws it; this control owns everything else: the SAIL colouring (the line
// scanner's tokens and the brace comments that run across lines), the caret (which may stand
// beyond the end of its line), the marked block (kept apart from the caret, so it can persist and
// be hidden), the block-editor keys (the Ctrl+K and Ctrl+Q two-key commands, smart tab and
// indentation), the mouse, its own undo records, bookmarks, breakpoints in the gutter, the
// debugger's execution line, the search and replace commands and the code insight list. Every
// change of the text goes through four elementary changes that record their undo; the document is
// read-only to anything else. Positions are 1-based (column, line); a block's end column is
// exclusive. Text is kept as bytes, one character each.
#pragma once

#include "sail/ide/edit_undo.h"
#include "sail/ide/syntax_scan.h"

#include <Qsci/qsciscintilla.h>
#include <array>
#include <functional>

class QsciLexerCustom;
class QTimer;

namespace kelm {

class TEditorPrompts;
class TSailLexer;

// What the editor knows of one line: its text, the scan, the comment state and the breakpoint.
struct TEdLine {
    std::string text;
    TLineScan scan;
    bool inside_comment = false;
    bool breakpoint = false;
};

class TMyEdit : public QsciScintilla {
public:
    explicit TMyEdit(QWidget* parent, TEditorPrompts& prompts);
    ~TMyEdit() override;

    // Replaces the text: split into lines at CR, LF, CR LF or LF CR, tabs expanded to the next
    // stop of 8, caret and scroll to the start.
    void SetText(const std::string& text);
    // The lines joined by CR LF, no break after the last.
    std::string Text() const;
    bool LoadFromFile(const QString& path);
    bool SaveToFile(const QString& path);
    // Inserts at the caret (the paste algorithm): the caret goes behind the text, which becomes
    // the block (shown only with persistent blocks).
    void InsertText(const QString& text);
    void GetCursorPos(int& column, int& line_number) const;
    void SetCursorPos(int column, int line_number);
    QString GetFileName() const { return file_name_; }
    void SetFileName(const QString& name) { file_name_ = name; }
    bool GetModified() const { return modified_; }
    // The text counts as unchanged (after it was loaded or saved).
    void ClearModified() { modified_ = false; }
    bool GetInsertMode() const;
    void SetInsertMode(bool insert);
    int GetLineCount() const { return lines(); }
    int LineLength(int n) const;
    // Line n (1-based); false when n is out of range.
    bool GetLine(int n, TEdLine& out) const;
    std::string GetLineText(int n) const;
    bool HasBreakpoint(int n) const;
    void SetBreakpoint(int n, bool state);
    bool ShowExecutionLine(int n);
    int ExecutionLine() const { return execution_line_; }
    std::string GetBlockText() const;
    // The normalised block; false when there is none.
    bool GetBlock(int& start_column, int& start_line, int& end_column, int& end_line) const;
    // Anchor and end, shown.
    void SetBlock(int anchor_column, int anchor_line, int end_column, int end_line);
    const TEdBlock& Block() const { return block_; }
    // Row n is shown marked to its right edge (the block runs through it).
    bool RowMarkedWhole(int n) const;
    void GetBlockAnchor(int& column, int& line_number) const;
    void HideBlock(bool hidden);
    // Moves the block to the position (Ctrl+K V, a dropped block); one undo step.
    void MoveBlock(int column, int line_number);
    // Copies the block to the caret (Ctrl+K C).
    void CopyBlockToCaret();
    // The block in upper or lower case; one undo step.
    void ChangeBlockCase(bool upper);
    const std::vector<TUndoInfo>& UndoList() const { return undo_; }
    // Up to two unsigned numbers between the caret and 10 columns on; -1 for each missing.
    void GetNumbersAtCursor(int& first, int& second) const;
    void SetEditorFont(const QFont& font);
    void SetColours(const TColourTable& table);
    const TColourTable& Colours() const { return colours_; }

    // The menu's and the keys' undo: it also tells when the undo list ran empty.
    void Undo(); // NOLINT(bugprone-virtual-near-miss): the name the window and its menu call
    void CutBlock();
    void CopyBlock();
    void PasteClipboard();
    void DeleteBlock();
    void SelectAll();
    void IndentBlock(int n);
    void DeleteLine();
    void DeleteWordRight();
    // The character at the caret, or the next line joined when the caret is at or past the end.
    void DeleteAtCaret();
    // The word at the caret (letters, digits, "_" and characters above 128) and its start column
    // (0 when the caret is on none).
    std::string WordAtCaret(int& start_column) const;

    void FindDialog();
    bool SearchAgain();
    void ReplaceDialog();
    bool AskFindOptions();
    bool StartSearch();
    // The search match shown: line, start column, length (-1 the whole line); hidden when
    // line is 0.
    void ShowSearchMatch(int line_number, int column, int length);
    int SearchMatchLine() const { return match_line_; }

    void SetBookmark(int n);
    // The bookmark's line, 0 when unset.
    int BookmarkLine(int n) const;
    void GotoBookmark(int n);

    // Code insight (Ctrl+Space): the word at the caret goes to the list; its answer replaces
    // the word.
    void CodeInsight();

    bool PersistentBlocks = true;
    bool OverwriteBlocks = true;
    bool GroupUndo = true;

    std::function<void(TMyEdit& edit, int line_number, bool state)> OnBreakPointChanged;
    std::function<void()> OnChange, OnCursorMove, OnInsertStateChange, OnAllChangesRemoved;

    // The gutter is this wide; the text starts 3 pixels right of it.
    static constexpr int kGutterWidth = 50;
    int LineHeight() const;

    // The character cell under a point of the viewport, rounded to the nearest column.
    TEdPos CellAt(const QPoint& at) const;
    int CharWidth() const;
    // The hover hint for the word in the cell: the value of the constant or variable it names,
    // empty for any other word.
    std::string HoverHintAt(const TEdPos& cell) const;
    int PageLines() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Tab is the control's own key (smart tab), never a focus move.
    bool focusNextPrevChild(bool next) override;

private:
    friend class TSailLexer;
    friend class TChange;
    friend class TWritable;
    bool prefix_command(int key);
    bool control_command(int key);
    bool movement_key(int key, Qt::KeyboardModifiers mods);
    void type_char(char c);
    void enter_key();
    void smart_tab();
    void backspace();
    void word_left();
    void word_right();
    void apply_shift_selection(bool shift);
    void apply_colours();
    void update_markers_colours();
    int position_of(int column, int line_number) const;
    // The caret set and kept in view, the block end kept within its line, and the moves told.
    void validate();
    void paint_block();
    void auto_scroll();
    void set_caret(const TEdPos& at);
    // The line coloured again (after its marks changed).
    void restyle_line(int n);
    void show_hover_hint();
    void replace_range(int line_number, int column, int length, const std::string& text);

    // The elementary changes; each records its undo as `link` asks.
    void ed_insert_line(int after, const std::string& text, TUndoLink link);
    void ed_delete_line(int n, TUndoLink link);
    void ed_insert_text(int column, int line_number, const std::string& text, TUndoLink link);
    void ed_delete_text(int column, int line_number, int count, TUndoLink link);
    void record(TUndoInfo info, TUndoLink link);
    void insert_bytes(long position, const std::string& bytes);
    void changed();
    // The link a change inside a command asks for.
    TUndoLink part() const { return change_depth_ > 0 ? TUndoLink::Part : TUndoLink::Alone; }

    TEditorPrompts& prompts_;
    TSailLexer* lexer_ = nullptr;
    QString file_name_;
    TColourTable colours_;
    QFont font_;
    int prefix_ = 0; // 0, Qt::Key_K or Qt::Key_Q after Ctrl
    int execution_line_ = 0;
    int match_line_ = 0;
    bool modified_ = false;
    TEdBlock block_;
    TEdPos previous_caret_;
    bool extending_ = false;
    bool dragging_block_ = false;
    bool block_painted_ = false;
    std::vector<TUndoInfo> undo_;
    bool new_group_ = true;
    // Open commands and where their records start.
    int change_depth_ = 0;
    size_t change_start_ = 0;
    int writable_depth_ = 0;
    std::array<int, 10> bookmark_columns_{};
    QTimer* auto_scroll_ = nullptr;
    QTimer* hover_timer_ = nullptr;
    TEdPos hover_cell_;
    QPoint pointer_;
};

// Lets the control's own changes into the document, which is read-only to everything else.
class TWritable {
public:
    explicit TWritable(TMyEdit& edit) : edit_(edit) {
        if (edit_.writable_depth_++ == 0)
            edit_.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0L);
    }
    ~TWritable() {
        if (--edit_.writable_depth_ == 0)
            edit_.SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1L);
    }
    TWritable(const TWritable&) = delete;
    TWritable& operator=(const TWritable&) = delete;

private:
    TMyEdit& edit_;
};

// One command's changes: steps of a compound change, the last marked as such; a single change
// stands alone.
class TChange {
public:
    explicit TChange(TMyEdit& edit) : edit_(edit) {
        if (edit_.change_depth_++ == 0) edit_.change_start_ = edit_.undo_.size();
    }
    ~TChange() {
        if (--edit_.change_depth_ > 0) return;
        const size_t made = edit_.undo_.size() - edit_.change_start_;
        if (made == 1) edit_.undo_.back().link = kUndoAlone;
        if (made > 1) edit_.undo_.back().link = kUndoLastStep;
    }
    TChange(const TChange&) = delete;
    TChange& operator=(const TChange&) = delete;

private:
    TMyEdit& edit_;
};

// Letters, digits, "_" and the characters above 127.
bool edit_word_char(unsigned char c);
// Without the trailing characters below code 33.
std::string trim_right(std::string s);
// The column of the first non-blank character, 0 for a blank line.
int first_non_blank(const std::string& s);

// Splits text into lines as the editor does: CR, LF, CR LF and LF CR each end one line; a text
// that ends with a break gives a last, empty line. Tabs become blanks up to the next stop of 8.
std::vector<std::string> split_source_lines(std::string_view text, bool expand_tabs);

} // namespace kelm
