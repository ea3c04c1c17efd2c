// The packer engine: what a folder becomes, the worker split, and the summary reader.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/tests/wav_test_util.h"
#include "core/archive/wav_entry.h"
#include "platform/tests/support/file_size_limit.h"
#include "tools/archive/pending_temp.h"
#include "tools/archive/qvp.h"
#include "tools/archive/tests/qvp_test_util.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelm {
namespace {

using namespace test;

TEST(QVPSplit, GivesTheWorkersTheirShares) {
    const std::map<int, std::array<int, 8>> expected = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {1, {1, 0, 0, 0, 0, 0, 0, 0}},
        {3, {1, 1, 1, 0, 0, 0, 0, 0}},
        {7, {1, 1, 1, 1, 1, 1, 1, 0}},
        {10, {2, 2, 1, 1, 1, 1, 1, 1}},
        {13, {2, 2, 2, 2, 2, 2, 1, 0}},
        {20, {3, 3, 3, 3, 2, 2, 2, 2}},
        {12, {2, 2, 2, 2, 2, 2, 0, 0}},
        {1000, {125, 125, 125, 125, 125, 125, 125, 125}},
    };
    for (const auto& [n, counts] : expected)
        EXPECT_EQ(SplitQVPEntries(n), counts) << n;
    for (int n = 0; n < 300; ++n) {
        const auto c = SplitQVPEntries(n);
        int sum = 0;
        for (int x : c)
            sum += x;
        ASSERT_EQ(sum, n);
    }
}

class QVPMake : public testing::Test {
protected:
    void SetUp() override {
        root = FreshFolder();
        src = root / "src";
        fs::create_directories(src);
    }

    // The archive read back through the game's archive object.
    std::unique_ptr<TPak> Mount(const fs::path& archive) {
        fs::path stem = archive;
        stem.replace_extension();
        return std::make_unique<TPak>("TestPak", "", "|" + stem.string());
    }

    // After a failed pack: the old archive as it was, and no other file beside it.
    void ExpectOnlyTheOldArchive(const fs::path& out) {
        const auto kept = ReadBytes(out);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "OLD ARCHIVE");
        int files = 0;
        for (const auto& e : fs::directory_iterator(root))
            files += e.is_regular_file();
        EXPECT_EQ(files, 1);
    }

    fs::path root, src;
};

TEST_F(QVPMake, PacksAFolderTheGameReadsBack) {
    const std::string text = Compressible(20000);
    const auto noise = RandomBytes(3000, 1);
    WriteText(src / "rules.txt", text);
    WriteBytes(src / "Data" / "noise.bin", noise);
    WriteText(src / "Data" / "Thumbs.db", "x");
    WriteText(src / "THUMBS.DB", "x");
    fs::create_directories(src / "empty");
    WriteBytes(src / "sound" / "stereo.wav", MakeWav({2, 16, 44100, 10000}));
    WriteBytes(src / "sound" / "mono.wav", MakeWav({1, 16, 22050, 5000}));
    WriteBytes(src / "sound" / "eight.wav", MakeWav({1, 8, 22050, 5000}));
    WriteBytes(src / "sound" / "loop.wav", MakeWav({1, 16, 22050, 5000, 16, {100}}));
    WriteBytes(src / "Effects" / "boom.wav", MakeWav({1, 16, 22050, 5000}));
    WriteText(src / "broken.wav", "not a wave file at all, just text text text text text");
    const std::string longDir(120, 'd');
    WriteText(src / longDir / "abcdefghij.txt", "long");

    const fs::path out = root / "out.qvp";
    TQVP qvp;
    int calls = 0, lastDone = -1;
    qvp.OnProgress = [&](int done, int total) {
        ++calls;
        EXPECT_GE(done, lastDone);
        lastDone = done;
        EXPECT_EQ(total, 9);
    };
    qvp.MakeArchive(out.string(), src.string());
    EXPECT_GT(calls, 0);
    EXPECT_EQ(lastDone, 9);

    TQVP read;
    ASSERT_TRUE(read.OpenArchive(out.string()));
    EXPECT_EQ(read.Vers, 5);
    EXPECT_EQ(read.Num, 9);
    EXPECT_EQ(read.Zero, 0);
    EXPECT_EQ(read.NormSize, 9 * 152);
    ASSERT_TRUE(read.DirectoryRead);
    std::map<std::string, TPakItem> byName;
    for (const TPakItem& item : read.Items) {
        EXPECT_EQ(item.Sign, PI_SIGN);
        byName[item.FileName] = item;
    }
    ASSERT_EQ(byName.size(), 9u);
    const std::string cut = (longDir + "\\abcdefghij.txt").substr(0, 127);
    ASSERT_TRUE(byName.count(cut));
    EXPECT_EQ(byName["rules.txt"].CompType, CT_ZLIB);
    EXPECT_EQ(byName["Data\\noise.bin"].CompType, CT_None);
    EXPECT_EQ(byName["broken.wav"].CompType, CT_ZLIB);
    const TPakItem stereo = byName["sound\\stereo.wav"];
    EXPECT_EQ(stereo.CompType, CT_ADPCM);
    size_t stereoIndex = 0;
    while (read.Items[stereoIndex].FileName != "sound\\stereo.wav")
        ++stereoIndex;
    const auto stereoBody = read.ReadStored(stereoIndex);
    const TWavHdr sh = TWavHdr::Read(stereoBody.data());
    EXPECT_EQ(sh.DtSize, 10000);
    EXPECT_EQ(sh.CompDtSize, 2530u);
    EXPECT_EQ(sh.IsComp, 1);
    EXPECT_EQ(stereo.Size, 58 + 2530);
    const TPakItem mono = byName["sound\\mono.wav"];
    EXPECT_EQ(mono.Size, 1326);
    for (const char* raw : {"sound\\eight.wav", "sound\\loop.wav", "Effects\\boom.wav"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(byName[raw].CompType, CT_ADPCM);
        EXPECT_EQ(byName[raw].Size, 58 + 5000);
    }

    // Entry for entry through the game's archive object.
    auto pak = Mount(out);
    EXPECT_EQ(pak->Files.Count(), 9u);
    auto body = pak->GetMemAndReadFile("RULES.TXT");
    ASSERT_TRUE(body);
    EXPECT_EQ(std::string(body->begin(), body->end()), text);
    body = pak->GetMemAndReadFile("data\\noise.bin");
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, noise);
    body = pak->GetMemAndReadFile(cut);
    ASSERT_TRUE(body);
    EXPECT_EQ(std::string(body->begin(), body->end()), "long");
    // A sound decodes to a standard WAV image within the coder's error of its source.
    const auto wav = MakeWav({1, 16, 22050, 5000});
    body = pak->GetMemAndReadFile("sound\\mono.wav");
    ASSERT_TRUE(body);
    ASSERT_EQ(body->size(), 44u + 5000u);
    const TWavInfo info = ParseWav(body->data(), body->size(), WavRules::Game);
    ASSERT_TRUE(info.Valid);
    EXPECT_EQ(info.DataStart, 44u);
    int worst = 0;
    for (size_t i = 100; i < 2500; ++i) {
        const int a = int16_t(wav[44 + 2 * i] | wav[45 + 2 * i] << 8);
        const int b = int16_t((*body)[44 + 2 * i] | (*body)[45 + 2 * i] << 8);
        worst = std::max(worst, std::abs(a - b));
    }
    EXPECT_LE(worst, 1500);
    body = pak->GetMemAndReadFile("sound\\eight.wav");
    ASSERT_TRUE(body);
    const auto eight = MakeWav({1, 8, 22050, 5000});
    EXPECT_TRUE(std::equal(body->begin() + 44, body->end(), eight.begin() + 44));
}

TEST_F(QVPMake, ZlibBodiesCarryThePrefixScramble) {
    const std::string text = Compressible(5000);
    WriteText(src / "a.txt", text);
    const fs::path out = root / "a.qvp";
    TQVP qvp;
    qvp.MakeArchive(out.string(), src.string());
    TQVP read;
    ASSERT_TRUE(read.OpenArchive(out.string()));
    ASSERT_EQ(read.Items.size(), 1u);
    std::vector<uint8_t> stored = read.ReadStored(0);
    std::vector<uint8_t> inflated;
    EXPECT_FALSE(InflateExact(stored.data(), stored.size(), text.size(), inflated));
    EncryptZLIB(stored.data(), stored.size());
    ASSERT_TRUE(InflateExact(stored.data(), stored.size(), text.size(), inflated));
    EXPECT_EQ(std::string(inflated.begin(), inflated.end()), text);
    EXPECT_EQ(read.Items[0].Pos, 0);
}

TEST_F(QVPMake, AnEmptyFolderMakesAnEmptyArchive) {
    const fs::path out = root / "empty.qvp";
    TQVP qvp;
    qvp.MakeArchive(out.string(), src.string());
    TQVP read;
    ASSERT_TRUE(read.OpenArchive(out.string()));
    EXPECT_EQ(read.Num, 0);
    EXPECT_EQ(read.Vers, 5);
    EXPECT_TRUE(read.Items.empty());
    EXPECT_EQ(Mount(out)->Files.Count(), 0u);
}

TEST_F(QVPMake, LeavesItsOwnArchiveOutOfTheScan) {
    for (int i = 0; i < 12; ++i)
        WriteText(src / ("f" + std::to_string(i) + ".txt"), Compressible(1000 + size_t(i)));
    const fs::path out = src / "self.qvp";
    // What an interrupted run of another process left: its temporary file beside the archive
    // (one of this process's own id would be taken over as its own debris).
    WriteText(src / ("self.qvp.part" + std::to_string(::getpid() + 1)), "half an archive");
    for (int pass = 0; pass < 2; ++pass) {
        TQVP qvp;
        qvp.MakeArchive(out.string(), src.string());
        TQVP read;
        ASSERT_TRUE(read.OpenArchive(out.string()));
        EXPECT_EQ(read.Num, 12) << pass;
    }
    // No temporary file of its own is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(src))
        files += e.is_regular_file();
    EXPECT_EQ(files, 14);
    // Only that name is left out: a file of the same look beside another name is packed.
    WriteText(src / "other.qvp.part1", "x");
    TQVP qvp;
    qvp.MakeArchive(out.string(), src.string());
    TQVP read;
    ASSERT_TRUE(read.OpenArchive(out.string()));
    EXPECT_EQ(read.Num, 13);
}

// Links back up the tree would make the scan go round without end (two of them in one folder
// double its work at every turn), and a pipe would make the read of it wait for a writer for
// ever: both are left out and named among the warnings. A link to a folder outside the tree is
// an ordinary folder.
TEST_F(QVPMake, LinksBackUpTheTreeAndPipesAreLeftOutWithAWarning) {
    WriteText(src / "d" / "f.txt", "in d");
    WriteText(root / "elsewhere" / "g.txt", "outside");
    fs::create_directory_symlink("..", src / "d" / "up");
    fs::create_directory_symlink("..", src / "d" / "up2");
    fs::create_directory_symlink(".", src / "d" / "here");
    fs::create_directory_symlink(root / "elsewhere", src / "other");
    ASSERT_EQ(::mkfifo((src / "pipe").c_str(), 0600), 0);
    const fs::path out = root / "links.qvp";
    TQVP qvp;
    qvp.MakeArchive(out.string(), src.string());
    TQVP read;
    ASSERT_TRUE(read.OpenArchive(out.string()));
    std::vector<std::string> names;
    for (const TPakItem& item : read.Items)
        names.push_back(item.FileName);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"d\\f.txt", "other\\g.txt"}));
    const auto warned = [&](const std::string& start, const std::string& path) {
        return std::count_if(qvp.Warnings.begin(), qvp.Warnings.end(), [&](const std::string& w) {
            return w.rfind(start, 0) == 0 && w.find(path) != std::string::npos;
        });
    };
    EXPECT_EQ(warned("Not a plain file, not added: ", "pipe"), 1);
    EXPECT_EQ(warned("Folder already being walked, not added again: ", "d/up/"), 1);
    EXPECT_EQ(warned("Folder already being walked, not added again: ", "d/up2/"), 1);
    EXPECT_EQ(warned("Folder already being walked, not added again: ", "d/here/"), 1);
    EXPECT_EQ(qvp.Warnings.size(), 4u);
}

TEST_F(QVPMake, NameCollisionsAreReportedAndTheOldArchiveKept) {
    const std::string longDir(130, 'x');
    WriteText(src / (longDir + "1") / "a.txt", "one");
    WriteText(src / (longDir + "2") / "a.txt", "two");
    const fs::path out = root / "keep.qvp";
    WriteText(out, "OLD ARCHIVE");
    TQVP qvp;
    try {
        qvp.MakeArchive(out.string(), src.string());
        FAIL() << "no error";
    } catch (const EQVPException& e) {
        EXPECT_NE(std::string(e.what()).find(longDir.substr(0, 20)), std::string::npos);
    }
    const auto kept = ReadBytes(out);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "OLD ARCHIVE");
}

TEST_F(QVPMake, ShortFolderNamesArePackedAndMissingFoldersAreErrors) {
    WriteText(root / "ab" / "x.txt", "x");
    WriteText(src / "y.txt", "y");
    const fs::path saved = fs::current_path();
    fs::current_path(root);
    TQVP qvp;
    qvp.MakeArchive("short.qvp", "ab");
    fs::current_path(src);
    TQVP up;
    up.MakeArchive("../up.qvp", "..");
    fs::current_path(saved);
    TQVP check;
    ASSERT_TRUE(check.OpenArchive((root / "short.qvp").string()));
    EXPECT_EQ(check.Num, 1);
    ASSERT_TRUE(check.OpenArchive((root / "up.qvp").string()));
    EXPECT_GE(check.Num, 3); // ab\x.txt, src\y.txt and short.qvp at least
    EXPECT_THROW(qvp.MakeArchive((root / "none.qvp").string(), "zz"), EQVPException);
    EXPECT_FALSE(fs::exists(root / "none.qvp"));
    EXPECT_THROW(qvp.MakeArchive("", src.string()), EQVPException);
    EXPECT_THROW(qvp.MakeArchive((root / "x.qvp").string(), ""), EQVPException);
}

// A progress callback that throws: the workers are stopped and joined (not destroyed running,
// which ends the program), the error is passed on and only the old archive stays.
TEST_F(QVPMake, AThrowingProgressCallbackStopsTheWorkersCleanly) {
    for (int i = 0; i < 40; ++i)
        WriteText(src / ("f" + std::to_string(i) + ".txt"), Compressible(20000));
    const fs::path out = root / "old.qvp";
    WriteText(out, "OLD ARCHIVE");
    TQVP qvp;
    qvp.OnProgress = [](int, int) { throw std::runtime_error("the screen went away"); };
    EXPECT_THROW(qvp.MakeArchive(out.string(), src.string()), std::runtime_error);
    ExpectOnlyTheOldArchive(out);
    // The object is usable again afterwards.
    qvp.OnProgress = nullptr;
    qvp.MakeArchive(out.string(), src.string());
    ASSERT_TRUE(qvp.OpenArchive(out.string()));
    EXPECT_EQ(qvp.Num, 40);
}

TEST_F(QVPMake, AFailedSourceReadKeepsTheOldArchive) {
    for (int i = 0; i < 20; ++i)
        WriteText(src / ("f" + std::to_string(i) + ".txt"), Compressible(500));
    const fs::path out = root / "old.qvp";
    WriteText(out, "OLD ARCHIVE");
    // A folder named like a file cannot be read as one: the scan sees it as a folder, so use a
    // file that disappears between the scan and the read instead.
    TQVP qvp;
    qvp.OnProgress = [&](int, int) { fs::remove(src / "f19.txt"); };
    EXPECT_THROW(qvp.MakeArchive(out.string(), src.string()), EQVPException);
    ExpectOnlyTheOldArchive(out);
}

TEST_F(QVPMake, ADiskFullWriteKeepsTheOldArchive) {
    for (int i = 0; i < 10; ++i)
        WriteBytes(src / ("n" + std::to_string(i) + ".bin"), RandomBytes(20000, uint32_t(i)));
    const fs::path out = root / "full.qvp";
    WriteText(out, "OLD ARCHIVE");
    TQVP qvp;
    {
        test::ScopedFileSizeLimit full(100000);
        try {
            qvp.MakeArchive(out.string(), src.string());
            FAIL() << "no error";
        } catch (const EQVPException& e) {
            EXPECT_NE(std::string(e.what()).find("Cannot write to"), std::string::npos);
        }
    }
    ExpectOnlyTheOldArchive(out);
}

// Runs `body` in a child process; returns its wait status.
template <class F> int InChild(F body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return status;
}

// Ctrl+C while packing: the old archive stays, the temporary file goes, the program still ends
// by the signal.
TEST_F(QVPMake, AnInterruptedWriteLeavesNoTemporaryFile) {
    for (int i = 0; i < 20; ++i)
        WriteText(src / ("f" + std::to_string(i) + ".txt"), Compressible(5000));
    const fs::path out = root / "old.qvp";
    WriteText(out, "OLD ARCHIVE");
    const int status = InChild([&] {
        // As at a terminal: a test run started in the background inherits SIGINT ignored, and
        // the packer rightly leaves an ignored signal ignored.
        std::signal(SIGINT, SIG_DFL);
        InstallPendingTempCleanup();
        TQVP qvp;
        qvp.OnProgress = [](int, int) { std::raise(SIGINT); };
        qvp.MakeArchive(out.string(), src.string());
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    ExpectOnlyTheOldArchive(out);
}

// A source file too large for the memory left is an error of the pack, not a crash of the
// packer with its workers running.
TEST_F(QVPMake, AFileTooLargeForMemoryIsReported) {
#if defined(KELM_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    WriteText(src / "small.txt", Compressible(5000));
    WriteText(src / "huge.bin", "");
    fs::resize_file(src / "huge.bin", 1500000000u); // sparse: nothing is written to the disk
    const fs::path out = root / "big.qvp";
    const int status = InChild([&] {
        struct rlimit limit {
            rlim_t(1) << 30, rlim_t(1) << 30
        };
        setrlimit(RLIMIT_AS, &limit);
        TQVP qvp;
        try {
            qvp.MakeArchive(out.string(), src.string());
        } catch (const EQVPException& e) {
            _exit(std::string(e.what()).find("Not enough memory to read file") != std::string::npos
                      ? 0
                      : 4);
        }
        _exit(5);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_FALSE(fs::exists(out));
}

class QVPRead : public QVPMake {
protected:
    fs::path Make() {
        WriteText(src / "a.txt", Compressible(3000));
        WriteText(src / "b.txt", Compressible(2000));
        const fs::path out = root / "r.qvp";
        TQVP qvp;
        qvp.Password = "Secret1";
        qvp.IsOfficial = true;
        qvp.MakeArchive(out.string(), src.string());
        return out;
    }
};

TEST_F(QVPRead, ReadsTheTrailerItWrote) {
    const fs::path out = Make();
    TQVP read;
    ASSERT_TRUE(read.OpenArchive(out.string()));
    EXPECT_EQ(read.Password, "Secret1");
    EXPECT_TRUE(read.UsesPassword);
    EXPECT_TRUE(read.IsOfficial);
    EXPECT_EQ(read.Num, 2);
    EXPECT_TRUE(IsQVPOfficial(out.string()));
    // The packer's trailer: "QVP3", a 16-bit 0, "EIH3", the two cipher parameters, the
    // enciphered password with its length, the flag byte; it ends the file.
    const auto bytes = ReadBytes(out);
    const size_t at = bytes.size() - (6 + 4 + 2 + 2 + read.Password.size() + 1);
    EXPECT_EQ(std::string(bytes.begin() + long(at), bytes.begin() + long(at) + 4), "QVP3");
    EXPECT_EQ(bytes[at + 4], 0);
    EXPECT_EQ(bytes[at + 5], 0);
    EXPECT_EQ(std::string(bytes.begin() + long(at) + 6, bytes.begin() + long(at) + 10), "EIH3");
    EXPECT_EQ(bytes[at + 12] | bytes[at + 13] << 8, int(read.Password.size()));
    EXPECT_EQ(bytes.back() & 1, 1);
}

TEST_F(QVPRead, QVP2PasswordSkipsWhatIsNotALetterOrDigit) {
    fs::path out = Make();
    // Replace the trailer with a "QVP2" one.
    TQVP first;
    ASSERT_TRUE(first.OpenArchive(out.string()));
    auto bytes = ReadBytes(out);
    const size_t trailer = bytes.size() - size_t(first.Items[0].Size + first.Items[1].Size) -
                           size_t(first.CompSize) - 20;
    bytes.resize(bytes.size() - trailer);
    const std::string qvp2 = std::string("QVP2") + "ab c" + std::string(1, '\0') + "d9!!";
    bytes.insert(bytes.end(), qvp2.begin(), qvp2.end());
    const fs::path out2 = root / "r2.qvp";
    WriteBytes(out2, bytes);
    TQVP read;
    ASSERT_TRUE(read.OpenArchive(out2.string()));
    EXPECT_EQ(read.Password, "abcd9");
    EXPECT_EQ(read.Num, 2);
    EXPECT_TRUE(read.DirectoryRead);
}

TEST_F(QVPRead, FootersOfAnotherVersionLeaveTheDirectoryUnread) {
    fs::path out = Make();
    TQVP first;
    ASSERT_TRUE(first.OpenArchive(out.string()));
    auto bytes = ReadBytes(out);
    const size_t footerAt =
        size_t(first.Items[0].Size) + size_t(first.Items[1].Size) + size_t(first.CompSize);
    for (int field : {2, 4}) {
        auto changed = bytes;
        changed[footerAt + 4 * size_t(field)] = field == 2 ? 4 : 1;
        const fs::path p = root / ("v" + std::to_string(field) + ".qvp");
        WriteBytes(p, changed);
        TQVP read;
        ASSERT_TRUE(read.OpenArchive(p.string()));
        EXPECT_FALSE(read.DirectoryRead);
        EXPECT_EQ(read.Vers, field == 2 ? 4 : 5);
        EXPECT_EQ(read.Zero, field == 4 ? 1 : 0);
    }
    // A damaged directory is reported, whatever the damage.
    for (size_t at : {footerAt - 3, footerAt - size_t(first.CompSize) + 2}) {
        auto changed = bytes;
        changed[at] ^= 0x55;
        const fs::path p = root / "bad.qvp";
        WriteBytes(p, changed);
        TQVP read;
        EXPECT_THROW(read.OpenArchive(p.string()), EQVPException);
    }
    // Too short to hold a footer.
    WriteText(root / "tiny.qvp", "QVP");
    TQVP tiny;
    EXPECT_THROW(tiny.OpenArchive((root / "tiny.qvp").string()), EQVPException);
}

} // namespace
} // namespace kelm
