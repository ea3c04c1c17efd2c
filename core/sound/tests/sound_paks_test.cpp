// The sound stacks built at start: which archives are linked in which order, the mod's sound
// archive, and the two makers run from the command line.
#include "core/archive/tests/pak_fixture.h"
#include "core/diag/debug_log.h"
#include "core/diag/diag_folder.h"
#include "core/sound/tests/sound_fixture.h"
#include "core/startup/global_init.h"
#include "core/startup/helpers.h"
#include "platform/process.h"

#include <filesystem>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;
using test::FlatWav;

// Starts the sound system over small archives and loose files written into a fresh game folder,
// then checks where each sound comes from. Copies of a sound in different places get different
// constant sample values, so the first sample read back names the place that answered. A test lays
// out its archives, sets UseMod and ModDir if it needs a mod, and only then calls PSndSysInit.
// Where the start ends the process instead of returning, a hook turns that end into an exception
// the test catches.
std::string WavText(int bytes, int16_t value) {
    // At 16 bits mono, 400 bytes make 200 samples, all equal to the value. A value of 0 would
    // leave the samples as MakeWav made them.
    const std::vector<uint8_t> v = FlatWav(bytes, 22050, value);
    // Built from the iterator range, so zero bytes survive: a sample of 1 is stored as 01 00 and
    // must not cut the text short.
    return std::string(v.begin(), v.end());
}

// Carries the end code and message from the hook to the test. It does not derive from
// std::exception, so a handler for that type on the way does not swallow it.
struct Ended {
    int code;
    std::string message;
};
// Throwing unwinds out of the call that would end the process, so nothing after that call runs and
// the test program lives on.
void ThrowingHook(int code, const std::string& message) {
    throw Ended{code, message};
}

class SoundPaksTest : public test::SoundTest {
protected:
    // The base fixture makes Sound and its stacks by hand; PSndSysDone drops them, so that each
    // PSndSysInit begins with none. The earlier hook is kept for TearDown.
    void SetUp() override {
        SoundTest::SetUp();
        PSndSysDone();
        previousEnd_ = platform::SetProcessEndHook(ThrowingHook);
    }
    void TearDown() override {
        // The hook and the mod settings are global and would otherwise leak into later tests; the
        // base SetUp resets UseMod but not ModDir.
        platform::SetProcessEndHook(previousEnd_);
        UseMod = false;
        ModDir.clear();
        SoundTest::TearDown();
    }
    // The path is relative to the game folder and has no extension: "mods/M/mod" becomes
    // mods/M/mod.qvp. The official flag decides whether a patch archive gets linked.
    void Pack(const std::string& path, const std::map<std::string, std::string>& files,
              bool official = false) {
        test::PackArchive(fs::path(game_) / "scratch", game_, path, files, official);
    }
    // The first bytes of the sound as the main thread's stacks give it.
    int16_t FirstSample(const std::string& name) {
        std::unique_ptr<TWavFile> wav;
        // The mod's stack is asked first and the main one only when it has no such sound, so a
        // sound the mod lacks is still found.
        if (UseMod && SoundPak_Dir) wav = SoundPak_Dir->OpenWav(name, false);
        if (!wav && SoundPak) wav = SoundPak->OpenWav(name, false);
        // The tests store positive samples only, so -1 cannot be mistaken for a sound that was
        // found.
        if (!wav) return -1;
        uint8_t b[2] = {};
        wav->GetData(b, 2);
        // Samples are little-endian: 43 is stored as 2B 00, giving 0x2B | 0 << 8 = 43.
        return int16_t(b[0] | b[1] << 8);
    }

    platform::ProcessEndHook previousEnd_ = nullptr;
};

// A missing sound archive ends the start as a missing base archive does: a fatal error naming
// the file, not a crash.
TEST_F(SoundPaksTest, AMissingData2IsAFatalErrorNamingTheFile) {
    try {
        PSndSysInit({});
        ADD_FAILURE() << "the start went on without Data2";
    } catch (const Ended& e) {
        EXPECT_EQ(e.code, platform::kExitFatal);
        EXPECT_NE(e.message.find("Data2"), std::string::npos) << e.message;
        EXPECT_NE(e.message.find("not found"), std::string::npos) << e.message;
    }
}

TEST_F(SoundPaksTest, TheStacksLinkData5EveryLanguageAndTheOfficialPatchesInOrder) {
    Pack("Data2", {{"Effects\\a.wav", WavText(400, 1)}, {"Dialogs\\d.wav", WavText(400, 1)}});
    Pack("data5", {{"Effects\\a.wav", WavText(400, 5)}});
    Pack("LangENG", {{"Dialogs\\d.wav", WavText(400, 10)}});
    Pack("LangGER", {{"Dialogs\\d.wav", WavText(400, 11)}});
    Pack("patch", {{"Effects\\a.wav", WavText(400, 20)}}, true);
    // Differs from the other patches by its flag: were it linked after "patch", Effects\a.wav
    // would read 23 instead of 20.
    Pack("patch3", {{"Effects\\a.wav", WavText(400, 23)}}, false);
    Pack("patch9", {{"Effects\\b.wav", WavText(400, 29)}, {"b.txt", "x"}}, true);
    PSndSysInit({});
    ASSERT_TRUE(Sound);
    EXPECT_EQ(FadeDiff, 1000);
    EXPECT_EQ(SfxBufSize, 325760);
    // FirstSample never reads SoundPak2, so its links are checked here by archive name.
    for (TPak* pak : {SoundPak.get(), SoundPak2.get()}) {
        EXPECT_TRUE(pak->IsSubPakFile("data5"));
        EXPECT_TRUE(pak->IsSubPakFile("LangENG")) << "every language present is linked";
        EXPECT_TRUE(pak->IsSubPakFile("LangGER"));
        EXPECT_TRUE(pak->IsSubPakFile("patch"));
        EXPECT_FALSE(pak->IsSubPakFile("patch3")) << "not official";
        EXPECT_TRUE(pak->IsSubPakFile("patch9")) << "all ten names are tried";
        EXPECT_FALSE(pak->FindFile("b.txt")) << "patches give sounds only";
    }
    EXPECT_EQ(FirstSample("Effects\\a.wav"), 20) << "the patch is linked last";
    EXPECT_EQ(FirstSample("Dialogs\\d.wav"), 11) << "languages in their order";
    EXPECT_EQ(FirstSample("Effects\\b.wav"), 29);
    EXPECT_TRUE(SoundPak_Dir->PakName.empty()) << "no mod: the loose sound folder";
    // A path ending in a separator has an empty filename, so this checks the closing slash of
    // PakDir.
    EXPECT_EQ(fs::path(SoundPak_Dir->PakDir).filename(), "");
    EXPECT_NE(SoundPak_Dir->PakDir.find("/sound/"), std::string::npos);
}

TEST_F(SoundPaksTest, TheSoundSystemsStartOpensItsArchivesAndItsEndClosesThem) {
    // Data2 alone is enough: data5, the languages and the patches may be absent without ending the
    // start.
    Pack("Data2", {{"Effects\\a.wav", WavText(400, 1)}});
    PSndSysInit({});
    EXPECT_TRUE(Sound && SoundPak && SoundPak2);
    PSndSysDone();
    EXPECT_FALSE(Sound || SoundPak || SoundPak2);
}

TEST_F(SoundPaksTest, AModsSoundsComeFromModQvpThenSoundQvpThenItsSoundFolder) {
    Pack("Data2", {{"Effects\\a.wav", WavText(400, 1)}});
    Pack("data5", {{"Effects\\c.wav", WavText(400, 5)}});
    Pack("mods/M/mod", {{"Effects\\a.wav", WavText(400, 40)}});
    Pack("mods/M/sound", {{"Effects\\a.wav", WavText(400, 41)}});
    UseMod = true;
    ModDir = "M";
    PSndSysInit({});
    EXPECT_EQ(FirstSample("Effects\\a.wav"), 40);
    // Only data5 holds this sound, so 5 shows the fall back from the mod's stack to the main one.
    EXPECT_EQ(FirstSample("Effects\\c.wav"), 5);
    PSndSysDone();

    // Removed only after PSndSysDone has closed the stacks; the next start builds them from what
    // is left on disk.
    fs::remove(game_ + "mods/M/mod.qvp");
    PSndSysInit({});
    EXPECT_EQ(FirstSample("Effects\\a.wav"), 41);
    PSndSysDone();

    fs::remove(game_ + "mods/M/sound.qvp");
    fs::create_directories(game_ + "mods/M/sound/Effects");
    test::WriteFile(game_ + "mods/M/sound/Effects/a.wav", FlatWav(400, 22050, 42));
    PSndSysInit({});
    EXPECT_EQ(FirstSample("Effects\\a.wav"), 42) << "loose files of the mod's sound folder";

    // A mod switch replaces both mod stacks and keeps their owner threads.
    const std::thread::id owner = SoundPak_Dir2->PakThreadID;
    // With the loose file gone, 43 can come only from the newly packed mod.qvp.
    fs::remove(game_ + "mods/M/sound/Effects/a.wav");
    Pack("mods/M/mod", {{"Effects\\a.wav", WavText(400, 43)}});
    ReplaceModSoundPaks();
    EXPECT_EQ(FirstSample("Effects\\a.wav"), 43);
    EXPECT_EQ(SoundPak_Dir2->PakThreadID, owner);
}

// A compressed entry cannot be read as a stream: the mixer takes it for a missing sound, says
// so once in the log, and goes on playing the sounds that can be read.
TEST_F(SoundPaksTest, AnEntryThatCannotBeStreamedIsAMissingSoundLoggedOnce) {
    // Static, because the hook's lambda captures nothing and can name only a variable of static
    // lifetime.
    static std::string logFolder;
    logFolder = game_;
    const TDiagFolderHook previousFolder = DiagFolderHook;
    DiagFolderHook = [] { return logFolder; };
    DebugLogReset();
    PDebugInit({"kelm"});
    UseLogsInFinal = true;

    Pack("Data2", {{"Effects\\ok.wav", WavText(4000, 9)}});
    Pack("data5", {});
    test::ArchiveComposer mod;
    // Added through ArchiveComposer because the entry needs its own compression type.
    mod.Add("Effects\\packed.wav", FlatWav(4000, 22050, 3), CT_ZLIB);
    fs::create_directories(game_ + "mods/M");
    test::WriteFile(game_ + "mods/M/mod.qvp", mod.Build());
    UseMod = true;
    ModDir = "M";
    PSndSysInit({});
    // PSndSysInit made a new TSoundSystem, so the base fixture's setting is lost. It must be set
    // again before Start creates the mixer thread object.
    Sound->ManualCycles = true;
    Start();
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Play lists the id as pending at once, so Playing would answer true until a cycle handles
        // the request. False afterwards shows that the failed sound left the pending list too.
        // Three attempts give the log a chance to repeat itself.
        const int32_t id = Sound->Play("Effects\\packed.wav", false, 0, false);
        Cycles(2);
        EXPECT_FALSE(Sound->Playing(id));
    }
    const int32_t ok = Sound->Play("Effects\\ok.wav", false, 0, false);
    EXPECT_TRUE(Cycle()) << "the mixer thread goes on";
    EXPECT_TRUE(Sound->Playing(ok));
    EXPECT_FALSE(ExtrnExceptionSound.Take());
    // The log is read from its file below, so the lines must be written out first.
    FlushLog();

    std::string log;
    for (const auto& entry : fs::directory_iterator(game_ + "debug"))
        if (entry.path().filename().string().find("_DX.txt") != std::string::npos)
            log = test::ReadFile(entry.path().string());
    // Each search starts one character past the last hit, so no line is counted twice.
    size_t lines = 0;
    for (size_t at = log.find("Sound Effects\\packed.wav cannot be played");
         at != std::string::npos;
         at = log.find("Sound Effects\\packed.wav cannot be played", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << LogFolder() << ": " << log;
    UseLogsInFinal = false;
    DebugLogReset();
    DiagFolderHook = previousFolder;
}

TEST_F(SoundPaksTest, MakeSoundBuildsTheSoundArchiveAndEndsWithCode1) {
    // The sources lie below "r:\Sound\" of the folder the maker starts in.
    const fs::path work = fs::path(game_) / "work";
    for (const char* rel :
         {"r:/Sound/Effects/boom.wav", "r:/Sound/Dialogs/Am/Exclamations/yes.wav",
          "r:/Sound/Hudba/menu.wav", "r:/Sound/Data4.wav", "r:/Sound/Other/skipped.wav"}) {
        fs::create_directories((work / rel).parent_path());
        test::WriteFile((work / rel).string(), FlatWav(4000, 22050, 7));
    }
    // This source lies in the game folder, not below the folder the maker starts in.
    fs::create_directories(fs::path(game_) / "videos");
    test::WriteFile(game_ + "videos/plocha_c.wav", FlatWav(4000, 22050, 8));
    const fs::path cwd = fs::current_path();
    fs::current_path(work);
    int code = -1;
    try {
        PSndSysInit({{"make_sound"}});
    } catch (const Ended& e) {
        code = e.code;
    }
    // Outside the try block, so the process-wide current folder is restored whether the maker
    // returned or threw Ended.
    fs::current_path(cwd);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(Sound) << "the game does not start";

    TPak built("check", "", "Data2");
    for (const char* name : {"Effects\\boom.wav", "Dialogs\\Am\\Exclamations\\yes.wav",
                             "Hudba\\menu.wav", "Data4.wav", "videos\\plocha_c.wav"})
        EXPECT_TRUE(built.FindFile(name)) << name;
    EXPECT_FALSE(built.FindFile("Other\\skipped.wav"));
    EXPECT_FALSE(built.OpenWav("Effects\\boom.wav", false)->IsComp) << "effects stay raw";
    EXPECT_TRUE(built.OpenWav("Hudba\\menu.wav", false)->IsComp) << "music is ADPCM";
}

// Started where its sources are not, the maker would write an empty archive over the game's
// sounds: it refuses with a message that says where it looked, ends as a failure, and the
// archive keeps its sounds.
TEST_F(SoundPaksTest, MakeSoundWithoutItsSourcesRefusesAndLeavesTheArchive) {
    Pack("Data2", {{"Effects\\kept.wav", WavText(400, 1)}});
    const fs::path elsewhere = fs::path(game_) / "elsewhere";
    // The Sound folder exists but holds only Other, which the maker does not take, so the refusal
    // cannot rest on a missing folder alone.
    fs::create_directories(elsewhere / "r:" / "Sound" / "Other");
    const fs::path cwd = fs::current_path();
    fs::current_path(elsewhere);
    Ended ended{-1, ""};
    try {
        PSndSysInit({{"make_sound"}});
    } catch (const Ended& e) {
        ended = e;
    }
    fs::current_path(cwd);
    EXPECT_EQ(ended.code, platform::kExitFatal) << "the maker ends the program as a failure";
    EXPECT_NE(ended.message.find("no sound sources"), std::string::npos) << ended.message;
    EXPECT_NE(ended.message.find(elsewhere.string()), std::string::npos) << ended.message;
    TPak data2("check", "", "Data2");
    EXPECT_TRUE(data2.FindFile("Effects\\kept.wav"));
}

TEST_F(SoundPaksTest, LangWordsBuildTheLanguageSoundArchiveOfDialogsAndVideos) {
    // One sound per folder: Dialogs and videos belong in the language archive, Effects does not.
    Pack("Data2", {{"Dialogs\\d.wav", WavText(400, 1)},
                   {"Effects\\e.wav", WavText(400, 2)},
                   {"videos\\v.wav", WavText(400, 3)}});
    Pack("data5", {});
    // The mixed case shows that language words match in any case. Were make_sound obeyed as the
    // second word, Ended would escape uncaught and fail the test.
    PSndSysInit({{"window", "make_sound", "LanGeNg"}});
    ASSERT_TRUE(Sound) << "make_sound only counts as the first word";
    TPak lang("check", "", "LangENG");
    EXPECT_TRUE(lang.FindFile("Dialogs\\d.wav"));
    EXPECT_TRUE(lang.FindFile("videos\\v.wav"));
    EXPECT_FALSE(lang.FindFile("Effects\\e.wav"));
    EXPECT_TRUE(SoundPak->IsSubPakFile("LangENG")) << "built, then linked";
    EXPECT_FALSE(fs::exists(game_ + "LangGER.qvp"));
}

TEST(SoundPaksNames, RemoveExtTakesOnlyTheLastExtensionOfTheName) {
    EXPECT_EQ(RemoveExt("patch.qvp"), "patch");
    EXPECT_EQ(RemoveExt("a.b.qvp"), "a.b");
    // The only dot stands before the backslash, so it belongs to the folder and the text comes
    // back whole.
    EXPECT_EQ(RemoveExt("dir.x\\name"), "dir.x\\name");
    EXPECT_EQ(RemoveExt("name"), "name");
}

} // namespace
} // namespace kelm
