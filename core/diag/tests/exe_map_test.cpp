// The address map and build stamp trailer: the index at the end of a file, the map found with
// or without it, the line lookup and its 200-byte reach, the linker text map, the stamp text,
// and the trailer the post-link tool appended to a real program.
#include "core/diag/exe_map.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// Two units and four lines, each given as address, line number and unit. The gap from 0x401040 to
// 0x401300 is 704 bytes, wider than the reach of a lookup, and the last line belongs to no unit,
// so both cases can be tested.
TEXEMap SmallMap() {
    TEXEMap map;
    map.AddUnit("core/a.cpp");
    map.AddUnit("core/b.cpp");
    map.FMapUnits[0].Region[0] = {0x401000, 0x100};
    map.FMapLines = {{0x401000, 10, 0}, {0x401040, 12, 0}, {0x401300, 7, 1}, {0x402000, 99, -1}};
    return map;
}

// Appends the trailer to a body as the link step would. The trailer is built for the body's size
// because the index stores positions from the start of the file; a null map or stamp leaves that
// part out.
std::vector<uint8_t> WithTrailer(const std::vector<uint8_t>& body, const TEXEMap* map,
                                 const TTESTBUILD_HEADER* stamp) {
    std::vector<uint8_t> file = body;
    const auto t = BuildExeTrailer(file.size(), map, stamp);
    file.insert(file.end(), t.begin(), t.end());
    return file;
}

TEST(ExeIndex, TheLastTwelveBytesHoldTheIndexOfNineByteEntries) {
    const TEXEMap map = SmallMap();
    TTESTBUILD_HEADER stamp;
    stamp.Year = 2014;
    const auto file = WithTrailer(std::vector<uint8_t>(100, 0xCC), &map, &stamp);
    const size_t n = file.size();
    // Byte 2 is the version, byte 3 the length of the identifier, and the last byte the number of
    // entries, here one for the map and one for the stamp.
    EXPECT_EQ((std::vector<uint8_t>(file.end() - 12, file.end())),
              (std::vector<uint8_t>{0, 0, 1, 6, 'E', 'X', 'E', 'I', 'N', 'D', 0, 2}));
    TEXEINDEX index;
    ASSERT_TRUE(EXEI_LOAD(TMemoryExeSource(file), true, index));
    ASSERT_EQ(index.Entries.size(), 2u);
    EXPECT_EQ(index.Entries[0].TYP, EXEI_TYP_EXEMAP);
    // Two entries of nine bytes make 18, so the first starts 18 bytes before the twelve-byte
    // header, and its first byte is the type.
    EXPECT_EQ(file[n - 12 - 18], EXEI_TYP_EXEMAP) << "entries stand right before the header";
    const TEXEINDEX_INDEX stampEntry = EXEI_GET(EXEI_TYP_TESTBUILD, index);
    EXPECT_EQ(stampEntry.Size, 13u);
    // The stamp's 13 bytes end where the entries begin, with the map in front of them.
    EXPECT_EQ(stampEntry.Pos, n - 12 - 18 - 13);
    // A type that is not in the index gives an entry marked invalid, not an error.
    EXPECT_EQ(EXEI_GET(7, index).TYP, EXEI_TYP_INVALID);
    EXPECT_EQ(SizeWithoutTrailer(TMemoryExeSource(file)), 100u);
}

TEST(ExeIndex, AFullCountOf255EntriesFitsAndBrokenIndexesAreNone) {
    std::vector<uint8_t> file(10, 0);
    for (int i = 0; i < 255; ++i) {
        // An entry is one type byte, then position and size as four bytes each, lowest byte first:
        // here position 1 and size 13. Only the last of the 255 has type 2, so finding that type
        // proves the list was read to its end.
        const uint8_t e[9] = {uint8_t(i == 254 ? 2 : 9), 1, 0, 0, 0, 13, 0, 0, 0};
        file.insert(file.end(), e, e + 9);
    }
    const uint8_t h[12] = {0, 0, 1, 6, 'E', 'X', 'E', 'I', 'N', 'D', 0, 255};
    file.insert(file.end(), h, h + 12);
    TEXEINDEX index;
    ASSERT_TRUE(EXEI_LOAD(TMemoryExeSource(file), true, index));
    EXPECT_EQ(index.Entries.size(), 255u);
    EXPECT_EQ(EXEI_GET(2, index).Pos, 1u) << "the last entry is kept too";

    // Each case changes a single byte of an otherwise valid header, given by its offset in the
    // twelve bytes.
    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
    } broken[] = {{"version", 2, 2}, {"id length", 3, 5}, {"id", 4, 'e'},
                  {"zero", 0, 1},    {"zero2", 10, 1},    {"count past the start", 11, 255}};
    for (const Case& c : broken) {
        SCOPED_TRACE(c.name);
        // Thirty bytes leave room for the one entry the header is then set to announce. In the
        // last case the count becomes 255 again, which would need 2295 bytes and so reach before
        // the start.
        std::vector<uint8_t> f(30, 0);
        f.insert(f.end(), h, h + 12);
        f[f.size() - 1] = 1;
        f[30 + c.at] = c.value;
        TEXEINDEX bad;
        // Filled beforehand, so that an empty list afterwards shows that a failed load clears what
        // was there.
        bad.Entries.resize(3);
        EXPECT_FALSE(EXEI_LOAD(TMemoryExeSource(f), true, bad));
        EXPECT_TRUE(bad.Entries.empty()) << "zeroed";
    }
    // Three bytes are fewer than the header itself needs.
    EXPECT_FALSE(EXEI_LOAD(TMemoryExeSource({1, 2, 3}), false, index));
}

TEST(ExeMap, TheMapLoadsWithItsIndexOrFromTheLastFifteenBytes) {
    const TEXEMap map = SmallMap();
    for (bool withIndex : {true, false}) {
        SCOPED_TRACE(withIndex);
        std::vector<uint8_t> file(33, 7);
        // With no stamp the index is one nine-byte entry and the twelve-byte header. Cutting these
        // 21 bytes leaves the map's own 15-byte header last.
        auto t = BuildExeTrailer(file.size(), &map, nullptr);
        // Without the index, the map's header is the file's end.
        if (!withIndex) t.resize(t.size() - 12 - 9);
        file.insert(file.end(), t.begin(), t.end());
        TEXEMap loaded;
        ASSERT_TRUE(loaded.LoadMapEXE(TMemoryExeSource(file)));
        EXPECT_EQ(loaded.Units().size(), 2u);
        EXPECT_EQ(loaded.Units()[0].Name, "core/a.cpp");
        EXPECT_EQ(loaded.Units()[0].Region[0].Length, 0x100u);
        ASSERT_EQ(loaded.Lines().size(), 4u);
        EXPECT_EQ(loaded.Lines()[3].UnitID, -1);
        // The size returned covers everything after the 33 bytes of the body, including the index
        // when there is one.
        EXPECT_EQ(TEXEMap::TestHeader(TMemoryExeSource(file)), file.size() - 33);
    }
    // A length reaching before the file's start, or counts larger than the data: no map.
    std::vector<uint8_t> file = WithTrailer({1, 2, 3}, &map, nullptr);
    std::vector<uint8_t> longer = file;
    // Counts back over the index header, its single entry and the map's 15-byte header to find
    // where the latter starts.
    const size_t header = longer.size() - 12 - 9 - 15;
    longer[header + 3] = 0xFF;
    longer[header + 6] = 0x7F;
    TEXEMap loaded;
    EXPECT_FALSE(loaded.LoadMapEXE(TMemoryExeSource(longer)));
    // Starts again from the intact file, so each refusal has one cause. The map's data begins
    // after the three bytes of the body.
    std::vector<uint8_t> counts = file;
    counts[3 + 4] = 0xFF; // line count
    EXPECT_FALSE(loaded.LoadMapEXE(TMemoryExeSource(counts)));
    std::vector<uint8_t> unit = file;
    // The unit is the last field of a line and the lines end right before the map's header. The
    // map has two units, so number 5 refers to none.
    unit[unit.size() - 12 - 9 - 15 - 4] = 5; // the last line's unit
    EXPECT_FALSE(loaded.LoadMapEXE(TMemoryExeSource(unit)));
    EXPECT_TRUE(loaded.Lines().empty());
}

TEST(ExeMap, ALineIsFoundWithin200BytesAbove) {
    const TEXEMap map = SmallMap();
    struct Case {
        uint32_t address;
        const char* text;
    } cases[] = {
        {0x400FFF, ""},
        {0x401000, " core/a.cpp (10 - 0)"},
        {0x40103F, " core/a.cpp (10 - 63)"},
        {0x401040 + 200, " core/a.cpp (12 - 200)"},
        {0x401040 + 201, ""},
        {0x401300, " core/b.cpp (7 - 0)"},
        {0x402005, " Unknown (99 - 5)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map.GetLineInfo(c.address), c.text) << std::hex << c.address;
}

// Each part of the text tests one rule: the start address, the segments per unit, line numbers
// that go backwards, a unit missing from the segment list, and a heading that ends the line
// numbers.
TEST(ExeMap, TheLinkersTextMapIsParsed) {
    const std::string text =
        "\r\n Start         Length     Name                   Class\r\n"
        " 0001:00401000 000A1B4H .text                   CODE\r\n\r\n"
        "Detailed map of segments\r\n\r\n"
        " 0001:00000000 0000A1B4 C=CODE     S=.text    G=(none)   M=System   ACBP=A9\r\n"
        " 0001:0000A1B4 00000200 C=CODE     S=.text    G=(none)   M=Engine   ACBP=A9\r\n"
        " 0002:00000010 00000020 C=DATA     S=.data    G=DGROUP   M=Engine   ACBP=A9\r\n"
        " 0003:00000000 00000040 C=BSS      S=.bss     G=DGROUP   M=Engine   ACBP=A9\r\n"
        " 0004:00000000 00000040 C=TLS      S=.tls     G=(none)   M=Engine   ACBP=A9\r\n\r\n"
        "Line numbers for Engine(Engine.pas) segment .text\r\n\r\n"
        "    10 0001:00000010     9 0001:00000020    11 0001:00000030\r\n"
        "    12 0001:00000040\r\n\r\n"
        "Line numbers for Missing(Missing.pas) segment .text\r\n"
        "     5 0001:00000100\r\n"
        "Bound resource files\r\n"
        "    77 0001:00000500\r\n";
    TEXEMap map;
    map.ParseTXT(text);
    ASSERT_EQ(map.Units().size(), 2u);
    EXPECT_EQ(map.Units()[1].Name, "Engine");
    // The offset of a segment is added to the start address 0x401000 from the top of the text. The
    // data segment at offset 0x10 gets the same base, hence 0x401010.
    EXPECT_EQ(map.Units()[1].Region[0].Addr, 0x401000u + 0xA1B4);
    EXPECT_EQ(map.Units()[1].Region[1].Addr, 0x401010u);
    EXPECT_EQ(map.Units()[1].Region[2].Length, 0x40u);
    ASSERT_EQ(map.Lines().size(), 4u) << "line 9 does not increase and is skipped";
    EXPECT_EQ(map.Lines()[0].Addr, 0x401010u);
    EXPECT_EQ(map.Lines()[1].Line, 11u);
    EXPECT_EQ(map.Lines()[2].Line, 12u);
    EXPECT_EQ(map.Lines()[3].UnitID, -1) << "a unit that is not listed";
    EXPECT_EQ(map.GetLineInfo(0x401031), " Engine (11 - 1)");
}

TEST(ExeStamp, TheStampReadsAsItsText) {
    TTESTBUILD_HEADER stamp;
    stamp.IsTestBuild = true;
    stamp.Year = 2014;
    stamp.Month = 3;
    stamp.Day = 7;
    stamp.Hour = 9;
    stamp.Minute = 5;
    stamp.Second = 0;
    const auto file = WithTrailer({0}, nullptr, &stamp);
    TTESTBUILD_HEADER read;
    ASSERT_TRUE(TESTBUILD_LOAD(TMemoryExeSource(file), read));
    // The numbers are written without leading zeros.
    EXPECT_EQ(TESTBUILD_STRING(read), "TEST BUILD - 2014/3/7 9:5:0");
    read.IsTestBuild = false;
    EXPECT_EQ(TESTBUILD_STRING(read), "2014/3/7 9:5:0");
    TTESTBUILD_HEADER none;
    // With no stamp to read, the header stands for a test build without a date, and its text is
    // "DEV BUILD".
    EXPECT_FALSE(TESTBUILD_LOAD(TMemoryExeSource({1, 2, 3, 4}), none));
    EXPECT_TRUE(none.IsTestBuild);
    EXPECT_EQ(TESTBUILD_STRING(none), "DEV BUILD");

    TTestBuildLabel shown;
    // The lambda below captures nothing, so it reaches the local label through a static pointer.
    static TTestBuildLabel* target = &shown;
    ShowTestBuildLabel = [](const TTestBuildLabel& l) { *target = l; };
    TESTBUILD_HEADER = read;
    TESTBUILD_HEADER.IsTestBuild = true;
    TESTBUILD_KGUI(1024, 768);
    EXPECT_EQ(shown.Text, "TEST BUILD - 2014/3/7 9:5:0");
    // The label stands 30 pixels above the bottom edge, 768 - 30 = 738, and spans the full width.
    EXPECT_EQ(shown.Y, 738);
    EXPECT_EQ(shown.Width, 1024);
    EXPECT_EQ(shown.Font, "Tahoma_70_Fixed_16_2.DFF;0.26;0.25;0.6;1");
    // Emptied first, so that text from the earlier call cannot be mistaken for a new label.
    shown = {};
    TESTBUILD_HEADER.IsTestBuild = false;
    TESTBUILD_KGUI(1024, 768);
    EXPECT_EQ(shown.Text, "") << "release builds show nothing";
    // The hook writes into a local of this test and the stamp is global, so both are put back
    // before the test ends.
    ShowTestBuildLabel = nullptr;
    TESTBUILD_HEADER = {};
}

TEST(ExeMap, ThePostLinkToolAppendedAMapOfOurSources) {
    TEXEMap map;
    ASSERT_TRUE(map.LoadMapEXE(KELM_CRASHER));
    // The program is a real one whose contents change from build to build, so lower limits are
    // checked here and not exact values.
    EXPECT_GT(map.Lines().size(), 1000u);
    EXPECT_GE(map.FindUnit("core/diag/tests/crasher/crasher.cpp"), 0);
    auto source = OpenExeSource(KELM_CRASHER);
    ASSERT_TRUE(source);
    TTESTBUILD_HEADER stamp;
    ASSERT_TRUE(TESTBUILD_LOAD(*source, stamp));
    EXPECT_TRUE(stamp.IsTestBuild);
    EXPECT_GE(stamp.Year, 2024);
}

} // namespace
} // namespace kelm
