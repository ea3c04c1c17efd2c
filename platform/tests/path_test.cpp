// Paths in the game's form resolved against a case-sensitive disk, and the containment checks.
#include "platform/file.h"
#include "platform/path.h"
#include "platform/tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm::platform {
namespace {

// Builds small trees in a TempFolder and asks for them in another case or with backslashes,
// expecting the names as they stand on disk. Resolving, existence checks, listing and the DOS time
// calls go to the disk, while the containment and extension tables check plain text handling.
// KELM_HOME belongs to the whole process, so its test saves it and puts it back.
TEST(Path, ResolvesEachComponentCaseBlind) {
    const test::TempFolder folder;
    const std::string dir = folder.Str();
    ASSERT_TRUE(CreateDirectories(dir + "Data/GameInit"));
    std::ofstream(dir + "Data/GameInit/Rules.TXT") << "x";
    EXPECT_EQ(ResolvePath(dir + "data\\gameinit\\rules.txt"), dir + "Data/GameInit/Rules.TXT");
    // Doubled separators collapse to one, and the closing one is kept.
    EXPECT_EQ(ResolvePath(dir + "DATA//GAMEINIT/"), dir + "Data/GameInit/");
    EXPECT_TRUE(FileExists(dir + "data\\GAMEINIT\\rules.txt"));
    EXPECT_FALSE(FileExists(dir + "data\\gameinit"));
    EXPECT_TRUE(DirectoryExists(dir + "data\\gameinit"));
    // A missing part keeps the rest as written, so files can be created by that name.
    EXPECT_EQ(ResolvePath(dir + "data\\New\\file.txt"), dir + "Data/New/file.txt");
    // An exact match wins over one that differs in case.
    std::ofstream(dir + "Data/GameInit/rules.txt") << "y";
    EXPECT_EQ(ResolvePath(dir + "data\\gameinit\\rules.txt"), dir + "Data/GameInit/rules.txt");
    EXPECT_EQ(ToNativeSeparators("a\\\\b//c\\"), "a/b/c/");

    auto list = ListDirectory(dir + "DATA\\gameinit");
    ASSERT_EQ(list.size(), 2u);
    // Both spellings are separate files on this disk; 'R' (0x52) comes before 'r' (0x72), so the
    // capital one is expected first.
    EXPECT_EQ(list[0].Name, "Rules.TXT");
    EXPECT_EQ(list[1].Name, "rules.txt");
    EXPECT_EQ(list[0].Size, 1);
}

TEST(Path, GameFolderFromTheEnvironment) {
    const char* before = std::getenv("KELM_HOME");
    // The text is copied because setenv and unsetenv may invalidate the pointer from getenv;
    // afterwards `before` serves just as the not-set flag.
    const std::string saved = before ? before : "";
    struct Case {
        const char* home; // nullptr: not set
        std::string folder;
    };
    for (const Case& c : {Case{nullptr, ExecutableDir()}, Case{"", ExecutableDir()},
                          Case{"/srv/kelm", "/srv/kelm"}, Case{"/srv/kelm/", "/srv/kelm/"}}) {
        if (c.home)
            ::setenv("KELM_HOME", c.home, 1);
        else
            ::unsetenv("KELM_HOME");
        // A set folder comes back as written: no slash is added to "/srv/kelm" and none is taken
        // from "/srv/kelm/".
        EXPECT_EQ(DefaultGameDir(), c.folder) << (c.home ? c.home : "(not set)");
    }
    if (before)
        ::setenv("KELM_HOME", saved.c_str(), 1);
    else
        ::unsetenv("KELM_HOME");
    // The program's own folder: where this test program lies.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    // Keeps the closing slash: "/a/b/prog" gives "/a/b/".
    EXPECT_EQ(ExecutableDir(), exe.substr(0, exe.rfind('/') + 1));
}

TEST(Path, ContainedNames) {
    struct Case {
        const char* name;
        bool contained;
    };
    // A ".." component is refused wherever it stands, even in "data/../x", which would end up
    // inside; "..foo" is an ordinary name. Drive letters, shares and a leading slash are refused
    // too.
    for (Case c : std::initializer_list<Case>{{"data\\x.txt", true},
                                              {"a/b", true},
                                              {"..\\x", false},
                                              {"data\\..\\..\\x", false},
                                              {"data/../x", false},
                                              {"/etc/passwd", false},
                                              {"C:\\windows", false},
                                              {"\\\\server\\share", false},
                                              {"..foo\\bar", true},
                                              {"a\\..", false}})
        EXPECT_EQ(IsContainedRelativeName(c.name), c.contained) << c.name;
}

// The extension is that of the last component, as written; the lower-casing is the caller's.
TEST(Path, FileExtensionsOfTheLastComponent) {
    const struct {
        const char* name;
        const char* extension;
        const char* changed; // the extension replaced by ".p16"
    } cases[] = {
        {"sprites\\Depot.GMZ", ".GMZ", "sprites\\Depot.p16"},
        {"a.b/c.tar.bin2", ".bin2", "a.b/c.tar.p16"},
        {"maps.v2\\readme", "", "maps.v2\\readme.p16"},
        {"maps.v2/readme", "", "maps.v2/readme.p16"},
        {"C:map", "", "C:map.p16"},
        {"folder/.hidden", ".hidden", "folder/.p16"},
        {"ends.", ".", "ends.p16"},
        {"", "", ".p16"},
    };
    // A dot counts only behind the last separator, so "maps.v2\readme" has no extension and ".p16"
    // is appended, while "a.b/c.tar.bin2" loses just ".bin2". A last component that starts with
    // its single dot is extension throughout: "folder/.hidden" becomes "folder/.p16".
    for (const auto& c : cases) {
        EXPECT_EQ(FileExtension(c.name), c.extension) << c.name;
        EXPECT_EQ(ChangeFileExtension(c.name, ".p16"), c.changed) << c.name;
    }
    EXPECT_EQ(ChangeFileExtension("patch.qvp", ""), "patch");
    EXPECT_EQ(ChangeFileExtension("a.b\\c", ""), "a.b\\c");
}

TEST(Path, WholeFilesAreReadAsTheyAre) {
    const test::TempFolder folder;
    std::string bytes(200000, '\0');
    // Since 7 and 256 share no factor, the pattern runs through all 256 byte values, zero and line
    // ends included.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);
    const std::string file = folder.Put("Bytes.BIN", bytes);
    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_EQ(ReadWholeFile(folder.Put("empty", "")), "");
    // Files that say they are empty while they hold text.
    const std::optional<std::string> cmdline = ReadWholeFile("/proc/self/cmdline");
    ASSERT_TRUE(cmdline);
    EXPECT_FALSE(cmdline->empty());
    // Missing files and folders give nothing, and the reason.
    std::string why;
    EXPECT_FALSE(ReadWholeFile(folder / "bytes.bin", &why)) << "not resolved case-blind";
    EXPECT_EQ(why, "No such file or directory");
    why.clear();
    // Linux lets a folder be opened for reading and fails at the read, so a check of the open
    // alone would miss this.
    EXPECT_FALSE(ReadWholeFile(folder.Str(), &why));
    EXPECT_EQ(why, "Is a directory");
}

TEST(Path, FileHandleAndDosTimes) {
    const test::TempFolder folder;
    const std::string dir = folder.Str();
    File f;
    ASSERT_TRUE(f.Open(dir + "f.bin", File::Mode::Create));
    EXPECT_EQ(f.Write("hello world", 11), 11);
    char buf[8] = {};
    // Of the 11 bytes, 5 lie behind offset 6: ReadAt returns that short count, while ReadExactAt
    // fails unless the whole 8 are there.
    EXPECT_EQ(f.ReadAt(6, buf, 8), 5);
    EXPECT_EQ(std::string(buf, 5), "world");
    EXPECT_FALSE(f.ReadExactAt(6, buf, 8));
    EXPECT_EQ(f.Size(), 11);
    EXPECT_TRUE(f.Truncate(4));
    EXPECT_EQ(f.Size(), 4);
    f.Close();
    EXPECT_FALSE(f.Open(dir + "missing", File::Mode::Read));
    EXPECT_FALSE(f.Open(dir, File::Mode::Read)); // a folder is no file

    // The date sits in the high half and the time in the low one: 15 March 2024, 13:45:20. The
    // last field counts steps of two seconds, so 10 means 20 seconds, and an even time survives
    // the round trip exactly.
    const uint32_t stamp =
        (uint32_t((2024 - 1980) << 9 | 3 << 5 | 15) << 16) | uint32_t(13 << 11 | 45 << 5 | 10);
    EXPECT_EQ(DosTimeFromUnix(UnixFromDosTime(stamp)), stamp);
    ASSERT_TRUE(SetFileDosTime(dir + "f.bin", stamp));
    uint32_t back = 0;
    ASSERT_TRUE(GetFileDosTime(dir + "F.BIN", back));
    EXPECT_EQ(back, stamp);
}

} // namespace
} // namespace kelm::platform
