// The start-up's small helpers: real-number texts, resolution, forced language and the
// single-core mask.
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/text/errors.h"
#include "platform/process.h"
#include "platform/tests/support/temp_folder.h"

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelm {
namespace {

TEST(FloatText, FloatToStrDotTable) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {2, "2.0"},
        {2.5, "2.5"},
        {-0.75, "-0.75"},
        {0, "0.0"},
        {1234567, "1234567.0"},
        {0.0001, "0.0001"},
        {100000000000000, "100000000000000.0"},
        {1e20, "1.0E20"}, // not "1E20.0": the "." goes into the mantissa
        {1e15, "1.0E15"},
        {1.5e-7, "1.5E-7"},
        {1e-5, "1.0E-5"},
        {-2.25e100, "-2.25E100"},
        {0.1, "0.1"},
        {123.456, "123.456"},
        // 15 digits would give another double back: 17.
        {1.0 / 3, "0.33333333333333331"},
        {0.1 + 0.2, "0.30000000000000004"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToStr_DOT(c.value), c.text) << c.value;
    EXPECT_EQ(FloatToStr_DOT(std::nan("")), "NAN");
}

TEST(FloatText, EveryTextReadsBackToTheSameValue) {
    const double values[] = {1e20,      1e-20,
                             -1e300,    1.7976931348623157e308,
                             5e-324,    1e15,
                             1e-5,      123.456,
                             0.1 + 0.2, 1.0 / 3,
                             2.0 / 3e9, 6.02214076e23,
                             -0.0,      987654321012345.6};
    for (double v : values) {
        std::string text = FloatToStr_DOT(v);
        EXPECT_NE(text.find('.'), std::string::npos) << text;
        EXPECT_EQ(StrToFloat_DOT(text), v) << text;
    }
    EXPECT_TRUE(
        std::isinf(StrToFloat_DOT(FloatToStr_DOT(std::numeric_limits<double>::infinity()))));
    EXPECT_TRUE(std::isnan(StrToFloat_DOT(FloatToStr_DOT(std::nan("")))));
}

TEST(FloatText, DotWhateverTheLocaleAndSeparator) {
    DecimalSeparator = ',';
    // A locale with a decimal comma, where this machine has one.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = old ? old : "C";
    bool comma =
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
    EXPECT_EQ(FloatToStr_DOT(2), "2.0");
    EXPECT_EQ(FloatToStr_DOT(2.5), "2.5");
    EXPECT_EQ(DecimalSeparator, '.');
    EXPECT_EQ(StrToFloat_DOT("2.5"), 2.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked under the C locale";
}

TEST(FloatText, StrToFloatDotReadsCommaAsFallbackAndRaisesOtherwise) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"2,5", 2.5}, {"2.5", 2.5}, {" 3 ", 3},       {"-1e3", -1000},
        {"+7", 7},    {".5", 0.5},  {"1.0E20", 1e20}, {"1E20", 1e20},
    };
    for (const Case& c : cases) {
        DecimalSeparator = ',';
        EXPECT_EQ(StrToFloat_DOT(c.text), c.value) << c.text;
        EXPECT_EQ(DecimalSeparator, '.') << c.text;
    }
    for (const char* bad : {"", "abc", "1E20.0", "2,5.1", "1.2.3", "1,000,000"}) {
        try {
            StrToFloat_DOT(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("'") + bad + "' is not a valid floating point value");
        }
        EXPECT_EQ(DecimalSeparator, '.');
    }
}

TEST(FloatText, StripTurnsVersionTextsIntoNumbers) {
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("1.09b"), 1.0998);
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("1.1a"), 1.197);
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip(""), 0);
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("2"), 2);
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("1.2.3"), 1.2463); // the second "." is code 46
    EXPECT_GT(StrToFloat_DOT_Strip("1.10"), StrToFloat_DOT_Strip("1.09b"));
}

TEST(Resolution, ExtractTable) {
    struct Case {
        const char* setting;
        int32_t width, height;
    };
    const Case cases[] = {
        {"800 600", 800, 600},       {"800x600", 800, 600},  {"1920X1080", 1920, 1080},
        {"600x400", 1024, 768},      {"640x479", 1024, 768}, {"640x480", 640, 480},
        {"800", 1024, 768},          {"", 1024, 768},        {"widexhigh", 1024, 768},
        {"1280xtall", 1024, 768}, // the height defaults to 768, the width stays
        {" 1600 x 900 ", 1600, 900},
    };
    for (const Case& c : cases) {
        QVResolution = c.setting;
        int32_t w = 0, h = 0;
        ExtractQVResolution(w, h);
        if (std::string(c.setting) == "1280xtall") {
            EXPECT_EQ(w, 1280);
            EXPECT_EQ(h, 768);
            continue;
        }
        EXPECT_EQ(w, c.width) << c.setting;
        EXPECT_EQ(h, c.height) << c.setting;
    }
    QVResolution.clear();
}

TEST(ForcedLanguage, LanguageDatTable) {
    namespace fs = std::filesystem;
    const test::TempFolder folder;
    const fs::path& dir = folder.Path();
    struct Case {
        const char* content;
        const char* lang;
    };
    const Case cases[] = {
        {" ger ", "GER"}, {"cze\r\n", "CZE"}, {"\tJap\t", "JAP"},
        {"ge", ""},       {"engl", ""},       {"", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "language.dat", std::ios::binary) << c.content;
        DefaultInstLang = "OLD";
        LoadForcedInstLang(dir.string());
        EXPECT_EQ(DefaultInstLang, c.lang) << c.content;
    }
    fs::remove(dir / "language.dat");
    DefaultInstLang = "OLD";
    LoadForcedInstLang(dir.string());
    EXPECT_EQ(DefaultInstLang, "");
    // Loose files are found whatever the letter case their copy was given.
    std::ofstream(dir / "LANGUAGE.DAT", std::ios::binary) << "ger";
    LoadForcedInstLang(dir.string());
    EXPECT_EQ(DefaultInstLang, "GER");
}

TEST(SingleCore, MaskTable) {
    struct Case {
        int32_t core;
        uint32_t system;
        uint32_t getMask, pinned;
    };
    const Case cases[] = {
        {1, 0b1010, 0b1000, 0b1000}, // the second set bit: bit 3
        {3, 0b11, 0, 0b1},           // no fourth core: the lowest set bit
        {2, 0b1111, 0b100, 0b100},   // "singlecore core 2": the third available core
        {0, 0b1100, 0b100, 0b100},
        {1, 0, 0, 0b1}, // nothing set: bit 0
        {31, 0xFFFFFFFF, 0x80000000u, 0x80000000u},
        {-1, 0b1010, 0, 0b10},
        {0, 0xFFFF0000u, 0x10000, 0x10000},
        {16, 0xFFFF0000u, 0, 0b1}, // the fallback looks at bits 0..15 only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetMask(c.core, c.system), c.getMask) << c.core << " " << c.system;
        EXPECT_EQ(SingleCoreMask(c.core, c.system), c.pinned) << c.core << " " << c.system;
    }
}

// In a child process, so this test program keeps all its cores: "core" 0 asks for the first
// online processor. The child ends pinned to it when the process may run there, and unchanged
// when it may not (the error is ignored).
TEST(SingleCore, ForceSingleCorePinsTheRealProcess) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        uint64_t before = 0, system = 0;
        if (!platform::GetProcessAffinityMask(before, system)) _exit(10);
        SingleCore_Core = 0;
        ForceSingleCore();
        uint64_t after = 0;
        platform::GetProcessAffinityMask(after, system);
        uint64_t want = SingleCoreMask(0, static_cast<uint32_t>(system));
        bool ok = (before & want) ? after == want : after == before;
        _exit(ok ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace kelm
