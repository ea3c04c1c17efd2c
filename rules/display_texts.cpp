// One-time hints, display names, side colour codes and the speaker caption.
#include "rules/display_texts.h"

#include "core/archive/pak_stacks.h"
#include "core/startup/globals.h"
#include "core/startup/reg_tree.h"
#include "core/startup/settings_files.h"
#include "core/text/lang_texts.h"
#include "core/text/wide_string.h"
#include "rules/game_data.h"
#include "rules/random_streams.h"
#include "rules/unit_classes.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "rules/vehicle_rules.h"
#include "rules/world_rules.h"

#include <cstdlib>
#include <string_view>

namespace kelm {

// Turns stored identifiers into text for the player and keeps the state this needs. A hint call
// sets a bit in common_hints or weapon_hints, saves it to GameOpt and gives a heading to
// show_block, which takes the text from hint_strings to the hint box and the dialog log. The name
// functions look a key up in a list and fall back to the name they were given. zpracuj_hlasky
// turns the last_title variables into caption lines and face state. LoadHintOptions has to run
// before hints are asked for, or those already seen come up again.
uint16_t common_hints = 0;
std::array<uint16_t, 16> weapon_hints{};
std::unique_ptr<TUnicodeStringList> hint_strings;
std::unique_ptr<TUnicodeStringList> MultiDescWri;

int32_t last_title_ident = -1, last_title_unit = 0;
std::u16string last_title;
bool last_title_name = false, last_title_face = false, last_title_radio = false;
std::u16string lvypis_name, lvypis_text;
int32_t lxicht_jedn = 0, lxicht_oboci = 0, lxicht_pusa = 1, lxicht_oci = 0;
int64_t last_face_tick = 0;

namespace {

constexpr int32_t kCommonHints = 15;
// Part of the saved format: with another value the bits in existing profiles would stand for other
// weapons.
constexpr int32_t kWeaponHintBits = 14;
constexpr int32_t lt_Hint = 1, la_Separator = 4;

struct TCommonHint {
    uint16_t bit;
    const char16_t* name; // "+": the next entry's hint; "-": never shown
};
// Indexed by hint number, with entry 0 as filler, so that entry k carries bit 1 << (k - 1). The
// last entry must not begin with "+", as there is none after it to pass on to.
constexpr std::array<TCommonHint, kCommonHints + 1> c_h{{{0, u""},
                                                         {0x0001, u"-OilDeposit"},
                                                         {0x0002, u"-SibDeposit"},
                                                         {0x0004, u"+Power"},
                                                         {0x0008, u"+Power"},
                                                         {0x0010, u"LowPower"},
                                                         {0x0020, u"NoPower"},
                                                         {0x0040, u"ScientistRequired"},
                                                         {0x0080, u"MechanicRequired"},
                                                         {0x0100, u"NoExtension"},
                                                         {0x0200, u"OutOfFuel"},
                                                         {0x0400, u"NoTeleportExit"},
                                                         {0x0800, u"NoSpace"},
                                                         {0x1000, u"NoApeman"},
                                                         {0x2000, u"Restart"},
                                                         {0x4000, u"Turret"}}};

std::u16string heading_of(const std::u16string& s) {
    return WideTrim(Tnt_WideUpperCase(s));
}

// The text block under a heading of the hint texts, following redirections; empty when the
// heading is not there. A redirection back to a heading already followed ends the block.
std::u16string hint_block(std::u16string heading) {
    // Needs hint_strings to be set; show_block tests that before the call.
    const TUnicodeStringList& list = *hint_strings;
    std::vector<std::u16string> followed;
    for (;;) {
        // The search stops at the first match, so of two equal headings the upper one counts.
        int32_t at = -1;
        for (int32_t i = 0; i < list.Count() && at < 0; ++i)
            if (heading_of(list.GetString(i)) == heading) at = i;
        if (at < 0) return u"";
        followed.push_back(heading);
        // Declared inside the loop, so lines gathered before a redirection are dropped and only
        // the block finally reached gives text.
        std::u16string text;
        bool redirected = false;
        for (int32_t i = at + 1, j = 0; i < list.Count(); ++i, ++j) {
            const std::u16string& line = list.GetString(i);
            if (line == u"---") break;
            if (line.empty()) {
                text += u" ";
            } else if (line.rfind(u"//", 0) == 0) {
                // The first six characters, slashes included, are cut off; the rest is the next
                // heading to look for.
                heading = heading_of(line.size() > 6 ? line.substr(6) : u"");
                redirected = true;
                break;
            } else if (line[0] == u'[' || line[0] == u'$') {
                continue;
            } else {
                text += u'\r';
                // Sets the first line apart from the rest: lines A, B and C give "\rA\r\rB\rC".
                // Skipped lines count in j too, so with a '[' line right under the heading the
                // first text line already has j = 1.
                if (j == 1) text += u'\r';
                text += line;
            }
        }
        if (!redirected) return text;
        // With A leading to B and B back to A, followed holds A and B when A comes up again.
        // Without this test the outer loop would not end.
        for (const std::u16string& h : followed)
            if (h == heading) return u"";
    }
}

void show_block(const std::u16string& heading) {
    if (!hint_strings) return;
    const std::u16string text = hint_block(heading);
    if (text.empty()) return;
    if (DisplayTextHooks.AddHint) DisplayTextHooks.AddHint(text, 0, 0, -1, -1);
    if (UnitStateHooks.DialogLog) UnitStateHooks.DialogLog(nullptr, text, lt_Hint, la_Separator);
}

// The translation after a key of a list of pairs; a key at the very first line does not count.
const std::u16string* translation(const TUnicodeStringList* list, const std::u16string& key) {
    if (!list) return nullptr;
    const int32_t i = list->IndexOf(key);
    // A key on the last line has no line after it and counts as not found. The pointer returned
    // leads into the list, so it must not be kept past a change to the list.
    if (i <= 0 || i + 1 >= list->Count()) return nullptr;
    return &list->GetString(i + 1);
}

std::u16string leading_cut(const std::u16string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == 0 || s[i] == 9 || s[i] == 10 || s[i] == 13 || s[i] == 32))
        ++i;
    return s.substr(i);
}

// Text from UTF-8; text that is not UTF-8 is taken as 8-bit text of the code page.
std::u16string decode_name(const std::string& name) {
    std::u16string wide = Utf8ToUtf16(name);
    // A lone byte E9 decodes to U+FFFD, which encodes back to EF BF BD and so differs from the
    // name: it is taken as code page text. A name that really contains U+FFFD encodes back to
    // itself and stays UTF-8.
    if (wide.find(u'\uFFFD') != std::u16string::npos && Utf16ToUtf8(wide) != name)
        return AnsiToWide(name);
    return wide;
}

} // namespace

void LoadHintOptions() {
    // Cleared before the test of GameOpt, so that without options no hint of an earlier profile
    // still counts as shown.
    common_hints = 0;
    weapon_hints.fill(0);
    if (!GameOpt) return;
    common_hints = static_cast<uint16_t>(GameOpt->ReadInt("GO_CommonHints", 0));
    for (size_t i = 1; i < weapon_hints.size(); ++i)
        weapon_hints[i] =
            static_cast<uint16_t>(GameOpt->ReadInt("GO_WeaponHints" + std::to_string(i), 0));
}

void Common_Hint(int32_t k) {
    // Tested before the bit is set, so a call made while there are no hint texts does not use the
    // hint up.
    if (!hint_strings || k < 1 || k > kCommonHints) return;
    // Passing on comes before the bit test, so the bit belongs to the entry really shown: hints 3,
    // 4 and 5 all end at k = 5 and share bit 0x0010.
    while (k < kCommonHints && c_h[static_cast<size_t>(k)].name[0] == u'+')
        ++k;
    const TCommonHint& h = c_h[static_cast<size_t>(k)];
    if ((common_hints & h.bit) != 0 || h.name[0] == u'-') return;
    // Marked and saved before the text is looked up, so a hint with no block in the hint texts is
    // used up as well.
    common_hints = static_cast<uint16_t>(common_hints | h.bit);
    if (GameOpt) GameOpt->WriteInt("GO_CommonHints", common_hints);
    show_block(heading_of(u"COMMON HINT X " + std::u16string(h.name)));
}

void Weapon_Hint(int32_t w) {
    if (w < 1 || w > maxweapons || w > 200) return;
    // Weapon 13 is bit 13 of word 1, weapon 14 is bit 0 of word 2, and weapon 200 is bit 4 of word
    // 15, the last word LoadHintOptions reads back.
    const int32_t word_number = w / kWeaponHintBits + 1;
    const auto word = static_cast<size_t>(word_number);
    const auto bit = static_cast<uint16_t>(1u << (w % kWeaponHintBits));
    if (word >= weapon_hints.size() || (weapon_hints[word] & bit) != 0) return;
    weapon_hints[word] = static_cast<uint16_t>(weapon_hints[word] | bit);
    if (GameOpt) GameOpt->WriteInt("GO_WeaponHints" + std::to_string(word), weapon_hints[word]);
    const std::string& symbol = defvehicles.weapons[static_cast<size_t>(w)].symbol;
    show_block(heading_of(u"COMMON HINT X " + Utf8ToUtf16(symbol)));
}

// An id with '@' is not looked up in BNames: "@3" gives the name of player 3, other '@' ids come
// back as they are. A plain id without a translation also comes back unchanged.
std::u16string Get_Bname(const std::string& id) {
    std::u16string result = Utf8ToUtf16(id);
    if (id.empty() || id[0] != '@') {
        if (const std::u16string* t = translation(BNames.get(), result)) result = leading_cut(*t);
    } else if (id.size() == 2 && id[1] >= '0' && id[1] <= '9') {
        result = get_multiplayer_player_name(id[1] - '0');
    }
    return result;
}

std::u16string Get_jmeno(const std::string& name) {
    const std::u16string wide = decode_name(name);
    if (const std::u16string* t = translation(CharNames.get(), wide)) return WideTrim(*t);
    if (JapMode) {
        // The split is at the first blank, so "A B C" gives first name "A" and surname "B C"; a
        // single word is a surname only.
        const size_t blank = wide.find(u' ');
        const std::u16string first = blank == std::u16string::npos ? u"" : wide.substr(0, blank);
        const std::u16string surname =
            blank == std::u16string::npos ? wide : wide.substr(blank + 1);
        std::u16string result;
        if (!first.empty()) {
            // The male list is asked first and wins for a name found in both. An untranslated
            // first name adds neither itself nor the dot.
            const std::u16string* t = translation(CharMaleNames.get(), first);
            if (!t) t = translation(CharFemaleNames.get(), first);
            if (t) result = *t + u"\uFF65";
        }
        if (const std::u16string* t = translation(CharSurNames.get(), surname))
            result += *t;
        else
            result += wide;
        return result;
    }
    return wide;
}

std::u16string Get_MultiDesc(const std::string& map_name) {
    if (!MultiDescWri) {
        MultiDescWri = std::make_unique<TUnicodeStringList>();
        MultiDescWri->LoadFromFile(GamePakLocalize("Texts\\MultiDesc.wri"));
    }
    const std::u16string key = AnsiToWide(map_name);
    const int32_t i = MultiDescWri->IndexOf(key);
    // Unlike in translation, a key on the first line counts here. An empty line after the key
    // means no description, and the map name is shown instead.
    if (i < 0 || i + 1 >= MultiDescWri->Count() || MultiDescWri->GetString(i + 1).empty())
        return key;
    return MultiDescWri->GetString(i + 1);
}

std::u16string color_to_displ(uint32_t col) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string s = u"^";
    // Starts at the highest digit and keeps leading zeros, so the code has a fixed length of seven
    // characters: 0x0080FF gives "^0080FF".
    for (int shift = 20; shift >= 0; shift -= 4)
        s += kDigits[(col >> shift) & 0xF];
    return s;
}

std::u16string text_side_color(int32_t side) {
    if (side < 0 || side > maxsides) return color_to_displ(0xFFFFFF);
    return color_to_displ(defsides.sides[static_cast<size_t>(side)].text_color);
}

std::u16string better_side_color(int32_t side) {
    return text_side_color(side);
}

std::u16string getXichtText() {
    const TQVUnit* u = unit_by_number(last_title_unit);
    std::u16string result;
    if (u) result = text_side_color(u->strana);
    if (const TQVHuman* h = as_human(u)) result += Get_jmeno(h->jmeno);
    if (last_title_name)
        result += u":\r" + last_title;
    else
        result = u" \r" + last_title;
    // Works on the whole result, so a '^' inside the name or the title is replaced too.
    return WideStringReplace(result, u"^", u"#C", rfReplaceAll, false);
}

void zpracuj_hlasky(int64_t time_tick) {
    const TQVUnit* u = unit_by_number(last_title_unit);
    const bool playing = last_title_ident != -1 && u && DisplayTextHooks.sound_playing &&
                         DisplayTextHooks.sound_playing(last_title_ident);
    if (!playing) {
        // The -1 makes later ticks end here until a new speech is set. Brows, mouth and eyes keep
        // their values, since unit 0 is enough to hide the portrait.
        last_title_ident = -1;
        lvypis_name.clear();
        lvypis_text.clear();
        lxicht_jedn = 0;
        return;
    }
    const bool subtitles = EngineOptions.SubtitlesAudio;
    if (const TQVHuman* h = as_human(u); h && !h->jmeno.empty() && h->jmeno != " ") {
        if (last_title_name) {
            lvypis_name = text_side_color(h->strana) + Get_jmeno(h->jmeno);
            // The colon leads over to the subtitle, so a name shown alone goes without it.
            if (subtitles) lvypis_name += u":";
        } else {
            lvypis_name.clear();
        }
    }
    lvypis_text = subtitles ? last_title : u"";
    // After a change at tick 10 the next comes at 14 or later. The absolute value lets changes go
    // on when the clock has jumped back, rather than wait for it to catch up.
    if (std::llabs(last_face_tick - time_tick) > 3) {
        last_face_tick = time_tick;
        auto r = rand_onlydraw;
        // The brows leave 0 when a draw is below 2 and then take 1 or 2; 1 goes back on a draw
        // below 8, 2 on one below 3. They pass through 0 between 1 and 2.
        if (lxicht_oboci == 0) {
            if (r(100) < 2) lxicht_oboci = r(100) > 49 ? 2 : 1;
        } else if (lxicht_oboci == 1) {
            if (r(100) < 8) lxicht_oboci = 0;
        } else if (r(100) < 3) {
            lxicht_oboci = 0;
        }
        lxicht_pusa = 1 + r(4);
        // Same scheme for the eyes, with 1 as the brief state: it ends on a draw below 50, while 2
        // needs one below 4.
        if (lxicht_oci == 0) {
            if (r(100) < 3) lxicht_oci = r(100) > 49 ? 2 : 1;
        } else if (lxicht_oci == 1) {
            if (r(100) < 50) lxicht_oci = 0;
        } else if (r(100) < 4) {
            lxicht_oci = 0;
        }
    }
    lxicht_jedn = last_title_face || last_title_radio ? last_title_unit : 0;
}

} // namespace kelm
