// The console packer: command line, report and usage screens, make and extract modes.
#include "core/archive/pak_format.h"
#include "core/archive/tests/wav_test_util.h"
#include "core/archive/wav_entry.h"
#include "tools/archive/qvp.h"
#include "tools/archive/qvppak_app.h"
#include "tools/archive/tests/qvp_test_util.h"

#include <gtest/gtest.h>

namespace kelm {
namespace {

using namespace test;

// A plain screen that keeps what it printed.
struct Qvppak {
    std::string out, message;
    // The tests expect 0 or 2, so a code that was never set cannot pass for a result.
    int code = -1;
    // The whole run happens in the constructor: the words are parsed, the mode runs, and code,
    // message and out are ready to check once the object exists. The console lives only inside
    // this body, so the callback that captures this never outlasts the object.
    explicit Qvppak(const std::vector<std::string>& args) {
        TConsole con(
            TConsole::Mode::Plain, [this](std::string_view s) { out += s; }, -1, 80, 25);
        code = RunQvppak(con, ParseQvppakCommandLine(args), message);
    }
    // Searches everything printed during the run, so a hit says nothing about where or how often
    // the text appeared.
    bool Shows(const std::string& text) const { return out.find(text) != std::string::npos; }
};

TEST(QvppakCommandLine, WordsInAnyCaseAndOrder) {
    auto o = ParseQvppakCommandLine({"-NOWAIT", "-Make", "dir", "-FileName", "a.qvp"});
    EXPECT_EQ(o.Mode, QvppakMode::Make);
    EXPECT_EQ(o.SourceFolder, "dir");
    EXPECT_EQ(o.ArchiveName, "a.qvp");
    EXPECT_FALSE(o.WaitForKey);
    o = ParseQvppakCommandLine({"-filename", "x.qvp", "-extract"});
    EXPECT_EQ(o.Mode, QvppakMode::Extract);
    EXPECT_TRUE(o.WaitForKey);
    // No words at all give the report mode with an empty archive name and no error; the screen
    // test below shows that this pair leads to the usage screen.
    o = ParseQvppakCommandLine({});
    EXPECT_EQ(o.Mode, QvppakMode::Report);
    EXPECT_TRUE(o.ArchiveName.empty());
    // The value after a word is examined as a word too; a switch where a value belongs is
    // reported.
    o = ParseQvppakCommandLine({"-filename", "-nowait"});
    EXPECT_EQ(o.ArchiveName, "-nowait");
    EXPECT_FALSE(o.WaitForKey);
    EXPECT_EQ(o.Error, "-filename needs an archive name, not the switch -nowait");
    // The counterpart of the case above: when both words are followed by plain values, no error is
    // left behind.
    EXPECT_TRUE(ParseQvppakCommandLine({"-filename", "a.qvp", "-make", "dir"}).Error.empty());
}

TEST(QvppakCommandLine, MissingValuesAreNamed) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"-make", "dir"}, "-make needs -filename and the archive to write"},
        {{"-extract"}, "-extract needs -filename and the archive to extract"},
        {{"-filename"}, "-filename needs an archive name"},
        {{"-filename", "a.qvp", "-make"}, "-make needs a source folder"},
        {{"-filename", "a.qvp", "-make", "-NoWait"},
         "-make needs a source folder, not the switch -NoWait"},
    };
    // Each error is checked twice, once from the parser alone and once through a full run, where
    // the same text must arrive as the message with code 2. Four of the five cases do not pass
    // -nowait, so the absent key prompt comes from the error itself. The last case also shows that
    // the switch is quoted as it was typed.
    for (const auto& c : cases) {
        EXPECT_EQ(ParseQvppakCommandLine(c.args).Error, c.error);
        Qvppak r(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.message, c.error);
        EXPECT_FALSE(r.Shows("PRESS ANY KEY"));
    }
}

TEST(QvppakScreens, NoArgumentsShowTheUsageScreen) {
    // Asking for nothing is not a failure: the usage screen ends with code 0, unlike a missing
    // archive, which shows the same screen with code 2.
    Qvppak r({});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.Shows("QVP Pak v"));
    EXPECT_TRUE(
        r.Shows(" Usage: -filename \"C:\\somefile.qvp\" -make \"C:\\somedirectory\\\" -nowait"));
    EXPECT_TRUE(r.Shows("   -filename <Filename>\n"));
    EXPECT_TRUE(r.Shows("     sets the source directory where files to be packed are located"));
    EXPECT_TRUE(r.Shows("     when set QVP Pak will close when finished without waiting\n"));
    EXPECT_TRUE(r.Shows("PRESS ANY KEY"));
}

class QvppakFiles : public testing::Test {
protected:
    // Runs before each test, so none sees the files of another. The three files are what the tests
    // count on in "Progress: 3/3", "Count: 3" and "Extracted 3 files"; a file added here changes
    // all of those. The archive path lies beside src, not in it, so packing src does not meet the
    // archive.
    void SetUp() override {
        root = FreshFolder();
        src = root / "src";
        WriteText(src / "maps" / "one.txt", Compressible(300000));
        // Noise does not shrink, so these 1500000 bytes hold the packed size near 1.43 MiB, while
        // the three files together are about 1.72 MiB. The "1MB/2MB" line of the report needs the
        // two sums to stay on either side of 1.5.
        WriteBytes(src / "maps" / "two.bin", RandomBytes(1500000, 7));
        WriteBytes(src / "snd" / "hello.wav", MakeWav({1, 16, 22050, 5000}));
        archive = root / "out.qvp";
    }
    fs::path root, src, archive;
};

TEST_F(QvppakFiles, MakesThenReports) {
    Qvppak make({"-filename", archive.string(), "-make", src.string(), "-nowait"});
    EXPECT_EQ(make.code, 0) << make.message;
    EXPECT_TRUE(make.Shows("QVP Pak v"));
    EXPECT_TRUE(make.Shows(" - out.qvp"));
    EXPECT_TRUE(make.Shows("Progress: 3/3"));
    EXPECT_FALSE(make.Shows("PRESS ANY KEY"));

    // With neither -make nor -extract the mode stays Report, and this second run reads the archive
    // from disk, so nothing carries over from the run that made it.
    Qvppak report({"-filename", archive.string()});
    EXPECT_EQ(report.code, 0);
    EXPECT_TRUE(report.Shows(" Ver: 5\n"));
    EXPECT_TRUE(report.Shows(" Count: 3\n"));
    // 1.5 MiB of noise stays 1.5 MiB (rounded to 2 by halves to even), the text shrinks.
    EXPECT_TRUE(report.Shows(" Size: 1MB/2MB\n")) << report.out;
    EXPECT_TRUE(report.Shows("PRESS ANY KEY"));
}

TEST_F(QvppakFiles, ReportsInvalidFooters) {
    Qvppak make({"-filename", archive.string(), "-make", src.string(), "-nowait"});
    ASSERT_EQ(make.code, 0);
    // A valid archive is opened first only to learn where its footer starts; the damage is then
    // done to a copy of its bytes.
    TQVP qvp;
    ASSERT_TRUE(qvp.OpenArchive(archive.string()));
    // The offset is CompSize plus the packed Size of each item, so it follows the real contents
    // and stays right when the files made in SetUp change.
    int64_t footerAt = qvp.CompSize;
    for (const auto& item : qvp.Items)
        footerAt += item.Size;
    const auto bytes = ReadBytes(archive);
    struct Case {
        size_t field;
        uint8_t value;
        const char* message;
    };
    // Each case starts again from the good bytes, so just one field is wrong at a time and the
    // message can have only one cause.
    for (const Case c : {Case{2, 6, "Invalid QVP Version"}, Case{4, 9, "Invalid QVP Header"}}) {
        auto changed = bytes;
        // The footer is addressed as four-byte fields: field 2 begins 8 bytes into it and field 4
        // begins 16 bytes in. Only the first byte of the field is overwritten.
        changed[size_t(footerAt) + 4 * c.field] = c.value;
        const fs::path p = root / "bad.qvp";
        WriteBytes(p, changed);
        Qvppak r({"-filename", p.string()});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.message, c.message);
        EXPECT_FALSE(r.Shows("PRESS ANY KEY"));
        // The run must stop before the report is printed, not print figures from a footer it has
        // refused.
        EXPECT_FALSE(r.Shows("Size:"));
    }
}

TEST_F(QvppakFiles, NoSizeLineForAnEmptyArchive) {
    // An empty source folder is accepted and makes an archive that can be opened, with code 0. The
    // report then gives the count of 0 and leaves out the size line.
    fs::create_directories(root / "nothing");
    Qvppak make({"-filename", archive.string(), "-make", (root / "nothing").string(), "-nowait"});
    ASSERT_EQ(make.code, 0);
    Qvppak report({"-filename", archive.string()});
    EXPECT_TRUE(report.Shows(" Count: 0\n"));
    EXPECT_FALSE(report.Shows("Size:"));
}

TEST_F(QvppakFiles, MakeWithoutAnArchiveNameFails) {
    Qvppak make({"-make", src.string(), "-nowait"});
    EXPECT_EQ(make.code, 2);
    EXPECT_EQ(make.message, "-make needs -filename and the archive to write");
}

TEST_F(QvppakFiles, AMissingArchiveShowsTheUsageAndTheReportWaitsDespiteNoWait) {
    // This failure differs from the bad footers above: it also ends with code 2, but prints the
    // usage screen and waits for a key even though -nowait was given.
    Qvppak missing({"-filename", (root / "none.qvp").string(), "-nowait"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.message, "File not found: " + (root / "none.qvp").string());
    EXPECT_TRUE(missing.Shows(" Usage: -filename"));
    EXPECT_TRUE(missing.Shows("PRESS ANY KEY"));
    Qvppak make({"-filename", archive.string(), "-make", src.string(), "-nowait"});
    ASSERT_EQ(make.code, 0);
    EXPECT_FALSE(make.Shows("PRESS ANY KEY")) << "-nowait ends the make mode at once";
    Qvppak report({"-filename", archive.string(), "-nowait"});
    EXPECT_EQ(report.code, 0);
    EXPECT_TRUE(report.Shows(" Count: 3\n"));
    EXPECT_FALSE(report.Shows("Usage:"));
    EXPECT_TRUE(report.Shows("PRESS ANY KEY")) << "the report waits whatever -nowait says";
}

TEST_F(QvppakFiles, TheCurrentFolderPacksAndCutNamesWarn) {
    // The packer's own temporary file and the archive inside the folder are never packed.
    const std::string longName = std::string(200, 'n') + ".txt"; // 204 characters
    WriteText(src / longName, "long");
    // The current folder belongs to the whole process, so it is saved and put back straight after
    // the run. The relative names "." and "here.qvp" need it only during that run, and the later
    // checks use full paths.
    const fs::path saved = fs::current_path();
    fs::current_path(src);
    Qvppak make({"-filename", "here.qvp", "-make", ".", "-nowait"});
    fs::current_path(saved);
    // A cut name is a warning and not a failure: the code stays 0 and the file is still packed,
    // while the message carries the full name of 204 characters so the user can find it.
    EXPECT_EQ(make.code, 0) << make.message;
    EXPECT_EQ(make.message, "Warning: Name cut to 127 characters: " + longName);
    EXPECT_TRUE(make.Shows("Warning: Name cut to 127 characters: "));
    TQVP qvp;
    ASSERT_TRUE(qvp.OpenArchive((src / "here.qvp").string()));
    // Four are the three files from SetUp and the long-named one; here.qvp was written into the
    // same folder and must not be among them.
    EXPECT_EQ(qvp.Num, 4);
}

TEST_F(QvppakFiles, AReadOnlyPlaceCarriesTheSystemsReason) {
    // The folders no and such were never made, and packing does not make them, so opening the
    // output fails and the system's own text must reach the message.
    Qvppak make(
        {"-filename", (root / "no" / "such" / "a.qvp").string(), "-make", src.string(), "-nowait"});
    EXPECT_EQ(make.code, 2);
    EXPECT_NE(make.message.find("No such file or directory"), std::string::npos) << make.message;
}

TEST_F(QvppakFiles, ExtractsBesideTheArchive) {
    Qvppak make({"-filename", archive.string(), "-make", src.string(), "-nowait"});
    ASSERT_EQ(make.code, 0);
    // The command names no destination: it comes from the archive's own path, so out.qvp is
    // unpacked into the folder out next to it.
    Qvppak extract({"-filename", archive.string(), "-extract", "-nowait"});
    EXPECT_EQ(extract.code, 0) << extract.message;
    EXPECT_TRUE(extract.Shows("Extracted 3 files to"));
    const fs::path dest = root / "out";
    EXPECT_EQ(ReadBytes(dest / "maps" / "one.txt"), ReadBytes(src / "maps" / "one.txt"));
    EXPECT_EQ(ReadBytes(dest / "maps" / "two.bin"), ReadBytes(src / "maps" / "two.bin"));
    // A sound comes out as the standard WAV image it decodes to.
    const auto wav = ReadBytes(dest / "snd" / "hello.wav");
    // The file is 44 bytes of header and 5000 of sound data, 5044 in all; the parse below checks
    // that the header gives the same data size and the sample rate used in SetUp.
    ASSERT_EQ(wav.size(), 44u + 5000u);
    const TWavInfo info = ParseWav(wav.data(), wav.size(), WavRules::Packer);
    EXPECT_TRUE(info.Valid);
    EXPECT_EQ(info.Hdr.DtSize, 5000);
    EXPECT_EQ(info.Hdr.WF.nSamplesPerSec, 22050u);
    // Dropping the extension gives the folder name. A path without an extension would give the
    // archive's own path, which a file already holds, so a suffix is added instead.
    EXPECT_EQ(ExtractFolderFor("/a/b/c.qvp"), "/a/b/c");
    EXPECT_EQ(ExtractFolderFor("/a/b/c"), "/a/b/c_extracted");
}

// An archive written by hand, with entry names from outside.
fs::path HandMade(const fs::path& dir, const std::vector<std::string>& names) {
    // The content of each entry is its own name, stored without compression. A test can therefore
    // tell from the extracted bytes which entry they came from.
    std::vector<uint8_t> bytes;
    std::vector<TPakItem> items;
    for (const std::string& n : names) {
        TPakItem item;
        item.Sign = PI_SIGN;
        item.CompType = CT_None;
        item.FileName = n;
        // The position must be taken before the content is appended below. For same.txt, SAME.TXT
        // and same.txt, of eight characters each, the positions are 0, 8 and 16.
        item.Pos = int32_t(bytes.size());
        item.Size = item.OrigSize = int32_t(n.size());
        bytes.insert(bytes.end(), n.begin(), n.end());
        items.push_back(item);
    }
    // The order in the file is entry data, then the directory, then the trailer. The fixed name
    // hand.qvp makes extraction go to a folder called hand.
    const auto tail = BuildPakDirectory(items);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const auto trailer = BuildQVP3Trailer(TExtraInfo{});
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    const fs::path p = dir / "hand.qvp";
    WriteBytes(p, bytes);
    return p;
}

TEST_F(QvppakFiles, ExtractionNeverWritesOutsideItsFolder) {
    // The archive sits two folders below root, so an entry that climbed out of the extraction
    // folder would still land inside the test's own tree, where it can be seen.
    const fs::path sub = root / "deep" / "er";
    fs::create_directories(sub);
    const fs::path p = HandMade(sub, {"ok\\fine.txt", "..\\escape.txt", "a\\..\\..\\up.txt",
                                      "/tmp/abs.txt", "\\rooted.txt", "good.txt"});
    Qvppak extract({"-filename", p.string(), "-extract", "-nowait"});
    // Four of the six names are refused: two that use "..", one absolute and one that starts at
    // the root. The run ends with code 2, yet the two good entries are written; good.txt comes
    // last, so a refused name does not stop the ones after it.
    EXPECT_EQ(extract.code, 2);
    EXPECT_TRUE(extract.message.ends_with("\n4 entries were not extracted")) << extract.message;
    EXPECT_TRUE(extract.Shows("Skipped unsafe entry name: ..\\escape.txt"));
    EXPECT_TRUE(fs::exists(sub / "hand" / "ok" / "fine.txt"));
    EXPECT_TRUE(fs::exists(sub / "hand" / "good.txt"));
    EXPECT_FALSE(fs::exists(sub / "escape.txt"));
    EXPECT_FALSE(fs::exists(root / "deep" / "up.txt"));
    EXPECT_FALSE(fs::exists(sub / "hand" / "escape.txt"));
    // Counting the files under deep also catches one written under a name or place not checked
    // above.
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "deep"))
        files += e.is_regular_file();
    EXPECT_EQ(files, 3u); // the archive and the two safe entries
}

// The folder beside the archive is usually the one it was packed from: extracting over its files
// is refused unless asked, and then each replaced file is named.
TEST_F(QvppakFiles, ExtractingOverExistingFilesNeedsReplaceAndNamesThem) {
    Qvppak make({"-filename", archive.string(), "-make", src.string(), "-nowait"});
    ASSERT_EQ(make.code, 0);
    const fs::path dest = root / "out";
    // Just one of the three files is there beforehand, which is the 1 that the refusal must count.
    WriteText(dest / "maps" / "one.txt", "mine");
    Qvppak refused({"-filename", archive.string(), "-extract", "-nowait"});
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.message.find("already holds 1 of the archive's files"), std::string::npos)
        << refused.message;
    EXPECT_NE(refused.message.find("-replace"), std::string::npos);
    // The check comes before the first write: the old file keeps its bytes, and two.bin is absent
    // too although nothing stood in its way.
    EXPECT_EQ(ReadBytes(dest / "maps" / "one.txt"), (std::vector<uint8_t>{'m', 'i', 'n', 'e'}));
    EXPECT_FALSE(fs::exists(dest / "maps" / "two.bin"));

    Qvppak replaced({"-filename", archive.string(), "-extract", "-replace", "-nowait"});
    EXPECT_EQ(replaced.code, 0) << replaced.message;
    const std::string path = (dest / "maps" / "one.txt").string();
    // Only the file that was already there is named; the two that were newly created are not
    // reported, and the code is 0.
    EXPECT_EQ(replaced.message, "Replaced " + path);
    EXPECT_EQ(ReadBytes(dest / "maps" / "one.txt"), ReadBytes(src / "maps" / "one.txt"));
}

// Names the game reads as one file are extracted once, the others reported; a folder that cannot
// be made says why.
TEST_F(QvppakFiles, ClashingNamesAreReportedWithTheRealReason) {
    // The first three names differ at most in case, so one survives. The entry dir then becomes a
    // plain file, which leaves no room for the folder that dir\file.txt needs.
    const fs::path p = HandMade(root, {"same.txt", "SAME.TXT", "same.txt", "dir", "dir\\file.txt"});
    std::vector<std::string> problems;
    // Calling the function directly gives the problems one by one, in the order of the entries. It
    // returns the number of files written, here same.txt and dir.
    const int written = ExtractQvpArchive(p.string(), (root / "x").string(), problems);
    EXPECT_EQ(written, 2);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0],
              "Skipped entry SAME.TXT: the archive holds same.txt before it, which the "
              "game reads as the same file");
    EXPECT_EQ(problems[1],
              "Skipped entry same.txt: the archive holds same.txt before it, which the "
              "game reads as the same file");
    EXPECT_EQ(problems[2], "Cannot create folder " + (root / "x" / "dir").string() + ": " +
                               (root / "x" / "dir").string() + " is a file, not a folder");
    // The bytes are in lower case, so the kept content is not that of SAME.TXT.
    EXPECT_EQ(ReadBytes(root / "x" / "same.txt"),
              (std::vector<uint8_t>{'s', 'a', 'm', 'e', '.', 't', 'x', 't'}));
    EXPECT_FALSE(fs::exists(root / "x" / "SAME.TXT"));
}

} // namespace
} // namespace kelm
