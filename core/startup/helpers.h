// Small process-wide services of the start-up: the fixed decimal separator with its real-number
// conversions, the resolution and forced-language readers, the master-server join option and
// the single-core affinity.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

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

// The number in the text, or def when it is not a whole decimal number.
int32_t IntDef(const std::string& text, int32_t def);

// The "Resolution" setting as the settings reader stores it: lower case, "x" as a blank,
// trimmed. ExtractQVResolution applies it again, so raw "800x600" reads too.
std::string NormalizeQVResolution(const std::string& text);
// Width and height from QVResolution; 1024 x 768 for anything unusable or below 640 x 480.
void ExtractQVResolution(int32_t& width, int32_t& height);

// DefaultInstLang from "language.dat" in the folder (default: the game folder): the trimmed
// text in upper case when it has exactly three characters, else empty.
void LoadForcedInstLang(const std::string& folder);
void LoadForcedInstLang();

// The text without every character that is not a decimal digit.
std::string CleanNumStr(const std::string& text);
// "a-b": the game ids on master servers 0 and 1 (not a number: 0); the master-server join stays
// on only when one of them is above 0; a text without "-" switches it off. The ids go to the
// multiplayer layer through JoinHooks().
void ProcessMPJoin(const std::string& text);

// The bit of the ordinal-th set bit (counted from 0) among bits 0..31 of the mask, else 0.
uint32_t GetMask(int32_t core, uint32_t mask);
// The mask "singlecore" pins to: GetMask(core, systemMask), else the lowest set bit among bits
// 0..15 of the system mask, else bit 0.
uint32_t SingleCoreMask(int32_t core, uint32_t systemMask);
// Sets the process affinity; errors are ignored.
void SetAffinity(uint32_t mask);
// Pins the process to the core SingleCore_Core picks among the system's cores.
void ForceSingleCore();

void CauseWait(uint32_t milliseconds);

// The name without its last extension; a dot inside a folder name (either separator, or a drive
// colon) is no extension.
std::string RemoveExt(const std::string& Filename);

} // namespace kelm
