// The mission scripts' speech built-ins (the Say family and SayEffect): a line of the mission's
// text list spoken by a human with its dialogue recording (or a silent timer), shown with or
// without face and name, optionally with the radio click, and copied into the dialogue log.
#include "sound/script_speech.h"

#include "core/text/wide_string.h"
#include "rules/display_texts.h"
#include "rules/game_data.h"
#include "rules/unit_classes.h"
#include "rules/unit_predicates.h"
#include "rules/unit_state_hooks.h"
#include "rules/unit_table.h"
#include "sail/builtins/dispatcher.h"
#include "session/game_clock.h"
#include "session/mission/mission_load.h"
#include "session/tick/game_tick_hooks.h"
#include "sound/game_sounds.h"

#include <vector>

namespace kelm {

namespace {

constexpr int32_t lt_Dialog = 0;
constexpr int32_t la_CenterOnUnit = 1;
constexpr int32_t la_Separator = 4;

std::string UpperLetters(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The spoken line of the entry "$ " + ident (matched in the 8-bit code page, letters without
// regard to case): the next line less its first two characters.
bool FindSpeech(const std::string& ident, std::u16string& line) {
    if (!GameTickHooks.mission_strings) return false;
    const std::vector<std::u16string> lines = GameTickHooks.mission_strings();
    const std::string key = UpperLetters("$ " + ident);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (UpperLetters(WideToAnsi(lines[i])) == key) {
            line = lines[i + 1].size() > 2 ? lines[i + 1].substr(2) : std::u16string();
            return true;
        }
    return false;
}

void Log(const TQVUnit* unit, const std::u16string& text, int32_t action) {
    if (UnitStateHooks.DialogLog) UnitStateHooks.DialogLog(unit, text, lt_Dialog, action);
}

// The Say family's flags.
struct TSayFlags {
    bool face, name, radio, force;
};

void SayBuiltin(tvalue& result, tmythread& thread, int32_t unit, const std::string& ident,
                TSayFlags f) {
    if (unit <= 0) {
        set_bool(result, false);
        return;
    }
    const int32_t id = say(unit, ident, f.face, f.name, f.radio, f.force);
    set_bool(result, id >= 0);
    // A synchronous thread waits at least five ticks, then until the line has been spoken.
    if (thread.sync && id >= 0) thread.waiting = tevent{event_waiting_and_sound, 5, id};
}

template <bool Face, bool Name, bool Radio, bool Force>
void impl_Say(tvalue& result, tmythread& thread, TSailArg* a) {
    SayBuiltin(result, thread, a[0].i, a[1].s, {Face, Name, Radio, Force});
}

void impl_SayEX(tvalue& result, tmythread& thread, TSailArg* a) {
    SayBuiltin(result, thread, a[0].i, a[1].s, {a[2].b, a[3].b, a[4].b, a[5].b});
}

// Without a speaker the line's recording plays as an effect; the result is always false.
void impl_SayEffect(tvalue& result, tmythread&, TSailArg* a) {
    set_bool(result, say(-1, a[0].s, false, false, false, false) >= 0);
}

} // namespace

std::string dialogue_sound_name(const std::string& ident) {
    const std::string camp =
        mission_campaign >= 0 && mission_campaign <= 6 ? camp_names[mission_campaign] : "";
    std::string nn = std::to_string(mission_number);
    if (nn.size() == 1) nn = "0" + nn;
    return camp + "\\" + nn + "\\" + nn + "_" + (ident.empty() ? ident : ident.substr(1));
}

void PlayEffectIfExists(std::string Name) {
    if (GetSndExists2(Name)) PlayEffect(Name + ".wav");
}

int32_t say(int32_t cislo, const std::string& ident, bool face, bool name, bool radio, bool force) {
    if (cislo == 0) return -1;
    TQVHuman* speaker = nullptr;
    if (cislo > 0) {
        speaker = as_human(unit_by_number(cislo));
        if (!speaker) return -1;
        if (!force &&
            (speaker->Slept > 0 || (speaker->health <= 250 && !Unit_is_Stimulated(speaker))))
            return -1;
    }
    std::u16string s;
    if (!FindSpeech(ident, s)) return -1;
    int32_t result = -1;
    if (!dialogue_skipped) {
        const std::string sound = dialogue_sound_name(ident);
        if (radio) vysilacka(sound);
        if (speaker) {
            result = rekni(*speaker, sound, s, true, face, name);
            last_title_radio = radio;
        } else {
            PlayEffectIfExists(sound);
        }
    }
    if (speaker) {
        nahrad_zavorky_mezerou(s);
        if (name) s = Get_jmeno(speaker->jmeno) + u": " + s;
        Log(nullptr, u"", la_Separator);
        Log(speaker, s, la_CenterOnUnit);
    }
    return result;
}

void register_speech_sail_functions() {
    register_sail_fce(88, impl_Say<true, true, false, false>);
    register_sail_fce(89, impl_Say<false, false, false, false>);
    register_sail_fce(90, impl_Say<true, false, false, false>);
    register_sail_fce(91, impl_Say<true, true, false, true>);
    register_sail_fce(92, impl_Say<true, false, false, true>);
    register_sail_fce(93, impl_Say<false, false, false, true>);
    register_sail_fce(94, impl_Say<true, true, true, false>);
    register_sail_fce(95, impl_Say<true, false, true, false>);
    register_sail_fce(586, impl_Say<false, false, true, false>);
    register_sail_fce(587, impl_SayEX);
    register_sail_fce(96, impl_SayEffect);
}

} // namespace kelm
