// The global initialisation over a fixture game folder built in a temporary directory: the
// stacks and their order, patches, community maps, the mod, the language choice, the lists and
// the failures of missing base archives.
#include "core/archive/file_loader.h"
#include "core/archive/pak.h"
#include "core/archive/pak_format.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/archive/tests/pak_fixture.h"
#include "core/diag/debug_log.h"
#include "core/diag/diag_folder.h"
#include "core/diag/error_system.h"
#include "core/startup/command_line.h"
#include "core/startup/game_folders.h"
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "core/startup/kelm_init.h"
#include "core/startup/language_choice.h"
#include "core/startup/module_init.h"
#include "core/startup/profile.h"
#include "core/startup/reg_tree.h"
#include "core/startup/settings_files.h"
#include "core/text/lang_texts.h"
#include "core/text/string_list.h"
#include "core/text/wide_string.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

std::string Read(const std::string& name) {
    int32_t size = 0;
    auto bytes = GamePakGetMemAndReadFile_RS(name, size);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

// Each test gets its own temporary game folder and registry file, while the state under test is
// process-wide and is reset on both sides. SetUp prepares base_ but packs nothing, so a test can
// change the base files or leave an archive out before calling MakeBase.
class GlobalInitTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.Path();
        fs::create_directories(dir_ / "game");
        game_ = (dir_ / "game").string() + "/";
        ::setenv("KELM_HOME", game_.c_str(), 1);
        SetExeDir(game_);
        WritableFolder = game_;
        // The registry is sent to a file in the temporary folder before InitCommonOpt opens its
        // key. In the other order the common tree would be opened in whatever registry was set
        // before.
        platform::SetRegistryFile((dir_ / "registry.ini").string());
        ResetSettingsGlobals();
        ResetSettingsFileValues();
        // Trees left from an earlier test are freed first, since they belong to that test's
        // registry file.
        DoneRegTrees();
        InitCommonOpt();
        SetParams(std::vector<std::string>{"kelmfull"});
        // The start's files and its missing-archive dialog, bound as the game's wiring binds them.
        test::BindFileLoader();
        NotFoundDialog = _NotFoundDialog;
        // The base every test starts from: texts in English, Data1, Data3 and data5.
        base_ = {{"Texts\\texts.bin", TextTable(u"Insert the second disc")},
                 {"gameinit\\a.txt", "data1"},
                 {"gameinit\\only1.txt", "data1"}};
    }
    void TearDown() override {
        // The initialisation is undone before the archives are freed and the file hooks are put
        // back.
        GlobalFinalization();
        FreeGamePaks();
        NotFoundDialog = nullptr;
        ResetGameFileHooks();
        CustomFileLoader = FileLoader;
        CustomSystemFileExists = SystemFileExists;
        DoneRegTrees();
        ResetSettingsGlobals();
        ResetSettingsFileValues();
        ResetParams();
        ::unsetenv("KELM_HOME");
    }

    // Builds a text table in which just two entries matter. Text numbers start at 1 and the vector
    // at 0, hence the "- 1". The argument becomes the message of the missing-data5 dialog, so a
    // test can recognise it, and "Player" is the default profile name.
    static std::string TextTable(const std::u16string& text492) {
        std::vector<std::u16string> texts(1100, u"x");
        texts[TID_msg_Insert_CD2 - 1] = text492;
        texts[TID_profile_default - 1] = u"Player";
        return LangBuildTable(VersionOfThisFile, texts);
    }

    // An archive of the files at the game-folder path (without ".qvp").
    void MakeArchive(const std::string& path, const Files& files, bool official = false) {
        test::PackArchive(dir_, game_, path, files, official);
    }
    // "gameinit\a.txt" is in both Data1 and data5 with different contents, so reading it shows the
    // search order. "only1.txt" exists in Data1 alone and shows that the lower archive is still
    // reached.
    void MakeBase() {
        MakeArchive("Data1", base_);
        MakeArchive("Data3", {{"male1.txt", "face data3"}});
        MakeArchive("data5", {{"gameinit\\a.txt", "data5"}});
    }
    // Missing parent folders are made first, because an ofstream does not create them. Binary mode
    // keeps the line ends as given.
    void WriteFile(const std::string& rel, const std::string& body) {
        fs::create_directories((fs::path(game_) / rel).parent_path());
        std::ofstream(fs::path(game_) / rel, std::ios::binary) << body;
    }

    test::TempFolder folder_;

    fs::path dir_;
    std::string game_;
    Files base_;
};

// Five archives hold "gameinit\a.txt": Data1, data5, patch, patch2 and patch3. The official patch3
// must win, while the unofficial patch2 must add nothing, not even a file that exists nowhere
// else.
TEST_F(GlobalInitTest, PatchesLinkOnlyWhenOfficialAndTheHigherNumberWins) {
    MakeBase();
    MakeArchive("patch", {{"gameinit\\a.txt", "patch"}, {"gameinit\\p.txt", "patch"}}, true);
    MakeArchive("patch3",
                {{"gameinit\\a.txt", "patch3"},
                 {"sounds\\shot.wav", "RIFF"},
                 {"male7.txt", "face patch3"},
                 {"femaleX.txt", "face"},
                 {"gameinit\\male.txt", "not a face"}},
                true);
    MakeArchive("patch2", {{"gameinit\\unofficial.txt", "x"}, {"gameinit\\a.txt", "patch2"}},
                false);
    // With no scripted answers this just records boxes, and the test later expects that none was
    // shown.
    platform::ScopedDialogScript boxes;
    GlobalInitialization();

    EXPECT_EQ(Read("gameinit\\a.txt"), "patch3");
    // This file is in the lowest patch alone, so it shows that patch3 adds to patch and does not
    // replace it. The capitals show that the lookup ignores case.
    EXPECT_EQ(Read("GAMEINIT\\P.TXT"), "patch");
    EXPECT_EQ(Read("gameinit\\only1.txt"), "data1");
    EXPECT_FALSE(DoesGamePakFileExist("gameinit\\unofficial.txt"));
    EXPECT_FALSE(DoesGamePakFileExist("sounds\\shot.wav")) << "a patch's sounds stay out";
    // A patch's face file is reachable from both the game stack and the face stack.
    EXPECT_TRUE(DoesGamePakFileExist("male7.txt"));
    EXPECT_TRUE(DoesFacePakFileExist("male7.txt"));
    EXPECT_TRUE(DoesFacePakFileExist("femalex.txt"));
    EXPECT_TRUE(DoesFacePakFileExist("male1.txt"));
    // The name begins with "male" but lies in a folder. Faces are taken from the top level of an
    // archive.
    EXPECT_FALSE(DoesFacePakFileExist("gameinit\\male.txt"));
    EXPECT_FALSE(DoesFacePakFileExist("gameinit\\a.txt"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(GameDataDir, ExeDir);
    EXPECT_EQ(ProfilesPath, ExeDir + "UserProfiles\\");
    EXPECT_EQ(InterfSide, 1);
    ASSERT_TRUE(EditorOpt);
    EXPECT_EQ(EditorOpt->LastKey, u"Software\\Mirel\\Editor");
    ASSERT_TRUE(GameOpt);
}

// The end of the run closes the stacks, then the archive module: the used-files log gets the
// bytes read, a line for each archive object nobody closed, and the module's last line.
TEST_F(GlobalInitTest, TheRunsEndLogsTheArchiveModulesEnd) {
    // The run takes place in a child, because it ends the archive module for the whole process.
    // The parent then examines the log file which the child left behind.
    MakeBase();
    MakeArchive("forgotten", {{"seven.bin", "1234567"}});
    // A static can be used by the hook's lambda without a capture.
    static std::string logFolder;
    logFolder = game_;
    EXPECT_EXIT(
        {
            DiagFolderHook = [] { return logFolder; };
            PDebugInit({"kelmfull"});
            UseLogsInFinal = true;
            platform::ScopedDialogScript boxes;
            GlobalInitialization();
            // Left open on purpose: nothing frees it before the end.
            auto* forgotten = new TPak("Forgotten", "", "forgotten");
            Stat_BytesRead = 0;
            (void)forgotten->GetMemAndReadFile("seven.bin");
            CoreModuleFinalization();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The log is named after the machine, as the child found it.
    std::string log;
    // The first part of the log's name depends on the machine, so the file is found by its ending.
    for (const auto& e : fs::directory_iterator(fs::path(game_) / "debug"))
        if (e.path().filename().string().ends_with("_UsedFiles.txt")) {
            std::ifstream f(e.path(), std::ios::binary);
            log.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    // What is counted is what was read from the file: the entry's stored bytes.
    int32_t stored = 0;
    {
        // The stored size may differ from the seven bytes of content, so the expected total is
        // taken from the archive's own entry.
        TPak again("Again", "", "forgotten");
        ASSERT_NE(again.Files.Find("seven.bin"), nullptr);
        stored = again.Files.Find("seven.bin")->Size;
    }
    // The three positions are kept, because the order of the lines is part of the check as well as
    // their presence.
    const size_t total = log.find("Total: " + std::to_string(stored) + " bytes read.\r\n");
    const size_t left = log.find("WARNING: PAK file not closed:forgotten | \\\r\n");
    const size_t end = log.find("PPAK shutdown.\r\n");
    EXPECT_NE(total, std::string::npos) << log;
    EXPECT_NE(left, std::string::npos) << log;
    EXPECT_NE(end, std::string::npos) << log;
    // The order shows that the total is written first, then the archives left open, then the
    // module's last line.
    EXPECT_LT(total, left);
    EXPECT_LT(left, end);
    // The stacks were closed before: they are not reported as left open.
    EXPECT_EQ(log.find("WARNING: PAK file not closed:Data1"), std::string::npos) << log;
}

// Both archives hold "missions\m\map.txt", and b is packed first, so the order of creation cannot
// explain that A wins. From b, the missions, "groundbi" and "interface\loadimgs" entries are
// linked. Its other interface file and its "gameinit\a.txt" are not, so the base game's rules
// cannot be replaced by a map.
TEST_F(GlobalInitTest, CommunityMapsTakeTheFirstByNameAndLinkOnlyMapEntries) {
    MakeBase();
    MakeArchive("CommunityMaps/b", {{"missions\\m\\map.txt", "from b"},
                                    {"missions\\onlyb.txt", "b"},
                                    {"groundbi\\g.txt", "b"},
                                    {"interface\\loadimgs\\img.txt", "b"},
                                    {"interface\\other.txt", "b"},
                                    {"gameinit\\a.txt", "b"}});
    MakeArchive("CommunityMaps/A", {{"missions\\m\\map.txt", "from a"}});
    GlobalInitialization();

    ASSERT_TRUE(CommunityMapPak);
    EXPECT_EQ(Read("missions\\m\\map.txt"), "from a");
    EXPECT_EQ(Read("missions\\onlyb.txt"), "b");
    EXPECT_EQ(Read("groundbi\\g.txt"), "b");
    EXPECT_EQ(Read("interface\\loadimgs\\img.txt"), "b");
    EXPECT_FALSE(DoesGamePakFileExist("interface\\other.txt"));
    EXPECT_EQ(Read("gameinit\\a.txt"), "data5");
    // The names come back sorted, relative to the game folder, with a backslash and without the
    // extension.
    EXPECT_EQ(GetCommunityMapQVPs(game_ + "CommunityMaps"),
              (std::vector<std::string>{"CommunityMaps\\A", "CommunityMaps\\b"}));
}

// Bad and good archives alternate by name: a and c are damaged, b and d are sound. A failure at
// the very first file or between two good ones must not stop the rest from being linked.
TEST_F(GlobalInitTest, DamagedCommunityMapsAreSkippedWithAMessage) {
    MakeBase();
    MakeArchive("CommunityMaps/b", {{"missions\\m\\map.txt", "from b"}});
    MakeArchive("CommunityMaps/d", {{"missions\\d.txt", "from d"}});
    WriteFile("CommunityMaps/a.qvp", "");                    // empty, and first by name
    WriteFile("CommunityMaps/c.qvp", std::string(300, 'x')); // no archive at all
    testing::internal::CaptureStderr();
    GlobalInitialization();
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(CommunityMapPak);
    EXPECT_EQ(Read("missions\\m\\map.txt"), "from b");
    EXPECT_EQ(Read("missions\\d.txt"), "from d");
    EXPECT_NE(said.find("Community map skipped ("), std::string::npos) << said;
    // The check starts at the closing bracket, so the wording of the reason inside the brackets is
    // left open.
    EXPECT_NE(said.find("): CommunityMaps\\a"), std::string::npos) << said;
    EXPECT_NE(said.find("): CommunityMaps\\c"), std::string::npos) << said;
}

// The first part runs without the folder: initialisation creates it, and with no map in it there
// is no community stack.
TEST_F(GlobalInitTest, TheCommunityMapFolderIsMadeAndNamesLeavingItAreRefused) {
    MakeBase();
    GlobalInitialization();
    EXPECT_TRUE(fs::is_directory(fs::path(game_) / "CommunityMaps"));
    EXPECT_FALSE(CommunityMapPak);
    // A backslash is an ordinary character in a file name here, so this is one file inside the
    // folder. Read as a game path, its name would climb out, and the listing must drop it.
    std::ofstream(fs::path(game_) / "CommunityMaps" / "..\\..\\evil.qvp") << "x";
    std::ofstream(fs::path(game_) / "CommunityMaps" / "ok.QVP") << "x";
    std::ofstream(fs::path(game_) / "CommunityMaps" / "notes.txt") << "x";
    // Of the three files just "ok" remains, which also shows that the extension is matched without
    // regard to case.
    EXPECT_EQ(GetCommunityMapQVPs(game_ + "CommunityMaps"),
              std::vector<std::string>{"CommunityMaps\\ok"});
}

// Covers a mod made of an archive, an ini beside its folder and one loose file. Its "a.txt" hides
// the base game's, while files it lacks still come from Data1.
TEST_F(GlobalInitTest, AModOnTheCommandLineIsSearchedFirst) {
    MakeBase();
    MakeArchive("mods/Big/mod", {{"gameinit\\a.txt", "mod"}, {"allowlist.txt", "one\r\ntwo\r\n"}},
                true);
    WriteFile("mods/Big.ini", "[Main]\nMod=The Big Mod\nMod_Ver=2.5\n");
    // This list lies loose beside the mod's archive, unlike the allow list, which is packed
    // inside.
    WriteFile("mods/Big/disallowlist.txt", "bad\n");
    SetParams(std::vector<std::string>{"kelmfull", "MOD", "Big"});
    GlobalInitialization();

    EXPECT_TRUE(UseMod);
    EXPECT_EQ(ModDir, "Big");
    EXPECT_EQ(ModName, "The Big Mod");
    EXPECT_EQ(ModVerS, "2.5");
    EXPECT_EQ(Read("gameinit\\a.txt"), "mod");
    EXPECT_EQ(Read("gameinit\\only1.txt"), "data1");
    // ModCRC is the checksum of the whole archive file, here computed again for comparison. The
    // test for non-zero matters because 0 is what a mod without an archive gets.
    uint32_t crc = 0;
    ASSERT_TRUE(FileCRC32(game_ + "mods/Big/mod.qvp", crc));
    EXPECT_EQ(uint32_t(ModCRC), crc);
    EXPECT_NE(crc, 0u);
    EXPECT_TRUE(OfficialMod);
    ASSERT_TRUE(AllowList);
    // The text ends with a line break, which must not count as a third, empty entry.
    EXPECT_EQ(AllowList->Count(), 2);
    EXPECT_EQ(AllowList->Strings(1), "two");
    ASSERT_TRUE(DisallowList) << "read from the mod's folder when no stack holds it";
    EXPECT_EQ(DisallowList->Strings(0), "bad");
    // No archive holds the "_CB" list, so it stays null.
    EXPECT_FALSE(AllowList_CB);
    EXPECT_EQ(ProfileModDir(), u"Big\\");
}

// A mod may be a bare folder. With no archive there is nothing to checksum or to mark as official,
// so ModCRC is 0 and OfficialMod false. The name is LoadModInfo's default, as there is no ini
// either.
TEST_F(GlobalInitTest, AModFolderWithoutArchiveIsReadAsLooseFiles) {
    MakeBase();
    WriteFile("mods/Loose/gameinit/a.txt", "loose");
    SetParams(std::vector<std::string>{"kelmfull", "mod", "Loose"});
    GlobalInitialization();
    EXPECT_TRUE(UseMod);
    EXPECT_EQ(ModCRC, 0);
    EXPECT_FALSE(OfficialMod);
    EXPECT_EQ(ModName, "Unknown Name");
    EXPECT_EQ(Read("gameinit\\a.txt"), "loose");
}

// A final "mod" has no name after it. SetModDir treats that as playing without a mod and says
// nothing, unlike a name that it refuses.
TEST_F(GlobalInitTest, NoModWhenTheWordIsLast) {
    MakeBase();
    SetParams(std::vector<std::string>{"kelmfull", "mod"});
    testing::internal::CaptureStderr();
    SetModDir();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(UseMod);
    EXPECT_EQ(ModDir, "");
}

// The lists are added to base_ before MakeBase packs it; later changes would not reach the
// archive. An empty file gives a null list, so callers can meet a null pointer even where the file
// exists.
TEST_F(GlobalInitTest, ListsComeFromTheStacksAndEmptyFilesGiveNoList) {
    base_["allowlist_CB.txt"] = "a\r\nb";
    base_["disallowlist_CB.txt"] = "";
    MakeBase();
    GlobalInitialization();
    ASSERT_TRUE(AllowList_CB);
    EXPECT_EQ(AllowList_CB->Count(), 2);
    EXPECT_FALSE(DisallowList_CB);
    EXPECT_FALSE(AllowList) << "without a mod these stay untouched";
}

// The search stops at the first stack that has the file, and just then is emptiness considered. If
// empty files were passed over, the base game's two entries would come back and a mod could not
// switch a list off.
TEST_F(GlobalInitTest, TheFirstStackHoldingAListDecidesEvenWhenItsFileIsEmpty) {
    base_["allowlist_CB.txt"] = "base1\r\nbase2\r\n";
    base_["allowlist.txt"] = "base\r\n";
    base_["disallowlist.txt"] = "base\r\n";
    MakeBase();
    WriteFile("mods/Quiet/allowlist_CB.txt", "");
    WriteFile("mods/Quiet/allowlist.txt", "");
    WriteFile("mods/Quiet/disallowlist.txt", "mine\n");
    SetParams(std::vector<std::string>{"kelmfull", "mod", "Quiet"});
    GlobalInitialization();
    EXPECT_FALSE(AllowList_CB) << "the mod's empty list hides the base game's";
    EXPECT_FALSE(AllowList);
    ASSERT_TRUE(DisallowList);
    EXPECT_EQ(DisallowList->Count(), 1);
    // Had the lists been merged, the count would be 2 and "base" would be among them.
    EXPECT_EQ(DisallowList->Strings(0), "mine");
}

// Both languages are installed, so detection alone cannot settle the result. The file's text is
// trimmed and turned to upper case, "  pol \r\n" to "POL", and then names the signature, the
// speech extension and the videos folder.
TEST_F(GlobalInitTest, LanguageDatWinsOverAnInstalledLanguage) {
    base_["Texts\\#FRA\\Texts.bin"] = TextTable(u"fr");
    base_["Texts\\#POL\\Texts.bin"] = TextTable(u"pl");
    MakeBase();
    WriteFile("language.dat", "  pol \r\n");
    GlobalInitialization();
    EXPECT_EQ(LangSignature, "#POL");
    EXPECT_EQ(LangSignature2, "#POL");
    EXPECT_EQ(LangDirExt, ".POL\\");
    EXPECT_EQ(VideosDir, "Videos.POL\\");
}

// One row of the language table: the inputs from the settings, then the expected results. An empty
// signature stands for English, whose folder extension is a bare backslash.
struct LangCase {
    const char* installed; // texts folder present in the stacks, or ""
    const char* languageDat;
    const char* forceInst;
    const char* forceDubbing;
    std::vector<std::string> params;
    const char* signature;
    const char* signature2;
    const char* dirExt;
    bool jap;
};

// Calls the two language functions directly, with a single archive as the stack. German and
// Italian are installed, and German is the one detected. A language asked for need not be
// installed: "JAP" in the language file gives "#JAP" although the archive has no such folder.
TEST_F(GlobalInitTest, LanguageChoiceTable) {
    MakeArchive("Data1", {{"Texts\\texts.bin", "x"},
                          {"Texts\\#GER\\Texts.bin", "x"},
                          {"Texts\\#ITA\\Texts.bin", "x"}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    const LangCase cases[] = {
        // Detection takes the first code of the fixed order the stacks hold.
        {"", "", "", "", {}, "#GER", "#GER", ".GER\\", false},
        {"", "JAP", "", "", {}, "#JAP", "#JAP", ".JAP\\", true},
        // A forced English keeps the detected language as the second signature.
        {"", "", "ENG", "", {}, "", "#GER", "\\", false},
        {"", "", "eng", "", {}, "", "#GER", "\\", false},
        {"", "", "SPA", "", {}, "#SPA", "#GER", ".SPA\\", false},
        // Dubbing moves speech and videos, not the texts.
        {"", "", "", "GER", {}, "#GER", "#GER", ".GER\\", false},
        {"", "", "ENG", "GER", {}, "", "#GER", ".GER\\", false},
        // Command-line words: a later code of the list wins; #ENG wins over all.
        {"", "", "", "", {"#pol", "#fra"}, "#POL", "#GER", ".POL\\", false},
        {"", "", "", "", {"#JAP"}, "#JAP", "#GER", ".JAP\\", true},
        {"", "", "", "", {"#GER", "#ENG"}, "", "#GER", "\\", false},
    };
    for (const auto& c : cases) {
        // All three settings and the parameters are set again for each row, so no choice carries
        // over.
        DefaultInstLang = c.languageDat;
        ForceInstLang = c.forceInst;
        ForceDubbingLang = c.forceDubbing;
        std::vector<std::string> params{"kelmfull"};
        params.insert(params.end(), c.params.begin(), c.params.end());
        SetParams(params);
        // The order is fixed: the settings and the installed languages are worked out first, then
        // FindLang runs on that result. For the words "#pol" and "#fra" this leaves "#POL" as the
        // first signature and the detected "#GER" as the second.
        FindInstalledLang();
        FindLang();
        // Adds the row's settings to a failure message, as the rows share the same four checks.
        SCOPED_TRACE(std::string(c.languageDat) + "/" + c.forceInst + "/" + c.forceDubbing);
        EXPECT_EQ(LangSignature, c.signature);
        EXPECT_EQ(LangSignature2, c.signature2);
        EXPECT_EQ(LangDirExt, c.dirExt);
        EXPECT_EQ(JapMode, c.jap);
    }
    // English when no language is installed.
    GamePak.reset();
    MakeArchive("Data1", {{"Texts\\texts.bin", "x"}});
    GamePak = std::make_unique<TPak>("GamePak", "", "Data1");
    DefaultInstLang = ForceInstLang = ForceDubbingLang = "";
    SetParams(std::vector<std::string>{"kelmfull"});
    // Called without FindLang, this alone already sets the signature, the extension and the videos
    // folder.
    FindInstalledLang();
    EXPECT_EQ(LangSignature, "");
    EXPECT_EQ(LangDirExt, "\\");
    EXPECT_EQ(VideosDir, "Videos\\");
}

// The base has English texts alone. The signature therefore stays empty, while the dubbing setting
// moves the videos by itself. The test does not load the ini, so this also shows that
// GlobalInitialization reads it.
TEST_F(GlobalInitTest, DubbingLanguageOfKelmIniMovesVideos) {
    MakeBase();
    WriteFile("kelm.ini", "[Main]\nLanguage_Dubbing=GER\n");
    GlobalInitialization();
    EXPECT_EQ(LangSignature, "");
    EXPECT_EQ(LangDirExt, ".GER\\");
    EXPECT_EQ(VideosDir, "Videos.GER\\");
}

// Follows the profile from the registry to the options: the folder name is stored in the common
// tree, and the same name ends the key of GameOpt.
TEST_F(GlobalInitTest, TheStoredProfileBecomesCurrentWithItsOwnOptions) {
    MakeBase();
    GlobalInitialization();
    std::u16string folder = Profile2();
    EXPECT_EQ(folder.size(), 5u);
    EXPECT_EQ(CommonOpt->ReadWideString(u"normal\\profile", u""), folder);
    EXPECT_EQ(GameOpt->LastKey, u"Software\\Mirel\\Kelmfront\\normal\\" + folder);
    // The value is written after initialisation, so PGlobalInit has to be called again to bring it
    // into the variables. Brightness was not stored and keeps its default of 0.
    GameOpt->WriteInt("Gamma", 7);
    PGlobalInit();
    EXPECT_EQ(OptGamma, 7);
    EXPECT_EQ(OptBrightness, 0);
}

// The token "%profile%" must lead to the current profile's folder below "UserProfiles".
TEST_F(GlobalInitTest, ProfileTokenResolvesUnderUserProfiles) {
    MakeBase();
    GlobalInitialization();
    std::string profile = Utf16ToUtf8(Profile());
    // Game paths use backslashes, but WriteFile needs the real separators to create the folders.
    for (char& c : profile)
        if (c == '\\') c = '/';
    WriteFile("UserProfiles/" + profile + "/x", "mine");
    auto stream = QV_FileLoader("%profile%\\x", false);
    ASSERT_TRUE(stream);
    std::string text(size_t(stream->Size()), '\0');
    stream->Read(text.data(), int32_t(text.size()));
    EXPECT_EQ(text, "mine");
}

using GlobalInitDeathTest = GlobalInitTest;

// The start-up runs in strict mode, where any raised error otherwise ends with a crash report.
TEST_F(GlobalInitDeathTest, AMissingBaseArchiveIsFatalAlsoInStrictMode) {
    // Data1 is left out and Data3 is present, so the failure can be tied to one archive name.
    MakeArchive("Data3", {{"male1.txt", "x"}});
    // Strict mode is switched on inside the child, so it does not stay on for later tests.
    EXPECT_EXIT(
        {
            ErrorSystemInit({"kelm"});
            StrictErrorSystem = true;
            GlobalInitialization();
        },
        testing::ExitedWithCode(2), "File not found: .*Data1\\.QVP");
}

// A mod that cannot be had ends the start with code 2 and the reason on standard error: a name
// leaving the game folder, a name too long for a folder, a mod without its folder.
TEST_F(GlobalInitDeathTest, ARefusedModEndsTheStartWithTheReason) {
    // The ini is there without a folder of the same name. It must not be enough to make "x" a mod.
    MakeBase();
    WriteFile("mods/x.ini", "[Main]\nMod=X\n");
    struct Case {
        std::string name, why;
    };
    // Taken from the game folder, the first name would lead out and back in, and it is still
    // refused for stepping outside. Backslashes count as separators, an absolute path is refused
    // too, and the 300 letters go far beyond the limit of 64.
    const Case cases[] = {
        {"../game/mods/x", "its name leaves the game folder"},
        {"..\\..\\x", "its name leaves the game folder"},
        {"/etc", "its name leaves the game folder"},
        {std::string(300, 'm'), "its name is longer than 64 characters"},
        {"Missing", "there is no folder mods/Missing in the game folder"},
        {"x", "there is no folder mods/x in the game folder"},
    };
    for (const Case& c : cases) {
        SetParams(std::vector<std::string>{"kelmfull", "mod", c.name});
        // A plain substring is matched because the message contains brackets and dots, which a
        // regular expression would read as operators.
        EXPECT_EXIT(SetModDir(), testing::ExitedWithCode(2),
                    testing::HasSubstr("Bad start-up value: Mod refused (" + c.why + ")"))
            << c.name;
    }
    // The children share the disk with the parent, so a profile folder made for a refused mod
    // would be found here.
    EXPECT_FALSE(fs::exists(fs::path(game_) / "UserProfiles" / "Missing"));
}

// A damaged archive the start cannot do without ends it with code 2 and the archive's reason,
// never a crash report: the mod's own archive (empty, or not an archive) and "data5".
TEST_F(GlobalInitDeathTest, ADamagedModOrData5EndsTheStartWithTheReason) {
    MakeBase();
    // Two kinds of damage are tried, a file with no bytes and one of 200 bytes that is no archive,
    // since they can fail at different points of the reading.
    for (const std::string& body : {std::string(), std::string(200, 'q')}) {
        WriteFile("mods/Bad/mod.qvp", body);
        SetParams(std::vector<std::string>{"kelmfull", "mod", "Bad"});
        EXPECT_EXIT(
            {
                ErrorSystemInit({"kelm"});
                StrictErrorSystem = true;
                GlobalInitialization();
            },
            testing::ExitedWithCode(2),
            testing::ContainsRegex("Bad start-up value: Mod refused \\(.+\\): Bad"))
            << body.size();
    }
    // The mod word is dropped, so the broken mod left on disk plays no part in the second half.
    SetParams(std::vector<std::string>{"kelmfull"});
    // This overwrites the sound data5 from MakeBase. A damaged data5 ends the start at once, while
    // a missing one brings up a question, as the last test shows.
    WriteFile("data5.qvp", "");
    EXPECT_EXIT(
        {
            ErrorSystemInit({"kelm"});
            StrictErrorSystem = true;
            GlobalInitialization();
        },
        testing::ExitedWithCode(2), testing::HasSubstr("data5"));
}

// The same failure outside strict mode, for both required archives in turn. Data1 is missing
// first.
TEST_F(GlobalInitDeathTest, AMissingBaseArchiveIsFatal) {
    MakeArchive("Data3", {{"male1.txt", "x"}});
    EXPECT_EXIT(GlobalInitialization(), testing::ExitedWithCode(2),
                "File not found: .*Data1\\.QVP");
    // Now the roles are swapped: Data1 is present and Data3 is gone, so the message must name the
    // other archive.
    fs::remove(fs::path(game_) / "Data3.qvp");
    MakeArchive("Data1", base_);
    EXPECT_EXIT(GlobalInitialization(), testing::ExitedWithCode(2),
                "File not found: .*Data3\\.QVP");
}

// data5 is the one base archive whose absence the player may accept: OK starts the game without
// it, Cancel ends the program with code 1 instead of the fatal code 2.
TEST_F(GlobalInitDeathTest, AMissingData5AsksAndCancelEndsTheProgram) {
    MakeArchive("Data1", base_);
    MakeArchive("Data3", {{"male1.txt", "x"}});
    {
        // The scripted answer stands in for the player, so the dialog returns without waiting.
        platform::ScopedDialogScript boxes({platform::IDOK});
        GlobalInitialization();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The text comes from the table packed into Data1, which shows that the texts are already
        // loaded when data5 is looked for.
        EXPECT_EQ(boxes.Boxes()[0].text, "Insert the second disc");
        EXPECT_EQ(boxes.Boxes()[0].caption, "Information");
        // The low four bits of the flags hold the set of buttons; the mask removes the icon and
        // other style bits.
        EXPECT_EQ(boxes.Boxes()[0].flags & 0xF, platform::MB_OKCANCEL);
        EXPECT_EQ(Read("gameinit\\a.txt"), "data1") << "OK goes on without data5";
    }
    // The run above took place in this process, and the child below inherits its state. Everything
    // is therefore closed first, so that the second initialisation starts from nothing.
    GlobalFinalization();
    FreeGamePaks();
    EXPECT_EXIT(
        {
            platform::ScopedDialogScript boxes({platform::IDCANCEL});
            GlobalInitialization();
        },
        testing::ExitedWithCode(1), "Archive not found: data5");
}

} // namespace
} // namespace kelm
