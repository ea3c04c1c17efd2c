// The SAIL source editor control: one per module page of the SAIL editor window. QScintilla keeps
// the text, the caret, undo and the drawing; this control adds the SAIL colouring (the line
// scanner's tokens and the brace comments that run across lines), the block-editor keys (the
// Ctrl+K and Ctrl+Q two-key commands, smart tab and indentation), bookmarks, breakpoints in the
// gutter, the debugger's execution line, the search and replace commands and the code insight
// list. Positions are 1-based (column, line); a block's end column is exclusive. Text is kept as
// bytes, one character each.
#pragma once

#include "sail/ide/syntax_scan.h"

#include <Qsci/qsciscintilla.h>
#include <functional>

class QsciLexerCustom;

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
    void GetCursorPos(int& column, int& line) const;
    void SetCursorPos(int column, int line);
    QString GetFileName() const { return file_name_; }
    void SetFileName(const QString& name) { file_name_ = name; }
    bool GetModified() const { return isModified(); }
    bool GetInsertMode() const;
    void SetInsertMode(bool insert);
    int GetLineCount() const { return lines(); }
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
    void SetBlock(int anchor_column, int anchor_line, int end_column, int end_line);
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
    void ShowSearchMatch(int line, int column, int length);
    int SearchMatchLine() const { return match_line_; }

    void SetBookmark(int n);
    void GotoBookmark(int n);

    // Code insight (Ctrl+Space): the word at the caret goes to the list; its answer replaces
    // the word.
    void CodeInsight();

    bool PersistentBlocks = true;
    bool OverwriteBlocks = true;
    bool GroupUndo = true;

    std::function<void(TMyEdit& edit, int line, bool state)> OnBreakPointChanged;
    std::function<void()> OnChange, OnCursorMove, OnInsertStateChange, OnAllChangesRemoved;

    // The gutter is this wide; the text starts 3 pixels right of it.
    static constexpr int kGutterWidth = 50;
    int LineHeight() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class TSailLexer;
    bool prefix_command(int key);
    bool control_command(int key);
    void enter_key();
    void smart_tab();
    bool backspace_unindent();
    void apply_colours();
    void update_markers_colours();
    int position_of(int column, int line) const;
    void text_changed();
    // The word at a document position.
    std::string word_at(int position) const;
    void replace_range(int line, int column, int length, const std::string& text);

    TEditorPrompts& prompts_;
    TSailLexer* lexer_ = nullptr;
    QString file_name_;
    TColourTable colours_;
    QFont font_;
    int prefix_ = 0; // 0, Qt::Key_K or Qt::Key_Q after Ctrl
    int execution_line_ = 0;
    int match_line_ = 0;
    bool loading_ = false;
};

// Splits text into lines as the editor does: CR, LF, CR LF and LF CR each end one line; a text
// that ends with a break gives a last, empty line. Tabs become blanks up to the next stop of 8.
std::vector<std::string> split_source_lines(std::string_view text, bool expand_tabs);

} // namespace kelm
