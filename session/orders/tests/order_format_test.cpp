// The order codec and the local queue: the layouts' exact texts, a write-and-read of every
// command, the strict reader's refusals, the writers' splitting, and the queue's due ticks.
#include "core/startup/global_init.h"
#include "session/game_clock.h"
#include "session/orders/order_format.h"
#include "session/orders/order_queue.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kelm {
namespace {

// Sets only what the orders here share and leaves the rest at the defaults of TOrderMsg. Whole
// orders are compared below, so a field a test does not set must come back from the reader at its
// default. Tick 120 is why the expected texts begin with "000120".
TOrderMsg unit_order(char type, uint8_t command, std::vector<int32_t> units) {
    TOrderMsg m;
    m.tick = 120;
    m.type = type;
    m.command = command;
    m.units = std::move(units);
    return m;
}

// Each pair is checked in both directions, so the literal texts pin the format itself. A round
// trip alone would still pass if the writer and the reader changed together.
TEST(OrderFormat, TheLayoutsExamplesAreWrittenAndReadAsTheyStand) {
    TOrderMsg move = unit_order('>', 'M', {17});
    move.x = 101;
    move.y = 50;
    // A formation carries its units inside its entries, each with its own target hex, so the plain
    // unit list stays empty.
    TOrderMsg formation = unit_order('>', 'f', {});
    formation.formation = {{17, 101, 50}, {233, 102, 50}};
    TOrderMsg crc = unit_order('>', ':', {});
    crc.crc_tick = 120;
    crc.position = 1;
    crc.checksum = 12345678;
    // Here '+' is the command and '>' the order type; in the order "two" below '+' is the type.
    // The same character is told apart only by its position in the text.
    TOrderMsg attitude = unit_order('>', '+', {});
    attitude.side1 = 1;
    attitude.side2 = 2;
    attitude.state = 2;
    TOrderMsg two = unit_order('+', 'M', {17, 233});
    two.x = 101;
    two.y = 50;
    // The blanks at the end of the "to:" and attitude texts belong to the layout and are compared
    // too.
    const struct {
        TOrderMsg order;
        const char* text;
    } cases[] = {
        {move, "000120>M0001:0017 to:0101,0050 "},
        {two, "000120+M0002:0017,0233 to:0101,0050 "},
        {formation, "000120>f0002:0017(0101,0050),0233(0102,0050)"},
        {crc, "000120>:000120,0001,0012345678"},
        {attitude, "000120>+0001 0002 0002 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeOrder(c.order), std::optional<std::string>(c.text));
        const TOrderDecode d = DecodeOrder(c.text);
        // Must be an ASSERT: the next line dereferences the optional, which is empty after a
        // refusal.
        ASSERT_TRUE(d.order) << c.text << ": " << d.error;
        EXPECT_EQ(*d.order, c.order) << c.text;
    }
    // The width of six is a minimum: 120 becomes "000120", but a seven-digit tick keeps all its
    // digits.
    EXPECT_EQ(t2s(1234567), "1234567") << "numbers are never cut";
    EXPECT_EQ(w2s(7), "0007");
    EXPECT_EQ(i2s(42), "0000000042");
}

// Every field a layout holds gets a distinct value; the text read back gives the same order.
TEST(OrderFormat, EveryCommandIsWrittenAndReadBackFieldForField) {
    // Counts the commands for the total at the end and also alternates the order type, so both '>'
    // and '+' pass through the codec: the first command gets '>', the second '+', and so on.
    int checked = 0;
    for (const TCommandSpec& spec : CommandTable()) {
        TOrderMsg m = unit_order(checked % 2 ? '+' : '>', spec.command, {});
        switch (spec.layout) {
        case TOrderLayout::formation:
            // The second entry has unit 0 and must survive, unlike a 0 in a plain unit list, which
            // the writer leaves out.
            m.formation = {{3, 11, 12}, {0, 13, 14}};
            break;
        case TOrderLayout::checksum:
            m.crc_tick = 100;
            m.position = 3;
            // Above 2147483647, so a reader that went through a signed 32-bit number would not
            // give it back.
            m.checksum = 4000000000u;
            break;
        case TOrderLayout::attitude:
            m.side1 = 9;
            m.side2 = 4;
            m.state = 3;
            break;
        case TOrderLayout::game_option:
            m.option = prikaz_RunAwayWoundedMode;
            m.side1 = 7;
            m.value = 1;
            break;
        // Nothing is filled in, so only the tick, the type and the command are compared.
        case TOrderLayout::ignored:
            break;
        case TOrderLayout::script:
            // The body ends in a blank, which has to come back as well.
            m.script = 6;
            m.body = "1;2;3;4;5;1; ";
            break;
        default:
            // Fills fields the layout may not hold. The expected order below clears those again,
            // so the comparison also shows that the reader does not invent them. 9999 is the
            // largest unit number that fits four digits.
            m.units = {5, 9999, 1};
            m.x = 21;
            m.y = 22;
            m.target = 23;
            m.param = 24;
            m.building = 25;
            m.direction = 5;
            m.chassis = 26;
            m.engine = 27;
            m.control = 28;
            m.weapon = 29;
            m.option = 30;
            m.value = 31;
            m.flag = true;
            break;
        }
        const auto text = EncodeOrder(m);
        ASSERT_TRUE(text) << int(spec.command);
        EXPECT_LE(text->size(), kMaxOrderLength);
        const TOrderDecode d = DecodeOrder(*text);
        ASSERT_TRUE(d.order) << *text << ": " << d.error;
        // The reader fills only what the layout holds.
        TOrderMsg expected = m;
        using enum TOrderLayout;
        const TOrderLayout l = spec.layout;
        auto in = [l](std::initializer_list<TOrderLayout> set) {
            return std::find(set.begin(), set.end(), l) != set.end();
        };
        // Layouts with a case of their own above are not in this list: that case set only what
        // they hold, so nothing has to be cleared for them.
        if (in({none, hex, unit, unit_par, unit_hex, hex_par, par, par_bare, build, construct,
                option, place})) {
            // Each line names the layouts that hold a field and clears it for the others. For
            // unit_hex the coordinates and the target stay, while param, building, direction, the
            // vehicle parts, option, value and flag go back to their defaults. The unit list stays
            // for every layout here.
            if (!in({hex, unit_hex, hex_par, build, place})) expected.x = expected.y = 0;
            if (!in({unit, unit_par, unit_hex, place})) expected.target = 0;
            if (!in({unit_par, hex_par, par, par_bare})) expected.param = 0;
            if (l != build) expected.building = expected.direction = 0;
            if (l != construct)
                expected.chassis = expected.engine = expected.control = expected.weapon = 0;
            if (l != option) expected.option = expected.value = 0;
            if (l != place) expected.flag = false;
        }
        EXPECT_EQ(*d.order, expected) << *text;
        ++checked;
    }
    // 78 printable command characters and 24 above 127 (the option characters 150..154 excluded).
    EXPECT_EQ(checked, 102);
}

// After '&' one character is split off as the letter and the rest is the body: "R1;2;3;" gives 'R'
// and "1;2;3;". After 'P' there is no letter and the body starts at once.
TEST(OrderFormat, GlobalOrdersAndPingsKeepTheirBodies) {
    const TOrderDecode seeds = DecodeOrder("000005&R1;2;3;");
    ASSERT_TRUE(seeds.order);
    EXPECT_EQ(seeds.order->type, '&');
    EXPECT_EQ(seeds.order->letter, 'R');
    EXPECT_EQ(seeds.order->body, "1;2;3;");
    const TOrderDecode pings = DecodeOrder("000005P12|40;13|55;");
    ASSERT_TRUE(pings.order);
    EXPECT_EQ(pings.order->body, "12|40;13|55;");
}

TEST(OrderFormat, MalformedTextsAreRefusedWithAReason) {
    // An octal escape takes at most three digits. So "\0010001" is character 1 followed by the
    // count "0001", and "\225\2260010" is characters 149 and 150 followed by "0010".
    const char* refused[] = {
        "000120>M0001:0A17 to:0101,0050 ",      // a unit field with a letter
        "000120>M1001:0001 to:0101,0050 ",      // more units than the executor holds
        "000120>M0002:0017 to:0101,0050 ",      // a count above the units written
        "000120>M0001:0017,0018 to:0101,0050 ", // a count below them
        "000120>M0001:0017 to:01x1,0050 ",      // a coordinate with a letter
        "000120>M0001:0017 to:0101",            // the text ends inside the layout
        "000120>+0010 0002 0002 ",              // side 10
        "000120>+0001 0002 0004 ",              // state 4
        "000120>\225\2260010 0001 ",            // side 10 in a game option
        "000120>:000120,0001,9999999999",       // a checksum beyond 32 bits
        "000120?M0001:0017 to:0101,0050 ",      // no such order type
        "000120>\0010001:0017",                 // no such command
        "000120",                               // no order type
        "0001234567890>S0000",                  // a tick beyond 9 digits
        "000120>f0001:0017(0101,0050",          // a formation entry cut short
    };
    for (const char* text : refused) {
        const TOrderDecode d = DecodeOrder(text);
        EXPECT_FALSE(d.order) << text;
        // A refusal has two parts, no order and a text that says why; callers that print the error
        // rely on the second.
        EXPECT_FALSE(d.error.empty()) << text;
    }
    EXPECT_FALSE(DecodeOrder(std::string(256, '0')).order) << "longer than 255";
}

// Script lists may hold 0 (a number that names no unit); the message is read with it in place,
// for the executor to skip it as an empty slot.
TEST(OrderFormat, UnitZeroInAListIsReadAsAnEmptySlot) {
    // Only reading is checked, since the writer drops zeros and would not give these texts back.
    // The count includes the zero: "0003:0017,0000,0233" is three entries, and the 0 keeps its
    // place in the middle.
    const struct {
        const char* text;
        std::vector<int32_t> units;
    } cases[] = {
        {"000120>M0001:0000 to:0101,0050 ", {0}},
        {"000120>M0002:0000,0017 to:0101,0050 ", {0, 17}},
        {"000120+H0003:0017,0000,0233", {17, 0, 233}},
    };
    for (const auto& c : cases) {
        const TOrderDecode d = DecodeOrder(c.text);
        ASSERT_TRUE(d.order) << c.text << ": " << d.error;
        EXPECT_EQ(d.order->units, c.units) << c.text;
    }
}

TEST(OrderFormat, WritersLeaveOutUnitsThatCannotBeWrittenAndRefuseFieldsTooWide) {
    // 0 and 10000 lie outside 1..9999 and are dropped. The count is that of the units left, so
    // four units in give "S0002", not "S0004"; a count taken before the drop would make the reader
    // refuse the text.
    TOrderMsg m = unit_order('>', 'S', {5, 0, 10000, 7});
    EXPECT_EQ(EncodeOrder(m), std::optional<std::string>("000120>S0002:0005,0007"));
    TOrderMsg wide = unit_order('>', 'M', {5});
    // A unit that does not fit costs only itself, but a coordinate that does not fit refuses the
    // whole order.
    wide.x = 10000;
    EXPECT_FALSE(EncodeOrder(wide)) << "a 5-digit coordinate would shift the fields after it";
}

// Numbers the units from 1, so a unit's number is also its place in the list and a split can be
// read from the text: "0041" alone in the second part means 40 went into the first.
std::vector<int32_t> units_1_to(int32_t n) {
    std::vector<int32_t> v;
    for (int32_t i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

TEST(OrderFormat, LongUnitListsAreSplitAsEachWriterDoes) {
    // One unit more than the interface puts into one order here. Each part is a complete order
    // with its own head, count and target, so the second can be read without the first.
    TOrderMsg m = unit_order('>', 'M', units_1_to(41));
    m.x = 3;
    m.y = 4;
    const auto ui = SplitInterfaceOrder(m);
    ASSERT_EQ(ui.size(), 2u);
    // Twelve characters are the tick (6), the type (1), the command (1) and the count (4).
    EXPECT_EQ(ui[0].substr(0, 12), "000120>M0040");
    EXPECT_EQ(ui[1], "000120>M0001:0041 to:0003,0004 ");
    // With 40 units the text has 13 characters up to the colon, 199 for the list and 14 for the
    // target, 226 in all.
    EXPECT_LE(ui[0].size(), kMaxOrderLength);

    m.units = units_1_to(40);
    // The script writer breaks earlier than the interface: 40 units, which the interface fits into
    // one order, become 31 and 9.
    const auto script = SplitScriptOrder(m);
    ASSERT_EQ(script.size(), 2u);
    EXPECT_EQ(script[0].substr(0, 12), "000120>M0031");
    EXPECT_EQ(script[1].substr(0, 12), "000120>M0009");

    // A long tick leaves less room: the interface stops once the head and list reach 220.
    m.tick = 123456789;
    m.units = units_1_to(41);
    const auto late = SplitInterfaceOrder(m);
    ASSERT_EQ(late.size(), 2u);
    // The tick has nine digits, so the head up to the count is 15 characters instead of 12.
    EXPECT_EQ(late[0].substr(0, 15), "123456789>M0040");

    // One entry such as "0001(0001,0001)" takes 15 characters and a comma, about three times a
    // plain unit, so far fewer fit: 14 go into the first order and the fifteenth into a second.
    TOrderMsg f = unit_order('>', 'f', {});
    for (int32_t i = 1; i <= 15; ++i)
        f.formation.push_back({i, i, i});
    const auto parts = SplitFormationOrder(f);
    ASSERT_EQ(parts.size(), 2u);
    // The count starts at index 8, after six tick digits, the type and the command.
    EXPECT_EQ(parts[0].substr(8, 4), "0014");
    EXPECT_EQ(parts[1], "000120>f0001:0015(0015,0015)");
}

// The queue, the clock, the hooks and the Multiplayer flag are globals shared by the whole test
// program, so they are reset on both sides of each test.
class OrderQueue : public ::testing::Test {
protected:
    void SetUp() override {
        msg_init();
        ResetGameClock();
        OrderQueueHooks = {};
        Multiplayer = false;
    }
    // The hooks must go here: a test's lambdas capture its local variables by reference, and those
    // no longer exist once the test body has returned.
    void TearDown() override {
        msg_init();
        ResetGameClock();
        OrderQueueHooks = {};
        Multiplayer = false;
    }
    // Takes messages until msg_get gives none. An empty result means that nothing is due at the
    // current tick; messages may still wait in the queue.
    std::vector<std::string> take_all() {
        std::vector<std::string> out;
        std::string m;
        while (msg_get(m))
            out.push_back(m);
        return out;
    }
};

// The second message names tick 5, but the queue looks only at its head. It stays behind the first
// until tick 10, and then both come out in the order they were added.
TEST_F(OrderQueue, AHeadNotYetDueHoldsBackEverythingBehindIt) {
    msg_add("000010>S0001:0001", true);
    msg_add("000005>S0001:0002", true);
    // The loop variable is the global clock itself. It ends at 10, which is the tick the line
    // below needs.
    for (tick = 0; tick < 10; ++tick)
        EXPECT_TRUE(take_all().empty()) << "tick " << tick;
    EXPECT_EQ(take_all(), (std::vector<std::string>{"000010>S0001:0001", "000005>S0001:0002"}));
}

TEST_F(OrderQueue, DueTicksFollowTheMessageOrTheCurrentTick) {
    // The second argument chooses the due tick: true takes it from the digits at the start of the
    // message, false takes the current tick. At tick 50 the message that names 900 is therefore
    // due at once.
    tick = 50;
    msg_add(">S0001:0001", true);        // no leading digits: due at 0, at once
    msg_add("000777", true);             // digits only: due at 0 as well
    msg_add("000900>S0001:0001", false); // single play: due now whatever it names
    EXPECT_EQ(take_all().size(), 3u);
    // One tick ahead of the clock, so the edge is tested: held at 50, given out at 51.
    msg_add("000051>S0001:0001", true);
    EXPECT_TRUE(take_all().empty());
    tick = 51;
    EXPECT_EQ(take_all().size(), 1u);
}

TEST_F(OrderQueue, ReplaysDropOrdersAndMultiplayerTakesThemElsewhere) {
    bool replaying = true;
    std::vector<std::string> sent;
    // Captures the local by reference, so setting "replaying" later changes the answer without
    // setting the hook again.
    OrderQueueHooks.ReplayPlaying = [&] { return replaying; };
    OrderQueueHooks.MultiMsgAdd = [&](const std::string& m) { sent.push_back(m); };
    msg_add("000000>S0001:0001", false);
    EXPECT_TRUE(take_all().empty()) << "a replay plays: the interface's order is discarded";
    replaying = false;
    Multiplayer = true;
    msg_add("000000>S0001:0001", false);
    EXPECT_TRUE(take_all().empty());
    // Exactly one message: the order discarded during the replay did not reach the hook either.
    EXPECT_EQ(sent, std::vector<std::string>{"000000>S0001:0001"});
    Multiplayer = false;
    // With both conditions off the order goes into the local queue, where msg_init then has
    // something to empty.
    msg_add("000000>S0001:0001", false);
    msg_init();
    EXPECT_TRUE(take_all().empty()) << "msg_init empties the queue";
}

TEST(OrderFieldReaders, ReadFixedAndVariableFields) {
    const std::string text = "000120>M0001:0017";
    // Positions count from 1, and each reader moves pos past what it took: 1, then 7 after the
    // tick, 8 after the type, 9 after the command and 13 after the count.
    size_t pos = 1;
    EXPECT_EQ(vezmi_z_prikazu_cas(text, pos), 120);
    EXPECT_EQ(vezmi_z_prikazu_znak(text, pos), '>');
    EXPECT_EQ(vezmi_z_prikazu_znak(text, pos), 'M');
    EXPECT_EQ(vezmi_z_prikazu_cislo(text, pos), 1);
    // Steps over the ':' at position 13, which the number reader leaves in place.
    ++pos;
    EXPECT_EQ(vezmi_z_prikazu_cislo(text, pos), 17);
    EXPECT_EQ(pos, text.size() + 1);
    std::string s = "0042rest";
    // Unlike the readers above, GetInt4 has no position: it cuts its four characters off the front
    // of the string. It does so even when they are no number, so "rest" gives 0 and leaves the
    // string empty.
    EXPECT_EQ(GetInt4(s), 42);
    EXPECT_EQ(s, "rest");
    EXPECT_EQ(GetInt4(s), 0) << "not a number";
    EXPECT_EQ(s, "");
}

} // namespace
} // namespace kelm
