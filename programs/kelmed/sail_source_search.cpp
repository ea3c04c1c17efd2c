// The search and replace commands of the SAIL source editor control.
#include "programs/kelmed/prompts.h"
#include "programs/kelmed/qt_text.h"
#include "programs/kelmed/sail_ide_dialogs.h"
#include "programs/kelmed/sail_source_edit.h"

#include <QMessageBox>

namespace kelm {

namespace {

// Gives the search code a read-only view of the editor. It copies no text and asks the control
// anew on each call, so a replacement is seen by the next search step. It holds a reference and
// must not outlive the editor.
class TEditLines : public TSearchText {
public:
    explicit TEditLines(const TMyEdit& edit) : edit_(edit) {}
    int32_t LineCount() const override { return edit_.GetLineCount(); }
    std::string LineText(int32_t n) const override { return edit_.GetLineText(n); }
    void Caret(int32_t& column, int32_t& line) const override {
        int c = 0, l = 0;
        edit_.GetCursorPos(c, l);
        column = c;
        line = l;
    }
    bool Block(int32_t& sc, int32_t& sl, int32_t& ec, int32_t& el) const override {
        int a = 0, b = 0, c = 0, d = 0;
        // Without a block the outputs stay untouched, so a caller may use them only after a true
        // result.
        if (!edit_.GetBlock(a, b, c, d)) return false;
        sc = a, sl = b, ec = c, el = d;
        return true;
    }

private:
    const TMyEdit& edit_;
};

int ask(TEditorPrompts& prompts, QMessageBox::Icon icon, const QString& text,
        QMessageBox::StandardButtons buttons, QWidget* owner) {
    QMessageBox box(icon, "SAIL Editor", text, buttons, owner);
    return prompts.run_dialog(box);
}

// The word at the caret becomes the find text; the scope is global unless the caret lies in
// the block.
void preset_options(const TMyEdit& edit) {
    // The options are shared by the find and replace commands and outlast each of them. With no
    // word at the caret, the find text of the last search therefore stays.
    TFindReplaceOptions& o = find_replace_options;
    int start = 0;
    const std::string word = edit.WordAtCaret(start);
    if (!word.empty()) o.find_text = word;
    int sc = 0, sl = 0, ec = 0, el = 0, column = 0, line = 0;
    edit.GetCursorPos(column, line);
    const bool inside = edit.GetBlock(sc, sl, ec, el) && line >= sl && line <= el &&
                        (line > sl || column > sc) && (line < el || column < ec);
    o.global = !inside;
}

// Prepares the options for a fresh search and reports a caret outside the block. On false the
// callers must not go on to SearchAgain.
bool start_search(TMyEdit& edit, TEditorPrompts& prompts) {
    const TEditLines lines(edit);
    if (prepare_search(find_replace_options, lines) == TSearchStart::CaretOutsideBlock) {
        ask(prompts, QMessageBox::Critical, Latin1Text(std::string(kSearchOutsideBlock)),
            QMessageBox::Ok, &edit);
        return false;
    }
    return true;
}

} // namespace

bool TMyEdit::AskFindOptions() {
    preset_options(*this);
    return ShowFindDialog(prompts_, find_replace_options, this) == QDialog::Accepted;
}

void TMyEdit::FindDialog() {
    if (AskFindOptions() && start_search(*this, prompts_)) SearchAgain();
}

void TMyEdit::ReplaceDialog() {
    preset_options(*this);
    // Any result but Rejected goes on to the search, unlike AskFindOptions, which asks for
    // Accepted.
    if (ShowReplaceDialog(prompts_, find_replace_options, this) == QDialog::Rejected) return;
    if (start_search(*this, prompts_)) SearchAgain();
}

// Starts a search with the options as they stand, without showing a dialog for them.
bool TMyEdit::StartSearch() {
    return start_search(*this, prompts_) && SearchAgain();
}

// Each pass handles one occurrence. A find or a single replacement returns after the first, and
// only replacing all goes round again. It continues from the position kept in the options, so it
// can be called repeatedly.
bool TMyEdit::SearchAgain() {
    TFindReplaceOptions& o = find_replace_options;
    const TEditLines lines(*this);
    // The replacements of one command form an undo group of their own, apart from any typing.
    new_group_ = true;
    const bool replacing = o.mode == TSearchMode::Replace;
    bool all = replacing && o.replace_all;
    // Starting with Yes lets replacements without a prompt pass the test below.
    int last_answer = QMessageBox::Yes;
    bool answer = false;
    for (;;) {
        const int column = next_occurrence(o, lines);
        if (column == 0) {
            // Replacing all ends by running out of occurrences, so that is no reason for a
            // message. The result then tells whether any was found.
            if (!o.find_in_files && !all)
                ask(prompts_, QMessageBox::Information,
                    "Search string '" + Latin1Text(o.find_text) + "' not found.", QMessageBox::Ok,
                    this);
            return answer;
        }
        const int line = o.found_line;
        const int length = int(o.find_text.size());
        SetCursorPos(column + length, line);
        ShowSearchMatch(line, column, length);
        if (replacing && o.prompt_on_replace && !all) {
            last_answer = ask(prompts_, QMessageBox::Question,
                              "Replace this occurrence of '" + Latin1Text(o.find_text) + "' ?",
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel |
                                  QMessageBox::YesToAll,
                              this);
            if (last_answer == QMessageBox::Cancel) return false;
            // From here on the prompt is skipped, and the loop replaces this occurrence and the
            // remaining ones.
            if (last_answer == QMessageBox::YesToAll) all = true;
        }
        if (replacing && last_answer != QMessageBox::No) {
            replace_range(line, column, length, o.replace_text);
            ShowSearchMatch(0, 0, 0);
            // The search goes on behind the inserted text, so a replacement that holds the
            // find text is not found again.
            o.search_column = column + int(o.replace_text.size());
            o.search_line = line;
        } else {
            // Moving on by one column instead of the whole match also finds overlapping
            // occurrences: after "aa" at column 1 of "aaa", the search goes on at column 2.
            o.search_column = column + 1;
            o.search_line = line;
        }
        answer = true;
        if (!(replacing && all)) return true;
        o.prepared = true;
    }
}

} // namespace kelm
