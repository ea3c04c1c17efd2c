// User profiles: first start, switching by folder and display name, unsafe names, repairs,
// mods, profile.dat and the end of the folder names.
#include "core/archive/pak_globals.h"
#include "core/startup/game_folders.h"
#include "core/startup/globals.h"
#include "core/startup/profile.h"
#include "core/startup/reg_tree.h"
#include "core/text/lang_texts.h"
#include "core/text/wide_string.h"
#include "platform/registry.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string. Binary mode leaves the carriage returns that the
// profile.dat checks spell out.
std::string ReadAll(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

// Lists plain files as well as folders. The error_code forms turn a missing directory into an
// empty list instead of an exception, and the names are sorted because directory order is not
// fixed.
std::vector<std::string> Folders(const std::string& Dir) {
    std::vector<std::string> Names;
    std::error_code Ec;
    for (fs::directory_iterator It(Dir, Ec), End; !Ec && It != End; It.increment(Ec))
        Names.push_back(It->path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}

// Holds what ProfileSwitchedHook was last told; Count shows that one switch reports once and not
// several times.
struct Switched {
    std::u16string Dir, Name;
    int Count = 0;
};
Switched LastSwitch;

// Runs the profile code on a temporary game folder with its own registry file. The random source
// is replaced too, so the folder numbers are the same in each run.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Root = folder_.Str();
        fs::create_directories(Root + "game");
        SavedWritable = WritableFolder;
        SavedGame = ExeDir;
        WritableFolder = Root + "game/";
        ExeDir = Root + "game/";
        platform::SetRegistryFile(Root + "registry.ini");
        // Comes after SetRegistryFile, so that the settings are opened on the test's own registry
        // file.
        InitCommonOpt();
        UseMod = false;
        ModDir.clear();
        // Text ids count from 1, so the default name sits at index id - 1 and a table of exactly
        // id entries is just long enough.
        std::vector<std::u16string> Texts(TID_profile_default);
        Texts[TID_profile_default - 1] = u"Commander";
        ASSERT_TRUE(LangSetTable(LangBuildTable(VersionOfThisFile, Texts)));
        Draws = 0;
        ProfileRandom = [this] { return NextDraw(); };
        LastSwitch = {};
        ProfileSwitchedHook = [](const std::u16string& Dir, const std::u16string& Name) {
            LastSwitch.Dir = Dir;
            LastSwitch.Name = Name;
            ++LastSwitch.Count;
        };
    }
    void TearDown() override {
        ProfileSwitchedHook = nullptr;
        DoneRegTrees();
        LangSetTable({});
        UseMod = false;
        ModDir.clear();
        WritableFolder = SavedWritable;
        ExeDir = SavedGame;
    }
    // Counts up through nine different numbers: the first draw gives 1042, the eighth 8042, the
    // ninth 42, and then they repeat. A FixedDraw of 0 or more is returned each time instead,
    // which forces collisions.
    int32_t NextDraw() {
        ++Draws;
        return FixedDraw >= 0 ? FixedDraw : 42 + 1000 * (Draws % 9);
    }
    test::TempFolder folder_;
    std::string Group() const { return Root + "game/UserProfiles/normal/"; }
    // The default text cannot be a profile folder's number, so a missing entry is told apart from
    // an empty one.
    std::u16string Stored() const {
        return CommonOpt->ReadWideString(u"normal\\profile", u"<none>");
    }

    std::string Root, SavedWritable, SavedGame;
    int Draws = 0;
    int32_t FixedDraw = -1;
};

TEST_F(ProfileTest, FirstStartCreatesTheDefaultProfile) {
    SwitchToStoredProfile();
    const auto Made = Folders(Group());
    ASSERT_EQ(Made.size(), 1u);
    const std::string Dir = Made[0];
    // Folder names are numbers padded to five digits, and the draws stay below 10000, hence the
    // leading 0.
    EXPECT_EQ(Dir.size(), 5u);
    EXPECT_EQ(Dir[0], '0');
    EXPECT_EQ(ReadAll(Group() + Dir + "/profile.dat"), "NAME=Commander\r\n");
    EXPECT_EQ(Profile2(), Utf8ToUtf16(Dir));
    // Profile gives group and folder, Profile2 the folder alone. The key of GameOpt is built from
    // the same pair.
    EXPECT_EQ(Profile(), u"normal\\" + Profile2());
    EXPECT_EQ(GetProfileName(), u"Commander");
    EXPECT_EQ(Stored(), Profile2());
    ASSERT_TRUE(GameOpt);
    EXPECT_EQ(GameOpt->SubKey, u"Kelmfront\\normal\\" + Profile2());
    EXPECT_EQ(LastSwitch.Count, 1);
    EXPECT_EQ(LastSwitch.Dir, Profile2());
    EXPECT_EQ(LastSwitch.Name, u"Commander");

    // The next start finds the same folder through the registry.
    RealProfile.clear();
    // An unchanged folder list shows that no second default profile was made.
    SwitchToStoredProfile();
    EXPECT_EQ(Folders(Group()), Made);
    EXPECT_EQ(GetProfileName(), u"Commander");
}

TEST_F(ProfileTest, SwitchingByDisplayName) {
    // The trailing dot is dropped from the display name, so the later switch to "Anna" finds this
    // profile.
    SwitchProfile(u"Anna.", u"");
    const std::u16string Anna = Profile2();
    EXPECT_NE(Anna, u"Anna");
    EXPECT_EQ(GetProfileName(), u"Anna");
    SwitchProfile(u"Bob", u"");
    EXPECT_NE(Profile2(), Anna);
    SwitchProfile(u"Anna", u"");
    EXPECT_EQ(Profile2(), Anna);
    // The first argument may also be a folder name; the display name still comes from the
    // profile's own data.
    SwitchProfile(Anna, u"");
    EXPECT_EQ(Profile2(), Anna);
    EXPECT_EQ(GetProfileName(), u"Anna");
    // Four switches, but only two profiles: the last two found Anna's folder by name and by
    // number.
    EXPECT_EQ(Folders(Group()).size(), 2u);
    EXPECT_EQ(Stored(), Anna);
    // A name with a line break is kept on one line and found again.
    SwitchProfile(u"Two\nlines ", u"");
    const std::u16string Two = Profile2();
    // The same cleaning is applied to the text searched for: the line break becomes a space and
    // the outer space goes, so both spellings end as "Two lines".
    SwitchProfile(u"Two\nlines", u"");
    EXPECT_EQ(Profile2(), Two);
    EXPECT_EQ(GetProfileName(), u"Two lines");
}

TEST_F(ProfileTest, DisplayNameFallsBackToTheFolderName) {
    fs::create_directories(Group() + "07777");
    std::ofstream(Group() + "07777/profile.dat") << " name = Bob\r\n";
    // The space before the equals sign keeps the line from counting as the NAME entry, so the
    // folder name is shown.
    EXPECT_EQ(GetRealProfileName(u"07777"), u"07777");
    // Lines without the key are skipped, case and outer spaces do not matter, and the first NAME
    // wins over the second.
    std::ofstream(Group() + "07777/profile.dat") << "junk\r\n  nAmE=Bob  \r\nNAME=Second\r\n";
    EXPECT_EQ(GetRealProfileName(u"07777"), u"Bob");
    // A second argument that is not empty sets the display name and goes before the one in the
    // file.
    SwitchProfile(u"07777", u"Shown");
    EXPECT_EQ(Profile2(), u"07777");
    EXPECT_EQ(GetProfileName(), u"Shown");
}

TEST_F(ProfileTest, NamesNeverLeaveTheProfileFolder) {
    // Each pair holds the name asked for and the name shown. Separators survive in the display
    // name, because the folder gets a number instead. An absolute name such as "/abs" matters
    // because joining it to a std::filesystem path replaces the path. Of ".." only the last dot is
    // dropped.
    const std::vector<std::pair<std::u16string, std::u16string>> Cases = {
        {u"../../escape", u"../../escape"},
        {u"..", u"."},
        {u"a/b", u"a/b"},
        {u"x\\y", u"x\\y"},
        {u"/abs", u"/abs"},
        {u"c:d", u"c:d"}};
    for (const auto& [Name, Shown] : Cases) {
        SwitchProfile(Name, u"");
        EXPECT_TRUE(IsProfileFolderName(Profile2()));
        EXPECT_EQ(Profile2().size(), 5u) << Utf16ToUtf8(Name);
        EXPECT_EQ(GetProfileName(), Shown);
        EXPECT_EQ(Stored(), Profile2());
        EXPECT_EQ(GameOpt->SubKey, u"Kelmfront\\normal\\" + Profile2());
    }
    // Only the game folder and names that begin with registry.ini may lie in the root; rfind with
    // position 0 tests for a beginning.
    for (const auto& F : Folders(Root))
        EXPECT_TRUE(F == "game" || F.rfind("registry.ini", 0) == 0) << F;
    EXPECT_EQ(Folders(Root + "game"), std::vector<std::string>{"UserProfiles"});
    // Six names, six folders: none of them was taken for another.
    EXPECT_EQ(Folders(Group()).size(), 6u);
    // The registry holds no key named after such a text.
    for (const auto& Key : platform::RegSubKeyNames(u"Software\\Mirel\\Kelmfront\\normal"))
        EXPECT_TRUE(IsProfileFolderName(Key) && Key.size() == 5) << Utf16ToUtf8(Key);
}

TEST_F(ProfileTest, BadFolderNamesAreRepaired) {
    // The literal is split because B, a and d are hex digits and would otherwise be read as part
    // of the escape before them.
    fs::create_directories(Group() + "\xff\xfe"
                                     "Bad");
    // On POSIX systems a backslash is an ordinary character in a file name, so this is one folder
    // and not two.
    fs::create_directories(Group() + "back\\slash");
    fs::create_directories(Group() + "\xd0\x90\xd0\xbd\xd0\xbd\xd0\xb0"); // outside the code page
    std::ofstream(Group() + "back\\slash/profile.dat") << "NAME=Kept\r\n";
    SwitchProfile(u"back\\slash", u"");
    const auto Now = Folders(Group());
    // Still three: bad folders are moved to a number, not copied.
    ASSERT_EQ(Now.size(), 3u);
    std::vector<std::u16string> Names;
    for (const auto& F : Now) {
        EXPECT_EQ(F.size(), 5u);
        Names.push_back(GetRealProfileName(Utf8ToUtf16(F)));
    }
    std::sort(Names.begin(), Names.end());
    // A NAME in profile.dat is kept; without one the old folder name becomes the display name.
    // Each of the two bytes that are not valid UTF-8 turns into U+FFFD. The list is sorted by code
    // unit, so K comes first and U+FFFD last.
    EXPECT_EQ(Names, (std::vector<std::u16string>{u"Kept", u"\u0410\u043d\u043d\u0430",
                                                  u"\uFFFD\uFFFDBad"}));
    // The asked-for folder was moved before the switch looked for it: it is current now.
    EXPECT_EQ(GetProfileName(), u"Kept");
    EXPECT_EQ(Stored(), Profile2());
    EXPECT_TRUE(fs::is_directory(Group() + Utf16ToUtf8(Profile2())));
    // A name the code page holds stays as it is.
    fs::create_directories(Group() + "Caf\xc3\xa9");
    FixNonEnglishProfileDirs();
    EXPECT_TRUE(fs::is_directory(Group() + "Caf\xc3\xa9"));
    // The three repaired folders and the one just made.
    EXPECT_EQ(Folders(Group()).size(), 4u);
}

TEST_F(ProfileTest, FilesInTheGroupFolderAreLeftAlone) {
    // A stray file whose name the code page cannot hold is no profile: it is neither moved to
    // a profile number nor given a profile.dat (which could not be written into a file).
    fs::create_directories(Group());
    std::ofstream(Group() + "\xd0\x90notes.txt") << "mine";
    std::ofstream(Group() + "\xff.txt") << "mine";
    SwitchToStoredProfile();
    EXPECT_EQ(GetProfileName(), u"Commander");
    const auto Now = Folders(Group());
    // The two stray files and the folder of the new default profile.
    ASSERT_EQ(Now.size(), 3u);
    EXPECT_EQ(ReadAll(Group() + "\xd0\x90notes.txt"), "mine");
    EXPECT_EQ(ReadAll(Group() + "\xff.txt"), "mine");
}

TEST_F(ProfileTest, ModsKeepTheirOwnProfiles) {
    SwitchProfile(u"Anna", u"");
    UseMod = true;
    ModDir = "mymod";
    // The trailing backslash lets the folder name be appended directly.
    EXPECT_EQ(ProfileModDir(), u"mymod\\");
    SwitchProfile(u"Anna", u"");
    // The display name is looked up only within the current group, so the same name makes a new
    // profile here, and the normal group keeps its single folder.
    EXPECT_EQ(Folders(Root + "game/UserProfiles/mymod").size(), 1u);
    EXPECT_EQ(Profile(), u"mymod\\" + Profile2());
    EXPECT_EQ(CommonOpt->ReadWideString(u"mymod\\profile", u""), Profile2());
    EXPECT_EQ(GameOpt->SubKey, u"Kelmfront\\mymod\\" + Profile2());
    EXPECT_EQ(Folders(Group()).size(), 1u);
}

TEST_F(ProfileTest, ProfileDataFile) {
    fs::create_directories(Group() + "00001");
    // MakeProfileData copies AVATAR from the OPTIONS section of this file into profile.dat, after
    // the name.
    std::ofstream(Group() + "00001/customsettings.ini") << "[OPTIONS]\r\nAVATAR=7\r\n";
    MakeProfileData(u"00001");
    EXPECT_EQ(ReadAll(Group() + "00001/profile.dat"), "NAME=00001\r\nAVATAR=7\r\n");
    MakeProfileData(u"00002"); // the folder is made; no settings: no avatar
    EXPECT_EQ(ReadAll(Group() + "00002/profile.dat"), "NAME=00002\r\n");

    // The file is rewritten as a whole, so the AVATAR line is gone. In a value each line break
    // character becomes a space, two here. In a key the equals sign and line breaks are removed,
    // and an entry with an empty key is left out.
    WriteProfileData(u"00001", {{"NAME", "Line\r\nbreak"}, {"BAD=KEY\n", "v=w"}, {"", "x"}});
    EXPECT_EQ(ReadAll(Group() + "00001/profile.dat"), "NAME=Line  break\r\nBADKEY=v=w\r\n");
    // The value "v=w" comes back whole, so a line is split at its first equals sign only.
    EXPECT_EQ(ReadProfileData(u"00001"), (std::vector<std::pair<std::string, std::string>>{
                                             {"NAME", "Line  break"}, {"BADKEY", "v=w"}}));
    // A missing file is made first.
    EXPECT_EQ(ReadProfileData(u"00003"),
              (std::vector<std::pair<std::string, std::string>>{{"NAME", "00003"}}));
    EXPECT_FALSE(fs::exists(Group() + "00001/profile.dat.tmp"));
}

TEST_F(ProfileTest, FolderNamesRunOut) {
    // Each draw now proposes 5, so once 00005 is taken no draw can succeed and another way to a
    // free name is needed.
    FixedDraw = 5;
    fs::create_directories(Group());
    EXPECT_EQ(GetRandomProfileNumber(), u"00005");
    // Plain files take the names as well as folders do, and are quicker to make.
    for (int N = 0; N < 10000; ++N) {
        // N stays below 10000, so the name has at most four digits and at least one zero is added.
        std::string Name = std::to_string(N);
        std::ofstream(Group() + std::string(5 - Name.size(), '0') + Name);
    }
    fs::remove(Group() + "09999");
    // 09999 is the only free name and the last in order, so the search has to go through the whole
    // range.
    EXPECT_EQ(GetRandomProfileNumber(), u"09999"); // found by the ordered search
    std::ofstream(Group() + "09999");
    EXPECT_THROW(GetRandomProfileNumber(), EProfileException);
    // An unknown name needs a new folder, so the exception reaches the caller of SwitchProfile as
    // well.
    EXPECT_THROW(SwitchProfile(u"Newcomer", u""), EProfileException);
}

} // namespace
} // namespace kelm
