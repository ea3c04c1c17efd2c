// The archive object: lookups, shadowing by later links, reference counts, the in-use list,
// reading entries through handles, folder objects and loose files.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/tests/pak_test_util.h"
#include "core/diag/debug_log.h"
#include "core/diag/diag_folder.h"
#include "platform/path.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace kelm {
namespace {

using test::ArchiveComposer;
using test::Bytes;
using test::Text;

// The archive objects here are locals of the tests and not the global stacks, so the game folder
// is the state the fixture has to set and put back.
class PakTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = test::FreshFolder().string() + "/";
        SetExeDir(dir_);
    }
    void TearDown() override { SetExeDir(platform::ExecutableDir()); }

    // Writes an archive into the game folder under name + ".QVP".
    void Write(const std::string& name, ArchiveComposer a) {
        // An earlier archive of the same name is replaced, which the tests that loop over cases
        // rely on. Call this before opening or linking the name.
        test::WriteFile(dir_ + name + ".QVP", a.Build());
    }

    std::string dir_;
};

TEST_F(PakTest, LookupsAreCaseBlindAndTheLastLinkedWins) {
    Write("base", ArchiveComposer().Add("Data\\Rules.txt", "base rules"));
    Write("Data1", ArchiveComposer().Add("data\\shared.txt", "from Data1").Add("only1", "one"));
    Write("data5", ArchiveComposer().Add("DATA\\SHARED.TXT", "from data5"));
    TPak pak("GamePak", "", "base");
    EXPECT_EQ(Text(pak.GetMemAndReadFile("data\\rules.TXT")), "base rules");
    // A forward slash in the asked name finds an entry stored with a backslash.
    EXPECT_EQ(Text(pak.GetMemAndReadFile("data/rules.txt")), "base rules");
    EXPECT_TRUE(pak.AddPakFile("Data1", false));
    EXPECT_EQ(Text(pak.GetMemAndReadFile("Data\\Shared.txt")), "from Data1");
    EXPECT_TRUE(pak.AddPakFile("data5", false));
    EXPECT_EQ(Text(pak.GetMemAndReadFile("data\\shared.txt")), "from data5");
    // Shadowing goes by entry and not by archive: data5 hides Data1's shared.txt, but only1 is
    // still read from Data1.
    EXPECT_EQ(Text(pak.GetMemAndReadFile("only1")), "one");
    // The whole-entry reads take an entry into use and release it before they return, so nothing
    // is left on the in-use list.
    EXPECT_TRUE(pak.ActivePPI.empty());

    // Linking again only counts; the first removal lowers the count, the second unlinks.
    EXPECT_FALSE(pak.AddPakFile("DATA5", false));
    // A false result from AddPakFile here means that nothing new was linked, not that the link is
    // absent. The count went from 1 to 2, so two removals are needed: 2 to 1 keeps data5
    // answering, 1 to 0 uncovers Data1 again.
    EXPECT_EQ(pak.SubPakRefCount("data5"), 2);
    pak.RemovePakFile("data5");
    EXPECT_EQ(Text(pak.GetMemAndReadFile("data\\shared.txt")), "from data5");
    pak.RemovePakFile("data5");
    EXPECT_FALSE(pak.IsSubPakFile("data5"));
    EXPECT_EQ(Text(pak.GetMemAndReadFile("data\\shared.txt")), "from Data1");
    // Removing a name that was never linked does nothing.
    pak.RemovePakFile("never");
    EXPECT_TRUE(pak.IsSubPakFile("Data1"));
    // A missing archive links nothing.
    EXPECT_FALSE(pak.AddPakFile("absent", true));
    EXPECT_FALSE(pak.IsSubPakFile("absent"));
}

// Filling the list in bulk (mounting, linking) must leave exactly the order that adding the
// names one at a time gives: sorted case-blind, and of equal names the one added last first.
TEST(PakFileList, BulkAddKeepsTheOrderOfAddingOneByOne) {
    // The pool mixes names that are equal but for case or separator, such as "b\x" and "B/X", with
    // names that begin alike, such as "a", "aa" and "a.txt", where a sloppy comparison would
    // change the order.
    const char* pool[] = {"a.txt", "A.TXT", "b\\x", "B/X", "c", "C", "aa", "a", "b\\y", "z"};
    uint32_t seed = 12345;
    // The generator starts from a fixed seed, so a failing round repeats on the next run. Unsigned
    // arithmetic wraps by definition, and the shift drops the low bits, which vary least in this
    // kind of generator.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int round = 0; round < 20; ++round) {
        TPakFileList one, bulk;
        // The position counts up over both batches, so it is different for each item added in a
        // round. Comparing Pos therefore tells equal names apart, which comparing names could not.
        int32_t pos = 0;
        auto item = [&](const std::string& name) {
            auto i = std::make_unique<TPakItem>();
            i->FileName = name;
            i->Pos = pos++;
            return i;
        };
        // Some names present before, then a batch that repeats some of them.
        for (int batch = 0; batch < 2; ++batch) {
            // The first batch goes into an empty list and the second into whatever the first left,
            // so merging with existing names is covered too. The size runs from 0 to 11, so an
            // empty batch is possible.
            std::vector<std::unique_ptr<TPakItem>> items;
            const int n = int(next() % 12);
            for (int k = 0; k < n; ++k) {
                const std::string name = pool[next() % 10];
                auto a = item(name);
                // The copy has to be made before the next line moves the original away. Both lists
                // then hold items with the same name and position but own them separately.
                auto b = std::make_unique<TPakItem>(*a);
                one.Add(std::move(a));
                items.push_back(std::move(b));
            }
            bulk.AddMany(std::move(items));
        }
        ASSERT_EQ(one.Count(), bulk.Count());
        for (size_t i = 0; i < one.Count(); ++i)
            EXPECT_EQ(one[i].Item->Pos, bulk[i].Item->Pos) << "round " << round << " at " << i;
        for (const char* name : pool) {
            if (one.Find(name)) {
                // Among equal names the lookup has to settle on the same record in both lists,
                // since that choice decides which archive's entry answers.
                EXPECT_EQ(one.Find(name)->Pos, bulk.Find(name)->Pos) << name;
            }
        }
    }
}

TEST_F(PakTest, OfEqualNamesTheLaterLinkedAnswers) {
    Write("base", ArchiveComposer().Add("dup.txt", "first").Add("held.txt", "base"));
    Write("patch", ArchiveComposer().Add("DUP.TXT", "second"));
    // Linked with "not held yet": a name the stack holds is left out.
    Write("more",
          ArchiveComposer().Add("held.txt", "more").Add("new.txt", "new one").Add("other", "o"));
    TPak pak("GamePak", "", "base");
    ASSERT_TRUE(pak.AddPakFile("patch", false));
    EXPECT_EQ(Text(pak.GetMemAndReadFile("dup.txt")), "second");
    ASSERT_TRUE(pak.AddPakFile("more", false, 999));
    EXPECT_EQ(Text(pak.GetMemAndReadFile("held.txt")), "base");
    EXPECT_EQ(Text(pak.GetMemAndReadFile("new.txt")), "new one");
    // Two entries from base, one from patch and two from more make five: held.txt was left out of
    // the link because base already had it. The older dup.txt is still counted, as shadowing does
    // not remove it.
    EXPECT_EQ(pak.Files.Count(), 5u);
    pak.RemovePakFile("more");
    // Unlinking takes out the two entries that were really added, 5 - 2 = 3, and leaves base's
    // held.txt alone.
    EXPECT_EQ(pak.Files.Count(), 3u);
    pak.RemovePakFile("patch");
    // With patch gone, base's own entry is the newest of that name again, so unlinking brings back
    // what was shadowed.
    EXPECT_EQ(Text(pak.GetMemAndReadFile("dup.txt")), "first");
}

// Names that differ only in letter case or separator are one name to the game: such an archive
// mounts, opened or linked, and of the equal names the one given last answers.
TEST_F(PakTest, AnArchiveNamingAnEntryTwiceMountsAndTheLastOneAnswers) {
    struct Case {
        std::vector<std::string> names;
        std::string asked, answer;
        size_t distinct;
    };
    const Case cases[] = {
        {{"dup.txt", "other", "DUP.TXT"}, "Dup.Txt", "body of DUP.TXT", 2},
        {{"maps\\a.map", "maps/a.map"}, "MAPS\\A.MAP", "body of maps/a.map", 1},
        {{"x", "X", "x"}, "x", "body of x", 1},
    };
    for (const Case& c : cases) {
        ArchiveComposer a;
        // Bodies before the last get " early" added, so the text read shows which of the equal
        // names answered. For x, X, x the bodies are "body of x early", "body of X early" and
        // "body of x", and the last is expected.
        for (size_t i = 0; i < c.names.size(); ++i)
            a.Add(c.names[i], "body of " + c.names[i] + (i + 1 < c.names.size() ? " early" : ""));
        Write("twice", a);
        TPak pak("GamePak", "", "twice");
        // Opening keeps a record for each name in the directory, repeated ones included, so the
        // first case counts 3 here.
        EXPECT_EQ(pak.Files.Count(), c.names.size()) << c.asked;
        EXPECT_EQ(Text(pak.GetMemAndReadFile(c.asked)), c.answer);
        Write("base", ArchiveComposer().Add("kept", "k"));
        TPak base("GamePak", "", "base");
        ASSERT_TRUE(base.AddPakFile("twice", false)) << c.asked;
        EXPECT_EQ(Text(base.GetMemAndReadFile(c.asked)), c.answer);
        // Linking keeps one record for each distinct name, unlike opening. In the first case that
        // is base's own entry plus two, so 3, and in the other two cases it is 1 + 1 = 2.
        EXPECT_EQ(base.Files.Count(), 1 + c.distinct) << "a link takes one of equal names";
    }
}

// An entry without a name cannot be asked for: such an archive is refused whole, whether opened
// or linked.
TEST_F(PakTest, AnArchiveWithAnEntryWithoutANameIsRefused) {
    struct Case {
        std::vector<std::string> names;
        const char* error;
    };
    const Case cases[] = {
        {{"a", "", "b"}, "File <path> has an entry without a name."},
    };
    for (const Case& c : cases) {
        ArchiveComposer a;
        for (const std::string& name : c.names)
            a.Add(name, "body of " + name);
        Write("bad", a);
        const std::string path = dir_ + "bad.QVP";
        std::string expected = c.error;
        // The full path is known only at run time, so the six characters of "<path>" in the table
        // are swapped for it here.
        expected.replace(expected.find("<path>"), 6, path);
        try {
            TPak pak("GamePak", "", "bad");
            // This records a failure and goes on, so the linking half of the case is still
            // checked.
            ADD_FAILURE() << "mounted: " << expected;
        } catch (const EPakException& e) {
            EXPECT_EQ(e.what(), expected);
        }
        Write("base", ArchiveComposer().Add("kept", "k"));
        TPak base("GamePak", "", "base");
        EXPECT_THROW(base.AddPakFile("bad", false), EPakException) << expected;
        EXPECT_FALSE(base.IsSubPakFile("bad"));
        // The refusal comes before anything is added: base still has just its own entry, not the
        // named ones that stood around the nameless one.
        EXPECT_EQ(base.Files.Count(), 1u);
    }
}

// A directory of a million empty entries compresses to under 3 MB. Mounting it may hold no more
// than the entries' own records would take (152 bytes each): the directory is not kept whole
// while the entries are made, and each entry keeps one copy of its name.
TEST_F(PakTest, MountingNeedsLessMemoryThanTheEntriesRecords) {
#if defined(KELM_ADDRESS_SANITIZER)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    constexpr int32_t count = 1000000;
    {
        // Written a piece at a time, so that the test itself stays small.
        platform::File out;
        // The file, the buffers and the compressor state live in this inner block, so they are
        // closed and freed before the fork below. The file therefore is complete when the child
        // opens it.
        ASSERT_TRUE(out.Open(dir_ + "million.QVP", platform::File::Mode::Create));
        z_stream zs{};
        ASSERT_EQ(deflateInit(&zs, Z_BEST_SPEED), Z_OK);
        // A thousand records at 152 bytes make 152,000 bytes per round, so the test does not
        // itself hold the 152 million bytes of the whole directory.
        std::vector<uint8_t> records(1000 * PakItemSize), packed(1 << 20);
        int64_t compressed = 0;
        for (int32_t first = 0; first < count; first += 1000) {
            for (int32_t i = 0; i < 1000; ++i) {
                TPakItem item;
                item.Sign = PI_SIGN;
                // The names run from e0 to e999999 in number order, which is not text order ("e10"
                // sorts before "e2"), so mounting really has to sort them.
                item.FileName = "e" + std::to_string(first + i);
                EncodePakItem(item, records.data() + size_t(i) * PakItemSize);
            }
            zs.next_in = records.data();
            zs.avail_in = uInt(records.size());
            // Z_FINISH is passed with the last thousand alone, when first is 999,000. Finishing
            // earlier would end the compressed stream before the remaining records.
            const int flush = first + 1000 == count ? Z_FINISH : Z_NO_FLUSH;
            // A completely filled output buffer means that the compressor may hold more output, so
            // it is called again with the buffer emptied until it leaves some room.
            do {
                zs.next_out = packed.data();
                zs.avail_out = uInt(packed.size());
                deflate(&zs, flush);
                const size_t n = packed.size() - zs.avail_out;
                ASSERT_EQ(out.Write(packed.data(), n), int64_t(n));
                compressed += int64_t(n);
            } while (zs.avail_out == 0 || (flush == Z_FINISH && zs.avail_in > 0));
        }
        deflateEnd(&zs);
        // The entries have no bodies, so the file is just the compressed directory followed by
        // this footer. NormSize comes to 152,000,000, which still fits into 32 signed bits.
        TPakFooter footer;
        footer.CompSize = int32_t(compressed);
        footer.NormSize = count * int32_t(PakItemSize);
        footer.Num = count;
        uint8_t bytes[PakFooterSize];
        EncodePakFooter(footer, bytes);
        ASSERT_EQ(out.Write(bytes, PakFooterSize), int64_t(PakFooterSize));
        ASSERT_LT(compressed, 3 << 20);
    }
    // The memory limit is set in a child process because it holds for the whole process; in the
    // test program itself it would squeeze the tests that follow.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Room for what the program has now and the records' bytes, with nothing to spare for a
        // whole inflated directory next to the entries.
        long pages = 0;
        // The first number in statm is the program's total size in pages, which is the same
        // measure that RLIMIT_AS limits. If it cannot be read, pages is 0 and the limit is just
        // the records' bytes.
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        const rlim_t room =
            rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + rlim_t(count) * rlim_t(PakItemSize);
        struct rlimit limit {
            room, room
        };
        // From here on an allocation past the limit fails, so a mount that needs too much memory
        // throws, and the child ends with 2 through the handler below.
        setrlimit(RLIMIT_AS, &limit);
        try {
            TPak pak("GamePak", "", "million");
            // The count alone would not show that the names survived, so the last and the first
            // are looked up, one of them in the other letter case, along with one just past the
            // end.
            const bool ok = pak.Files.Count() == size_t(count) && pak.Files.Find("E999999") &&
                            pak.Files.Find("e0") && !pak.Files.Find("e1000000");
            // _exit leaves at once, without the exit handlers and buffered output the child
            // inherited from the test program. Code 1 means a wrong result, and 2 an exception.
            _exit(ok ? 0 : 1);
        } catch (...) {
            _exit(2);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code exists only if the child ended by itself, so WIFEXITED is asked first. A child
    // killed by a signal also counts as a failure, and the raw status is printed to tell the cases
    // apart.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST_F(PakTest, UnlinkingAnArchiveInUseIsRefused) {
    Write("base", ArchiveComposer());
    // m1.map is stored with CT_None because handles can be opened on plain bodies only; b is there
    // to show that the rest of the archive stays readable.
    Write("mission", ArchiveComposer().Add("maps\\m1.map", "map body", CT_None).Add("b", "b"));
    TPak pak("GamePak", "", "base");
    ASSERT_TRUE(pak.AddPakFile("mission", false));
    const int32_t h = pak.VFS->FileOpen("MAPS\\M1.MAP", 0);
    ASSERT_GE(h, VFS_FirstHandle);
    try {
        pak.RemovePakFile("mission");
        FAIL();
    } catch (const EPakException& e) {
        EXPECT_STREQ(e.what(), "Cannot unlink pak file \"mission\" because one of its files "
                               "(maps\\m1.map) is currently in use");
    }
    // The link stays whole and usable.
    EXPECT_TRUE(pak.IsSubPakFile("mission"));
    EXPECT_EQ(Text(pak.GetMemAndReadFile("b")), "b");
    char buf[16] = {};
    // The handle survives the refused unlinking. Sixteen bytes are asked for and the eight of "map
    // body" come back.
    EXPECT_EQ(pak.VFS->FileRead(h, buf, 16), 8);
    // The handle has to be closed first; with nothing in use any more, the same RemovePakFile call
    // goes through.
    pak.VFS->FileClose(h);
    pak.RemovePakFile("mission");
    EXPECT_FALSE(pak.IsSubPakFile("mission"));
    EXPECT_EQ(pak.FindFile("b"), nullptr);
}

TEST_F(PakTest, FilterThreeTakesOnlyMissionsNotHeldYet) {
    Write("base", ArchiveComposer().Add("missions\\held.txt", "base"));
    Write("extra", ArchiveComposer()
                       .Add("Missions\\held.txt", "extra")
                       .Add("missions\\new.txt", "new")
                       .Add("Interface\\LoadImgs\\a.tga", "a")
                       .Add("interface/loadimgs/b.tga", "b")
                       .Add("interface\\other.tga", "no")
                       .Add("other.txt", "other"));
    TPak pak("GamePak", "", "base");
    ASSERT_TRUE(pak.AddPakFile("extra", false, 3));
    // The loading images, whichever separator their names were stored with.
    EXPECT_EQ(Text(pak.GetMemAndReadFile("interface\\loadimgs\\a.tga")), "a");
    EXPECT_EQ(Text(pak.GetMemAndReadFile("interface\\loadimgs\\b.tga")), "b");
    EXPECT_EQ(pak.GetMemAndReadFile("interface\\other.tga"), std::nullopt);
    EXPECT_EQ(Text(pak.GetMemAndReadFile("missions\\held.txt")), "base");
    EXPECT_EQ(Text(pak.GetMemAndReadFile("missions\\new.txt")), "new");
    EXPECT_EQ(pak.GetMemAndReadFile("other.txt"), std::nullopt);
}

TEST_F(PakTest, UnknownFilterNumbersAreRefused) {
    Write("base", ArchiveComposer().Add("a.txt", "a"));
    Write("extra", ArchiveComposer().Add("b.txt", "b"));
    TPak pak("GamePak", "", "base");
    // 998 and 1000 stand on both sides of 999, which does have a meaning, so the special number is
    // matched exactly and not as a range.
    for (int number : {10, -2, 998, 1000}) {
        try {
            pak.AddPakFile("extra", false, number);
            ADD_FAILURE() << number;
        } catch (const EPakException& e) {
            EXPECT_EQ(e.Message(), "Unknown archive filter " + std::to_string(number));
        }
    }
    // An unknown number is refused before anything is linked, so the archive can still be linked
    // below, where the rule is given by name instead of by number.
    EXPECT_FALSE(pak.IsSubPakFile("extra"));
    EXPECT_EQ(AddRuleFromNumber(999), TAddRule::NotHeld);
    ASSERT_TRUE(pak.AddPakFile("extra", false, TAddRule::NotHeld));
    EXPECT_EQ(Text(pak.GetMemAndReadFile("b.txt")), "b");
}

TEST_F(PakTest, HandlesReadTheBodyWithTheirOwnPositions) {
    std::string body = "0123456789abcdefghij";
    Write("base", ArchiveComposer()
                      .Add("first", "xx", CT_None)
                      .Add("sounds\\s.raw", body, CT_None)
                      .Add("packed", body, CT_ZLIB)
                      .Add("xored", body, CT_XOR));
    TPak pak("GamePak", "", "base");
    TPakVFS& vfs = *pak.VFS;
    const int32_t a = vfs.FileOpen("sounds\\s.raw", 0);
    // Opening the same entry twice gives two handles with positions of their own, so the reads
    // through a below do not move b. The numbers are handed out upward from VFS_FirstHandle.
    const int32_t b = vfs.FileOpen("SOUNDS\\S.RAW", 0);
    ASSERT_EQ(a, VFS_FirstHandle);
    ASSERT_EQ(b, VFS_FirstHandle + 1);
    EXPECT_EQ(vfs.GetFileSize(a), 20);
    char buf[32] = {};
    // Origin 2 counts from the end: 20 - 4 = 16. Just four bytes are left, so the read of ten
    // returns 4, and the one after it returns 0.
    EXPECT_EQ(vfs.FileSeek(a, -4, 2), 16);
    EXPECT_EQ(vfs.FileRead(a, buf, 10), 4);
    EXPECT_EQ(std::string(buf, 4), "ghij");
    EXPECT_EQ(vfs.FileRead(a, buf, 10), 0);
    EXPECT_EQ(vfs.FileRead(b, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "012");
    // Origin 1 counts from the current position: three bytes were read, so 3 + 2 = 5.
    EXPECT_EQ(vfs.FileSeek(b, 2, 1), 5);
    EXPECT_EQ(vfs.FileSeek(b, 100, 0), 100); // not clamped, reads nothing there
    EXPECT_EQ(vfs.FileRead(b, buf, 3), 0);
    // An origin other than 0, 1 and 2 is answered with -1, and a negative byte count reads
    // nothing.
    EXPECT_EQ(vfs.FileSeek(b, 0, 3), -1);
    EXPECT_EQ(vfs.FileRead(b, buf, -1), 0);
    // The in-use list has one record per handle and not per entry, so closing a alone would still
    // leave the entry in use.
    EXPECT_EQ(pak.ActivePPI.size(), 2u);
    vfs.FileClose(a);
    vfs.FileClose(b);
    EXPECT_TRUE(pak.ActivePPI.empty());
    // A closed handle does not throw: reading gives 0, while size and seek give -1. A read of 0
    // therefore does not by itself mean the end of the entry.
    EXPECT_EQ(vfs.FileRead(a, buf, 3), 0);
    EXPECT_EQ(vfs.GetFileSize(a), -1);
    EXPECT_EQ(vfs.FileSeek(a, 0, 0), -1);

    // Seeking inside a body needs its plain bytes on disk, so packed and xored entries are refused
    // for handles and have to be read whole, as the last check in the loop does.
    for (const char* name : {"packed", "xored"}) {
        try {
            vfs.FileOpen(name, 0);
            ADD_FAILURE() << name;
        } catch (const EPakException& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("VFS.FileOpen not supported on compressed/crypted files (") +
                          name + ")");
        }
        // Opening has to release the entry again before it throws; otherwise the archive could not
        // be unlinked afterwards.
        EXPECT_TRUE(pak.ActivePPI.empty()) << name;
        EXPECT_EQ(Text(pak.GetMemAndReadFile(name)), body);
    }
    // A missing name gives -1, whereas an entry that exists but cannot be opened this way throws.
    EXPECT_EQ(vfs.FileOpen("missing", 1), -1);
    // With the escapes resolved the name has two backslashes in a row, and they count as one
    // separator.
    EXPECT_TRUE(vfs.FileExists("sounds\\\\s.raw"));
    EXPECT_FALSE(vfs.FileExists("sounds\\t.raw"));
}

TEST_F(PakTest, ReadResultsAndTheirSizes) {
    ArchiveComposer a;
    a.Add("empty.txt", "", CT_ZLIB).Add("empty.raw", "", CT_None).Add("t.txt", "text", CT_ZLIB);
    Write("base", a);
    TPak pak("GamePak", "", "base");
    int32_t size = 99;
    // An empty entry gives the same result as a missing one here, no data and size 0, whether
    // packed or stored plain. A caller that must tell them apart needs another way to ask.
    EXPECT_EQ(pak.GetMemAndReadFile_RS("empty.txt", size), std::nullopt);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(pak.GetMemAndReadFile_RS("empty.raw", size), std::nullopt);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(pak.GetMemAndReadFile_RS("missing", size), std::nullopt);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(Text(pak.GetMemAndReadFile_RS("T.TXT", size)), "text");
    EXPECT_EQ(size, 4);
    TPakItem info;
    auto data = pak.GetMemAndReadFile_PlusInfo("t.txt", info);
    EXPECT_EQ(info.CompType, CT_ZLIB);
    EXPECT_EQ(info.OrigSize, 4);
    EXPECT_EQ(info.Time, 0x5A2B6C3Du);
    // A miss clears the record passed in, so the size and name of the previous hit do not linger
    // in it.
    pak.GetMemAndReadFile_PlusInfo("missing", info);
    EXPECT_EQ(info.Size, 0);
    EXPECT_TRUE(info.FileName.empty());

    // Saving an entry to disk.
    ASSERT_TRUE(pak.SaveFileTo("t.txt", dir_ + "out.txt"));
    std::ifstream out(dir_ + "out.txt");
    std::string line;
    std::getline(out, line);
    EXPECT_EQ(line, "text");
    // A missing entry must not leave an empty file behind: the call returns false and out2.txt is
    // not created.
    EXPECT_FALSE(pak.SaveFileTo("missing", dir_ + "out2.txt"));
    EXPECT_FALSE(platform::FileExists(dir_ + "out2.txt"));
}

// Stored bodies from a few bytes to beyond what the reader keeps a buffer for come back whole,
// from the archive itself and through a link.
TEST_F(PakTest, LongBodiesComeBackWholeInTheArchiveAndThroughALink) {
    uint32_t seed = 11;
    // The last size is 2 MiB plus 4096, or 2,101,248 bytes, and 131080 is eight bytes past 128
    // KiB, so bodies that do not end on a round boundary are covered.
    const size_t sizes[] = {5, 4096, 131080, (2 << 20) + 4096};
    ArchiveComposer own, linked;
    std::vector<std::vector<uint8_t>> bodies;
    for (size_t size : sizes) {
        // A third of the bytes changes only once in 512 places, and the rest are pseudo-random.
        // The body thus packs only in part, and a piece put back in the wrong place is very likely
        // to show.
        std::vector<uint8_t> body(size);
        for (size_t i = 0; i < size; ++i)
            body[i] =
                i % 3 == 0 ? uint8_t(i >> 9) : uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
        const std::string name = "b" + std::to_string(size) + ".bin";
        own.Add(name, body);
        // The "sub\" prefix keeps the linked names apart from the archive's own. With equal names
        // the link would shadow them and the own bodies would go unread.
        linked.Add("sub\\" + name, body);
        bodies.push_back(std::move(body));
    }
    Write("base", own);
    Write("more", linked);
    TPak pak("GamePak", "", "base");
    ASSERT_TRUE(pak.AddPakFile("more", false));
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const std::string name = "b" + std::to_string(sizes[i]) + ".bin";
        for (const std::string& entry : {name, "sub\\" + name}) {
            const auto data = pak.GetMemAndReadFile(entry);
            ASSERT_TRUE(data) << entry;
            // Comparing inside EXPECT_TRUE makes a failure name the entry without printing the
            // bytes of both bodies.
            EXPECT_TRUE(*data == bodies[i]) << entry;
        }
    }
}

TEST_F(PakTest, ReleasingWhatIsNotInUseIsAnError) {
    Write("base", ArchiveComposer().Add("a.txt", "a"));
    TPak pak("GamePak", "", "base");
    TPakItem* item = pak.FindFile("A.TXT");
    ASSERT_NE(item, nullptr);
    // FindFile is not a mere lookup: it marks the entry as in use, and the caller owes one
    // UnFindFile for it. Releasing once too often throws, but null is accepted, so the result of a
    // failed lookup can be passed on unchecked.
    EXPECT_TRUE(pak.IsInUse(item));
    pak.UnFindFile(item);
    EXPECT_FALSE(pak.IsInUse(item));
    try {
        pak.UnFindFile(item);
        FAIL();
    } catch (const EPakException& e) {
        EXPECT_STREQ(e.what(), "TPak.UnFindFile failed. FileName=\"a.txt\"");
    }
    pak.UnFindFile(nullptr);
}

TEST_F(PakTest, MissingAndCorruptArchives) {
    try {
        TPak pak("GamePak", "", "nothere");
        FAIL();
    } catch (const EPakException& e) {
        EXPECT_EQ(std::string(e.what()), "File not found: " + dir_ + "nothere.QVP");
    }
    // Four bytes are too few to be an archive, so this takes the path for a broken file and not
    // the one for a missing file.
    test::WriteFile(dir_ + "bad.QVP", test::Hex({0, 0, 0, 0}));
    try {
        TPak pak("GamePak", "", "bad");
        FAIL();
    } catch (const EPakException& e) {
        EXPECT_EQ(std::string(e.what()), "File " + dir_ + "bad.QVP has corrupted header.");
    }
    // Linking a corrupt archive is an error the caller sees; the stack stays as it was.
    Write("base", ArchiveComposer().Add("a", "a"));
    TPak pak("GamePak", "", "base");
    EXPECT_THROW(pak.AddPakFile("bad", false), EPakException);
    EXPECT_FALSE(pak.IsSubPakFile("bad"));
    EXPECT_EQ(Text(pak.GetMemAndReadFile("a")), "a");
    EXPECT_TRUE(OpenPakLines().size() >= 1u);
}

TEST_F(PakTest, AbsoluteNamesOnAnArchiveObjectAreRegistered) {
    Write("base", ArchiveComposer());
    test::WriteFile(dir_ + "loose.txt", Bytes("loose bytes"));
    TPak pak("GamePak", "", "base");
    const std::string abs = dir_ + "loose.txt";
    TPakItem* item = pak.FindFile(abs);
    ASSERT_NE(item, nullptr);
    // A Sign of 0 marks the record of a loose file; records in an archive's directory carry
    // PI_SIGN.
    EXPECT_EQ(item->Sign, 0);
    EXPECT_EQ(item->Size, 11);
    // On an object opened from an archive the record for an absolute name stays in Files after
    // release. A folder object differs: its record goes when the use ends.
    EXPECT_GE(pak.Files.IndexOf(abs), 0);
    pak.UnFindFile(item);
    EXPECT_EQ(Text(pak.GetMemAndReadFile(abs)), "loose bytes");
}

TEST_F(PakTest, FolderObjectsReadLooseFilesInsideTheirFolderOnly) {
    platform::CreateDirectories(dir_ + "mods/mymod/Data");
    test::WriteFile(dir_ + "mods/mymod/Data/Rules.txt", Bytes("mod rules"));
    test::WriteFile(dir_ + "secret.txt", Bytes("outside"));
    Write("linked", ArchiveComposer().Add("inarchive.txt", "linked body"));
    // The folder is given relative to the game folder, and the empty archive name is what makes
    // this a folder object.
    TPak pak("GamePak_Dir", "mods\\mymod\\", "");
    EXPECT_FALSE(pak.ReadOnly);
    // Case-blind on disk, either separator.
    TPakItem* item = pak.FindFile("data\\rules.TXT");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Sign, 0);
    EXPECT_EQ(item->Size, 9);
    EXPECT_EQ(pak.Files.Count(), 0u); // the record belongs to this use only
    pak.UnFindFile(item);
    EXPECT_TRUE(pak.ActivePPI.empty());
    EXPECT_EQ(Text(pak.GetMemAndReadFile("Data/Rules.txt")), "mod rules");
    // Names that climb out or are absolute reach nothing.
    EXPECT_EQ(pak.FindFile("..\\..\\secret.txt"), nullptr);
    EXPECT_EQ(pak.FindFile("Data\\..\\..\\..\\secret.txt"), nullptr);
    EXPECT_EQ(pak.FindFile(dir_ + "secret.txt"), nullptr);
    EXPECT_EQ(pak.FindFile(dir_ + "mods/mymod/../../secret.txt"), nullptr);
    // The name starts with the same letters as the folder but belongs to a neighbour, so being
    // inside has to be judged at a separator and not by the leading text.
    EXPECT_EQ(pak.FindFile(dir_ + "mods/mymodX/Data/Rules.txt"), nullptr);
    EXPECT_FALSE(pak.VFS->FileExists("../../secret.txt"));
    // An absolute name inside the folder (as GetAbsoluteName gives it) is a loose file of this
    // use only, freed when released.
    const std::string inside = pak.GetAbsoluteName("Data\\Rules.txt");
    TPakItem* abs = pak.FindFile(inside);
    ASSERT_NE(abs, nullptr);
    EXPECT_EQ(abs->Size, 9);
    EXPECT_EQ(pak.Files.Count(), 0u);
    pak.UnFindFile(abs);
    EXPECT_TRUE(pak.ActivePPI.empty());
    EXPECT_EQ(Text(pak.GetMemAndReadFile(inside)), "mod rules");
    // A linked archive answers through the folder object.
    ASSERT_TRUE(pak.AddPakFile("linked", false));
    EXPECT_EQ(Text(pak.GetMemAndReadFile("InArchive.txt")), "linked body");
    // The result is written the way archive entries are named, relative and with backslashes. A
    // path outside the folder comes back unchanged.
    EXPECT_EQ(pak.RemoveBasePath(dir_ + "mods/mymod/Data/x.txt"), "Data\\x.txt");
    EXPECT_EQ(pak.RemoveBasePath("/elsewhere/x.txt"), "/elsewhere/x.txt");
}

TEST_F(PakTest, AFolderObjectWorksFromARelativeGameFolder) {
    // The game folder may be given relative to where the program starts ($KELM_HOME=game):
    // the object's folder is still made absolute, so its loose files are found.
    platform::CreateDirectories(dir_ + "mods/m/data");
    test::WriteFile(dir_ + "mods/m/data/a.txt", Bytes("mod a"));
    namespace fs = std::filesystem;
    const std::string relative = fs::relative(dir_, fs::current_path()).string() + "/";
    // If the path were absolute, the checks below would pass without showing anything about
    // relative game folders.
    ASSERT_FALSE(platform::IsAbsolutePath(relative));
    SetExeDir(relative);
    TPak pak("GamePak_Dir", "mods\\m\\", "");
    EXPECT_TRUE(platform::IsAbsolutePath(pak.PakDir)) << pak.PakDir;
    // The stored folder is the same one an absolute game folder would have given, so a later
    // change of the working directory does not move it.
    EXPECT_EQ(pak.PakDir, dir_ + "mods/m/");
    EXPECT_EQ(Text(pak.GetMemAndReadFile("data\\a.txt")), "mod a");
}

TEST_F(PakTest, LocalizeFindsTheLanguageFolderFirst) {
    Write("base", ArchiveComposer()
                      .Add("texts\\#GER\\hint.wri", "de")
                      .Add("texts\\hint.wri", "en")
                      .Add("texts\\#FRA\\other.wri", "fr"));
    TPak pak("GamePak", "", "base");
    // The signatures are tried in order, then the plain name. hint.wri is found under the first
    // one, other.wri only under the second, and none.wri comes back as asked.
    LangSignature = "#GER";
    LangSignature2 = "#FRA";
    EXPECT_EQ(pak.Localize("texts\\hint.wri"), "texts\\#GER\\hint.wri");
    EXPECT_EQ(pak.Localize("texts\\other.wri"), "texts\\#FRA\\other.wri");
    EXPECT_EQ(pak.Localize("texts\\none.wri"), "texts\\none.wri");
    // These are globals that the fixture does not reset, so they are cleared here. The check after
    // it shows that without a language the plain name is kept.
    LangSignature.clear();
    LangSignature2.clear();
    EXPECT_EQ(pak.Localize("texts\\hint.wri"), "texts\\hint.wri");
}

TEST_F(PakTest, LoggingRunRecordsTheFilesUsed) {
    DebugLogReset();
    // It is static because the hook's lambda has no captures and can still name a static variable.
    static std::string logFolder;
    logFolder = dir_;
    const TDiagFolderHook savedFolder = DiagFolderHook;
    DiagFolderHook = [] { return logFolder; };
    PDebugInit({"kelm"});
    UseLogsInFinal = true;
    Write("base", ArchiveComposer()
                      .Add("raw.bin", "raw", CT_None)
                      .Add("left.bin", "open", CT_None)
                      .Add("held.bin", "held", CT_None));
    {
        // The inner block ends the object's life before the log is flushed and read, since the
        // "NOT CLOSED" and "Closing" lines are written when it goes.
        TPak pak("GamePak", "", "base");
        pak.GetMemAndReadFile("RAW.BIN");
        EXPECT_FALSE(pak.VFS->FileExists("none.txt"));
        EXPECT_EQ(pak.FindFile("gone.txt"), nullptr);
        // Left in use when the object goes: a handle never closed, a record never released.
        EXPECT_GE(pak.VFS->FileOpen("left.bin", 0), VFS_FirstHandle);
        EXPECT_NE(pak.FindFile("held.bin"), nullptr);
    }
    FlushLog();
    // Binary mode keeps the carriage returns, which the searches below expect as part of the line
    // ends.
    std::ifstream f(dir_ + "debug/LOG_" + ComputerName + "_UsedFiles.txt", std::ios::binary);
    std::string log((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("Opening: base | \\"), std::string::npos) << log;
    EXPECT_NE(log.find("FileOpen: RAW.BIN\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("NEGATIVE result for FileExists: none.txt"), std::string::npos) << log;
    EXPECT_NE(log.find("*********** WARNING *********: Cannot open: gone.txt"), std::string::npos);
    EXPECT_NE(log.find("Closing: base | \\ : TotalOpenTime:"), std::string::npos) << log;
    for (const char* name : {"left.bin", "held.bin"}) {
        const size_t notClosed = log.find(std::string("NOT CLOSED: ") + name + "\r\n");
        EXPECT_NE(notClosed, std::string::npos) << name << "\n" << log;
        // The entries left open have to be listed before the closing line. Both an open handle and
        // a record from FindFile count as left in use, while raw.bin, which was read whole, does
        // not.
        EXPECT_LT(notClosed, log.find("Closing: base")) << name;
    }
    EXPECT_EQ(log.find("NOT CLOSED: raw.bin"), std::string::npos) << log;
    DebugLogReset();
    DiagFolderHook = savedFolder;
}

TEST_F(PakTest, ModuleStartReadsTheGameFolder) {
    test::WriteFile(dir_ + "_make_params.txt", Bytes("#ger\r\nrest\r\n"));
    ::setenv("KELM_HOME", dir_.c_str(), 1);
    PakInit();
    EXPECT_EQ(ExeDir, dir_);
    // The value comes from the first line of the file: "#ger" is put in upper case, the leading
    // sign becomes a point and a backslash is added. The second line has no effect.
    EXPECT_EQ(LangDirExtForMake, ".GER\\");
    EXPECT_FALSE(AllPacksExist);
    platform::CreateDirectories(dir_ + "Disk2");
    // The files are empty because their presence is what counts; AllPacksExist turns true without
    // an archive being readable.
    for (const std::string& name : Disk2QVPs())
        test::WriteFile(dir_ + "Disk2/" + name + ".qvp", {});
    PakInit();
    EXPECT_TRUE(AllPacksExist);
    EXPECT_EQ(Disk2QVPs().size(), 81u);
    ::unsetenv("KELM_HOME");
    // PakInit wrote to globals that outlive the test, so they are set back by hand, just like the
    // environment variable.
    LangDirExtForMake = "\\";
    AllPacksExist = false;
}

TEST_F(PakTest, OwnerThreadReachesLinkedObjects) {
    Write("base", ArchiveComposer());
    Write("sub", ArchiveComposer());
    TPak pak("GamePak", "", "base");
    pak.AddPakFile("sub", false);
    std::thread::id other;
    std::thread t([&] { other = std::this_thread::get_id(); });
    // The thread exists just to supply an id different from the main thread's. Joining before the
    // id is used guarantees that it has been written.
    t.join();
    pak.SetNewOwnerThread(other);
    EXPECT_EQ(pak.PakThreadID, other);
    // The new owner has to be passed on to the linked archives' own objects, not just set on the
    // outer one.
    EXPECT_EQ(pak.SubPaks[0].Pak->PakThreadID, other);
}

} // namespace
} // namespace kelm
