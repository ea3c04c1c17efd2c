// Loading the language texts from the archive stacks: the table, the override files of the
// language and of English, the version question, the fatal errors, and the translators' dump.
#include "core/archive/pak.h"
#include "core/archive/pak_globals.h"
#include "core/archive/pak_stacks.h"
#include "core/startup/lang_load.h"
#include "core/text/file_hooks.h"
#include "core/text/lang_texts.h"
#include "core/text/tests/test_dir.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Thrown by the process-end hook to carry the exit code up to Init, which returns it as a plain
// number.
struct ProgramEnded {
    int Code;
};

using test::Wri;

// Gives each test its own game folder and a cleared language state. A test puts its files there,
// mounts the folder as GamePak and then calls Init, so InitLang reads loose files as if they came
// from an archive.
class LangLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        Dir = folder_.Str();
        SavedExeDir = ExeDir;
        SetExeDir(Dir);
        LangSignature.clear();
        LangSignature2.clear();
        FreeGamePaks();
        // The hook throws because returning would let the loader run on after a fatal error.
        PreviousHook = platform::SetProcessEndHook(
            [](int Code, const std::string&) { throw ProgramEnded{Code}; });
    }
    // The tables and overrides are globals, so anything left here would show up in the next test's
    // texts.
    void TearDown() override {
        platform::SetProcessEndHook(PreviousHook);
        FreeGamePaks();
        LangSetTable({});
        for (TLang* L : {&Lang, &LangOrig, &LangENG, &LangENGOrig})
            L->LangData.clear();
        LangSignature.clear();
        SetExeDir(SavedExeDir);
    }
    // Name is joined to Dir as it stands and may contain folders, which are made first. Binary
    // mode keeps the bytes of the table unchanged.
    void Put(const std::string& Name, const std::string& Data) {
        fs::create_directories(fs::path(Dir + Name).parent_path());
        std::ofstream(Dir + Name, std::ios::binary) << Data;
    }
    // The game's data as loose files in the game folder.
    void Mount() { GamePak = std::make_unique<TPak>("GamePak", Dir, ""); }
    // Runs InitLang; the exit code when it ended the program, else -1.
    int Init() {
        try {
            InitLang();
        } catch (const ProgramEnded& E) {
            return E.Code;
        }
        return -1;
    }

    test::TempFolder folder_;

    std::string Dir, SavedExeDir;
    platform::ProcessEndHook PreviousHook = nullptr;
};

TEST_F(LangLoadTest, TableAndOverrides) {
    // Ids count from 1, so these are items 1 to 3. The star in item 2 is read back as a bar, and
    // the override line for item 3 wins over "Four".
    Put("Texts/texts.bin", LangBuildTable(VersionOfThisFile, {u"One", u"Two*Three", u"Four"}));
    Put("Texts/LangENG.wri", Wri(u"3=Overridden\r\n"));
    Mount();
    platform::ScopedDialogScript Boxes;
    EXPECT_EQ(Init(), -1);
    EXPECT_TRUE(Boxes.Boxes().empty());
    EXPECT_EQ(LangNumItems, 3);
    EXPECT_EQ(LangGetString(2), u"Two|Three");
    EXPECT_EQ(LangGetString(3), u"Overridden");
    // Counts the override lines of the current language, one here, although that language is
    // English.
    EXPECT_EQ(LangOrig.Count(), 1);
    EXPECT_EQ(LangENG.Count(), 0); // English needs no English fall-back
}

TEST_F(LangLoadTest, OtherLanguageWithEnglishFallBack) {
    LangSignature = "#CZE";
    Put("Texts/texts.bin", LangBuildTable(VersionOfThisFile, {u"English one"}));
    // Item 1 has no override and comes from this table. Item 2 is in both override files, and the
    // language's own wins. Item 3 is only in the English file, which goes before "Tri" unless the
    // second argument of LangGetString is false.
    Put("Texts/#CZE/texts.bin", LangBuildTable(VersionOfThisFile, {u"Jedna", u"Dva", u"Tri"}));
    Put("Texts/LangCZE.wri", Wri(u"2=Dvojka"));
    Put("Texts/LangENG.wri", Wri(u"2=Two\r\n3=Three\r\n"));
    Mount();
    // The number sign belongs to the signature and the folder name, not to the code.
    EXPECT_EQ(LangCode(), "CZE");
    EXPECT_EQ(Init(), -1);
    EXPECT_EQ(LangGetString(1), u"Jedna");
    EXPECT_EQ(LangGetString(2), u"Dvojka");
    EXPECT_EQ(LangGetString(3), u"Three");
    EXPECT_EQ(LangGetString(3, false), u"Tri");
}

TEST_F(LangLoadTest, MissingOrDamagedTableIsFatal) {
    // Nothing has been put yet, so the folder is mounted empty. The damaged tables written later
    // are found through this same mount.
    Mount();
    {
        platform::ScopedDialogScript Boxes;
        EXPECT_EQ(Init(), 2);
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_EQ(Boxes.Boxes()[0].caption, "Fatal error");
        EXPECT_EQ(Boxes.Boxes()[0].text, "Cannot open \"Texts\\texts.bin\"");
        EXPECT_TRUE(Boxes.Boxes()[0].flags & platform::MB_ICONERROR);
        EXPECT_TRUE(Boxes.Boxes()[0].flags & platform::MB_SYSTEMMODAL);
    }
    const std::string Good = LangBuildTable(VersionOfThisFile, {u"One", u"Two"});
    // A single byte, a table one byte short and a table cut to its first 20 bytes. Each must be
    // refused as a whole: the item count of 0 shows that no part was kept.
    for (const std::string& Bad :
         {std::string("\x05"), Good.substr(0, Good.size() - 1), Good.substr(0, 20)}) {
        Put("Texts/texts.bin", Bad);
        platform::ScopedDialogScript Boxes;
        EXPECT_EQ(Init(), 2);
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_EQ(Boxes.Boxes()[0].caption, "Fatal error");
        EXPECT_EQ(Boxes.Boxes()[0].text, "File \"Texts\\texts.bin\" is corrupted.");
        EXPECT_EQ(LangNumItems, 0);
    }
}

TEST_F(LangLoadTest, VersionQuestions) {
    std::string Older = VersionOfThisFile, Newer = VersionOfThisFile;
    // Changing the last character gives an older and a newer version only while VersionOfThisFile
    // ends in 7.
    Older.back() = '6';
    Newer.back() = '8';
    struct Case {
        std::string Version;
        const char* Starts; // empty: no question
    };
    for (const Case& C :
         {Case{Older, "Ident list contained in TEXTS.BIN is OLDER than ident list contained in "
                      "your EXE. \rPlease rebuild TEXTS.BIN. \r\rContinue running ?"},
          Case{Newer, "Ident list contained in TEXTS.BIN is newer than ident list contained in "
                      "your EXE. Please recompile your EXE. Continue running ?"},
          Case{VersionOfThisFile, ""}}) {
        Put("Texts/texts.bin", LangBuildTable(C.Version, {u"One"}));
        FreeGamePaks();
        Mount();
        {
            // The scripted answer is used only if a question comes; the row with the matching
            // version leaves it untouched.
            platform::ScopedDialogScript Boxes({platform::IDYES});
            EXPECT_EQ(Init(), -1) << C.Version;
            if (*C.Starts) {
                ASSERT_EQ(Boxes.Boxes().size(), 1u);
                EXPECT_EQ(Boxes.Boxes()[0].caption, "Warning");
                EXPECT_EQ(Boxes.Boxes()[0].text, C.Starts);
                // The low four bits hold the button set, so the icon and modality flags are masked
                // off before the comparison.
                EXPECT_EQ(Boxes.Boxes()[0].flags & 0xF, platform::MB_YESNO);
                EXPECT_TRUE(Boxes.Boxes()[0].flags & platform::MB_TASKMODAL);
                EXPECT_EQ(LangGetString(1), u"One");
            } else {
                EXPECT_TRUE(Boxes.Boxes().empty());
            }
        }
        // Answering No ends the program with 87, not with the 2 of a fatal error. The row without
        // a question has nothing to refuse.
        if (*C.Starts) {
            platform::ScopedDialogScript Boxes({platform::IDNO});
            EXPECT_EQ(Init(), 87);
        }
    }
}

TEST_F(LangLoadTest, TranslatorsDumpFile) {
    Put("Texts/texts.bin", LangBuildTable(VersionOfThisFile, {u"A*B~C", u"Two"}));
    Mount();
    ASSERT_EQ(Init(), -1);
    const std::string Path = BuildTextBinWri();
    EXPECT_EQ(Path, Dir + "LangBinTxtENG.txt");
    std::ifstream In(Path, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    const std::string Data = S.str();
    EXPECT_EQ(Data, LangBinTxtData());
    // The UTF-16 little-endian byte order mark.
    EXPECT_EQ(Data.substr(0, 2), "\xFF\xFE");
    // Seven characters of two bytes make 14. The length is passed because the text contains zero
    // bytes, at which a plain literal would end. The star appears as stored, not as the bar
    // LangGetString returns.
    EXPECT_EQ(Data.substr(2, 14), std::string("1\0=\0A\0*\0B\0~\0C\0", 14));
    // No temporary file may remain beside the finished dump.
    EXPECT_FALSE(fs::exists(Path + ".tmp"));
}

} // namespace
} // namespace kelm
