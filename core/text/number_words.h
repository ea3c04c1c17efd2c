// Numbers read from and written to words of text files, independent of the locale: the
// run time's integer conversion (sign, decimal digits or "$" and hexadecimal digits) and the
// real conversion with "." that the text readers and the keyword stream use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelm {

bool TryStrToInt(std::string_view word, int32_t& value);
// EConvertError "'<word>' is not a valid integer value" when the word is no integer.
int32_t StrToInt(std::string_view word);

bool TryStrToFloatDot(std::string_view word, double& value);
// EConvertError "'<word>' is not a valid floating point value" when the word is no real.
double StrToFloatDot(std::string_view word);
// General format with 15 significant digits, "." as separator, ".0" added to whole numbers.
std::string FloatToStrDot(double value);

} // namespace kelm
