// Replacing files through a temporary one: what a reader can see, what is left behind on every
// way out, and the reasons a failure carries.
#include "platform/atomic_file.h"
#include "platform/tests/support/file_size_limit.h"
#include "platform/tests/support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelm::platform {
namespace {

namespace fs = std::filesystem;

// Checks AtomicFile and WriteFileAtomically from outside: the tests put a target in the fixture's
// folder, write to it, and compare its bytes and the list of names in the folder afterwards. The
// list matters as much as the bytes, since a forgotten temporary file shows up there. Scopes
// decide when an AtomicFile is destroyed, so moving a check into or out of a block changes what it
// proves.
class AtomicFileTest : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_ / name; }
    static std::string Read(const std::string& path) { return test::ReadFile(path); }
    static void Put(const std::string& path, const std::string& bytes) {
        test::WriteFile(path, bytes);
    }
    // Every name in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_.Path()))
            names.push_back(e.path().filename().string());
        // directory_iterator promises no order, and the tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }
    // GoogleTest builds a new fixture object for each test, so no test sees another's files.
    test::TempFolder folder_;
};

TEST_F(AtomicFileTest, TheTargetChangesOnlyAtCommitAndNothingIsLeftBeside) {
    const std::string target = Path("options.ini");
    Put(target, "old");
    {
        AtomicFile f(target);
        // The temporary name is the target's plus ".part" and the process id; the test on debris
        // below builds the same name by hand.
        EXPECT_EQ(f.TempPath(), target + ".part" + std::to_string(::getpid()));
        f.Write("new ");
        f.Write(std::string(100000, 'x'));
        EXPECT_EQ(Read(target), "old") << "a reader sees the old file until the commit";
        f.Commit();
        EXPECT_FALSE(f.IsOpen());
    }
    EXPECT_EQ(Read(target), "new " + std::string(100000, 'x'));
    EXPECT_EQ(Names(), std::vector<std::string>{"options.ini"});

    WriteFileAtomically(Path("fresh.txt"), "made");
    EXPECT_EQ(Read(Path("fresh.txt")), "made");
    EXPECT_EQ(Names(), (std::vector<std::string>{"fresh.txt", "options.ini"}));

    // Without waiting for the disk: the same replacement as seen by a reader.
    {
        AtomicFile f(target);
        f.Write("listing");
        EXPECT_EQ(Read(target), "new " + std::string(100000, 'x'));
        f.Commit(AtomicFile::Sync::NoWait);
        EXPECT_FALSE(f.IsOpen());
    }
    EXPECT_EQ(Read(target), "listing");
    // The length is given because the text starts with a zero byte; built from the pointer alone,
    // the string would be empty.
    WriteFileAtomically(Path("code.bin"), std::string("\0\1", 2), 0666, AtomicFile::Sync::NoWait);
    EXPECT_EQ(Read(Path("code.bin")), std::string("\0\1", 2));
    EXPECT_EQ(Names(), (std::vector<std::string>{"code.bin", "fresh.txt", "options.ini"}));
}

TEST_F(AtomicFileTest, EveryWayOutWithoutCommitLeavesTheOldFileAndNoDebris) {
    const std::string target = Path("save.dat");
    Put(target, "kept");
    { // the scope ends
        AtomicFile f(target);
        f.Write("half");
    }
    try { // an exception leaves the scope
        AtomicFile f(target);
        f.Write("half");
        // Unwinding destroys f before the handler runs, so the cleanup is the destructor's work.
        throw std::runtime_error("out of memory while building the rest");
    } catch (const std::runtime_error&) {
    }
    { // an explicit discard, and a commit after it is refused
        AtomicFile f(target);
        f.Write("half");
        f.Discard();
        EXPECT_THROW(f.Commit(), FileWriteError);
    }
    { // a moved-from object owns nothing; the one moved to cleans up
        AtomicFile a(target);
        a.Write("half");
        // Both objects end with this block, b first and then a, so a must have given up the
        // temporary file by then.
        AtomicFile b(std::move(a));
        EXPECT_TRUE(b.IsOpen());
        EXPECT_TRUE(a.TempPath().empty());
    }
    EXPECT_EQ(Read(target), "kept");
    EXPECT_EQ(Names(), std::vector<std::string>{"save.dat"});
}

TEST_F(AtomicFileTest, FailuresCarryThePathAndTheSystemsReason) {
    // No folder to write the temporary file into.
    try {
        AtomicFile f(Path("missing/inner.txt"));
        FAIL() << "opened a file in a missing folder";
    } catch (const FileWriteError& e) {
        EXPECT_EQ(e.Errno(), ENOENT);
        EXPECT_EQ(e.FailedStep(), FileWriteError::Step::Create);
        // The error names the target the caller asked for, not the temporary file that could not
        // be created.
        EXPECT_EQ(e.Path(), Path("missing/inner.txt"));
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos)
            << e.what();
    }
    // The rename fails: the target is a folder. The folder stays, the temporary file goes.
    fs::create_directories(Path("taken/inside"));
    // Declared outside the try block so that it is still alive when the names are listed below:
    // the failed Commit itself must have removed the temporary file, not the destructor.
    AtomicFile f(Path("taken"));
    f.Write("x");
    try {
        f.Commit();
        FAIL() << "replaced a folder";
    } catch (const FileWriteError& e) {
        EXPECT_NE(e.Errno(), 0);
        EXPECT_EQ(e.FailedStep(), FileWriteError::Step::Replace);
        EXPECT_FALSE(e.Reason().empty());
    }
    EXPECT_TRUE(fs::is_directory(Path("taken/inside")));
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

TEST_F(AtomicFileTest, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
    const std::string target = Path("big.bin");
    Put(target, "old");
    // The limit is per process: the write runs in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes of the child: 0 for the expected error, 1 when no FileWriteError came, 2 when
        // it carried another reason or step.
        int code = 1;
        {
            // 10000 bytes against a limit of 4096: the write cannot fit, which stands in for a
            // full disk and is reported as EFBIG.
            test::ScopedFileSizeLimit limit(4096);
            try {
                AtomicFile f(target);
                f.Write(std::string(10000, 'x'));
                f.Commit();
            } catch (const FileWriteError& e) {
                code = e.Errno() == EFBIG && e.FailedStep() == FileWriteError::Step::Write ? 0 : 2;
            }
        }
        // _exit runs no destructors or exit handlers, so the child neither destroys the fixture's
        // folder nor goes on with the parent's test run.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must hold before WEXITSTATUS means
    // anything.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write past the limit must raise FileWriteError";
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"big.bin"});
}

TEST_F(AtomicFileTest, PermissionsOfAReplacedFileAreKeptAndNewFilesGetTheirMode) {
    const std::string target = Path("private.ini");
    Put(target, "secret");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    // No mode is passed, so the 0600 found afterwards must come from the file that was replaced.
    WriteFileAtomically(target, "still secret");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    WriteFileAtomically(Path("new.ini"), "x", 0600);
    ASSERT_EQ(::stat(Path("new.ini").c_str(), &st), 0);
    // Only the group and other bits are checked; the owner's bits are left open.
    EXPECT_EQ(st.st_mode & 0077, 0u);
}

TEST_F(AtomicFileTest, DebrisOfAnEarlierProcessIsTakenOverAndTwoWritesAtOnceDoNotCollide) {
    const std::string target = Path("log.txt");
    const std::string stale = target + ".part" + std::to_string(::getpid());
    Put(stale, "left by a process that had our id and died");
    AtomicFile a(target);
    EXPECT_EQ(a.TempPath(), stale);
    AtomicFile b(target);
    // The first object still holds the usual name, so the second must pick another or both would
    // write into one file.
    EXPECT_NE(b.TempPath(), a.TempPath());
    a.Write("first");
    b.Write("second");
    a.Commit();
    EXPECT_EQ(Read(target), "first");
    // Each commit replaces the whole target, so the later one wins and nothing of "first" remains.
    b.Commit();
    EXPECT_EQ(Read(target), "second");
    EXPECT_EQ(Names(), std::vector<std::string>{"log.txt"});

    EXPECT_TRUE(IsAtomicFileTemp("log.txt.part123", "log.txt"));
    EXPECT_TRUE(IsAtomicFileTemp("log.txt.part123-2", "log.txt"));
    // Digits must follow ".part", and a "-2" counts only after them; ".partial" shows that a
    // matching beginning is not enough.
    EXPECT_FALSE(IsAtomicFileTemp("log.txt.part", "log.txt"));
    EXPECT_FALSE(IsAtomicFileTemp("log.txt.part-2", "log.txt"));
    EXPECT_FALSE(IsAtomicFileTemp("log.txt.partial", "log.txt"));
    EXPECT_FALSE(IsAtomicFileTemp("other.txt.part123", "log.txt"));
}

TEST_F(AtomicFileTest, AnUpdateStartsFromTheOldFilesPrefix) {
    const std::string target = Path("archive.qvp");
    Put(target, "bodies|old directory");
    AtomicFile f(target);
    // "bodies|" is 7 bytes long, so the copy stops just before the old directory and the next
    // write takes its place.
    f.CopyPrefix(target, 7);
    EXPECT_EQ(f.Out().Position(), 7);
    f.Write("new directory");
    f.Commit();
    EXPECT_EQ(Read(target), "bodies|new directory");

    AtomicFile g(target);
    EXPECT_THROW(g.CopyPrefix(target, 1000), FileWriteError) << "the old file is shorter";
    // The target holds 20 bytes by now, so the copy fails, and g closes and cleans up at once: it
    // is still in scope when the names are compared.
    EXPECT_FALSE(g.IsOpen());
    EXPECT_EQ(Names(), std::vector<std::string>{"archive.qvp"});
}

} // namespace
} // namespace kelm::platform
