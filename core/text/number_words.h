// Numbers read from words of text files, independent of the locale: the run time's integer
// conversion (sign, decimal digits or "$" and hexadecimal digits) and the plain real conversion
// with "." under the start-up's StrToFloat_DOT.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelm {

bool TryStrToInt(std::string_view word, int32_t& value);
// EConvertError "'<word>' is not a valid integer value" when the word is no integer.
int32_t StrToInt(std::string_view word);

// A real with "." as the decimal separator (blanks around it allowed), whatever the locale.
// StrToFloat_DOT and FloatToStr_DOT (core/startup/helpers.h) are the conversions callers use.
bool TryStrToFloatDot(std::string_view word, double& value);

} // namespace kelm
