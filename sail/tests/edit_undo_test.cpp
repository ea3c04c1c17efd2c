// The SAIL source editor's block rules and undo grouping.
#include "sail/ide/edit_undo.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

TUndoInfo record(int32_t link, bool starts_group) {
    TUndoInfo r;
    r.link = link;
    r.starts_group = starts_group;
    return r;
}

TEST(EditUndo, OneUndoTakesTheRecordsOfOneGroup) {
    struct TCase {
        const char* what;
        std::vector<TUndoInfo> list;
        size_t grouped, single;
    };
    const TCase cases[] = {
        {"empty list", {}, 0, 0},
        // Typed characters: only the first of a run starts a group.
        {"three typed characters", {record(0, true), record(0, false), record(0, false)}, 3, 1},
        {"two runs of typing", {record(0, true), record(0, true), record(0, false)}, 2, 1},
        {"a compound change",
         {record(0, true), record(1, true), record(2, false), record(-1, false)},
         3,
         3},
        // A case change: the block deleted alone, the text pasted in steps, the two joined.
        {"a single deletion joined to a pasted text",
         {record(0, true), record(0, true), record(1, true), record(-2, false)},
         3,
         3},
        {"two compound changes joined",
         {record(0, true), record(1, true), record(2, false), record(-1, false), record(1, true),
          record(-2, false)},
         5,
         5},
        // A single change joined to the one before becomes its last step.
        {"two single changes joined", {record(0, true), record(-1, true)}, 2, 2},
        // With grouping, a compound change that did not start a group takes the typing before.
        {"typing, then a compound change",
         {record(0, true), record(0, false), record(1, false), record(-1, false)},
         4,
         2},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(undo_step_size(c.list, true), c.grouped) << c.what;
        EXPECT_EQ(undo_step_size(c.list, false), c.single) << c.what;
    }
}

TEST(EditUndo, CompoundStepsCountUpAndJoiningMarksTheNewest) {
    std::vector<TUndoInfo> list;
    EXPECT_EQ(undo_link_for(list, TUndoLink::Part), 1);
    list.push_back(record(1, true));
    EXPECT_EQ(undo_link_for(list, TUndoLink::Part), 2);
    list.push_back(record(2, false));
    EXPECT_EQ(undo_link_for(list, TUndoLink::Last), -1);
    list.push_back(record(-1, false));
    // After a finished compound change the next one starts at 1 again.
    EXPECT_EQ(undo_link_for(list, TUndoLink::Part), 1);
    EXPECT_EQ(undo_link_for(list, TUndoLink::Alone), 0);
    join_undo_groups(list);
    EXPECT_EQ(list.back().link, -2);
    list.push_back(record(0, false));
    join_undo_groups(list);
    EXPECT_EQ(list.back().link, -1);
}

TEST(EditUndo, TheBlockFollowsChangesOfTheText) {
    struct TCase {
        const char* what;
        TEdBlock before;
        TEdPos at;
        int32_t lines, chars;
        TEdBlock after;
    };
    const TEdPos caret{9, 9};
    const TCase cases[] = {
        {"text before a one-line block", {{3, 2}, {6, 2}}, {1, 2}, 0, 2, {{5, 2}, {8, 2}}},
        {"text inside it", {{3, 2}, {6, 2}}, {4, 2}, 0, 2, {{3, 2}, {8, 2}}},
        {"text at its start", {{3, 2}, {6, 2}}, {3, 2}, 0, 1, {{4, 2}, {7, 2}}},
        // The end column is exclusive: typing there leaves the block as it was.
        {"text at its end", {{3, 2}, {6, 2}}, {6, 2}, 0, 1, {{3, 2}, {6, 2}}},
        {"text on another line", {{3, 2}, {6, 2}}, {1, 1}, 0, 4, {{3, 2}, {6, 2}}},
        {"the block's characters deleted from before it",
         {{3, 2}, {6, 2}},
         {1, 2},
         0,
         -5,
         {{1, 2}, {1, 2}}},
        {"characters deleted inside", {{3, 2}, {6, 2}}, {4, 2}, 0, -1, {{3, 2}, {5, 2}}},
        {"text on the last line of a longer block",
         {{3, 2}, {6, 4}},
         {2, 4},
         0,
         3,
         {{3, 2}, {9, 4}}},
        {"a line inserted above", {{3, 2}, {6, 4}}, {1, 1}, 1, 0, {{3, 3}, {6, 5}}},
        {"a line inserted inside", {{3, 2}, {6, 4}}, {1, 3}, 1, 0, {{3, 2}, {6, 5}}},
        {"a line inserted below", {{3, 2}, {6, 4}}, {1, 5}, 1, 0, {{3, 2}, {6, 4}}},
        {"a line deleted above", {{3, 2}, {6, 4}}, {1, 1}, -1, 0, {{3, 1}, {6, 3}}},
        {"the start line deleted", {{3, 2}, {6, 4}}, {1, 2}, -1, 0, {{1, 2}, {6, 3}}},
        {"the end line deleted", {{3, 2}, {6, 4}}, {1, 4}, -1, 0, {{3, 2}, {1, 4}}},
        // Anchor after end: normalised first.
        {"a reversed block", {{6, 4}, {3, 2}}, {1, 1}, 1, 0, {{3, 3}, {6, 5}}},
        {"no block", {{3, 2}, {3, 2}}, {1, 1}, 1, 0, {{3, 2}, {3, 2}}},
    };
    for (const TCase& c : cases) {
        TEdBlock block = c.before;
        adjust_block(block, caret, c.at, c.lines, c.chars);
        EXPECT_EQ(block.anchor, c.after.anchor) << c.what;
        EXPECT_EQ(block.end, c.after.end) << c.what;
    }
}

TEST(EditUndo, APositionAtTheBlocksStartIsOutsideIt) {
    const TEdBlock block{{3, 2}, {6, 4}};
    struct TCase {
        TEdPos p;
        bool inside;
    };
    const TCase cases[] = {
        {{3, 2}, false}, {{4, 2}, true},  {{1, 3}, true},  {{90, 3}, true},
        {{5, 4}, true},  {{6, 4}, false}, {{1, 1}, false}, {{1, 5}, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(block.contains(c.p, 10), c.inside) << c.p.column << "," << c.p.line;
    TEdPos start, stop;
    // Bounds below 1 rise to 1; the end line stays within the text.
    TEdBlock{{0, 0}, {4, 9}}.normalised(5, start, stop);
    EXPECT_EQ(start, (TEdPos{1, 1}));
    EXPECT_EQ(stop, (TEdPos{4, 5}));
    EXPECT_FALSE((TEdBlock{{2, 2}, {2, 2}}).exists());
    EXPECT_FALSE((TEdBlock{{2, 2}, {3, 2}, true}).active());
}

} // namespace
} // namespace kelm
