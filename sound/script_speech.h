// The mission scripts' speech built-ins (Say, SayNoFace, SayNoName, ForceSay, ForceSayNoName,
// ForceSayNoFace, SayRadio, SayRadioNoName, SayRadioNoFace, SayEX, SayEffect). The mission's
// text list comes through the game tick's mission_strings hook, the dialogue log through the
// unit state's DialogLog hook.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// A line of the mission's text list spoken by human cislo (above 0), or its recording played as
// an effect (cislo below 0). The sound id (0 or more; a silent timer without a recording) or -1
// when nothing was said: no such human, asleep or down unless forced, no such entry, a skipped
// dialogue, or no speaker.
int32_t say(int32_t cislo, const std::string& ident, bool face, bool name, bool radio, bool force);
// The recording's name of an entry: campaign folder, "\", two-digit mission number, "\", the
// number again, "_" and the identifier less its first character (Am\05\05_1-Intro).
std::string dialogue_sound_name(const std::string& ident);
// Plays the dialogue recording Name once as an effect when the sound archives hold it.
void PlayEffectIfExists(std::string Name);

void register_speech_sail_functions();

} // namespace kelm
