// The settings unit: start values, the text cipher, the version block and the usage counter.
#include "core/startup/cpu_usage.h"
#include "core/startup/globals.h"
#include "core/startup/text_cipher.h"
#include "core/startup/version_block.h"
#include "platform/exe_image.h"
#include "platform/process.h"
#include "platform/tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace kelm {
namespace {

TEST(SettingsGlobals, UnitStartReadsTheVersionBlockOfTheProgram) {
    // The unit started before main: the version comes from this test program's own block.
    EXPECT_EQ(QV_VER, KELM_VERSION);
    EXPECT_EQ(QVED_VER, KELM_VERSION);
    EXPECT_EQ(QV_VER_SHORT, KELM_VERSION);
    EXPECT_EQ(ReadVersion(), KELM_VERSION);
    EXPECT_EQ(AppTitle, "Kelmfront");
    EXPECT_NE(aCounter, nullptr);
}

TEST(SettingsGlobals, ResetGivesTheStartValues) {
    VOkne = false;
    ModCBMode = false;
    SingleCore_Core = 7;
    NTNews.Add("x");
    AllowList = std::make_unique<TStringList>();
    ResetSettingsGlobals();
    EXPECT_EQ(QV_VER, kBuiltInVersion);
    EXPECT_TRUE(VOkne);
    EXPECT_TRUE(WindowFullScreen);
    EXPECT_TRUE(ModCBMode);
    EXPECT_TRUE(MultiCore);
    EXPECT_EQ(SingleCore_Core, 1);
    EXPECT_EQ(ForceCodePage, -1);
    EXPECT_EQ(Server_AskTicksLimit, 40);
    EXPECT_EQ(NTNews.Count(), 0);
    EXPECT_EQ(AllowList, nullptr);
    // The service addresses are deciphered from their stored form.
    EXPECT_EQ(ClanbaseURL, "https://league.kelmfront.example/league.php");
    EXPECT_EQ(MasterServer[0], "https://master1.kelmfront.example/ms.php");
    EXPECT_EQ(MasterServer[1], "https://master2.kelmfront.example/ms.php");
    EXPECT_EQ(MasterServer_Pub[1], "master2.kelmfront.example");
    InitSettingsGlobals();
}

TEST(TextCipher, ShiftsWrapWithinPrintableCharactersAndReversedKeysWalkBackwards) {
    TENDE cipher;
    EXPECT_EQ(cipher.EncryptText("plain"), "plain"); // no keys
    cipher.AddKey("12", false);
    EXPECT_EQ(cipher.EncryptText("aaa"), "bcb");
    EXPECT_EQ(cipher.EncryptText("~}"), "  "); // 126+1 and 125+2 both wrap to 32
    EXPECT_EQ(cipher.DecryptText("  "), "~}");
    EXPECT_EQ(cipher.EncryptText(""), "");
    // Characters outside 32..126 stay, but still use up a key digit.
    EXPECT_EQ(cipher.EncryptText("a\na"), "b\nb");
    TENDE reversed;
    reversed.AddKey("12", true);
    EXPECT_EQ(reversed.EncryptText("cat"), "dcu");
}

TEST(TextCipher, ProgramKeysRoundTripAndDecryptWithoutCipherIsIdentity) {
    TENDE cipher = MakeProgramCipher();
    ASSERT_EQ(cipher.FKeys.size(), 2u);
    EXPECT_EQ(cipher.FKeys[0].Name.size(), 200u);
    EXPECT_EQ(cipher.FKeys[1].Name.size(), 200u);
    EXPECT_TRUE(cipher.FKeys[1].Reversed);
    std::string text = "http://host:27963/path?a=1&b=\"x\" ~";
    EXPECT_NE(cipher.EncryptText(text), text);
    EXPECT_EQ(cipher.DecryptText(cipher.EncryptText(text)), text);

    std::unique_ptr<TENDE> saved = std::move(ENDE);
    EXPECT_EQ(DecryptText("abc"), "abc");
    ENDE = std::move(saved);
    EXPECT_NE(DecryptText("abc"), "abc");
}

std::string Block(std::initializer_list<std::pair<std::string, std::string>> entries) {
    std::string body;
    auto put16 = [&](size_t v) {
        body += static_cast<char>(v & 0xFF);
        body += static_cast<char>(v >> 8);
    };
    for (const auto& [k, v] : entries) {
        put16(k.size());
        body += k;
        put16(v.size());
        body += v;
    }
    std::string block = "KELMVER1";
    for (int i = 0; i < 4; ++i)
        block += static_cast<char>((body.size() >> (8 * i)) & 0xFF);
    return block + body;
}

TEST(VersionBlock, ReadsTheStringBlockNamedByTheFirstTranslation) {
    const std::string german = std::string("\x07\x04\xE4\x04", 4);
    struct Case {
        std::string block;
        std::string version;
    };
    const Case cases[] = {
        {EmbeddedVersionBlock(), KELM_VERSION},
        // The block name is formatted in lower case; keys compare case-blind.
        {Block({{"VarFileInfo\\Translation", german},
                {"StringFileInfo\\040704e4\\FileVersion", std::string("2.0.1\0", 6)}}),
         "2.0.1"},
        // No value for the translation's block: the Czech block.
        {Block({{"VarFileInfo\\Translation", german},
                {"StringFileInfo\\040504E2\\FileVersion", "1.5"}}),
         "1.5"},
        {Block({{"StringFileInfo\\040504E2\\FileVersion", "1.6"}}), "1.6"},
        {Block({{"VarFileInfo\\Translation", german}}), ""},
        {"", ""},
        {"KELMVER1\xff\xff\xff\x7f", ""},                                  // size beyond the block
        {Block({{"VarFileInfo\\Translation", german}}).substr(0, 20), ""}, // truncated entry
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadVersionFromBlock(c.block), c.version);
}

TEST(VersionBlock, ProgramFilesWithoutABlockOrTruncatedGiveNoVersion) {
    namespace fs = std::filesystem;
    const test::TempFolder folder;
    const fs::path& dir = folder.Path();
    std::string self = platform::ExePath();
    ASSERT_FALSE(self.empty());
    EXPECT_EQ(ReadVersionFromFile(self), KELM_VERSION);

    std::ifstream in(self, std::ios::binary);
    std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Cut before the section header table, which ELF keeps at the end.
    std::ofstream(dir / "cut", std::ios::binary).write(image.data(), image.size() / 2);
    EXPECT_EQ(ReadVersionFromFile((dir / "cut").string()), "");
    std::ofstream(dir / "text", std::ios::binary) << "not a program";
    EXPECT_EQ(ReadVersionFromFile((dir / "text").string()), "");
    EXPECT_EQ(ReadVersionFromFile((dir / "missing").string()), "");
    std::string contents;
    EXPECT_FALSE(platform::ReadElfSection(self, ".no_such_section", contents));
}

TEST(CpuUsage, RepeatsTheLastValueWithinTheIntervalThenMeasuresAgain) {
    auto counter = wsCreateUsageCounter(platform::GetCurrentProcessId());
    ASSERT_NE(counter, nullptr);
    counter->CoreCount = 4;
    counter->LastUsage = 40;
    const uint32_t start = counter->LastUpdateTime;
    EXPECT_FLOAT_EQ(wsGetCpuUsage(counter.get(), start + 100), 10.0f);
    EXPECT_FLOAT_EQ(wsGetCpuUsage(counter.get(), start + 249), 10.0f);
    // Pretend 100 ms of processor time passed in 500 ms: 20 % of one core, 5 % of four.
    uint64_t kernel = 0, user = 0;
    ASSERT_TRUE(platform::GetProcessTimes(counter->PID, kernel, user));
    counter->oldKernel = kernel;
    counter->oldUser = user >= 1000000 ? user - 1000000 : 0;
    uint64_t expectedUsed = kernel + user - counter->oldKernel - counter->oldUser;
    float usage = wsGetCpuUsage(counter.get(), start + 500);
    // The process ran a little between the two readings.
    EXPECT_GE(usage, static_cast<float>(expectedUsed) / 500 / 100 / 4);
    EXPECT_LT(usage, 100.0f);
    EXPECT_EQ(counter->LastUpdateTime, start + 500);
    EXPECT_EQ(wsCreateUsageCounter(-5), nullptr);
    EXPECT_FLOAT_EQ(wsGetCpuUsage(nullptr), 0.0f);
}

} // namespace
} // namespace kelm
