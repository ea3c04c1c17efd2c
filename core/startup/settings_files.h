// The settings files of the installation: "kelm.ini" (section "Main"; every key has a default),
// "eset.ini" (read only when it exists; a missing key keeps the switch as it is, except
// "SubtitlesAudio", which is then on) and a mod's description "mods\<mod>.ini". They are only
// read here, never written. Booleans are ini integers: 0 false, any other number true.
#pragma once

#include <cstdint>
#include <string>

namespace kelm {

// Settings of areas that read them later (chat, multiplayer, drawing, scripts, front end); the
// settings files fill them here.
extern std::string IRCHostName;    // chat server
extern std::string IRCChannelName; // chat channel
extern int32_t GlobalMyPort;       // port of a hosted game, -1: the default port
extern bool UseGameSpeedLock;      // start true
extern int32_t UseClassicGUI;      // start -1
extern bool MoreMultiFPS;
// Face-portrait background of each nation (American, Russian, Arabian).
extern std::string XichtBacks[3];

// The engine options record: drawing switches kept with the profile.
struct TEngineOptions {
    bool GroundAnimations = true;
    bool WaterAnimations = true;
    bool Shadows = true;
    bool Birds = true;
    bool Flyes = true;
    bool ColdMeats = true;
    bool GroundFastScroll = true;
    bool Subtitles = true;
    bool FluentAnim = false;
    bool SubtitlesAudio = false;
};
extern TEngineOptions EngineOptions;

constexpr const char* kDefaultIRCHostName = "irc.kelmfront.example";
constexpr const char* kDefaultIRCChannelName = "#kelmfront";

// Reads "kelm.ini" and, when it exists, "eset.ini" from the game folder.
void LoadKelmIni();
// Reads a mod's ini (its path): version, name, music, main menu and face backgrounds; a missing
// file gives the defaults.
void LoadModInfo(const std::string& iniFileName);

// Puts the settings above back to their start values (tests).
void ResetSettingsFileValues();

} // namespace kelm
