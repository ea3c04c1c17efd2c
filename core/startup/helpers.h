// Small process-wide services of the start-up: the resolution and forced-language readers, the
// master-server join option and the single-core affinity. (The fixed decimal separator and its
// real-number conversions are the text layer's: core/text/number_words.h.)
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// The number in the text, or def when it is not a whole decimal number.
int32_t IntDef(const std::string& text, int32_t def);

// The "Resolution" setting as the settings reader stores it: lower case, "x" as a blank,
// trimmed. ExtractQVResolution applies it again, so raw "800x600" reads too.
std::string NormalizeQVResolution(const std::string& text);
// Width and height from QVResolution; 1024 x 768 for anything unusable or below 640 x 480. A size
// beyond the largest screen ends the start-up as a bad start-up value naming the setting.
void ExtractQVResolution(int32_t& width, int32_t& height);
// Screen sizes the game opens: 640 x 480 up to 16384 x 16384 (larger leaves it without a picture).
constexpr int32_t kMinScreenWidth = 640, kMinScreenHeight = 480, kMaxScreenSide = 16384;
bool ScreenSizeUsable(int32_t width, int32_t height);
// "640 x 480 to 16384 x 16384", for the messages.
std::string ScreenSizeRange();

// DefaultInstLang from "language.dat" in the folder (default: the game folder): the trimmed
// text in upper case when it is exactly three letters and the file at most 64 bytes, else
// empty.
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
