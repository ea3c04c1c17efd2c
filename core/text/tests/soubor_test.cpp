// The token text file: splitting words, comments and quotes, number words, line numbers, and
// the writer's output reading back to the same words.
#include "core/text/errors.h"
#include "core/text/file_helpers.h"
#include "core/text/file_hooks.h"
#include "core/text/soubor.h"
#include "core/text/string_list.h"
#include "core/text/tests/test_dir.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm {
namespace {

// Gathers words until the end word comes. The stop after 1000 words turns a reader that never
// reports the end into a failed comparison instead of a hang. A file that was not loaded gives an
// empty list, just like an empty file.
std::vector<std::string> ReadAll(const std::string& path) {
    tsoubor s;
    otevri_soubor(s, path);
    std::vector<std::string> words;
    for (;;) {
        std::string w = cti_slovo(s);
        if (w == ENDOFFILE_WORD) break;
        words.push_back(w);
        if (words.size() > 1000) break;
    }
    zavri_soubor(s);
    return words;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> words;
};

TEST(Soubor, SplitsWordsCommentsAndQuotes) {
    // A comment is dropped without parting the word around it. The character right after its "}"
    // is taken as it is, so in "{a}{b}" the second brace opens a word. The first byte of a file is
    // taken as it is too, whether "{" or CR. Inside quotes "&" makes the next quote part of the
    // word, braces are plain text, and CR LF gives two blanks.
    const std::vector<SplitCase> cases = {
        {"comment inside a word", "abc{comment}def ghi", {"abcdef", "ghi"}},
        {"character after a comment is not a new comment", "x {a}{b} y", {"x", "{b}", "y"}},
        {"first byte is not examined for a comment", "{c} a", {"{c}", "a"}},
        {"first byte is not made a blank", "\r\nab", {"\r", "ab"}},
        {"tabs and line ends separate", " a\tb\r\nc\n", {"a", "b", "c"}},
        {"quoted word with blanks", "\"a b\" c", {"a b", "c"}},
        {"inner quotes after &", "x \"say &\"hi&\"\" y", {"x", "say \"hi\"", "y"}},
        {"empty quoted word", "x \"\" y", {"x", "", "y"}},
        {"closing quote after & is an inner quote", "x \"a&\" b\"", {"x", "a\" b"}},
        {"no comments inside quotes", "x \"a{b}c\"", {"x", "a{b}c"}},
        {"line ends inside quotes become blanks", "x \"a\r\nb\"", {"x", "a  b"}},
        {"unterminated quote ends at the end", "x \"abc", {"x", "abc"}},
        {"unterminated comment ends at the end", "a {xx", {"a"}},
        {"empty file", "", {}},
        {"blanks only", "  \r\n ", {}},
    };
    test::TempFolder dir;
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(dir.Put("t.txt", c.text)), c.words) << c.name;
    }
}

TEST(Soubor, EndOfFileIsAOneCharacterWord) {
    test::TempFolder dir;
    tsoubor s;
    otevri_soubor(s, dir.Put("e.txt", ""));
    // An empty file counts as loaded. Only a missing one sets the flag.
    EXPECT_FALSE(s.notloaded);
    std::string w = cti_slovo(s);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0], ENDOFFILE);
    // Reading on at the end gives the end word again, so a caller may ask more than once.
    EXPECT_EQ(cti_slovo(s), ENDOFFILE_WORD);
}

TEST(Soubor, MissingFileIsNotLoaded) {
    test::TempFolder dir;
    tsoubor s;
    otevri_soubor(s, dir / "none.txt");
    EXPECT_TRUE(s.notloaded);
    // A record whose file is missing can still be read and closed: it reports the end at once.
    EXPECT_EQ(cti_slovo(s), ENDOFFILE_WORD);
    zavri_soubor(s);
}

TEST(Soubor, NumberWords) {
    test::TempFolder dir;
    tsoubor s;
    // The calls below take these words in order. Integers accept "$" for hexadecimal, reals accept
    // a comma, and cti_hexa needs no "$". It counts a letter that is no hexadecimal digit as 0, so
    // "G1" gives 1 and "zz" gives 0. FFFFFFFF fills 32 bits and comes out as -1.
    otevri_soubor(s, dir.Put("n.txt", "12 -7 $1F 0,5 2.25 1F G1 zz -1,5e2 FFFFFFFF"));
    EXPECT_EQ(cti_integer(s), 12);
    EXPECT_EQ(cti_integer(s), -7);
    EXPECT_EQ(cti_integer(s), 31);
    EXPECT_EQ(cti_real(s), 0.5);
    EXPECT_EQ(cti_real(s), 2.25);
    EXPECT_EQ(cti_hexa(s), 31);
    EXPECT_EQ(cti_hexa(s), 1);
    EXPECT_EQ(cti_hexa(s), 0);
    EXPECT_EQ(cti_real(s), -150.0);
    EXPECT_EQ(cti_hexa(s), -1);
}

TEST(Soubor, BadNumberWordsRaiseConversionErrors) {
    test::TempFolder dir;
    tsoubor s;
    // A word with a letter in it, one above the largest 32-bit integer, a "$" without digits and a
    // real with two points. A word that fails is still used up, so the next call goes on with the
    // one after it.
    otevri_soubor(s, dir.Put("n.txt", "12x 2147483648 $ 1.2.3"));
    try {
        cti_integer(s);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'12x' is not a valid integer value");
    }
    EXPECT_THROW(cti_integer(s), EConvertError);
    EXPECT_THROW(cti_integer(s), EConvertError);
    try {
        cti_real(s);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'1.2.3' is not a valid floating point value");
    }
    // The end of the text is no number either.
    try {
        // Code that reads one number too many gets the conversion error too, not a silent 0.
        cti_integer(s);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
}

TEST(Soubor, LineNumbersFollowLineEndsOfEveryKind) {
    test::TempFolder dir;
    tsoubor s;
    otevri_soubor(s, dir.Put("l.txt", "a\r\nb\nc { two\r\nlines }\rd"));
    EXPECT_EQ(s.line, 1);
    cti_slovo(s); // a, stops at the CR of line 1
    EXPECT_EQ(s.line, 2);
    cti_slovo(s); // b
    EXPECT_EQ(s.line, 3);
    EXPECT_EQ(cti_slovo(s), "c");
    EXPECT_EQ(cti_slovo(s), "d");
    EXPECT_EQ(s.line, 5);
}

TEST(Soubor, RestOfLineIsToldByRznak) {
    test::TempFolder dir;
    tsoubor s;
    otevri_soubor(s, dir.Put("r.txt", "NAME two words\r\nNEXT"));
    EXPECT_EQ(cti_slovo(s), "NAME");
    std::vector<std::string> rest;
    // rznak holds the character that ended the last word. It is a blank after "NAME" and "two" but
    // not after "words", which a line end follows, so the loop stops before "NEXT".
    while (s.rznak == ' ')
        rest.push_back(cti_slovo(s));
    EXPECT_EQ(rest, (std::vector<std::string>{"two", "words"}));
    EXPECT_EQ(cti_slovo(s), "NEXT");
}

TEST(Soubor, WriterOutputReadsBackToTheSameWords) {
    // Picked to clash with the reader's rules: quotes, "&" before a quote or at the end of a word,
    // braces, blanks at either end, and the empty word.
    const std::vector<std::string> words = {
        "plain", "",      "a b",     "say \"hi\"", "a b&", "x&",   "&",       "&&",
        "\"&",   "a&\"b", "&\" x&&", "a{b}",       "}",    "\"",   "end\" &", "{",
        "12",    "-3",    "a\"",     " ",          "\"\"", "q&&&", "  lead",  "trail  "};
    test::TempFolder dir;
    std::string path = dir / "w.txt";
    {
        tsoubor s;
        otevri_soubor_pro_zapis(s, path);
        // The indent puts blanks before the first word, which must not come back as a word of
        // their own.
        odsad(s, 2);
        for (size_t i = 0; i < words.size(); ++i) {
            zapis_slovo(s, words[i]);
            // Ends the line after every third word, so both blanks and line ends part the words.
            if (i % 3 == 2) ukonci_radek(s);
        }
        // The file gets its name only on closing, so this has to come before ReadAll.
        zavri_soubor(s);
    }
    EXPECT_EQ(ReadAll(path), words);
}

TEST(Soubor, WriterForm) {
    test::TempFolder dir;
    // Both kinds of slash part folders, and the folders that are missing are created.
    std::string path = dir / "sub\\deeper/f.txt";
    tsoubor s;
    otevri_soubor_pro_zapis(s, path);
    zapis_slovo(s, "A");
    // The indent counts from the next line on, since this line already has a word: "-5" follows
    // after one blank and "B" gets four.
    odsad(s, 4);
    zapis_integer(s, -5);
    ukonci_radek(s);
    zapis_radek(s, "B");
    // Takes 2 off the indent of 4, which leaves two blanks before "00FF".
    prisad(s, 2);
    // The last argument is the least number of digits: 255 is filled up to "00FF", while 0x12345
    // keeps its five digits. Zero with no least number leaves an empty word, written as two
    // quotes.
    zapis_hexa(s, 255, 4);
    zapis_hexa(s, 0x12345, 2);
    zapis_hexa(s, 0, 0);
    zapis_hexa_format(s, 0x1A, 4);
    zapis_hexa_format(s, 0, 2);
    ukonci_radek(s);
    // Taking off more than is left stops at no indent, so the last line starts at its edge.
    prisad(s, 10);
    zapis_real(s, 2);
    zapis_real(s, 2.5);
    zapis_real(s, -0.125);
    zapis_slovo(s, "say \"hi\"");
    zavri_soubor(s);
    // Closing adds no line end, and quotes inside a word are written with "&" before them.
    EXPECT_EQ(test::ReadFile(dir / "sub/deeper/f.txt"),
              "A -5\r\n    B\r\n  00FF 12345 \"\" 001A 00\r\n2.0 2.5 -0.125 \"say &\"hi&\"\"");
}

TEST(Soubor, RealsRoundTripThroughTheWriter) {
    const double values[] = {0.0,        1.0,  -2.5,      0.1,     1e-7,
                             123456.789, 1e20, -3.0e-300, 1.0 / 3, 0.1 + 0.2};
    test::TempFolder dir;
    tsoubor s;
    otevri_soubor_pro_zapis(s, dir / "r.txt");
    for (double v : values)
        zapis_real(s, v);
    zavri_soubor(s);
    otevri_soubor(s, dir / "r.txt");
    // Compared exactly, not nearly: 0.1 + 0.2 must keep its 17 digits to come back as the same
    // double.
    for (double v : values)
        EXPECT_EQ(cti_real(s), v);
}

// Bytes the pretended disk still takes. A test sets it before it installs the hook.
ssize_t g_room = 0;
// Stands in for write on a disk that fills up: it first writes the part that fits and returns a
// short count, and only the next call fails with ENOSPC. The bytes that fit do reach the file, so
// a half-written one really exists.
ssize_t FillingDisk(int fd, const void* buf, size_t count) {
    if (g_room <= 0) {
        errno = ENOSPC;
        return -1;
    }
    size_t n = std::min<size_t>(count, static_cast<size_t>(g_room));
    g_room -= static_cast<ssize_t>(n);
    return ::write(fd, buf, n);
}

TEST(Soubor, FullDiskIsReportedAndTheOldFileStays) {
    test::TempFolder dir;
    std::string path = dir.Put("keep.txt", "old");
    tsoubor s;
    otevri_soubor_pro_zapis(s, path);
    zapis_slovo(s, "0123456789");
    // Set after the word was written, because so short a word waits in the buffer until closing.
    // Four of its ten bytes fit and the next write fails, hence "4<>10" with error 28, ENOSPC on
    // Linux.
    g_room = 4;
    RawWriteHook = FillingDisk;
    try {
        zavri_soubor(s);
        // The real write comes back before FAIL leaves the test, and first thing in the handler
        // too, or later tests would still write to the full disk.
        RawWriteHook = ::write;
        FAIL() << "no error for a full disk";
    } catch (const EInOutError& e) {
        RawWriteHook = ::write;
        EXPECT_STREQ(e.what(), "Cannot write to file. Disk full ? 4<>10 (28)");
    }
    EXPECT_EQ(test::ReadFile(path), "old");
    // One entry: the old file, with no temporary file left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Str()), {}), 1);
}

// A long file fills the disk while words are still being written, not at closing: the file is
// given up there, so neither closing it nor opening the record anew puts a half-written file in
// place of the old one.
TEST(Soubor, DiskFullingUpMidFileNeverReplacesTheOldFile) {
    // A thousand of these words make about a million bytes against room for 1000, so the buffer
    // has to be written out long before closing.
    const std::string word(1000, 'w');
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "opened anew" : "closed");
        test::TempFolder dir;
        std::string path = dir.Put("keep.txt", "old");
        tsoubor s;
        otevri_soubor_pro_zapis(s, path);
        g_room = 1000;
        RawWriteHook = FillingDisk;
        try {
            for (int i = 0; i < 1000; ++i)
                zapis_slovo(s, word);
            ADD_FAILURE() << "no error for a full disk";
        } catch (const EInOutError& e) {
            // Only the count of bytes written is checked. The count after "<>" depends on how much
            // the buffer held.
            EXPECT_NE(std::string(e.what()).find("Disk full ? 1000<>"), std::string::npos)
                << e.what();
        }
        // From here writing works again, so a close that wrote out the rest would succeed and
        // replace the old file. That is what the checks below would catch.
        RawWriteHook = ::write;
        // The caller gives up the file; the disk has room again.
        if (reopen)
            otevri_soubor_pro_zapis(s, dir / "other.txt");
        else
            EXPECT_NO_THROW(zavri_soubor(s));
        // When the record was opened anew this finishes other.txt. Otherwise it is a second close,
        // which must do no harm.
        zavri_soubor(s);
        EXPECT_EQ(test::ReadFile(path), "old");
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.Str()))
            names.push_back(e.path().filename().string());
        // A folder is listed in no set order.
        std::sort(names.begin(), names.end());
        std::vector<std::string> want = {"keep.txt"};
        // No word was written to it, yet closing still creates the file. The comparison of names
        // also shows that no temporary file stays behind.
        if (reopen) want.push_back("other.txt");
        EXPECT_EQ(names, want);
    }
}

// A file being written that is never closed (its writer stopped on an error) is given up when
// the record is opened anew, for reading or writing, as when the record goes away.
TEST(Soubor, OpeningAnewGivesUpAnUnfinishedFile) {
    // The three ways to open share one signature, so one loop can check them all.
    struct {
        const char* name;
        void (*open)(tsoubor&, const std::string&);
    } cases[] = {{"otevri_soubor", otevri_soubor},
                 {"otevri_soubor_face", otevri_soubor_face},
                 {"otevri_soubor_pro_zapis", otevri_soubor_pro_zapis}};
    for (const auto& c : cases) {
        test::TempFolder dir;
        std::string path = dir.Put("keep.txt", "old");
        std::string other = dir.Put("other.txt", "x");
        tsoubor s;
        otevri_soubor_pro_zapis(s, path);
        zapis_slovo(s, "half");
        // Opening gives up the half-written file first. The close that follows then belongs to the
        // other file only.
        c.open(s, other);
        zavri_soubor(s);
        EXPECT_EQ(test::ReadFile(path), "old") << c.name;
        // The two files put there at the start and nothing else.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Str()), {}), 2) << c.name;
    }
}

TEST(Soubor, AbandonedWriterLeavesNoFile) {
    test::TempFolder dir;
    {
        tsoubor s;
        otevri_soubor_pro_zapis(s, dir / "half.txt");
        // The record goes out of scope without being closed. Its end removes what was written, so
        // the folder has neither the file nor a temporary one.
        zapis_slovo(s, "x");
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Str()));
}

TEST(FileHelpers, WriteToFullDeviceReportsDiskFull) {
    // On Linux this device can be opened, but each write to it fails with ENOSPC, so 0 of the 5
    // bytes are written. The test is skipped where it cannot be opened.
    int fd = ::open("/dev/full", O_WRONLY);
    if (fd < 0) GTEST_SKIP() << "no /dev/full";
    try {
        FileWriteEx(fd, "hello", 5);
        FAIL();
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Cannot write to file. Disk full ? 0<>5 (28)");
    }
    ::close(fd);
}

TEST(FileHelpers, BinWritesAreLittleEndianAndBounded) {
    test::TempFolder dir;
    std::string path = dir / "b.bin";
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    BinWriteWord(fd, 0x1234);
    BinWriteString(fd, "abc");
    BinWriteString(fd, "");
    // The length is stored in 16 bits, so 65535 is the most it can hold. The check comes before
    // any byte is written, as the file's contents below show.
    EXPECT_THROW(BinWriteString(fd, std::string(65536, 'x')), ERangeError);
    ::close(fd);
    // 2 bytes for the word, 2 for the length, 3 for "abc" and 2 for the empty string's length make
    // 9. The size is given because the text holds zero bytes, and the literal is split because
    // "abc" would otherwise be read as more digits of \x00.
    EXPECT_EQ(test::ReadFile(path), std::string("\x34\x12\x03\x00"
                                                "abc\x00\x00",
                                                9));
}

TEST(FileHelpers, SplitString) {
    struct {
        const char *sep, *in, *first, *rest;
    } cases[] = {{";", "a;b;c", "a", "b;c"},
                 {";", "abc", "abc", ""},
                 {";", ";a", "", "a"},
                 {"::", "x::y", "x", "y"},
                 {";", "", "", ""}};
    for (const auto& c : cases) {
        // Filled beforehand to show that both results are overwritten, even with an empty text.
        // The split is at the first separator only, and without one the whole text goes to first.
        std::string first = "junk", rest = "junk";
        SplitString(c.sep, c.in, first, rest);
        EXPECT_EQ(first, c.first) << c.in;
        EXPECT_EQ(rest, c.rest) << c.in;
    }
}

TEST(FileHelpers, SplitStringIntoStringList) {
    struct {
        const char* in;
        std::vector<std::string> pieces;
    } cases[] = {{"a;b;", {"a", "b"}}, {";a", {"", "a"}}, {"", {}}, {"x;;y", {"x", "", "y"}}};
    for (const auto& c : cases) {
        std::unique_ptr<TStringList> list;
        // Some cases start with a filled list and the others with none. The call must empty the
        // first kind and create the second.
        if (c.pieces.size() == 2) {
            list = std::make_unique<TStringList>();
            list->Add("old");
        }
        // A separator at the end adds no empty piece, while one at the start or two in a row do.
        SplitStringIntoStringList(c.in, list);
        ASSERT_TRUE(list) << c.in;
        std::vector<std::string> got;
        for (int32_t i = 0; i < list->Count(); ++i)
            got.push_back(list->Strings(i));
        EXPECT_EQ(got, c.pieces) << c.in;
    }
}

TEST(FileHooks, DefaultsReadBesideTheProgram) {
    test::TempFolder dir;
    std::string saved = EXEDir;
    // Relative names are looked up in this global folder, so it points to the test's own folder
    // until the end, where the old value is put back.
    EXEDir = dir.Str();
    std::filesystem::create_directories(dir / "data");
    dir.Put("data/f.txt", "xyz");
    std::string name = "Data\\F.txt";
    // The name is passed by reference: it is found despite the backslash and the other letter
    // case, and is replaced by the real path.
    EXPECT_TRUE(CustomSystemFileExists(name, false));
    EXPECT_EQ(name, dir / "data/f.txt");
    auto stream = CustomFileLoader("data\\f.txt", false);
    ASSERT_TRUE(stream);
    char buf[8] = {};
    // Asks for more than there is and gets the 3 bytes of the file. The zeros in buf then end the
    // string for the comparison below.
    EXPECT_EQ(stream->Read(buf, 8), 3);
    EXPECT_STREQ(buf, "xyz");
    EXPECT_FALSE(CustomFileLoader("data\\none.txt", false));
    std::string missing = "data\\none.txt";
    EXPECT_FALSE(CustomSystemFileExists(missing, false));
    // Names that start with a slash or a drive letter do not get the program's folder in front.
    // Only their backslashes change.
    EXPECT_EQ(GetAbsolute("/abs/x"), "/abs/x");
    EXPECT_EQ(GetAbsolute("C:\\x\\y"), "C:/x/y");

    // The readers find relative names there too.
    EXPECT_EQ(ReadAll("data\\f.txt"), std::vector<std::string>{"xyz"});
    EXEDir = saved;
}

TEST(FileHooks, ReaderUsesInstalledHooks) {
    int released = 0;
    // The hook gets the name as the caller wrote it, backslash included.
    GameFileHooks.Exists = [](const std::string& n) { return n == "packed\\a.txt"; };
    GameFileHooks.AssignTextFile = [&](TTextFile& txt, const std::string& n) {
        std::string body = "from archive";
        // The text is read from memory, and the last argument is called when the reader is done
        // with it.
        txt.AssignMemory(n, std::vector<uint8_t>(body.begin(), body.end()), [&] { ++released; });
    };
    EXPECT_EQ(ReadAll("packed\\a.txt"), (std::vector<std::string>{"from", "archive"}));
    EXPECT_EQ(released, 1);
    // The second hook would serve this name as well, so the empty result shows that Exists is
    // asked first.
    EXPECT_TRUE(ReadAll("packed\\b.txt").empty());
    // The hooks hold references to locals of this test, so they must be gone before it returns.
    ResetGameFileHooks();
}

TEST(Soubor, FilesThatCannotBeOpenedAreInputOutputErrors) {
    test::TempFolder dir;
    // A plain file used as a folder below, so the path can be neither opened nor created.
    std::string notAFolder = dir.Put("plain", "x");
    tsoubor s;
    EXPECT_THROW(otevri_soubor_pro_zapis(s, notAFolder + "/f.txt"), EInOutError);
    // Unlike otevri_soubor, which only sets notloaded, this way of opening raises when the file is
    // missing.
    EXPECT_THROW(otevri_soubor_face(s, dir / "none.txt"), EInOutError);
    otevri_soubor_face(s, dir.Put("face.txt", "{c} a"));
    EXPECT_EQ(cti_slovo(s), "{c}");
    EXPECT_EQ(cti_slovo(s), "a");
}

TEST(Soubor, MapSaveID) {
    EXPECT_EQ(MapSaveID, "VySvOdT1T2Oj");
}

} // namespace
} // namespace kelm
