// Masks and listings, the global stack helpers, entry binding and the file loader.
#include "core/archive/active_folders.h"
#include "core/archive/file_loader.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/archive/testing/game_file_hooks.h"
#include "core/archive/tests/pak_test_util.h"
#include "core/text/file_hooks.h"
#include "core/text/string_list.h"
#include "core/text/text_file.h"
#include "core/text/wide_string.h"
#include "platform/path.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm {

// The test's stand-in for the pictures subsystem's bitmap.
class TBitmap {
public:
    // The loading lambda in BitmapsGetTheEntryBytes fills this, so an unchanged value after a
    // lookup that finds nothing shows that the bitmap was left alone.
    std::string Loaded;
};

namespace {

using test::ArchiveComposer;
using test::Bytes;
using test::Text;

// Drains the stream from its current position and does not take ownership. A null stream gives
// "<nil>" while an empty one gives "", so the two outcomes stay apart in the comparisons below.
std::string StreamText(TStream* s) {
    if (!s) return "<nil>";
    std::string out;
    char buf[256];
    for (int32_t n; (n = s->Read(buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    return out;
}

TEST(PakMask, MatchesAsTheMaskRulesSay) {
    struct Case {
        const char* masks;
        const char* name;
        bool match;
    };
    // Matching ignores letter case. In "*.TXT" the piece ".TXT" is found at index 1 of
    // "A.TXT.TXT", which leaves the second ".TXT" over, and a mask must use up the whole name. The
    // closing star of "a*b*" is what takes the rest, "YcZ", of "aX.bYcZ".
    for (Case c : std::initializer_list<Case>{
             {"*.TXT", "a.txt", true},
             {"*.TXT", "A.TXT.TXT", false}, // the piece is taken at its first occurrence
             {"*.*", "README", true},       // the point appended to names without one
             {"*.*", "x.y", true},
             {"*.wav;*.ogg", "song.OGG", true},
             {"*.wav;*.ogg", "song.mp3", false},
             {"", "a.txt", false},
             {"a*b*c", "aX.bYc", true},
             {"a*b*c", "aXbYc", false}, // "AXBYC." is not used up
             {"a*b*c", "aX.bYcZ", false},
             {"a*b*", "aX.bYcZ", true},
             {"abc", "ab", false},
             {"M?P.*", "map.bin", true}}) {
        TMaska m(c.masks);
        EXPECT_EQ(m.Vyhovuje(c.name), c.match) << c.masks << " / " << c.name;
    }
    // One letter, a question mark and one letter: any three-letter text with those outer
    // letters, no four-letter one.
    EXPECT_TRUE(TMaska::MatchOne("A?B", "AXB"));
    // The question mark takes the point like an ordinary character, but it needs exactly one: "AB"
    // has none for it and "AXXB" has one too many.
    EXPECT_TRUE(TMaska::MatchOne("A?B", "A.B"));
    EXPECT_FALSE(TMaska::MatchOne("A?B", "AXXB"));
    EXPECT_FALSE(TMaska::MatchOne("A?B", "AB"));
    EXPECT_FALSE(TMaska::MatchOne("A?B", "CXB"));
    // Going through Vyhovuje, "axb" is matched without regard to case and gets a point appended,
    // so ".*" finds its point and the star takes an empty rest.
    EXPECT_TRUE(TMaska("A?B.*").Vyhovuje("axb"));
}

TEST(PakMask, AllowAndDisallowLists) {
    TStringList allow, disallow;
    allow.Add("Keep.txt");
    disallow.Add("keep.TXT");
    disallow.Add("drop.txt");
    // A true result means the name is to be left out. Being on the allow list wins over being on
    // the disallow list. With an allow list present, a name on neither list is left out too; with
    // a null allow list only the disallow list counts.
    EXPECT_FALSE(DisallowName("KEEP.txt", &allow, &disallow));
    EXPECT_TRUE(DisallowName("other.txt", &allow, &disallow));
    EXPECT_TRUE(DisallowName("Drop.txt", nullptr, &disallow));
    EXPECT_FALSE(DisallowName("other.txt", nullptr, &disallow));
    EXPECT_FALSE(DisallowName("any", nullptr, nullptr));
}

// The stacks, the active mod, the language signatures and the hooks are globals, so the fixture
// clears them on both sides of a test. Otherwise one test's mod would change what the next one
// reads.
class StackTest : public ::testing::Test {
protected:
    // The game folder has to be set before an archive object is made, because Make passes a bare
    // name and the archive is looked up there. The slash at the end lets the tests append names
    // directly. The loader is bound anew for each test since TearDown resets the file hooks.
    void SetUp() override {
        dir_ = test::FreshFolder().string() + "/";
        SetExeDir(dir_);
        ClearActiveFolders();
        FreeGamePaks();
        kelm::test::BindFileLoader();
    }
    void TearDown() override {
        FreeGamePaks();
        ClearActiveFolders();
        ResetGameFileHooks();
        LangSignature.clear();
        LangSignature2.clear();
        BitmapLoadFromStream = nullptr;
    }
    static void ClearActiveFolders() {
        UseMod = false;
        ModDir.clear();
        RealProfile.clear();
    }
    // The file must be on disk before the object is constructed, as the constructor opens it. The
    // same word serves as the object's name and as the archive's name without its extension.
    // Taking the composer by value leaves the caller's own copy unchanged.
    std::unique_ptr<TPak> Make(const std::string& name, ArchiveComposer a) {
        test::WriteFile(dir_ + name + ".QVP", a.Build());
        return std::make_unique<TPak>(name, "", name);
    }
    std::string dir_;
};

TEST_F(StackTest, ModThenMapsThenGame) {
    ArchiveComposer game, maps, mod;
    // Three names cover three cases: a.txt is in the game and the mod, b.txt in the game and the
    // community maps, and c.txt has content in the game but is empty in the mod.
    game.Add("data\\a.txt", "game a").Add("data\\b.txt", "game b").Add("data\\c.txt", "game c");
    maps.Add("data\\b.txt", "maps b");
    mod.Add("DATA\\A.TXT", "mod a").Add("data\\c.txt", "", CT_None);
    GamePak = Make("game", game);
    CommunityMapPak = Make("maps", maps);
    GamePak_Dir = Make("mod", mod);

    UseMod = false; // the mod is only asked while a mod is active
    EXPECT_EQ(Text(GamePakGetMemAndReadFile("data\\a.txt")), "game a");
    UseMod = true;
    EXPECT_EQ(Text(GamePakGetMemAndReadFile("data\\a.txt")), "mod a");
    EXPECT_EQ(Text(GamePakGetMemAndReadFile("data\\b.txt")), "maps b");
    // Empty in the mod: read from the next stack holding it with content.
    int32_t size = -7;
    EXPECT_EQ(Text(GamePakGetMemAndReadFile_RS("data\\c.txt", size)), "game c");
    // "game c" has six bytes. The start value of -7 shows that the call really wrote the size, and
    // the lookup of "none" below shows that a miss writes 0 instead of leaving the old 6.
    EXPECT_EQ(size, 6);
    EXPECT_TRUE(DoesGamePakFileExist("Data\\C.txt"));
    EXPECT_TRUE(DoesGamePakFileExist("data\\a.txt", true));
    EXPECT_FALSE(DoesGamePakFileExist("data\\none.txt"));
    EXPECT_EQ(GamePakGetMemAndReadFile_RS("none", size), std::nullopt);
    EXPECT_EQ(size, 0);
    // OnlyMod leaves the game out.
    GamePak_Dir.reset();
    // The community maps still count when the game is left out: a.txt is now held by the game
    // alone and is not found, while b.txt is also in the maps archive and is.
    EXPECT_FALSE(DoesGamePakFileExist("data\\a.txt", true));
    EXPECT_TRUE(DoesGamePakFileExist("data\\b.txt", true));
}

TEST_F(StackTest, ListingMergesTheStacks) {
    ArchiveComposer game, mod;
    game.Add("maps\\one.map", std::string(100, 'g'))
        .Add("maps\\two.map", "g2")
        .Add("maps\\readme.txt", "r")
        .Add("maps\\sub\\deep.map", "d")
        .Add("other\\x.map", "x");
    mod.Add("Maps\\One.map", "m1");
    // A time of its own on the mod's entry lets the merged listing show which archive the record
    // came from.
    mod.Entries.back().Time = 0x11112222;
    GamePak = Make("game", game);
    GamePak_Dir = Make("mod", mod);
    UseMod = true;
    std::unique_ptr<TFileList> list;
    // The second argument is the mask for files and the third the mask for folders. readme.txt
    // fails "*.map", deep.map appears only through its folder "sub", and other\x.map lies outside
    // the folder asked for. That leaves two files and, after them, one folder.
    GamePakMakeDirList("maps", "*.map", "*", nullptr, nullptr, list);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetItem(0).Name, "One.map");
    // The listed size of an archive entry is that of its stored, here compressed, body and not the
    // two bytes of "m1". The mod's record takes over the name's spelling, size and time, so the
    // game's One.map does not appear a second time.
    EXPECT_EQ(list->GetItem(0).Size, int32_t(test::StoreBody(Bytes("m1"), CT_ZLIB).size()));
    EXPECT_EQ(list->GetItem(0).Time, 0x11112222u);
    EXPECT_EQ(list->GetItem(1).Name, "two.map");
    EXPECT_EQ(list->GetItem(2).Name, "sub");
    EXPECT_EQ(list->GetItem(2).Size, 0);

    TStringList disallow;
    disallow.Add("two.map");
    // The fourth argument is the disallow list and the fifth the allow list, the reverse of
    // DisallowName's order. The empty folder mask drops "sub" and the list is started afresh, so
    // One.map and readme.txt are what remains.
    GamePakMakeDirList("MAPS\\", "*.*", "", &disallow, nullptr, list);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ(list->GetItem(1).Name, "readme.txt");
}

TEST_F(StackTest, ModFolderFilesReplaceArchiveEntriesInListings) {
    platform::CreateDirectories(dir_ + "mods/m/maps");
    test::WriteFile(dir_ + "mods/m/maps/one.map", Bytes("disk version"));
    test::WriteFile(dir_ + "mods/m/maps/new.map", Bytes("n"));
    test::WriteFile(
        dir_ + "linked.QVP",
        ArchiveComposer().Add("maps\\one.map", "archived").Add("maps\\z.map", "z").Build());
    GamePak_Dir = std::make_unique<TPak>("GamePak_Dir", "mods\\m\\", "");
    ASSERT_TRUE(GamePak_Dir->AddPakFile("linked", false));
    UseMod = true;
    std::unique_ptr<TFileList> list;
    GamePakMakeDirList("maps", "*.map", "", nullptr, nullptr, list);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetItem(0).Name, "one.map");
    // This is the length of "disk version", so the loose file's record has replaced the archived
    // one, whose body is "archived". It keeps the first place, while new.map, which no archive
    // holds, comes after the archive names.
    EXPECT_EQ(list->GetItem(0).Size, 12);
    EXPECT_EQ(list->GetItem(1).Name, "z.map");
    EXPECT_EQ(list->GetItem(2).Name, "new.map");
    // A folder object lists nothing outside its folder.
    GamePak_Dir->MakeDirList("..\\..", "*.*", "*", list, true, nullptr, nullptr);
    // The list held three items before this call. Zero shows both that create started a new list
    // and that climbing out of the folder yielded nothing, although the game folder two levels up
    // has files in it.
    EXPECT_EQ(list->Count(), 0);
}

TEST_F(StackTest, DiskListings) {
    platform::CreateDirectories(dir_ + "list/Sub");
    platform::CreateDirectories(dir_ + "list/other");
    test::WriteFile(dir_ + "list/b.txt", Bytes("bb"));
    test::WriteFile(dir_ + "list/a.TXT", Bytes("a"));
    test::WriteFile(dir_ + "list/c.bin", Bytes("c"));
    // The name is given as UTF-8 bytes. The wide listing at the end of the test must give the same
    // name in UTF-16.
    test::WriteFile(dir_ + "list/\xc5\xbelu\xc5\xa5.txt", Bytes("u"));
    std::unique_ptr<TFileList> list;
    // The folder is found although its letter case differs on disk. "s*" lets Sub through and
    // leaves out "other", and "*.txt" leaves out c.bin, so one folder and three files are listed.
    MakeDirList(dir_ + "LIST", "*.txt", "s*", list, true, nullptr, nullptr);
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->GetItem(0).Name, "Sub"); // folders first
    EXPECT_EQ(list->GetItem(1).Name, "a.TXT");
    EXPECT_EQ(list->GetItem(2).Name, "b.txt");
    EXPECT_EQ(list->GetItem(2).Size, 2);
    EXPECT_NE(list->GetItem(2).Time, 0u);
    // Without create the list grows; an empty mask lists nothing of its kind.
    MakeDirList(dir_ + "list", "*.bin", "", list, false, nullptr, nullptr);
    EXPECT_EQ(list->Count(), 5);
    EXPECT_TRUE(FileInFileListExists("C.BIN", list.get()));
    std::unique_ptr<TFileListW> wide;
    WideMakeDirList(u"", "*.txt", "", wide, true, nullptr, nullptr);
    // An empty folder name, as in the call before, has to be tolerated. This call creates the list
    // again, so the three items counted below come from here alone: the .txt files, with no
    // folders because the folder mask is empty.
    WideMakeDirList(Utf8ToUtf16(dir_ + "list"), "*.txt", "", wide, true, nullptr, nullptr);
    ASSERT_EQ(wide->Count(), 3);
    EXPECT_EQ(wide->GetItem(2).Name, u"\u017elu\u0165.txt");
}

TEST_F(StackTest, LocalizedNames) {
    ArchiveComposer game, mod;
    game.Add("texts\\#GER\\a.wri", "de a").Add("texts\\a.wri", "en a").Add("texts\\b.wri", "en b");
    mod.Add("texts\\#GER\\b.wri", "mod de b");
    GamePak = Make("game", game);
    GamePak_Dir = Make("mod", mod);
    UseMod = true;
    LangSignature = LangSignature2 = "#GER";
    // a.wri has its German version in the game and b.wri in the mod, so the language folder is
    // looked for through the stacks together. c.wri exists nowhere and its name comes back
    // unchanged.
    EXPECT_EQ(GamePakLocalize("texts\\a.wri"), "texts\\#GER\\a.wri");
    EXPECT_EQ(GamePakLocalize("texts\\b.wri"), "texts\\#GER\\b.wri");
    EXPECT_EQ(GamePakLocalize("texts\\c.wri"), "texts\\c.wri");
    // The loader localises ".wri" files even without the switch, unless told not to.
    EXPECT_EQ(StreamText(QV_FileLoader("texts\\a.wri", false).get()), "de a");
    // The last argument switches localising off, which is how the plain file stays reachable while
    // a language is set.
    EXPECT_EQ(StreamText(QV_FileLoader_Internal("texts\\a.wri", false, false, true).get()), "en a");
    EXPECT_EQ(StreamText(QV_FileLoader("TEXTS/B.WRI", false).get()), "mod de b");
    LangSignature = "#ENG";
    LangSignature2.clear();
    // No archive has a #ENG folder, so the plain name is the answer even though a language is set.
    EXPECT_EQ(GamePakLocalize("texts\\a.wri"), "texts\\a.wri");
}

TEST_F(StackTest, FileLoaderTokensAndFallBack) {
    ArchiveComposer game, sound;
    game.Add("UserProfiles\\normal\\Player\\save.txt", "profile file")
        .Add("missions\\m1\\m.txt", "mission")
        .Add("interface\\x.lua", "lua");
    sound.Add("sfx\\boom.wav", "not really a wav", CT_None);
    GamePak = Make("game", game);
    SoundPak = Make("sound", sound);
    RealProfile = u"Player";
    // The token stands for three parts: UserProfiles, then the group "normal" while no mod is
    // active, then the name in RealProfile. With a mod active, ModDir takes the place of "normal".
    EXPECT_EQ(ExpandLoaderName("%profile%\\save.txt"), "UserProfiles\\normal\\Player\\save.txt");
    // A mod's profiles are a group of their own.
    UseMod = true;
    ModDir = "M";
    EXPECT_EQ(ExpandLoaderName("%PROFILE%\\save.txt"), "UserProfiles\\M\\Player\\save.txt");
    // The mod has to be switched off again before reading, because the archive holds the profile
    // file under "normal" and not under "M".
    UseMod = false;
    EXPECT_EQ(StreamText(QV_FileLoader("%profile%\\save.txt", false).get()), "profile file");
    EXPECT_EQ(StreamText(QV_FileLoader("%MISSIONS%\\m1\\m.txt", false).get()), "mission");
    // %qv% stands for the game folder itself, and the doubled slash counts as one separator. In
    // the next case a leading slash is taken as relative to the game folder and not as the root of
    // the disk.
    EXPECT_EQ(StreamText(QV_FileLoader("%qv%\\interface//x.lua", false).get()), "lua");
    EXPECT_EQ(StreamText(QV_FileLoader("/interface/x.lua", false).get()), "lua");
    EXPECT_EQ(StreamText(QV_FileLoader("sfx\\boom.wav", false).get()), "not really a wav");
    // Loose files of the game folder, and nothing outside it.
    test::WriteFile(dir_ + "Loose.txt", Bytes("loose"));
    // The file lies in the parent of the fresh folder, which other runs may share, so the process
    // id keeps their names apart. It really exists, so a null result for it comes from the refusal
    // and not from a missing file.
    const std::string outside = dir_ + "../kelm_outside_" + std::to_string(::getpid()) + ".txt";
    test::WriteFile(outside, Bytes("secret"));
    EXPECT_EQ(StreamText(QV_FileLoader("loose.TXT", false).get()), "loose");
    EXPECT_EQ(QV_FileLoader("..\\" + outside.substr(outside.rfind('/') + 1), false), nullptr);
    EXPECT_EQ(
        QV_FileLoader("%profile%\\..\\..\\..\\" + outside.substr(outside.rfind('/') + 1), false),
        nullptr);
    EXPECT_EQ(QV_FileLoader(outside, false), nullptr);
    // It was written outside the test's own folder, so it is removed by hand.
    std::remove(outside.c_str());
    EXPECT_EQ(QV_FileLoader("none.txt", false), nullptr);
    // The GUI's hook is the loader now.
    EXPECT_EQ(StreamText(CustomFileLoader("interface\\x.lua", false).get()), "lua");
    std::string name = "loose.txt";
    EXPECT_TRUE(QV_CustomSystemFileExists(name, false));
    // The name is an in and out argument: on success it becomes the full path with the letter case
    // used on disk, here "Loose.txt" for "loose.txt".
    EXPECT_EQ(name, dir_ + "Loose.txt");
    name = "../x";
    EXPECT_FALSE(QV_CustomSystemFileExists(name, false));
    auto data = GetFileData("interface\\x.lua");
    ASSERT_TRUE(data);
    // The data is handed over wound back to its start, so a caller can read at once without
    // seeking.
    EXPECT_EQ(data->Position(), 0);
}

TEST_F(StackTest, OnlyVanillaReadsTheGameArchivesAlone) {
    ArchiveComposer game, mod, sound, modSound;
    game.Add("data\\both.txt", "game").Add("data\\empty.txt", "", CT_None);
    mod.Add("data\\both.txt", "mod").Add("data\\modonly.txt", "mod only");
    sound.Add("sfx\\a.raw", "game sound", CT_None);
    modSound.Add("sfx\\modonly.raw", "mod sound", CT_None);
    GamePak = Make("game", game);
    GamePak_Dir = Make("mod", mod);
    SoundPak = Make("sound", sound);
    SoundPak_Dir = Make("modsound", modSound);
    UseMod = true;
    struct Case {
        const char* name;
        const char* vanilla; // nullptr: no stream at all
        const char* stacked;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"data\\both.txt", "game", "mod"},
             {"data\\modonly.txt", nullptr, "mod only"},
             {"data\\empty.txt", "", ""}, // an empty file is still a file
             {"sfx\\a.raw", "game sound", "game sound"},
             {"sfx\\modonly.raw", nullptr, "mod sound"},
         }) {
        // The third argument asks for the game's own archives alone. UseMod stays true throughout,
        // so it is this argument and not the global that keeps the mod's entries out.
        auto vanilla = QV_FileLoader_Internal(c.name, false, true, false);
        // The null case is checked apart because an empty file must give a stream, not null:
        // data\empty.txt expects "", while data\modonly.txt expects no stream.
        if (c.vanilla) {
            EXPECT_EQ(StreamText(vanilla.get()), c.vanilla) << c.name;
        } else {
            EXPECT_EQ(vanilla, nullptr) << c.name;
        }
        // The ordinary loader is asked right after the vanilla one with the same globals, which
        // also shows that the vanilla read left the stacks as they were.
        EXPECT_EQ(StreamText(QV_FileLoader(c.name, false).get()), c.stacked) << c.name;
    }
}

TEST_F(StackTest, FilesAreWrittenWhereTheStackKeepsThemElseInTheGameFolder) {
    platform::CreateDirectories(dir_ + "mods/m/saves");
    test::WriteFile(dir_ + "mods/m/saves/old.sav", Bytes("old"));
    GamePak = Make("game", ArchiveComposer().Add("data\\rules.txt", "r"));
    GamePak_Dir = std::make_unique<TPak>("GamePak_Dir", "mods\\m\\", "");
    UseMod = true;
    // A file of the mod folder is written there; anything else below the game folder, never
    // below whatever folder the program was started from.
    EXPECT_EQ(platform::ResolvePath(GameFileHooks.AbsoluteName("saves\\old.sav")),
              dir_ + "mods/m/saves/old.sav");
    EXPECT_EQ(GameFileHooks.AbsoluteName("saves\\new.sav"), dir_ + "saves/new.sav");
    // rules.txt is held by an archive, not as a loose file, so the path given for writing is that
    // of a loose file below the game folder. Absolute names, as in the next check, pass through
    // unchanged.
    EXPECT_EQ(GameFileHooks.AbsoluteName("data\\rules.txt"), dir_ + "data/rules.txt");
    EXPECT_EQ(GameFileHooks.AbsoluteName(dir_ + "x.sav"), dir_ + "x.sav");
}

TEST_F(StackTest, TextFilesBoundToEntries) {
    ArchiveComposer game;
    game.Add("data\\rules.txt", "line one\r\nline two\r\n").Add("data\\empty.txt", "", CT_None);
    GamePak = Make("game", game);
    TTextFile txt;
    GamePakAssignTextFile(txt, "DATA\\Rules.TXT");
    ASSERT_TRUE(txt.IsAssigned());
    // Assigning already takes the entry into use, before Reset, and it stays so until Close. An
    // entry in use keeps its archive from being unlinked.
    EXPECT_EQ(GamePak->ActivePPI.size(), 1u);
    txt.Reset();
    std::string got;
    while (!txt.Eof())
        got.push_back(char(txt.ReadChar()));
    EXPECT_EQ(got, "line one\r\nline two\r\n");
    txt.Close();
    EXPECT_TRUE(GamePak->ActivePPI.empty());

    TTextFile missing;
    GamePakAssignTextFile(missing, "data\\none.txt");
    // A miss is reported by leaving the file unassigned and not by an exception, so callers have
    // to ask IsAssigned before Reset.
    EXPECT_FALSE(missing.IsAssigned());
    TTextFile empty;
    GamePakAssignTextFile(empty, "data\\empty.txt");
    // An empty entry does get assigned and is at its end straight after Reset, unlike a missing
    // one.
    EXPECT_TRUE(empty.IsAssigned());
    empty.Reset();
    EXPECT_TRUE(empty.Eof());
    empty.Close();
    EXPECT_TRUE(GamePak->ActivePPI.empty());
    // The hooks of the text readers reach the stacks.
    EXPECT_TRUE(GameFileHooks.Exists("data\\rules.txt"));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(GameFileHooks.ReadFile("data\\rules.txt", true, bytes));
    // Both lines have eight characters and a two-byte line end, which makes 2 * 10 = 20, so the
    // hook hands over the line ends unchanged.
    EXPECT_EQ(bytes.size(), 20u);
}

TEST_F(StackTest, BitmapsGetTheEntryBytes) {
    GamePak = Make("game", ArchiveComposer().Add("pics\\a.bmp", "BMbytes"));
    TBitmap bmp;
    // The archive code gets at the bitmap type only through this hook, so the test can use a
    // bitmap that simply keeps the bytes. TearDown sets the hook back to null.
    BitmapLoadFromStream = [](TBitmap& b, TStream& s) { b.Loaded = StreamText(&s); };
    GamePakLoadBitmap(bmp, "pics\\A.BMP");
    EXPECT_EQ(bmp.Loaded, "BMbytes");
    EXPECT_TRUE(GamePak->ActivePPI.empty());
    GamePakLoadBitmap(bmp, "pics\\none.bmp"); // untouched
    EXPECT_EQ(bmp.Loaded, "BMbytes");
    try {
        // The archive object's own method throws for a missing entry, where the global helper
        // above returns quietly. Code that moves from one to the other has to handle that
        // difference.
        GamePak->LoadBitmap(bmp, "pics\\none.bmp");
        FAIL();
    } catch (const EPakException& e) {
        EXPECT_STREQ(e.what(), "Cannot load bitmap pics\\none.bmp");
    }
}

} // namespace
} // namespace kelm
