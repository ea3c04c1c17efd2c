/*
 * Checks the SAIL code file in both directions, along with the checksums and instruction lengths
 * of the code it carries. The program lives in globals such as prg, addrp, triggers,
 * event_triggers and strings: tests fill these, write an image and load it back, which replaces
 * what was there. Images for the loader are also put together by hand from Ints, Head and Cat, so
 * that the layout is pinned down apart from the writer. Damaged images must end in a precise
 * message and leave no code or timed triggers behind.
 */
#include "core/text/little_endian.h"
#include "sail_fixture.h"

namespace kelm::test {
namespace {

// Uses no fixture, so it closes SAIL itself before and after to keep the globals from reaching
// other tests.
TEST(CodeChecksums, WordsAndInstructions) {
    CloseSAIL();
    prg = {69, 5, 75};
    addrp = 3;
    int32_t c1, c2, len;
    // By words, c1 is the plain sum 69 + 5 + 75 = 149, and c2 weights each word by its position
    // from 1: 69 * 1 + 5 * 2 + 75 * 3 = 304.
    get_crc(c1, c2, len, false);
    EXPECT_EQ(len, 3);
    EXPECT_EQ(c1, 149);
    EXPECT_EQ(c2, 304);
    // By instructions, the operand 5 is skipped and 75 keeps its weight of 3: 69 + 75 = 144 and 69
    // * 1 + 75 * 3 = 294. Two instructions are counted, so len is 2.
    get_crc(c1, c2, len, true);
    EXPECT_EQ(len, 2);
    EXPECT_EQ(c1, 144);
    EXPECT_EQ(c2, 294);
    CloseSAIL();
}

TEST(CodeChecksums, InstructionTables) {
    // Opcodes index this table of names, so an entry added or dropped in one place alone would
    // shift the names after it.
    EXPECT_STREQ(instrstrings[LD_FROM_QVVAR], "LD_FROM_QVVAR");
    EXPECT_STREQ(instrstrings[NOP6], "NOP6");
    EXPECT_STREQ(instrstrings[CALL], "CALL");
    // Lengths count the opcode word itself, so an instruction without operands has length 1.
    const std::pair<int32_t, int32_t> lengths[] = {
        {IFFALSE, 2}, {TICKTEST, 1},  {PPOPN, 2},   {LD_GLOB, 4}, {LD_VAR, 4},
        {LD_REAL, 3}, {LD_STRING, 2}, {CALL_QV, 4}, {CALL, 4},    {NOP2, 2},
        {NOP6, 6},    {0, 1},         {82, 1}};
    for (auto [op, len] : lengths)
        EXPECT_EQ(instruction_length(op), len) << op;
}

// A code file with every section used: two blocks, a timed trigger, two handlers, strings and
// names; written, read back and written again to the same bytes.
TEST_F(SailTest, CodeFileRoundTrip) {
    nglob = 1;
    nexp = 0;
    nloc = 2;
    // Every start set below, from 0 to 5, lies inside these six words; the loader refuses a
    // trigger that starts outside the code.
    prg = {LD_INT, 7, END, END, END, END};
    addrp = 6;
    startingblock = std::make_unique<ttrigger>();
    startingblock->start = 0;
    finalblock = std::make_unique<ttrigger>();
    finalblock->start = 3;
    // Adds the trigger to triggers as well as returning it, so the fields are set on the entry
    // that will be written.
    ttrigger* t = new_trigger(nullptr, 4);
    t->periode = 175;
    t->offset = 10;
    t->mark = 3;
    // The file has one byte for the line number, so 300 comes back as 44.
    t->linenum = 300;
    event_triggers[23] = std::make_unique<ttrigger>();
    event_triggers[23]->start = 5;
    event_triggers[2] = std::make_unique<ttrigger>();
    event_triggers[2]->start = 5;
    strings.push_back(strtomystr("hello"));
    strings.push_back(strtomystr(""));
    // The entries match the counts above: one name for nglob, none for nexp and two for nloc, the
    // second of them empty.
    loaded_names[0] = {"g"};
    loaded_names[2] = {"$m:a", ""};
    const std::vector<uint8_t> image = SAIL_write_bin_image();

    // The globals are still filled at this point. Finding one trigger and two strings afterwards
    // shows that loading replaces and does not append.
    SAIL_load_bin_image(image.data(), image.size());
    EXPECT_EQ(nglob, 1);
    EXPECT_EQ(nloc, 2);
    ASSERT_TRUE(startingblock && finalblock);
    EXPECT_EQ(finalblock->start, 3);
    ASSERT_EQ(triggers.size(), 1u);
    EXPECT_EQ(triggers[0]->periode, 175);
    EXPECT_EQ(triggers[0]->offset, 10);
    EXPECT_EQ(triggers[0]->mark, 3);
    EXPECT_EQ(triggers[0]->linenum, 300 & 0xFF);
    EXPECT_TRUE(event_triggers[2] && event_triggers[23]);
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0]->chars, "hello");
    EXPECT_EQ(strings[1]->length(), 0);
    EXPECT_EQ(loaded_names[2][0], "$m:a");
    // The second image is equal even though the line number lost its high bits, because the writer
    // keeps only that low byte anyway.
    EXPECT_EQ(SAIL_write_bin_image(), image);
}

// Lays each number out as four little-endian bytes. The cast keeps the bits of negative numbers,
// so -6 becomes fa ff ff ff.
std::vector<uint8_t> Ints(std::initializer_list<int32_t> v) {
    std::vector<uint8_t> out;
    for (int32_t i : v) {
        uint8_t b[4];
        Put32(b, static_cast<uint32_t>(i));
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

// Inside a call to Cat, {0} is a single byte, as for a block tag, while Ints({0}) is four bytes;
// swapping them moves everything that follows.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One trigger head of 25 bytes: start, mark, period and offset as int32, the enabled byte with
// three zero bytes, the module number as int32 and one byte of line number. Everything but start
// is fixed at a value the loader accepts.
std::vector<uint8_t> Head(int32_t start) {
    std::vector<uint8_t> h = Ints({start, 0, 1, 0});
    h.insert(h.end(), {1, 0, 0, 0});
    auto m = Ints({0});
    h.insert(h.end(), m.begin(), m.end());
    h.push_back(1);
    return h;
}

// Smallest valid file: no blocks, no triggers, no handlers, the code [END], nothing else.
TEST_F(SailTest, ForgedCodeFilesGiveClearErrors) {
    // One code word, END, then zero strings and three empty name tables.
    const std::vector<uint8_t> tail = Cat({Ints({1, END, 0, 0, 0, 0})});
    struct Forged {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string message;
    };
    const std::string eof = "Unexpected end of file (SAIL_load_bin)";
    // Cases that pair a bad value with the complete tail have nothing else wrong with them. Where
    // the bytes stop right after the bad value, as with 0x40001 code words or a string length of
    // -5, the specific message shows that the value is checked before its contents are read;
    // otherwise the end-of-file message would come first.
    const std::vector<Forged> cases = {
        {"empty", {}, eof},
        {"cut in the counts", Ints({0, 0}), eof},
        {"no block end", Ints({0, 0, 0}), eof},
        {"negative count", Cat({Ints({-1, 0, 0}), {0}, Ints({0, 0}), tail}),
         "Damaged code file: bad variable count (SAIL_load_bin)"},
        {"trigger count beyond the file", Cat({Ints({0, 0, 0}), {0}, Ints({100000})}), eof},
        {"event 76", Cat({Ints({0, 0, 0}), {0}, Ints({0, 76}), Head(0), Ints({0}), tail}),
         "Damaged code file: event number 76 (SAIL_load_bin)"},
        {"code count too big", Cat({Ints({0, 0, 0}), {0}, Ints({0, 0, 0x40001})}),
         "Damaged code file: bad code word count (SAIL_load_bin)"},
        {"code cut", Cat({Ints({0, 0, 0}), {0}, Ints({0, 0, 3, END})}), eof},
        {"string cut", Cat({Ints({0, 0, 0}), {0}, Ints({0, 0, 1, END, 1, 5}), {'a'}}), eof},
        {"negative string", Cat({Ints({0, 0, 0}), {0}, Ints({0, 0, 1, END, 1, -5})}),
         "Damaged code file: bad string length (SAIL_load_bin)"},
        {"name cut", Cat({Ints({0, 0, 0}), {0}, Ints({0, 0, 1, END, 0, 1}), {9, 'a'}}), eof},
        {"trigger outside the code",
         Cat({Ints({0, 0, 0}), {0}, Ints({1}), Head(5), Ints({0}), tail}),
         "Damaged code file: trigger starts at 5 outside the code (SAIL_load_bin)"},
        {"starting block outside the code",
         Cat({Ints({0, 0, 0}), {1}, Head(-1), {0}, Ints({0, 0}), tail}),
         "Damaged code file: trigger starts at -1 outside the code (SAIL_load_bin)"},
    };
    for (const auto& c : cases) {
        try {
            // The first case passes a size of 0, for which data() may be null.
            SAIL_load_bin_image(c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << c.what << " loaded";
        } catch (const ESailLoadError& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        // A refused file must not leave a half-loaded program, even when the counts and triggers
        // before the damage were read without trouble.
        EXPECT_EQ(addrp, 0) << c.what;
        EXPECT_TRUE(triggers.empty()) << c.what;
    }
    // Tag 3 is followed by an ordinary head, and the loader has to step over exactly that head to
    // find the end tag; addrp of 1 shows that the tail was then read in place.
    const auto good = Cat({Ints({0, 0, 0}), {3}, Head(0), {0}, Ints({0, 0}), tail});
    SAIL_load_bin_image(good.data(), good.size()); // a block of an unknown tag is skipped
    EXPECT_FALSE(startingblock);
    EXPECT_EQ(addrp, 1);
}

// The file's bytes as the layout gives them: the three counts, the starting block alone (no
// final block) and the end tag, the timed triggers, the handlers in ascending event number and
// the int32 0, the code, the strings (the empty one without bytes), and the three name tables;
// read back, each head field comes from its place.
TEST_F(SailTest, CodeFileBytesFollowTheLayout) {
    nglob = 2;
    nexp = 1;
    nloc = 0;
    prg = {LD_INT, 7, END, NOP, END};
    addrp = 5;
    startingblock = std::make_unique<ttrigger>();
    startingblock->start = 3;
    // The fields get values that differ from one another, so two fields swapped in the file would
    // show.
    ttrigger* t = new_trigger(nullptr, 4);
    t->mark = -6;
    t->periode = 175;
    t->offset = 10;
    t->enabled = false;
    t->modnum = 2;
    t->linenum = 0x1234;
    // Event 5 is set before event 2 on purpose: the file must list them by number, not in the
    // order they were made.
    event_triggers[5] = std::make_unique<ttrigger>();
    event_triggers[5]->start = 2;
    event_triggers[5]->enabled = true;
    event_triggers[2] = std::make_unique<ttrigger>();
    event_triggers[2]->start = 0;
    event_triggers[2]->mark = 9;
    strings.push_back(strtomystr("ab"));
    strings.push_back(strtomystr(""));
    loaded_names[0] = {"g1", "G"};
    loaded_names[1] = {"e"};
    // Same layout as Head, with every field open to choice.
    const auto head = [](int32_t start, int32_t mark, int32_t periode, int32_t offset,
                         uint8_t enabled, int32_t modnum, uint8_t line) {
        std::vector<uint8_t> h = Ints({start, mark, periode, offset});
        h.insert(h.end(), {enabled, 0, 0, 0});
        const auto m = Ints({modnum});
        h.insert(h.end(), m.begin(), m.end());
        h.push_back(line);
        return h;
    };
    // In the strings part, Ints({2, 2}) is the count of strings followed by the length of the
    // first. String lengths take four bytes, while names have a single length byte, as in 2, 'g',
    // '1'.
    const std::vector<uint8_t> expected = Cat({Ints({2, 1, 0}),
                                               {1},
                                               head(3, 0, 0, 0, 0, 0, 0),
                                               {0},
                                               Ints({1}),
                                               head(4, -6, 175, 10, 0, 2, 0x34),
                                               Ints({2}),
                                               head(0, 9, 0, 0, 0, 0, 0),
                                               Ints({5}),
                                               head(2, 0, 0, 0, 1, 0, 0),
                                               Ints({0}),
                                               Ints({5, LD_INT, 7, END, NOP, END}),
                                               Ints({2, 2}),
                                               {'a', 'b'},
                                               Ints({0}),
                                               Ints({2}),
                                               {2, 'g', '1', 1, 'G'},
                                               Ints({1}),
                                               {1, 'e'},
                                               Ints({0})});
    EXPECT_EQ(SAIL_write_bin_image(), expected);

    // Loads the bytes built by hand, not the writer's output, so a mistake made alike by writer
    // and reader cannot cancel out as it could in a round trip.
    SAIL_load_bin_image(expected.data(), expected.size());
    ASSERT_EQ(triggers.size(), 1u);
    const ttrigger& r = *triggers[0];
    EXPECT_EQ(r.start, 4);
    EXPECT_EQ(r.mark, -6);
    EXPECT_EQ(r.periode, 175);
    EXPECT_EQ(r.offset, 10);
    EXPECT_FALSE(r.enabled);
    EXPECT_EQ(r.modnum, 2);
    // Of 0x1234 only 0x34 is in the file, so the comparison is limited to the low byte.
    EXPECT_EQ(r.linenum & 0xFF, 0x34);
    ASSERT_TRUE(startingblock);
    EXPECT_EQ(startingblock->start, 3);
    EXPECT_FALSE(finalblock);
    ASSERT_TRUE(event_triggers[2] && event_triggers[5]);
    EXPECT_EQ(event_triggers[2]->mark, 9);
    EXPECT_TRUE(event_triggers[5]->enabled);
    EXPECT_EQ(nglob, 2);
    EXPECT_EQ(nexp, 1);
    EXPECT_EQ(addrp, 5);
    EXPECT_EQ(loaded_names[0], (std::vector<std::string>{"g1", "G"}));
    EXPECT_EQ(loaded_names[1], std::vector<std::string>{"e"});
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[0]->chars, "ab");
    EXPECT_EQ(strings[1]->length(), 0);
}

} // namespace
} // namespace kelm::test
