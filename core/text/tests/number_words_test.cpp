// The "." conversions of real numbers: texts that read back exactly, whatever the locale and the
// process decimal separator, and version texts as numbers.
#include "core/text/errors.h"
#include "core/text/number_words.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace kelm {
namespace {

TEST(FloatText, FloatToStrDotTable) {
    struct Case {
        double value;
        const char* text;
    };
    // A whole number gets ".0". The exponent form starts at 1e15 for large values, while 1e14 is
    // still written out, and 0.0001 is written out where 1e-5 is not.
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
    // Includes the largest double and the smallest one above zero. -0.0 equals 0.0 in the
    // comparison, so the loop does not check its sign.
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
    // Kept out of the loop because these texts hold no "." and NaN never equals itself.
    EXPECT_TRUE(
        std::isinf(StrToFloat_DOT(FloatToStr_DOT(std::numeric_limits<double>::infinity()))));
    EXPECT_TRUE(std::isnan(StrToFloat_DOT(FloatToStr_DOT(std::nan("")))));
}

TEST(FloatText, DotWhateverTheLocaleAndSeparator) {
    DecimalSeparator = ',';
    // A locale with a decimal comma, where this machine has one.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A copy, since a later setlocale call may overwrite the string that was returned.
    std::string saved = old ? old : "C";
    // The second name is tried only when the first is not installed. A failed call returns null
    // and leaves the locale as it was.
    bool comma =
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
    EXPECT_EQ(FloatToStr_DOT(2), "2.0");
    EXPECT_EQ(FloatToStr_DOT(2.5), "2.5");
    // The conversions set the global separator back to "." themselves.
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
        // Set again for each text, because the call before has put "." back.
        DecimalSeparator = ',';
        EXPECT_EQ(StrToFloat_DOT(c.text), c.value) << c.text;
        EXPECT_EQ(DecimalSeparator, '.') << c.text;
    }
    // One comma may stand for the point, but not beside a "." and not twice. The message quotes
    // the text as it was given, and the separator is back at "." even after a raise.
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
    // A character after the number that is no digit is replaced by the digits of its code: "b" is
    // 98, so "1.09b" reads as 1.0998, and "a" is 97, so "1.1a" reads as 1.197.
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("1.09b"), 1.0998);
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("1.1a"), 1.197);
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip(""), 0);
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("2"), 2);
    EXPECT_DOUBLE_EQ(StrToFloat_DOT_Strip("1.2.3"), 1.2463); // the second "." is code 46
    // "1.10" is plain 1.1, which is above 1.0998, so the later version compares as greater.
    EXPECT_GT(StrToFloat_DOT_Strip("1.10"), StrToFloat_DOT_Strip("1.09b"));
}

} // namespace
} // namespace kelm
