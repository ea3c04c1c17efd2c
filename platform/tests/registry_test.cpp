// The per-user registry file: keys, the three value kinds, case-blind names, persistence across
// processes and damaged files.
#include "platform/registry.h"
#include "platform/tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelm::platform {
namespace {

namespace fs = std::filesystem;

// The fixture gives each test a registry file in a fresh folder, and the tests call the Reg
// functions on UTF-16 key paths with backslashes. Calling SetRegistryFile again with the same path
// makes the next call read the file anew, which tells what reached the disk from what is just
// cached. Some tests put damaged text, another process or a failing reader between the registry
// and its file. TearDown points the registry elsewhere before the folder is removed with the
// fixture.
class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // "sub" isn't made here, so the first successful write has to create it.
        file_ = (dir_ / "sub" / "registry.ini").string();
        SetRegistryFile(file_);
    }
    void TearDown() override { SetRegistryFile(testing::TempDir() + "kelm-registry-unused.ini"); }
    std::string ReadFile() { return test::ReadFile(file_); }
    test::TempFolder folder_;
    // Refers into folder_ and is initialised after it, so the two must stay in this order.
    const fs::path& dir_ = folder_.Path();
    std::string file_;
};

RegValue Text(std::u16string s) {
    RegValue v;
    v.kind = RegKind::String;
    v.text = std::move(s);
    return v;
}

TEST_F(RegistryTest, KeysAreCreatedWithTheirParentsAndValuesNeedAKey) {
    EXPECT_FALSE(RegKeyExists(u"Software\\Mirel\\Kelmfront"));
    EXPECT_FALSE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"Gamma", Text(u"1")));
    EXPECT_FALSE(fs::exists(file_)) << "reads and failed writes must not create the file";

    ASSERT_TRUE(RegCreateKey(u"Software\\Mirel\\Kelmfront\\normal\\00042"));
    EXPECT_TRUE(RegKeyExists(u"Software"));
    EXPECT_TRUE(RegKeyExists(u"software\\MIREL"));
    EXPECT_TRUE(RegKeyExists(u"Software\\Mirel\\Kelmfront\\normal\\00042\\"));
    // Direct children only: "normal" and "00042" lie deeper and aren't listed.
    EXPECT_EQ(RegSubKeyNames(u"Software\\Mirel"), std::vector<std::u16string>{u"Kelmfront"});
    // The key exists now, but the write refused above must have left no value behind.
    EXPECT_FALSE(RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Gamma").has_value());
}

TEST_F(RegistryTest, ValuesOfEveryKindSurviveTheFileAndNamesFoldCase) {
    ASSERT_TRUE(RegCreateKey(u"Software\\Mirel\\Kelmfront"));
    // The text holds characters the file uses as syntax, line ends, letters outside ASCII, a
    // surrogate pair and a lone surrogate. The lone 0xD800 is built apart because a literal may
    // not hold it as an escape, and it has no valid UTF-8 form, so plain conversion would lose it.
    const std::u16string tricky =
        u"a=b\\c\nd\r\te [x] ;\u010d\u0416\U0001F600" + std::u16string(1, char16_t(0xD800)) + u"z";
    ASSERT_TRUE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"Name=with[odd]", Text(tricky)));
    RegValue n;
    n.kind = RegKind::Integer;
    // Above 2147483647, so a signed 32-bit step on the way would show.
    n.number = 4000000000u;
    ASSERT_TRUE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"Count", n));
    RegValue b;
    b.kind = RegKind::Binary;
    b.data = {0, 1, 0xFE, 0xFF};
    ASSERT_TRUE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"Blob", b));
    ASSERT_TRUE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"EMPTY", Text(u"")));

    // A fresh read of the file, as the next run of the program sees it.
    SetRegistryFile(file_);
    auto t = RegQueryValue(u"SOFTWARE\\mirel\\kelmfront", u"name=WITH[odd]");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->kind, RegKind::String);
    EXPECT_EQ(t->text, tricky);
    auto c = RegQueryValue(u"Software\\Mirel\\Kelmfront", u"count");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->kind, RegKind::Integer);
    EXPECT_EQ(c->number, 4000000000u);
    auto bl = RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Blob");
    ASSERT_TRUE(bl.has_value());
    EXPECT_EQ(bl->data, b.data);
    auto e = RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Empty");
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->text, u"");

    // Overwriting by another case keeps one value.
    ASSERT_TRUE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"COUNT", Text(u"7")));
    // Name=with[odd], Count, Blob and EMPTY make four: COUNT replaced Count, and the kind went
    // from integer to string with it.
    EXPECT_EQ(RegValueNames(u"Software\\Mirel\\Kelmfront").size(), 4u);
    EXPECT_EQ(RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Count")->text, u"7");

    EXPECT_TRUE(RegDeleteValue(u"Software\\Mirel\\Kelmfront", u"blob"));
    EXPECT_FALSE(RegDeleteValue(u"Software\\Mirel\\Kelmfront", u"blob"));
    EXPECT_FALSE(RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Blob").has_value());
    EXPECT_NE(ReadFile().find("[Software/Mirel/Kelmfront]"), std::string::npos);
}

TEST_F(RegistryTest, LettersOfCentralEuropeFoldToTheirOwnPartner) {
    ASSERT_TRUE(RegCreateKey(u"Software\\Mirel\\Kelmfront"));
    struct Case {
        std::u16string stored, asked;
        bool same;
    } cases[] = {
        {u"\u010cas", u"\u010das", true},       // C/c caron: an even capital
        {u"\u0141ukasz", u"\u0142ukasz", true}, // L/l stroke: an odd capital
        {u"\u0142ukasz", u"\u0143ukasz", false},
        {u"\u0139", u"\u013a", true},
        {u"\u0147", u"\u0148", true},
        {u"\u0148", u"\u0149", false},
        {u"\u017dena", u"\u017eena", true},
        {u"\u017eena", u"\u017fena", false},
        {u"\u0178", u"\u00ff", true},
        {u"\u0158eka", u"\u0159eka", true},
        {u"\u0416", u"\u0436", true},
    };
    // The capital is even in some stretches of the table (010C/010D) and odd in others
    // (0141/0142). A fold that just set the lowest bit would take 0142 to 0143 and join two
    // different letters, which the false rows catch. 0178 has its partner far away, at 00FF.
    for (const auto& c : cases) {
        ASSERT_TRUE(RegSetValue(u"Software\\Mirel\\Kelmfront", c.stored, Text(u"x")));
        EXPECT_EQ(RegQueryValue(u"Software\\Mirel\\Kelmfront", c.asked).has_value(), c.same)
            << int(c.stored[0]) << " / " << int(c.asked[0]);
        // Leaves the key empty, so no value of one case can answer the next.
        ASSERT_TRUE(RegDeleteValue(u"Software\\Mirel\\Kelmfront", c.stored));
    }
}

TEST_F(RegistryTest, ChangesOfAnotherProcessAreSeenAndNotLost) {
    ASSERT_TRUE(RegCreateKey(u"Software\\Mirel\\Kelmfront"));
    ASSERT_TRUE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"Mine", Text(u"1")));
    // The child starts with a copy of the cached tree and writes the file behind the parent's
    // back.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // _exit skips static destructors and the test runner's clean-up, which belong to the parent.
    if (pid == 0) {
        bool ok = RegSetValue(u"Software\\Mirel\\Kelmfront", u"Theirs", Text(u"2"));
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The cached tree is replaced by the newer file, and our next write keeps their value.
    ASSERT_TRUE(RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Theirs").has_value());
    ASSERT_TRUE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"Mine", Text(u"3")));
    SetRegistryFile(file_);
    EXPECT_EQ(RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Theirs")->text, u"2");
    EXPECT_EQ(RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Mine")->text, u"3");
    // No temporary file is left beside it.
    for (auto& e : fs::directory_iterator(fs::path(file_).parent_path()))
        EXPECT_EQ(e.path().string().find(".tmp."), std::string::npos) << e.path();
}

TEST_F(RegistryTest, DamagedLinesLoseOnlyThemselves) {
    fs::create_directories(fs::path(file_).parent_path());
    // The unnamed stream closes at the end of this statement, so the text is written out before
    // the registry reads it.
    std::ofstream(file_) << "garbage before any key\n"
                            "[Software/Mirel/Kelmfront]\r\n"
                            "Good=sz:yes\r\n"
                            "NoEquals\n"
                            "BadKind=float:1.5\n"
                            "BadNum=dword:12abc\n"
                            "BadHex=hex:0g\n"
                            "Broken=sz:\xff\xfe ok\n"
                            "[unterminated\n"
                            "Lost=sz:x\n";
    SetRegistryFile(file_);
    EXPECT_EQ(RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Good")->text, u"yes");
    // "12abc" has letters behind the number and "0g" isn't hex. "[unterminated" ends the current
    // key without opening another, so Lost isn't filed under Kelmfront.
    for (auto name : {u"NoEquals", u"BadKind", u"BadNum", u"BadHex", u"Lost"})
        EXPECT_FALSE(RegQueryValue(u"Software\\Mirel\\Kelmfront", name).has_value());
    // The two bytes that aren't UTF-8 become one U+FFFD apiece; the rest of the value stays.
    EXPECT_EQ(RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Broken")->text, u"\uFFFD\uFFFD ok");
}

TEST_F(RegistryTest, DeletingAKeyTakesItsSubKeysButNotItsNamesakes) {
    ASSERT_TRUE(RegCreateKey(u"Software\\Mirel\\Kelmfront\\normal\\1"));
    ASSERT_TRUE(RegCreateKey(u"Software\\Mirel\\KelmfrontX"));
    EXPECT_TRUE(RegDeleteKey(u"Software\\Mirel\\Kelmfront"));
    EXPECT_FALSE(RegKeyExists(u"Software\\Mirel\\Kelmfront\\normal"));
    // KelmfrontX begins with the deleted key's text, so matching must end at a separator.
    EXPECT_TRUE(RegKeyExists(u"Software\\Mirel\\KelmfrontX"));
    EXPECT_FALSE(RegDeleteKey(u"Software\\Mirel\\Kelmfront"));
}

TEST_F(RegistryTest, LocationFollowsSetterThenEnvironmentThenXdg) {
    SetRegistryFile("");
    ::setenv("KELM_REGISTRY", (dir_ / "env.ini").c_str(), 1);
    // KELM_REGISTRY names the file itself; XDG_CONFIG_HOME names a folder, to which
    // "kelmfront/registry.ini" is added.
    EXPECT_EQ(RegistryFile(), (dir_ / "env.ini").string());
    ::unsetenv("KELM_REGISTRY");
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", (dir_ / "xdg").c_str(), 1);
    EXPECT_EQ(RegistryFile(), (dir_ / "xdg" / "kelmfront" / "registry.ini").string());
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    SetRegistryFile(file_);
    EXPECT_EQ(RegistryFile(), file_);
}

TEST_F(RegistryTest, AnUnwritableLocationReportsFailureAndKeepsNothing) {
    fs::create_directories(dir_);
    // This stops root as well, which a folder without write permission would not.
    std::ofstream(dir_ / "blocker") << "x"; // a file where the folder should be
    SetRegistryFile((dir_ / "blocker" / "registry.ini").string());
    EXPECT_FALSE(RegCreateKey(u"Software\\Mirel\\Kelmfront"));
    // A key left in the cached tree would seem to exist although no file holds it.
    EXPECT_FALSE(RegKeyExists(u"Software\\Mirel\\Kelmfront"));
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    ASSERT_TRUE(RegCreateKey(u"Software\\Mirel\\Kelmfront"));
    ASSERT_TRUE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"Kept", Text(u"yes")));
    const std::string before = ReadFile();
    // A read that fails (as for a file without read permission, or an I/O error), and one that
    // stops short of the file's size.
    const std::string shortened = before.substr(0, before.size() / 2);
    for (const std::optional<std::string>& got :
         {std::optional<std::string>(), std::optional(shortened)}) {
        const RegistryFileReader previous =
            SetRegistryFileReader([&](const std::string&) { return got; });
        // Half a file can still parse, and writing back a tree built from it would drop the rest,
        // so both changes have to be refused.
        EXPECT_FALSE(RegCreateKey(u"Software\\Mirel\\Other"));
        EXPECT_FALSE(RegSetValue(u"Software\\Mirel\\Kelmfront", u"Lost", Text(u"no")));
        // The reader refers to `got`, so it has to be replaced before this round ends.
        SetRegistryFileReader(previous);
        EXPECT_EQ(ReadFile(), before);
    }
    // Once it can be read again, changes land and keep what was there.
    ASSERT_TRUE(RegCreateKey(u"Software\\Mirel\\Other"));
    EXPECT_EQ(RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Kept")->text, u"yes");
    // The same through the file system where permissions bind the reader (not for root).
    if (::geteuid() != 0) {
        const std::string now = ReadFile();
        fs::permissions(file_, fs::perms::none);
        // Drops the cached tree, so the next call has to open the file that now has no
        // permissions.
        SetRegistryFile(file_);
        EXPECT_FALSE(RegCreateKey(u"Software\\Mirel\\Third"));
        // ReadFile needs the permission as well, so it is given back before the comparison.
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadFile(), now);
    }
}

} // namespace
} // namespace kelm::platform
