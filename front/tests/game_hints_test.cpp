// The hint definitions of an interface nation: the pictures by hint type, and the errors of a
// damaged or missing definition file in the system's words, keeping what was read before.
#include "core/diag/assertion.h"
#include "core/text/errors.h"
#include "core/text/file_hooks.h"
#include "core/text/text_file.h"
#include "front/game_hints.h"
#include "front/game_screen.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace kelm {
namespace {

// The definition files live in a map in memory that the file hooks read, so a test writes a file
// by assigning its text under the name the game asks for.
class GameHintsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameFileHooks.Exists = [this](const std::string& name) { return files.count(name) > 0; };
        GameFileHooks.AssignTextFile = [this](TTextFile& txt, const std::string& name) {
            // A name that is not in the map throws here, so opening a file without asking Exists
            // first would fail the test.
            const std::string& text = files.at(name);
            txt.AssignMemory(name, std::vector<uint8_t>(text.begin(), text.end()));
        };
        InterfPath = "Amer\\";
        InterfPath2 = "Amer\\800\\";
    }
    void TearDown() override {
        // The hooks hold a pointer to this test object and must be gone before it is destroyed.
        ResetGameFileHooks();
        GameHintsParams = {};
    }
    // The error InitHints raises, or "" when it reads the file.
    template <class E> std::string error_of() {
        // Only the expected type is caught; an error of another type leaves this function and
        // fails the test.
        try {
            InitHints();
        } catch (const E& e) {
            return e.what();
        }
        return "";
    }
    std::map<std::string, std::string> files;
};

TEST_F(GameHintsTest, EntriesNameTheGameScreenPicturesOfTheNation) {
    EXPECT_EQ(HintDefinitionFile(), "Interface\\HintDefAmer.txt");
    // Keywords are read in either case, a comment in braces is skipped, and quotes let a file name
    // hold a space.
    files["Interface\\HintDefAmer.txt"] =
        "FileFormat 2 { a comment }\r\n"
        "id 0 filename hint0.tga animcount 3 speed 40 loop 1\r\n"
        "ID 20 FILENAME \"chat hint.tga\" AnimCount 1 Speed 0 Loop 0\r\n";
    GameHintsParams[7].FName = "stale";
    InitHints();
    EXPECT_EQ(GameHintsParams[0].FName, "Amer\\800\\GameScreen\\hint0.tga");
    EXPECT_EQ(GameHintsParams[0].AnimCount, 3);
    EXPECT_EQ(GameHintsParams[0].Speed, 40);
    EXPECT_EQ(GameHintsParams[0].Loop, 1);
    EXPECT_EQ(GameHintsParams[20].FName, "Amer\\800\\GameScreen\\chat hint.tga");
    EXPECT_EQ(GameHintsParams[7].FName, ""); // every entry is cleared first
}

TEST_F(GameHintsTest, DamagedFilesFailInTheSystemsWordsAndKeepWhatWasRead) {
    const std::string name = "Interface\\HintDefAmer.txt";
    // A missing file: its first word is the end.
    EXPECT_EQ(error_of<EReadException>(), "\"fileformat\" expected, but \"\" found at line 1");
    // Another format number is an assertion failure, not a reading error.
    files[name] = "fileformat 3\n";
    EXPECT_NE(error_of<EAssertionFailed>().find("Udelej si novy EXE"), std::string::npos);
    files[name] = "fileformat 2\nid 1 filename a.tga animcount 1 speed 0 loop 0\n"
                  "id 2 filename b.tga animcount 1 speed 0\nlop 0\n";
    EXPECT_EQ(error_of<EReadException>(), "\"loop\" expected, but \"lop\" found at line 4");
    EXPECT_EQ(GameHintsParams[1].FName, "Amer\\800\\GameScreen\\a.tga");
    EXPECT_EQ(GameHintsParams[2].FName, "Amer\\800\\GameScreen\\b.tga");
    files[name] = "fileformat 2\nname 1\n";
    EXPECT_EQ(error_of<EReadException>(), "\"id\" expected, but \"name\" found at line 2");
    // A number too large for an id is a range error, while a word in its place, as in the next
    // file, is a conversion error.
    files[name] = "fileformat 2\nid 256 filename a.tga animcount 1 speed 0 loop 0\n";
    EXPECT_NE(error_of<ERangeError>(), "");
    files[name] = "fileformat 2\nid x\n";
    EXPECT_NE(error_of<EConvertError>(), "");
    // The text ends where the name should be. The name reads as empty, so the error is about the
    // next keyword, and the entry stays empty instead of naming a bare folder.
    files[name] = "fileformat 2\nid 3 filename";
    EXPECT_EQ(error_of<EReadException>(), "\"animcount\" expected, but \"\" found at line 2");
    EXPECT_EQ(GameHintsParams[3].FName, "");
}

} // namespace
} // namespace kelm
