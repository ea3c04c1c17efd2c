// Texts the unit model turns stored identifiers into for the player: the one-time hints (fifteen
// common ones and one per weapon, shown once per player profile from the mission's hint texts),
// the display names of buildings, characters and multiplayer maps, the colour codes of sides,
// and the speaker caption with its portrait's random face animation.
#pragma once

#include "core/text/unicode_string_list.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kelm {

// The hints shown: bit k-1 of common_hints for common hint k; weapon w in word w div 14 + 1, bit
// w mod 14. Kept in the profile's options "GO_CommonHints" and "GO_WeaponHints1".."15".
extern uint16_t common_hints;
extern std::array<uint16_t, 16> weapon_hints; // 1..15
// The mission's hint texts; none until a mission loads them.
extern std::unique_ptr<TUnicodeStringList> hint_strings;
// The multiplayer map descriptions, loaded on first use and kept.
extern std::unique_ptr<TUnicodeStringList> MultiDescWri;

// The speaker: the speech's sound (-1 none), the speaking unit, the subtitle, what to show; the
// caption's two lines; the portrait drawn (unit 0 none) with its brows, mouth and eyes; the
// drawing clock (steps of 30 ms) at the last face change.
extern int32_t last_title_ident, last_title_unit;
extern std::u16string last_title;
extern bool last_title_name, last_title_face, last_title_radio;
extern std::u16string lvypis_name, lvypis_text;
extern int32_t lxicht_jedn, lxicht_oboci, lxicht_pusa, lxicht_oci;
extern int64_t last_face_tick;

// What the texts reach above the unit model: the interface's hint box (text, expire time, type,
// position) and whether the sound system still plays a speech.
struct TDisplayTextHooks {
    std::function<void(const std::u16string& text, int32_t expire, int32_t type, int32_t x,
                       int32_t y)>
        AddHint;
    std::function<bool(int32_t sound)> sound_playing; // [false]
};
inline TDisplayTextHooks DisplayTextHooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_DISPLAY_TEXT_HOOKS_FIELDS(X)                                                          \
    X(TDisplayTextHooks, AddHint)                                                                  \
    X(TDisplayTextHooks, sound_playing)

// Reads the shown hints from the profile's options (0 when missing).
void LoadHintOptions();
// Shows a common hint (1..15) or a weapon's hint (1..200) once per profile.
void Common_Hint(int32_t k);
void Weapon_Hint(int32_t w);

std::u16string Get_Bname(const std::string& id);
std::u16string Get_jmeno(const std::string& name);
std::u16string Get_MultiDesc(const std::string& map_name);

// "^" and the six lowest hexadecimal digits of a 0x00BBGGRR colour, upper case.
std::u16string color_to_displ(uint32_t col);
std::u16string text_side_color(int32_t side);
// As text_side_color; "^FFFFFF" for a side outside 0..9.
std::u16string better_side_color(int32_t side);

std::u16string getXichtText();
// Every drawing tick, with the drawing clock: the caption lines and the speaker's face.
void zpracuj_hlasky(int64_t time_tick);

} // namespace kelm
