// Ini files: the read rules the settings files rely on, integer and boolean reading, and writes
// that keep the rest of the file.
#include "core/text/ini_file.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder and one ini path in it, so files written by one test cannot be
// seen by another.
class IniFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir_ = folder_.Path();
        file_ = (dir_ / "kelm.ini").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Binary mode keeps CR LF and LF exactly as given. The stream is a temporary that closes at
    // the end of the statement, so the text is on disk before a TIniFile reads it.
    void Put(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
    // Returns the raw bytes, so the write tests also compare line ends and blank lines.
    std::string Get() {
        std::ifstream f(file_, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    test::TempFolder folder_;
    fs::path dir_;
    std::string file_;
};

TEST_F(IniFileTest, ReadRules) {
    // The text mixes both line ends and repeats a key and a section on purpose. The repeated
    // "language" and the second "[main]" show that the first match wins.
    Put("; leading comment\r\n"
        "Stray=before any section\r\n"
        "  [ Main ]  \r\n"
        "  Language  =  GER  \r\n"
        "Quoted=\"  spaced  \"\r\n"
        "Single='x'\r\n"
        "Mixed=\"x'\r\n"
        "OneQuote=\"\r\n"
        ";Commented=1\r\n"
        "Empty=\r\n"
        "Eq=a=b\r\n"
        "language=second copy\r\n"
        "NoEquals\r\n"
        "[General]\n"
        "Log=1\n"
        "[main]\n"
        "Late=1\n");
    TIniFile ini(file_);
    // Section and key match in any letter case, and blanks around names, the '=' and the value are
    // dropped.
    EXPECT_EQ(ini.ReadString("MAIN", "language", "d"), "GER");
    // One pair of matching quotes is removed after trimming, which is how a value can keep its
    // outer blanks.
    EXPECT_EQ(ini.ReadString("Main", "Quoted", "d"), "  spaced  ");
    EXPECT_EQ(ini.ReadString("Main", "Single", "d"), "x");
    EXPECT_EQ(ini.ReadString("Main", "Mixed", "d"), "\"x'");
    // A single quote character is both the first and the last one of the value, so it must not be
    // taken for a pair.
    EXPECT_EQ(ini.ReadString("Main", "OneQuote", "d"), "\"");
    EXPECT_EQ(ini.ReadString("Main", "Commented", "d"), "d");
    // A commented line cannot be reached even by asking for the key with its semicolon.
    EXPECT_EQ(ini.ReadString("Main", ";Commented", "d"), "d");
    // A key with nothing after the '=' exists and gives an empty string. The default is for keys
    // that are absent or have no '='.
    EXPECT_EQ(ini.ReadString("Main", "Empty", "d"), "");
    EXPECT_EQ(ini.ReadString("Main", "Eq", "d"), "a=b");
    EXPECT_EQ(ini.ReadString("Main", "NoEquals", "d"), "d");
    EXPECT_EQ(ini.ReadString("Main", "Stray", "d"), "d");
    EXPECT_EQ(ini.ReadString("Main", "Late", "d"), "d") << "only the first section counts";
    EXPECT_EQ(ini.ReadString("General", "Log", "d"), "1");
    EXPECT_EQ(ini.ReadString("Nowhere", "Log", "d"), "d");
    EXPECT_TRUE(ini.SectionExists("general"));
    EXPECT_TRUE(ini.ValueExists("Main", "Empty"));
    EXPECT_FALSE(ini.ValueExists("Main", "Late"));
    // Keys come in file order with their own spelling. The comment, the repeated key and the line
    // without '=' are left out.
    EXPECT_EQ(ini.ReadSection("Main"),
              (std::vector<std::string>{"Language", "Quoted", "Single", "Mixed", "OneQuote",
                                        "Empty", "Eq"}));
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "General"}));
}

TEST_F(IniFileTest, MissingFileAndLongValues) {
    // A missing file is no error at construction, and reads then return the caller's default.
    TIniFile missing((dir_ / "none.ini").string());
    EXPECT_EQ(missing.ReadString("Main", "Language", "ENG"), "ENG");
    EXPECT_EQ(missing.ReadInteger("Main", "ServerPort", -1), -1);
    EXPECT_TRUE(missing.ReadBool("Main", "LimitMouse", true));
    EXPECT_FALSE(missing.SectionExists("Main"));

    Put("[Main]\nLong=" + std::string(3000, 'v') + "\n");
    TIniFile ini(file_);
    // A value is cut to its first 2047 characters, here from 3000.
    EXPECT_EQ(ini.ReadString("Main", "Long", ""), std::string(2047, 'v'));
}

TEST_F(IniFileTest, IntegersAndBooleans) {
    // A boolean is read as an integer that is not zero, so the words "true" and "false" both fall
    // back to the default. Reading with both defaults tells a real value from a fallback.
    // "$FFFFFFFF" fills 32 bits and becomes -1, while decimal 2147483648 is out of range and gives
    // 77.
    struct Case {
        const char* text;
        int32_t asInt; // with default 77
        bool asBool;   // with default true
        bool asBoolF;  // with default false
    } cases[] = {
        {"0", 0, false, false},
        {"1", 1, true, true},
        {"2", 2, true, true},
        {"-1", -1, true, true},
        {"+5", 5, true, true},
        {"$1F", 31, true, true},
        {"0x1f", 31, true, true},
        {"$FFFFFFFF", -1, true, true},
        {"2147483647", INT32_MAX, true, true},
        {"2147483648", 77, true, false},
        {"true", 77, true, false},
        {"false", 77, true, false},
        {"12abc", 77, true, false},
        {"", 77, true, false},
        {"1.0", 77, true, false},
        {"0x", 77, true, false},
        {"$", 77, true, false},
    };
    for (const auto& c : cases) {
        Put(std::string("[S]\nK=") + c.text + "\n");
        // A new object per case makes sure that the value comes from the file just written.
        TIniFile ini(file_);
        EXPECT_EQ(ini.ReadInteger("S", "K", 77), c.asInt) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.asBool) << c.text;
        EXPECT_EQ(ini.ReadBool("S", "K", false), c.asBoolF) << c.text;
    }
}

TEST_F(IniFileTest, WritesKeepTheRestOfTheFile) {
    Put("; my settings\r\n[Main]\r\nLanguage=GER\r\n\r\n[General]\r\nLog=0\r\n");
    TIniFile ini(file_);
    // The existing line is replaced in place and takes the caller's spelling of the key, while the
    // section header keeps its own.
    ASSERT_TRUE(ini.WriteString("main", "LANGUAGE", "POL"));
    // A new key goes after the last filled line of its section, before the blank line that
    // separates it from the next one.
    ASSERT_TRUE(ini.WriteBool("Main", "Windowed", true));
    // A section that does not exist yet is added at the end, with a blank line before it.
    ASSERT_TRUE(ini.WriteInteger("Server", "Server_AskTicksLimit", 60));
    EXPECT_EQ(Get(), "; my settings\r\n[Main]\r\nLANGUAGE=POL\r\nWindowed=1\r\n\r\n"
                     "[General]\r\nLog=0\r\n\r\n[Server]\r\nServer_AskTicksLimit=60\r\n");
    EXPECT_EQ(ini.ReadInteger("Server", "Server_AskTicksLimit", 0), 60);
    ASSERT_TRUE(ini.DeleteKey("Main", "Windowed"));
    // Erasing takes the header, its keys and one blank line, so the sections around it stay
    // separated by a single blank line.
    ASSERT_TRUE(ini.EraseSection("General"));
    EXPECT_EQ(Get(), "; my settings\r\n[Main]\r\nLANGUAGE=POL\r\n\r\n"
                     "[Server]\r\nServer_AskTicksLimit=60\r\n");
    EXPECT_EQ(ini.ReadSectionValues("Main"), std::vector<std::string>{"LANGUAGE=POL"});

    TIniFile nowhere((dir_ / "no-such-folder" / "x.ini").string());
    // A write into a missing folder reports false and does not create the folder.
    EXPECT_FALSE(nowhere.WriteString("A", "B", "C"));
    EXPECT_FALSE(fs::exists(dir_ / "no-such-folder"));
}

} // namespace
} // namespace kelm
