// Registry option trees: the read rules (exact "1" for booleans, decimal integers, the read
// buffer's length limit) and the trees' keys.
#include "core/startup/reg_tree.h"
#include "platform/registry.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm {
namespace {

namespace fs = std::filesystem;

class RegTreeTest : public testing::Test {
protected:
    void SetUp() override {
        file_ = folder_ / "registry.ini";
        platform::SetRegistryFile(file_);
        InitCommonOpt();
    }
    void TearDown() override { DoneRegTrees(); }
    // Another program's value, stored as raw text.
    void Store(const std::u16string& name, const std::u16string& text) {
        platform::RegValue v;
        v.text = text;
        ASSERT_TRUE(platform::RegSetValue(u"Software\\Mirel\\Kelmfront", name, v));
    }
    test::TempFolder folder_;
    std::string file_;
};

TEST_F(RegTreeTest, AMissingKeyIsCreatedSoEveryFirstReadGivesItsDefault) {
    EXPECT_TRUE(platform::RegKeyExists(u"Software\\Mirel\\Kelmfront"));
    EXPECT_EQ(CommonOpt->LastKey, u"Software\\Mirel\\Kelmfront");
    EXPECT_EQ(CommonOpt->SubKey, u"Kelmfront");
    EXPECT_FALSE(CommonOpt->ReadBool("DisableSounds", false));
    EXPECT_TRUE(CommonOpt->ReadBool("DisableFpsCounter", true));
    EXPECT_EQ(CommonOpt->ReadInt("Gamma", -3), -3);
    EXPECT_EQ(CommonOpt->ReadString("x", "def"), "def");
    EXPECT_EQ(CommonOpt->ReadWideString(u"normal\\profile", u"Player"), u"Player");

    InitRegTree(GameOpt, u"Kelmfront\\normal\\00042");
    EXPECT_TRUE(platform::RegKeyExists(u"Software\\Mirel\\Kelmfront\\normal\\00042"));
    GameOpt->WriteInt("Gamma", 5);
    EXPECT_EQ(CommonOpt->ReadInt("Gamma", 0), 0) << "profile values stay in their own key";
    EXPECT_EQ(GameOpt->ReadInt("Gamma", 0), 5);
}

TEST_F(RegTreeTest, BooleansAreTrueOnlyForExactlyOne) {
    struct Case {
        std::u16string stored;
        bool expected;
    } cases[] = {{u"1", true},   {u"0", false},  {u"true", false}, {u"01", false},
                 {u" 1", false}, {u"1 ", false}, {u"", false},     {u"2", false}};
    for (const auto& c : cases) {
        Store(u"B", c.stored);
        EXPECT_EQ(CommonOpt->ReadBool("B", true), c.expected)
            << std::string(c.stored.begin(), c.stored.end());
        EXPECT_EQ(CommonOpt->ReadBool("B", false), c.expected);
    }
    CommonOpt->WriteBool("W", true);
    EXPECT_EQ(platform::RegQueryValue(u"Software\\Mirel\\Kelmfront", u"W")->text, u"1");
    CommonOpt->WriteBool("W", false);
    EXPECT_EQ(platform::RegQueryValue(u"Software\\Mirel\\Kelmfront", u"W")->text, u"0");
}

TEST_F(RegTreeTest, IntegersReadOnlyFromDecimalText) {
    struct Case {
        std::u16string stored;
        int32_t expected;
    } cases[] = {{u"12", 12},
                 {u"-7", -7},
                 {u"+3", 3},
                 {u"12abc", 99},
                 {u"abc", 99},
                 {u"", 99},
                 {u"1.5", 99},
                 {u"$1F", 99},
                 {u" 4", 99},
                 {u"2147483647", INT32_MAX},
                 {u"-2147483648", INT32_MIN},
                 {u"2147483648", 99},
                 {u"99999999999999999999", 99}};
    for (const auto& c : cases) {
        Store(u"N", c.stored);
        EXPECT_EQ(CommonOpt->ReadInt("N", 99), c.expected)
            << std::string(c.stored.begin(), c.stored.end());
    }
    CommonOpt->WriteInt("Gamma", -12);
    EXPECT_EQ(platform::RegQueryValue(u"Software\\Mirel\\Kelmfront", u"Gamma")->text, u"-12");
    EXPECT_EQ(CommonOpt->ReadInt("Gamma", 0), -12);
}

TEST_F(RegTreeTest, TextsLongerThanTheReadBufferReadAsTheDefault) {
    Store(u"S", std::u16string(300, u'a'));
    EXPECT_EQ(CommonOpt->ReadString("S", "def"), "def");
    EXPECT_EQ(CommonOpt->ReadWideString(u"S", u"def"), u"def");
    Store(u"S", std::u16string(250, u'a'));
    EXPECT_EQ(CommonOpt->ReadString("S", "def"), std::string(250, 'a'));
    EXPECT_EQ(CommonOpt->ReadWideString(u"S", u"def"), u"def");
    Store(u"S", std::u16string(125, u'b'));
    EXPECT_EQ(CommonOpt->ReadWideString(u"S", u"def"), std::u16string(125, u'b'));
    Store(u"S", std::u16string(126, u'b'));
    EXPECT_EQ(CommonOpt->ReadWideString(u"S", u"def"), u"def");
    // A long number is a long text too.
    Store(u"N", std::u16string(251, u'1'));
    EXPECT_EQ(CommonOpt->ReadInt("N", 4), 4);
}

TEST_F(RegTreeTest, TextsKeepTheirCharactersUpToTheFirstZero) {
    CommonOpt->WriteString("Name", std::string("caf\xe9", 4));
    EXPECT_EQ(CommonOpt->ReadString("Name", ""), std::string("caf\xe9", 4));
    CommonOpt->WriteWideString(u"normal\\profile", u"\u0416\u010d");
    EXPECT_EQ(CommonOpt->ReadWideString(u"normal\\profile", u""), u"\u0416\u010d");
    EXPECT_EQ(CommonOpt->ReadString("normal\\profile", ""), "??");
    Store(u"Z", std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(CommonOpt->ReadString("Z", ""), "ab");
    EXPECT_EQ(CommonOpt->ReadWideString(u"Z", u""), u"ab");
}

TEST_F(RegTreeTest, AnUnopenableRegistryGivesDefaultsAndWritesNothing) {
    fs::path blocker = file_ + ".blocker";
    std::ofstream(blocker.string()) << "x";
    platform::SetRegistryFile((blocker / "registry.ini").string());
    InitRegTree(EditorOpt, u"Editor");
    EXPECT_FALSE(EditorOpt->RegKey);
    EditorOpt->WriteInt("A", 5);
    EXPECT_EQ(EditorOpt->ReadInt("A", 1), 1);
    fs::remove(blocker);
}

} // namespace
} // namespace kelm
