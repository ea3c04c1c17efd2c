// Reading "kelm.ini", "eset.ini" and a mod's ini (see settings_files.h).
#include "core/startup/settings_files.h"

#include "core/archive/pak_globals.h"
#include "core/diag/debug_log.h"
#include "core/diag/error_system.h"
#include "core/startup/globals.h"
#include "core/startup/helpers.h"
#include "core/text/ascii_text.h"
#include "core/text/ini_file.h"
#include "core/text/number_words.h"
#include "platform/path.h"

#include <algorithm>

namespace kelm {

// These initial values are repeated in ResetSettingsFileValues, so a changed default has to be
// changed in both places.
std::string IRCHostName = kDefaultIRCHostName;
std::string IRCChannelName = kDefaultIRCChannelName;
int32_t GlobalMyPort = -1;
bool UseGameSpeedLock = true;
int32_t UseClassicGUI = -1;
bool MoreMultiFPS = false;
std::string XichtBacks[3] = {"us-pozadi", "pokus2-3", "pozadi5"};
TEngineOptions EngineOptions;

namespace {

// Most reads pass the variable's present value as the default, so a key that is left out changes
// nothing.
void LoadEsetIni(const TIniFile& ini) {
    UseLogsInFinal = ini.ReadBool("General", "Log", UseLogsInFinal);
    SkipLogo = ini.ReadBool("General", "Skip", SkipLogo);
    WindowBorder = ini.ReadBool("General", "Border", WindowBorder);
    CenterWindow = ini.ReadBool("General", "CenterWindow", CenterWindow);
    // The floor applies after the read, so it also covers the value kept for a missing key: 10 in
    // the file becomes 40, while 100 stays 100.
    Server_AskTicksLimit = std::max<int32_t>(
        40, ini.ReadInteger("Server", "Server_AskTicksLimit", Server_AskTicksLimit));
    // Without this check a missing key would overwrite the present resolution with the normalised
    // empty text.
    if (ini.ValueExists("General", "Resolution"))
        QVResolution = NormalizeQVResolution(ini.ReadString("General", "Resolution", ""));
    EngineOptions.Subtitles = ini.ReadBool("General", "Subtitles", EngineOptions.Subtitles);
    // Unlike the other switches, spoken-audio subtitles are on whenever an eset.ini leaves the
    // key out, although the engine starts with them off.
    EngineOptions.SubtitlesAudio = ini.ReadBool("General", "SubtitlesAudio", true);
    UseGameSpeedLock = ini.ReadBool("General", "UseGameSpeedLock", UseGameSpeedLock);
    UseClassicGUI = ini.ReadInteger("Interface", "UseClassicGUI", UseClassicGUI);
    MoreMultiFPS = ini.ReadBool("General", "MoreMultiFPS", MoreMultiFPS);
    ForceScreenshots = ini.ReadBool("General", "ForceScreenshots", ForceScreenshots);
    CenterCameraForSibExplosion =
        ini.ReadBool("General", "CenterCameraForSibExplosion", CenterCameraForSibExplosion);
}

} // namespace

void LoadKelmIni() {
    TIniFile ini(platform::ResolvePath(ExeDir + "kelm.ini"));
    // Language codes are upper case everywhere else ("language.dat", the command line).
    ForceInstLang = AsciiUpper(TrimBlanks(ini.ReadString("Main", "Language", "")));
    ForceDubbingLang = AsciiUpper(TrimBlanks(ini.ReadString("Main", "Language_Dubbing", "")));
    ForceFullDraw = ini.ReadBool("Main", "ForceFullDraw", false);
    // The key is stated positively and the variable negatively, so a missing key gives
    // EnableNOVSYNC = true.
    EnableNOVSYNC = !ini.ReadBool("Main", "EnableVSync", false);
    EnableFPSCounter = ini.ReadBool("Main", "EnableFPSCounter", false);
    // One key drives both mouse variables, which the command line can set apart: LIMITMOUSE2 turns
    // on the first without the second.
    bool limitMouse = ini.ReadBool("Main", "LimitMouse", true);
    LimitMouse2 = limitMouse;
    LimitWithClipRect = limitMouse;
    DisableMaster = ini.ReadBool("Main", "DisableMaster", false);
    // The present value is the fallback here and for the next two settings, unlike the fixed
    // defaults around them, so loading again without the key keeps an earlier value.
    ClanbaseURL = ini.ReadString("Main", "ClanbaseURL", ClanbaseURL);
    MasterServer[0] = ini.ReadString("Main", "MasterServerURL", MasterServer[0]);
    UpdateServiceHost = TrimBlanks(ini.ReadString("Main", "UpdateServiceHost", UpdateServiceHost));
    INIWindowed = ini.ReadBool("Main", "Windowed", false);
    IRCChannelName = ini.ReadString("Main", "IRCChannelName", kDefaultIRCChannelName);
    IRCHostName = ini.ReadString("Main", "IRCHostName", kDefaultIRCHostName);
    // At most 20 bytes are kept. Position 0 is valid even for an empty text, so the cut cannot
    // throw.
    ServerName = ini.ReadString("Main", "ServerName", "").substr(0, 20);
    GlobalMyPort = ini.ReadInteger("Main", "ServerPort", -1);

    // The existence check matters: reading an absent file as an empty one would still turn
    // EngineOptions.SubtitlesAudio on.
    std::string eset = platform::ResolvePath(ExeDir + "eset.ini");
    if (platform::FileExists(eset)) LoadEsetIni(TIniFile(eset));
}

// The version is kept in three forms: ModVerS is the text as written, ModVersion its float and
// ModVerE the unrounded long double. With no file, the default "1" goes through the same
// conversion and gives 1.
void LoadModInfo(const std::string& iniFileName) {
    TIniFile ini(platform::ResolvePath(iniFileName));
    ModVerS = ini.ReadString("Main", "Mod_Ver", "1");
    long double version = 0;
    try {
        // A mod's bad version text must not end the start-up as a crash.
        TIgnoreErrorsScope handledHere;
        version = StrToFloat_DOT_Strip(ModVerS);
    } catch (const std::exception&) {
        // A version text that even the stripped form cannot read compares as 0.
        version = 0;
    }
    ModVersion = static_cast<float>(version);
    ModVerE = version;
    ModName = ini.ReadString("Main", "Mod", "Unknown Name");
    ModMusic = ini.ReadString("Main", "Mod_Music", "");
    NewMainMenu = ini.ReadBool("Main", "NewMainMenu", false);
    XichtBacks[0] = ini.ReadString("Main", "XichtBack_US", "us-pozadi");
    XichtBacks[1] = ini.ReadString("Main", "XichtBack_RU", "pokus2-3");
    XichtBacks[2] = ini.ReadString("Main", "XichtBack_AR", "pozadi5");
}

// This resets the variables defined in this file. Others that the loaders also fill, such as
// ForceInstLang and ModName, are left as they are.
void ResetSettingsFileValues() {
    IRCHostName = kDefaultIRCHostName;
    IRCChannelName = kDefaultIRCChannelName;
    GlobalMyPort = -1;
    UseGameSpeedLock = true;
    UseClassicGUI = -1;
    MoreMultiFPS = false;
    XichtBacks[0] = "us-pozadi";
    XichtBacks[1] = "pokus2-3";
    XichtBacks[2] = "pozadi5";
    EngineOptions = TEngineOptions{};
}

} // namespace kelm
