// The special settings the interface scripts change (QV_SPECIAL_SETTINGS_SET) and read
// (QV_SPECIAL_SETTINGS_GET): resolution, text and speech language, window mode, vertical sync,
// the frame-rate counter and mouse limiting. A change is applied at once where it can be, stored
// in "eset.ini" (resolution) or "kelm.ini" (the others) in the game folder, and a change of the
// resolution, a language or the window mode restarts the GUI at the next frame; the resolution
// and window mode are applied to the window first.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kelm {

// The setting numbers (SETTING_SPECIAL_ of the Lua constants).
enum class TSpecialSetting : int32_t {
    Resolution = 0,
    TextLanguage = 1,
    SpeechLanguage = 2,
    Windowed = 3,
    VSync = 4,
    FpsCounter = 5,
    MouseLimit = 6,
};

// One value of a pair: the resolution and the languages are texts, the others Booleans.
using TSpecialValue = std::variant<std::string, bool>;
struct TSpecialPair {
    int32_t Setting = 0;
    TSpecialValue Value;
};
// Applies the pairs in order; other setting numbers are skipped.
void SpecialSettingsSet(const std::vector<TSpecialPair>& pairs);
// The current value: "WxH", a language code, or a switch; false for another number.
TSpecialValue SpecialSettingsGet(int32_t setting);
// Registers the two Lua functions.
void BindSpecialSettingsLua();

} // namespace kelm
