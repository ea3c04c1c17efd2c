// The archive browser's logic without widgets: the folder tree, the size texts, the space map,
// opening and navigating, extraction, compaction, creation and the worker thread.
#include "core/archive/pak.h"
#include "core/archive/testing/hand_built_archive.h"
#include "platform/tests/support/temp_folder.h"
#include "tools/archive/qvp.h"
#include "tools/pakbrowse/browser_jobs.h"
#include "tools/pakbrowse/browser_model.h"
#include "tools/pakbrowse/pak_tree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>

namespace kelm {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TBody;
using test::TempFolder;
using test::WriteArchive;

// Paths are relative to `folder` and directories are left out, so an empty folder does not show up
// in the result.
std::vector<std::string> FilesUnder(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) names.push_back(fs::relative(e.path(), folder).string());
    // The order of directory iteration is unspecified; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// The entries are filed straight into the root node, so the tree needs no archive until the last
// check. Index 1 ("A\c.txt") joins folder "a", and index 4 reaches "d" through "/" just as index 3
// does through "\".
TEST(PakTree, FoldersFollowTheFirstSpellingAndCountEverythingBelow) {
    TPakTree tree;
    const char* names[] = {"a\\b.txt", "A\\c.txt", "top.txt", "a\\d\\e.txt", "a/d/f.txt"};
    for (uint32_t i = 0; i < std::size(names); ++i)
        tree.Root->AddEntry(names[i], i);
    // Index 2 is already the root's last entry, so the quick "above the last one" test fails and
    // HasEntry has to turn the repeat down.
    tree.Root->AddEntry("top.txt", 2); // each index once

    ASSERT_EQ(tree.Root->SubDirs.size(), 1u);
    const TPakTreeDir* a = tree.Root->SubDirs[0].get();
    EXPECT_EQ(a->Name, "a");
    EXPECT_EQ(a->Entries, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(tree.Root->Entries, (std::vector<uint32_t>{2}));
    // Two entries lie in "a" itself and two in "a\d"; the root adds "top.txt" to make five.
    EXPECT_EQ(CountDirEntries(a), 4u);
    EXPECT_EQ(CountDirEntries(tree.Root.get()), 5u);

    struct {
        const char* path;
        const TPakTreeDir* found;
    } const cases[] = {{"", nullptr},
                       {"Root", nullptr},
                       {"root", nullptr},
                       {"A", a},
                       {"a\\D", a->SubDirs[0].get()},
                       {"a\\x", nullptr},
                       {"b", nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(tree.FindDir(c.path), c.found) << c.path;
    EXPECT_EQ(DirPath(a->SubDirs[0].get()), "a\\d");
    EXPECT_EQ(DirPath(tree.Root.get()), "");
    EXPECT_THROW(tree.AddEntry(0), Exception); // no archive set
}

// Whole quotients print without decimals, others with two: 1536 / 1024 gives "1.50 KB", and
// 1059061 / 1048576 is about 1.01 MB. After four divisions the unit stays TB, so 2^50 bytes leave
// 1024 of them.
TEST(PakBrowser, SizeTexts) {
    struct {
        int64_t bytes;
        const char* text;
    } const cases[] = {{0, "0 Bytes"},
                       {500, "500 Bytes"},
                       {1023, "1023 Bytes"},
                       {1024, "1 KB"},
                       {1536, "1.50 KB"},
                       {2048, "2 KB"},
                       {1048576 + 10485, "1.01 MB"},
                       {int64_t(1) << 40, "1 TB"},
                       {int64_t(1) << 50, "1024 TB"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatByteSize(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(FallbackTypeName(".txt"), "TXT File");
    EXPECT_EQ(FallbackTypeName("dat"), "DAT File");
}

// With 796 bytes and 199 columns, column x covers [4x, 4x + 4). "a.bin" fills columns 1 to 50
// exactly. Column 99 covers [396, 400), where "b.bin" starts at 398: 2 of 4 bytes is just half,
// which counts as filled.
TEST(PakBrowser, SpaceMapMarksColumnsHalfUsedByEntries) {
    TempFolder dir;
    // 796 bytes before the directory: 4 bytes a column. A fills [4, 204), junk [204, 398),
    // B fills [398, 796).
    WriteArchive(dir.Path() / "space.qvp",
                 {{"a.bin", std::string(200, 'a')}, {"b.bin", std::string(398, 'b'), 194}});
    TPakBrowser browser;
    ASSERT_EQ(browser.OpenPak(dir / "space.qvp"), "");
    const TSpaceMap& map = browser.Space();
    // Used is 200 + 398 for the two bodies; Wasted is the 4 bytes at the start plus the 194 of
    // junk, and together they make 796.
    EXPECT_EQ(map.Used, 598);
    EXPECT_EQ(map.Wasted, 198);
    for (int x = 0; x < SpaceMapWidth; ++x) {
        const bool expected = (x >= 1 && x <= 50) || x >= 99; // column 99 holds 2 bytes of B
        EXPECT_EQ(map.Filled[size_t(x)], expected) << x;
    }
}

TEST(PakBrowser, OpeningNavigationAndDetails) {
    TempFolder dir;
    WriteArchive(dir.Path() / "nav.qvp", {{"maps\\one\\map.txt", "12345"},
                                          {"maps\\one\\notes.txt", std::string(1536, 'n')},
                                          {"maps\\two.txt", "x"},
                                          {"readme.txt", "r"}});
    TPakBrowser browser;
    // A failed open is reported by the returned text, not by an exception, and leaves the browser
    // closed but usable for the next attempt.
    EXPECT_EQ(browser.OpenPak(dir / "missing.qvp"),
              "Cannot open \"" + (dir / "missing.qvp") + "\"");
    EXPECT_FALSE(browser.IsOpen());
    // Any name opens the ".QVP" beside it.
    test::WriteBytes(dir.Path() / "nav.dat", "");
    ASSERT_EQ(browser.OpenPak(dir / "nav.dat"), "");
    EXPECT_EQ(browser.Pak()->Files.Count(), 4u);
    EXPECT_EQ(browser.Caption("nav.qvp"), " pakbrowse v3.3 - nav.qvp");

    auto items = browser.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].IsFolder);
    EXPECT_EQ(items[0].Caption, "maps");
    EXPECT_EQ(items[1].Caption, "readme.txt");
    EXPECT_EQ(browser.FileCount(), 1u);
    EXPECT_EQ(browser.AddressItems(), std::vector<std::string>{"Root"});
    // An empty selection describes the current folder, here the root.
    const TFileInfoText root = browser.FileInfo({});
    EXPECT_EQ(root.Line1, "Root");
    EXPECT_EQ(root.Line2, "File Folder");
    // The folder counts for the three files below "maps", and "readme.txt" adds the fourth.
    EXPECT_EQ(browser.SelectionFileCount(items), 4u);

    // `Dir` points to a node owned by the browser's tree, so an item may be used only while that
    // archive stays open. The second Enter asks for Items again because the first one changed the
    // current folder.
    browser.Enter(items[0].Dir);
    browser.Enter(browser.Items()[0].Dir);
    EXPECT_EQ(browser.AddressItems(),
              (std::vector<std::string>{"Root\\maps\\one", "Root\\maps", "Root"}));
    items = browser.Items();
    ASSERT_EQ(items.size(), 2u);
    const TFileInfoText one = browser.FileInfo({items[1]});
    EXPECT_EQ(one.Line1, "notes.txt");
    EXPECT_EQ(one.Line2, "\n\nSize: 1.50 KB");
    // 5 + 1536 = 1541 bytes, and 1541 / 1024 is about 1.505, shown as "1.50 KB".
    const TFileInfoText both = browser.FileInfo(items);
    EXPECT_EQ(both.Line1, "2 items selected.");
    EXPECT_FALSE(both.Bold);
    EXPECT_EQ(both.Line2, "Total File Size: 1.50 KB"); // 1541 bytes

    // Item 0 is the current folder itself, so 1 means its parent "maps". From there one Back
    // reaches the root, and the next has nowhere to go.
    browser.ChooseAddress(1);
    EXPECT_EQ(browser.AddressItems(), (std::vector<std::string>{"Root\\maps", "Root"}));
    EXPECT_TRUE(browser.Back());
    EXPECT_FALSE(browser.Back());

    // A folder comes first even though "z" sorts after "a": the kind is compared before the
    // caption.
    EXPECT_TRUE(TPakBrowser::Before({true, "z"}, {false, "a"}, false));
    EXPECT_TRUE(TPakBrowser::Before({false, "b"}, {false, "a"}, true));
    EXPECT_FALSE(TPakBrowser::Before({false, "b"}, {false, "a"}, false));
}

// With no entries there are no bodies to mark, so Used is zero and each column of the map stays
// unfilled.
TEST(PakBrowser, AnEmptyArchiveShowsAnEmptyRoot) {
    TempFolder dir;
    WriteArchive(dir.Path() / "empty.qvp", {});
    TPakBrowser browser;
    ASSERT_EQ(browser.OpenPak(dir / "empty.qvp"), "");
    EXPECT_TRUE(browser.Items().empty());
    EXPECT_EQ(browser.FileCount(), 0u);
    EXPECT_EQ(FormatByteSize(browser.Space().Used), "0 Bytes");
    for (const bool filled : browser.Space().Filled)
        EXPECT_FALSE(filled);
}

// The fourth entry's name climbs out of the target folder, so it has to end as a problem while the
// other three are written.
TEST(PakBrowser, ExtractionOfAllOfAFolderAndOfFiles) {
    TempFolder dir;
    WriteArchive(dir.Path() / "x.qvp", {{"a\\b\\one.txt", "1"},
                                        {"a\\two.txt", "22"},
                                        {"three.txt", "333"},
                                        {"..\\evil.txt", "e"}});
    TPakBrowser browser;
    ASSERT_EQ(browser.OpenPak(dir / "x.qvp"), "");
    std::atomic<bool> stop{false};
    std::vector<int32_t> positions;
    int32_t maximum = 0;
    TJobProgress progress{
        [&](int32_t m) { maximum = m; }, [&](int32_t p) { positions.push_back(p); }, {}};

    // An empty selection means the whole archive.
    const TExtractResult all = ExtractTo(*browser.Pak(), {}, dir / "all", stop, progress);
    EXPECT_EQ(all.Written, 3);
    ASSERT_EQ(all.Problems.size(), 1u);
    EXPECT_NE(all.Problems[0].find("..\\evil.txt"), std::string::npos);
    EXPECT_EQ(FilesUnder(dir.Path() / "all"),
              (std::vector<std::string>{"a/b/one.txt", "a/two.txt", "three.txt"}));
    // Under "all" the name would resolve to this path beside the target folder.
    EXPECT_FALSE(fs::exists(dir.Path() / "evil.txt"));
    EXPECT_EQ(ReadAll(dir.Path() / "all/a/two.txt"), "22");
    // The maximum and the last position count the refused entry too, so the progress still reaches
    // its end although just three files were written.
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(positions.back(), 4);

    // A folder extracts everything below it, keeping the entries' full paths.
    const auto items = browser.Items();
    // The folder is looked up by caption because the name starting with ".." makes a second folder
    // in the root.
    const auto folder = std::find_if(items.begin(), items.end(),
                                     [](const TListItem& i) { return i.Caption == "a"; });
    ASSERT_NE(folder, items.end());
    const TExtractResult some = ExtractTo(*browser.Pak(), {*folder}, dir / "some", stop, progress);
    EXPECT_EQ(some.Written, 2);
    // The maximum is set anew for each extraction, here to the two files below "a".
    EXPECT_EQ(maximum, 2);
    EXPECT_EQ(FilesUnder(dir.Path() / "some"),
              (std::vector<std::string>{"a/b/one.txt", "a/two.txt"}));

    // With the flag set beforehand the job ends before its first entry.
    stop = true;
    EXPECT_EQ(ExtractTo(*browser.Pak(), {}, dir / "none", stop, progress).Written, 0);
}

// The four names form two pairs that differ in case and, for one pair, in the separator. Opening
// keeps all four entries; extraction writes one of each pair and reports the other, because both
// would go to the same file where the file system ignores case.
TEST(PakBrowser, NamesThatDifferOnlyInCaseOpenButAreExtractedOnce) {
    TempFolder dir;
    WriteArchive(
        dir.Path() / "x.qvp",
        {{"Map.txt", "first"}, {"a/one.txt", "1"}, {"MAP.TXT", "second"}, {"A\\ONE.TXT", "one"}});
    TPakBrowser browser;
    ASSERT_EQ(browser.OpenPak(dir / "x.qvp"), "");
    EXPECT_EQ(browser.Pak()->Files.Count(), 4u);
    std::atomic<bool> stop{false};
    const TExtractResult all = ExtractTo(*browser.Pak(), {}, dir / "all", stop, {});
    EXPECT_EQ(all.Written, 2);
    ASSERT_EQ(all.Problems.size(), 2u);
    EXPECT_NE(all.Problems[0].find("which the game reads as the same file"), std::string::npos);
    // The list is sorted by byte value, where "A" comes before "M", so index 0 is the file from
    // the "one.txt" pair and index 1 the one from the "Map.txt" pair.
    const std::vector<std::string> files = FilesUnder(dir.Path() / "all");
    ASSERT_EQ(files.size(), 2u);
    // The one written is the one the game reads.
    EXPECT_EQ(ReadAll(dir.Path() / "all" / files[1]), "second") << files[1];
    EXPECT_EQ(ReadAll(dir.Path() / "all" / files[0]), "one") << files[0];
}

// The number after a body is the count of stale bytes in front of it. Compaction has to lose those
// and the "^scratch.txt" entry, yet carry the password and the official mark over.
TEST(PakBrowser, CompactionDropsStaleBytesAndKeepsTrailer) {
    TempFolder dir;
    const fs::path path = dir.Path() / "stale.qvp";
    TExtraInfo info;
    info.Password = "secret";
    info.UsesPassword = true;
    info.IsOfficial = true;
    const std::string before = WriteArchive(path,
                                            {{"a.txt", "alpha", 300},
                                             {"^scratch.txt", "tmp", 0},
                                             {"b\\c.txt", std::string(1000, 'c'), 700}},
                                            info);
    TPakBrowser browser;
    ASSERT_EQ(browser.OpenPak(path.string()), "");
    // 300 + 700 stale bytes and the 4 at the start of the archive.
    EXPECT_EQ(browser.Space().Wasted, 1004);

    std::atomic<bool> stop{false};
    std::vector<int32_t> steps;
    auto clone = CompactArchive(
        *browser.Pak(), [&](int32_t n) { steps.push_back(n); }, stop);
    ASSERT_TRUE(clone.has_value());
    // Each of the three entries is stepped, including the scratch entry that the clone leaves out.
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(ReadAll(path), before); // nothing replaced before the commit
    // The open archive's entry positions describe the old layout, so it is closed before Commit
    // puts the clone in its place, and the path is opened afresh to read the new one.
    browser.ClosePak();
    clone->Commit();

    EXPECT_LT(fs::file_size(path), before.size());
    ASSERT_EQ(browser.OpenPak(path.string()), "");
    EXPECT_EQ(browser.Space().Wasted, 4); // the clone's leading zero word
    EXPECT_EQ(browser.Pak()->Files.Count(), 2u);
    EXPECT_TRUE(browser.Pak()->ExtraInfo.IsOfficial);
    EXPECT_EQ(browser.Pak()->ExtraInfo.Password, "secret");
    EXPECT_EQ(browser.Caption("stale.qvp"), " pakbrowse v3.3 - stale.qvp OFFICIAL QVP");
    // The body now lies at another position in the file, so its content is read back in full.
    const auto body = browser.Pak()->GetMemAndReadFile("b\\c.txt");
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(std::string(body->begin(), body->end()), std::string(1000, 'c'));
    EXPECT_EQ(browser.Pak()->FindFile("^scratch.txt"), nullptr);
    // The clone's working file must be gone after the commit.
    EXPECT_EQ(FilesUnder(dir.Path()), std::vector<std::string>{"stale.qvp"});
}

TEST(PakBrowser, AStoppedCompactionLeavesTheArchiveAsItWas) {
    TempFolder dir;
    const fs::path path = dir.Path() / "keep.qvp";
    const std::string before =
        WriteArchive(path, {{"a.txt", "alpha", 50}, {"b.txt", "beta", 50}, {"c.txt", "c", 5}});
    TPakBrowser browser;
    ASSERT_EQ(browser.OpenPak(path.string()), "");
    std::atomic<bool> stop{false};
    // The step callback raises the flag at the second of three entries, so the stop falls in the
    // middle of the work. The result is then empty, and there is nothing to commit.
    auto clone = CompactArchive(
        *browser.Pak(), [&](int32_t n) { stop = n == 2; }, stop);
    EXPECT_FALSE(clone.has_value());
    browser.ClosePak();
    EXPECT_EQ(ReadAll(path), before);
    // The half-written clone must not stay beside the archive.
    EXPECT_EQ(FilesUnder(dir.Path()), std::vector<std::string>{"keep.qvp"});
}

// The archives are read back through TQVP rather than the browser, which shows the stored names
// and password directly.
TEST(PakBrowser, CreationWritesThePackersArchiveWithPassword) {
    TempFolder dir;
    test::WriteBytes(dir.Path() / "src/a.txt", "a");
    test::WriteBytes(dir.Path() / "src/sub/b.txt", "bb");
    std::atomic<bool> stop{false};
    int32_t maximum = 0;
    // Only the maximum is of interest; the other two callbacks are left empty, which the job has
    // to accept.
    TJobProgress progress{[&](int32_t m) { maximum = m; }, {}, {}};
    ASSERT_TRUE(CreateArchive(dir / "src", dir / "made.qvp", "", stop, progress));
    ASSERT_TRUE(CreateArchive(dir / "src", dir / "locked.qvp", "pw", stop, progress));
    EXPECT_EQ(maximum, 2);

    TQVP plain;
    ASSERT_TRUE(plain.OpenArchive(dir / "made.qvp"));
    plain.ReadInfo();
    ASSERT_EQ(plain.Items.size(), 2u);
    EXPECT_EQ(plain.Items[0].FileName, "a.txt");
    // Names are stored with "\" whatever separator the disk uses.
    EXPECT_EQ(plain.Items[1].FileName, "sub\\b.txt");
    EXPECT_TRUE(plain.Password.empty());
    TQVP locked;
    ASSERT_TRUE(locked.OpenArchive(dir / "locked.qvp"));
    locked.ReadInfo();
    EXPECT_EQ(locked.Password, "pw");

    // A stopped creation leaves the archive that was there.
    const std::string before = ReadAll(dir.Path() / "made.qvp");
    stop = true;
    // The password differs from the existing archive's, so a creation that went through in spite
    // of the flag would change the bytes compared next.
    EXPECT_FALSE(CreateArchive(dir / "src", dir / "made.qvp", "x", stop, progress));
    EXPECT_EQ(ReadAll(dir.Path() / "made.qvp"), before);
    EXPECT_EQ(FilesUnder(dir.Path()).size(), 4u); // the two archives and the two sources
}

// The callbacks may run on the worker's thread, so both lists are filled under the mutex. The
// inner block destroys the worker before they are read without it.
TEST(PakBrowser, WorkerRunsJobsOneAfterAnotherAndReportsErrors) {
    std::mutex mutex;
    std::vector<std::string> errors;
    std::vector<bool> ends;
    {
        TpakbrowseThread worker(
            [&](const std::string& e) {
                std::lock_guard lock(mutex);
                errors.push_back(e);
            },
            [&](bool stopped) {
                std::lock_guard lock(mutex);
                ends.push_back(stopped);
            });
        // The jobs hold a reference to `order`, so it may be read, or go out of scope, only once
        // WaitIdle has returned.
        std::vector<int> order;
        worker.Start(TPVMode::ExtractTo, [&] { order.push_back(1); });
        worker.Start(TPVMode::Create, [&] { order.push_back(3); });
        // A job that throws must not end the worker: its message goes to the error callback, and
        // the next Start still works.
        worker.Start(TPVMode::Rebuild, [] { throw Exception("disk full"); });
        worker.WaitIdle();
        EXPECT_EQ(order, (std::vector<int>{1, 3}));
        EXPECT_EQ(worker.Mode(), TPVMode::Idle);
        // Abort stops a job that polls the flag.
        std::atomic<bool> started{false};
        worker.Start(TPVMode::ExtractTo, [&] {
            started = true;
            while (!worker.Stop())
                std::this_thread::yield();
        });
        while (!started)
            std::this_thread::yield();
        worker.Abort();
        // Checked without WaitIdle: Abort returns only after the job has ended. The job uses
        // `started` by reference, and that variable dies before the worker does.
        EXPECT_EQ(worker.Mode(), TPVMode::Idle);
    }
    EXPECT_EQ(errors, std::vector<std::string>{"disk full\rPVMode: 2"});
    // One end is reported for each of the four jobs. The one that threw counts as not stopped;
    // only the aborted one gives true.
    EXPECT_EQ(ends, (std::vector<bool>{false, false, false, true}));
}

} // namespace
} // namespace kelm
