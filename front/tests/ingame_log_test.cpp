// The in-game log's text: coloured lines, dialogue wrapped under its speaker, hints on one line,
// the filters, and the entry behind each shown line.
#include "front/game_dialogs.h"
#include "front/ingame_log.h"
#include "front/interface_actions.h"
#include "session/control/saved_game.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelm {
namespace {

// Six pixels a character, in a box 100 pixels wide: a line holds what measures below 94.
int32_t Width(const std::u16string& s) {
    // A fixed width lets the breaks be worked out by hand: "Bob: hello " is 11 characters or 66
    // pixels, and with "there " it would be 102, so that word starts a new line.
    return 6 * static_cast<int32_t>(s.size());
}

TDialogLog Entry(TLogType type, const std::u16string& text) {
    TDialogLog e;
    e.Text = text;
    e.LogType = static_cast<int32_t>(type);
    return e;
}

class InGameLogTest : public testing::Test {
protected:
    // A set flag hides its group, so with all three false every group is shown. They are globals,
    // hence cleared both before and after each test.
    void SetUp() override { DialogCHChecked = OtherCHChecked = HintCHChecked = false; }
    void TearDown() override { DialogCHChecked = OtherCHChecked = HintCHChecked = false; }
    std::u16string Build(const std::vector<TDialogLog>& log) {
        return BuildLogText(log, Width, 100, ids);
    }
    // Filled by BuildLogText: for each line of the text, the index of the log entry it came from.
    std::vector<int32_t> ids;
};

TEST_F(InGameLogTest, EachKindHasItsColourAndDialogueWrapsUnderItsSpeaker) {
    const std::vector<TDialogLog> log{
        Entry(TLogType::lt_Dialog, u"Bob: hello there friend"),
        Entry(TLogType::lt_Research, u"Researched"),
        Entry(TLogType::lt_Hint, u"Title\rSecond\rthird"),
        Entry(TLogType::lt_Dialog, u""),
        Entry(TLogType::lt_Query, u"Go?"),
        Entry(TLogType::lt_QueryAnswer, u"Yes"),
        Entry(TLogType::lt_QueryChoosenAnswer, u"No"),
        // Only the blank after the name: the long word itself is broken.
        Entry(TLogType::lt_Dialog, u"Al: abcdefghijklmnop"),
        Entry(TLogType::lt_Hint, u"Just this"),
        Entry(TLogType::lt_Hint, u"\r\rAfter"),
        Entry(TLogType::lt_Tamed, u"Tamed"),
    };
    // Continued dialogue lines are indented by the length of the speaker's part, five blanks for
    // "Bob: " and four for "Al: ". The first hint loses its inner break and everything after the
    // second one, while the breaks leading "After" are skipped.
    EXPECT_EQ(Build(log), u"#CFFFFF7 Bob: hello \r"
                          u"#CFFFFF7      there \r"
                          u"#CFFFFF7      frie\r"
                          u"#CFFFFF7      nd\r"
                          u"#C0000FF Researched\r"
                          u"#C0ABF22 TitleSecond\r"
                          u"#C82FF91 Go?\r"
                          u"#C82D1FF Yes\r"
                          u"#CB56DBF No\r"
                          u"#CFFFFF7 Al: abcdefghij\r"
                          u"#CFFFFF7     klmnop\r"
                          u"#C0ABF22 Just this\r"
                          u"#C0ABF22 After\r"
                          u"#C0000FF Tamed");
    // Wrapped entries repeat their index, 0 four times and 7 twice. Entry 3 is an empty dialogue
    // and yields no line, so its index is missing.
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 0, 0, 0, 1, 2, 4, 5, 6, 7, 7, 8, 9, 10}));
}

TEST_F(InGameLogTest, TheFiltersHideTheirGroups) {
    const std::vector<TDialogLog> log{
        Entry(TLogType::lt_Dialog, u"A: hi"), Entry(TLogType::lt_Query, u"Q"),
        Entry(TLogType::lt_Hint, u"H"), Entry(TLogType::lt_Vehicle, u"V")};
    struct Case {
        bool dialogue, other, hints;
        std::u16string text;
        std::vector<int32_t> ids;
    };
    // The dialogue flag hides the query along with the dialogue. The ids remain indices into the
    // whole log: with the first two entries hidden they start at 2. No break is left at the end,
    // even when the last entry is hidden.
    const Case cases[] = {
        {true, false, false, u"#C0ABF22 H\r#C0000FF V", {2, 3}},
        {false, true, false, u"#CFFFFF7 A: hi\r#C82FF91 Q\r#C0ABF22 H", {0, 1, 2}},
        {false, false, true, u"#CFFFFF7 A: hi\r#C82FF91 Q\r#C0000FF V", {0, 1, 3}},
        {true, true, true, u"", {}},
    };
    for (const Case& c : cases) {
        DialogCHChecked = c.dialogue;
        OtherCHChecked = c.other;
        HintCHChecked = c.hints;
        EXPECT_EQ(Build(log), c.text);
        // The same vector serves every case, so the last one also shows that old ids are dropped
        // when nothing is shown.
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(InGameLogTest, AClickOutsideTheShownLinesOrWithoutABoxDoesNothing) {
    // One shown line that points at entry 5 of a log about to be emptied: -1 and 1 miss the line,
    // and 0 hits it but finds no entry.
    LogIDSL = {5};
    DialogsLog.clear();
    LogDBLClick(-1);
    LogDBLClick(1);
    LogDBLClick(0); // an entry the log no longer holds
    LogDoubleClickAt(10);
    UpdateLog();
    // UpdateLog had no box to fill, so it left the old list alone.
    EXPECT_EQ(LogIDSL, std::vector<int32_t>{5});
    LogIDSL.clear();
}

} // namespace
} // namespace kelm
