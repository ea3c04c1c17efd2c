// The keyword stream: the same items through the text form and both binary forms, the keyword
// table, packed value strings, the section errors, and binary files that end too early.
#include "core/text/errors.h"
#include "core/text/keyword_stream.h"
#include "core/text/tests/test_dir.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

// The stream functions share global state such as bin, tmps and tmpi. The destructor closes the
// reader and resets bin, so a test that stops early does not change the form used by the next one.
class KeywordStream : public testing::Test {
protected:
    ~KeywordStream() override {
        closerd();
        bin = false;
    }
    // Writes with bin set for the binary names, as the map sections do.
    template <class Fn> std::string Write(const std::string& name, Fn body) {
        std::string path = dir / name;
        // bin has to be set before openwr, as it selects between the text and the binary writer.
        // It is reset after closewr so that later calls start from the text form.
        bin = name.find(".bin") != std::string::npos;
        openwr(path);
        body();
        closewr();
        bin = false;
        return path;
    }
    void OpenRead(const std::string& path) {
        bin = path.find(".bin") != std::string::npos;
        openrd(path);
    }
    // Takes a plain function pointer, so the lambdas passed in capture nothing and work on the
    // global stream. An exception of another type passes through and fails the test.
    std::string ErrorOf(void (*fn)()) {
        try {
            fn();
        } catch (const EReadException& e) {
            return e.what();
        }
        // This text equals none of the expected messages, so a call that does not raise shows up
        // as a mismatch.
        return "(no error)";
    }
    test::TempFolder dir;
};

// Longer than the 200 characters a packed string can hold, so it can test the cut.
const std::string kLong(230, 'L');

// The order must match ReadAllItems item by item. The binary forms store no item types, so one
// extra or missing item would make the reader take the following bytes for something else.
void WriteAllItems() {
    wrcln(C_MAIN_DEFINITIONS);
    ind();
    wrc(C_SIZE);
    wri(-12345);
    wri(2147483647);
    ln();
    wrc(C_TICK);
    wrr(2.5);
    // The reader compares these with exact equality, so the text form has to write enough digits
    // to restore the same double.
    wrr(-1e-7);
    wrr(1.0 / 3);
    wrh(0xABC, 6);
    // A width of 2 is less than -1 needs in hexadecimal, and the value must still come back whole.
    wrh(-1, 2);
    wrl(true);
    wrl(false);
    ln();
    wrbln(200);
    wrs("two words");
    wrs("");
    wrs("say \"hi\" &");
    wrs(kLong.substr(0, 200));
    ln();
    // begs starts a packed string, the add calls extend it, and ends writes it as one text item. A
    // value such as 62 takes '#' and two hex digits, so mixing letters and values checks that the
    // reader advances by the right width.
    begs();
    addp('a', 5);
    addv(61);
    addv(62);
    addv(255);
    addch('x');
    ends();
    ln();
    unind();
    wrc(C_UNIT);
    wrc(C_POS);
    wrcln(C_END_OF_SEXTRA);
}

void ReadAllItems() {
    EXPECT_EQ(rdc(), C_MAIN_DEFINITIONS);
    EXPECT_EQ(rdc(), C_SIZE);
    EXPECT_EQ(rdi(), -12345);
    EXPECT_EQ(rdi(), 2147483647);
    EXPECT_EQ(rdc(), C_TICK);
    EXPECT_EQ(rdr(), 2.5);
    EXPECT_EQ(rdr(), -1e-7);
    EXPECT_EQ(rdr(), 1.0 / 3);
    EXPECT_EQ(rdh(), 0xABC);
    EXPECT_EQ(rdh(), -1);
    EXPECT_TRUE(rdl());
    EXPECT_FALSE(rdl());
    EXPECT_EQ(rdb(), 200);
    EXPECT_EQ(rds(), "two words");
    EXPECT_EQ(rds(), "");
    EXPECT_EQ(rds(), "say \"hi\" &");
    EXPECT_EQ(rds(), kLong.substr(0, 200));
    // begr loads the next text item into tmps, and getch and getv then consume it from position
    // tmpi. endr turns true just after the final 'x'.
    begr();
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getv(), 5);
    EXPECT_EQ(getv(), 61);
    EXPECT_EQ(getv(), 62);
    EXPECT_EQ(getv(), 255);
    EXPECT_FALSE(endr());
    EXPECT_EQ(getch(), 'x');
    EXPECT_TRUE(endr());
    // Plain numbers instead of the constants pin the codes stored in binary files, so renumbering
    // a keyword fails here.
    EXPECT_EQ(rdc(), 17);
    EXPECT_EQ(rdc(), 18);
    EXPECT_EQ(rdc(), 247);
    // WriteAllItems does not write this keyword. In binary it is the 0xFF byte that closewr adds,
    // and in text it is what rdc gives at the end of the file.
    EXPECT_EQ(rdc(), C_END_OF_MAP_FILE);
}

TEST_F(KeywordStream, AllFormsReadBackTheSameItems) {
    for (const char* name : {"map.txt", "map.bin", "map.bin2", "MAP.BIN2"}) {
        SCOPED_TRACE(name);
        std::string path = Write(name, WriteAllItems);
        OpenRead(path);
        ReadAllItems();
        closerd();
        bin = false;
    }
}

TEST_F(KeywordStream, TextFormIsIndentedWords) {
    std::string path = Write("map.txt", [] {
        wrcln(C_UNITS);
        ind();
        wrc(C_UNIT);
        wri(7);
        wrl(true);
        wrh(255, 4);
        ln();
        wrbln(3);
        begs();
        addv(62);
        ends();
        // The line in progress already has its indentation, so calling unind before ln affects the
        // next line, END_OF_UNITS.
        unind();
        ln();
        wrcln(C_END_OF_UNITS);
    });
    EXPECT_EQ(test::ReadFile(path), "UNITS\r\n  UNIT 7 T 00FF\r\n  3\r\n  #3E\r\nEND_OF_UNITS\r\n");
}

TEST_F(KeywordStream, BinaryFormsDifferInTextLengths) {
    auto body = [] {
        wrc(C_NAME);
        wrs("ab");
        wri(0x01020304);
        wrl(true);
    };
    // 0x25 is the keyword, 02 the text length, then the integer with its low byte first, the
    // boolean and the closing 0xFF. The literal is split because 'a' and 'b' would otherwise be
    // read as digits of \x02, and its length is given so that zero bytes count.
    EXPECT_EQ(test::ReadFile(Write("m.bin", body)), std::string("\x25\x02"
                                                                "ab\x04\x03\x02\x01\x01\xFF",
                                                                10));
    // The length grows from one byte to four, so the same items take 13 bytes instead of 10.
    EXPECT_EQ(test::ReadFile(Write("m.bin2", body)), std::string("\x25\x02\x00\x00\x00"
                                                                 "ab\x04\x03\x02\x01\x01\xFF",
                                                                 13));
}

TEST_F(KeywordStream, TextReadingOfKeywordsBytesAndBooleans) {
    OpenRead(dir.Put("r.txt", "unit Pos xyz 12 POS xyz T t True F 1 x"));
    EXPECT_EQ(rdc(), 17);
    EXPECT_EQ(rdc(), 18);
    EXPECT_EQ(rdc(), 0);
    // A byte item may be a number or a keyword: 12 gives 12, POS gives its code 18, and an unknown
    // word gives 0.
    EXPECT_EQ(rdb(), 12);
    EXPECT_EQ(rdb(), 18);
    EXPECT_EQ(rdb(), 0);
    // The words T, t and True read as true. F and also 1 read as false, so a boolean in text form
    // is a letter and not a number.
    EXPECT_TRUE(rdl());
    EXPECT_TRUE(rdl());
    EXPECT_TRUE(rdl());
    EXPECT_FALSE(rdl());
    EXPECT_FALSE(rdl());
    EXPECT_EQ(rdch(), 'x');
    // Past the last word both rdb and rdc return 255, the end mark.
    EXPECT_EQ(rdb(), 255);
    EXPECT_EQ(rdc(), 255);
}

TEST_F(KeywordStream, KeywordTable) {
    EXPECT_STREQ(cidents[1], "MAIN_DEFINITIONS");
    EXPECT_STREQ(cidents[C_UNIT], "UNIT");
    EXPECT_STREQ(cidents[C_REMOTECOUNT], "REMOTECOUNT");
    EXPECT_STREQ(cidents[C_FOG_TYPE], "FOG_TYPE");
    EXPECT_STREQ(cidents[C_MC_COMMANDS], "MC_COMMANDS");
    EXPECT_STREQ(cidents[C_HIT], "HIT");
    EXPECT_STREQ(cidents[C_SORTNUM], "SORTNUM");
    // These spellings are part of the file format. Text files are written with and looked up by
    // these words, so correcting one would make existing files unreadable.
    EXPECT_STREQ(cidents[10], "ENVIROMENT");
    EXPECT_STREQ(cidents[128], "GALERY");
    EXPECT_STREQ(cidents[190], "LAPSER_EFECTS");
    EXPECT_STREQ(cidents[ncidents], "END_OF_SEXTRA");
    // Every text finds its own number, in any letter case.
    ULoadInit();
    // Number to text and back must give the same number, which also proves that no two entries
    // share a text.
    for (int32_t k = 1; k <= ncidents; ++k) {
        std::string lower = cidents[k];
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(which_ident(cidents[k]), k);
        EXPECT_EQ(which_ident(lower), k);
    }
    EXPECT_EQ(which_ident(ENDOFFILE_WORD), 255);
    EXPECT_EQ(which_ident(""), 0);
    // The whole word has to match, so a keyword with an extra character is unknown and gives 0.
    EXPECT_EQ(which_ident("UNITS_"), 0);
}

TEST_F(KeywordStream, SectionErrorsNameTheLine) {
    OpenRead(dir.Put("e.txt", "UNIT\r\n\r\nPOS \"\" x"));
    rdc();
    rdc(); // POS, on line 3
    EXPECT_EQ(ErrorOf([] { UnknownKeyword(); }), "Unknown keyword found at line 3");
    EXPECT_EQ(ErrorOf([] { UnexpectedKeyword(C_POS); }), "Unexpected keyword 'POS' at line 3");
    // Number 0 has no keyword text, so the message shows the number itself.
    EXPECT_EQ(ErrorOf([] { UnexpectedKeyword(0); }), "Unexpected keyword '0' at line 3");
    EXPECT_EQ(ErrorOf([] { expected("UNIT"); }), "Keyword 'UNIT' expected at line 3");
    // rdch consumes the empty item "" and finds no character in it. The double space belongs to
    // the expected message.
    EXPECT_EQ(ErrorOf([] { rdch(); }), "Char expected  at line 3");
    EXPECT_EQ(ErrorOf([] { error("Bad size"); }), "Bad size at line 3");
}

TEST_F(KeywordStream, BinaryErrorsNameTheByte) {
    std::string path = Write("e.bin", [] {
        wrc(C_UNIT);
        wrs("");
    });
    OpenRead(path);
    EXPECT_EQ(rdc(), C_UNIT);
    // One byte for the keyword and one for the zero length have been read, so the position is 2.
    EXPECT_EQ(ErrorOf([] { rdch(); }), "Char expected  at byte 2");
    EXPECT_EQ(ErrorOf([] { UnexpectedKeyword(C_UNIT); }), "Unexpected keyword 'UNIT' at byte 2");
}

TEST_F(KeywordStream, ShortBinaryFilesAreCleanErrors) {
    for (const char* name : {"full.bin", "full.bin2"}) {
        std::string whole = test::ReadFile(Write(name, WriteAllItems));
        // The cuts run from an empty file to one that lacks just the closing 0xFF, so each item
        // gets cut off at some point.
        for (size_t cut = 0; cut < whole.size(); ++cut) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            // useBin2 still tells which binary form was opened last, and the cut file needs the
            // matching suffix to be read in that form.
            std::string path =
                dir.Put(std::string("cut") + (useBin2 ? ".bin2" : ".bin"), whole.substr(0, cut));
            OpenRead(path);
            try {
                ReadAllItems();
                ADD_FAILURE() << "read past the end";
            } catch (const EReadException& e) {
                EXPECT_NE(std::string(e.what()).find("Unexpected end of file"), std::string::npos);
            }
            // The error leaves the input open, so it is closed before the next cut file is opened.
            closerd();
        }
    }
}

TEST_F(KeywordStream, BinaryLengthsBeyondTheFileAreCleanErrors) {
    // The lengths claim 5 bytes where 3 follow, then 0xFFFFFFFF, then 0x80000000, which is
    // negative as a signed 32-bit number. In the last case the four-byte length field itself is
    // cut off.
    struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"l.bin", std::string("\x05"
                              "abc",
                              4)},
        {"l.bin2", std::string("\xFF\xFF\xFF\xFF"
                               "abc",
                               7)},
        {"l.bin2", std::string("\x00\x00\x00\x80", 4)},
        {"l.bin2", std::string("\x02\x00", 2)},
    };
    for (const auto& c : cases) {
        OpenRead(dir.Put(c.name, c.bytes));
        EXPECT_THROW(rds(), EReadException) << c.name;
        closerd();
    }
    // A wide text starts with a two-byte length. Here it says 6, and two bytes follow.
    OpenRead(dir.Put("w.bin", std::string("\x06\x00"
                                          "ab",
                                          4)));
    EXPECT_THROW(brdws(), EReadException);
}

TEST_F(KeywordStream, MissingBinaryFileIsAnInputOutputError) {
    bin = true;
    EXPECT_THROW(openrd(dir / "none.bin"), EInOutError);
    // A missing text stream reads as its end.
    bin = false;
    openrd(dir / "none.txt");
    EXPECT_EQ(rdc(), 255);
}

TEST_F(KeywordStream, RangeErrors) {
    bin = true;
    openwr(dir / "r.bin");
    // The one-byte length of this form ends at 255, so 256 characters are refused instead of being
    // stored with a wrapped length.
    EXPECT_THROW(wrs(std::string(256, 'x')), ERangeError);
    // 32768 is one more than a signed 16-bit length can hold.
    EXPECT_THROW(bwrws(std::u16string(32768, u'x')), ERangeError);
    EXPECT_THROW(wrc(256), ERangeError);
    EXPECT_THROW(addv(256), ERangeError);
    EXPECT_THROW(addv(-1), ERangeError);
    abandonwr();
    bin = false;
    // Nothing was committed under the final name, so an abandoned new file leaves nothing there.
    EXPECT_FALSE(std::filesystem::exists(dir / "r.bin"));
    for (const char* packed : {"#G0", "#FG", "#g"}) {
        tmps = packed;
        // tmps and tmpi are set by hand in place of begr. Positions count from 1, so 1 is the '#'.
        tmpi = 1;
        EXPECT_THROW(getv(), ERangeError) << packed;
    }
    tmps = "#FF";
    tmpi = 1;
    EXPECT_EQ(getv(), 255);
    tmps = "?";
    tmpi = 1;
    // '?' is the one-character form of the value 0. After it the string is used up, and getch
    // returns 0 instead of raising.
    EXPECT_EQ(getv(), 0);
    EXPECT_TRUE(endr());
    EXPECT_EQ(getch(), 0);
}

TEST_F(KeywordStream, AbandonedStreamsLeaveTheOldFile) {
    for (const char* name : {"old.txt", "old.bin2"}) {
        std::string path = dir.Put(name, "previous save");
        bin = std::string(name).find(".bin") != std::string::npos;
        openwr(path);
        wrc(C_UNITS);
        wri(1);
        abandonwr();
        bin = false;
        EXPECT_EQ(test::ReadFile(path), "previous save") << name;
    }
    // Two entries, the two old files, show that no temporary file is left beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Str()), {}), 2);
}

TEST_F(KeywordStream, PackedStringsStopAt200Characters) {
    begs();
    for (int i = 0; i < 250; ++i)
        addch('q');
    // Characters beyond 200 are dropped without an error, so the last 50 calls change nothing.
    EXPECT_EQ(tmps.size(), 200u);
    std::string path = Write("p.txt", [] { wrs(kLong); });
    OpenRead(path);
    begr();
    EXPECT_EQ(tmps, kLong.substr(0, 200));
}

TEST_F(KeywordStream, EmptyTextItems) {
    // The quotes keep an empty text as an item of its own. Without them the reader would take the
    // next word in its place.
    EXPECT_EQ(test::ReadFile(Write("e.txt", [] { wrs(""); })), "\"\"");
    EXPECT_EQ(test::ReadFile(Write("e.bin", [] { wrs(""); })), std::string("\0\xFF", 2));
    EXPECT_EQ(test::ReadFile(Write("e.bin2", [] { wrs(""); })), std::string("\0\0\0\0\xFF", 5));
}

TEST_F(KeywordStream, RawHelpersCarryWideTexts) {
    // Most of these letters lie above U+00FF, so losing the high byte of a character would show.
    const std::u16string wide = u"\u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148";
    bin_open_output_file(dir / "log.bin");
    bwrws(wide);
    bwrws(u"");
    bwri(-2);
    bwrr(0.1);
    bwrl(true);
    bin_close_output_file();
    bin_open_input_file(dir / "log.bin");
    EXPECT_EQ(brdws(), wide);
    EXPECT_EQ(brdws(), u"");
    EXPECT_EQ(brdi(), -2);
    EXPECT_EQ(brdr(), 0.1);
    EXPECT_TRUE(brdl());
    // Closing the raw file adds no end mark, unlike closewr, so the input is at its end right
    // after the last item and one more read raises.
    EXPECT_TRUE(bin_input_at_end());
    EXPECT_THROW(brdb(), EReadException);
    bin_close_input_file();
}

} // namespace
} // namespace kelm
