// The SAIL source editor's marked block and undo records: the block's normal form and the
// positions it holds, how it follows a change of the text, and how one undo step is made of the
// recorded elementary changes (line inserted, line deleted, text inserted, text deleted) with
// their grouping codes. Positions are 1-based (column, line); the block's end column is
// exclusive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

struct TEdPos {
    int32_t column = 1, line = 1;
    friend bool operator==(const TEdPos&, const TEdPos&) = default;
};

// Earlier by line, then by column.
bool pos_before(const TEdPos& a, const TEdPos& b);

struct TEdBlock {
    TEdPos anchor, end;
    bool hidden = false;
    friend bool operator==(const TEdBlock&, const TEdBlock&) = default;

    bool exists() const { return !(anchor == end); }
    bool active() const { return exists() && !hidden; }
    // Start and end in order, bounds below 1 raised to 1 and the end line kept within
    // `line_count`.
    void normalised(int32_t line_count, TEdPos& start, TEdPos& stop) const;
    // Inside: after the start column on the start line, before the end column on the end line.
    bool contains(const TEdPos& p, int32_t line_count) const;
};

// Follows a change at `at` that moves `lines` lines and `chars` characters. A change within a
// line (`lines` 0) shifts the block's ends on that line that lie at or after the change, never
// left of it. A line inserted before line `at.line` (`lines` +1) or line `at.line` deleted
// (`lines` -1) moves the ends below it by a line; an end on a deleted line goes to column 1 of
// the line that takes its place. A block whose end would come before its start collapses to
// `caret`.
void adjust_block(TEdBlock& block, const TEdPos& caret, const TEdPos& at, int32_t lines,
                  int32_t chars);

enum class TEdUndoKind : uint8_t { LineInserted, LineDeleted, TextInserted, TextDeleted };

// Grouping codes of a record.
constexpr int32_t kUndoAlone = 0;
constexpr int32_t kUndoLastStep = -1;
constexpr int32_t kUndoJoined = -2;

struct TUndoInfo {
    int32_t link = kUndoAlone;
    TEdUndoKind kind = TEdUndoKind::TextInserted;
    int32_t line = 0, column = 0, length = 0;
    std::string text;
    TEdPos caret;
    TEdBlock block;
    int32_t first_column = 1, top_line = 1;
    bool starts_group = false;
};

// The request an elementary change makes of the undo list.
enum class TUndoLink : uint8_t { Alone, Part, Last, None };

// The grouping code a new record takes: a part of a compound change follows the newest
// record's step (1 when that is not a step), the last part is -1.
int32_t undo_link_for(const std::vector<TUndoInfo>& list, TUndoLink request);

// Makes the newest two compound changes one undo step.
void join_undo_groups(std::vector<TUndoInfo>& list);

// How many records, from the newest, one undo reverses: it goes on through joined changes and
// the steps of a compound one, and stops after a record of code 0 or 1; with `group_undo` it
// goes on past such a record that did not start a group.
size_t undo_step_size(const std::vector<TUndoInfo>& list, bool group_undo);

} // namespace kelm
