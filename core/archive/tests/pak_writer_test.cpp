// The archive writer: building from a folder, updating in place, explicit lists, saving, and
// never losing an existing archive to a failed write.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_writer.h"
#include "core/archive/tests/wav_test_util.h"
#include "core/archive/wav_entry.h"
#include "core/archive/wav_file.h"
#include "core/diag/assertion.h"
#include "platform/dialog.h"
#include "platform/tests/support/file_size_limit.h"
#include "platform/tests/support/temp_folder.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kelm {
namespace {

namespace fs = std::filesystem;
using test::MakeWav;

void Write(const fs::path& p, const std::string& text) {
    test::WriteFile(p, text);
}

// The parent folder has to exist first, because an ofstream makes no folders and would fail
// without a word. The stream is a temporary, so the file is closed and complete when the function
// returns and a build can read it at once.
void WriteBytes(const fs::path& p, const std::vector<uint8_t>& b) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

std::string Read(const fs::path& p) {
    return test::ReadFile(p);
}

// Whole numbered lines are added until at least n characters are there, then the surplus is cut:
// Text(50) makes three lines of 20 characters and keeps 50 of the 60. The result depends only on
// n, so a test can compare a body with a second call, and a shorter text is always the beginning
// of a longer one.
std::string Text(int n) {
    std::string s;
    for (int i = 0; s.size() < size_t(n); ++i)
        s += "line " + std::to_string(i % 50) + " of the rules\n";
    return s.substr(0, size_t(n));
}

// Gives each test a fresh root with an empty source folder src in it. The archive path lies beside
// src, not in it, so a walk of src does not meet the archive unless a test moves stem. The tests
// append ".QVP" to stem to reach the file itself.
class PakWriter : public testing::Test {
protected:
    void SetUp() override {
        root = test::FreshFolder();
        src = root / "src";
        fs::create_directories(src);
        stem = (root / "Test").string();
    }
    // The explicit lists and PakProgress are globals that outlive a test. A list left filled would
    // reach the next test, and a callback left set would refer to local vectors of a test body
    // that has already ended.
    void TearDown() override {
        ExplicitDirs.clear();
        ExplicitDirs2.clear();
        ExplicitFiles.clear();
        ExplicitFiles2.clear();
        PakProgress = nullptr;
    }
    // The constructor does the writing, so a call whose result is dropped still leaves an archive
    // on disk. With no archive there it creates one, and with one there it updates it, which is
    // why many tests call this twice with changes to src in between.
    std::unique_ptr<TPak> Build(bool disableZlib = false, bool disableXor = false) {
        return std::make_unique<TPak>("TestPak", src.string(), "|" + stem, disableZlib, false,
                                      disableXor);
    }
    std::unique_ptr<TPak> Open() { return std::make_unique<TPak>("TestPak", "", "|" + stem); }
    // Copies the items, so the result stays usable after the TPak is gone. The map is ordered by
    // name, not by position, and two entries of equal name would fall together, so duplicates have
    // to be looked for with Files.Count().
    std::map<std::string, TPakItem> Records(TPak& pak) {
        std::map<std::string, TPakItem> m;
        for (const auto& e : pak.Files)
            m[e.Item->FileName] = *e.Item;
        return m;
    }
    // The marker text keeps an entry that is not found apart from one that is found but empty.
    std::string Body(TPak& pak, const std::string& name) {
        auto b = pak.GetMemAndReadFile(name);
        return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
    }
    fs::path root, src;
    std::string stem;
};

// Six entries are expected from eight files: a '^' in the name leaves out a file, and in a
// folder's name everything below it.
TEST_F(PakWriter, BuildsAnArchiveFromAFolder) {
    Write(src / "Rules" / "Units.txt", Text(5000));
    Write(src / "tiny", "ab");
    Write(src / "skip^me.txt", "never");
    Write(src / "dir^x" / "inner.txt", "never");
    WriteBytes(src / "snd" / "a.wav", MakeWav({1, 16, 22050, 5000}));
    WriteBytes(src / "snd" / "b.wav", MakeWav({1, 8, 22050, 300}));
    Write(src / "snd" / "c.wav", "no wave");
    const std::string longName = std::string(140, 'n') + ".txt";
    Write(src / longName, "long");
    std::vector<std::string> progress;
    PakProgress = [&](const std::string& t) { progress.push_back(t); };
    auto pak = Build();
    auto rec = Records(*pak);
    ASSERT_EQ(rec.size(), 6u);
    EXPECT_EQ(rec["Rules\\Units.txt"].CompType, CT_ZLIB);
    EXPECT_EQ(rec["Rules\\Units.txt"].Sign, PI_SIGN);
    EXPECT_EQ(rec["tiny"].CompType, CT_ZLIB);
    EXPECT_EQ(rec["snd\\a.wav"].CompType, CT_ADPCM);
    // The 58-byte header plus 1268 coded bytes. A full block is 6 state bytes and 512 coded bytes
    // and yields 2048 sample bytes, so 5000 bytes need two blocks of 518 and a last one of 6 + 904
    // / 4 = 232.
    EXPECT_EQ(rec["snd\\a.wav"].Size, 1326);
    EXPECT_EQ(rec["snd\\b.wav"].CompType, CT_ADPCM);
    // The 8-bit samples lie uncoded behind the same 58-byte header. CT_ADPCM therefore marks an
    // entry with a wave header and does not by itself say that the samples are coded.
    EXPECT_EQ(rec["snd\\b.wav"].Size, 58 + 300);
    EXPECT_EQ(rec["snd\\c.wav"].CompType, CT_None);
    // The name has 144 characters and the directory keeps the first 127, so the extension is lost.
    EXPECT_TRUE(rec.count(longName.substr(0, 127)));
    EXPECT_EQ(Body(*pak, "rules\\units.txt"), Text(5000));
    EXPECT_EQ(Body(*pak, "tiny"), "ab");
    EXPECT_EQ(Body(*pak, "snd\\c.wav"), "no wave");
    // Reading the entry whole gives back a plain wave file: a 44-byte header in place of the
    // stored 58 bytes, then all 5000 decoded bytes.
    EXPECT_EQ(Body(*pak, "snd\\a.wav").size(), 44u + 5000u);
    // Bodies back to back from 0 in directory order.
    int64_t pos = 0;
    std::vector<TPakItem> byPos;
    byPos.reserve(rec.size());
    for (auto& [n, r] : rec)
        byPos.push_back(r);
    // The records come out of the map by name, so they are put in order of position before the
    // running sum can show that there is neither a gap nor an overlap.
    std::sort(byPos.begin(), byPos.end(), [](auto& a, auto& b) { return a.Pos < b.Pos; });
    for (auto& r : byPos) {
        EXPECT_EQ(r.Pos, pos);
        pos += r.Size;
    }
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                            [](auto& t) { return t.rfind("Adding: ", 0) == 0; }));
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(),
                            [](auto& t) { return t.rfind("Processing directory: ", 0) == 0; }));
}

TEST_F(PakWriter, XorAndPlainStorage) {
    Write(src / "a.txt", Text(7000));
    {
        auto pak = Build(true, false);
        EXPECT_EQ(Records(*pak)["a.txt"].CompType, CT_XOR);
        EXPECT_EQ(Body(*pak, "a.txt"), Text(7000));
    }
    // Without this the second build would be an update of the XOR archive, where an unchanged file
    // can keep the body it has, and the plain storage would not be put to the test.
    fs::remove(stem + ".QVP");
    auto pak = Build(true, true);
    EXPECT_EQ(Records(*pak)["a.txt"].CompType, CT_None);
    EXPECT_EQ(Body(*pak, "a.txt"), Text(7000));
}

TEST_F(PakWriter, UpdateKeepsUnchangedBodiesWhereTheyAre) {
    Write(src / "same.txt", Text(3000));
    Write(src / "changed.txt", Text(2000));
    Write(src / "gone.txt", Text(1000));
    std::map<std::string, TPakItem> before;
    int64_t oldDirectory = 0;
    {
        auto pak = Build();
        before = Records(*pak);
        // The directory starts where the bodies end, so this offset parts the old bodies from
        // whatever the update appends. It is copied out here because the TPak ends with the block.
        oldDirectory = pak->LastHeaderStart;
    }
    Write(src / "changed.txt", Text(2500));
    fs::remove(src / "gone.txt");
    Write(src / "new.txt", "fresh");
    auto pak = Build();
    auto after = Records(*pak);
    EXPECT_EQ(after.size(), 3u);
    EXPECT_FALSE(after.count("gone.txt"));
    EXPECT_EQ(after["same.txt"].Pos, before["same.txt"].Pos);
    // New bodies go where the old directory began or later. The room left by gone.txt and by the
    // old body of changed.txt is not used again, so the bodies that stay need not move.
    EXPECT_GE(after["changed.txt"].Pos, oldDirectory);
    EXPECT_GE(after["new.txt"].Pos, oldDirectory);
    EXPECT_EQ(Body(*pak, "changed.txt"), Text(2500));
    EXPECT_EQ(Body(*pak, "same.txt"), Text(3000));
    EXPECT_EQ(Body(*pak, "new.txt"), "fresh");

    // Nothing changed: no body is written again.
    const int64_t dirBefore = pak->LastHeaderStart;
    // The old object must go first: in a plain assignment Build() would run to its end while the
    // earlier TPak on the same archive was still alive.
    pak.reset();
    pak = Build();
    // A body written again would have pushed the directory further back, so an equal start shows
    // that none was appended.
    EXPECT_EQ(pak->LastHeaderStart, dirBefore);
    EXPECT_EQ(Records(*pak)["changed.txt"].Pos, after["changed.txt"].Pos);
}

TEST_F(PakWriter, TheArchiveInsideItsFolderIsNotAddedToItself) {
    Write(src / "a.txt", "a");
    stem = (src / "Inside").string();
    // What an interrupted write of another process left beside it is not archived either (one
    // of this process's own id would be taken over as its own debris).
    Write(src / ("Inside.QVP.part" + std::to_string(::getpid() + 1)), "half an archive");
    Build();
    auto pak = Build(); // the update walks past the archive and its temporary file
    auto rec = Records(*pak);
    EXPECT_EQ(rec.size(), 1u);
    EXPECT_TRUE(rec.count("a.txt"));
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(src))
        files += e.is_regular_file();
    // The three are a.txt, the archive and the other process's part file. The build's own
    // temporary file is gone and the foreign one is untouched.
    EXPECT_EQ(files, 3u);
}

// Links back up the tree would make the walk go round without end (two of them in one folder
// double its work at every turn); a link to a folder outside the walk is an ordinary folder.
TEST_F(PakWriter, LinksBackUpTheTreeAreNotWalkedAgain) {
    Write(src / "d" / "f.txt", "in d");
    Write(root / "elsewhere" / "g.txt", "outside");
    // A relative target is resolved from the folder that holds the link, so "up" and "up2" both
    // lead to src, and "here" leads to d itself.
    fs::create_directory_symlink("..", src / "d" / "up");
    fs::create_directory_symlink("..", src / "d" / "up2");
    fs::create_directory_symlink(".", src / "d" / "here");
    fs::create_directory_symlink(root / "elsewhere", src / "other");
    auto pak = Build();
    auto rec = Records(*pak);
    std::vector<std::string> names;
    names.reserve(rec.size());
    for (const auto& [name, item] : rec)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"d\\f.txt", "other\\g.txt"}));
    EXPECT_EQ(Body(*pak, "other\\g.txt"), "outside");
}

// Only plain files are read: opening a pipe would wait for a writer for ever.
TEST_F(PakWriter, APipeInTheFolderIsLeftOut) {
    Write(src / "a.txt", "a");
    ASSERT_EQ(::mkfifo((src / "pipe").c_str(), 0600), 0);
    std::vector<std::string> reports;
    PakProgress = [&](const std::string& t) { reports.push_back(t); };
    auto pak = Build();
    auto rec = Records(*pak);
    EXPECT_EQ(rec.size(), 1u);
    EXPECT_TRUE(rec.count("a.txt"));
    // Leaving the pipe out is not silent: the progress callback is told, with the name in the
    // message.
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](auto& t) {
        return t.rfind("Not a plain file, not added: ", 0) == 0 &&
               t.find("pipe") != std::string::npos;
    }));
}

// The two paths first differ at character 131, behind the 127 that a name keeps, so both become
// the same run of 127 letters. One entry is stored and the other is reported.
TEST_F(PakWriter, NamesEqualWhenCutAreReportedNotDoubled) {
    const std::string longDir(130, 'q');
    Write(src / (longDir + "1") / "x.txt", "first");
    Write(src / (longDir + "2") / "x.txt", "second");
    std::vector<std::string> reports;
    PakProgress = [&](const std::string& t) { reports.push_back(t); };
    auto pak = Build();
    EXPECT_EQ(pak->Files.Count(), 1u);
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](auto& t) {
        return t.find("Entry name collision") != std::string::npos;
    }));
}

TEST_F(PakWriter, ExplicitSourceLists) {
    Write(root / "a" / "x" / "one.txt", "one");
    Write(root / "b" / "two.txt", "two");
    Write(root / "c" / "three.txt", "three");
    // The lists work in pairs by index: the second list gives the base folder that is taken off
    // the path to form the entry name. So a/x with base a gives "x\one.txt", b with itself as base
    // gives "two.txt", and c/three.txt with base root gives "c\three.txt". The missing file is
    // passed over and does not stop the rebuild.
    ExplicitDirs = {(root / "a" / "x").string(), (root / "b").string()};
    ExplicitDirs2 = {(root / "a").string(), (root / "b").string()};
    ExplicitFiles = {(root / "c" / "three.txt").string(), (root / "c" / "missing.txt").string()};
    ExplicitFiles2 = {root.string(), root.string()};
    EXPECT_TRUE(IsExplicitSourceMarker("A:\\"));
    TPak pak("Explicit", "", "|" + stem, false, false, false, true);
    // No source folder went into the constructor, so the target name and the marker that selects
    // the explicit lists are set by hand, and both must be in place before RebuildPak.
    pak.PakName = stem + ".QVP";
    pak.PakDir = "A:\\";
    pak.RebuildPak(false);
    // The check goes through a second TPak, so it sees what reached the disk and not what the
    // writing object holds in memory.
    auto read = Open();
    auto rec = Records(*read);
    ASSERT_EQ(rec.size(), 3u);
    EXPECT_EQ(Body(*read, "x\\one.txt"), "one");
    EXPECT_EQ(Body(*read, "two.txt"), "two");
    EXPECT_EQ(Body(*read, "c\\three.txt"), "three");
    // The rebuild changes PakDir while it works through the lists. The marker has to be back
    // afterwards, or a later rebuild of the same object would no longer take the lists.
    EXPECT_EQ(pak.PakDir, "A:\\");
}

TEST_F(PakWriter, SavePakCopiesStoredBodiesUnchanged) {
    Write(src / "a.txt", Text(4000));
    WriteBytes(src / "s.wav", MakeWav({2, 16, 22050, 9000}));
    auto pak = Build();
    const std::string saved = (root / "Saved").string();
    pak->SavePak(saved + ".QVP");
    TPak copy("Copy", "", "|" + saved);
    auto a = Records(*pak), b = Records(copy);
    ASSERT_EQ(b.size(), 2u);
    // Position is left out of the comparison, since a saved copy may lay its bodies out
    // differently. Size, kind and time have to match, and so does the decoded content.
    for (auto& [name, r] : a) {
        EXPECT_EQ(b[name].Size, r.Size);
        EXPECT_EQ(b[name].CompType, r.CompType);
        EXPECT_EQ(b[name].Time, r.Time);
        EXPECT_EQ(Body(copy, name), Body(*pak, name));
    }
    // A save that cannot be written raises and creates nothing.
    EXPECT_THROW(pak->SavePak((root / "no" / "such" / "x.qvp").string()), EPakException);
    EXPECT_FALSE(fs::exists(root / "no"));
}

TEST_F(PakWriter, AFailedCreateLeavesTheOldArchive) {
    Write(src / "a.txt", "a");
    Build();
    const std::string old = Read(stem + ".QVP");
    // The temporary file's place is taken by a folder: it cannot be created. Ignore gives up.
    fs::create_directories(stem + ".QVP.part" + std::to_string(getpid()));
    Write(src / "b.txt", "b");
    platform::ScopedDialogScript dialogs({platform::IDIGNORE});
    auto pak = Build();
    EXPECT_EQ(Read(stem + ".QVP"), old);
    // Giving up still yields a usable object, and it shows the old archive: b.txt is not listed,
    // because it was never written.
    EXPECT_EQ(pak->Files.Count(), 1u);
}

TEST_F(PakWriter, AbortIsATypedErrorAndNobodyToAnswerDoesNotRetryForEver) {
    Write(src / "a.txt", "a");
    Build();
    const std::string old = Read(stem + ".QVP");
    Write(src / "b.txt", "b");
    fs::create_directories(stem + ".QVP.part" + std::to_string(getpid()));
    {
        // Abort: the caller decides how the program ends; nothing is written or left behind.
        platform::ScopedDialogScript dialogs({platform::IDABORT});
        // The exception leaves the constructor, so there is no TPak to look at afterwards. A
        // single box means that Abort ends the attempts at once.
        EXPECT_THROW(Build(), EPakWriteAborted);
        ASSERT_EQ(dialogs.Boxes().size(), 1u);
        EXPECT_EQ(dialogs.Boxes()[0].caption, "Problem");
        EXPECT_EQ(dialogs.Boxes()[0].text,
                  "Unable to create file:\"" + stem +
                      ".QVP\", file may be in use or drive is write protected...");
    }
    {
        // Every box takes its default answer, Retry: a few tries, then the write is given up.
        platform::ScopedDialogScript dialogs;
        auto pak = Build();
        // One box for each try, so the count shows that the loop is bounded. The build then ends
        // as with Ignore, with the one old entry.
        EXPECT_EQ(dialogs.Boxes().size(), size_t(kUnattendedRetries));
        EXPECT_EQ(pak->Files.Count(), 1u);
    }
    EXPECT_EQ(Read(stem + ".QVP"), old);
}

// A source too large for the memory left: the error comes out of the constructor, and neither
// the temporary file nor the explicit lists' change of the folder stays behind.
TEST_F(PakWriter, AFileTooLargeForMemoryLeavesNoTemporaryFileAndNoChangedFolder) {
#if defined(KELM_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    Write(src / "small.txt", "small");
    Write(src / "huge.bin", "");
    fs::resize_file(src / "huge.bin", 1500000000u); // sparse: nothing is written to the disk
    // The limit covers the whole process and, with its hard value lowered too, could not be raised
    // again without privilege. A child takes it, along with the changes to the explicit lists, and
    // the parent stays as it was.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // One GiB is 1073741824 bytes, less than the 1500000000 of huge.bin, so the file cannot be
        // held in memory however little else is in use.
        struct rlimit limit {
            rlim_t(1) << 30, rlim_t(1) << 30
        };
        setrlimit(RLIMIT_AS, &limit);
        // The exit code tells the parent what went wrong: 1 the build succeeded, 2 the message was
        // another one, 3 the exception was of another type, 4 the explicit rebuild succeeded, 5
        // PakDir was not put back. Zero means that both attempts failed as expected.
        int code = 0;
        try {
            Build();
            code = 1;
        } catch (const EPakException& e) {
            if (std::string(e.what()).rfind("Not enough memory to add ", 0) != 0) code = 2;
        } catch (...) {
            code = 3;
        }
        ExplicitFiles = {(src / "huge.bin").string()};
        ExplicitFiles2 = {src.string()};
        TPak pak("Explicit", "", "|" + stem, false, false, false, true);
        pak.PakName = stem + ".QVP";
        pak.PakDir = "A:\\";
        try {
            pak.RebuildPak(false);
            // An earlier code is kept, so the parent sees the first failure.
            code = code ? code : 4;
        } catch (const EPakException&) {
        }
        if (!code && pak.PakDir != "A:\\") code = 5;
        // Ends the child without exit handlers and without a return into the test runner, which
        // would otherwise carry on with the remaining tests in a second process.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(root))
        left.push_back(e.path().filename().string());
    // Only src may be left: both attempts failed before there was an archive, so neither that nor
    // a part file may lie beside it.
    EXPECT_EQ(left, std::vector<std::string>{"src"});
}

TEST_F(PakWriter, ADiskFullUpdateLeavesTheOldArchive) {
    Write(src / "a.txt", Text(3000));
    Build();
    const std::string old = Read(stem + ".QVP");
    std::vector<uint8_t> noise(200000);
    // Random bytes hardly compress, so the 200000 stay far above the limit of 50000, where
    // repetitive text could shrink to fit. The fixed seed gives the same bytes on every run.
    std::mt19937 random(5);
    for (auto& b : noise)
        b = uint8_t(random());
    WriteBytes(src / "big.bin", noise);
    platform::ScopedDialogScript dialogs;
    std::unique_ptr<TPak> pak;
    {
        // The limit holds for the build alone. It ends with the block, while pak is declared
        // outside so that the archive can be examined afterwards.
        test::ScopedFileSizeLimit full(50000);
        pak = Build();
    }
    ASSERT_EQ(dialogs.Boxes().size(), 1u);
    EXPECT_EQ(dialogs.Boxes()[0].text.rfind("WARNING: Disk full, cannot add ", 0), 0u);
    EXPECT_EQ(dialogs.Boxes()[0].caption, "Warning");
    EXPECT_EQ(Read(stem + ".QVP"), old);
    EXPECT_EQ(pak->Files.Count(), 1u);
    EXPECT_EQ(Body(*pak, "a.txt"), Text(3000));
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(root))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1u); // no temporary file left behind
}

// Adds nothing to the fixture; it gives the streaming tests a suite name of their own.
class WavStream : public PakWriter {};

TEST_F(WavStream, CompressedEntryStreamsBlockByBlock) {
    WriteBytes(src / "s.wav", MakeWav({1, 16, 22050, 5000}));
    Build();
    auto pak = Open();
    auto w = pak->OpenWav("S.WAV", false);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->IsComp);
    EXPECT_EQ(w->DataSize, 5000);
    EXPECT_EQ(w->DataStart, 58);
    EXPECT_EQ(w->cbSize, 18);
    EXPECT_FALSE(w->ValidMarkers);
    std::vector<uint8_t> got(6000);
    // The first block yields 2048 bytes and the second the other 952, so the stored position
    // stands behind two blocks of 518. The 1096 bytes left of the second block are kept for the
    // next call, which adds the 904 of the last block and returns 2000.
    EXPECT_EQ(w->GetData(got.data(), 3000), 3000);
    EXPECT_EQ(w->SPos, 518 * 2);
    EXPECT_EQ(w->GetData(got.data() + 3000, 3000), 2000);
    EXPECT_EQ(w->GetData(got.data(), 10), 0);
    // The same bytes as the whole entry decoded at once.
    auto whole = pak->GetMemAndReadFile("s.wav");
    ASSERT_TRUE(whole);
    // The whole entry begins with its 44-byte wave header, which the stream does not deliver.
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 5000, whole->begin() + 44));
    // A coded stream cannot seek: the program's assertion names it.
    try {
        w->Seek(0);
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Not implemented (", 0), 0u) << e.what();
    }
}

TEST_F(WavStream, RawEntriesAndLooseFiles) {
    WriteBytes(src / "loop.wav", MakeWav({1, 16, 22050, 8000, 16, {1000, 3000}}));
    Build();
    auto pak = Open();
    auto w = pak->OpenWav("loop.wav", true);
    ASSERT_TRUE(w);
    // The same 16-bit mono format is coded when it has no markers, as s.wav shows. With two
    // markers it is stored raw, and that is what lets Seek work below.
    EXPECT_FALSE(w->IsComp);
    EXPECT_TRUE(w->ValidMarkers);
    // Markers are given in samples and reported in bytes: at 2 bytes a sample, 1000 becomes 2000
    // and 3000 becomes 6000.
    EXPECT_EQ(w->NewMarker1, 2000);
    EXPECT_EQ(w->NewMarker2, 6000);
    // Markers not asked for are not valid, whatever the entry stores.
    auto unmarked = pak->OpenWav("loop.wav", false);
    ASSERT_TRUE(unmarked);
    EXPECT_FALSE(unmarked->ValidMarkers);
    w->Seek(100);
    uint8_t b[4];
    EXPECT_EQ(w->GetData(b, 4), 4);
    EXPECT_FALSE(pak->OpenWav("nothing.wav", false));

    // Loose files by absolute name: the data after an 18-byte fmt chunk starts at 46.
    WriteBytes(root / "l18.wav", MakeWav({1, 16, 22050, 100, 18}));
    WriteBytes(root / "l20.wav", MakeWav({1, 16, 22050, 100, 20}));
    WriteBytes(root / "cue.wav", MakeWav({2, 16, 44100, 40000, 16, {1000}}));
    auto l18 = pak->OpenWav((root / "l18.wav").string(), false);
    ASSERT_TRUE(l18);
    // 12 bytes of RIFF header, 8 + 18 for the fmt chunk and 8 for the head of the data chunk make
    // 46. The 20-byte fmt chunk tried next is refused with a null result, although the file is
    // there.
    EXPECT_EQ(l18->DataStart, 46);
    EXPECT_FALSE(pak->OpenWav((root / "l20.wav").string(), false));
    auto cue = pak->OpenWav((root / "cue.wav").string(), true);
    ASSERT_TRUE(cue);
    // A 16-bit stereo sample takes 4 bytes, so marker 1000 lies at byte 4000. With only one marker
    // given, the second is the end of the data and NewOneMarker says so.
    EXPECT_EQ(cue->NewMarker1, 4000);
    EXPECT_EQ(cue->NewMarker2, 40000);
    EXPECT_TRUE(cue->NewOneMarker);
}

TEST_F(WavStream, ADamagedStreamEndsEarly) {
    WriteBytes(src / "s.wav", MakeWav({1, 16, 22050, 9000}));
    Build();
    // Cut the stored body short by claiming fewer stored bytes than the blocks need.
    auto pak = Open();
    auto w = pak->OpenWav("s.wav", false);
    ASSERT_TRUE(w);
    w->CompDataSize = 700;
    std::vector<uint8_t> got(9000);
    // The first block takes 518 of the 700 bytes and gives 2048. The 182 left are 6 state bytes
    // and 176 coded ones, which give 704, so the call returns 2752 in place of the 9000 asked for.
    EXPECT_EQ(w->GetData(got.data(), 9000), 2048 + (700 - 518 - 6) * 4);
}

// The stored header comes from the archive: sizes that lie about the samples behind them end the
// stream where the stored bytes end, and a stream past its end keeps returning 0.
TEST_F(WavStream, LyingStoredSizesEndTheStreamWhereTheBytesEnd) {
    WriteBytes(src / "s.wav", MakeWav({1, 16, 22050, 5000}));
    Build();
    const std::string archive = stem + ".QVP";
    const std::string clean = Read(archive);
    // The archive has one entry and its wave header is stored readable, so the first match is the
    // header to change.
    const size_t at = clean.find("RIFF");
    ASSERT_NE(at, std::string::npos);
    // "delivered" is the sum over all reads. The true 1268 stored bytes decode to 2048 + 2048 +
    // 904 = 5000, while read as raw samples they are just 1268 bytes. Four bytes cannot hold the 6
    // state bytes of a block, so nothing comes out.
    struct Case {
        const char* what;
        uint8_t isComp;
        int32_t dtSize;
        uint32_t compDtSize;
        int32_t delivered;
    } cases[] = {
        // Three blocks are stored (518, 518, 232 bytes); the claimed size asks 518 bytes for the
        // third, which cannot be read whole, so the stream ends after the first two.
        {"coded, both sizes far too large", 1, 0x7FFFFFF0, 0x7FFFFFF0, 4096},
        {"coded, true stored size, too many samples", 1, 0x7FFFFFF0, 1268, 5000},
        {"coded, no stored bytes", 1, 5000, 0, 0},
        {"coded, stored size inside the state bytes", 1, 5000, 4, 0},
        {"coded, negative sample count", 1, -8, 1268, 0},
        {"raw, sample count far too large", 0, 0x7FFFFFF0, 0x7FFFFFF0, 1268},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the untouched archive, so the changes do not add up. The header is
        // rewritten in place at equal length, which keeps the positions in the directory valid.
        std::string bytes = clean;
        auto* h = reinterpret_cast<uint8_t*>(bytes.data() + at);
        TWavHdr hdr = TWavHdr::Read(h);
        hdr.IsComp = c.isComp;
        hdr.DtSize = c.dtSize;
        hdr.CompDtSize = c.compDtSize;
        hdr.Write(h);
        std::ofstream(archive, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), std::streamsize(bytes.size()));
        auto pak = Open();
        auto w = pak->OpenWav("s.wav", false);
        ASSERT_TRUE(w);
        std::vector<uint8_t> got(8192);
        int32_t total = 0;
        // Eight reads of 8192 bytes are far more than any case delivers, so the later ones run
        // past the end and must add 0. The checks in the loop keep every result between 0 and the
        // size of the buffer.
        for (int i = 0; i < 8; ++i) {
            const int32_t n = w->GetData(got.data(), int32_t(got.size()));
            ASSERT_GE(n, 0);
            ASSERT_LE(n, int32_t(got.size()));
            total += n;
        }
        EXPECT_EQ(total, c.delivered);
    }
}

} // namespace
} // namespace kelm
