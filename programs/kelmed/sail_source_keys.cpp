// The SAIL source editor control's keyboard, mouse and editing commands.
#include "programs/kelmed/sail_source_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kelm {

// Runs after the caret has moved and relies on previous_caret_, which the key and mouse handlers
// record before the move. The first shifted move starts a block at the old caret; later ones only
// move the block's end until a call without shift clears extending_.
void TMyEdit::apply_shift_selection(bool shift) {
    if (!shift) {
        extending_ = false;
        return;
    }
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    block_.hidden = false;
    if (!extending_) {
        extending_ = true;
        // With PersistentBlocks, a caret resting on one edge of the block extends that block
        // instead of starting a new one. At the anchor the edges swap first: with anchor column 3
        // and end column 8, Shift+Left from 3 makes the anchor 8 and the end 2, so the block grows
        // to the left.
        if (PersistentBlocks && previous_caret_ == block_.anchor) {
            block_.anchor = block_.end;
        } else if (!(PersistentBlocks && previous_caret_ == block_.end)) {
            block_.anchor = previous_caret_;
        }
    }
    block_.end = {column, line_number};
}

// Inserts text at the caret, splitting the current line where the text has several parts. With
// parts "ab" and "cd" at column 3 of "wxyz", the lines become "wxab" and "cdyz", and the caret
// ends at column 3 of the second.
void TMyEdit::InsertText(const QString& text) {
    if (text.isEmpty()) return;
    std::string bytes = text.toLatin1().toStdString();
    std::erase(bytes, '\0');
    const std::vector<std::string> parts = split_source_lines(bytes, false);
    new_group_ = true;
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    const TEdPos start{column, line_number};
    TEdPos end;
    {
        const TChange change(*this);
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            // At column 1 the part becomes a whole line above the current one, so no cut is
            // needed. After the first cut the column is 1, so the remaining parts come this way
            // too.
            if (column == 1) {
                ed_insert_line(line_number - 1, parts[i], part());
            } else {
                // The line is cut at the caret; the rest goes below the pasted line.
                const std::string current = GetLineText(line_number);
                // A caret beyond the end of the line has nothing to its right, so the rest is
                // empty; substr would throw for a start past the end.
                const std::string rest =
                    size_t(column - 1) < current.size() ? current.substr(size_t(column - 1)) : "";
                ed_delete_text(column, line_number, int(rest.size()), part());
                ed_insert_text(column, line_number, parts[i], part());
                ed_insert_line(line_number, rest, part());
                column = 1;
            }
            ++line_number;
        }
        // The last part has no line break after it, so it goes in front of whatever text now
        // stands at the caret.
        const std::string& last = parts.back();
        ed_insert_text(column, line_number, last, part());
        end = {column + int(last.size()), line_number};
    }
    // With PersistentBlocks the inserted text becomes the block; otherwise the block collapses to
    // an empty one behind it.
    block_.anchor = PersistentBlocks ? start : end;
    block_.end = end;
    block_.hidden = false;
    SetCursorPos(end.column, end.line);
}

void TMyEdit::CopyBlock() {
    if (block_.exists())
        QApplication::clipboard()->setText(QString::fromLatin1(GetBlockText().c_str()));
}

void TMyEdit::CutBlock() {
    if (!block_.exists()) return;
    CopyBlock();
    DeleteBlock();
}

void TMyEdit::PasteClipboard() {
    const QString text = QApplication::clipboard()->text();
    // An empty clipboard has to return before the block is deleted, or the paste would remove the
    // block and put nothing in its place.
    if (text.isEmpty()) return;
    if (OverwriteBlocks && block_.active()) DeleteBlock();
    InsertText(text);
}

// Removes the block's text and leaves the caret and both block edges at its start. Callers that
// hold a caret position must read it again afterwards, as type_char does.
void TMyEdit::DeleteBlock() {
    if (!block_.active()) return;
    TEdPos start, stop;
    block_.normalised(lines(), start, stop);
    {
        const TChange change(*this);
        if (start.line == stop.line) {
            ed_delete_text(start.column, start.line, stop.column - start.column, part());
        } else {
            // A block over several lines is cleared from the bottom up, so the numbers of the
            // lines still to be handled don't shift. The stop column is exclusive, hence one
            // character fewer than its number.
            ed_delete_text(1, stop.line, stop.column - 1, part());
            for (int line_number = stop.line - 1; line_number > start.line; --line_number)
                ed_delete_line(line_number, part());
            ed_delete_text(start.column, start.line, LineLength(start.line) - start.column + 1,
                           part());
            const std::string rest = GetLineText(start.line + 1);
            ed_delete_line(start.line + 1, part());
            ed_insert_text(start.column, start.line, rest, part());
        }
    }
    block_.anchor = block_.end = start;
    SetCursorPos(start.column, start.line);
}

void TMyEdit::SelectAll() {
    block_.anchor = {1, 1};
    // The end column is exclusive, so it lies one past the last character. The caret itself stays
    // where it is.
    block_.end = {LineLength(lines()) + 1, lines()};
    block_.hidden = false;
    paint_block();
}

// Shifts the block's lines right by n blanks, or left by -n when n is negative. Whole lines move,
// even where the block starts or ends inside one.
void TMyEdit::IndentBlock(int n) {
    if (!block_.exists()) return;
    TEdPos start, stop;
    block_.normalised(lines(), start, stop);
    const int last = stop.line > start.line && stop.column <= 1 ? stop.line - 1 : stop.line;
    {
        const TChange change(*this);
        for (int line_number = start.line; line_number <= last; ++line_number) {
            if (n > 0) {
                // Empty lines stay empty rather than gaining trailing blanks.
                if (LineLength(line_number) > 0)
                    ed_insert_text(1, line_number, std::string(size_t(n), ' '), part());
            } else {
                const int indent = first_non_blank(GetLineText(line_number)) - 1;
                // Only leading blanks may go, so the count is capped by the indentation: a line
                // with one leading blank loses one for n = -2. The inner max keeps the count from
                // going negative when first_non_blank gives 0.
                ed_delete_text(1, line_number, std::min(-n, std::max(indent, 0)), part());
            }
        }
    }
    new_group_ = true;
    validate();
}

// Moves the block's text to a position given in the coordinates before the move. The target is
// first converted to where it will lie once the block is deleted, then the text is deleted and
// inserted there.
void TMyEdit::MoveBlock(int column, int line_number) {
    if (!block_.active()) return;
    TEdPos start, stop;
    block_.normalised(lines(), start, stop);
    TEdPos target{column, line_number};
    // A target inside the block moves no text; it only collapses the block there. A plain click
    // inside a block ends up here, through mouseReleaseEvent.
    if (block_.contains(target, lines())) {
        block_.anchor = block_.end = target;
        SetCursorPos(column, line_number);
        return;
    }
    // Where the target lies once the block has gone.
    const bool several = stop.line > start.line;
    if ((several && target.line == stop.line) ||
        (!several && target.line == stop.line && target.column >= stop.column))
        target.column += start.column - stop.column;
    if (target.line >= stop.line && several) target.line -= stop.line - start.line;
    // The text must be read before DeleteBlock, which collapses the block.
    const std::string text = GetBlockText();
    DeleteBlock();
    SetCursorPos(target.column, target.line);
    InsertText(QString::fromLatin1(text.data(), qsizetype(text.size())));
    // InsertText asks for a new undo group, so the deletion and the insertion are joined here into
    // one step.
    join_undo_groups(undo_);
}

void TMyEdit::CopyBlockToCaret() {
    if (!block_.active()) return;
    // The text is taken before InsertText, which resets the block to the new copy or to an empty
    // position.
    const std::string text = GetBlockText();
    InsertText(QString::fromLatin1(text.data(), qsizetype(text.size())));
}

// Replaces the block by its converted text through DeleteBlock and InsertText. InsertText sets the
// block edges, so with PersistentBlocks the converted text stays marked and a second command can
// follow on it.
void TMyEdit::ChangeBlockCase(bool upper) {
    if (!block_.active()) return;
    TEdPos start, stop;
    block_.normalised(lines(), start, stop);
    const QString text = QString::fromLatin1(GetBlockText().c_str());
    DeleteBlock();
    SetCursorPos(start.column, start.line);
    InsertText(upper ? text.toUpper() : text.toLower());
    join_undo_groups(undo_);
}

void TMyEdit::DeleteLine() {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    ed_delete_line(line_number, TUndoLink::Alone);
    // The line number is unchanged, so the caret lands on the line that moved up into the deleted
    // one's place.
    SetCursorPos(1, line_number);
}

// Deletes the block when OverwriteBlocks is set and one is active, otherwise the character at the
// caret. Behind the end of the text the next line is pulled up, and on the last line nothing is
// deleted.
void TMyEdit::DeleteAtCaret() {
    if (OverwriteBlocks && block_.active()) {
        DeleteBlock();
        return;
    }
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    if (column <= LineLength(line_number)) {
        ed_delete_text(column, line_number, 1, TUndoLink::Alone);
    } else if (line_number < lines()) {
        // The next line joins this one at the caret.
        const TChange change(*this);
        const std::string next = GetLineText(line_number + 1);
        ed_delete_line(line_number + 1, part());
        ed_insert_text(column, line_number, next, part());
    }
    validate();
}

// Deletes the run of like characters that starts at the caret: blanks, word characters or others.
// On "foo  bar" at column 1 the first call removes "foo" and the next one the two blanks.
void TMyEdit::DeleteWordRight() {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    const std::string text = GetLineText(line_number);
    const auto at = size_t(column - 1);
    // At or beyond the end of the line there is no word, so the work goes to DeleteAtCaret, which
    // joins the next line or deletes an active block under OverwriteBlocks.
    if (at >= text.size()) {
        DeleteAtCaret();
        return;
    }
    size_t end = at;
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == ' ') {
        while (end < text.size() && text[end] == ' ')
            ++end;
    } else if (edit_word_char(c)) {
        while (end < text.size() && edit_word_char(static_cast<unsigned char>(text[end])))
            ++end;
    } else {
        // This run stops only at a word character.
        while (end < text.size() && !edit_word_char(static_cast<unsigned char>(text[end])))
            ++end;
    }
    ed_delete_text(column, line_number, int(end - at), TUndoLink::Alone);
    validate();
}

void TMyEdit::type_char(char c) {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    if (line_number < 1 || line_number > lines()) return;
    if (OverwriteBlocks && block_.active()) {
        DeleteBlock();
        // DeleteBlock moved the caret to the block's start, so the position read earlier no longer
        // holds.
        GetCursorPos(column, line_number);
    }
    const std::string text(1, c);
    if (GetInsertMode()) {
        ed_insert_text(column, line_number, text, TUndoLink::Alone);
    } else {
        // Overwriting takes two edits, so both are made within one TChange, while a plain
        // insertion stands alone.
        const TChange change(*this);
        ed_delete_text(column, line_number, 1, part());
        ed_insert_text(column, line_number, text, part());
    }
    SetCursorPos(column + 1, line_number);
}

// Splits the line at the caret and indents the new line like the current one. With "    abcdef"
// and the caret at column 8, the lines become "    abc" and "    def", with the caret at column 5
// of the second.
void TMyEdit::enter_key() {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    if (line_number < 1 || line_number > lines()) return;
    const std::string text = GetLineText(line_number);
    // The minimum matters when the caret is inside the indentation. At column 3 of "    abc" the
    // rest already holds two blanks, so only two are added and the indentation stays at four.
    const int indent = std::min(first_non_blank(text), column);
    if (GetInsertMode()) {
        const TChange change(*this);
        const size_t cut = std::min(size_t(column - 1), text.size());
        const std::string rest = text.substr(cut);
        ed_delete_text(int(cut) + 1, line_number, int(rest.size()), part());
        const std::string head = text.substr(0, cut);
        // Blanks left at the end of the upper line are cut off, so a split within the indentation
        // leaves that line empty.
        const size_t kept = trim_right(head).size();
        ed_delete_text(int(kept) + 1, line_number, int(head.size() - kept), part());
        ed_insert_line(line_number, std::string(size_t(std::max(indent - 1, 0)), ' ') + rest,
                       part());
    }
    // In overwrite mode the text is untouched and only this caret move takes place.
    SetCursorPos(std::max(indent, 1), line_number + 1);
}

// Moves the caret to a position suggested by the lines above. In overwrite mode it goes to the
// next multiple of 8 instead, 5 to 8 and 8 to 16, without changing the text.
void TMyEdit::smart_tab() {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    if (!GetInsertMode()) {
        SetCursorPos(column - column % 8 + 8, line_number);
        return;
    }
    for (int above = line_number - 1; above >= 1; --above) {
        const std::string text = GetLineText(above);
        // Lines too short to reach the caret's column are skipped; the first one long enough
        // decides, and the search ends there even if it gives no target to the right.
        if (int(text.size()) < column) continue;
        const int first = first_non_blank(text);
        int target = 0;
        if (first > column) {
            target = first;
        } else {
            // From within the text, the target is the start of the next word in the line above.
            // Above "if  x" the caret at column 1 finds the blank at index 2 and the word at index
            // 4, so the target is column 5. Without a further word it is one past the line's end.
            const size_t blank = text.find(' ', size_t(column - 1));
            const size_t next =
                blank == std::string::npos ? std::string::npos : text.find_first_not_of(' ', blank);
            target = next == std::string::npos ? int(text.size()) + 1 : int(next) + 1;
        }
        if (target > column) {
            // Blanks in the line are inserted; beyond its end the caret only moves.
            if (column <= LineLength(line_number))
                ed_insert_text(column, line_number, std::string(size_t(target - column), ' '),
                               TUndoLink::Alone);
            SetCursorPos(target, line_number);
        }
        return;
    }
}

// Deletes an active block whatever OverwriteBlocks says. Otherwise it joins lines at column 1,
// steps back an indentation level in front of the first character, or removes the one character to
// the left.
void TMyEdit::backspace() {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    if (line_number < 1 || line_number > lines()) return;
    if (block_.active()) {
        DeleteBlock();
        return;
    }
    const std::string text = GetLineText(line_number);
    if (column == 1) {
        if (line_number == 1) return;
        // The length is taken before the join, because it marks the seam where the caret has to
        // end up.
        const int end = LineLength(line_number - 1) + 1;
        {
            const TChange change(*this);
            ed_delete_line(line_number, part());
            ed_insert_text(end, line_number - 1, text, part());
        }
        SetCursorPos(end, line_number - 1);
        return;
    }
    // Holds only when the caret stands on the first non-blank character of the line. At column 9,
    // with lines above starting at 9 and then 5, the line that starts at 9 is passed over and the
    // four blanks from column 5 to 8 go.
    if (column <= int(text.size()) && text[size_t(column - 1)] != ' ' &&
        first_non_blank(text) == column) {
        // Back to the indentation of the nearest line above that starts further left.
        int target = 1;
        // Without a line that starts further left, target stays 1 and the whole indentation goes.
        for (int above = line_number - 1; above >= 1; --above) {
            const int first = first_non_blank(GetLineText(above));
            if (first > 0 && first < column) {
                target = first;
                break;
            }
        }
        ed_delete_text(target, line_number, column - target, TUndoLink::Alone);
        SetCursorPos(target, line_number);
        return;
    }
    ed_delete_text(column - 1, line_number, 1, TUndoLink::Alone);
    SetCursorPos(column - 1, line_number);
}

// Moves past the rest of the current word and the gap behind it. On "foo  bar" it goes from column
// 2 to column 6. It stops at the end of the line, and only a further call goes on to the next
// line.
void TMyEdit::word_right() {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    const std::string text = GetLineText(line_number);
    if (column > int(text.size())) {
        if (line_number < lines()) SetCursorPos(1, line_number + 1);
        return;
    }
    size_t at = size_t(column - 1);
    while (at < text.size() && edit_word_char(static_cast<unsigned char>(text[at])))
        ++at;
    while (at < text.size() && !edit_word_char(static_cast<unsigned char>(text[at])))
        ++at;
    SetCursorPos(int(at) + 1, line_number);
}

void TMyEdit::word_left() {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    if (column == 1) {
        if (line_number > 1) SetCursorPos(LineLength(line_number - 1) + 1, line_number - 1);
        return;
    }
    const std::string text = GetLineText(line_number);
    // A caret beyond the text first comes back to the line's end, and only the next call reaches a
    // word.
    if (column > int(text.size()) + 1) {
        SetCursorPos(int(text.size()) + 1, line_number);
        return;
    }
    size_t at = size_t(column - 1);
    // The start of the word at or before the caret.
    while (at > 0 && !edit_word_char(static_cast<unsigned char>(text[at - 1])))
        --at;
    while (at > 0 && edit_word_char(static_cast<unsigned char>(text[at - 1])))
        --at;
    SetCursorPos(int(at) + 1, line_number);
}

// Carries out a caret movement and tells whether the key was one. Shift is left to keyPressEvent,
// which calls apply_shift_selection afterwards. A false result leaves the caret unmoved, so the
// key can still be tried as another command.
bool TMyEdit::movement_key(int key, Qt::KeyboardModifiers mods) {
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    const bool ctrl = mods & Qt::ControlModifier;
    if (mods & Qt::AltModifier) return false;
    const int page = PageLines();
    const int top = firstVisibleLine() + 1;
    if (!ctrl) {
        switch (key) {
        case Qt::Key_PageUp:
            line_number -= page;
            break;
        case Qt::Key_PageDown:
            line_number += page;
            break;
        case Qt::Key_End:
            column = LineLength(line_number) + 1;
            break;
        case Qt::Key_Home:
            column = 1;
            break;
        case Qt::Key_Left:
            --column;
            break;
        case Qt::Key_Right:
            // The column isn't limited by the line's length, so the caret can go into the empty
            // space behind the text.
            ++column;
            break;
        case Qt::Key_Up:
            --line_number;
            break;
        case Qt::Key_Down:
            ++line_number;
            break;
        default:
            return false;
        }
        // Left at column 1 stays there rather than going to the line above.
        SetCursorPos(std::max(column, 1), std::max(line_number, 1));
        return true;
    }
    switch (key) {
    case Qt::Key_PageUp:
        line_number = 1;
        break;
    case Qt::Key_PageDown:
        line_number = lines();
        break;
    case Qt::Key_Home:
        // Ctrl+Home and Ctrl+End go to the first and last visible line and keep the column; the
        // clamp below covers a page that reaches past the text.
        line_number = top;
        break;
    case Qt::Key_End:
        line_number = top + page - 1;
        break;
    case Qt::Key_Left:
        word_left();
        // The word moves have placed the caret themselves; falling through to the SetCursorPos
        // below would put it back at the old position.
        return true;
    case Qt::Key_Right:
        word_right();
        return true;
    case Qt::Key_Up:
        if (top > 1) {
            // The view and the caret move together by one line. top counts from 1 and
            // setFirstVisibleLine from 0: with top 5 the first visible index is 4, so top - 2 = 3
            // scrolls up by one, and passing top itself scrolls down by one.
            setFirstVisibleLine(top - 2);
            --line_number;
        }
        break;
    case Qt::Key_Down:
        if (line_number < lines()) {
            setFirstVisibleLine(top);
            ++line_number;
        }
        break;
    default:
        return false;
    }
    SetCursorPos(column, std::clamp(line_number, 1, lines()));
    return true;
}

// Handles the second key of a Ctrl+K or Ctrl+Q sequence. Modifiers aren't looked at, so Ctrl may
// be held or released for it. A false result lets keyPressEvent treat the key as an ordinary one.
bool TMyEdit::prefix_command(int key) {
    const int prefix = prefix_;
    // Cleared before anything else, so an unknown second key also ends the sequence.
    prefix_ = 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (prefix == Qt::Key_K)
            SetBookmark(key - Qt::Key_0);
        else
            GotoBookmark(key - Qt::Key_0);
        return true;
    }
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    if (prefix == Qt::Key_Q) {
        switch (key) {
        case Qt::Key_B:
            SetCursorPos(block_.anchor.column, block_.anchor.line);
            return true;
        case Qt::Key_K:
            SetCursorPos(block_.end.column, block_.end.line);
            return true;
        case Qt::Key_A:
            ReplaceDialog();
            return true;
        default:
            return false;
        }
    }
    switch (key) {
    case Qt::Key_B:
        // Only one edge is set here and the other keeps its place, so the two edges can be marked
        // in either order.
        block_.anchor = {column, line_number};
        block_.hidden = false;
        break;
    case Qt::Key_K:
        block_.end = {column, line_number};
        block_.hidden = false;
        break;
    case Qt::Key_L:
        block_.anchor = {1, line_number};
        block_.end = {LineLength(line_number) + 1, line_number};
        block_.hidden = false;
        break;
    case Qt::Key_C:
        CopyBlockToCaret();
        break;
    case Qt::Key_V:
        MoveBlock(column, line_number);
        break;
    case Qt::Key_Y:
        DeleteBlock();
        break;
    case Qt::Key_H:
        block_.hidden = !block_.hidden;
        break;
    case Qt::Key_I:
        IndentBlock(2);
        break;
    case Qt::Key_U:
        IndentBlock(-2);
        break;
    case Qt::Key_N:
        ChangeBlockCase(true);
        break;
    case Qt::Key_O:
        ChangeBlockCase(false);
        break;
    default:
        return false;
    }
    paint_block();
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
        // Only remembers the key; the next press that isn't a bare modifier goes to
        // prefix_command.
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

// Tries a key in a fixed order: pending prefix, unmodified keys, editing and movement with or
// without Shift, Ctrl movement, Ctrl commands, Alt, then Shift with Insert or Delete. What no step
// handles is typed if it is a printable character. Each step depends on handled still being false.
void TMyEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool shift = mods & Qt::ShiftModifier;
    // A modifier pressed alone must leave prefix_ and previous_caret_ as they are; otherwise
    // pressing Ctrl for the second key of a sequence would already use up the prefix.
    if (key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt ||
        key == Qt::Key_Meta) {
        event->accept();
        return;
    }
    // Must come before any command, as apply_shift_selection and the check for a moved caret below
    // compare against it.
    GetCursorPos(previous_caret_.column, previous_caret_.line);
    bool handled = false;
    // A command that swallows its key starts no new undo group and keeps the search mark.
    bool swallow = false;
    if (prefix_) {
        handled = prefix_command(key);
        swallow = handled;
    }
    if (!handled && mods == Qt::NoModifier) {
        handled = true;
        if (key == Qt::Key_Tab) {
            smart_tab();
        } else if (key == Qt::Key_Insert) {
            SetInsertMode(!GetInsertMode());
            if (OnInsertStateChange) OnInsertStateChange();
        } else if (key == Qt::Key_Delete) {
            DeleteAtCaret();
        } else {
            handled = false;
        }
    }
    if (!handled && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        handled = true;
        if (key == Qt::Key_Backspace) {
            backspace();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enter_key();
            apply_shift_selection(shift);
        } else if (movement_key(key, mods)) {
            apply_shift_selection(shift);
        } else {
            handled = false;
        }
    }
    if (!handled && !(mods & Qt::AltModifier) && (mods & Qt::ControlModifier) &&
        movement_key(key, mods)) {
        handled = true;
        apply_shift_selection(shift);
    }
    if (!handled && mods == Qt::ControlModifier) {
        handled = control_command(key);
        swallow = handled && (key == Qt::Key_Space || key == Qt::Key_F || key == Qt::Key_L ||
                              key == Qt::Key_R);
    }
    if (!handled && mods == Qt::AltModifier) {
        if (key == Qt::Key_Backspace) Undo();
        // All keys with Alt alone count as handled, so they neither type a character nor reach the
        // parent widget.
        handled = swallow = true;
    }
    if (!handled && mods == Qt::ShiftModifier) {
        handled = true;
        if (key == Qt::Key_Insert) {
            PasteClipboard();
        } else if (key == Qt::Key_Delete) {
            CutBlock();
        } else {
            handled = false;
        }
    }
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    // Without PersistentBlocks, a caret that moves without extending the block hides it.
    if (!(previous_caret_ == TEdPos{column, line_number}) && !PersistentBlocks && !extending_)
        block_.hidden = true;
    if (handled) {
        if (match_line_ && !swallow) ShowSearchMatch(0, 0, 0);
        // Typing after a command starts a new undo group. Typed characters don't come through
        // here, so they don't ask for one.
        if (!swallow) new_group_ = true;
        paint_block();
        event->accept();
        return;
    }
    // A character: typed at the caret.
    const QString text = event->text();
    // Accepts single characters with codes 32 to 255 except 127, which fit the one byte type_char
    // takes.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 &&
        text[0].unicode() >= 32 && text[0].unicode() < 256 && text[0].unicode() != 127) {
        if (match_line_) ShowSearchMatch(0, 0, 0);
        type_char(char(text[0].toLatin1()));
        event->accept();
        return;
    }
    event->ignore();
}

// Turns a viewport point into a column and line, both from 1. The line may lie beyond the text, so
// callers have to check it or pass it to something that does.
TEdPos TMyEdit::CellAt(const QPoint& at) const {
    auto* self = const_cast<TMyEdit*>(this);
    const int line_number = at.y() / std::max(LineHeight(), 1) + firstVisibleLine() + 1;
    // The line is clamped only to get a valid position to measure from. Taking the x of the line's
    // start keeps the column right when the view is scrolled sideways.
    const long start = self->SendScintilla(
        SCI_POSITIONFROMLINE, long(std::clamp(line_number, 1, std::max(lines(), 1)) - 1));
    const int x1 = int(self->SendScintilla(SCI_POINTXFROMPOSITION, 0L, start));
    // Halves go to the even column, as the pointer's cell is rounded.
    const double columns = std::nearbyint(double(at.x() - x1) / double(CharWidth()));
    // With cells 8 pixels wide, 20 pixels is 2.5 cells and rounds to 2, giving column 3, while 28
    // pixels is 3.5 and rounds to 4, giving column 5. Points left of the text give column 1.
    return {std::max(int(columns), 0) + 1, line_number};
}

void TMyEdit::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    GetCursorPos(previous_caret_.column, previous_caret_.line);
    if (at.x() < kGutterWidth) {
        // A gutter click toggles the breakpoint of the row's line; below the last line there
        // is none.
        const int line_number = at.y() / std::max(LineHeight(), 1) + firstVisibleLine() + 1;
        if (line_number <= lines()) {
            const bool state = !HasBreakpoint(line_number);
            SetBreakpoint(line_number, state);
            if (OnBreakPointChanged) OnBreakPointChanged(*this, line_number, state);
        }
        // A gutter click returns here, before the caret or the block is touched.
        return;
    }
    const TEdPos cell = CellAt(at);
    if (match_line_) ShowSearchMatch(0, 0, 0);
    SetCursorPos(cell.column, cell.line);
    setFocus(Qt::MouseFocusReason);
    apply_shift_selection(event->modifiers() & Qt::ShiftModifier);
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    // A press inside the block may begin a drag, so the block is kept, and mouseReleaseEvent
    // decides what becomes of it. Elsewhere the press sets the anchor, and the end follows with
    // the move or the release.
    if (!extending_ && block_.active() && block_.contains({column, line_number}, lines())) {
        dragging_block_ = true;
    } else if (!extending_) {
        block_.anchor = {column, line_number};
    }
    paint_block();
}

void TMyEdit::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    pointer_ = at;
    const TEdPos cell = CellAt(at);
    const bool in_text = at.x() >= kGutterWidth || at.x() <= 0;
    if ((event->buttons() & Qt::LeftButton) && in_text) {
        int column = 0, line_number = 0;
        GetCursorPos(column, line_number);
        const int top = firstVisibleLine() + 1;
        // The caret follows the pointer while it stays within the page.
        if (cell.line >= top && cell.line < top + PageLines() && cell.line <= lines())
            line_number = cell.line;
        // The column follows only while the pointer is over the text area; beyond the edges the
        // caret's old column is kept and auto_scroll moves it on.
        if (at.x() >= kGutterWidth && at.x() < viewport()->width()) column = cell.column;
        const TEdPos before{column, line_number};
        SetCursorPos(column, line_number);
        block_.hidden = false;
        // While a block is being dragged its edges must stay, since MoveBlock still needs them on
        // release.
        if (!dragging_block_ && !(block_.end == before)) block_.end = before;
        paint_block();
        // The running timer also tells mouseReleaseEvent that the pointer was dragged and not just
        // clicked.
        if (!auto_scroll_->isActive()) auto_scroll_->start();
    }
    setCursor(dragging_block_                                           ? Qt::DragMoveCursor
              : at.x() < kGutterWidth || block_.contains(cell, lines()) ? Qt::ArrowCursor
                                                                        : Qt::IBeamCursor);
    // The timer is restarted only when the pointer enters another cell, so small movements within
    // one don't postpone it.
    if (!(cell == hover_cell_)) {
        hover_cell_ = cell;
        hover_timer_->start();
    }
    event->accept();
}

void TMyEdit::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    event->accept();
    // Has to be read before the timer is stopped on the next line.
    const bool scrolled = auto_scroll_->isActive();
    auto_scroll_->stop();
    if (event->button() != Qt::LeftButton) return;
    if (at.x() >= kGutterWidth) {
        const TEdPos cell = CellAt(at);
        SetCursorPos(cell.column, cell.line);
    }
    apply_shift_selection(event->modifiers() & Qt::ShiftModifier);
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    if (dragging_block_) {
        dragging_block_ = false;
        MoveBlock(column, line_number);
    } else if (!(block_.end == TEdPos{column, line_number}) && !scrolled) {
        block_.anchor = block_.end = {column, line_number};
    }
    paint_block();
}

void TMyEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click as this event, so it is passed on to act like
    // any other press.
    mousePressEvent(event);
}

void TMyEdit::wheelEvent(QWheelEvent* event) {
    // Half a screen of lines a notch.
    const int step = std::max(viewport()->height() / std::max(LineHeight(), 1) / 2, 1);
    // Qt reports 120 units for a usual wheel notch. Smaller deltas give 0 and are left to the
    // parent.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0) {
        event->ignore();
        return;
    }
    const int last = std::max(lines() - 1, 0);
    // A positive delta scrolls towards the top. In a view 600 pixels high with lines of 20, one
    // notch moves 15 lines.
    setFirstVisibleLine(std::clamp(firstVisibleLine() - (notches * step), 0, last));
    event->accept();
}

void TMyEdit::auto_scroll() {
    // The global pointer position is asked for because no move events arrive while the pointer
    // rests outside the view.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    const int width = viewport()->width();
    const int height = viewport()->height();
    int dx = 0, dy = 0;
    if (at.x() < 0) dx = at.x();
    if (at.x() > width) dx = at.x() - width;
    if (at.y() < 0) dy = at.y();
    if (at.y() > height) dy = at.y() - height;
    if (dx == 0 && dy == 0) return;
    int column = 0, line_number = 0;
    GetCursorPos(column, line_number);
    // The caret moves by as many columns as the pointer is past the edge: 25 pixels with cells of
    // 10 gives 3. The further out the pointer is, the faster the block grows.
    column += int(std::lround(double(dx) / CharWidth()));
    line_number = at.y() / std::max(LineHeight(), 1) + firstVisibleLine() + 1 +
                  (dy != 0 ? int(std::lround(double(dy) / LineHeight())) : 0);
    SetCursorPos(std::max(column, 1), std::clamp(line_number, 1, lines()));
    GetCursorPos(column, line_number);
    if (!dragging_block_) block_.end = {column, line_number};
    paint_block();
}

bool TMyEdit::focusNextPrevChild(bool) {
    // Returning false keeps Qt from using Tab to change the focus, so the key reaches
    // keyPressEvent and smart_tab.
    return false;
}

void TMyEdit::contextMenuEvent(QContextMenuEvent* event) {
    // Ignoring the event hands it on to the parent widget.
    event->ignore();
}

void TMyEdit::dragEnterEvent(QDragEnterEvent* event) {
    // Refusing the drag on entry keeps Qt from offering the drop.
    event->ignore();
}

void TMyEdit::dropEvent(QDropEvent* event) {
    event->ignore();
}

} // namespace kelm
