// The launcher's settings: the game's "kelm.ini" and "eset.ini" in the launcher folder and two
// values of the registry key Software\Mirel\Kelmfront (the resolution number "ResDet2011" and
// the subtitles "EO_VidTit", both string values), the language table of "kelm.qvsf" and the
// list of screen resolutions. Read once when the library loads; every change saves both ini
// files whole (sections and keys the launcher does not use stay as they are).
//
// Setting numbers (SETTING_* in the scripts): 0 language (0-based), 1 renderer (the stored
// UseOpenGL minus 1), 2 resolution (0-based in the list), 3 windowed, 4 vertical sync,
// 5 subtitles, 6 single resolution, 7 the GUI library, 8 the frame counter.
#pragma once

#include "tools/archive/string_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelm {

enum TLauncherSetting : int32_t {
    SETTING_LANGUAGE = 0,
    SETTING_RENDERER = 1,
    SETTING_RESOLUTION = 2,
    SETTING_WINDOWED = 3,
    SETTING_VSYNC = 4,
    SETTING_SUBTITLES = 5,
    SETTING_SINGLERES = 6,
    SETTING_KGUI = 7,
    SETTING_FPSCOUNTER = 8,
};

// The registry values of the launcher, as string values under one key.
class TLauncherRegistry {
public:
    static constexpr const char16_t* kKey = u"Software\\Mirel\\Kelmfront";
    // Creates the key when missing.
    void OpenKey();
    // The value when it is a string of at most 255 bytes, else the default.
    std::string ReadString(const std::string& name, const std::string& def) const;
    bool ReadBool(const std::string& name, bool def) const;
    // The decimal value; -1 when the text read is no number.
    int32_t ReadInteger(const std::string& name, int32_t def) const;
    void WriteString(const std::string& name, const std::string& text) const;
    void WriteBool(const std::string& name, bool value) const;
    void WriteInteger(const std::string& name, int32_t value) const;
};

// A setting's value as the scripts see it: settings 0..2 numbers, 3..8 truth values.
struct TSettingValue {
    bool IsNumber = true;
    int32_t Number = 0;
    bool Truth = false;
};

class TLauncherSettings {
public:
    // Reads everything from the folder (with its trailing separator); the display's modes as
    // width and height. A missing language file leaves the table empty.
    void Load(const std::string& folder, const std::vector<std::pair<int32_t, int32_t>>& modes);
    void Save() const;

    TSettingValue Get(int32_t setting) const;
    // Sets one setting (numbers outside the language or resolution list are refused) and saves
    // everything, whatever the setting number.
    void Set(int32_t setting, int32_t number, bool truth);
    // The current language, not saved by itself; false for a number outside the table.
    bool SetLanguage(int32_t language);
    int32_t Language() const { return FLanguage; }
    // Text n of the current language in UTF-8; "" outside the table.
    std::string Text(int32_t n) const;

    const TStringFile& Languages() const { return FLanguages; }
    const std::vector<std::string>& Resolutions() const { return FResolutions; }
    const std::string& Folder() const { return FFolder; }

    // The texts the scripts receive: FROMAPP_LANGLIST(...) and FROMAPP_RESOLUTIONLIST(...).
    std::string LanguageListText() const;
    std::string ResolutionListText() const;

    // "WxH" of each mode at least 1024 x 768, each once, sorted as text without regard to case.
    static std::vector<std::string>
    BuildResolutionList(const std::vector<std::pair<int32_t, int32_t>>& modes);

private:
    std::string ShortName() const;

    std::string FFolder;
    TStringFile FLanguages;
    std::vector<std::string> FResolutions;
    TLauncherRegistry FRegistry;
    int32_t FLanguage = 0;
    int32_t FUseOpenGL = 1; // stored value; the renderer setting is this minus 1
    int32_t FResolution = 0;
    bool FWindowed = false;
    bool FVSync = false;
    bool FSubtitles = true;
    bool FSingleRes = false;
    bool FKGUI = true;
    bool FFPSCounter = false;
    bool FSkip = false;
    bool FBorder = false;
};

TLauncherSettings& LauncherSettings();

} // namespace kelm
