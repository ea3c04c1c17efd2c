// Numbers read from words of text files and written into them, independent of the locale: the
// run time's integer conversion (sign, decimal digits or "$" and hexadecimal digits), the plain
// real conversion with ".", and on it the process decimal separator with the real-number
// conversions every text file and setting uses (StrToFloat_DOT, FloatToStr_DOT).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelm {

bool TryStrToInt(std::string_view word, int32_t& value);
// EConvertError "'<word>' is not a valid integer value" when the word is no integer.
int32_t StrToInt(std::string_view word);

// A real with "." as the decimal separator (blanks around it allowed), whatever the locale.
// StrToFloat_DOT and FloatToStr_DOT below are the conversions callers use.
bool TryStrToFloatDot(std::string_view word, double& value);

// The process decimal separator of the conversions below ("." after start; the conversions put
// it back whenever they change it) and the thousands separator.
extern char DecimalSeparator;
extern char ThousandSeparator;
// "." and ",", and the C library's numeric conversions (and so Lua's) in the "C" locale.
void SetDotDecimalSeparator();

// General format, 15 significant digits, "." whatever the locale, and always a "." in the text
// ("2" is "2.0", 1E20 is "1.0E20"), so that every text reads back with StrToFloat_DOT. A value
// that 15 digits cannot give back exactly is written with 17.
std::string FloatToStr_DOT(double value);
// The run time's general format with the given number of significant digits: fixed notation
// while the decimal exponent lies in -5 < e < 15, scientific ("1.5E-7", "1E20") outside,
// trailing zeros dropped, no "." added.
std::string GeneralFormat(double value, int precision);
// Reads with "." and, failing that, with ","; raises EConvertError when neither reads.
double StrToFloat_DOT(const std::string& text);
// For version texts: digits and the first "." stay, every other character becomes the decimal
// number of its code ("1.1a" reads as 1.197); an empty text gives 0.
double StrToFloat_DOT_Strip(const std::string& text);

} // namespace kelm
