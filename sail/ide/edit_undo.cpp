// The SAIL source editor's marked block and undo grouping.
#include "sail/ide/edit_undo.h"

#include <algorithm>
#include <utility>

namespace kelm {

// Orders text positions, keeps the marked block in place while the text around it changes, and
// groups elementary changes into undo steps. New records get their code from undo_link_for,
// join_undo_groups rewrites the newest code afterwards, and undo_step_size walks the codes back
// from the newest record, so these three have to agree on what each code means.
bool pos_before(const TEdPos& a, const TEdPos& b) {
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

void TEdBlock::normalised(int32_t line_count, TEdPos& start, TEdPos& stop) const {
    start = anchor;
    stop = end;
    if (pos_before(stop, start)) std::swap(start, stop);
    for (TEdPos* p : {&start, &stop}) {
        p->column = std::max(p->column, 1);
        p->line = std::max(p->line, 1);
    }
    stop.line = std::min(stop.line, std::max(line_count, 1));
}

bool TEdBlock::contains(const TEdPos& p, int32_t line_count) const {
    if (!exists()) return false;
    TEdPos start, stop;
    normalised(line_count, start, stop);
    if (p.line < start.line || p.line > stop.line) return false;
    // The start column itself is outside too: a block from column 3 to 7 on one line holds columns
    // 4 to 6.
    if (p.line == start.line && p.column <= start.column) return false;
    return p.line != stop.line || p.column < stop.column;
}

void adjust_block(TEdBlock& block, const TEdPos& caret, const TEdPos& at, int32_t lines,
                  int32_t chars) {
    if (!block.exists()) return;
    // Puts the stored ends in order for good; a block marked backwards loses its direction here.
    if (pos_before(block.end, block.anchor)) std::swap(block.anchor, block.end);
    TEdPos& start = block.anchor;
    TEdPos& stop = block.end;
    if (lines == 0) {
        // The start moves for a change right at it, the end does not: with a block from 3 to 7,
        // two characters inserted at 3 give 5 to 9, inserted at 7 they stay outside.
        if (at.line == start.line && at.column <= start.column)
            start.column = std::max(start.column + chars, at.column);
        if (at.line == stop.line && at.column < stop.column)
            stop.column = std::max(stop.column + chars, at.column);
    } else {
        for (TEdPos* p : {&start, &stop}) {
            if (lines > 0 && p->line >= at.line) {
                p->line += 1;
            } else if (lines < 0 && p->line > at.line) {
                p->line -= 1;
            } else if (lines < 0 && p->line == at.line) {
                p->column = 1;
            }
        }
    }
    if (pos_before(stop, start)) start = stop = caret;
}

int32_t undo_link_for(const std::vector<TUndoInfo>& list, TUndoLink request) {
    switch (request) {
    case TUndoLink::Part:
        return list.empty() || list.back().link <= 0 ? 1 : list.back().link + 1;
    case TUndoLink::Last:
        return kUndoLastStep;
    case TUndoLink::Alone:
    case TUndoLink::None:
        break;
    }
    return kUndoAlone;
}

void join_undo_groups(std::vector<TUndoInfo>& list) {
    if (list.empty()) return;
    TUndoInfo& newest = list.back();
    // Codes 1, 2, -1, 1, 2, -1 become 1, 2, -1, 1, 2, -2, and undo_step_size then takes all six.
    newest.link = newest.link == kUndoAlone ? kUndoLastStep : kUndoJoined;
}

size_t undo_step_size(const std::vector<TUndoInfo>& list, bool group_undo) {
    size_t taken = 0;
    int32_t joined = 0;
    for (size_t i = list.size(); i-- > 0;) {
        const TUndoInfo& record = list[i];
        ++taken;
        if (record.link == kUndoJoined) {
            ++joined;
            continue;
        }
        if (record.link != kUndoAlone && record.link != 1) continue;
        // This start belongs to a joined change, so the walk goes on into the change before it.
        if (joined > 0) {
            --joined;
            continue;
        }
        if (group_undo && !record.starts_group) continue;
        break;
    }
    return taken;
}

} // namespace kelm
