// The order texts the interface writes are exactly those the order reader takes.
#include "command_fixture.h"
#include "session/orders/order_format.h"

namespace kelm::test {
namespace {

// The field width is a minimum, not a limit: w2s pads to four digits and t2s to six, while 65535
// and 1234567 keep all their digits instead of being cut.
TEST(InterfaceNumbers, WritersPadAndKeepLongNumbers) {
    EXPECT_EQ(w2s(7), "0007");
    EXPECT_EQ(w2s(65535), "65535");
    EXPECT_EQ(t2s(1234567), "1234567");
    EXPECT_EQ(t2s(42), "000042");
    EXPECT_EQ(type_of_command(true), '+');
    EXPECT_EQ(type_of_command(false), '>');
}

// Each case compares the exact text and then decodes it, so a change on the writing or the reading
// side alone makes the test fail.
TEST_F(CommandTest, EveryBuilderWritesWhatTheReaderReads) {
    TQVHuman* a = human(10, 10);
    TQVHuman* b = human(12, 10);
    select({a, b});
    // The active unit is the second one selected, so the Ctrl case cannot pass by just taking the
    // first unit of the list.
    ActiveUnit = b;
    const std::string both = "0002:" + w2s(a->cislo) + "," + w2s(b->cislo);
    const std::string active = "0001:" + w2s(b->cislo);
    struct Case {
        const char* what;
        std::function<void()> build;
        std::string text;
    };
    // A text is the six-digit tick, '>' or '+', the order's code, the counted unit list, then the
    // parameters. Each parameter brings a space before and after it, which gives the two spaces
    // between "to:" and "par:"; stop has no parameter and ends right after the units.
    const std::vector<Case> cases = {
        {"move", [] { gen_msg_move(30, 20, false, false); }, "000100>M" + both + " to:0030,0020 "},
        {"move, Ctrl: the active unit alone", [] { gen_msg_move(30, 20, true, false); },
         "000100>M" + active + " to:0030,0020 "},
        {"move, Shift appends", [] { gen_msg_move(3, 7, false, true); },
         "000100+M" + both + " to:0003,0007 "},
        {"attack a unit", [] { gen_msg_single_unit(prikaz_attack, 7, false, false); },
         "000100>A" + both + " unit:0007 "},
        {"stop", [] { gen_msg_single(prikaz_stop, false, false); }, "000100>S" + both},
        {"attack fog object",
         [] { gen_msg_single_xy_param(prikaz_AttackFogObject, 4, 5, 3, false, false); },
         "000100>V" + both + " to:0004,0005  par:0003 "},
        {"transport", [] { gen_msg_single_unit_param(prikaz_transport, 9, 5, false, false); },
         "000100><" + both + " unit:0009  par:0005 "},
        {"tame", [] { gen_msg_single_unit_xy(prikaz_tame, 0, 8, 9, false, false); },
         "000100>T" + both + " unit:0000  to:0008,0009 "},
        {"selection report", [b] { gen_msg_selection_report(*b, true); },
         "000100>1" + active + " par:0001 "},
        {"force move to a unit (code 130)",
         [] { gen_msg_single_unit(prikaz_force_move_to_unit, 7, false, false); },
         "000100>\x82" + both + " unit:0007 "},
    };
    for (const Case& c : cases) {
        c.build();
        // Reading the texts also empties the queue, so each case sees only its own message.
        const std::vector<std::string> texts = orders();
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(texts[0], c.text) << c.what;
        const TOrderDecode read = DecodeOrder(texts[0]);
        EXPECT_TRUE(read.order.has_value()) << c.what << ": " << read.error;
    }
}

// Ctrl addresses the active unit alone. When that unit is missing or of another side, the builder
// must not fall back to the selected unit a, which stays selected throughout.
TEST_F(CommandTest, CtrlWithoutAControllableActiveUnitSendsNothing) {
    TQVHuman* a = human(10, 10);
    select({a});
    ActiveUnit = nullptr;
    gen_msg_move(1, 1, true, false);
    EXPECT_TRUE(orders().empty());
    TQVHuman* enemy = human(14, 10, 0, 0, 2);
    // Being selected and active does not make a side 2 unit orderable while the local side is 1.
    SetSelected(enemy, 1);
    ActiveUnit = enemy;
    gen_msg_move(1, 1, true, false);
    EXPECT_TRUE(orders().empty());
}

TEST_F(CommandTest, NinetyFiveUnitsGoInMessagesOfFortyFortyAndFifteen) {
    std::vector<TQVHuman*> units;
    for (int32_t i = 0; i < 95; ++i) {
        // Thirty units to a row, rows two hexes apart, so no two share a hex: i = 94 gives x = 2 +
        // 4 = 6 and y = 2 + 3 * 2 = 8.
        units.push_back(human(2 + i % 30, 2 + i / 30 * 2));
        SetSelected(units.back(), 1);
    }
    gen_msg_move(30, 30, false, false);
    const std::vector<std::string> texts = orders();
    ASSERT_EQ(texts.size(), 3u);
    // This index runs on across the messages, so a unit lost, repeated or reordered at a boundary
    // shows: the second message must begin with units[40].
    size_t next = 0;
    const int32_t counts[] = {40, 40, 15};
    for (size_t m = 0; m < 3; ++m) {
        const TOrderDecode read = DecodeOrder(texts[m]);
        ASSERT_TRUE(read.order) << read.error;
        ASSERT_EQ(int32_t(read.order->units.size()), counts[m]);
        for (int32_t u : read.order->units)
            EXPECT_EQ(u, units[next++]->cislo);
        EXPECT_EQ(read.order->tick, 100);
    }
}

// Thirty members split into 14, 14 and 2. The deselected one leaves a gap in its own chunk and
// nobody moves up from the next, so 13 + 14 + 2 = 29 entries go out.
TEST_F(CommandTest, FormationMovesInChunksOfFourteenWithOffsets) {
    std::vector<TQVHuman*> units;
    for (int32_t i = 0; i < 30; ++i) {
        units.push_back(human(2 + i, 5));
        SetSelected(units.back(), 1);
    }
    ActiveUnit = units[0];
    ASSERT_TRUE(prepare_formation());
    ASSERT_EQ(akt_formation.size(), 30u);
    // A unit that is no longer controllable is left out of its chunk.
    SetSelected(units[3], 0);
    gen_msg_move_formation(10, 20, akt_formation);
    const std::vector<std::string> texts = orders();
    ASSERT_EQ(texts.size(), 3u);
    const std::string first = texts[0];
    EXPECT_EQ(first.substr(0, 13), "000100>f0013:");
    // units[1] started one hex to the right of the leader units[0], so with the target at 10,20
    // its own goal is 11,20.
    EXPECT_NE(first.find(w2s(units[1]->cislo) + "(0011,0020)"), std::string::npos);
    size_t entries = 0;
    for (const std::string& t : texts) {
        const TOrderDecode read = DecodeOrder(t);
        ASSERT_TRUE(read.order) << read.error << " in " << t;
        entries += read.order->formation.size();
    }
    EXPECT_EQ(entries, 29u);
}

TEST_F(CommandTest, RightClickOnAFreeHexMovesTheSelection) {
    TQVHuman* a = human(10, 10);
    select({a});
    set_active_unit(a);
    int32_t px = 0, py = 0;
    hex_coordinates(20, 12, px, py);
    // The first call only brings the mouse to the hex with no button held; the press in the second
    // one writes the order, without waiting for the release.
    MouseChange(px, py, 0);
    MouseChange(px, py, sh_Right);
    const std::vector<std::string> texts = orders();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "000100>M0001:" + w2s(a->cislo) + " to:0020,0012 ");
}

} // namespace
} // namespace kelm::test
