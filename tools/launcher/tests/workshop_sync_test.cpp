// Workshop synchronisation through the stand-in Steam wrapper: the texts the scripts receive,
// downloads, copies and their progress, the items left alone because workshop.ini knows them,
// and that an item's files only ever reach its own mod's place in the game folder.
#include "core/text/ini_file.h"
#include "tools/launcher/launcher_lua.h"
#include "tools/launcher/launcher_programs.h"
#include "tools/launcher/steam_tool.h"
#include "tools/launcher/tests/launcher_fixture.h"
#include "tools/launcher/workshop_sync.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace kelm::test {
namespace {

namespace fs = std::filesystem;

// The one text WorkshopDoSync runs before it looks for the wrapper, so it stands first in ran_
// even when there is nothing to synchronise. Tests compare it whole: a change to that text in
// workshop_sync.cpp has to be made here too.
const char* const kLoadingText =
    "FROMDLL_COPY_END();FROMDLL_JOBENABLE(false);FROMDLL_MONITORENABLE(false);"
    "FROMDLL_WSPROGRESS({progress=0,count=0,mod=\"\",modid=0});"
    "FROMDLL_WSSTATE(\"Loading Workshop\")";

class WorkshopTest : public LauncherFolder {
protected:
    // The base class runs first because items_ is derived from its dir_. An empty list.txt is left
    // behind, so a test that adds no item gets a wrapper that starts and reports 0 subscribed
    // items.
    void SetUp() override {
        LauncherFolder::SetUp();
        items_ = dir_.string() + "_items";
        fs::remove_all(items_);
        fs::create_directories(items_);
        setenv("KELM_TEST_WORKSHOP", (items_ + "/list.txt").c_str(), 1);
        setenv("KELM_TEST_STEAM_RECORD", (items_ + "/record.txt").c_str(), 1);
        setenv("KELM_TEST_STEAM_INIT", "1", 1);
        std::ofstream(items_ + "/list.txt").close();
    }
    // The wrapper is stopped while its variables and files still exist. KELM_TEST_QUERY_SILENT is
    // set by a single test but cleared here for all, so it cannot leak into the next one.
    void TearDown() override {
        SteamToolStop();
        for (const char* v : {"KELM_TEST_WORKSHOP", "KELM_TEST_STEAM_RECORD",
                              "KELM_TEST_STEAM_INIT", "KELM_TEST_QUERY_SILENT"})
            unsetenv(v);
        fs::remove_all(items_);
        LauncherFolder::TearDown();
    }
    // The wrapper is put in by each test itself, so that a test can leave it out and see the start
    // fail.
    void AddWrapper() const {
        fs::copy_file(KELM_TEST_STEAM_WRAPPER, dir_ / kSteamWrapperFile);
        Write(kSteamApiFile, "");
    }
    // An item of the stand-in's list whose install folder holds the files.
    std::string AddItem(uint64_t id, uint32_t state, uint64_t size, uint32_t time,
                        const std::string& title,
                        const std::vector<std::pair<std::string, std::string>>& files) const {
        // The id names the folder, so adding an id twice would mix the files of both items and
        // list the id twice.
        const std::string folder = items_ + "/" + std::to_string(id);
        fs::create_directories(folder);
        for (const auto& [name, bytes] : files) {
            fs::create_directories(fs::path(folder + "/" + name).parent_path());
            std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        }
        std::ofstream(items_ + "/list.txt", std::ios::app)
            << id << '\t' << state << '\t' << size << '\t' << time << '\t' << folder << '\t'
            << title << '\n';
        return folder;
    }
    // A whole synchronisation as the scripts drive it: the start, then job steps (with a
    // monitor step beside each) while they report work.
    void Sync(bool launchAfter) {
        // Each run starts with an empty ran_, so the counts in a test belong to its latest
        // synchronisation only.
        ran_.clear();
        WorkshopDoSync(launchAfter);
        // A start that finds no wrapper or no items has already finished inside WorkshopDoSync and
        // never enables the job, so there are no steps to drive.
        if (!Ran("FROMDLL_JOBENABLE(true);")) return;
        // The bound turns a synchronisation that never ends into a failure instead of a hanging
        // test.
        for (int step = 0; step < 100; ++step) {
            // The monitor goes before the job step because the job step runs the callbacks that
            // advance a download. In this order a download of three rounds shows 0, 100 and 200 of
            // 300; the other way round the 0 would never be seen.
            WorkshopMonitorStep();
            if (!WorkshopJobStep()) return;
        }
        ADD_FAILURE() << "the synchronisation did not end";
    }
    bool Ran(const std::string& text) const {
        return std::find(ran_.begin(), ran_.end(), text) != ran_.end();
    }
    // Compares beginnings only, for texts whose tail holds figures or an error message that the
    // test does not spell out.
    size_t CountRan(const std::string& prefix) const {
        return size_t(std::count_if(ran_.begin(), ran_.end(), [&](const std::string& t) {
            return t.compare(0, prefix.size(), prefix) == 0;
        }));
    }
    // The record is appended to and Sync does not clear it, so it covers all synchronisations of
    // the test so far.
    std::string Recorded() const {
        std::ifstream in(items_ + "/record.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string items_;
};

// Division stops as soon as the value is below 1024 and rounding comes after, which is why 1048575
// bytes, 1023.999 KiB, read "1024 KiB" and not "1 MiB". UINT64_MAX becomes 2^64 as a double,
// exactly 16 EiB.
TEST(WorkshopSizes, BytesInTheLargestUnitBelow1024) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1 KiB"},
        {1536, "2 KiB"}, // halves go to the even number
        {2560, "2 KiB"},
        {3584, "4 KiB"},
        {1048575, "1024 KiB"},
        {1048576, "1 MiB"},
        {uint64_t(5) << 40, "5 TiB"},
        {UINT64_MAX, "16 EiB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(FormatSize(bytes), text) << bytes;
}

// An accepted path differs from its source only in the first part, which becomes "mods"; "Demo"
// keeps its capital. The refused rows cover programs and libraries in any case, loose files that
// are not a mod's .ini, places outside Mods, and names that are empty, too long, dots, or contain
// a separator or control character.
TEST(WorkshopNames, OnlyTheModsOwnPlaceIsWritten) {
    using Path = std::vector<std::string>;
    const std::pair<Path, std::optional<Path>> cases[] = {
        {{"Mods", "demo.ini"}, Path{"mods", "demo.ini"}},
        {{"mods", "demo", "a.txt"}, Path{"mods", "demo", "a.txt"}},
        {{"MODS", "Demo", "lua", "start.lua"}, Path{"mods", "Demo", "lua", "start.lua"}},
        {{"Mods", "demo", "x.EXE"}, std::nullopt},
        {{"Mods", "demo", "y.Dll"}, std::nullopt},
        {{"Mods", "readme.txt"}, std::nullopt},
        {{"Mods", ".ini"}, std::nullopt},
        {{"Mods", "..ini"}, std::nullopt}, // the mod "." is no name
        {{"kelm.ini"}, std::nullopt},
        {{"lua", "start.lua"}, std::nullopt},
        {{"qvldata", "lua", "start.lua"}, std::nullopt},
        {{"Mods", "..", "kelm.ini"}, std::nullopt},
        {{"Mods", "demo", "..", "..", "kelm.ini"}, std::nullopt},
        {{"Mods", ".", "x"}, std::nullopt},
        {{"Mods", "demo", "a\\..\\..\\kelm.ini"}, std::nullopt},
        {{"Mods", "demo", "a/b"}, std::nullopt},
        {{"Mods", "demo", "line\nbreak"}, std::nullopt},
        {{"Mods", "demo", ""}, std::nullopt},
        {{"Mods", "demo", std::string(256, 'a')}, std::nullopt},
    };
    for (const auto& [path, target] : cases) {
        std::string shown;
        // Joined with bars so that a failing row shows where each part ends, which matters for
        // parts that contain a slash themselves.
        for (const std::string& c : path)
            shown += c + "|";
        EXPECT_EQ(WorkshopTarget(path), target) << shown;
    }
}

// Names() has to keep the order of registration: the three functions of AddWorkshopFunctions come
// first and in that order, then KELM_VERSION.
TEST_F(WorkshopTest, TheLibraryListsItsFunctionsFirst) {
    LauncherLibraryStart(Dir());
    const std::vector<std::string>& names = LuaFuncRegistry().Names();
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"DLL_SYNC_JOBTIMER", "DLL_SYNC_MONITORTIMER",
                                        "DLL_SYNC_DOWORKSHOP", "KELM_VERSION"}));
    LauncherLibraryStop();
    Launcher.LauncherDir = Dir();
}

TEST_F(WorkshopTest, DownloadsCopiesAndEndsForTheScripts) {
    AddWrapper();
    AddRecorder(kGameProgram);
    // State 5, installed without a pending update, is ready at once and is copied in the first job
    // step. The next item also has the update flag and must be downloaded first.
    AddItem(111, ItemSubscribed | ItemInstalled, 4096, 1700000000, "First \"mod\"",
            {{"Mods/first.ini", "[Main]\nMod=First\n"},
             {"Mods/first/a.txt", "alpha"},
             {"Mods/first/sub/b.txt", "beta"}});
    AddItem(222, ItemSubscribed | ItemInstalled | ItemNeedsUpdate, 10, 20, "Second",
            {{"Mods/second.ini", "[Main]\nMod=Second\n"}, {"Mods/second/c.txt", "gamma"}});
    Sync(false);

    EXPECT_EQ(ran_.front(), kLoadingText);
    EXPECT_TRUE(Ran("FROMDLL_JOBENABLE(true);"));
    // The title's double quotes reach the script as single quotes.
    EXPECT_TRUE(Ran("FROMDLL_WSPROGRESS({progress=0,count=2,mod=\"First 'mod'\",modid=111});"));
    // Progress counts finished items, so it is already 1 of 2 while the second one is in hand.
    EXPECT_TRUE(Ran("FROMDLL_WSPROGRESS({progress=1,count=2,mod=\"Second\",modid=222});"));
    EXPECT_TRUE(Ran("FROMDLL_WSSTATE(\"copying\");"));
    EXPECT_TRUE(Ran("FROMDLL_WSSTATE(\"Subscribed,Installed,NeedsUpdate\");"));
    EXPECT_EQ(Recorded(), "DownloadItem 222 high\n");
    // The monitor starts when the download is accepted, and the monitor step before the next
    // callbacks reads 0 of 300.
    EXPECT_TRUE(Ran("FROMDLL_MONITORENABLE(true);"));
    EXPECT_TRUE(Ran("FROMDLL_MONITORINFO({count=300,progress=0});"));
    EXPECT_EQ(CountRan("FROMDLL_COPY_START(); FROMDLL_COPY({progress=0,count="), 2u);
    // 26 bytes is the sum of the three files: 17 for first.ini, 5 for "alpha" and 4 for "beta".
    EXPECT_TRUE(
        Ran("FROMDLL_COPY_START(); FROMDLL_COPY({progress=0,count=3,MB=\"0 B\",CLMB=\"26 B\"});"));
    // Whole texts are compared, so the FROMDLL_COPY_END() at the head of the loading text does not
    // count; the two are one for each copied item.
    EXPECT_EQ(std::count(ran_.begin(), ran_.end(), "FROMDLL_COPY_END();"), 2);
    // Both timers are switched off before the end is announced, so no step is called for a
    // synchronisation that is over.
    EXPECT_EQ(ran_.back(), "FROMDLL_WSEND();");
    EXPECT_EQ(ran_[ran_.size() - 3], "FROMDLL_JOBENABLE(false);");
    EXPECT_EQ(ran_[ran_.size() - 2], "FROMDLL_MONITORENABLE(false);");
    EXPECT_FALSE(SteamToolIsStarted());

    EXPECT_EQ(Read("mods/first/a.txt"), "alpha");
    EXPECT_EQ(Read("mods/first/sub/b.txt"), "beta");
    EXPECT_EQ(Read("mods/second/c.txt"), "gamma");
    EXPECT_EQ(Read("mods/first.ini"), "[Main]\nMod=First\n");
    const TIniFile ini(Dir() + "workshop.ini");
    EXPECT_EQ(ini.ReadString("111", "Size", ""), "4096");
    EXPECT_EQ(ini.ReadString("111", "Time", ""), "1700000000");
    EXPECT_EQ(ini.ReadString("222", "Size", ""), "10");
    EXPECT_EQ(ini.ReadString("222", "Time", ""), "20");
    // The items' mods are in the launcher's list; no game was started.
    EXPECT_NE(ModListText(Dir()).find("COUNT=2"), std::string::npos);
    ::usleep(100000);
    // The short wait gives a wrongly started recorder time to write its file; without it this
    // check could pass too early.
    EXPECT_FALSE(fs::exists(dir_ / "kelmfull.args"));

    // Known, unchanged items are not copied again; a changed one is.
    fs::remove(dir_ / "mods/first/a.txt");
    Sync(false);
    EXPECT_EQ(CountRan("FROMDLL_COPY_START"), 0u);
    // "copying" is shown before the comparison with workshop.ini, so it appears for known items
    // too. The empty state text that follows is the mark of a skipped copy.
    EXPECT_EQ(CountRan("FROMDLL_WSSTATE(\"copying\");"), 2u);
    EXPECT_EQ(CountRan("FROMDLL_WSSTATE(\"\");"), 2u);
    // The missing file stays missing: what counts is the size and time in workshop.ini, not what
    // lies in the mod's folder.
    EXPECT_FALSE(fs::exists(dir_ / "mods/first/a.txt"));
    // Replaces the list instead of adding to it: only item 111 is left, with the same size and a
    // time one second later, which alone is enough for a new copy.
    std::ofstream(items_ + "/list.txt")
        << "111\t5\t4096\t1700000001\t" << items_ << "/111\tFirst\n";
    Sync(false);
    EXPECT_EQ(CountRan("FROMDLL_COPY_START"), 1u);
    EXPECT_EQ(Read("mods/first/a.txt"), "alpha");
    EXPECT_EQ(TIniFile(Dir() + "workshop.ini").ReadString("111", "Time", ""), "1700000001");
}

// With 251 files the step is (251 + 99) / 100 = 3, and a report needs more than 3 new files, so
// one comes at 4, 8, up to 248. The last three files are not reported. The folder "big" sorts
// before "big.ini", so the first 248 files hold 1024 bytes each, which makes 248 KiB.
TEST_F(WorkshopTest, ProgressEveryFourFilesOf250) {
    AddWrapper();
    std::vector<std::pair<std::string, std::string>> files;
    files.reserve(251);
    for (int i = 0; i < 250; ++i)
        files.emplace_back("Mods/big/f" + std::to_string(1000 + i) + ".txt",
                           std::string(1024, 'x'));
    files.emplace_back("Mods/big.ini", "");
    AddItem(7, ItemSubscribed | ItemInstalled, 1, 1, "Big", files);
    Sync(false);
    std::vector<std::string> progress;
    for (const std::string& t : ran_)
        if (t.rfind("FROMDLL_COPY({progress=", 0) == 0) progress.push_back(t);
    // 251 files: a report whenever more than 3 were copied since the last one.
    ASSERT_EQ(progress.size(), 62u);
    for (size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i].substr(0, progress[i].find(',')),
                  "FROMDLL_COPY({progress=" + std::to_string(4 * (i + 1)));
    EXPECT_EQ(progress.back(),
              "FROMDLL_COPY({progress=248,count=251,MB=\"248 KiB\",CLMB=\"250 KiB\"});");
    EXPECT_TRUE(fs::exists(dir_ / "mods/big/f1249.txt"));
}

// Checks the list on its own and then the result of a whole synchronisation, with files in the
// game folder that the item tries to replace.
TEST_F(WorkshopTest, ItemFilesNeverLeaveTheirMod) {
    AddWrapper();
    Write("kelm.ini", "[Main]\nLanguage=ENG\n");
    Write("qvldata/lua/start.lua", "original");
    const std::string folder = AddItem(5, ItemSubscribed | ItemInstalled, 1, 2, "Bad",
                                       {{"Mods/good.ini", "ok"},
                                        {"Mods/good/x.EXE", "program"},
                                        {"Mods/good/y.Dll", "library"},
                                        {"kelm.ini", "[Main]\nLanguage=CZE\n"},
                                        {"qvldata/lua/start.lua", "replaced"},
                                        {"Mods/readme.txt", "loose"},
                                        {"outside/secret.txt", "secret"}});
    // Links in the item are neither followed nor copied.
    fs::create_directories(folder + "/Mods/good");
    // One link to a file and one to a folder, since the walk could go wrong with either: reading
    // through the first or descending into the second.
    fs::create_symlink(folder + "/outside/secret.txt", folder + "/Mods/good/link.txt");
    fs::create_directory_symlink(folder + "/outside", folder + "/Mods/good/linked");
    const TCopyList list = BuildCopyList(folder);
    ASSERT_EQ(list.Files.size(), 1u);
    EXPECT_EQ(list.Files[0].Target, (std::vector<std::string>{"mods", "good.ini"}));
    Sync(false);
    EXPECT_EQ(Read("kelm.ini"), "[Main]\nLanguage=ENG\n");
    EXPECT_EQ(Read("qvldata/lua/start.lua"), "original");
    EXPECT_EQ(Read("mods/good.ini"), "ok");
    // symlink_status looks at the entry itself, so a copied link would be found even if its target
    // did not exist.
    for (const char* absent : {"mods/good/x.EXE", "mods/good/y.Dll", "mods/readme.txt", "outside",
                               "mods/good/link.txt", "mods/good/linked"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / absent))) << absent;
}

// The mod's .ini can be copied and only a.txt fails; one failed file is enough to keep the whole
// item out of workshop.ini.
TEST_F(WorkshopTest, AFailedCopyIsTriedAgainAndNotRemembered) {
    AddWrapper();
    AddItem(9, ItemSubscribed | ItemInstalled, 3, 4, "Linked",
            {{"Mods/lnk.ini", "ok"}, {"Mods/lnk/a.txt", "alpha"}});
    // The game folder's place for the mod is a link to elsewhere: nothing is written through it.
    const std::string elsewhere = items_ + "/elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(dir_ / "mods");
    fs::create_directory_symlink(elsewhere, dir_ / "mods/lnk");
    Sync(false);
    // Every try starts a whole copy of its own, while the error text is shown just once, after the
    // last try.
    EXPECT_EQ(CountRan("FROMDLL_COPY_START"), size_t(kWorkshopCopyTries));
    EXPECT_EQ(CountRan("FROMDLL_WSSTATE(\"Copy failed: Mods/lnk/a.txt: "), 1u);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_FALSE(TIniFile(Dir() + "workshop.ini").SectionExists("9"));
    EXPECT_EQ(ran_.back(), "FROMDLL_WSEND();");
    // Once the way is clear the next synchronisation copies it.
    fs::remove(dir_ / "mods/lnk");
    Sync(false);
    EXPECT_EQ(CountRan("FROMDLL_COPY_START"), 1u);
    EXPECT_EQ(Read("mods/lnk/a.txt"), "alpha");
    EXPECT_EQ(TIniFile(Dir() + "workshop.ini").ReadString("9", "Size", ""), "3");
}

// Item 1 has state 0, so it is shown as "None" and counted as finished without a copy. The
// unanswered query only costs the waiting time and leaves the titles empty, as in mod="" for item
// 2.
TEST_F(WorkshopTest, GoneItemsAndSilentQueriesStillEnd) {
    AddWrapper();
    setenv("KELM_TEST_QUERY_SILENT", "1", 1);
    AddItem(1, 0, 0, 0, "Gone", {});
    AddItem(2, ItemSubscribed | ItemInstalled, 1, 1, "Titled", {{"Mods/t.ini", ""}});
    Sync(false);
    EXPECT_TRUE(Ran("FROMDLL_WSSTATE(\"None\");"));
    EXPECT_TRUE(Ran("FROMDLL_WSPROGRESS({progress=1,count=2,mod=\"\",modid=2});"));
    EXPECT_EQ(ran_.back(), "FROMDLL_WSEND();");
    EXPECT_TRUE(fs::exists(dir_ / "mods/t.ini"));
}

// AddWrapper is left out on purpose, so the start fails and the end comes within WorkshopDoSync
// itself, with no job enabled.
TEST_F(WorkshopTest, WithoutTheWrapperTheGameStartsAfterASecond) {
    AddRecorder(kGameProgram);
    Launcher.ExtraArgs = {"-x"};
    const auto start = std::chrono::steady_clock::now();
    Sync(true);
    // The second is the pause in FinishSync between switching the timers off and starting the
    // game.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    // The whole list is compared: no FROMDLL_WSEND() may appear, since starting the game takes its
    // place.
    EXPECT_EQ(ran_, (std::vector<std::string>{kLoadingText, "FROMDLL_JOBENABLE(false);",
                                              "FROMDLL_MONITORENABLE(false);", "kgui_debug(1)"}));
    EXPECT_EQ(RecordedArguments(kGameProgram), std::vector<std::string>{"-x"});
}

} // namespace
} // namespace kelm::test
